// Sidebar page 23: the diplomacy page's country list and shields, the espionage missions toward the
// shown country with their chance and cost, the mission's dialog, what our spies know of the
// country, and the automatic espionage settings.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "country/prefs/AIPrefsSections.h"
#include "ui/ListBox.h"
#include "ui/SidebarWindow.h"

class CButton;
class CCountry;
class CCountryShieldPlate;
class CRelationList;
class CSlider;
class CSpyActionDialog;
class CTextButton;
struct CSpyAction;

/** One espionage mission of the list; grey while the player may not start it. */
class CSpyActionRow : public CListItem {
public:
    CSpyActionRow(uint32_t code, const char* text, uint32_t target, bool enabled, CListBox* list);
    ~CSpyActionRow() override;
    CSpyActionRow(const CSpyActionRow&) = delete;
    CSpyActionRow& operator=(const CSpyActionRow&) = delete;
    int32_t Draw(int32_t argument) override;
    int32_t GetHeight() const override { return 20; }
    int32_t GetWidth() const override { return 148; }
    uint32_t code = 0;
    uint8_t enabled = 0;
    char text[128] = {};
    uint32_t target = 0;
    CVisual* highlight = nullptr;
    CListBox* list = nullptr;
};

/** The estimated divisions of a country by base type 0..30 and the level each is known at. */
struct CSpyEstimates {
    uint32_t unitCounts[31] = {};
    uint32_t unitLevels[31] = {};
};

class CIntelligenceWindow : public CSidebarWindow {
public:
    explicit CIntelligenceWindow(CHumanCountry* owner);
    ~CIntelligenceWindow() override;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    /** After the diplomacy page its country, else the selected province's controller (its owner
     *  at the owner's capital), else the own country; the province selection clears. */
    void Activate() override;
    void SetCountry(CCountry* country) override { SelectCountry(country); }
    bool TakesClickAt(int32_t px, int32_t py) override { return (void)px, (void)py, true; }
    const char* GetTooltipText1(int32_t px, int32_t py) override;
    const char* GetTooltipText2(int32_t px, int32_t py) override;

    /** Null shows the player's own country. */
    void SelectCountry(CCountry* country);
    CCountry* GetSelectedCountry() const;
    void SelectFilterTab(int32_t tab);
    /** The country ids the list holds, in its order. */
    std::vector<uint32_t> ListedCountries() const;
    /** The mission codes the list offers, in order, and whether each is open. */
    std::vector<uint32_t> OfferedMissions() const;
    std::vector<bool> OpenMissions() const;
    /** Null for a code above 10. */
    const char* GetMissionExplanation(uint32_t code);
    /** Rolls on this machine and sends the mission's requests toward the shown country. */
    void PostMission(uint32_t code, uint32_t area, uint32_t position);
    void RefillResearchPlates();
    void RefillSpyReport();
    /** The texts the report and the notice were filled with, unwrapped (tests and logs). */
    std::vector<std::string> report_texts;
    std::vector<std::string> notice_texts;
    /** Where the OK and CANCEL buttons go under a dialog of that height. */
    static void ButtonRowFor(int32_t height, bool wide, int32_t& okX, int32_t& cancelX, int32_t& rowY);
    /** The panel's reset: after a country change and while a dialog is open. */
    void ResetPanel();

    CVisual* intelligence_frame = nullptr;
    CVisual* diplomacy_frame = nullptr;
    CVisual* background = nullptr;
    uint32_t selected_country = 0;
    CCountryShieldPlate* selected_shield = nullptr;
    CListBox* country_list = nullptr;
    CButton* filter_tabs[12] = {};
    int32_t chosen_tab = 0;
    CCountryShieldPlate* own_shield = nullptr;
    CListBox* mission_list = nullptr;
    CSpyActionDialog* mission_dialog = nullptr;
    CTextButton* ok_button = nullptr;
    CTextButton* cancel_button = nullptr;
    CRelationList* relation_list = nullptr;
    CListBox* research_plates = nullptr;
    CSpyEstimates estimates;
    CListBox* report_list = nullptr;
    CListBox* notice_list = nullptr;
    bool report_expired = false;

    // The automatic espionage panel.
    static constexpr int32_t kSliderCount = 14;
    static constexpr int32_t kPanelButtonCount = 9;
    /** The panel's buttons in the order the window builds them. */
    enum PanelButton : int32_t {
        kEditDefault,
        kApplyToAll,
        kRemoveAll,
        kAddCountry,
        kRemoveCountry,
        kSetToDefault,
        kApply,
        kEdit,
        kInfo,
    };
    CSlider* settings_sliders[kSliderCount] = {};
    CTextButton* panel_buttons[kPanelButtonCount] = {};
    /** Enable, apply, edit. */
    CButton* check_boxes[3] = {};
    bool editing_default = false;
    bool info_mode = true;
    bool settings_dirty = false;
    CAISpyPrefsEntry working_entry;
    float funding_value = 0.0f;
    float activity_value = 0.0f;

    /** The panel's step of the event handler, with the running result. */
    void HandlePanel(CKVEvent* event, int32_t& r);
    void DrawPanel();
    /** A panel button's action, as a click on it does. */
    void PressPanelButton(int32_t button);
    /** 504 to the own country: the target, the 14 values in the payload's order, funding, activity. */
    void SendSpySettings(uint32_t target, const float values[14], float funding, float activity);
    /** 503 to the own country. */
    void SendSpyRemoval(uint32_t target);

private:
    void BuildPanel();
    /** The check box takes its switch's state. */
    void SyncCheckBox(int32_t k);
    void DeletePanel();
    /** Every slider, panel button and check box off screen, before the panel places what it shows. */
    void HidePanel();
    const char* PanelTooltip(int32_t px, int32_t py, bool second);
    void BuildTab(int32_t tab);
    void CloseDialog();
    CCountry* Player() const;
    void BuildReport(CCountry& player, CCountry& shown);
    void SendPendingSettings();
    void PlaceSettings(CCountry& player, CCountry& shown, bool own);
};

/** The chance the local player has for a mission on a country; 0 without a player. */
int32_t PlayerSpyChance(uint32_t code, uint32_t target);

/** Page 23 for the game screen. */
void RegisterIntelligencePage();
