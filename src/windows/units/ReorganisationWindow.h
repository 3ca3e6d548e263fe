// Sidebar page 7: divisions moved between two selected units. The first unit's divisions, each
// with a plus button that sends it to the second, a separator, then the second unit's with minus
// buttons that send them back. Leaving the page merges or disbands the units left empty.
#pragma once
#include <cstdint>

#include "core/ObjectId.h"
#include "ui/ListBox.h"
#include "ui/SidebarWindow.h"
#include "windows/units/UnitPlates.h"

class CButton;
class CDivision;
class CUnit;
class CUnitRow;

/** A division's plate with its transfer button; inert once the division or its target unit is gone. */
class CReorganisationRow : public CUnitPlate {
public:
    CReorganisationRow(CDivision* division, const CObjectId& targetUnit, bool plus);
    ~CReorganisationRow() override;
    CReorganisationRow(const CReorganisationRow&) = delete;
    CReorganisationRow& operator=(const CReorganisationRow&) = delete;

    /** 2 after a transfer was sent, else the button's answer (0 once anything is gone). */
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    const char* GetTooltipText1(int32_t px, int32_t py) override;

    CUnit* GetTarget() const;

    CObjectId target_id;
    uint8_t plus = 1;
    CButton* button = nullptr;
};

class CReorganisationWindow : public CSidebarWindow {
public:
    explicit CReorganisationWindow(CHumanCountry* owner);
    ~CReorganisationWindow() override;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    void Activate() override;
    void Refill() override;
    bool TakesClickAt(int32_t px, int32_t py) override;
    const char* GetTooltipText1(int32_t px, int32_t py) override;
    const char* GetTooltipText2(int32_t px, int32_t py) override;

    /** Both lists again, each kept on the division it showed first. */
    void RebuildLists();

    CObjectId first_id;
    CObjectId second_id;
    CListBox* first_list = nullptr;
    CListBox* second_list = nullptr;
    CVisual* separator = nullptr;
    CUnitRow* first_row = nullptr;
    CUnitRow* second_row = nullptr;
};

/** Page 7 for the game screen. */
void RegisterReorganisationPage();
