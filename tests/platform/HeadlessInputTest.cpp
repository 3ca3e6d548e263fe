// The headless run's input script: its lines, its clear errors, and the raw events it feeds at
// the start of each frame.
#include "platform/HeadlessInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/Backend.h"
#include "platform/Input.h"
#include "platform/Window.h"

namespace {

// Takes every waiting message off the queue and returns them in order. Calling it after a frame
// keeps that frame's messages apart from the next one's.
std::vector<plat::Message> Drain()
{
    std::vector<plat::Message> out;
    plat::Message m;
    while (plat::PeekMessage(&m, plat::kPeekRemove))
        out.push_back(m);
    return out;
}

TEST(HeadlessInput, BadLinesAreNamed)
{
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"move 1 2", "line 1: a line starts with its frame number"},
        {"3", "line 1: no action after the frame"},
        {"# comment\n\n4 move 1", "line 3: move needs x and y"},
        {"4 down middle", "line 1: down needs left or right"},
        {"4 key 300", "line 1: key needs a virtual-key code"},
        {"4 hold 0", "line 1: hold needs a virtual-key code"},
        {"4 wheel 0", "line 1: wheel needs a non-zero notch count"},
        {"4 shot", "line 1: shot needs a file name"},
        {"4 save  ", "line 1: save needs a name"},
        {"4 hoursave 2", "line 1: hoursave needs the hours after the start and a name"},
        {"4 hoursave -1 x", "line 1: hoursave needs the hours after the start and a name"},
        {"4 hoursave x", "line 1: hoursave needs the hours after the start and a name"},
        {"4 wait 0 game", "line 1: wait needs the most frames it holds and a state"},
        {"4 wait 100", "line 1: wait needs the most frames it holds and a state"},
        {"4 wait game", "line 1: wait needs the most frames it holds and a state"},
        {"4 jump", "line 1: unknown action \"jump\""},
        {"4 move 1 2 3", "line 1: unexpected \"3\" at the end"},
        {"-1 move 1 2", "line 1: a line starts with its frame number"},
    };
    for (const Case& c : cases) {
        std::string error;
        // The list may be null: the text is still checked and the error still set.
        EXPECT_FALSE(plat::ParseInputScript(c.text, nullptr, &error)) << c.text;
        // rfind at position 0 tests for a prefix, so a message may go on after the expected part.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave " << error;
    }
}

TEST(HeadlessInput, LinesFeedRawEventsAtTheirFrame)
{
    std::vector<plat::ScriptedInput> lines;
    std::string error;
    // The first line belongs to the last frame and ends in CR LF, so the parser has to sort the
    // lines and accept both line ends.
    ASSERT_TRUE(plat::ParseInputScript("5 key 13\r\n2 move 40 50\n2 down left\n3 up left\n4 wheel -2\n5 char x\n",
                                       &lines, &error))
        << error;
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].kind, plat::ScriptedInput::Kind::Move);  // in frame order, equal frames kept
    EXPECT_EQ(lines[5].kind, plat::ScriptedInput::Kind::Char);

    // The queue and the input state are shared by the whole program, so the test clears both
    // before and after its run.
    plat::ClearMessageQueue();
    plat::Input().Reset();
    plat::InputScript script;
    script.Load(lines);
    script.FeedFrame(1);
    EXPECT_TRUE(Drain().empty());
    script.FeedFrame(2);
    auto two = Drain();
    // Frame 2 has two lines but gives one message: the move only changes the mouse position.
    ASSERT_EQ(two.size(), 1u);
    EXPECT_EQ(two[0].id, plat::kMsgLButtonDown);
    EXPECT_EQ(plat::Input().MouseX(), 40);
    EXPECT_EQ(plat::Input().MouseY(), 50);
    script.FeedFrame(3);
    EXPECT_EQ(Drain().at(0).id, plat::kMsgLButtonUp);
    script.FeedFrame(4);
    EXPECT_EQ(Drain().at(0).id, plat::kMsgMouseWheel);
    script.FeedFrame(5);
    auto five = Drain();
    // A "key" line gives both the down and the up, a "char" line a single message.
    ASSERT_EQ(five.size(), 3u);
    EXPECT_EQ(five[0].id, plat::kMsgKeyDown);
    EXPECT_EQ(five[0].wParam, 13u);
    EXPECT_EQ(five[1].id, plat::kMsgKeyUp);
    EXPECT_EQ(five[2].id, plat::kMsgChar);
    EXPECT_EQ(five[2].wParam, uint32_t('x'));
    script.FeedFrame(6);
    EXPECT_TRUE(Drain().empty());
    plat::ClearMessageQueue();
    plat::Input().Reset();
}

