// A long colour-coded text as word-wrapped rows in a fixed number of visible rows, with a caption
// and a scroll bar; the owner places it, forwards events and draws it.
#pragma once
#include <cstdint>
#include <string>

#include "graphics/Drawable.h"

class CBitmapFont;
class CButton;
class CImage;

class CTextView : public CDrawable {
public:
    /** Without an up or down image that button is absent; in the draw list at depth 8999 with the flag. */
    CTextView(int32_t x, int32_t y, int32_t width, int32_t rows, const char* caption, CBitmapFont* captionFont,
              CBitmapFont* rowFont, const char* downImage, const char* upImage, bool inDrawList);
    ~CTextView() override;

    /** Appends the text's wrapped rows; each starts with the prefix. */
    void SetText(const char* text, const char* prefix, bool keepScroll);
    void AddLine(const char* text);
    void SetTarget(CImage* image);
    void SetOrigin(int32_t ox, int32_t oy)
    {
        parent_x = ox;
        parent_y = oy;
    }
    /** 0 or 3. */
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;

    int32_t RowCount() const { return row_count; }
    const char* RowText(int32_t index) const;

    static constexpr int32_t kBufferSize = 256;

    int32_t left = 0, top = 0, width = 0;
    int32_t visible_rows = 0;
    int32_t row_height = 0;
    int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    std::string caption;
    CBitmapFont* caption_font = nullptr;
    CBitmapFont* row_font = nullptr;
    struct Row {
        Row* next = nullptr;
        char* text = nullptr;
    };
    Row* rows = nullptr;
    int32_t row_count = 0;
    int32_t first_visible = 0;
    CButton* up_button = nullptr;
    CButton* down_button = nullptr;
    CButton* knob = nullptr;
    int32_t scroll_bar_offset = 0;
    int32_t parent_x = 0, parent_y = 0;
    uint8_t visible = 1;
    uint8_t enabled = 1;
    uint8_t has_scroll_bar = 0;
    uint8_t centre_in_target = 0;
    uint8_t dragging = 0;
    uint8_t centre_caption = 0;
    int32_t track_length = 0;
    int32_t drag_position = 0;
    int32_t grip_offset = 0;
    CImage* target = nullptr;
    uint8_t in_draw_list = 0;

private:
    int32_t KnobY(int32_t row) const;
    void PlaceButtons(int32_t ox, int32_t oy);
};
