// Buttons that show a word on a bevelled plate: one of fourteen plate images picked by the width
// the text needs against the button skins "tb" and "tbsmall", the text written into each frame.
#pragma once
#include <cstdint>

#include "ui/Button.h"

class CBitmapFont;
class CImage;
class CVisual;

/** Centre, left and right pieces of the states plain, over, down and dis. */
class CButtonSkin {
public:
    explicit CButtonSkin(const char* skinName);
    ~CButtonSkin();
    CButtonSkin(const CButtonSkin&) = delete;
    CButtonSkin& operator=(const CButtonSkin&) = delete;
    /** state 0..3, side 0 centre, 1 left, 2 right. */
    CVisual* Piece(int32_t state, int32_t side) const { return pieces[side * 4 + state]; }

    CVisual* pieces[12] = {};
};

/** Start-up, after the fonts and palettes: "tb", then "tbsmall". */
void LoadButtonSkins();
void FreeButtonSkins();
/** The skin a font measures against: "tbsmall" below a line height of 15; null before loading. */
CButtonSkin* ButtonSkinFor(const CBitmapFont* font);

class CTextButton : public CButton {
public:
    /** The default button with its image's key flag set. */
    CTextButton();
    /** Width 0 asks for the width the text needs. */
    CTextButton(const char* text, CBitmapFont* font, int32_t width);
    /** In "eurostilecond14bold.bmp"; a negative x centres the button on -x. */
    CTextButton(const char* text, int32_t id, int32_t x, int32_t y, int32_t width, CImage* target);

    const char* GetName() const override { return label; }
    const char* GetLabel() const { return label; }
    void Build(const char* text, CBitmapFont* font, int32_t width, const char* alternateText);

    /** The plate width of a button asked to be that wide: 28 .. 504, or 600 above. */
    static int32_t PlateWidth(int32_t width);
    /** The width a text needs on a skin: ((text / centre + 1) x centre + 2 x left). */
    static int32_t NeededWidth(const CBitmapFont* font, const char* text, const char* alternateText);

    char label[256] = {};
};
