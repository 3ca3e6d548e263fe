// Desktop input in the game's terms: raw key, text and mouse events from any back end become
// window messages with virtual-key codes, key-state flags, double clicks, wheel deltas and
// CP-1252 characters.
#pragma once
#include <cstdint>

namespace plat {

// Virtual-key codes the game uses by number.
enum : uint32_t {
    kVkBack = 8, kVkTab = 9, kVkReturn = 13, kVkShift = 16, kVkControl = 17, kVkMenu = 18,
    kVkPause = 19, kVkEscape = 27, kVkSpace = 32, kVkPrior = 33, kVkNext = 34, kVkEnd = 35,
    kVkHome = 36, kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40, kVkDelete = 46,
    kVkAdd = 107, kVkSubtract = 109, kVkF1 = 112, kVkF10 = 121, kVkF12 = 123, kVkConsole = 220,
};

// Key-state flags of mouse messages.
enum : uint32_t { kMkLButton = 1, kMkRButton = 2, kMkShift = 4, kMkControl = 8, kMkMButton = 0x10 };

// Physical keys as USB HID usage numbers (the numbering SDL scancodes follow).
enum : int {
    kScanA = 4, kScanZ = 29, kScan1 = 30, kScan0 = 39, kScanReturn = 40, kScanEscape = 41,
    kScanBackspace = 42, kScanTab = 43, kScanSpace = 44, kScanBackslash = 49, kScanGrave = 53,
    kScanF1 = 58, kScanF5 = 62, kScanF10 = 67, kScanF12 = 69, kScanPause = 72, kScanPageUp = 75,
    kScanKpMinus = 86, kScanKpPlus = 87, kScanLCtrl = 224, kScanLShift = 225, kScanLAlt = 226,
    kScanRCtrl = 228, kScanRShift = 229, kScanRAlt = 230,
};

enum class RawKind { KeyDown, KeyUp, Text, ButtonDown, ButtonUp, MouseMove, Wheel, Close, FocusGained, FocusLost, Moved };

struct RawEvent {
    RawKind kind = RawKind::MouseMove;
    uint32_t timeMs = 0;   // for double clicks
    int scancode = 0;      // keys
    bool repeat = false;   // keys held down
    int button = 0;        // 1 left, 2 middle, 3 right
    int x = 0, y = 0;      // client coordinates (mouse events)
    int wheel = 0;         // notches, positive away from the user
    const char* text = nullptr;  // UTF-8 (text events)
};

/** The virtual-key code of a physical key; 0 for keys the game has no code for. */
uint32_t VirtualKeyFromScancode(int scancode);

class InputTranslator {
public:
    static constexpr uint32_t kDoubleClickMs = 500;
    static constexpr int kDoubleClickDistance = 4;

    /** Translates one raw event and posts its messages. */
    void Feed(const RawEvent& event);
    void Reset();

    /** The last mouse position in client coordinates. */
    int MouseX() const { return mouseX_; }
    int MouseY() const { return mouseY_; }
    uint32_t KeyStateFlags() const;

private:
    void Button(const RawEvent& event, bool down);

    bool shift_ = false, ctrl_ = false, alt_ = false;
    bool buttons_[4] = {};
    int mouseX_ = 0, mouseY_ = 0;
    // The last press, for telling a double click: button, time, place; a double click resets it.
    int lastButton_ = 0;
    uint32_t lastTime_ = 0;
    int lastX_ = 0, lastY_ = 0;
};

/** Translates a raw event through the shared translator (what back ends and tests call). */
void FeedRawEvent(const RawEvent& event);

/** The mouse cursor on the desktop. */
void GetCursorPos(int* x, int* y);

}  // namespace plat
