// The invasion log: what the invasion set-up and the transport minister decided, one dated line each.
#include <cstdio>

#include "ai/AIKing.h"
#include "engine/GameTimer.h"

namespace {

std::FILE*& InvasionLogFile()
{
    static std::FILE* file = nullptr;
    return file;
}

// A failed open is tried again at the next line, so a log made writable later still fills.
std::FILE* OpenInvasionLog()
{
    std::FILE*& file = InvasionLogFile();
    if (!file)
        file = std::fopen("invasions.txt", "a");
    return file;
}

}  // namespace

void WriteInvasionLine(const char* text)
{
    std::FILE* file = OpenInvasionLog();
    if (!file)
        return;
    if (const CGameDate* now = GetCurrentGameDate())
        std::fprintf(file, "%d-%02d-%02d : ", int(now->year), int(now->month), int(now->day));
    std::fputs(text ? text : "", file);
    std::fputc('\n', file);
    std::fflush(file);
}

void CloseInvasionLog()
{
    std::FILE*& file = InvasionLogFile();
    if (file)
        std::fclose(file);
    file = nullptr;
}
