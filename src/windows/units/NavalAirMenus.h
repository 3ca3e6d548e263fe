// The fleets' and air units' mission menus: their kinds, their targets (provinces, areas or
// regions) shown on the map by marks, and what a choice orders. Both keep the map's mode while
// they are open and give it back when they go.
#pragma once
#include <cstdint>

#include "windows/units/PopupMenu.h"

class CCountry;
class CProvince;

/** The map's marks; an index outside its table marks nothing. */
void MarkProvince(int32_t provinceId, int32_t code);
void MarkArea(int32_t areaIndex);
void MarkRegion(int32_t regionIndex);
/** The province marks grown to one per province, kept as they are. */
void SizeProvinceMarks();

/** The kinds both menus offer: each that passes for the menu's target and for one shown province. */
void FillMissionKinds(CPopupMenu& menu, bool naval);

class CNavalUnitPopupMenu : public CPopupMenu {
public:
    CNavalUnitPopupMenu(CUnit* unit, int32_t startMode, int32_t targetProvince);
    ~CNavalUnitPopupMenu() override;
    CNavalUnitPopupMenu(const CNavalUnitPopupMenu&) = delete;
    CNavalUnitPopupMenu& operator=(const CNavalUnitPopupMenu&) = delete;
    void FillMissionList() override;
    int32_t FillTargetList() override;
    int32_t ExecuteChoice() override;
};

class CAirUnitPopupMenu : public CPopupMenu {
public:
    CAirUnitPopupMenu(CUnit* unit, int32_t startMode, int32_t targetProvince);
    ~CAirUnitPopupMenu() override;
    CAirUnitPopupMenu(const CAirUnitPopupMenu&) = delete;
    CAirUnitPopupMenu& operator=(const CAirUnitPopupMenu&) = delete;
    void FillMissionList() override;
    int32_t FillTargetList() override;
    int32_t ExecuteChoice() override;
};

/** The menu of the unit's kind: army, fleet or air unit. */
CPopupMenu* MakeUnitPopupMenu(CUnit* unit, int32_t startMode, int32_t targetProvince);
