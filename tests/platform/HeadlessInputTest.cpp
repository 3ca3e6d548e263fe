// The headless run's input script: its lines, its clear errors, and the raw events it feeds at
// the start of each frame.
#include "platform/HeadlessInput.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/Backend.h"
#include "platform/Input.h"
#include "platform/Window.h"

namespace {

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
        {"4 jump", "line 1: unknown action \"jump\""},
        {"4 move 1 2 3", "line 1: unexpected \"3\" at the end"},
        {"-1 move 1 2", "line 1: a line starts with its frame number"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(plat::ParseInputScript(c.text, nullptr, &error)) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave " << error;
    }
}

TEST(HeadlessInput, LinesFeedRawEventsAtTheirFrame)
{
    std::vector<plat::ScriptedInput> lines;
    std::string error;
    ASSERT_TRUE(plat::ParseInputScript("5 key 13\r\n2 move 40 50\n2 down left\n3 up left\n4 wheel -2\n5 char x\n",
                                       &lines, &error))
        << error;
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].kind, plat::ScriptedInput::Kind::Move);  // in frame order, equal frames kept
    EXPECT_EQ(lines[5].kind, plat::ScriptedInput::Kind::Char);

    plat::ClearMessageQueue();
    plat::Input().Reset();
    plat::InputScript script;
    script.Load(lines);
    script.FeedFrame(1);
    EXPECT_TRUE(Drain().empty());
    script.FeedFrame(2);
    auto two = Drain();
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
    static std::vector<std::string> taken;
    static bool answer = true;
    taken.clear();
    std::vector<plat::ScriptedInput> lines;
    std::string error;
    ASSERT_TRUE(plat::ParseInputScript("3 save scenarios\\save games\\day 30.kvg \n4 save second\n", &lines, &error)) << error;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].kind, plat::ScriptedInput::Kind::Save);
    EXPECT_EQ(lines[0].text, "scenarios\\save games\\day 30.kvg");
    plat::SetScriptedSaveTaker([](const char* name, int hours) {
        EXPECT_EQ(hours, -1);
        taken.push_back(name);
        return answer;
    });
    plat::InputScript script;
    script.Load(lines);
    script.FeedFrame(3);
    answer = false;  // no game: reported, and the line is still used up
    script.FeedFrame(4);
    script.FeedFrame(5);
    plat::SetScriptedSaveTaker(nullptr);
    EXPECT_EQ(taken, (std::vector<std::string>{"scenarios\\save games\\day 30.kvg", "second"}));
}

}  // namespace
