// The one-line text field: a blinking caret, a maximum length, digits-only and file-name modes,
// and an entered flag that its owner polls after the player pressed Return.
#pragma once
#include <cstdint>

#include "graphics/Drawable.h"
#include "platform/Window.h"
#include "ui/InputListener.h"

class CBitmapFont;
class CImage;

class CEditBox : public CDrawable, public CInputListener {
public:
    /** A longer initial text keeps its first maximum-length characters. */
    CEditBox(int32_t x, int32_t y, int32_t width, int32_t maxLength, CBitmapFont* font, CImage* target,
             const char* text);
    ~CEditBox() override;
    CEditBox(const CEditBox&) = delete;
    CEditBox& operator=(const CEditBox&) = delete;

    /** 0 or 3. */
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    int32_t HandleInput(CKVEvent* event) override { return HandleEvent(event); }

    void SetPosition(int32_t newX, int32_t newY);
    /** Empties the text, the entered flag and the view; the caret goes to 0. */
    void Clear();
    /** A longer text keeps its first maximum-length characters; a caret past the new end moves to it. */
    void SetText(const char* newText);
    /** "%BGR" digits in steps of 32; any other length changes nothing. */
    void SetColorCode(const char* code);
    const char* GetText() const { return text; }
    int32_t GetLength() const;

    CImage* target = nullptr;
    CBitmapFont* font = nullptr;
    /** Maximum length + 4 bytes. */
    char* text = nullptr;
    plat::Rect rect{};
    int32_t caret = 0;
    /** Maximum length + 2. */
    int32_t capacity = 0;
    int32_t max_length = 0;
    int32_t blink = 0;
    uint8_t focused = 1;
    uint8_t caret_shown = 1;
    uint8_t entered = 0;
    int32_t first_visible = 0;
    int32_t width = 0;
    uint8_t digits_only = 0;
    uint8_t alternate = 0;
    uint8_t file_name = 0;
    uint16_t text_colour = 0;
    /** When set, each character is drawn as this one (a secret's field). */
    char mask = 0;

    /** Animation ticks the caret stays shown, then hidden. */
    static constexpr int32_t kBlinkTicks = 10;

private:
    void HandleKey(int32_t code);
    void Insert(char c);
    void Scroll();
    int32_t Glyph(uint8_t c) const;
    /** The characters from the first visible one that fit the width (at most 127), masked if asked. */
    int32_t VisibleText(char* out) const;
};
