/*
 * Raw back-end events go in through FeedRawEvent, and the window messages they turn into are read
 * back from the queue and compared field by field. Key and Button build the events and Drain
 * empties the queue in order. The queue and the state behind plat::Input() outlive a single test,
 * so the fixture resets both before each one; held modifiers and the last click would otherwise
 * leak into the next case.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Backend.h"
#include "platform/Input.h"
#include "platform/Window.h"

namespace {
using plat::RawEvent;
using plat::RawKind;

// Removes messages until PeekMessage finds none, so a second call returns just what was fed since
// the first. The vector keeps queue order, which the tests index into.
std::vector<plat::Message> Drain()
{
    std::vector<plat::Message> out;
    plat::Message m;
    while (plat::PeekMessage(&m, plat::kPeekRemove))
        out.push_back(m);
    return out;
}

RawEvent Key(bool down, int scancode)
{
    RawEvent e;
    e.kind = down ? RawKind::KeyDown : RawKind::KeyUp;
    e.scancode = scancode;
    return e;
}

RawEvent Button(bool down, int button, uint32_t time, int x, int y)
{
    RawEvent e;
    e.kind = down ? RawKind::ButtonDown : RawKind::ButtonUp;
    e.button = button;
    e.timeMs = time;
    e.x = x;
    e.y = y;
    return e;
}

class InputTest : public ::testing::Test {
protected:
    // Reset matters as much as emptying the queue: the button flags test, for one, ends with Ctrl,
    // Shift and two buttons still down.
    void SetUp() override
    {
        plat::ClearMessageQueue();
        plat::Input().Reset();
    }
    void TearDown() override { plat::ClearMessageQueue(); }
};

TEST_F(InputTest, PhysicalKeysGiveVirtualKeyCodes)
{
    // The mapping is not one to one: grave and backslash both give 220, and left Shift gives the
    // side-neutral 16. A scancode the table does not know, such as 1000, gives 0 rather than a
    // failure.
    struct Case { int scancode; uint32_t vk; } cases[] = {
        {plat::kScanA, 'A'}, {plat::kScanZ, 'Z'}, {plat::kScan1, '1'}, {plat::kScan0, '0'},
        {plat::kScanTab, 9}, {plat::kScanEscape, 27}, {plat::kScanF1, 112}, {plat::kScanF12, 123},
        {plat::kScanPause, 19}, {plat::kScanPageUp, 33}, {plat::kScanKpPlus, 107}, {plat::kScanKpMinus, 109},
        {plat::kScanGrave, 220}, {plat::kScanBackslash, 220}, {plat::kScanLShift, 16}, {plat::kScanRCtrl, 17},
        {80, 37}, {82, 38}, {79, 39}, {81, 40}, {76, 46}, {74, 36}, {77, 35}, {1000, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(plat::VirtualKeyFromScancode(c.scancode), c.vk) << c.scancode;
}

TEST_F(InputTest, KeysPostDownAndUpWithTheirSecondParameter)
{
    plat::FeedRawEvent(Key(true, plat::kScanF5));
    RawEvent held = Key(true, plat::kScanF5);
    held.repeat = true;
    plat::FeedRawEvent(held);
    plat::FeedRawEvent(Key(false, plat::kScanF5));
    auto m = Drain();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].id, plat::kMsgKeyDown);
    EXPECT_EQ(m[0].wParam, 116u);
    // The low word is the repeat count, 1, and the key's hardware scan code, 62, sits from bit 16
    // up: 1 + 62 * 65536 = 4063233.
    EXPECT_EQ(static_cast<uint32_t>(m[0].lParam), 1u | (62u << 16));
    // Shifting by 30 leaves the top two bits. Bit 30 says the key was already down, so a held key
    // gives 1; a release also sets bit 31, giving 3.
    EXPECT_EQ(static_cast<uint32_t>(m[1].lParam) >> 30, 1u);
    EXPECT_EQ(m[2].id, plat::kMsgKeyUp);
    EXPECT_EQ(static_cast<uint32_t>(m[2].lParam) >> 30, 3u);
}

TEST_F(InputTest, AltMakesSystemKeys)
{
    plat::FeedRawEvent(Key(true, plat::kScanLAlt));
    plat::FeedRawEvent(Key(true, plat::kScanF5));
    plat::FeedRawEvent(Key(false, plat::kScanF5));
    plat::FeedRawEvent(Key(false, plat::kScanLAlt));
    // Alt has been released by now, so F10 must count as a system key by itself, while F5 above
    // became one through the held Alt.
    plat::FeedRawEvent(Key(true, plat::kScanF10));
    auto m = Drain();
    ASSERT_EQ(m.size(), 5u);
    for (const auto& msg : m)
        EXPECT_TRUE(msg.id == plat::kMsgSysKeyDown || msg.id == plat::kMsgSysKeyUp) << msg.id;
}

TEST_F(InputTest, TypedTextBecomesCp1252Characters)
{
    RawEvent e;
    e.kind = RawKind::Text;
    e.text = "a\xC3\xA9\xE2\x82\xAC\xE4\xB8\xAD";  // a, e acute, euro, a character CP-1252 lacks
    plat::FeedRawEvent(e);
    auto m = Drain();
    // Nine UTF-8 bytes hold four characters, yet three messages come out: the one without a
    // CP-1252 code is dropped, not replaced. The euro shows a real conversion, since its code
    // point 0x20AC becomes 0x80.
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].wParam, uintptr_t('a'));
    EXPECT_EQ(m[1].wParam, 0xE9u);
    EXPECT_EQ(m[2].wParam, 0x80u);
    for (const auto& msg : m)
        EXPECT_EQ(msg.id, plat::kMsgChar);
}

// The second press comes 200 ms after the first and one pixel away, so it is a double click (515).
// The third follows by just 100 ms but starts a new count and is plain (513). The press at 2000 is
// 700 ms after that one, and the press at 2100 is quick enough but 19 pixels off.
TEST_F(InputTest, DoubleClickIsDownUpDoubleUpAndAThirdPressIsPlain)
{
    plat::FeedRawEvent(Button(true, 1, 1000, 10, 20));
    plat::FeedRawEvent(Button(false, 1, 1050, 10, 20));
    plat::FeedRawEvent(Button(true, 1, 1200, 11, 21));
    plat::FeedRawEvent(Button(false, 1, 1250, 11, 21));
    plat::FeedRawEvent(Button(true, 1, 1300, 11, 21));
    plat::FeedRawEvent(Button(false, 1, 1350, 11, 21));
    // Too late, and too far: plain presses.
    plat::FeedRawEvent(Button(true, 1, 2000, 11, 21));
    plat::FeedRawEvent(Button(true, 1, 2100, 30, 21));
    auto m = Drain();
    std::vector<uint32_t> ids;
    for (auto& msg : m)
        ids.push_back(msg.id);
    EXPECT_EQ(ids, (std::vector<uint32_t>{513, 514, 515, 514, 513, 514, 513, 513}));
    EXPECT_EQ(m[0].wParam, plat::kMkLButton);
    // A release reports the buttons still held afterwards, so the released one is no longer in the
    // flags.
    EXPECT_EQ(m[1].wParam, 0u);
    EXPECT_EQ(static_cast<uint32_t>(m[0].lParam), 10u | (20u << 16));
}

TEST_F(InputTest, ButtonFlagsCarryTheHeldButtonsAndModifiers)
{
    plat::FeedRawEvent(Key(true, plat::kScanLCtrl));
    plat::FeedRawEvent(Key(true, plat::kScanRShift));
    plat::FeedRawEvent(Button(true, 3, 0, 5, 5));
    plat::FeedRawEvent(Button(true, 1, 900, 5, 5));
    auto m = Drain();
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[2].id, plat::kMsgRButtonDown);
    // The pressed button is part of its own flags, and either side's Shift or Ctrl sets the common
    // flag. Indexes 2 and 3 are used because the two key presses posted messages first.
    EXPECT_EQ(m[2].wParam, plat::kMkRButton | plat::kMkShift | plat::kMkControl);
    EXPECT_EQ(m[3].wParam, plat::kMkLButton | plat::kMkRButton | plat::kMkShift | plat::kMkControl);
}

TEST_F(InputTest, WheelNotchesTimes120InTheHighWordAndScreenPosition)
{
    RawEvent move;
    move.kind = RawKind::MouseMove;
    move.x = 300;
    move.y = 200;
    plat::FeedRawEvent(move);
    for (int notches : {1, -1, 3}) {
        RawEvent w;
        w.kind = RawKind::Wheel;
        w.wheel = notches;
        plat::FeedRawEvent(w);
    }
    auto m = Drain();
    // Four events give three messages: the move posts none and just updates the stored position.
    // The wheel events carry no coordinates, so their lParam comes from that move.
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(static_cast<int16_t>(m[0].wParam >> 16), 120);
    // The high word must be read as signed: -120 is stored as 65416.
    EXPECT_EQ(static_cast<int16_t>(m[1].wParam >> 16), -120);
    EXPECT_EQ(static_cast<int16_t>(m[2].wParam >> 16), 360);
    EXPECT_EQ(static_cast<uint32_t>(m[0].lParam), 300u | (200u << 16));
    int x, y;
    plat::GetCursorPos(&x, &y);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 200);
}
}  // namespace
