// Sidebar page 19: puts into the world what waits in the force pool (a finished production item,
// one pool division or several picked together) into one of the player's units, or as new units
// into a province clicked on the map; the map meanwhile shows where the object may go.
#pragma once
#include <cstdint>

#include "core/ObjectId.h"
#include "ui/ListBox.h"
#include "ui/SidebarWindow.h"

class CDevelopment;
class CDivision;
class CTextButton;
class CUnit;

/** One target: a unit, or one of its divisions for a brigade. */
class CDeployRow : public CListItem {
public:
    CDeployRow(const CObjectId& unit, const CObjectId& division);
    ~CDeployRow() override;
    CDeployRow(const CDeployRow&) = delete;
    CDeployRow& operator=(const CDeployRow&) = delete;

    int32_t Draw(int32_t argument) override;
    int32_t GetHeight() const override { return 50; }
    int32_t GetWidth() const override { return 220; }
    const char* GetTooltipText1(int32_t px, int32_t py) override;
    const char* GetTooltipText2(int32_t px, int32_t py) override;

    CUnit* GetUnit() const;
    CDivision* GetDivision() const;

    CObjectId unit_id;
    CObjectId division_id;
    /** The unit's counter row; null for a division row. */
    CListItem* unit_row = nullptr;

private:
    CListItem* Shown() const;
};

/** The target list: a click marks the chosen row instead of the list's own highlight. */
class CDeployList : public CListBox {
public:
    CDeployList() : CListBox(232, 298, 0, 0) {}
    void OnRowClicked(CListItem* row) override;
    CDeployRow* chosen = nullptr;
};

/** The grouping a map click makes of n divisions of a kind (0 land, 1 naval, 2 air). */
struct DeployGrouping {
    int32_t size = 1;
    /** The head's text key and its arguments. */
    const char* key = "";
    int32_t args[3] = {};
    int32_t argCount = 0;
};

class CDeployWindow : public CSidebarWindow {
public:
    explicit CDeployWindow(CHumanCountry* owner);
    ~CDeployWindow() override;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    void Activate() override;
    void Refill() override;
    const char* GetTooltipText1(int32_t px, int32_t py) override;
    const char* GetTooltipText2(int32_t px, int32_t py) override;

    void RefillTargets();
    /** The group size g of n divisions of the kind, held keys, configured sizes and the air-unit
     *  limit (each below 1 counting as 1), and the head text of that grouping. */
    static DeployGrouping GroupingFor(int32_t n, int32_t kind, bool shift, bool ctrl);
    /** Whether the player's object may go to the province without a unit (the map's mode 5). */
    static bool AdmitsProvince(CHumanCountry* human, int32_t province);

    // The object, examined in this order.
    CDevelopment* Item() const;
    CDivision* SingleDivision() const;
    CDivision* FirstOfSelection() const;

    CTextButton* ok_button = nullptr;
    CTextButton* cancel_button = nullptr;
    uint8_t targets_are_divisions = 0;
    CVisual* rule = nullptr;
    CDeployList* targets = nullptr;

private:
    void DeleteRows();
    void FormNewUnits(int32_t province);
    bool OnMapRelease(CKVEvent* event);
    void AddUnitRow(CUnit* unit);
    void AddDivisionRow(CUnit* unit, CDivision* division);
};

void RegisterDeployPage();
