/*
 * Edits one line of text in a zero-filled buffer and draws the part that fits the width. Keys
 * reach HandleKey only while the field has focus, which a left-button release inside or outside
 * the rectangle sets or clears. The caret and the first visible character are both indexes into
 * the text, and the edits keep the view from starting behind the caret. Return only raises the
 * entered flag.
 */
#include "ui/input/EditBox.h"

#include <algorithm>
#include <cstring>

#include "engine/EventTypes.h"
#include "graphics/BitmapFont.h"
#include "graphics/Image.h"
#include "graphics/Screen.h"
#include "ui/InputState.h"

CEditBox::CEditBox(int32_t newX, int32_t newY, int32_t newWidth, int32_t maxLength, CBitmapFont* newFont,
                   CImage* newTarget, const char* initial)
    : CDrawable("d"), target(newTarget), font(newFont), width(newWidth)
{
    max_length = std::max(0, maxLength);
    capacity = max_length + 2;
    // Zeroed, and longer than the text can become, so that whatever follows the last character is
    // 0. Insert and the deleting keys rely on this for the terminator.
    text = new char[size_t(max_length) + 4]();
    SetPosition(newX, newY);
    if (initial)
        SetText(initial);
}

CEditBox::~CEditBox() { delete[] text; }

int32_t CEditBox::GetLength() const { return text ? int32_t(std::strlen(text)) : 0; }

void CEditBox::SetPosition(int32_t newX, int32_t newY)
{
    const int32_t lineHeight = font ? font->line_height : 0;
    rect = plat::Rect{newX, newY, newX + width, newY + lineHeight};
}

void CEditBox::Clear()
{
    std::memset(text, 0, size_t(max_length) + 4);
    entered = 0;
    first_visible = 0;
    caret = 0;
}

// The buffer is wiped before the copy, so newText must not point into this field's own text. The
// entered flag stays as it is.
void CEditBox::SetText(const char* newText)
{
    std::memset(text, 0, size_t(max_length) + 4);
    if (newText)
        std::memcpy(text, newText, std::min(std::strlen(newText), size_t(max_length)));
    // A caret past the end would store the next character behind the terminator, where it is lost.
    caret = std::min(caret, GetLength());
    first_visible = std::min(first_visible, caret);
}

void CEditBox::SetColorCode(const char* code)
{
    if (!code || std::strlen(code) != 4)
        return;
    // The low four bits of an ASCII digit are its value: '7' gives 7 * 32 = 224, while '8' gives
    // 256 and is capped at 255. So "%070" is a green of 224.
    auto digit = [&](int i) { return int32_t(static_cast<uint8_t>(code[i]) & 0x0F) * 32; };
    text_colour = RgbToPixel16(std::min(255, digit(3)), std::min(255, digit(2)), std::min(255, digit(1)));
}

int32_t CEditBox::Glyph(uint8_t c) const
{
    if (!font)
        return 0;
    // The unsigned index keeps characters above 127 inside the table; one without a glyph takes
    // the font's default width.
    const FontGlyph* g = font->glyphs[c];
    return g ? g->width : font->default_width;
}

// Moves the view right until the text between its start and the caret fits. With width 260 and
// glyphs of 9 plus 1 pixel, 26 characters fit and the 27th moves the start to 1. It never moves
// the view left, so callers that need that reset first_visible beforehand.
void CEditBox::Scroll()
{
    for (;;) {
        int32_t sum = 0;
        for (int32_t i = first_visible; i < caret; ++i)
            sum += Glyph(static_cast<uint8_t>(mask ? mask : text[i])) + 1;
        if (sum <= width || first_visible >= caret)
            return;
        ++first_visible;
    }
}

void CEditBox::Insert(char c)
{
    static const char kFileNameRefused[] = ",./:;\\";
    if (c == '\0')  // a key whose low byte is 0 would cut the text
        return;
    if (file_name && std::strchr(kFileNameRefused, c))
        return;
    if (digits_only && (c < '0' || c > '9'))
        return;
    const int32_t length = GetLength();
    if (length >= max_length || caret >= max_length)
        return;
    // Runs from the end so that no character is overwritten before it has moved: "abd" with the
    // caret at 2 becomes "abdd", then 'c' goes in at 2. The old terminator is overwritten, but the
    // zero behind it takes over.
    for (int32_t i = length; i > caret; --i)
        text[i] = text[i - 1];
    text[caret] = c;
    ++caret;
    Scroll();
}

