/*
 * Draws what front-end pages have in common and holds back input for a new page. The constructor
 * loads the background with its own colour table and fills the empty slots of the shared shadows;
 * a derived page such as the main menu calls HandleEvent and Draw here before its own work. The
 * shadows are static and outlive a page, so ReleaseShadows frees them and the destructor does not.
 * The two free functions make buttons whose labels are painted into their pictures.
 */
#include "frontend/FrontEndScreen.h"

#include <algorithm>
#include <cstring>

#include "core/BinaryFile.h"
#include "core/Log.h"
#include "core/TextDB.h"
#include "core/StartupSettings.h"
#include "engine/EventClasses.h"
#include "graphics/BitmapFont.h"
#include "graphics/Image.h"
#include "graphics/Palette.h"
#include "graphics/Screen.h"
#include "graphics/Visual.h"
#include "scenario/GameVersion.h"
#include "ui/Button.h"

CVisual* CFrontEndScreen::shadows[kShadowCount] = {};

namespace {
const char* const kShadowFiles[CFrontEndScreen::kShadowCount] = {
    "gfx\\interface\\frontend\\btn_frontend_shadow.bmp", "gfx\\interface\\frontend\\btn_frontend_big_shadow.bmp",
    "gfx\\interface\\frontend\\box_doublesize_shadow.bmp", "gfx\\interface\\frontend\\box_triplesize_shadow.bmp"};

void LoadShadows()
{
    for (int i = 0; i < CFrontEndScreen::kShadowCount; ++i) {
        // Filled slots are kept, so a later page does not load the pictures again.
        if (CFrontEndScreen::shadows[i])
            continue;
        CVisual* shadow = new CVisual(kShadowFiles[i]);
        shadow->CompressImage();
        if (shadow->image)
            shadow->image->mode = CImageBase::kDarken;
        CFrontEndScreen::shadows[i] = shadow;
    }
}

// An 8-bit picture's colour table, read from the file itself; null for other depths or a bad file.
CPalette* ReadOwnPalette(const char* path)
{
    CBinaryFile file(path);
    uint8_t header[54];
    if (!file.Read(header, sizeof header) || header[0] != 'B' || header[1] != 'M')
        return nullptr;
    // In a BMP, 14 bytes of file header come first; the info header then has its size at 14, the
    // bit depth at 28 and the number of colours used at 46.
    const uint32_t infoSize = ReadLE32(header + 14);
    const uint16_t bits = uint16_t(header[28] | (header[29] << 8));
    uint32_t used = ReadLE32(header + 46);
    if (bits != 8 || infoSize < 40 || infoSize > 1024)
        return nullptr;
    // In a BMP, 0 stands for the full table. The cap keeps used * 4 within the 1024 bytes of
    // table.
    if (used == 0 || used > 256)
        used = 256;
    if (!file.Seek(14 + int32_t(infoSize)))
        return nullptr;
    uint8_t table[1024];
    if (!file.Read(table, used * 4))
        return nullptr;
    CPalette* palette = new CPalette();
    for (uint32_t i = 0; i < used; ++i) {
        // The file stores blue, green, red and a spare byte, while colours has red first: entry 1
        // takes bytes 6, 5 and 4.
        palette->colours[i][0] = table[i * 4 + 2];
        palette->colours[i][1] = table[i * 4 + 1];
        palette->colours[i][2] = table[i * 4];
    }
    palette->BuildColourTables();
    return palette;
}
}  // namespace

CFrontEndScreen::CFrontEndScreen(const char* backgroundName) : CDrawable("frontendscreen")
{
    LoadShadows();
    if (backgroundName) {
        background = new CImage(backgroundName, CImageBase::kSystem, false);
        backgroundPalette = ReadOwnPalette(backgroundName);
        if (backgroundPalette)
            background->palette = backgroundPalette;
    }
}

CFrontEndScreen::~CFrontEndScreen()
{
    // The image still points at backgroundPalette, so it goes first.
    delete background;
    delete backgroundPalette;
}

int32_t CFrontEndScreen::HandleEvent(CKVEvent*)
{
    // From the start value of 5, the first five events are swallowed with 3 and the sixth gets 0.
    if (ignoreCount != 0) {
        --ignoreCount;
        return 3;
    }
    return 0;
}

const char* CFrontEndScreen::GetGameFile() { return "scenarios\\Sample Of Our Own"; }

int32_t CFrontEndScreen::OriginX() { return (GetScreenWidth() - 1024) >> 1; }
int32_t CFrontEndScreen::OriginY() { return (GetScreenHeight() - 768) >> 1; }

int32_t CFrontEndScreen::Draw(int32_t)
{
    CImage* back = CScreen::backBuffer;
    if (!back)
        return 0;
    back->Fill(0);
    const int32_t x0 = OriginX(), y0 = OriginY();
    if (background)
        background->Blit(x0, y0, plat::Rect{0, 0, 1024, 768}, nullptr, back, nullptr);
    if (CBitmapFont* font = CFontRegistry::GetFont("eurostilecond18bold.bmp")) {
        const uint16_t pale = RgbToPixel16(208, 232, 248);
        font->DrawTextRight(GameVersion.versionText, x0 + 1022, y0 + 1, back, 0xFFFF);
        // The mod's name stands at y0 + 16, or at y0 + 32 when the debug line takes its place.
        int32_t y = y0 + 16;
        if (ValidationSwitch) {
            font->DrawTextRight("*** DEBUG ENABLED ****", x0 + 1022, y, back, pale);
            y += 16;
        }
        font->DrawTextRight(ModDisplayName, x0 + 1022, y, back, pale);
    }
    return 0;
}

void CFrontEndScreen::ReleaseShadows()
{
    for (CVisual*& shadow : shadows) {
        delete shadow;
        shadow = nullptr;
    }
}

void CFrontEndScreen::ReloadShadows()
{
    // LoadShadows skips filled slots, so without this nothing would be loaded again.
    ReleaseShadows();
    LoadShadows();
}

void CFrontEndScreen::DrawShadow(Shadow which, int32_t x, int32_t y)
{
    if (which < 0 || which >= kShadowCount || !shadows[which])
        return;
    shadows[which]->SetTarget(CScreen::backBuffer);
    shadows[which]->DrawAt(x - 8, y);
}

void DrawButtonLabel(const char* key, CButton* button, CBitmapFont* font)
{
    if (!button || !font || !button->image)
        return;
    CImage* image = button->image;
    const int32_t w = image->width / 4;
    const char* text = TextDB.GetText(key);
    const uint16_t colours[4] = {RgbToPixel16(0, 0, 0), RgbToPixel16(128, 128, 128), RgbToPixel16(128, 128, 128),
                                 RgbToPixel16(255, 255, 255)};
    const int32_t y = (image->height - font->line_height) / 2;
    // The frames lie side by side: in a picture 400 wide, w is 100 and the labels are centred at
    // 50, 150, 250 and 350.
    for (int k = 0; k < 4; ++k)
        font->DrawTextCentered(text, w / 2 + k * w, y, image, colours[k]);
}

CButton* MakeFrontEndButton(const char* key, int32_t shortcut)
{
    CButton* button = new CButton("GFX\\interface\\frontend\\btn_frontend_big.bmp", 0, shortcut);
    // The label is painted into the image, so the button needs its own before that; otherwise the
    // text would land in a picture that other buttons may share.
    button->MakeImagePrivate();
    DrawButtonLabel(key, button, CFontRegistry::GetFont("eurostilecond14bold.bmp"));
    button->SetTarget(CScreen::backBuffer);
    return button;
}
