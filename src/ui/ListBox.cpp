/*
 * Shows a scrolling column of rows, with a bar made of two buttons, a knob and a painted track.
 * The box is itself the linked list of its rows and owns them; first_visible, the node at the top
 * of the view, is the scroll position, so the view moves by whole rows. HandleEvent offers an
 * event to the active row, then to the scroll bar, then to the rows in view, and stops at the
 * first that consumes it. Draw and HandleEvent both assign the row positions that hit tests rely
 * on. Text comes in through Wrap, which breaks it into one row per line.
 */
#include "ui/ListBox.h"

#include <algorithm>
#include <cstring>

#include "engine/EventTypes.h"
#include "graphics/BitmapFont.h"
#include "graphics/Image.h"
#include "ui/Button.h"
#include "ui/InputState.h"

namespace {
// The character is taken unsigned because it indexes the glyph table; a character without a glyph
// counts with the font's default width.
int32_t GlyphWidth(const CBitmapFont* font, uint8_t c)
{
    if (!font)
        return 0;
    const FontGlyph* g = font->glyphs[c];
    return g ? g->width : font->default_width;
}

int32_t TextWidth(const CBitmapFont* font, const char* text) { return font ? font->GetTextWidth(text) : 0; }

// Copies what fits and terminates: with a size of 8, a longer text keeps its first 7 bytes. The
// size must be at least 1, and a null source gives an empty text.
void CopyBounded(char* dst, size_t size, const char* src)
{
    size_t n = 0;
    if (src)
        while (n + 1 < size && src[n])
            ++n;
    std::memcpy(dst, src ? src : "", n);
    dst[n] = '\0';
}
}  // namespace

int32_t CListItem::DrawSeparator()
{
    if (!target)
        return 0;
    // The pen colour belongs to the image and stays set after the line is drawn.
    target->pen_color = colour;
    target->DrawLine(x, y + GetHeight() / 2, x + GetWidth(), y + GetHeight() / 2);
    return 0;
}

int32_t CListItem::DrawSeparatorAcross(int32_t listWidth)
{
    if (!target)
        return 0;
    target->pen_color = colour;
    target->DrawLine(x, y + GetHeight() / 2, x + listWidth, y + GetHeight() / 2);
    return 0;
}

CTextListItem::CTextListItem(CBitmapFont* rowFont, const char* text, int32_t rowWidth, uint16_t rowColour,
                             bool isCentred, bool isAlternate)
    : alternate(isAlternate ? 1 : 0), font(rowFont), width(rowWidth), centred(isCentred ? 1 : 0)
{
    colour = rowColour;
    target = CScreen::backBuffer;
    height = font ? font->line_height : 0;
    CopyBounded(full_text, sizeof full_text, text);
    // A text too wide for the row is cut and ends in three dots, whose width is set aside first.
    // With a width of 100, dots of 4 and letters of 8 pixels, 88 remain, which is 11 letters. A
    // row with no room beyond the dots shows just the dots.
    if (TextWidth(font, full_text) > width) {
        int32_t budget = width - 3 * GlyphWidth(font, '.');
        size_t n = 0;
        for (const char* p = full_text; *p && budget > 0; ++p) {
            shown_text[n++] = *p;
            budget -= GlyphWidth(font, static_cast<uint8_t>(*p));
        }
        // Four bytes: the dots and the terminator.
        std::memcpy(shown_text + n, "...", 4);
    } else {
        CopyBounded(shown_text, sizeof shown_text, full_text);
    }
}

int32_t CTextListItem::DrawIn(uint16_t inColour)
{
    if (!font || !target)
        return 0;
    // Centring takes effect just with the alternate drawing, which is given the middle of the row
    // instead of its left edge.
    if (!alternate)
        font->DrawText(shown_text, x, y, target, inColour);
    else if (centred)
        font->DrawTextCenteredAlt(shown_text, x + width / 2, y, target, inColour);
    else
        font->DrawTextAlt(shown_text, x, y, target, inColour);
    return 0;
}

