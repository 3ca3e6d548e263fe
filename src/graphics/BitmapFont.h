// Bitmap fonts: a vertical strip of 223 cells (characters 33 to 255) in an 8-bit BMP, measured and
// kept run-length coded, drawn straight into a 16-bit target in one colour with the inline colour
// codes ("§" and a letter, "%" and three digits) and the escape of a backslash and n.
#pragma once
#include <cstdint>

#include "core/NameTree.h"
#include "graphics/Screen.h"
#include "platform/Window.h"

class CImageBase;

struct FontGlyph {
    /** Runs of (length - 1) << 4 | shade; null for an empty glyph. */
    uint8_t* data = nullptr;
    uint16_t length = 0;
    /** The advance. */
    int16_t width = 0;
};

class CBitmapFont : public CScreen {
public:
    CBitmapFont();
    ~CBitmapFont() override;
    CBitmapFont(const CBitmapFont&) = delete;
    CBitmapFont& operator=(const CBitmapFont&) = delete;

    /** "gfx\fonts\LANGUAGE\NAME", else "gfx\fonts\NAME"; registers the font under its name. A file in
     *  neither folder shows "didnt find FONT" and leaves the font empty. */
    bool Load(const char* fileName, int32_t lineHeight);

    int32_t GetTextWidth(const char* text) const;
    /** Lines the text takes wrapped at spaces within the width. */
    int32_t CountWrappedLines(const char* text, int32_t maximumWidth) const;
    /** Answers the pen's x after the text. */
    int32_t DrawTextRaw(const char* text, int32_t x, int32_t y, const plat::Rect& clip, CImageBase* target,
                        uint16_t colour);

    int32_t DrawText(const char* text, int32_t x, int32_t y, CImageBase* target, uint16_t colour,
                     const plat::Rect* clip = nullptr);
    int32_t DrawTextCentered(const char* text, int32_t x, int32_t y, CImageBase* target, uint16_t colour,
                             const plat::Rect* clip = nullptr);
    int32_t DrawTextRight(const char* text, int32_t x, int32_t y, CImageBase* target, uint16_t colour,
                          const plat::Rect* clip = nullptr);
    /** The three with a one-pixel drop shadow. */
    int32_t DrawTextAlt(const char* text, int32_t x, int32_t y, CImageBase* target, uint16_t colour,
                        const plat::Rect* clip = nullptr);
    int32_t DrawTextCenteredAlt(const char* text, int32_t x, int32_t y, CImageBase* target, uint16_t colour,
                                const plat::Rect* clip = nullptr);
    int32_t DrawTextRightAlt(const char* text, int32_t x, int32_t y, CImageBase* target, uint16_t colour,
                             const plat::Rect* clip = nullptr);

    /** The image width: the advance of a byte without a glyph when measuring. */
    int32_t default_width = 0;
    /** Characters 32 to 255; null below. */
    FontGlyph* glyphs[256] = {};
    char* path = nullptr;
    int32_t line_height = 0;
    uint8_t shadow = 0;

private:
    int32_t Variant(const char* text, int32_t x, int32_t y, CImageBase* target, uint16_t colour,
                    const plat::Rect* clip, int32_t shift, bool withShadow);
    void DrawGlyph(const FontGlyph& glyph, int32_t px, int32_t py, uint8_t* pixels, int32_t pitch,
                   int32_t bytesPerPixel, uint16_t colour) const;
    int32_t Advance(uint8_t c) const;
};

/** The fonts by file name, case ignored; owns nothing. */
class CFontRegistry : public CNameTree<CBitmapFont> {
public:
    /** Null when no font of that name was loaded. */
    static CBitmapFont* GetFont(const char* fileName);
};

/** The language folder fonts are looked for first (gfx\fonts\N\). */
extern int32_t FontLanguage;
/** Made by start-up before the first font; null before. */
extern CFontRegistry* FontRegistry;
/** The start-up fonts in their order, each registered under its file name. */
bool LoadStartupFonts();
/** The start-up fonts and the registry. */
void FreeStartupFonts();
