/*
 * A headless main window is created for each test, and messages are posted, peeked, translated and
 * dispatched against it. Dispatched messages reach RecordingProc, which notes them in seen and
 * passes them on to the default handling. The window, the queue, the headless settings and seen
 * are all shared, so SetUp restores each before creating the window.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Backend.h"
#include "platform/HeadlessBackend.h"
#include "platform/Input.h"
#include "platform/Window.h"

namespace {
std::vector<plat::Message> seen;

// Recording comes before the default handling because that may call back in here: a close destroys
// the window, which sends the destroy while the close is still being handled. Noting the message
// first keeps seen in order of arrival.
intptr_t RecordingProc(uint32_t id, uintptr_t w, intptr_t l)
{
    seen.push_back({id, w, l});
    if (id == plat::kMsgDestroy)
        plat::PostQuitMessage(0);
    return plat::DefWindowProc(id, w, l);
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::CloseMainWindowSilently();
        plat::ClearMessageQueue();
        // One test makes window creation fail and does not undo it, so without this reset the
        // creation below could fail too.
        plat::Headless() = plat::HeadlessSettings{};
        seen.clear();
        plat::WindowDesc desc;
        desc.title = "Quorvane v 1.05.1 (ABCD)  ";
        desc.width = 800;
        desc.height = 600;
        desc.proc = RecordingProc;
        ASSERT_TRUE(plat::CreateMainWindow(desc));
    }
    void TearDown() override
    {
        plat::CloseMainWindowSilently();
        plat::ClearMessageQueue();
    }
};

// The quit is posted between two messages but is delivered after both. The small pump reports an
// empty queue twice, showing that its refusal does not use the quit up.
TEST_F(WindowTest, QuitComesAfterOtherMessagesAndStaysUntilTheMainLoopTakesIt)
{
    plat::PostMessage(plat::kMsgActivateApp, 1, 0);
    plat::PostQuitMessage(0);
    plat::PostMessage(plat::kMsgKeyDown, 9, 0);
    plat::Message m;
    // A small pump takes ordinary messages but never the quit message.
    ASSERT_TRUE(plat::PeekMessage(&m, plat::kPeekRemove | plat::kPeekSmallPump));
    EXPECT_EQ(m.id, plat::kMsgActivateApp);
    ASSERT_TRUE(plat::PeekMessage(&m, plat::kPeekRemove | plat::kPeekSmallPump));
    EXPECT_EQ(m.id, plat::kMsgKeyDown);
    EXPECT_FALSE(plat::PeekMessage(&m, plat::kPeekRemove | plat::kPeekSmallPump));
    EXPECT_FALSE(plat::PeekMessage(&m, plat::kPeekRemove | plat::kPeekSmallPump));
    // Peeking without removing leaves it; the main loop's take removes it.
    ASSERT_TRUE(plat::PeekMessage(&m, 0));
    EXPECT_EQ(m.id, plat::kMsgQuit);
    ASSERT_TRUE(plat::PeekMessage(&m, plat::kPeekRemove));
    EXPECT_EQ(m.id, plat::kMsgQuit);
    EXPECT_FALSE(plat::PeekMessage(&m, plat::kPeekRemove));
}

TEST_F(WindowTest, SmallPumpLeavesCloseAndDestroyForTheMainLoop)
{
    plat::FeedRawEvent({plat::RawKind::Close});
    plat::PostMessage(plat::kMsgChar, 'a', 1);
    plat::Message m;
    // The small pump stops at the close instead of reaching past it for the character, so the
    // order is kept and both messages stay queued.
    EXPECT_FALSE(plat::PeekMessage(&m, plat::kPeekRemove | plat::kPeekSmallPump));
    EXPECT_EQ(plat::QueuedMessageCount(), 2u);
    ASSERT_TRUE(plat::PeekMessage(&m, plat::kPeekRemove));
    EXPECT_EQ(m.id, plat::kMsgClose);
    // The default handling of a close destroys the window: the procedure sees the destroy.
    plat::DispatchMessage(m);
    EXPECT_FALSE(plat::MainWindowExists());
    // One dispatch gives two records: the close itself, then the destroy it causes.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].id, plat::kMsgDestroy);
}

TEST_F(WindowTest, TranslateAddsCharactersForTabEscapeReturnAndBackspaceOnly)
{
    // TranslateMessage posts the character as a new message, so the queue is read afterwards. The
    // letter 65 and F1 add none, and neither does Tab as a system key.
    for (uint32_t vk : std::vector<uint32_t>{plat::kVkTab, plat::kVkEscape, plat::kVkReturn, plat::kVkBack, 65, plat::kVkF1})
        plat::TranslateMessage({plat::kMsgKeyDown, vk, 1});
    plat::TranslateMessage({plat::kMsgSysKeyDown, plat::kVkTab, 1});
    std::vector<uintptr_t> chars;
    plat::Message m;
    while (plat::PeekMessage(&m, plat::kPeekRemove)) {
        EXPECT_EQ(m.id, plat::kMsgChar);
        chars.push_back(m.wParam);
    }
    EXPECT_EQ(chars, (std::vector<uintptr_t>{9, 27, 13, 8}));
}

TEST_F(WindowTest, WindowRectPutsTheClientAreaWhereTheDisplayCodeLooks)
{
    plat::Rect r;
    ASSERT_TRUE(plat::GetWindowRect(&r));
    // The window starts at a negative position, -4 across and minus the caption and frame heights
    // down, so that the client area begins at 0, 0.
    EXPECT_EQ(r.left + 4, 0);
    EXPECT_EQ(r.top + plat::CaptionHeight() + plat::FixedFrameHeight(), 0);
}

TEST_F(WindowTest, FailedWindowLeavesNone)
{
    // The window from SetUp has to go first, or MainWindowExists could be reporting that one.
    plat::CloseMainWindowSilently();
    plat::Headless().failWindow = true;
    plat::WindowDesc desc;
    desc.proc = RecordingProc;
    EXPECT_FALSE(plat::CreateMainWindow(desc));
    EXPECT_FALSE(plat::MainWindowExists());
}

}  // namespace
