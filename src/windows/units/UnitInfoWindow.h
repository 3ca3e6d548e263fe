// Sidebar page 5: one selected unit with its leader, divisions, state, supply, battles and a
// plate per division, and the buttons of its single-unit orders. It keeps the unit's identifier
// and looks the unit up at every draw, event and tooltip; every order leaves as an event.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/ObjectId.h"
#include "ui/SidebarWindow.h"

class CButton;
class CDivision;
class CEditBox;
class CLeader;
class CListBox;
class CPopupMenu;
class CUnit;

/** The divisions in the unit database's interface order of types, higher models first, the
 *  unit's order kept among equals; types outside that order are left out. */
std::vector<CDivision*> OrderDivisionsForPlates(CUnit& unit);

class CProvinceGroupRow;

class CUnitInfoWindow : public CSidebarWindow {
public:
    explicit CUnitInfoWindow(CHumanCountry* owner);
    ~CUnitInfoWindow() override;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    void Activate() override;
    /** The page is left: a changed name goes out as a rename; the menus close. */
    void Refill() override;
    const char* GetTooltipText1(int32_t px, int32_t py) override;
    const char* GetTooltipText2(int32_t px, int32_t py) override;
    bool HasNavigation() override { return true; }
    void OnForward() override { Step(true); }
    void OnBack() override { Step(false); }
    bool IsNavigationLocked() override;
    bool TakesClickAt(int32_t px, int32_t py) override;

    CUnit* GetUnit() const;
    bool IsPointOnPopupMenu(int32_t px, int32_t py);
    /** The mission menu of the unit's kind at the mouse, with the province as its target. */
    void OpenOrderMenu(int32_t province) override;
    void RebuildUnitPlates();
    void RebuildBattlePlates();
    /** The offensive's detail text for the player's selection (also when the button is enabled). */
    const char* OffensiveAnalysis();
    /** The supply line of the page: where a land unit draws supply from, an air unit or fleet its base and range. */
    static void SupplyLine(CUnit& unit, char* out, size_t size);
    /** The province row is shown and under the point. */
    bool ProvinceRowAt(const CUnit& unit, int32_t px, int32_t py) const;

    CListBox* plates = nullptr;
    CListBox* battles = nullptr;
    /** The unit's province, rebuilt when the unit moves on. */
    CProvinceGroupRow* province_row = nullptr;
    CObjectId unit_id;
    CEditBox* name_box = nullptr;
    CButton* mission_button = nullptr;
    CButton* prioritized_button = nullptr;
    CButton* offensive_button = nullptr;
    CButton* unload_button = nullptr;
    CButton* reorganise_button = nullptr;
    CButton* return_button = nullptr;
    CButton* portrait = nullptr;
    CButton* load_para_button = nullptr;
    CButton* drop_para_button = nullptr;
    CButton* load_ship_button = nullptr;
    CButton* reinforce_button = nullptr;
    CButton* upgrade_button = nullptr;
    CPopupMenu* air_menu = nullptr;
    CPopupMenu* navy_menu = nullptr;
    CPopupMenu* army_menu = nullptr;
    int32_t menu_x = 72;
    int32_t menu_y = 168;
    /** Where the last draw put the plate list (moved down by two or more battles). */
    int32_t plate_list_y = 280;

private:
    void Step(bool forward);
    void DeleteMenus();
    void DeleteRows(CListBox* list);
    void RebuildPortrait(CUnit* unit);
    void Place(CVisual* v, int32_t& x, int32_t y, bool shown);
    int32_t BattleCount(const CUnit& unit) const;

    CLeader* leader_ = nullptr;
    CVisual* background_ = nullptr;
    CVisual* extra_background_ = nullptr;
    CVisual* locked_icon_ = nullptr;
    CVisual* hq_icon_ = nullptr;
    CVisual* supply_icon_ = nullptr;
    CVisual* digin_icon_ = nullptr;
    CVisual* troops_icon_ = nullptr;
    CVisual* planes_icon_ = nullptr;
    CVisual* oil_icon_ = nullptr;
    CVisual* attrition_icon_ = nullptr;
    CVisual* flag_ = nullptr;
    CVisual* prioritized_icon_ = nullptr;
    CVisual* upgrade_icon_ = nullptr;
    CVisual* reinforce_icon_ = nullptr;
    CVisual* disorganised_icon_ = nullptr;
    int32_t supply_rect_[4] = {-100, -100, -100, -100};
    int32_t transport_rect_[4] = {-100, -100, -100, -100};
    int32_t composition_rect_[4] = {-100, -100, -100, -100};
};

/** Pages 5 and 8 for the game screen. */
void RegisterUnitPages();
