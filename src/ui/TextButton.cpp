/*
 * Makes buttons whose word is painted straight into the picture. Build works out a width, picks
 * the plate image for it and writes the label into each of four frames. The two shared skins serve
 * only to measure text here, so LoadButtonSkins has to run before a button asks for width 0;
 * without a skin the needed width is 0 and the smallest plate is used.
 */
#include "ui/TextButton.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "graphics/BitmapFont.h"
#include "graphics/Palette.h"
#include "graphics/Visual.h"

namespace {
CButtonSkin* SkinTb = nullptr;
CButtonSkin* SkinTbSmall = nullptr;

// Must stay in ascending order: PlateWidth returns the first entry that is wide enough.
constexpr int32_t kPlates[] = {28, 40, 64, 86, 100, 120, 144, 156, 192, 228, 320, 400, 504};
}  // namespace

CButtonSkin::CButtonSkin(const char* skinName)
{
    static const char* const kStates[4] = {"plain", "over", "down", "dis"};
    static const char* const kSides[3] = {"c", "l", "r"};
    for (int32_t side = 0; side < 3; ++side)
        for (int32_t state = 0; state < 4; ++state) {
            char file[256];
            std::snprintf(file, sizeof file, "gfx\\interface\\%s_%s_%s.bmp", skinName, kStates[state], kSides[side]);
            CVisual* piece = new CVisual(file);
            // The palette follows the height of the loaded piece, so the image has to be loaded
            // first.
            piece->SetPalette(GetPalette(piece->GetHeight() < 21 ? "tb.bmp" : "tb2.bmp"));
            if (piece->image)
                piece->image->has_key = 1;
            // Slots are grouped by side, as Piece reads them: the left piece of state 2 is in slot
            // 6.
            pieces[side * 4 + state] = piece;
        }
}

CButtonSkin::~CButtonSkin()
{
    for (CVisual* piece : pieces)
        delete piece;
}

void LoadButtonSkins()
{
    // Freeing first lets the skins be loaded again without a leak, but pointers obtained from
    // ButtonSkinFor before that become invalid.
    FreeButtonSkins();
    SkinTb = new CButtonSkin("tb");
    SkinTbSmall = new CButtonSkin("tbsmall");
}

void FreeButtonSkins()
{
    delete SkinTb;
    delete SkinTbSmall;
    SkinTb = SkinTbSmall = nullptr;
}

CButtonSkin* ButtonSkinFor(const CBitmapFont* font)
{
    return font && font->line_height < 15 ? SkinTbSmall : SkinTb;
}

CTextButton::CTextButton() : CButton()
{
    if (image)
        image->has_key = 1;
}

CTextButton::CTextButton(const char* text, CBitmapFont* font, int32_t width) : CButton()
{
    Build(text, font, width, nullptr);
}

CTextButton::CTextButton(const char* text, int32_t newId, int32_t px, int32_t py, int32_t width, CImage* newTarget)
    : CButton()
{
    Build(text, CFontRegistry::GetFont("eurostilecond14bold.bmp"), width, nullptr);
    id = newId;
    // Needs the width that Build has just settled: x = -400 with a button 100 wide gives 400 - 50
    // = 350.
    SetPosition(px >= 0 ? px : -px - GetWidth() / 2, py);
    SetTarget(newTarget);
}

int32_t CTextButton::PlateWidth(int32_t width)
{
    // A request for 101 gets the 120 plate, and one for 505 falls through to 600.
    for (int32_t plate : kPlates)
        if (plate >= width)
            return plate;
    return 600;
}

int32_t CTextButton::NeededWidth(const CBitmapFont* font, const char* text, const char* alternateText)
{
    const CButtonSkin* skin = ButtonSkinFor(font);
    const int32_t cw = skin ? skin->Piece(0, 0)->GetWidth() : 0;
    const int32_t lw = skin ? skin->Piece(0, 1)->GetWidth() : 0;
    if (cw <= 0)
        return 2 * lw;  // a skin without its centre piece measures nothing
    const int32_t tw = font && text ? font->GetTextWidth(text) : 0;
    const int32_t aw = font && alternateText ? font->GetTextWidth(alternateText) : 0;
    // The + 1 leaves spare room even when the text divides evenly. With a centre of 8, a left
    // piece of 10 and a text of 50, n is 7 and the width 7 * 8 + 20 = 76, which takes the 86
    // plate.
    const int32_t n = std::max(tw / cw + 1, aw / cw + 1);
    return n * cw + 2 * lw;
}

void CTextButton::Build(const char* text, CBitmapFont* font, int32_t width, const char* alternateText)
{
    // The label is cut at 255 characters, and the cut text is what gets measured and drawn.
    std::snprintf(label, sizeof label, "%s", text ? text : "");
    if (width == 0)
        width = NeededWidth(font, label, alternateText);
    char file[64];
    std::snprintf(file, sizeof file, "gfx\\interface\\genericbutton%d.bmp", PlateWidth(width));
    SetImageByName(file);
    // The text is drawn into the pixels below, so the button needs its own copy of the plate;
    // otherwise the words would show on others using the same image.
    MakeImagePrivate();
    SetFrameCount(4);
    ShowNormal();
    if (font && image) {
        const int32_t fw = frame_width, h = image->height;
        const int32_t y = h / 2 - font->line_height / 2;
        // Only the third frame shows the alternate text, yet NeededWidth allows for the longer of
        // the two.
        const char* texts[4] = {label, label, alternateText ? alternateText : label, label};
        const uint16_t colours[4] = {RgbToPixel16(0, 0, 0), RgbToPixel16(126, 127, 127),
                                     RgbToPixel16(127, 127, 127), RgbToPixel16(100, 100, 100)};
        // Centres each text in its frame: with frames 120 wide and a text of 50, frame 2 starts
        // the text at 240 + 60 - 25 = 275.
        for (int32_t k = 0; k < 4; ++k)
            font->DrawText(texts[k], k * fw + fw / 2 - font->GetTextWidth(texts[k]) / 2, y, image, colours[k]);
    }
    if (image)
        image->has_key = 1;
}
