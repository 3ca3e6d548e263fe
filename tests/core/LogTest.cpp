/*
 * Checks the text logs, the history file, the debug log and the critical-error dialog through what
 * they leave behind: exact file contents and the list of boxes shown. Each test steers the output
 * by pointing the globals GameTimer and GameSession at fixture members or leaving them null.
 * Dialog answers are queued before the call that consumes them, and the boxes are taken out
 * afterwards, which empties the list. Two tests run their statement in a child process because it
 * ends the process.
 */
#include "core/Log.h"
#include "engine/GameTimer.h"
#include "platform/MessageBox.h"
#include "scenario/GameSession.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using qvtest::ReadFile;
using plat::MessageAnswer;

class Logs : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first: the logs and ReadFile use bare file names, which must
        // resolve inside the test's own folder.
        TempDirTest::SetUp();
        detail::ResetLogState();
        plat::ClearMessageBoxAnswers();
        // The returned list is dropped on purpose: a box left over from an earlier test would
        // spoil the exact counts checked here.
        plat::TakeShownMessageBoxes();
    }
    void TearDown() override
    {
        // Both globals may point at members of this fixture, so they are cleared before those
        // members are destroyed with it.
        GameTimer = nullptr;
        GameSession = nullptr;
        detail::ResetLogState();
        plat::ClearMessageBoxAnswers();
        TempDirTest::TearDown();
    }
    CGameTimer timer_;
    CGameSession session_;
};

TEST_F(Logs, ClockDatedLogsWriteTheDateOnlyWhileTheClockExists)
{
    // GameTimer is still null here, so the line starts with the caller's own text; the newline is
    // added by the log.
    LogCountry(";%s;%d", "GER", 7);
    EXPECT_EQ(";GER;7\n", ReadFile("LogCountry.csv")) << "flushed after every call";

    // Month and day count from zero and these logs add one to each: 0 and 0 print as 01-01, 11 and
    // 29 as 12-30.
    timer_.date.year = 1936;
    timer_.date.month = 0;
    timer_.date.day = 0;
    GameTimer = &timer_;
    LogCountry(";ENG");
    LogDiploAI(";a");
    LogSpyAI(";b");
    timer_.date.month = 11;
    timer_.date.day = 29;
    LogSwitchAI(";c");
    EXPECT_EQ(";GER;7\n1936-01-01;ENG\n", ReadFile("LogCountry.csv"));
    EXPECT_EQ("1936-01-01;a\n", ReadFile("LogDiploAI.csv"));
    EXPECT_EQ("1936-01-01;b\n", ReadFile("LogSpyAI.csv"));
    EXPECT_EQ("1936-12-30;c\n", ReadFile("SwitchAI.txt"));
}

// Unlike the dated logs above, the history prints month and day without adding one, so 11 and 29
// give 1936-11-29 and a fresh clock gives 1936-00-00. The date needs all three: a clock, a session
// and a nonzero gameStarted.
TEST_F(Logs, HistoryIsDatedAsStoredOnlyOnceTheGameHasStarted)
{
    timer_.date.year = 1936;
    GameTimer = &timer_;
    LogHistory("no session");
    GameSession = &session_;
    LogHistory("not started");
    session_.gameStarted = 1;
    LogHistory("started");
    timer_.date.month = 11;
    timer_.date.day = 29;
    LogHistory("%s", "later");
    // The session is still started, so this shows that a missing clock alone drops the date.
    GameTimer = nullptr;
    LogHistory("no clock");
    EXPECT_EQ("no session\nnot started\n1936-00-00 : started\n1936-11-29 : later\nno clock\n", ReadFile("history.txt"));
}

TEST_F(Logs, DebugLogAddsNothingAndAppendsToWhatIsThere)
{
    qvtest::WriteFile("savedebug.txt", "earlier\n");
    timer_.date.year = 1940;
    GameTimer = &timer_;
    // Neither a date nor a newline is added, so the second call continues the same line, even
    // though a clock is set.
    LogDebug("\tERROR : %s line %d", "db\\x.txt", 3);
    LogDebug("|\n");
    EXPECT_EQ("earlier\n\tERROR : db\\x.txt line 3|\n", ReadFile("savedebug.txt"));
}

TEST_F(Logs, AFileThatCannotBeOpenedIsSkippedAndTriedAgain)
{
    EXPECT_FALSE(std::filesystem::exists("LogSpyAI.csv")) << "opened on first use only";
    // A directory of the same name makes opening the file fail. The first message is lost, but the
    // failure is not remembered, so the next call opens the file once the directory is gone.
    std::filesystem::create_directory("LogSpyAI.csv");
    LogSpyAI(";lost");
    std::filesystem::remove("LogSpyAI.csv");
    LogSpyAI(";kept");
    EXPECT_EQ(";kept\n", ReadFile("LogSpyAI.csv"));
}

