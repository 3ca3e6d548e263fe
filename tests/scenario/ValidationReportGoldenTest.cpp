// The validation report of the sample world at debug levels 1 and 2, byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "core/Log.h"
#include "app/headless/HeadlessRun.h"
#include "platform/MessageBox.h"
#include "support/TempDir.h"

namespace {

// Runs the sample scenario headless in a temporary copy of the data folder, once for each row of
// settings, and compares a slice of the log with a recorded report. The log switches, error count
// and log state are globals shared with the runs, so they are put back after the test, even when
// an ASSERT leaves its body early.
class ValidationReportGoldenTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        std::filesystem::copy(QV_DATA_DIR, ".", std::filesystem::copy_options::recursive);
    }
    void TearDown() override
    {
        ValidationSwitch = ErrorDialogSwitch = false;
        ExternalErrorCount = 0;
        detail::ResetLogState();
        qvtest::TempDirTest::TearDown();
    }
};

TEST_F(ValidationReportGoldenTest, SampleWorldReportMatchesTheRecordedOnes)
{
    struct Level {
        bool dialogs;
        const char* begin;
        const char* golden;
    };
    // The begin text is part of the slice, so each recorded file must start with it, newlines
    // included.
    const Level levels[] = {
        {false, "\n\n{####### Attachments validation #######\n", "savedebug_level1.txt"},
        {true, "\n{####### Unit and Division names validation #######\n", "savedebug_level2.txt"},
    };
    for (const Level& level : levels) {
        // Without a fresh file and log state, the second run's search could meet the first run's
        // report.
        std::filesystem::remove("savedebug.txt");
        detail::ResetLogState();
        ValidationSwitch = true;
        ErrorDialogSwitch = level.dialogs;
        ExternalErrorCount = 0;
        HeadlessOptions options;
        options.scenario = "scenarios\\sample.kvg";
        options.days = 1;
        ASSERT_TRUE(RunHeadless(options).started);
        ValidationSwitch = ErrorDialogSwitch = false;
        detail::ResetLogState();
        const std::string log = qvtest::ReadFile("savedebug.txt");
        // The last start marker wins, and the end marker is searched only from there on.
        const size_t begin = log.rfind(level.begin);
        ASSERT_NE(begin, std::string::npos) << log;
        const char* endText = "####### [revolt.txt] provinces validation END #######\n\n";
        const size_t end = log.find(endText, begin);
        ASSERT_NE(end, std::string::npos) << log;
        // The end marker's own 55 characters are kept: begin 100 and end 900 give 855 characters.
        const std::string part = log.substr(begin, end + std::strlen(endText) - begin);
        const std::string golden =
            qvtest::ReadFile(std::string(QV_DATA_DIR) + "/logs/" + level.golden);
        if (part != golden) {
            // The test's folder goes with the test: the new report is kept in the build folder.
            const auto now = std::filesystem::path(QV_BINARY_DIR) / (std::string(level.golden) + ".now");
            qvtest::WriteFile(now.string(), part);
            // Not fatal, so a mismatch in the first row still lets the second run.
            ADD_FAILURE() << "the report differs from data/logs/" << level.golden << "; the new one is "
                          << now.string();
        }
        // The count was shown once and reset by the report.
        EXPECT_EQ(ExternalErrorCount, 0);
    }
    // The result is dropped: message boxes are not compared here.
    plat::TakeShownMessageBoxes();
}

}  // namespace