TEST(HeadlessInput, AHeldKeyStaysDownUntilItsRelease)
{
    std::vector<plat::ScriptedInput> lines;
    std::string error;
    // Unlike "key", "hold" sends only the down, and the up waits for "release".
    ASSERT_TRUE(plat::ParseInputScript("1 hold 16\n2 down left\n3 up left\n4 release 16\n", &lines, &error)) << error;
    plat::ClearMessageQueue();
    plat::Input().Reset();
    plat::InputScript script;
    script.Load(lines);
    script.FeedFrame(1);
    auto one = Drain();
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].id, plat::kMsgKeyDown);
    EXPECT_EQ(one[0].wParam, 16u);
    script.FeedFrame(2);
    script.FeedFrame(3);
    for (const auto& m : Drain())
        EXPECT_NE(m.id, plat::kMsgKeyUp) << "the click comes with the key still down";
    script.FeedFrame(4);
    auto four = Drain();
    ASSERT_EQ(four.size(), 1u);
    EXPECT_EQ(four[0].id, plat::kMsgKeyUp);
    EXPECT_EQ(four[0].wParam, 16u);
    plat::ClearMessageQueue();
    plat::Input().Reset();
}

TEST(HeadlessInput, SaveHandsTheWholeNameToTheTaker)
{
    // The taker below captures nothing, so what it uses has to be static. Statics outlive a run of
    // the test, hence the clear.
    static std::vector<std::string> taken;
    static bool answer = true;
    taken.clear();
    std::vector<plat::ScriptedInput> lines;
    std::string error;
    ASSERT_TRUE(plat::ParseInputScript("3 save scenarios\\save games\\day 30.kvg \n4 save second\n", &lines, &error)) << error;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].kind, plat::ScriptedInput::Kind::Save);
    // The name runs to the end of the line with its inner blanks, but the blank after ".kvg" is
    // cut off.
    EXPECT_EQ(lines[0].text, "scenarios\\save games\\day 30.kvg");
    plat::SetScriptedSaveTaker([](const char* name, int hours) {
        // A plain save names no hours and passes -1.
        EXPECT_EQ(hours, -1);
        taken.push_back(name);
        return answer;
    });
    plat::InputScript script;
    script.Load(lines);
    script.FeedFrame(3);
    answer = false;  // no game: reported, and the line is still used up
    script.FeedFrame(4);
    // Frame 5 has no line. Had the refused save been kept for another try, "second" would be
    // handed over again here.
    script.FeedFrame(5);
    plat::SetScriptedSaveTaker(nullptr);
    EXPECT_EQ(taken, (std::vector<std::string>{"scenarios\\save games\\day 30.kvg", "second"}));
}

