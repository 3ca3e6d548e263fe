// A unit's mission menu: the kinds it may take (mode 1), the targets of the chosen kind (mode 2),
// the detail panel (mode 3). Its opener places it, offers it every event first and deletes it when
// it answers 1. The army's menu fills the three steps for a land unit.
#pragma once
#include <cstdint>

#include "core/ObjectId.h"
#include "graphics/Visual.h"
#include "windows/units/MissionDetailPanel.h"

class CListBox;
class CMissionTargetRow;
class CUnit;

class CPopupMenu : public CVisual {
public:
    CPopupMenu(CUnit* unit, int32_t startMode, int32_t targetProvince);
    ~CPopupMenu() override;
    CPopupMenu(const CPopupMenu&) = delete;
    CPopupMenu& operator=(const CPopupMenu&) = delete;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    bool HitTest(int32_t px, int32_t py);
    const char* GetTooltipText1(int32_t px, int32_t py);
    const char* GetTooltipText2(int32_t px, int32_t py);

    CUnit* GetUnit() const;
    void FillForMode();
    /** By the target province's name, letters A to Z folded; equal names keep their order. */
    void AddTargetRowSorted(CMissionTargetRow* row);
    /** Every row of the list deleted. */
    void ClearRows();
    /** The list's height for its rows, at most 500; at the top, nothing selected. */
    void FitList();

    virtual void FillMissionList() = 0;
    virtual int32_t FillTargetList() = 0;
    virtual int32_t ExecuteChoice() = 0;

    /** The rectangle of modes 1 and 2 (the background's pieces), bounds inclusive. */
    bool OverMenu(int32_t px, int32_t py) const;

    uint8_t filled = 0;
    CVisual* top = nullptr;
    CVisual* middle = nullptr;
    CVisual* bottom = nullptr;
    CListBox* list = nullptr;
    int32_t chosen_kind = 0;
    int32_t target = 0;
    int32_t mode = 1;
    CMissionDetailPanel panel;
    CObjectId unit_id;

private:
    void PlaceList();
    void PlacePanel();
    void DrawBackground();
    int32_t bottom_y_ = 0;
};

class CLandUnitPopupMenu : public CPopupMenu {
public:
    using CPopupMenu::CPopupMenu;
    void FillMissionList() override;
    int32_t FillTargetList() override;
    int32_t ExecuteChoice() override;
    /** Orders the kind with the fixed settings of a mission without a panel. */
    static void OrderAtOnce(CUnit* unit, int32_t kind, int32_t province);
};

/** Case-insensitive for A to Z only, byte order otherwise. */
int32_t CompareFoldedNames(const char* a, const char* b);
