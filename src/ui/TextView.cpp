/*
 * Breaks a text into rows that fit a pixel width, keeps them in a linked list and shows a window
 * of them under a caption. SetText does the wrapping and hands each finished row to AddLine, which
 * turns the scroll bar on once the rows outnumber the visible ones. HandleEvent changes
 * first_visible through the arrows, the wheel or the knob, and Draw starts from that row. Both
 * place the buttons before using them, HandleEvent with the parent's offset and Draw without it.
 */
#include "ui/TextView.h"

#include <algorithm>
#include <cstring>

#include "engine/EventTypes.h"
#include "graphics/BitmapFont.h"
#include "graphics/DrawList.h"
#include "graphics/Image.h"
#include "ui/Button.h"
#include "ui/InputState.h"

namespace {
int32_t GlyphWidth(const CBitmapFont* font, uint8_t c)
{
    if (!font)
        return 0;
    // The character is unsigned, so codes above 127 index the table correctly; a character without
    // a glyph counts as the default width.
    const FontGlyph* g = font->glyphs[c];
    return g ? g->width : font->default_width;
}

/** Appends what fits of the text to a buffer of CTextView::kBufferSize bytes. */
void Append(char* buffer, const char* text, size_t n)
{
    const size_t have = std::strlen(buffer);
    // One byte is kept for the terminator; text beyond the buffer's room is dropped silently.
    const size_t room = CTextView::kBufferSize - 1 - have;
    n = std::min(n, room);
    std::memcpy(buffer + have, text, n);
    buffer[have + n] = '\0';
}
}  // namespace

CTextView::CTextView(int32_t x, int32_t y, int32_t viewWidth, int32_t rowsShown, const char* captionText,
                     CBitmapFont* captionFont, CBitmapFont* rowFont, const char* downImage, const char* upImage,
                     bool inDrawList)
    : CDrawable("d"), left(x), top(y), width(viewWidth), visible_rows(rowsShown), caption_font(captionFont),
      row_font(rowFont)
{
    row_height = row_font ? row_font->line_height : 0;
    x0 = left;
    x1 = left + width;
    y0 = top + row_height;
    // With top 100, a row height of 12 and 10 rows, y0 is 112 and y1 is 100 + 120 + 10 = 230.
    y1 = top + row_height * visible_rows + 10;
    caption = std::string("%777") + (captionText ? captionText : "");
    // The list is never empty: this first row has null text until AddLine fills it, so AddLine can
    // start walking without a null test.
    rows = new Row;
    if (upImage)
        up_button = new CButton(upImage, 0, -1);
    if (downImage)
        down_button = new CButton(downImage, 0, -1);
    // Made in every case, because HandleEvent uses the knob without testing it, even when no
    // scroll bar is shown.
    knob = new CButton("gfx\\interface\\menu\\scrollbar_bar.bmp", 0, -1);
    target = CScreen::backBuffer;
    if (inDrawList && DrawList) {
        DrawList->Insert(this, 8999, 0);
        in_draw_list = 1;
    }
}

CTextView::~CTextView()
{
    // Leaves the draw list before anything is freed, so the list keeps no pointer to a dead view.
    if (DrawList)
        DrawList->Remove(this);
    for (Row* r = rows; r;) {
        Row* next = r->next;
        delete[] r->text;
        delete r;
        r = next;
    }
    delete up_button;
    delete down_button;
    delete knob;
}

const char* CTextView::RowText(int32_t index) const
{
    const Row* r = rows;
    for (int32_t i = 0; r && i < index; ++i)
        r = r->next;
    // Null both past the last row and for the first row while it is still unfilled.
    return r && r->text ? r->text : nullptr;
}

void CTextView::SetTarget(CImage* image)
{
    target = image;
    for (CButton* b : {up_button, down_button, knob})
        if (b)
            b->SetTarget(image);
}