void CEditBox::HandleKey(int32_t code)
{
    const int32_t length = GetLength();
    switch (code) {
    case 16:  // Home
        caret = 0;
        first_visible = 0;
        return;
    case 17:  // End
        caret = length;
        // Starting again from 0 lets Scroll find the leftmost view that still holds the caret.
        first_visible = 0;
        Scroll();
        return;
    case 3:  // Left
        if (caret > 0)
            --caret;
        if (caret < first_visible)
            first_visible = caret;
        return;
    case 4:  // Right
        if (caret < length)
            ++caret;
        first_visible = 0;
        Scroll();
        return;
    case 7:  // Delete
        // Pulls the tail left together with its zeros, so the text stays terminated; at the end of
        // the text this changes nothing.
        for (int32_t i = caret; i + 1 < capacity; ++i)
            text[i] = text[i + 1];
        return;
    case 8:  // Backspace
        if (caret > 0) {
            --caret;
            for (int32_t i = caret; i + 1 < capacity; ++i)
                text[i] = text[i + 1];
            // Deleting at the left edge takes the view back with the caret, which would otherwise
            // lie before the first visible character.
            if (caret <= first_visible)
                first_visible = caret;
        }
        return;
    case 10:
    case 13:
        // Return counts only with the caret past the first position, so an empty field is not
        // entered.
        if (caret > 0)
            entered = 1;
        return;
    // Dropped here because the default branch keeps just the low byte and would insert it: 267
    // would become 11, and -89 the same byte as 167.
    case 1: case 2: case 5: case 9: case 14: case 18: case 27: case 34: case 37: case 92: case 124: case 167:
    case 267: case -89:
        return;
    default:
        Insert(static_cast<char>(code & 0xFF));
        return;
    }
}

int32_t CEditBox::HandleEvent(CKVEvent* event)
{
    if (!text)
        return 0;
    switch (ui::EventType(event)) {
    case _CKVEVT_MOUSELBUP_: {
        const int32_t mx = ui::EventX(event), my = ui::EventY(event);
        // The border pixels count as outside. A release outside drops the focus but returns 0,
        // leaving the event unhandled.
        if (rect.left < mx && mx < rect.right && rect.top < my && my < rect.bottom) {
            blink = 0;
            focused = 1;
            caret_shown = 1;
            return 3;
        }
        focused = 0;
        caret_shown = 0;
        return 0;
    }
    case _CKVEVT_KEYUP_:
        if (!focused)
            return 0;
        HandleKey(ui::EventCode(event));
        return 3;
    case _CKVEVT_TICK_ANIMATIONS_:
        // The caret changes state at every tenth tick while focused. The tick is never claimed.
        if (focused && ++blink >= kBlinkTicks) {
            blink = 0;
            caret_shown = caret_shown ? 0 : 1;
        }
        return 0;
    default:
        return 0;
    }
}

// Stops at 127 characters, so out needs room for 128 bytes with the terminator.
int32_t CEditBox::VisibleText(char* out) const
{
    int32_t n = 0, sum = 0;
    for (int32_t i = first_visible; text[i] && n < 127; ++i) {
        const char c = mask ? mask : text[i];
        sum += Glyph(static_cast<uint8_t>(c));
        if (sum >= width)
            break;
        out[n++] = c;
    }
    out[n] = '\0';
    return n;
}

int32_t CEditBox::Draw(int32_t)
{
    if (!target || !font || !text)
        return 0;
    if (!target->Lock())
        return 0;
    char shown[128];
    const int32_t count = VisibleText(shown);
    if (alternate)
        font->DrawTextAlt(shown, rect.left, rect.top, target, text_colour);
    else
        font->DrawText(shown, rect.left, rect.top, target, text_colour);
    if (focused && caret_shown) {
        int32_t offset = 0;
        // Adds up the glyphs as drawn, masked ones included: with the view starting at 2 and the
        // caret at 5, that is the first three.
        for (int32_t i = 0; i < count && first_visible + i < caret; ++i)
            offset += Glyph(static_cast<uint8_t>(shown[i]));
        uint8_t* pixels = target->Lock();
        if (pixels && target->bytes_per_pixel == 2) {
            // These pixels are written straight into a 16-bit image, so each one is checked
            // against its bounds. The inner Lock has its own Unlock.
            for (int32_t py = rect.top; py < rect.top + font->line_height - 3; ++py)
                for (int32_t px = rect.left + offset; px < rect.left + offset + 2; ++px)
                    if (px >= 0 && py >= 0 && px < target->width && py < target->height)
                        reinterpret_cast<uint16_t*>(pixels + ptrdiff_t(py) * target->pitch)[px] = 0xFFFF;
        }
        target->Unlock();
    }
    target->Unlock();
    return 0;
}
