// The drop-down: a one-line field showing the chosen entry, and a button that opens a box with the
// whole list, in which the player picks an entry. Light and dark styles.
#pragma once
#include <cstdint>

#include "graphics/Drawable.h"
#include "ui/InputListener.h"

class CBitmapFont;
class CButton;
class CColoredListItem;
class CFramedBox;
class CImage;
class CListBox;

class CDropDown : public CDrawable, public CInputListener {
public:
    /** Style 1 dark, any other light. */
    CDropDown(int32_t width, int32_t height, int32_t style);
    ~CDropDown() override;
    CDropDown(const CDropDown&) = delete;
    CDropDown& operator=(const CDropDown&) = delete;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    int32_t HandleInput(CKVEvent* event) override { return HandleEvent(event); }

    /** Shown in upper case; a text equal to a shown one (case counts) adds nothing. The first entry
     *  becomes the chosen one; a disabled entry cannot be chosen. */
    void AddEntry(const char* text, uint32_t id, bool enabled);
    /** A grey row without an id that can never be chosen. */
    void AddGreyEntry(const char* text);
    /** The last entry of that id; none when there is no such entry. */
    void SelectById(uint32_t id);
    /** -1 when none is chosen. */
    int64_t GetSelectedId() const;
    /** Null when none is chosen. */
    const char* GetSelectedText() const;
    void SetPosition(int32_t newX, int32_t newY);
    void SetOpenHeight(int32_t h);
    bool IsCollapsed() const { return collapsed != 0; }

    CListBox* list = nullptr;
    CImage* target = nullptr;
    CColoredListItem* chosen = nullptr;
    CBitmapFont* font = nullptr;
    CFramedBox* field = nullptr;
    CFramedBox* box = nullptr;
    CButton* open_button = nullptr;
    CButton* close_button = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    uint8_t collapsed = 1;
    const char* no_selection_text = "";
    int32_t style = 0;

private:
    bool HasShownText(const char* text) const;
    void Collapse(bool yes);
    CFramedBox* MakeBox(int32_t width, int32_t height) const;
    uint16_t Outline() const;
    uint16_t Fill() const;
    uint16_t EntryColour() const;
};
