/*
 * Message boxes are shown without a window, and their answers, the record of shown boxes and the
 * log file are checked. An answer comes from an installed handler if there is one, else from the
 * queue of scripted answers, else from the box's default button. These settings are global, so the
 * fixture clears them after each test.
 */
#include "platform/Debugger.h"
#include "platform/MessageBox.h"
#include "platform/MessagePump.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using plat::MessageAnswer;
using plat::MessageButtons;

class MessageBoxes : public qvtest::TempDirTest {
protected:
    // A handler left installed would answer the boxes of later tests, and unread records would
    // spoil their counts.
    void TearDown() override
    {
        plat::ClearMessageBoxAnswers();
        plat::TakeShownMessageBoxes();
        plat::SetMessageBoxHandler(nullptr);
        TempDirTest::TearDown();
    }
};

plat::MessageBoxRequest Box(MessageButtons buttons, int defaultButton)
{
    plat::MessageBoxRequest r;
    r.caption = "Caption \xA7";
    r.text = "Text";
    r.buttons = buttons;
    r.defaultButton = defaultButton;
    return r;
}

TEST_F(MessageBoxes, HeadlessBoxesTakeScriptedAnswersElseTheDefault)
{
    EXPECT_EQ(MessageAnswer::Ignore, plat::ShowMessageBox(Box(MessageButtons::AbortRetryIgnore, 2)));
    // The default is an index into the offered buttons: 2 picks Ignore, while 7 is out of range
    // and falls back to the first, Abort.
    EXPECT_EQ(MessageAnswer::Abort, plat::ShowMessageBox(Box(MessageButtons::AbortRetryIgnore, 7)));
    EXPECT_EQ(MessageAnswer::No, plat::ShowMessageBox(Box(MessageButtons::YesNo, 1)));
    EXPECT_EQ(MessageAnswer::Ok, plat::ShowMessageBox(Box(MessageButtons::Ok, 0)));

    plat::QueueMessageBoxAnswer(MessageAnswer::Retry);
    plat::QueueMessageBoxAnswer(MessageAnswer::Retry);  // not offered by a Yes/No box
    plat::QueueMessageBoxAnswer(MessageAnswer::No);
    EXPECT_EQ(MessageAnswer::Retry, plat::ShowMessageBox(Box(MessageButtons::AbortRetryIgnore, 2)));
    // The unsuitable Retry is used up by this box, which takes its default Yes; the queued No is
    // then left for the next box.
    EXPECT_EQ(MessageAnswer::Yes, plat::ShowMessageBox(Box(MessageButtons::YesNo, 0)));
    EXPECT_EQ(MessageAnswer::No, plat::ShowMessageBox(Box(MessageButtons::YesNo, 0)));
    EXPECT_EQ(MessageAnswer::Yes, plat::ShowMessageBox(Box(MessageButtons::YesNo, 0))) << "queue used up";

    EXPECT_EQ(8u, plat::TakeShownMessageBoxes().size());
    const std::string log = qvtest::ReadFile("messagebox.log");
    // The caption's single byte A7 is logged as UTF-8, C2 A7.
    EXPECT_NE(std::string::npos, log.find("Caption \xC2\xA7: Text -> Retry (scripted)\n")) << log;
    EXPECT_NE(std::string::npos, log.find("-> Yes (default; scripted answer not offered)\n")) << log;
}

TEST_F(MessageBoxes, AWindowBackEndTakesOver)
{
    plat::SetMessageBoxHandler([](const plat::MessageBoxRequest&) { return MessageAnswer::No; });
    EXPECT_EQ(MessageAnswer::No, plat::ShowMessageBox(Box(MessageButtons::YesNo, 0)));
    // Boxes passed to a handler are not recorded as shown.
    EXPECT_TRUE(plat::TakeShownMessageBoxes().empty());
}

TEST(Debugger, BreakWithoutADebuggerDoesNothing)
{
    ASSERT_FALSE(plat::IsDebuggerAttached()) << "run the tests without a debugger";
    plat::BreakIntoDebugger();
    plat::PumpOneMessage();  // no window yet: nothing to do
    SUCCEED();
}

}  // namespace
