// Common ground of the script tests: a fresh folder, fresh logs, validation on.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Log.h"
#include "core/ScriptKeywords.h"
#include "core/StatementReader.h"
#include "platform/MessageBox.h"
#include "support/TempDir.h"

namespace qvtest {

class ScriptTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        detail::ResetLogState();
        plat::ClearMessageBoxAnswers();
        plat::TakeShownMessageBoxes();
        BuildKeywordMap();
        ValidationSwitch = true;
        ErrorDialogSwitch = false;
        ExternalErrorCount = 0;
    }
    void TearDown() override
    {
        detail::ResetLogState();
        ValidationSwitch = false;
        ExternalErrorCount = 0;
        TempDirTest::TearDown();
    }
    /** The lines of the debug log so far. */
    static std::vector<std::string> DebugLines()
    {
        std::vector<std::string> lines;
        std::string text = ReadFile("savedebug.txt"), line;
        for (char c : text) {
            if (c == '\n') {
                lines.push_back(line);
                line.clear();
            } else {
                line += c;
            }
        }
        if (!line.empty())
            lines.push_back(line);
        return lines;
    }
    /** A reader over a file holding the text. */
    static CStatementReader* OpenReader(const std::string& text, const char* name = "test.txt")
    {
        WriteFile(name, text);
        return new CStatementReader(name, "r");
    }
};

}  // namespace qvtest