void CTextView::AddLine(const char* text)
{
    // The row owns a copy of the text, and null is stored as an empty string, so the row still
    // counts as filled.
    const size_t n = std::strlen(text ? text : "");
    char* copy = new char[n + 1];
    std::memcpy(copy, text ? text : "", n + 1);
    Row* last = rows;
    while (last->next)
        last = last->next;
    if (!last->text) {
        last->text = copy;
        ++row_count;
        return;
    }
    last->next = new Row;
    last->next->text = copy;
    ++row_count;
    // With 8 visible rows, the ninth turns the bar on and sets first_visible to 1; each further
    // row keeps the view at the end of the list.
    if (row_count == visible_rows + 1)
        has_scroll_bar = 1;
    if (row_count > visible_rows)
        first_visible = row_count - visible_rows;
}

void CTextView::SetText(const char* text, const char* prefix, bool keepScroll)
{
    // The word holds characters since the last break, and the line holds the prefix and the
    // finished words. w is the pixel width of both without the prefix, and c counts the spaces in
    // the line, the places where it can be broken. New rows go after those already held.
    char word[kBufferSize] = {};
    char line[kBufferSize] = {};
    const char* pre = prefix ? prefix : "";
    Append(line, pre, std::strlen(pre));
    int32_t w = 0, c = 0;
    auto restart = [&] {
        line[0] = '\0';
        Append(line, pre, std::strlen(pre));
    };
    auto addWord = [&](const char* s, size_t n) { Append(word, s, n); };
    const char* p = text ? text : "";
    while (*p) {
        const char ch = *p;
        // A line feed, a carriage return and a written backslash-n each end a row, so a carriage
        // return followed by a line feed gives two breaks, the second row holding only the prefix.
        if (ch == '\n' || ch == '\r' || (ch == '\\' && p[1] == 'n')) {
            Append(line, word, std::strlen(word));
            AddLine(line);
            word[0] = '\0';
            w = 0;
            restart();
            c = 0;
            p += ch == '\\' ? 2 : 1;
            continue;
        }
        if (ch == '\\' || ch == '%' || ch == '\xA7') {
            // A colour code: the code character (a backslash dropped) and up to three after it,
            // never past the text's end.
            if (ch != '\\')
                addWord(p, 1);
            ++p;
            size_t n = 0;
            while (n < (ch == '\\' ? 4u : 3u) && p[n])
                ++n;
            // The code joins the word without adding to w, so colours do not affect where a row
            // wraps.
            addWord(p, n);
            p += n;
            continue;
        }
        if (ch == ' ') {
            // A space finishes the word. The width is not tested here; an overflow shows up with
            // the next ordinary character.
            Append(line, word, std::strlen(word));
            Append(line, " ", 1);
            word[0] = '\0';
            w += GlyphWidth(row_font, ' ');
            ++c;
            ++p;
            continue;
        }
        addWord(p, 1);
        w += GlyphWidth(row_font, static_cast<uint8_t>(ch));
        if (w > width) {
            // The line has a space, so it goes out without the pending word, which opens the next
            // row. w is measured afresh because it still included the row just sent.
            if (c > 0) {
                AddLine(line);
                restart();
                w = row_font ? row_font->GetTextWidth(word) : 0;
                c = 0;
            } else {
                // A single word wider than the view is cut: ch, just added at its end, is taken
                // off, the rest becomes a row, and ch begins the next one.
                const size_t wl = std::strlen(word);
                if (wl > 0)
                    word[wl - 1] = '\0';
                restart();
                Append(line, word, std::strlen(word));
                AddLine(line);
                word[0] = ch;
                word[1] = '\0';
                w = GlyphWidth(row_font, static_cast<uint8_t>(ch));
                c = 0;
                restart();
            }
        }
        ++p;
    }
    if (word[0]) {
        Append(line, word, std::strlen(word));
        Append(line, " ", 1);
    }
    // An empty text adds no row, unless there is a prefix, which makes the line non-empty by
    // itself.
    if (line[0])
        AddLine(line);
    // AddLine may have scrolled to the end; this goes back to the top, while keepScroll leaves the
    // view where AddLine put it.
    if (!keepScroll)
        first_visible = 0;
}