int32_t CTextListItem::Draw(int32_t) { return DrawIn(colour); }

// The row starts with colour 0 and the alternate drawing; AddColoredEntry replaces both with the
// box's settings afterwards.
CColoredListItem::CColoredListItem(CBitmapFont* rowFont, const char* text, int32_t rowWidth, uint32_t entryId,
                                   const CObjectId& entryKey)
    : CTextListItem(rowFont, text, rowWidth, 0, false, true), id(entryId), key(entryKey)
{
    highlight_colour = RgbToPixel16(255, 255, 255);
}

int32_t CColoredListItem::Draw(int32_t)
{
    uint16_t c = highlighted ? highlight_colour : colour;
    // Tested last, so a disabled row stays grey even under the mouse.
    if (!enabled)
        c = RgbToPixel16(127, 127, 127);
    return DrawIn(c);
}

CListBox::CListBox(int32_t boxWidth, int32_t boxHeight, int32_t style, int32_t logThreshold)
    : CDrawable("d"), height(boxHeight), width(boxWidth), log_threshold(logThreshold)
{
    const char *up, *down, *bar;
    track = new CScrollTrack;
    const uint16_t key = RgbToPixel16(0, 255, 0);
    // Pure green marks a track column that Draw leaves unpainted. All ten start that way, and a
    // style then colours the ones it wants; styles 4 and 5 colour none.
    std::fill(std::begin(track->colours), std::end(track->colours), key);
    switch (style) {
    case 1:
        up = "GFX\\interface\\menu\\scrollbar_top.bmp";
        down = "GFX\\interface\\menu\\scrollbar_bottom.bmp";
        bar = "GFX\\interface\\menu\\scrollbar_bar.bmp";
        track->colours[1] = RgbToPixel16(255, 255, 222);
        break;
    case 2:
        up = "GFX\\interface\\frontend\\scrollbar_top.bmp";
        down = "GFX\\interface\\frontend\\scrollbar_bottom.bmp";
        bar = "GFX\\interface\\frontend\\scrollbar_bar.bmp";
        track->colours[1] = RgbToPixel16(255, 255, 222);
        break;
    case 3:
        up = "gfx\\interface\\eyr\\scrollbar_dark_pilupp.bmp";
        down = "gfx\\interface\\eyr\\scrollbar_dark_pilner.bmp";
        bar = "gfx\\interface\\eyr\\scrollbar_dark_knapp.bmp";
        track->colours[0] = RgbToPixel16(247, 251, 255);
        break;
    case 4:
    case 5:
        up = down = bar = "gfx\\empty.bmp";
        break;
    default: {
        up = "gfx\\interface\\btn_pil_up.bmp";
        down = "gfx\\interface\\btn_pil_down.bmp";
        bar = "gfx\\interface\\btn_slider.bmp";
        const uint16_t plain[10] = {key,
                                    RgbToPixel16(0, 0, 0),
                                    RgbToPixel16(230, 210, 157),
                                    RgbToPixel16(0, 0, 0),
                                    RgbToPixel16(241, 232, 205),
                                    RgbToPixel16(181, 166, 127),
                                    RgbToPixel16(181, 166, 127),
                                    RgbToPixel16(0, 0, 0),
                                    RgbToPixel16(230, 210, 157),
                                    RgbToPixel16(0, 0, 0)};
        std::copy(plain, plain + 10, track->colours);
        break;
    }
    }
    up_button = new CButton(up, 0, -1);
    down_button = new CButton(down, 0, -1);
    knob = new CButton(bar, 0, -1);
    font = CFontRegistry::GetFont(style == 5 ? "eurostilecond14FixNum.bmp" : "eurostilecond14.bmp");
    // The buttons and the knob must exist by now: SetTarget and LayoutScrollBar use them without a
    // test.
    SetTarget(CScreen::backBuffer);
    first_visible = head;
    LayoutScrollBar(x + width + up_button->GetWidth());
}

