// Sidebar pages 12, 13 and 14: the player's armies by province, fleets by naval base and air
// units by base, with the units of the countries that gave the player military control.
#pragma once
#include <cstdint>
#include <vector>

#include "ui/SidebarWindow.h"

class CCountry;
class CListBox;
class CListItem;
class CUnit;

class CUnitListWindow : public CSidebarWindow {
public:
    enum class Arm { Army, Navy, Air };
    CUnitListWindow(CHumanCountry* owner, Arm listed);
    ~CUnitListWindow() override;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    void Activate() override;
    void Refill() override { RebuildRows(); }
    bool TakesClickAt(int32_t px, int32_t py) override;
    const char* GetTooltipText1(int32_t px, int32_t py) override;
    const char* GetTooltipText2(int32_t px, int32_t py) override;

    void RebuildRows();
    /** The groups' provinces in the order the list shows them. */
    std::vector<int32_t> CollectProvinces() const;
    /** Of the arm, its province or base in the map; the player's or under the player's control. */
    bool Lists(const CUnit& unit) const;

    const char* TitleKey() const;
    Arm arm;
    CListBox* list = nullptr;

private:
    bool OfArm(const CUnit& unit) const;
    int32_t GroupOf(const CUnit& unit) const;
    std::vector<const CCountry*> ListedCountries() const;
    void DeleteRetiredRows();
    std::vector<CListItem*> retired_;
};

class CArmyListWindow : public CUnitListWindow {
public:
    explicit CArmyListWindow(CHumanCountry* owner) : CUnitListWindow(owner, Arm::Army) {}
};
class CNavyListWindow : public CUnitListWindow {
public:
    explicit CNavyListWindow(CHumanCountry* owner) : CUnitListWindow(owner, Arm::Navy) {}
};
class CAirListWindow : public CUnitListWindow {
public:
    explicit CAirListWindow(CHumanCountry* owner) : CUnitListWindow(owner, Arm::Air) {}
};

/** Pages 12, 13 and 14 for the game screen. */
void RegisterUnitListPages();
