// Sidebar page 15: the production queue, the country's stocks and IC, the budget sliders that
// divide the IC between five uses, the convoys, trade agreements and depots, and the panels on
// which divisions, brigades, buildings and convoy ships are composed and ordered. The page reads
// the world afresh and changes it only through requests.
#pragma once
#include <cstdint>

#include "core/GameDate.h"
#include "core/ObjectId.h"
#include "ui/ListBox.h"
#include "ui/SidebarWindow.h"

class CAutomationWindow;
class CConvoysWindow;
class CButton;
class CCountry;
class CSlider;
class CTextButton;

/** The production lines rule (economy 79 not 0): the line controls and the wider rows. */
bool ProductionLinesOn();

class CProductionWindow : public CSidebarWindow {
public:
    explicit CProductionWindow(CHumanCountry* owner);
    ~CProductionWindow() override;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    /** Sliders from the shares, the lists rebuilt, the queue panel. */
    void Activate() override;
    /** The budget goes out when production is allowed. */
    void Refill() override;
    bool TakesClickAt(int32_t px, int32_t py) override { return (void)px, (void)py, true; }
    const char* GetTooltipText1(int32_t px, int32_t py) override;
    const char* GetTooltipText2(int32_t px, int32_t py) override;
    /** The menu of the trade agreement row under the point; 0 anywhere else. */
    int32_t OnRightClick(int32_t px, int32_t py) override;

    void RefillQueueList();
    void RefillTradeAgreementList();
    void RefillDepotList();
    void RefillConvoyList();
    void FillModelList();
    /** A fresh convoys window with the convoy's edit window; a gone convoy is refused. */
    bool OpenConvoyForEditing(const CObjectId& convoy);
    /** The unit panel for category 0 land, 1 air, 2 naval, 3 brigades. */
    void OpenUnitPanel(int32_t category);
    void SelectBuildingCategory(int32_t category);
    void ShowQueuePanel();
    /** Model, days, daily IC and manpower of one unit from the selected model and ticked brigades. */
    void UpdateUnitOrder();
    /** One start-development request per run. */
    void OrderUnits();
    void OrderBuildings();
    /** 0 green, 1 yellow, 2 red. */
    int32_t OrderLight() const;
    /** The change applied: 0 on a locked slider, else within 0..1000. */
    float AdjustSlider(int32_t slider, float change);
    /** The sum back to 1000 after the moved sliders changed. */
    void BalanceSliders(const bool moved[5], const bool held[5]);
    void SendBudget();
    const char* GetSliderText(int32_t slider);
    /** The IC the supplies need: the day's need less what comes in otherwise, by what one IC makes. */
    float SuppliesNeedIC() const;

    /** The queue's unfinished items in order, as the rows should stand. */
    int32_t CountUnfinished() const;
    bool QueueListStale() const;
    int32_t CountQualifyingTreaties() const;
    int32_t CountDepotRows() const;

    static constexpr int32_t kSliders = 5;
    static constexpr int32_t kBrigadeSlots = 140;

    CVisual* background = nullptr;
    CVisual* overlay = nullptr;
    CVisual* unit_background = nullptr;
    CVisual* building_background = nullptr;
    CVisual* building_picture = nullptr;
    CVisual* preview_frame = nullptr;
    CVisual* model_picture = nullptr;
    CVisual* resource_icons[8] = {};
    CVisual* status_lights[3] = {};
    /** Land, air, naval. */
    CButton* large_plates[3] = {};
    /** Brigades, air base, naval base. */
    CButton* medium_plates[3] = {};
    /** Anti-air, radar, reactor, rocket site, transports, escorts. */
    CButton* small_plates[6] = {};
    CTextButton* start_button = nullptr;
    CTextButton* close_button = nullptr;
    CTextButton* auto_button = nullptr;
    CButton* convoys_button = nullptr;
    CButton* count_plus = nullptr;
    CButton* count_minus = nullptr;
    CButton* runs_plus = nullptr;
    CButton* runs_minus = nullptr;
    CSlider* sliders[kSliders] = {};
    CButton* priority_buttons[kSliders] = {};
    CButton* include_buttons[kSliders] = {};
    CButton* auto_sliders_button = nullptr;
    CButton* energy_to_oil_button = nullptr;
    CVisual* brigade_icons[kBrigadeSlots] = {};
    CButton* brigade_boxes[kBrigadeSlots] = {};
    uint8_t ticked_by_type[kBrigadeSlots] = {};
    CListBox* depot_list = nullptr;
    CListBox* convoy_list = nullptr;
    CListBox* trade_list = nullptr;
    CListBox* model_list = nullptr;
    CListBox* queue_list = nullptr;

    uint8_t queue_panel = 1;
    uint8_t unit_panel = 0;
    uint8_t building_panel = 0;
    int32_t unit_category = 0;
    int32_t building_category = 3;
    int32_t division_type = 0;
    int32_t brigade_type = 0;
    int32_t model = 0;
    int32_t count = 1;
    int32_t runs = 1;
    int32_t reactors_ordered = 0;
    int32_t rockets_ordered = 0;
    int32_t days = 0;
    CGameDate completion;
    float daily_ic = 0.0f;
    float unit_manpower = 0.0f;
    float queue_daily_ic = 0.0f;
    uint8_t budget_changed = 0;
    uint8_t knob_held = 0;
    /** What the preview shows, to replace it and clear the ticks when the selection changes. */
    int32_t shown_type = -1;
    int32_t shown_model = -1;
    int32_t shown_brigade = -1;
    /** Null while closed. */
    CAutomationWindow* automation_window = nullptr;
    CConvoysWindow* convoys_window = nullptr;
    /** Deletes the pop-ups; the page's leaving and its destructor call it. */
    void ClosePopups();

private:
    void HandleSliders(CKVEvent* event, int32_t& r);
    void HandleAutoButtons(CKVEvent* event, int32_t& r);
    void HandleOrderPanel(CKVEvent* event, int32_t& r);
    void UpdatePlates();
    void PlaceBrigadeBoxes();
    void DrawPlates();
    void DrawUnitPanel();
    void DrawBuildingPanel();
    void DrawBudgetPanel();
    void DrawResourcePanel();
    void DrawRightColumn();
    void CountOrderedBuildings();
    /** The plus or minus of count or runs by the keys, clamped and capped. */
    void StepOrderValue(int32_t& value, bool plus);
    /** The room for reactors or rocket sites; -1 for any other order. */
    int32_t BuildingCap() const;
    int32_t RightColumnX() const;
    /** Over a building plate the province-building rule takes away while the country could build it. */
    bool OverRuledPlate(int32_t px, int32_t py);
    /** The brigade boxes' and icons' and the model picture's texts; null elsewhere or off the unit panel. */
    const char* GetUnitPanelTooltip(int32_t px, int32_t py, bool longText);
};

/** Page 15 for the game screen. */
void RegisterProductionPage();