int32_t CTextView::KnobY(int32_t row) const
{
    CPoint u{};
    if (up_button)
        up_button->GetScreenPosition(&u);
    const int32_t upHeight = up_button ? up_button->GetHeight() : 0;
    const int32_t span = row_count - visible_rows;
    // Spreads the scroll positions over the track in 16.16 fixed point, in 64 bits so that the
    // product has room. With 30 rows, 10 visible and a track of 200, row 5 lies 5 * 200 / 20 = 50
    // pixels down. When all rows fit, the offset is 0.
    const int64_t step = span > 0 ? (int64_t(row) * track_length * 65536) / span : 0;
    return u.y + upHeight / 2 + static_cast<int32_t>(step >> 16);
}

void CTextView::PlaceButtons(int32_t ox, int32_t oy)
{
    const int32_t captionHeight = caption_font ? caption_font->line_height : 0;
    // The up button has to be placed before the knob, because KnobY reads its position.
    if (up_button)
        up_button->SetPosition(x1 + scroll_bar_offset + ox, y0 + captionHeight + oy);
    if (down_button)
        down_button->SetPosition(x1 + scroll_bar_offset + ox, y1 + 8 + oy);
    if (knob)
        knob->SetPosition(x1 + scroll_bar_offset + ox, KnobY(first_visible));
}

int32_t CTextView::HandleEvent(CKVEvent* event)
{
    const uint16_t type = ui::EventType(event);
    const int32_t mx = ui::EventX(event), my = ui::EventY(event);
    if (has_scroll_bar) {
        const int32_t upY = up_button ? up_button->y : 0, upHeight = up_button ? up_button->GetHeight() : 0;
        // Mouse positions are compared with the buttons, so they are moved by the parent's offset
        // first; Draw sets them back to offset 0.
        PlaceButtons(parent_x, parent_y);
        const int32_t downY = down_button ? down_button->y : y1 + 8 + parent_y;
        // The free distance between the arrows: up at 120 with height 16 and down at 300 leave
        // 164.
        track_length = downY - (up_button ? up_button->y : upY) - upHeight;
        if (dragging && knob) {
            knob->y = drag_position;
            int32_t best = 0;
            for (int32_t r = 0; r <= row_count - visible_rows; ++r)
                if (KnobY(r) >= drag_position)
                    best = r;
            first_visible = best;
        }
        if (up_button)
            up_button->HandleEvent(event);
        if (down_button)
            down_button->HandleEvent(event);
        knob->HandleEvent(event);
        const int32_t barX = knob->x, upWidth = up_button ? up_button->GetWidth() : knob->GetWidth();
        const int32_t trackTop = (up_button ? up_button->y : 0) + upHeight;
        if (type == _CKVEVT_MOUSELBDOWN_) {
            if (knob->IsDown()) {
                // Remembers where the knob was gripped, so that it does not jump to the mouse:
                // pressed at 150 with the knob at 140, the offset is 10, and moving to 170 puts it
                // at 160.
                grip_offset = my - knob->y;
                return 3;
            }
            // Only the middle half of the bar's width reacts: for an up button 16 wide at x 200,
            // that is 204 to 212.
            if (mx >= barX + upWidth / 4 && mx <= barX + upWidth * 3 / 4 && my >= trackTop && my <= downY) {
                dragging = 1;
                drag_position = my;
                return 3;
            }
        }
        if (type == _CKVEVT_MOUSEWHEEL_ && mx > x0 && mx < x1 && my > y0 && my < y1) {
            // A positive wheel value moves towards the first row. With 30 rows and 10 visible, the
            // result stays within 0 to 20.
            first_visible = std::clamp(first_visible - ui::EventWord(event), 0, std::max(0, row_count - visible_rows));
            return 3;
        }
        if (type == _CKVEVT_MOUSELBHELD_ && knob->IsDown()) {
            if (up_button)
                up_button->SetUp();
            if (down_button)
                down_button->SetUp();
            // The inner max keeps the upper limit from falling below the lower one, which
            // std::clamp requires.
            drag_position = std::clamp(my - grip_offset, trackTop, std::max(trackTop, downY));
            dragging = 1;
            return 3;
        }
    }
    // Releasing a key ends a drag too, and this runs whether or not there is a scroll bar.
    if (type == _CKVEVT_MOUSELBUP_ || type == _CKVEVT_KEYUP_) {
        dragging = 0;
        knob->SetUp();
    }
    if (has_scroll_bar) {
        // Each pulse moves one row. The drag is ended as well, or the next event would set
        // first_visible from the drag position again.
        if (up_button && up_button->press_pulse) {
            first_visible = std::max(0, first_visible - 1);
            dragging = 0;
        }
        if (down_button && down_button->press_pulse) {
            first_visible = std::min(std::max(0, row_count - visible_rows), first_visible + 1);
            dragging = 0;
        }
    }
    return 0;
}