// A wait holds every later line until the state comes, and they keep their distance to it; a state
// that never comes, or one the program does not know, holds at most the wait's frames.
TEST(HeadlessInput, AWaitHoldsTheLinesAfterItUntilItsState)
{
    static bool ready = false;
    static std::vector<std::string> asked;
    ready = false;
    asked.clear();
    std::vector<plat::ScriptedInput> lines;
    std::string error;
    ASSERT_TRUE(plat::ParseInputScript("2 wait 50 page 6\n2 move 1 1\n4 move 2 2\n10 wait 3 never\n"
                                       "11 move 3 3\n20 wait 5 what is this\n21 move 4 4\n",
                                       &lines, &error))
        << error;
    ASSERT_EQ(lines[0].kind, plat::ScriptedInput::Kind::Wait);
    EXPECT_EQ(lines[0].value, 50);
    EXPECT_EQ(lines[0].text, "page 6");
    plat::SetScriptedStateProbe([](const std::string& state) {
        // Each question is noted, so the end of the test can count how often a state was asked
        // for.
        asked.push_back(state);
        if (state == "page 6")
            return ready ? plat::ScriptedState::Holds : plat::ScriptedState::NotYet;
        if (state == "never")
            return plat::ScriptedState::NotYet;
        return plat::ScriptedState::Unknown;
    });
    plat::ClearMessageQueue();
    plat::Input().Reset();
    plat::InputScript script;
    script.Load(lines);
    // Feeds one frame and returns the mouse's column, which tells which move ran last, as the four
    // moves go to columns 1 to 4.
    auto mouseAt = [&](uint64_t frame) {
        script.FeedFrame(frame);
        Drain();
        return plat::Input().MouseX();
    };
    for (uint64_t frame = 0; frame < 7; ++frame)
        EXPECT_EQ(mouseAt(frame), 0) << "held at frame " << frame;
    // The wait belongs to frame 2 and frame 6 was the last one fed, so the script is 6 - 2 = 4
    // frames behind. Frame 7, where the state comes, makes it 5.
    EXPECT_EQ(script.Delay(), 4u);
    ready = true;
    EXPECT_EQ(mouseAt(7), 1);  // the line of the wait's frame in the frame the state came
    EXPECT_EQ(mouseAt(8), 1);
    // Written for frame 4, so it runs at 4 + 5 = 9.
    EXPECT_EQ(mouseAt(9), 2);  // two frames after it, as written
    EXPECT_EQ(script.Delay(), 5u);
    // "never" holds from frame 15 for its three frames, then the script goes on.
    for (uint64_t frame = 10; frame < 19; ++frame)
        EXPECT_EQ(mouseAt(frame), 2) << "held at frame " << frame;
    // The wait written for frame 10 comes up at 10 + 5 = 15, holds 15, 16 and 17 and gives way at
    // 18, so the delay becomes 8. The move written for 11 runs at 11 + 8 = 19.
    EXPECT_EQ(mouseAt(19), 3);
    EXPECT_EQ(script.Delay(), 8u);
    // An unknown state holds nothing.
    EXPECT_EQ(mouseAt(28), 3);
    // The unknown wait came up at 20 + 8 = 28 and added no delay, so the move written for 21 runs
    // at 21 + 8 = 29. Frames 20 to 27 are not fed, as no line falls on them.
    EXPECT_EQ(mouseAt(29), 4);
    EXPECT_EQ(script.Delay(), 8u);
    EXPECT_EQ(asked.back(), "what is this");
    // An unknown state is asked for once and not again in later frames.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "what is this"), 1);
    plat::SetScriptedStateProbe(nullptr);
    plat::ClearMessageQueue();
    plat::Input().Reset();
}

TEST(HeadlessInput, AnHourSaveHandsItsHoursToTheTaker)
{
    static std::vector<std::pair<std::string, int>> taken;
    taken.clear();
    std::vector<plat::ScriptedInput> lines;
    std::string error;
    ASSERT_TRUE(plat::ParseInputScript("1 hoursave 0 net\n2 hoursave 48 day two.kvg\n3 save now\n", &lines, &error))
        << error;
    EXPECT_EQ(lines[1].kind, plat::ScriptedInput::Kind::HourSave);
    plat::SetScriptedSaveTaker([](const char* name, int hours) {
        taken.emplace_back(name, hours);
        return true;
    });
    plat::InputScript script;
    script.Load(lines);
    // Feeding frame 3 alone also runs the lines of frames 1 and 2, in their order: lines of
    // skipped frames are caught up, not lost.
    script.FeedFrame(3);
    plat::SetScriptedSaveTaker(nullptr);
    // 0 is a real number of hours and has to arrive as 0, distinct from the -1 of a plain save.
    EXPECT_EQ(taken, (std::vector<std::pair<std::string, int>>{{"net", 0}, {"day two.kvg", 48}, {"now", -1}}));
}

}  // namespace
