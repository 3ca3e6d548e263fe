// What the tests of script blocks share: the state the readers expect (logs, keywords, a stopped
// clock) and the printed form of a block, flattened for comparison.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/ScriptKeywords.h"
#include "core/ScriptNode.h"
#include "core/StatementReader.h"
#include "engine/GameTimer.h"
#include "platform/Timer.h"
#include "support/TempDir.h"

namespace qvtest {

/** The text with every run of blanks, tabs and newlines as one blank; `trimEnd` drops a last one. */
inline std::string Flat(const std::string& text, bool trimEnd = false)
{
    std::string out;
    for (char ch : text) {
        const bool blank = ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r';
        if (!blank)
            out += ch;
        else if (!out.empty() && out.back() != ' ')
            out += ' ';
    }
    while (trimEnd && !out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

/** The file text of `key = value` as the game prints it; the value goes with the pair. */
inline std::string PrintedPair(const char* key, CScriptNode* value)
{
    {
        CStatementReader writer("out.txt", "w");
        auto* pair = new CPairNode(LookupKeywordId(key), value);
        CScriptNode::Hold(pair);
        pair->Print(writer, 0);
        CScriptNode::Release(pair);
    }
    return ReadFile("out.txt");
}

/** Fresh logs and keywords, validation on, no error dialogs, no errors counted. */
inline void StartValidatedLogs()
{
    detail::ResetLogState();
    BuildKeywordMap();
    ValidationSwitch = true;
    ErrorDialogSwitch = false;
    ExternalErrorCount = 0;
}

inline void EndValidatedLogs()
{
    ValidationSwitch = false;
    ExternalErrorCount = 0;
    detail::ResetLogState();
}

/** The debug log starts again from nothing. */
inline void FreshLog()
{
    detail::ResetLogState();
    std::error_code ignored;
    std::filesystem::remove("savedebug.txt", ignored);
}

/** The lines of a debug log that report a fault ("\tERROR : ", "\tWARNING : ", "\tINFO : "), whole
 *  and in order: compared with a golden list, each must be there exactly once and nothing else. */
inline std::vector<std::string> ReportLines(const std::string& log)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < log.size()) {
        size_t end = log.find('\n', at);
        end = end == std::string::npos ? log.size() : end + 1;
        const std::string line = log.substr(at, end - at);
        for (const char* mark : {"\tERROR : ", "\tWARNING : ", "\tINFO : "})
            if (line.rfind(mark, 0) == 0)
                lines.push_back(line);
        at = end;
    }
    return lines;
}

/** A game clock on virtual timers, standing at the first hour of 1936. */
inline void StartStoppedClock()
{
    plat::UseVirtualTimers(true);
    ASSERT_TRUE(CreateGameTimer(15));
    GameTimer->date = CGameDate(0, 0, 0, 1936);
}

inline void EndStoppedClock()
{
    DestroyGameTimer();
    plat::UseVirtualTimers(false);
}

}  // namespace qvtest