int32_t CTextView::Draw(int32_t)
{
    if (!visible || !enabled || !target)
        return 0;
    const int32_t captionHeight = caption_font ? caption_font->line_height : 0;
    if (has_scroll_bar) {
        PlaceButtons(0, 0);
        // The track is written directly as 16-bit pixels, so other depths go without it. It is
        // four columns wide: a button 16 wide at x 200 gives c = 208 and columns 207 to 210.
        if (up_button && target->bits_per_pixel == 16) {
            const int32_t c = up_button->x + up_button->GetWidth() / 2;
            const int32_t from = y0 + captionHeight + up_button->GetHeight();
            const int32_t to = std::min(down_button ? down_button->y : y1 + 8, target->height);
            const uint16_t colours[4] = {RgbToPixel16(255, 255, 255), RgbToPixel16(78, 78, 78),
                                         RgbToPixel16(162, 162, 162), RgbToPixel16(35, 35, 35)};
            // Rows and columns are limited to the target before writing. The pitch counts bytes,
            // so the row offset is added before the cast to 16-bit pixels.
            if (uint8_t* pixels = target->Lock()) {
                for (int32_t py = std::max(0, from); py < to; ++py)
                    for (int32_t k = 0; k < 4; ++k)
                        if (c - 1 + k >= 0 && c - 1 + k < target->width)
                            reinterpret_cast<uint16_t*>(pixels + ptrdiff_t(py) * target->pitch)[c - 1 + k] = colours[k];
                target->Unlock();
            }
        }
        for (CButton* b : {up_button, down_button, knob})
            if (b)
                b->Draw(0);
    }
    if (caption_font) {
        const std::string shown = "%000" + caption;
        if (centre_caption && centre_in_target)
            caption_font->DrawTextCentered(shown.c_str(), target->width / 2, y0, target, 0xFFFF);
        else if (centre_caption)
            caption_font->DrawTextCentered(shown.c_str(), (x0 + x1) / 2, y0, target, 0xFFFF);
        else
            caption_font->DrawText(shown.c_str(), x0, y0, target, 0xFFFF);
    }
    if (!row_font || visible_rows < 1)
        return 0;
    // Skips the rows scrolled past; if first_visible lies beyond the end, r becomes null and
    // nothing is drawn.
    const Row* r = rows;
    for (int32_t i = 0; r && i < first_visible; ++i)
        r = r->next;
    for (int32_t i = 0; r && i < visible_rows; ++i, r = r->next) {
        if (!r->text)
            continue;
        const std::string shown = std::string("%333") + r->text;
        // The 10 is the gap under the caption: with y0 112, a caption of 14 and rows of 12, the
        // third row lands at 112 + 14 + 10 + 24 = 160.
        row_font->DrawText(shown.c_str(), x0, y0 + captionHeight + 10 + i * row_height, target, 0xFFFF);
    }
    return 0;
}
