/*
 * Paints two kinds of bar into their own images. A percentage bar turns a value into a run of
 * coloured pixels in an 8-bit image, taking palette indexes from two tables that InitBarColours
 * must fill first. A battle bar layers three shared pictures, which have to be loaded before a bar
 * is constructed because its size comes from the first. Setting a value repaints the image;
 * drawing a percentage bar only copies the result out.
 */
#include "units/PercentageBar.h"

#include <algorithm>

#include "country/CountryPictures.h"
#include "graphics/Image.h"
#include "graphics/Palette.h"

uint8_t BarStepColours[kBarStepColours] = {};
uint8_t BarCountryColours[kBarCountryColours] = {};

CPalette* GetBarPalette() { return GetPalette("statusbar.act"); }

void InitBarColours()
{
    static const uint8_t kSteps[kBarStepColours][3] = {
        {0, 255, 0}, {128, 255, 0}, {255, 255, 0}, {255, 160, 0}, {255, 0, 0}};
    const CPalette* palette = GetBarPalette();
    for (int32_t i = 0; i < kBarStepColours; ++i)
        BarStepColours[i] = palette->FindNearestColour(kSteps[i][0], kSteps[i][1], kSteps[i][2]);
    for (int32_t i = 0; i < kBarCountryColours; ++i) {
        // The first component sits in the low byte: 0x0080FF is looked up as 255, 128, 0.
        const uint32_t rgb = GetCountryColor(static_cast<uint32_t>(i));
        BarCountryColours[i] = palette->FindNearestColour(static_cast<int32_t>(rgb & 0xFF),
                                                          static_cast<int32_t>(rgb >> 8 & 0xFF),
                                                          static_cast<int32_t>(rgb >> 16 & 0xFF));
    }
}

CPercentageBar::CPercentageBar(int32_t barWidth, int32_t barHeight, int32_t borderWidth)
    : CSprite(std::max(barWidth, 1), std::max(barHeight, 1), 8), width(barWidth), height(barHeight), border(std::max(borderWidth, 0))
{
    SetOrigin(0, 0);
    SetPalette(GetBarPalette());
    if (image)
        image->Fill8(image->palette ? image->palette->named_colours[1] : 0);
    solid = 1;
}

void CPercentageBar::SetValue(int32_t value, uint8_t colourIndex)
{
    percent = std::clamp(value, 0, 100);
    // With width 50, a value of 50 gives 46 * 50 / 100 = 23 pixels, and 0 still gives 2. Both
    // fields are stored before the early returns, so they change even when nothing is painted.
    filled = std::max(2, (width - 4) * percent / 100);
    if (border >= height - border || !image)
        return;
    uint8_t* pixels = image->Lock();
    if (!pixels)
        return;
    // Never past the row: a wide border or a narrow bar leaves less room than the fill asks.
    const int32_t room = std::clamp(width - 2 * border, 0, width - std::max(border, 0));
    const int32_t colour = std::min(filled, room);
    for (int32_t row = std::max(border, 0); row < height - border && row < image->height; ++row) {
        // Rows are stepped by pitch, which can differ from the width in pixels.
        uint8_t* line = pixels + static_cast<ptrdiff_t>(row) * image->pitch + border;
        std::fill(line, line + colour, colourIndex);
        std::fill(line + colour, line + room, background);
    }
    image->Unlock();
}

void CPercentageBar::SetValueStepColour(int32_t value, int32_t step)
{
    // Out-of-range steps take the nearest end: -1 uses entry 0, 9 uses entry 4.
    SetValue(value, BarStepColours[std::clamp(step, 0, kBarStepColours - 1)]);
}

void CPercentageBar::SetValueCountryColour(int32_t value, uint32_t countryId)
{
    // An id of 344 or more paints with palette index 0 itself, not with table entry 0.
    SetValue(value, countryId < static_cast<uint32_t>(kBarCountryColours) ? BarCountryColours[countryId] : 0);
}

void CPercentageBar::DrawOn(CImage* destination)
{
    if (!destination)
        return;
    SetTarget(destination);
    clip_rect = plat::Rect{0, 0, destination->width, destination->height};
    CSprite::Draw(6);
}

bool CPercentageBar::HitTest(int32_t px, int32_t py) const
{
    // Right and bottom edges are exclusive: at map_x 10 with width 50, columns 10 to 59 hit.
    return px >= map_x && px < map_x + width && py >= map_y && py < map_y + height;
}

namespace {

CImage* BattlePictures[3] = {};

}  // namespace

void LoadBattleProgressPictures()
{
    static const char* const kFiles[3] = {"gfx\\interface\\battle_progress A.bmp",
                                          "gfx\\interface\\battle_progress B.bmp",
                                          "gfx\\interface\\battle_progress marker.bmp"};
    // Filled slots are skipped, so a repeated call keeps the pictures already loaded.
    for (int32_t i = 0; i < 3; ++i)
        if (!BattlePictures[i])
            BattlePictures[i] = new CImage(kFiles[i], CImageBase::kSystem, false);
}

void FreeBattleProgressPictures()
{
    // Iterating by reference nulls the array's own slots, so SetProgress then returns early and a
    // later load can refill them.
    for (CImage*& picture : BattlePictures) {
        delete picture;
        picture = nullptr;
    }
}

// Without picture A the image is 1 by 1, and loading the pictures later does not resize it.
CBattleProgressBar::CBattleProgressBar()
    : CVisual(BattlePictures[0] ? std::max(BattlePictures[0]->width, 1) : 1,
              BattlePictures[0] ? std::max(BattlePictures[0]->height, 1) : 1, 16)
{
}

void CBattleProgressBar::SetProgress(float fraction)
{
    if (!image || !BattlePictures[0] || !BattlePictures[1] || !BattlePictures[2])
        return;
    fraction = std::clamp(fraction, 0.0f, 0.9999f);
    const int32_t w = image->width;
    const plat::Rect all{0, 0, w, image->height};
    // Paint order matters: A covers the whole bar, B then overwrites the part from the split on,
    // and the marker goes on top.
    BattlePictures[0]->Blit(0, 0, plat::Rect{0, 0, BattlePictures[0]->width, BattlePictures[0]->height}, &all,
                            image, nullptr);
    // At width 200, 0.25 splits at column 50. A full 1.0 is cut to 0.9999 and splits at 199,
    // leaving B one column.
    split = std::max(0, std::min(static_cast<int32_t>(static_cast<float>(w) * fraction), w - 1));
    const plat::Rect right{split, 0, w, 1001};
    BattlePictures[1]->Blit(0, 0, plat::Rect{0, 0, BattlePictures[1]->width, BattlePictures[1]->height}, &right,
                            image, nullptr);
    const int32_t mw = BattlePictures[2]->width;
    marker_x = std::max(0, split - mw / 2);
    // For width 200 and a 20-pixel marker, split 199 first gives 189, which is pulled back to 179.
    if (marker_x >= w - mw)
        marker_x = std::max(0, w - mw - 1);
    BattlePictures[2]->Blit(marker_x, 0, plat::Rect{0, 0, mw, BattlePictures[2]->height}, &all, image, nullptr);
}
