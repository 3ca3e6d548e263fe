// The scrolling list of the interface: rows laid out from the first visible one in a rectangle,
// a scroll bar of up and down buttons, a knob on a painted track, the wheel, a selected row, the
// hover highlight, and the word wrap that turns texts into rows (plain and log forms).
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "core/NamedObject.h"
#include "core/ObjectId.h"
#include "graphics/Drawable.h"
#include "graphics/Screen.h"
#include "ui/InputListener.h"

class CBitmapFont;
class CButton;
class CImage;

class CListItem : public CNamedObject, public CScreen {
public:
    CListItem() : CNamedObject("d") {}
    virtual int32_t Draw(int32_t argument)
    {
        (void)argument;
        return 0;
    }
    virtual void SetHeight(int32_t newHeight) { (void)newHeight; }
    virtual int32_t GetHeight() const { return 0; }
    virtual int32_t GetWidth() const { return 0; }
    virtual void Highlight(int32_t listWidth)
    {
        (void)listWidth;
        highlighted = 1;
    }
    virtual void Unhighlight() { highlighted = 0; }
    virtual bool IsHighlighted() const { return highlighted != 0; }
    /** All four edges exclusive. */
    virtual bool ContainsPoint(int32_t px, int32_t py) const
    {
        return px > x && px < x + GetWidth() && py > y && py < y + GetHeight();
    }
    virtual bool IsMarked() const { return marked != 0; }
    virtual void SetMark(uint8_t mark) { marked = mark; }
    virtual void SetPosition(int32_t newX, int32_t newY)
    {
        x = newX;
        y = newY;
    }
    virtual int32_t GetKind() const { return 0; }
    virtual void OnDeactivate() {}
    virtual const char* GetTooltipText1(int32_t px, int32_t py) { return (void)px, (void)py, nullptr; }
    virtual const char* GetTooltipText2(int32_t px, int32_t py) { return (void)px, (void)py, nullptr; }

    /** Two stock separators for derived rows: a line at mid-height, the row's or the list's width. */
    int32_t DrawSeparator();
    int32_t DrawSeparatorAcross(int32_t listWidth);

    uint16_t colour = 0;
    int32_t x = 0;
    int32_t y = 0;
    CImage* target = nullptr;
    uint8_t highlighted = 0;
    uint8_t marked = 0;
    uint8_t selected = 0;
};

class CTextListItem : public CListItem {
public:
    /** The shown text is cut with "..." when the text is wider than the row. */
    CTextListItem(CBitmapFont* font, const char* text, int32_t width, uint16_t colour, bool centred, bool alternate);
    int32_t Draw(int32_t argument) override;
    void SetHeight(int32_t newHeight) override { height = newHeight; }
    int32_t GetHeight() const override { return height; }
    int32_t GetWidth() const override { return width; }

    static constexpr int32_t kTextSize = 256;
    uint8_t alternate = 0;
    CBitmapFont* font = nullptr;
    char shown_text[260] = {};
    int32_t height = 0;
    char full_text[kTextSize] = {};
    int32_t width = 0;
    uint8_t centred = 0;

protected:
    int32_t DrawIn(uint16_t inColour);
};

/** A choosable entry of drop-downs and file selectors. */
class CColoredListItem : public CTextListItem {
public:
    CColoredListItem(CBitmapFont* font, const char* text, int32_t width, uint32_t id, const CObjectId& key);
    int32_t Draw(int32_t argument) override;

    uint32_t id = 0;
    CObjectId key;
    uint8_t enabled = 1;
    uint16_t highlight_colour = 0xFFFF;
};

/** The painted track: one line of ten colours from x - 4 to x + 5; key entries are not painted. */
struct CScrollTrack {
    uint16_t colours[10] = {};
    int32_t x = 0;
    int32_t top = 0;
    int32_t length = 0;
};

class CListBox : public CLinkedList<CListItem*>, public CDrawable, public CInputListener {
public:
    /** Style 1 the in-game menu, 2 the front end, 3 the statistics pages, 4 and 5 no visible bar,
     *  any other plain windows; rows of log texts follow the end past logThreshold rows. */
    CListBox(int32_t width, int32_t height, int32_t style, int32_t logThreshold);
    ~CListBox() override;

    virtual void OnRowClicked(CListItem* row) { SetSelected(row); }
    virtual void SetPosition(int32_t newX, int32_t newY);
    virtual void SetSelected(CListItem* row);
    virtual const char* GetTooltipText1(int32_t px, int32_t py);
    virtual const char* GetTooltipText2(int32_t px, int32_t py);

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    int32_t HandleInput(CKVEvent* event) override { return HandleEvent(event); }

    void SetTarget(CImage* image);
    void ShiftScrollBar(int32_t dx) { LayoutScrollBar(scroll_bar_x + dx); }
    bool ContainsPoint(int32_t px, int32_t py) const
    {
        return px - x >= 0 && px - x < width && py - y >= 0 && py - y < height;
    }
    int32_t GetWidth() const { return width; }
    void ClearSelection() { SetSelected(nullptr); }
    void ForgetSelection() { selected = nullptr; }
    /** Deletes every row and forgets the rows the list pointed at, for a rebuild. */
    void DeleteRows();
    void ReleaseActiveRow();
    int32_t GetContentHeight() const;
    float GetScrollRatio() const;
    void ScrollToRatio(float ratio);
    CListItem* ScrollToTop();
    void ScrollUp();
    void ScrollDown();
    void ClampScroll();
    /** That row (null: the first) becomes the first shown; the knob follows. */
    void SetFirstVisibleItem(Node* row);
    bool HasRowsBelow() const;
    /** The scroll bar is drawn and live. */
    bool ScrollBarShown() const { return (first_visible && first_visible->prev) || HasRowsBelow(); }

    void AddWrappedTextColored(const char* text, uint16_t newColour);
    void AddWrappedText(const char* text);
    void AddTextLine(const char* line);
    void AddLogTextColored(const char* text, uint16_t newColour);
    void AddLogText(const char* text);
    void AddColoredEntry(const char* text, uint32_t id, bool enabled, const CObjectId& key);

    /** Bounds of the word wrap's buffers (terminator included). */
    static constexpr int32_t kWordSize = 256;
    static constexpr int32_t kLineSize = 2048;

    CListItem* selected = nullptr;
    CListItem* active = nullptr;
    int32_t height = 0;
    int32_t width = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t scroll_bar_x = 0;
    Node* first_visible = nullptr;
    CButton* up_button = nullptr;
    CButton* down_button = nullptr;
    CButton* knob = nullptr;
    CImage* target = nullptr;
    CScrollTrack* track = nullptr;
    CBitmapFont* font = nullptr;
    uint16_t text_colour = 0;
    uint8_t centred = 0;
    uint8_t alternate = 1;
    uint8_t click_clears_selection = 1;
    int32_t row_y_offset = 0;
    uint8_t dragging = 0;
    int32_t grab_offset = 0;
    int32_t log_threshold = 0;

private:
    void LayoutScrollBar(int32_t right);
    void PlaceKnob();
    /** The first row at which t, less each height from the first row, falls below 0. */
    Node* RowAtOffset(int32_t t) const;
    void Wrap(const char* text, bool log);
    void FlushLine(char* line, int32_t* length, bool log);
    int32_t RowsHeightBefore(const Node* node) const;
};
