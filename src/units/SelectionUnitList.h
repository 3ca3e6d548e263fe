// The player's selection: a unit list whose markers and hit tests go through the stacks that hold
// its units.
#pragma once
#include "units/UnitList.h"

class CSelectionUnitList : public CUnitList {
public:
    CSelectionUnitList() = default;
    ~CSelectionUnitList() override = default;
    /** Every stack holding a selected unit draws its markers (once per selected unit in it). */
    int32_t DrawMarkers(CImage* target, const CUnitList* filter, CVisual* marker) override;
    /** Through the stack of each selected unit, and a fleet's harbour stack. */
    CUnit* HitTestMarker(int32_t x, int32_t y) override;
    CUnit* HitTestCargo(int32_t x, int32_t y) override;
};
