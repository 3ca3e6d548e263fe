// One interface button of config\buttons.txt: a text button with tooltip texts, a home position,
// the ids it releases when clicked (radio groups), an icon, and a listener told its id.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "graphics/Visual.h"
#include "ui/TextButton.h"

class CButtonListener;
class CInterfaceButtonSet;
class CStatementReader;

inline constexpr int32_t kButtonParkedPosition = -1000;

/** The key code of a shortcut name (case ignored), else the first character as a signed byte. */
int32_t ShortcutKeyCode(const char* text);

class InterfaceButton : public CTextButton {
public:
    /** Parked at (-1000, -1000), not momentary, in the window manager's button list. */
    explicit InterfaceButton(CInterfaceButtonSet* owner);
    /** Leaves the draw list and, while it holds it, its slot in the human player's set. */
    ~InterfaceButton() override;

    /** The fields of one section, up to its closing brace: 0 read, -1 end of input, -2 an unexpected field. */
    int32_t LoadFromScript(CStatementReader& reader) override;
    int32_t Draw(int32_t argument) override;
    void SetPosition(int32_t newX, int32_t newY) override;
    void OnPressed() override { OnClick(); }
    /** Tells the listener, then springs back or latches and releases the up list. */
    virtual void OnClick();
    void Enable() override;
    virtual void SetHomePosition(int32_t homeX, int32_t homeY)
    {
        home_x = homeX;
        home_y = homeY;
    }
    virtual bool IsTextButton() const { return false; }
    virtual bool UsesBuildingBackground() const { return false; }

    /** Copied as given, cut to 255 characters; no text lookup. */
    void SetTexts(const char* upper, const char* lower);
    void MoveHome() { SetPosition(home_x, home_y); }

    CButtonListener* listener = nullptr;
    int32_t tooltip_value = 0;
    char upper_text[256] = {};
    char lower_text[256] = {};
    int32_t home_x = 0;
    int32_t home_y = 0;
    /** Ids released by a click. */
    CLinkedList<int32_t> up_list;
    /** Moved with the button, never drawn by it. */
    CVisual icon;
    CInterfaceButtonSet* set = nullptr;
    uint8_t shadowed = 0;

protected:
    /** The file's "background": gfx\interface\button area\ (lighted: piw\buildings\). */
    virtual void LoadBackground(const char* file);
    /** The file's "bitmap": the icon's picture (generic: the caption of a text key). */
    virtual void LoadBitmap(const char* value);
    /** The picture of the folder's file, cut into the four frames. */
    void LoadFourFrames(const char* folder, const char* file);
};

/** Shows its states by shade instead of by frame; its picture is a building's. */
class LightedInterfaceButton : public InterfaceButton {
public:
    using InterfaceButton::InterfaceButton;
    void ShowNormal() override { shade = 0; }
    void ShowPressed() override { shade = 2; }
    void ShowHighlighted() override { shade = 2; }
    void ShowDisabled() override { shade = 1; }
    bool UsesBuildingBackground() const override { return true; }

protected:
    void LoadBackground(const char* file) override;
};

/** The plain click button. */
class PressInterfaceButton : public InterfaceButton {
public:
    using InterfaceButton::InterfaceButton;
};

/** Calls its listener again every frame it is held, more often the longer. */
class HoldInterfaceButton : public InterfaceButton {
public:
    using InterfaceButton::InterfaceButton;
    int32_t HandleEvent(CKVEvent* event) override;

    /** Tick-loop events for which the button has been down. */
    int32_t hold_counter = 0;
};

/** A text button: "bitmap" names a text key written as its label. */
class GenericInterfaceButton : public InterfaceButton {
public:
    using InterfaceButton::InterfaceButton;
    bool IsTextButton() const override { return true; }

protected:
    void LoadBitmap(const char* value) override;
};
