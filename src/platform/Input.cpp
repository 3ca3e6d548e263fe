/*
 * Turns raw events from a back end into the window messages the game reads. Feed maps scancodes to
 * virtual-key codes, splits text into CP-1252 characters and passes buttons to Button, which also
 * tells double clicks. The translator remembers modifiers, buttons, the mouse position and the
 * last press, so events must arrive in the order they happened. Mouse moves post nothing: they
 * update the position that GetCursorPos and wheel messages use.
 */
#include "platform/Input.h"

#include <cstdlib>
#include <string>

#include "platform/CodePage.h"

#include "platform/Backend.h"
#include "platform/Window.h"

namespace plat {

uint32_t VirtualKeyFromScancode(int sc)
{
    if (sc >= kScanA && sc <= kScanZ)
        return 'A' + static_cast<uint32_t>(sc - kScanA);
    // The physical 0 key follows 9, while the character '0' comes before '1', so this range stops
    // short of it and the switch maps it.
    if (sc >= kScan1 && sc < kScan0)
        return '1' + static_cast<uint32_t>(sc - kScan1);
    if (sc >= kScanF1 && sc <= kScanF12)
        return kVkF1 + static_cast<uint32_t>(sc - kScanF1);
    if (sc >= 89 && sc <= 97)  // keypad 1..9
        return 97 + static_cast<uint32_t>(sc - 89);
    // Several physical keys may share one code, so the mapping cannot be reversed without choosing
    // one of them.
    switch (sc) {
    case kScan0: return '0';
    case kScanReturn: return kVkReturn;
    case kScanEscape: return kVkEscape;
    case kScanBackspace: return kVkBack;
    case kScanTab: return kVkTab;
    case kScanSpace: return kVkSpace;
    case 45: return 189;  // minus
    case 46: return 187;  // equals
    case 47: return 219;  // [
    case 48: return 221;  // ]
    // The console key: the backslash key of US keyboards and the key left of "1".
    case kScanBackslash: return kVkConsole;
    case kScanGrave: return kVkConsole;
    case 51: return 186;  // ;
    case 52: return 222;  // '
    case 54: return 188;  // ,
    case 55: return 190;  // .
    case 56: return 191;  // /
    case 57: return 20;   // caps lock
    case 70: return 44;   // print screen
    case 71: return 145;  // scroll lock
    case kScanPause: return kVkPause;
    case 73: return 45;   // insert
    case 74: return kVkHome;
    case kScanPageUp: return kVkPrior;
    case 76: return kVkDelete;
    case 77: return kVkEnd;
    case 78: return kVkNext;
    case 79: return kVkRight;
    case 80: return kVkLeft;
    case 81: return kVkDown;
    case 82: return kVkUp;
    case 83: return 144;  // num lock
    case 84: return 111;  // keypad /
    case 85: return 106;  // keypad *
    case kScanKpMinus: return kVkSubtract;
    case kScanKpPlus: return kVkAdd;
    case 88: return kVkReturn;  // keypad enter
    case 98: return 96;         // keypad 0
    case 99: return 110;        // keypad .
    case 100: return 226;       // the extra key of ISO keyboards
    case kScanLCtrl: case kScanRCtrl: return kVkControl;
    case kScanLShift: case kScanRShift: return kVkShift;
    case kScanLAlt: case kScanRAlt: return kVkMenu;
    case 227: return 91;
    case 231: return 92;
    default: return 0;
    }
}

uint32_t InputTranslator::KeyStateFlags() const
{
    // The button array is indexed by button number: 1 left, 2 middle, 3 right. Left button with
    // Shift gives 1 + 4 = 5.
    uint32_t flags = 0;
    if (buttons_[1]) flags |= kMkLButton;
    if (buttons_[3]) flags |= kMkRButton;
    if (buttons_[2]) flags |= kMkMButton;
    if (shift_) flags |= kMkShift;
    if (ctrl_) flags |= kMkControl;
    return flags;
}

// Also forgets held keys, the mouse position and a first press that waits for its second.
void InputTranslator::Reset() { *this = InputTranslator{}; }

namespace {
intptr_t PointParam(int x, int y)
{
    // Each coordinate is cut to 16 bits, so a negative x cannot spill into y: (-1, 2) gives
    // 0x2FFFF.
    return static_cast<intptr_t>((static_cast<uint32_t>(x) & 0xFFFF) | ((static_cast<uint32_t>(y) & 0xFFFF) << 16));
}

// The key message's second parameter: repeat count 1, the physical key in bits 16-23, bit 29
// while Alt is held, bit 30 when the key was already down, bit 31 on release.
intptr_t KeyParam(const RawEvent& e, bool alt, bool up)
{
    // Pressing Return (scancode 40) without Alt gives 0x00280001, and releasing it gives
    // 0xC0280001.
    uint32_t p = 1u | ((static_cast<uint32_t>(e.scancode) & 0xFF) << 16);
    if (alt) p |= 1u << 29;
    if (e.repeat || up) p |= 1u << 30;
    if (up) p |= 1u << 31;
    return static_cast<intptr_t>(p);
}

// One UTF-8 sequence; advances the pointer; 0xFFFD for a broken sequence.
uint32_t NextCodePoint(const unsigned char*& s)
{
    uint32_t c = *s++;
    // The lead byte tells how many continuation bytes follow.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // A continuation byte with no lead is used up alone, so the caller still moves forward.
    if (c >= 0x80 && extra == 0)
        return 0xFFFD;
    uint32_t cp = extra == 3 ? (c & 0x07) : extra == 2 ? (c & 0x0F) : extra == 1 ? (c & 0x1F) : c;
    for (int i = 0; i < extra; ++i) {
        // The unexpected byte is not consumed and starts the next sequence. The closing zero fails
        // this test too, so a cut-off sequence never reads past the end of the string.
        if ((*s & 0xC0) != 0x80)
            return 0xFFFD;
        // Each continuation byte adds six bits: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
        cp = (cp << 6) | (*s++ & 0x3F);
    }
    return cp;
}
}  // namespace

void InputTranslator::Button(const RawEvent& e, bool down)
{
    // Keeps the index inside the button array; other buttons are ignored.
    if (e.button < 1 || e.button > 3)
        return;
    mouseX_ = e.x;
    mouseY_ = e.y;
    // Set before the message is built: a left press carries the left-button flag, its release does
    // not.
    buttons_[e.button] = down;
    // Returning here also leaves the last press alone, so a middle click between two left clicks
    // does not break their double click.
    if (e.button == 2)
        return;  // the game has no use for the middle button beyond its flag
    bool left = e.button == 1;
    uint32_t id;
    if (down) {
        // The same button must come back within 500 ms and at most 2 pixels away on each axis:
        // presses at 1000 and 1500 ms pair up, 1501 is too late. The unsigned subtraction stays
        // right when the millisecond counter wraps.
        bool twice = lastButton_ == e.button && e.timeMs - lastTime_ <= kDoubleClickMs &&
                     std::abs(e.x - lastX_) <= kDoubleClickDistance / 2 &&
                     std::abs(e.y - lastY_) <= kDoubleClickDistance / 2;
        if (twice) {
            id = left ? kMsgLButtonDoubleClick : kMsgRButtonDoubleClick;
            lastButton_ = 0;  // a third press is a plain press again
        } else {
            id = left ? kMsgLButtonDown : kMsgRButtonDown;
            lastButton_ = e.button;
            lastTime_ = e.timeMs;
            lastX_ = e.x;
            lastY_ = e.y;
        }
    } else {
        id = left ? kMsgLButtonUp : kMsgRButtonUp;
    }
    PostMessage(id, KeyStateFlags(), PointParam(e.x, e.y));
}

void InputTranslator::Feed(const RawEvent& e)
{
    switch (e.kind) {
    case RawKind::KeyDown:
    case RawKind::KeyUp: {
        bool up = e.kind == RawKind::KeyUp;
        uint32_t vk = VirtualKeyFromScancode(e.scancode);
        // Taken before the update, so that together with the new state Alt's own press and release
        // both carry the Alt bit.
        bool altBefore = alt_;
        if (vk == kVkShift) shift_ = !up;
        if (vk == kVkControl) ctrl_ = !up;
        if (vk == kVkMenu) alt_ = !up;
        if (!vk)
            return;
        // As on Windows, Alt, F10 and keys pressed while Alt is down go out as system key
        // messages.
        bool system = altBefore || vk == kVkMenu || vk == kVkF10;
        uint32_t id = up ? (system ? kMsgSysKeyUp : kMsgKeyUp) : (system ? kMsgSysKeyDown : kMsgKeyDown);
        PostMessage(id, vk, KeyParam(e, altBefore || alt_, up));
        break;
    }
    case RawKind::Text: {
        if (!e.text)
            return;
        // Character by character, so one that CP-1252 lacks drops alone.
        const unsigned char* s = reinterpret_cast<const unsigned char*>(e.text);
        while (*s) {
            const unsigned char* start = s;
            // Called to move the pointer past one sequence; the bytes themselves go to the
            // converter, so the code point is not needed.
            NextCodePoint(s);
            std::string one;
            // The pointer has already moved on, so skipping a character cannot loop forever.
            if (!Utf8ToCp1252(std::string(reinterpret_cast<const char*>(start), static_cast<size_t>(s - start)), one) ||
                one.size() != 1)
                continue;
            uint8_t c = static_cast<uint8_t>(one[0]);
            if (c >= 32)  // control characters come from their keys
                PostMessage(kMsgChar, c, 1);
        }
        break;
    }
    case RawKind::ButtonDown: Button(e, true); break;
    case RawKind::ButtonUp: Button(e, false); break;
    case RawKind::MouseMove:
        mouseX_ = e.x;
        mouseY_ = e.y;
        break;
    case RawKind::Wheel: {
        if (e.wheel == 0)
            return;
        int ox = 0, oy = 0;
        // Wheel messages carry desktop coordinates, unlike button messages, which keep client
        // ones.
        Backend().GetClientOrigin(&ox, &oy);
        // One notch towards the user is -120, held as 0xFF88; the unsigned 16-bit step keeps sign
        // bits out of the shift below.
        uint32_t delta = static_cast<uint16_t>(static_cast<int16_t>(e.wheel * 120));
        PostMessage(kMsgMouseWheel, (delta << 16) | KeyStateFlags(), PointParam(ox + mouseX_, oy + mouseY_));
        break;
    }
    case RawKind::Close: PostMessage(kMsgClose, 0, 0); break;
    case RawKind::FocusGained: PostMessage(kMsgActivateApp, 1, 0); break;
    case RawKind::FocusLost: PostMessage(kMsgActivateApp, 0, 0); break;
    case RawKind::Moved: PostMessage(kMsgMoving, 0, 0); break;
    }
}

void FeedRawEvent(const RawEvent& event) { Input().Feed(event); }

void GetCursorPos(int* x, int* y)
{
    // Worked out from the last fed position and the window's origin, so scripted moves count as
    // well.
    int ox = 0, oy = 0;
    Backend().GetClientOrigin(&ox, &oy);
    *x = ox + Input().MouseX();
    *y = oy + Input().MouseY();
}

}  // namespace plat
