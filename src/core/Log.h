// The game's logs, the critical-error dialog and the error-reporting globals every loader consults.
#pragma once
#include <cstdint>

/** Loaders check and report what they read instead of clamping or stopping silently. */
extern bool ValidationSwitch;
/** Debug level 2: the map reports and the informational lines of the loaders as well. */
extern bool ReportSwitch;
/** Problems in external files are also shown in the critical-error dialog. */
extern bool ErrorDialogSwitch;
/** Errors found in external files; every reported error adds one. */
extern int32_t ExternalErrorCount;
/** Debug level 2: the map reports and the report lines of the loaders. */
extern bool ReportSwitch;

#define QV_PRINTF(f, a) __attribute__((format(printf, f, a)))

/** "savedebug.txt": no prefix, no line end added; callers write "\tERROR : " lines. */
void LogDebug(const char* format, ...) QV_PRINTF(1, 2);
/** "history.txt", dated "%d-%02d-%02d : " while a started game exists. */
void LogHistory(const char* format, ...) QV_PRINTF(1, 2);
/** Whether a game has started, for the history log's date; installed by the game session.
 *  Null: no date. */
extern bool (*HistoryGameStarted)();
/** Dated CSV logs of countries and of the computer opponent. */
void LogCountry(const char* format, ...) QV_PRINTF(1, 2);
void LogDiploAI(const char* format, ...) QV_PRINTF(1, 2);
void LogSpyAI(const char* format, ...) QV_PRINTF(1, 2);
void LogSwitchAI(const char* format, ...) QV_PRINTF(1, 2);

/**
 * Shows the "Critical error!" dialog (message cut to 1023 characters); returns unless the player
 * chooses Abort, which ends the process with exit code 3.
 */
void CriticalError(const char* format, ...) QV_PRINTF(1, 2);

namespace detail {
/** Tests only: closes the six log files and clears the dialog flags, as at process start. */
void ResetLogState();
}  // namespace detail
