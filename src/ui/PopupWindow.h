// Pop-up windows: 320 wide, an optional picture, a country's shield in both top corners and eight
// text panes; the game-message base that may pause a single-player game, and the base with its
// own buttons that asks its derived window what each does.
#pragma once
#include <cstdint>
#include <string>

#include "graphics/Visual.h"
#include "ui/WindowBase.h"

class CBitmapFont;
class CButton;
class CListBox;

class CPopupWindow : public CWindowBase {
public:
    /** Added below the other windows, or on top with addAtBack. */
    CPopupWindow(int32_t country, bool addAtBack);
    ~CPopupWindow() override;

    /** Sizes the window and draws the picture, the shields and the panes onto its content. */
    virtual void Layout(int32_t alpha);
    virtual void SetShields(int32_t country);

    /** Panes 1 to 7 from ';' fields, the fourth and sixth upper-cased; the eighth is dropped. */
    void SetTexts(const char* text);
    void SetPaneStyle(int32_t pane, CBitmapFont* font, uint16_t colour);
    void UppercasePane(int32_t pane);
    void SetPicture(const char* fileName);
    void ReplacePane(int32_t pane, CBitmapFont* font, uint16_t colour, int32_t paneWidth);

    static constexpr int32_t kPaneCount = 8;
    static constexpr int32_t kFieldSize = 16384;
    char* picture = nullptr;
    CVisual* extra = nullptr;
    CVisual* shield = nullptr;
    int32_t country_id = 0;
    CListBox* panes[kPaneCount] = {};
    /** The frame height the last layout asked for. */
    int32_t asked_height = 0;
};

class CMessagePopup : public CPopupWindow {
public:
    CMessagePopup(int32_t messageType, int32_t country);
    ~CMessagePopup() override;
    /** Whether a pop-up of this message type showing this text is open. */
    static bool IsOpen(int32_t messageType, const char* text);

    int32_t message_type = 0;
    uint8_t requested_pause = 0;
    /** The message as posted, before it was split into panes. */
    std::string posted_text;
};

class CEventPopup : public CPopupWindow {
public:
    explicit CEventPopup(int32_t country);
    ~CEventPopup() override;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    const char* GetTooltipText1(const CPoint& point) override;

    virtual void Relayout() { Layout(0); }
    virtual int32_t OnButton(int32_t id) { return (void)id, 0; }
    virtual bool IsButtonDisabled(int32_t id) { return (void)id, false; }
    virtual const char* GetButtonTooltip(int32_t id) { return (void)id, nullptr; }
    virtual int32_t GetButtonsHeight();
    virtual int32_t GetPopupHeight() { return GetButtonsHeight() + 120; }

    /** Solid, owned by the container. */
    void AddButton(CButton* button);
    CVisualContainer popup_buttons;
};
