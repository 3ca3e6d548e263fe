// Sidebar page 4: one land province with its picture, shields, buildings and their upgrade
// buttons, resources, manpower, revolt risk and neighbours, then the player's own units and
// production items there or a panel about the foreign controller.
#pragma once
#include <cstdint>
#include <string>

#include "ui/ListBox.h"
#include "ui/SidebarWindow.h"

class CButton;
class CCountry;
class CProvince;
class CTextButton;

class CProvinceWindow : public CSidebarWindow {
public:
    /** The cells in the order of building types 1..10. */
    static constexpr int32_t kButtonIds[11] = {0, 105, 99, 108, 97, 110, 102, 112, 114, 117, 107};

    explicit CProvinceWindow(CHumanCountry* owner);
    ~CProvinceWindow() override;

    void Activate() override;
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    const char* GetTooltipText1(int32_t px, int32_t py) override;
    const char* GetTooltipText2(int32_t px, int32_t py) override;
    /** While the player controls the shown province. */
    bool HasNavigation() override;
    /** The next or previous province of the player's controlled list, round the ends. */
    void OnForward() override { StepProvince(1); }
    void OnBack() override { StepProvince(-1); }

    void RefillUnitRows();
    void RefillItemRows();
    void RefillResearchRows(bool keepScroll);

    /** The picture file for the province: its own (mod folder, alternative map) before its
     *  terrain's; the dummy for a terrain outside 0..7. */
    static std::string ChoosePicture(const CProvince& province);
    /** The controller's research is shown: allied, its puppet master us, or a console switch. */
    bool ShowsForeignResearch(const CCountry& controller) const;
    /** The upgrade button of a building type 1..10; null outside. */
    CButton* UpgradeButton(int32_t type) const { return type >= 1 && type <= 10 ? upgrade_buttons[type] : nullptr; }

    CVisual* picture = nullptr;
    CVisual* picture_overlay = nullptr;
    CVisual* points_icon = nullptr;
    CListBox* unit_list = nullptr;
    CListBox* item_list = nullptr;
    CListBox* adjacency_list = nullptr;
    CListBox* research_list = nullptr;
    /** By building type 1..10 (slot 0 unused). */
    CVisual* building_icons[11] = {};
    CVisual* partisan_icon = nullptr;
    /** Metal, energy, oil, rare materials, manpower. */
    CVisual* resource_icons[5] = {};
    CVisual* depot_icon = nullptr;
    CVisual* beach_icon = nullptr;
    /** By building type 1..10 (slot 0 unused). */
    CButton* upgrade_buttons[11] = {};
    CButton* controller_flag = nullptr;
    CButton* owner_shield = nullptr;
    CButton* controller_shield = nullptr;
    CButton* minister_portraits[2] = {};
    CTextButton* capital_button = nullptr;
    CCountry* last_controller = nullptr;
    /** The picture file the last Activate chose. */
    std::string picture_file;

private:
    CProvince* Shown() const;
    bool PlayerControls(const CProvince& p) const;
    void HandleBuildingOrders(CKVEvent* event, int32_t& result);
    void StepProvince(int32_t direction);
    void DrawForeignPanel(CCountry& controller);
    const char* BuildingCellText(const CProvince& p, int32_t type, const char* key);
    static void Offer(CInputListener* child, CKVEvent* event, int32_t& result);
};

void RegisterProvincePage();