CListBox::~CListBox()
{
    // The rows belong to the box. They are deleted while the nodes still link them, and the list
    // is emptied afterwards.
    for (Node* n = head; n; n = n->next)
        delete n->value;
    delete up_button;
    delete down_button;
    delete knob;
    delete track;
    RemoveAll();
}

void CListBox::SetTarget(CImage* image)
{
    target = image;
    up_button->SetTarget(image);
    down_button->SetTarget(image);
    knob->SetTarget(image);
    for (Node* n = head; n; n = n->next)
        n->value->target = image;
}

void CListBox::SetPosition(int32_t newX, int32_t newY)
{
    x = newX;
    y = newY;
    // The bar stands to the right of the box's own width: at x 10, with a width of 200 and a
    // button 16 wide, its right edge is at 226.
    LayoutScrollBar(x + width + up_button->GetWidth());
}

void CListBox::SetSelected(CListItem* row)
{
    // The old row is cleared before the new one is marked, so selecting the same row again leaves
    // it selected; null just clears.
    if (selected)
        selected->selected = 0;
    selected = row;
    if (row)
        row->selected = 1;
}

void CListBox::DeleteRows()
{
    for (auto* n = head; n; n = n->next)
        delete n->value;
    RemoveAll();
    // These three pointed into the deleted rows. With first_visible null, the next event starts
    // the view at the new head.
    first_visible = nullptr;
    active = nullptr;
    selected = nullptr;
}

void CListBox::ReleaseActiveRow()
{
    // The row is told while it is still the active one; the pointer is dropped after that.
    if (active)
        active->OnDeactivate();
    active = nullptr;
}

int32_t CListBox::GetContentHeight() const
{
    int32_t total = 0;
    for (Node* n = head; n; n = n->next)
        total += n->value->GetHeight();
    return total;
}

// The pixels scrolled away when the node is at the top: for rows of 20, 20 and 30, the third gives
// 40. Null gives 0.
int32_t CListBox::RowsHeightBefore(const Node* node) const
{
    int32_t above = 0;
    for (Node* n = head; n && n != node; n = n->next)
        above += n->value->GetHeight();
    return node ? above : 0;
}

float CListBox::GetScrollRatio() const
{
    const int32_t total = GetContentHeight();
    // Content that fits has no scroll range; leaving here also keeps the division below from
    // dividing by zero.
    if (total - height <= 0)
        return 0.0f;
    // Ten rows of 20 in a box of 100 have a range of 100, so a view that starts at the third row
    // gives 0.4.
    return static_cast<float>(RowsHeightBefore(first_visible)) / static_cast<float>(total - height);
}

CListBox::Node* CListBox::RowAtOffset(int32_t t) const
{
    for (Node* n = head; n; n = n->next) {
        // With rows of 20, offset 45 leaves 25, 5 and then -15, which is the third row. Offset 40
        // also gives the third, as an edge belongs to the row below it. An offset past the content
        // gives null.
        t -= n->value->GetHeight();
        if (t < 0)
            return n;
    }
    return nullptr;
}

void CListBox::ScrollToRatio(float ratio)
{
    const int32_t t = static_cast<int32_t>(static_cast<float>(GetContentHeight() - height) * ratio);
    if (t <= 0)
        return;
    if (Node* n = RowAtOffset(t))
        first_visible = n;
}

CListItem* CListBox::ScrollToTop()
{
    first_visible = head;
    // The active row is dropped without OnDeactivate, unlike in ReleaseActiveRow.
    active = nullptr;
    return head ? head->value : nullptr;
}

