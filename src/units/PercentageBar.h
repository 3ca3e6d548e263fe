// The two bar widgets: a percentage bar filled from the left in one palette colour (unit counters,
// constructions, the HQ window), and the battle bar that splits two pictures at the standing of a battle.
#pragma once
#include <cstdint>

#include "graphics/Sprite.h"
#include "graphics/Visual.h"

class CImage;
class CPalette;

inline constexpr int32_t kBarStepColours = 5;
inline constexpr int32_t kBarCountryColours = 344;
/** Palette indexes nearest to the step colours (green .. red) and to the countries' map colours. */
extern uint8_t BarStepColours[kBarStepColours];
extern uint8_t BarCountryColours[kBarCountryColours];
/** The bar palette, "statusbar.act". */
CPalette* GetBarPalette();
/** Start-up, after the palettes: both tables against the bar palette. */
void InitBarColours();

class CPercentageBar : public CSprite {
public:
    CPercentageBar(int32_t barWidth, int32_t barHeight, int32_t borderWidth);
    /** Clamped to 0..100; at least 2 pixels of colour; rows inside the border only. */
    void SetValue(int32_t value, uint8_t colourIndex);
    void SetValueStepColour(int32_t value, int32_t step);
    void SetValueCountryColour(int32_t value, uint32_t countryId);
    /** Straight onto the target at the bar's screen position. */
    void DrawOn(CImage* destination);
    /** The whole rectangle answers: the bar is solid. */
    bool HitTest(int32_t px, int32_t py) const;
    virtual bool IsDragTarget() const { return false; }

    int32_t width;
    int32_t height;
    int32_t border;
    uint8_t background = 255;
    /** What the last SetValue painted: the clamped value and the coloured pixels of a row. */
    int32_t percent = 0;
    int32_t filled = 0;
};

/** Three shared pictures, loaded at start-up and freed at shut-down. */
void LoadBattleProgressPictures();
void FreeBattleProgressPictures();

class CBattleProgressBar : public CVisual {
public:
    /** An image of picture A's size, 16 bits. */
    CBattleProgressBar();
    /** Clamped to 0..0.9999: B from the split column on, the marker over the split, never past an end. */
    void SetProgress(float fraction);
    /** Where the last SetProgress split and put the marker. */
    int32_t split = 0;
    int32_t marker_x = 0;
};