TEST_F(Logs, CriticalErrorShowsTheDialogWithIgnoreAsDefault)
{
    // No answer is queued, so each box takes its default: Ignore leads to the second question,
    // which is answered Yes.
    CriticalError("Missing %s", "db\\misc.txt");
    std::vector<plat::MessageBoxRequest> shown = plat::TakeShownMessageBoxes();
    ASSERT_EQ(2u, shown.size()) << "default answers: Ignore, then Yes";
    EXPECT_EQ("Critical error!", shown[0].caption);
    EXPECT_EQ("\n---  Missing db\\misc.txt  ---\nDo you still want to continue?", shown[0].text);
    EXPECT_EQ(plat::MessageButtons::AbortRetryIgnore, shown[0].buttons);
    EXPECT_EQ(MessageAnswer::Ignore, plat::DefaultAnswer(shown[0]));
    EXPECT_EQ("Ignore all errors?", shown[1].caption);
    EXPECT_EQ("Do you want to suppress error report dialogs for this game session?\n\n"
              "Note: Any errors will be still logged to savedebug.txt.",
              shown[1].text);
    EXPECT_EQ(plat::MessageButtons::YesNo, shown[1].buttons);
    EXPECT_EQ(plat::MessageIcon::Question, shown[1].icon);
    EXPECT_FALSE(std::filesystem::exists("savedebug.txt")) << "the dialog writes no log itself";
}

TEST_F(Logs, YesSuppressesLaterDialogsButNotTheLogs)
{
    // Answers are used up in the order queued: Ignore for the error itself, then Yes for the
    // question about suppressing.
    plat::QueueMessageBoxAnswer(MessageAnswer::Ignore);
    plat::QueueMessageBoxAnswer(MessageAnswer::Yes);
    CriticalError("first");
    EXPECT_EQ(2u, plat::TakeShownMessageBoxes().size());
    CriticalError("second");
    CriticalError("third");
    EXPECT_TRUE(plat::TakeShownMessageBoxes().empty());
    LogDebug("still logged\n");
    EXPECT_EQ("still logged\n", ReadFile("savedebug.txt"));
}

TEST_F(Logs, NoKeepsTheDialogsAndTheQuestionIsAskedOnce)
{
    plat::QueueMessageBoxAnswer(MessageAnswer::Ignore);
    plat::QueueMessageBoxAnswer(MessageAnswer::No);
    CriticalError("first");
    EXPECT_EQ(2u, plat::TakeShownMessageBoxes().size());
    // Only one answer is needed now: after a No, Ignore no longer brings up the second question.
    plat::QueueMessageBoxAnswer(MessageAnswer::Ignore);
    CriticalError("second");
    std::vector<plat::MessageBoxRequest> shown = plat::TakeShownMessageBoxes();
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ("Critical error!", shown[0].caption);
    // Retry (no debugger attached) returns, and asks nothing more.
    plat::QueueMessageBoxAnswer(MessageAnswer::Retry);
    CriticalError("third");
    EXPECT_EQ(1u, plat::TakeShownMessageBoxes().size());
}

TEST_F(Logs, ALongMessageIsShownCut)
{
    const std::string longText(3000, 'x');
    // Retry keeps the second question away, so exactly one box is recorded.
    plat::QueueMessageBoxAnswer(MessageAnswer::Retry);
    CriticalError("%s", longText.c_str());
    std::vector<plat::MessageBoxRequest> shown = plat::TakeShownMessageBoxes();
    ASSERT_EQ(1u, shown.size());
    // The cut applies to the whole text, frame included: the lead-in takes 6 characters, leaving
    // 1017 of the 3000 x's, and the closing question is lost.
    ASSERT_EQ(1023u, shown[0].text.size());
    EXPECT_EQ("\n---  " + std::string(1017, 'x'), shown[0].text);
}

TEST_F(Logs, AbortEndsTheProcessWithExitCodeThree)
{
    // In this style the child runs the test again from its start, so it has its own set-up. The
    // answer is queued inside the statement because only the child executes it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            plat::QueueMessageBoxAnswer(MessageAnswer::Abort);
            CriticalError("fatal");
        },
        ::testing::ExitedWithCode(3), "Critical error!");
}

// The child starts the test again in a process of its own and never reaches the tear-down: the
// folder it wrote its log into must lie inside this test's, which goes when the test ends.
TEST_F(Logs, ADeathTestsChildWritesInsideTheTestsFolder)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            LogCountry(";%s", "child");
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(3), "");
    std::vector<std::string> childLogs;
    // The child's folder is recognised by a name starting with "qvtest-". Its log can be read
    // although _Exit flushes no streams, because the line was already written out by the call
    // itself.
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
        if (entry.is_directory() && entry.path().filename().string().rfind("qvtest-", 0) == 0)
            childLogs.push_back(ReadFile((entry.path() / "LogCountry.csv").string()));
    ASSERT_EQ(childLogs.size(), 1u);
    EXPECT_EQ(childLogs[0], ";child\n");
}

}  // namespace
