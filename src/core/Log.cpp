// Provisional writers until the full logs land: plain appends, no dates, no dialog.
#include "core/Log.h"

#include <cstdarg>
#include <cstdio>

bool ValidationSwitch = false;
bool ErrorDialogSwitch = false;
int32_t ExternalErrorCount = 0;

namespace {
void Append(const char* file, bool newline, const char* format, va_list args)
{
    FILE* f = std::fopen(file, "a");
    if (!f)
        return;
    std::vfprintf(f, format, args);
    if (newline)
        std::fputc('\n', f);
    std::fclose(f);
}
}  // namespace

#define QV_LOG_WRITER(name, file, newline)  \
    void name(const char* format, ...)      \
    {                                       \
        va_list args;                       \
        va_start(args, format);             \
        Append(file, newline, format, args); \
        va_end(args);                       \
    }

QV_LOG_WRITER(LogDebug, "savedebug.txt", false)
QV_LOG_WRITER(LogHistory, "history.txt", true)
QV_LOG_WRITER(LogCountry, "LogCountry.csv", true)
QV_LOG_WRITER(LogDiploAI, "LogDiploAI.csv", true)
QV_LOG_WRITER(LogSpyAI, "LogSpyAI.csv", true)
QV_LOG_WRITER(LogSwitchAI, "SwitchAI.txt", true)

void CriticalError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::fputs("Critical error! ", stderr);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    va_end(args);
}