// True when a row starts at or beyond the bottom edge; a row that is merely cut by the edge does
// not count. In a box of 100 with rows of 30, the fourth ends at 120 and is cut, while the fifth
// starts at 120 and makes this true.
bool CListBox::HasRowsBelow() const
{
    int32_t s = 0;
    for (Node* n = first_visible; n; n = n->next) {
        const int32_t h = n->value->GetHeight();
        s += h;
        if (s >= height && s - height >= h)
            return true;
    }
    return false;
}

void CListBox::LayoutScrollBar(int32_t right)
{
    scroll_bar_x = right;
    up_button->SetPosition(right - up_button->frame_width, y);
    down_button->SetPosition(right - down_button->frame_width, y + height - down_button->GetHeight());
    CPoint u, d;
    up_button->GetScreenPosition(&u);
    down_button->GetScreenPosition(&d);
    // The track is derived from the buttons' screen positions, so they have to be placed first. An
    // up button at 50 with a height of 16 and a down button at 234 give a top of 66 and a length
    // of 168.
    track->x = u.x + up_button->frame_width / 2 - 2;
    track->top = u.y + up_button->GetHeight();
    track->length = d.y - u.y - up_button->GetHeight();
    knob->SetPosition(right - knob->frame_width,
                      static_cast<int32_t>(static_cast<float>(track->top) +
                                           GetScrollRatio() * static_cast<float>(track->length - knob->GetHeight())));
}

void CListBox::PlaceKnob()
{
    CPoint k;
    knob->GetScreenPosition(&k);
    // The track is in screen coordinates and the knob's position is relative to its parent, hence
    // the subtraction. The knob travels the track's length less its own height: at ratio 0.5, a
    // track of 168 and a knob of 18 put it 75 below the top.
    knob->SetPosition(k.x - knob->parent_x,
                      static_cast<int32_t>(static_cast<float>(track->top) +
                                           GetScrollRatio() * static_cast<float>(track->length - knob->GetHeight())) -
                          knob->parent_y);
}

void CListBox::ScrollUp()
{
    if (first_visible && first_visible->prev)
        first_visible = first_visible->prev;
    PlaceKnob();
}

void CListBox::ScrollDown()
{
    if (HasRowsBelow()) {
        first_visible = first_visible->next;
    } else {
        // With no further row below, the view settles on the row that holds the start of the last
        // boxful: ten rows of 20 in a box of 100 give offset 100, the sixth row. This also pulls
        // back a view that stands further down.
        const int32_t t = GetContentHeight() - height;
        if (t > 0)
            if (Node* n = RowAtOffset(t))
                first_visible = n;
    }
    PlaceKnob();
}

void CListBox::SetFirstVisibleItem(Node* row)
{
    first_visible = row ? row : head;
    PlaceKnob();
}

// Refills a box whose view stands too near the end. It goes up until a row lies below the box,
// then one step down. With ten rows of 20 in a box of 100 and the ninth on top, it climbs to the
// fifth and ends on the sixth, the last row at the bottom edge.
void CListBox::ClampScroll()
{
    if (HasRowsBelow() || first_visible == head)
        return;
    while (first_visible && first_visible->prev && !HasRowsBelow())
        ScrollUp();
    if (HasRowsBelow())
        ScrollDown();
}

