// What a unit shows on the map beside its picture: the flag, the HQ marker with its status bar, and
// the counter with its arrows and marks. Made the first time the unit is drawn, so a game without a
// screen never builds them.
#pragma once
#include <cstdint>

#include "graphics/Sprite.h"
#include "units/PercentageBar.h"

class CImage;
class CUnit;

/** The counter's status bar, with the cargo mark of a loaded fleet and the HQ mark. */
class CHQMarker : public CPercentageBar {
public:
    explicit CHQMarker(CUnit* owner);
    ~CHQMarker() override;
    CHQMarker(const CHQMarker&) = delete;
    CHQMarker& operator=(const CHQMarker&) = delete;
    /** The bar, then the cargo mark of a fleet with land units aboard and the HQ mark, 6 px right of the bar. */
    int32_t Draw(int32_t pass) override;
    /** The cargo mark's pixels, for a fleet with land units aboard only. */
    bool HitTest(int32_t px, int32_t py);

    CUnit* unit;
    CSprite* cargo_mark;
    CSprite* hq_mark;
};

struct CUnitMarks {
    explicit CUnitMarks(CUnit* unit);
    ~CUnitMarks();
    CUnitMarks(const CUnitMarks&) = delete;
    CUnitMarks& operator=(const CUnitMarks&) = delete;
    /** The flag picture and the status bar from the unit's current values; the arrows' frame. */
    void Refresh(const CUnit& unit);

    CHQMarker hqMarker;
    CSprite flagSprite;
    CSprite counterStrip;
    CSprite sizeMarker;
    CSprite directionArrow;
    CSprite retreatArrow;
    CSprite defenceMarker;
    CSprite battleArrow;
    /** What the flag and bar show now; -1 before the first refresh. */
    int32_t shown_flag = -1;
    uint32_t shown_flag_country = 0xFFFFFFFFu;
    int32_t shown_bar = -1;
    int32_t shown_step = -1;
};
