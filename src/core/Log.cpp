// The six log writers and the critical-error dialog.
#include "core/Log.h"

#include "core/GameDate.h"
#include "core/LogClock.h"
#include "platform/Debugger.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

bool ValidationSwitch = false;
bool ReportSwitch = false;
bool ErrorDialogSwitch = false;
int32_t ExternalErrorCount = 0;

bool (*HistoryGameStarted)() = nullptr;
CGameDate* (*LogClockDate)() = nullptr;

namespace {

enum Writer { kSpyAI, kDiploAI, kCountry, kSwitchAI, kHistory, kDebug, kWriterCount };

const char* const kLogNames[kWriterCount] = {
    "LogSpyAI.csv", "LogDiploAI.csv", "LogCountry.csv", "SwitchAI.txt", "history.txt", "savedebug.txt",
};

// Opened on first use and kept open for the whole run; a failed open is retried by the next call.
FILE* gLogs[kWriterCount] = {};

bool gSuppressQuestionAsked = false;
bool gDialogsSuppressed = false;
char gMessage[1024];
char gDialogText[1024];

FILE* LogFile(Writer w)
{
    if (!gLogs[w])
        gLogs[w] = plat::OpenFile(kLogNames[w], "a");
    return gLogs[w];
}

void WriteClockDated(Writer w, const char* format, va_list args)
{
    FILE* f = LogFile(w);
    if (!f)
        return;
    if (const CGameDate* date = LogClockDate ? LogClockDate() : nullptr)
        std::fprintf(f, "%d-%02d-%02d", date->year, date->month + 1, date->day + 1);
    std::vfprintf(f, format, args);
    std::fputc('\n', f);
    std::fflush(f);
}

// Appends to a NUL-terminated text held in a buffer, keeping the terminator inside it.
size_t AppendCut(char* buffer, size_t size, size_t used, const char* text)
{
    while (*text && used + 1 < size)
        buffer[used++] = *text++;
    buffer[used] = '\0';
    return used;
}

// A game file the platform would not read (a device, a pipe, a link out of the game folder) is an
// error of the game's files, said once where it happened; the reader then sees a missing file.
void ReportRefusedFile(const char* gamePath, const char* why);
struct RefusedFileReporting {
    RefusedFileReporting() { plat::SetRefusedFileReporter(&ReportRefusedFile); }
} gRefusedFileReporting;

}  // namespace

#define QV_CLOCK_DATED_LOG(name, writer)   \
    void name(const char* format, ...)     \
    {                                      \
        va_list args;                      \
        va_start(args, format);            \
        WriteClockDated(writer, format, args); \
        va_end(args);                      \
    }

QV_CLOCK_DATED_LOG(LogSpyAI, kSpyAI)
QV_CLOCK_DATED_LOG(LogDiploAI, kDiploAI)
QV_CLOCK_DATED_LOG(LogCountry, kCountry)
QV_CLOCK_DATED_LOG(LogSwitchAI, kSwitchAI)

void LogHistory(const char* format, ...)
{
    FILE* f = LogFile(kHistory);
    if (!f)
        return;
    // Month and day as stored (0-based), unlike the other dated logs.
    if (HistoryGameStarted && HistoryGameStarted()) {
        if (const CGameDate* date = LogClockDate ? LogClockDate() : nullptr)
            std::fprintf(f, "%d-%02d-%02d : ", date->year, date->month, date->day);
    }
    va_list args;
    va_start(args, format);
    std::vfprintf(f, format, args);
    va_end(args);
    std::fputc('\n', f);
    std::fflush(f);
}

void LogDebug(const char* format, ...)
{
    FILE* f = LogFile(kDebug);
    if (!f)
        return;
    va_list args;
    va_start(args, format);
    std::vfprintf(f, format, args);
    va_end(args);
    std::fflush(f);
}

namespace {
void ReportRefusedFile(const char* gamePath, const char* why)
{
    LogDebug("\tERROR : Refused to read '%s' (%s)!\n", gamePath, why);
    ++ExternalErrorCount;
}
}  // namespace

void CriticalError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(gMessage, sizeof gMessage, format, args);
    va_end(args);
    // The dialog text is "\n---  %s  ---\nDo you still want to continue?", cut like the message.
    size_t used = 0;
    for (const char* part : {"\n---  ", static_cast<const char*>(gMessage), "  ---\nDo you still want to continue?"})
        used = AppendCut(gDialogText, sizeof gDialogText, used, part);
    if (gDialogsSuppressed)
        return;

    plat::MessageBoxRequest box;
    box.caption = "Critical error!";
    box.text = gDialogText;
    box.buttons = plat::MessageButtons::AbortRetryIgnore;
    box.defaultButton = 2;  // Ignore
    switch (plat::ShowMessageBox(box)) {
    case plat::MessageAnswer::Abort:
        std::_Exit(3);  // at once, like the runtime's abnormal termination
    case plat::MessageAnswer::Retry:
        plat::BreakIntoDebugger();
        return;
    default:
        break;
    }
    if (gSuppressQuestionAsked)
        return;
    gSuppressQuestionAsked = true;
    plat::MessageBoxRequest question;
    question.caption = "Ignore all errors?";
    question.text =
        "Do you want to suppress error report dialogs for this game session?\n\n"
        "Note: Any errors will be still logged to savedebug.txt.";
    question.buttons = plat::MessageButtons::YesNo;
    question.defaultButton = 0;
    question.icon = plat::MessageIcon::Question;
    if (plat::ShowMessageBox(question) == plat::MessageAnswer::Yes)
        gDialogsSuppressed = true;
}

namespace detail {
void ResetLogState()
{
    for (FILE*& f : gLogs) {
        if (f)
            std::fclose(f);
        f = nullptr;
    }
    gSuppressQuestionAsked = false;
    gDialogsSuppressed = false;
}
}  // namespace detail