int32_t CListBox::HandleEvent(CKVEvent* event)
{
    const uint16_t type = ui::EventType(event);
    const int32_t mx = ui::EventX(event), my = ui::EventY(event);
    if (!first_visible) {
        first_visible = head;
        active = nullptr;
    }
    int32_t answer = 0;
    // The active row comes before the bar and the other rows, so it also gets events that fall
    // outside its own line.
    if (active) {
        answer = active->HandleEvent(event);
        // The row may have let go of its place (its menu closed) while it handled the event.
        if (type == _CKVEVT_MOUSELBUP_ && active && active->ContainsPoint(mx, my)) {
            OnRowClicked(active);
            return 3;
        }
    }
    if (type == _CKVEVT_MOUSELBUP_) {
        if (click_clears_selection)
            ClearSelection();
        // The knob ignores a release that is not over it, so the box lets go of it wherever the
        // mouse button comes up.
        knob->SetUp();
    }
    const bool shown = ScrollBarShown();
    if (shown) {
        if (answer)
            return answer;
        answer = knob->HandleEvent(event);
        const int32_t range = track->length - knob->GetHeight();
        CPoint k;
        knob->GetScreenPosition(&k);
        if (knob->IsDown() && type == _CKVEVT_MOUSELBDOWN_) {
            // Remembers where the knob was gripped: its top at 120 and the mouse at 127 give -7,
            // so while held it follows the mouse without a jump.
            grab_offset = k.y - my;
            answer = 3;
        }
        if (knob->IsDown() && type == _CKVEVT_MOUSELBHELD_) {
            // A track no longer than the knob has nowhere to go: ratio 0.
            const int32_t top = std::clamp(my + grab_offset - track->top, 0, std::max(0, range));
            const float r = range > 0 ? static_cast<float>(top) / static_cast<float>(range) : 0.0f;
            const int32_t t = static_cast<int32_t>(static_cast<float>(GetContentHeight() - height) * r);
            if (t > 0)
                if (Node* n = RowAtOffset(t))
                    first_visible = n;
            // The knob is placed from the mouse's ratio and not by PlaceKnob, which would make it
            // snap to the row at the top of the view.
            knob->SetPosition(k.x - knob->parent_x,
                              static_cast<int32_t>(static_cast<float>(track->top) + r * static_cast<float>(range)) -
                                  knob->parent_y);
            dragging = 1;
            answer = 3;
        }
        // The release that ends a drag is consumed here, so it does not click a row under the
        // mouse.
        if (dragging && type == _CKVEVT_MOUSELBUP_) {
            dragging = 0;
            answer = 3;
        }
        if (answer)
            return answer;
        answer = up_button->HandleEvent(event);
        // The pulse is read before the answer is tested, because the repeats of a held button come
        // with timer events, which the button answers with 0.
        if (up_button->press_pulse)
            ScrollUp();
        if (answer)
            return answer;
        answer = down_button->HandleEvent(event);
        if (down_button->press_pulse)
            ScrollDown();
        if (answer)
            return answer;
        if (type == _CKVEVT_MOUSEWHEEL_ && ContainsPoint(mx, my)) {
            if (ui::EventWord(event) > 0)
                ScrollUp();
            else
                ScrollDown();
            return 3;
        }
        // A click on the track counts in a band wider than the painted columns: with the track at
        // x 300, from 296 to 313.
        if (type == _CKVEVT_MOUSELBUP_ && mx - track->x >= -4 && mx - track->x < 14 && my - track->top >= 0 &&
            my - track->top < track->length) {
            knob->GetScreenPosition(&k);
            // Above the knob pages up, below it pages down, and on the knob nothing moves.
            const int direction = my < k.y ? -1 : my > k.y + knob->GetHeight() ? 1 : 0;
            if (direction != 0) {
                // A page is as many steps as it takes for the new top rows' heights to add up to
                // the box: five for rows of 20 in a box of 100.
                for (int32_t remaining = height; remaining > 0;) {
                    if (direction < 0)
                        ScrollUp();
                    else
                        ScrollDown();
                    const int32_t h = first_visible ? first_visible->value->GetHeight() : 0;
                    if (h <= 0)
                        break;  // rows without height would never use the page up
                    remaining -= h;
                }
            }
        }
    }
    if (answer)
        return answer;
    int32_t rowY = y;
    for (Node* n = first_visible; n && rowY < y + height; n = n->next) {
        CListItem* row = n->value;
        // Each row is placed before it sees the event, since its hit test depends on its position.
        row->SetPosition(x, rowY + row_y_offset);
        const int32_t r = row->HandleEvent(event);
        if (r)
            return r;
        if (type == _CKVEVT_MOUSELBUP_ && row->ContainsPoint(mx, my)) {
            OnRowClicked(row);
            return 3;
        }
        if (type == _CKVEVT_TIMER_TICK_LOOP_) {
            // Each tick clears the highlight first, so it goes away when the mouse leaves; the row
            // under the mouse gets it back if the hover token is still free.
            row->Unhighlight();
            const CPoint mouse = ui::MouseNow();
            if (row->ContainsPoint(mouse.x, mouse.y) && ui::TakeHoverToken())
                row->Highlight(width);
        }
        rowY += row->GetHeight();
    }
    return answer;
}

int32_t CListBox::Draw(int32_t)
{
    if (ScrollBarShown()) {
        up_button->Draw(0);
        down_button->Draw(0);
        // The track is written straight into the pixels as 16-bit values, so a target of another
        // depth goes without it.
        if (target && target->bits_per_pixel == 16) {
            if (uint8_t* pixels = target->Lock()) {
                const uint16_t key = RgbToPixel16(0, 255, 0);
                const int32_t bottom = std::min(GetScreenHeight(), target->height);
                for (int32_t i = 0; i < track->length && track->top + i < bottom; ++i) {
                    const int32_t py = track->top + i;
                    if (py < 0)
                        continue;
                    // The pitch counts bytes, so the row's address is computed before the cast to
                    // 16-bit pixels.
                    uint16_t* row = reinterpret_cast<uint16_t*>(pixels + ptrdiff_t(py) * target->pitch);
                    for (int32_t k = 0; k < 10; ++k) {
                        const int32_t px = track->x - 4 + k;
                        if (track->colours[k] != key && px >= 0 && px < target->width)
                            row[px] = track->colours[k];
                    }
                }
                target->Unlock();
            }
        }
        knob->Draw(0);
    }
    // Parks each row far off first, so that those above the view no longer match the mouse at an
    // old place.
    for (Node* n = head; n; n = n->next)
        n->value->SetPosition(-1000, -1000);
    int32_t rowY = y;
    for (Node* n = first_visible; n; n = n->next) {
        CListItem* row = n->value;
        row->SetPosition(x, rowY + row_y_offset);
        // Rows below the box still get a position but are not drawn, which is why the tooltip
        // methods test a row's y against the box.
        if (rowY < y + height)
            row->Draw(0);
        rowY += row->GetHeight();
    }
    // Drawn a second time and last, so that what the active row shows lies over its neighbours.
    if (active)
        active->Draw(0);
    return 0;
}

const char* CListBox::GetTooltipText1(int32_t px, int32_t py)
{
    if (active)
        if (const char* t = active->GetTooltipText1(px, py))
            return t;
    // Uses the positions last set by Draw or HandleEvent. The first row hit decides, even when it
    // has no text.
    for (Node* n = head; n; n = n->next)
        if (n->value->y >= y && n->value->y < y + height && n->value->ContainsPoint(px, py))
            return n->value->GetTooltipText1(px, py);
    return nullptr;
}

const char* CListBox::GetTooltipText2(int32_t px, int32_t py)
{
    if (active)
        if (const char* t = active->GetTooltipText2(px, py))
            return t;
    for (Node* n = head; n; n = n->next)
        if (n->value->y >= y && n->value->y < y + height && n->value->ContainsPoint(px, py))
            return n->value->GetTooltipText2(px, py);
    return nullptr;
}

void CListBox::AddTextLine(const char* line)
{
    // An empty line makes no row, so blank lines in a text take no space in the box.
    if (!line || !line[0])
        return;
    CTextListItem* row = new CTextListItem(font, line, width, text_colour, centred != 0, alternate != 0);
    // The row's constructor chose the back buffer; the box may draw elsewhere.
    row->target = target;
    AddTail(row);
}

void CListBox::FlushLine(char* line, int32_t* length, bool log)
{
    if (*length > 0) {
        AddTextLine(line);
        if (log) {
            if (!first_visible)
                first_visible = head;  // what an event would make of it: the view starts at the top
            // A log follows its end: each new row moves the view on, and ScrollDown then advances
            // it or pulls it back to the last boxful.
            if (first_visible && first_visible->next)
                first_visible = first_visible->next;
            ScrollDown();
        }
    }
    line[0] = '\0';
    *length = 0;
}

void CListBox::Wrap(const char* text, bool log)
{
    char word[kWordSize] = {};
    char line[kLineSize] = {};
    int32_t wordLength = 0, lineLength = 0;
    // The comparison is strict: a word of 40 behind a line of 60 does not fit a width of 100.
    auto wordFits = [&] { return TextWidth(font, word) + TextWidth(font, line) < width; };
    auto wordToLine = [&] {
        // A line that would overflow its buffer is flushed first: it ends a row early.
        if (lineLength + wordLength >= kLineSize)
            FlushLine(line, &lineLength, log);
        // The extra byte is the word's terminator, which keeps the line a valid text for the next
        // width test.
        std::memcpy(line + lineLength, word, size_t(wordLength) + 1);
        lineLength += wordLength;
        word[0] = '\0';
        wordLength = 0;
    };
    auto addToWord = [&](char c) {
        if (wordLength + 1 >= kWordSize) {
            // A word of 255 bytes goes on as a new word.
            if (!wordFits())
                FlushLine(line, &lineLength, log);
            wordToLine();
        }
        word[wordLength++] = c;
        word[wordLength] = '\0';
    };
    for (const char* p = text ? text : "";; ++p) {
        const uint8_t c = static_cast<uint8_t>(*p);
        if (c == ' ') {
            // The blank belongs to the word before it, so its width counts when the word is
            // tested.
            addToWord(' ');
            // Flushing the line leaves the word to open the next row. If the line is empty,
            // nothing is flushed, and a word wider than the box gets a row of its own, cut with
            // dots.
            if (!wordFits())
                FlushLine(line, &lineLength, log);
            wordToLine();
        } else if (c == '\n' || c == '\r' || c == 0) {
            // The end of the text is handled like a line break, so the last line needs none. A
            // carriage return followed by a line feed makes one break, as the second finds an
            // empty line.
            if (!wordFits())
                FlushLine(line, &lineLength, log);
            wordToLine();
            FlushLine(line, &lineLength, log);
            if (c == 0)
                break;
        } else {
            addToWord(static_cast<char>(c));
        }
    }
}

void CListBox::AddWrappedTextColored(const char* text, uint16_t newColour)
{
    // The colour stays set for rows added later without one.
    text_colour = newColour;
    AddWrappedText(text);
}

void CListBox::AddWrappedText(const char* text)
{
    Wrap(text, false);
    // Unlike a log, wrapped text brings the view back to the first row.
    first_visible = head;
    active = nullptr;
}

void CListBox::AddLogTextColored(const char* text, uint16_t newColour)
{
    text_colour = newColour;
    AddLogText(text);
}

void CListBox::AddLogText(const char* text)
{
    Wrap(text, true);
    // A short log stays at its top: with a threshold of 5, the view may stay scrolled once there
    // are six rows. Rows are counted after wrapping, not messages.
    if (GetCount() <= log_threshold)
        first_visible = head;
}

void CListBox::AddColoredEntry(const char* text, uint32_t entryId, bool enabled, const CObjectId& entryKey)
{
    CColoredListItem* row = new CColoredListItem(font, text, width, entryId, entryKey);
    row->enabled = enabled ? 1 : 0;
    row->alternate = alternate;
    // Replaces the constructor's colour 0; the highlight and disabled colours are chosen when the
    // row is drawn.
    row->colour = text_colour;
    row->target = target;
    AddTail(row);
}
