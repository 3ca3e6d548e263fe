// Sidebar page 22: the country list under twelve filter tabs, the shown country's shield, the
// diplomatic actions toward it, open or grey, and the confirmation dialog of the chosen action.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/Button.h"
#include "ui/ListBox.h"
#include "ui/SidebarWindow.h"

class CAlliance;
class CCountry;
class CDiplomaticActionDialog;
class CGovernmentPlates;
class CPoliticsTab;
class CRelationList;
class CTextButton;

/** A country's shield as a button, with its name, ideology, our relation and its belligerence. */
class CCountryShieldPlate : public CButton {
public:
    explicit CCountryShieldPlate(uint32_t country);
    int32_t Draw(int32_t argument) override;
    uint32_t country_id = 0;
};

/** One row of a country list: the waving flag and the name. */
class CCountryPlate : public CListItem {
public:
    CCountryPlate(uint32_t country, CListBox* list);
    ~CCountryPlate() override;
    CCountryPlate(const CCountryPlate&) = delete;
    CCountryPlate& operator=(const CCountryPlate&) = delete;
    int32_t Draw(int32_t argument) override;
    int32_t GetHeight() const override { return 24; }
    int32_t GetWidth() const override { return 224; }
    const char* GetTooltipText1(int32_t px, int32_t py) override;
    uint32_t country_id = 0;
    CVisual* flag = nullptr;
    CVisual* highlight = nullptr;
    CListBox* list = nullptr;
};

// The country list under twelve filter tabs that the diplomacy and the intelligence page share.
// Each page decides the targets tab (8) itself; the other eleven let the same countries through.
constexpr int32_t kCountryTabCount = 12;
constexpr int32_t kCountryTargetsTab = 8;

/** The standing alliance of tabs 1..3; null for the others. */
CAlliance* CountryTabFaction(int32_t tab);
/** The tab's button at its place, labelled by its key or by its alliance's name (into label). */
CButton* MakeCountryTab(int32_t tab, std::string* label);
/** Where the tab's button is drawn. */
void CountryTabPlace(int32_t tab, int32_t& px, int32_t& py);
/** Whether a tab other than the targets tab lets the country through for the player. */
bool PassesCountryTab(const CCountry* player, const CCountry& country, int32_t tab);
/** The list anew: a plate per real country that passes, by name without regard to case (equal
 *  names in slot order), at the scroll ratio it had, with the shown country's plate selected. */
void FillCountryPlates(CListBox* list, uint32_t shown, const std::function<bool(const CCountry&)>& passes);
/** The country a page opened from elsewhere shows: the selected map province's controller, its
 *  owner when it is the owner's capital; null (the player's own) without a controlled province. */
CCountry* CountryOfSelectedProvince();
/** Selects the shown country's plate, the first when several, none when it is not listed. */
void SelectCountryPlate(CListBox* list, uint32_t shown);
/** The countries of the list's plates, in its order. */
std::vector<uint32_t> CountryPlateIds(const CListBox& list);

/** One diplomatic action; grey while the player may not take it. */
class CDiplomaticActionRow : public CListItem {
public:
    CDiplomaticActionRow(uint32_t code, const char* text, uint32_t target, bool available, CListBox* list);
    ~CDiplomaticActionRow() override;
    CDiplomaticActionRow(const CDiplomaticActionRow&) = delete;
    CDiplomaticActionRow& operator=(const CDiplomaticActionRow&) = delete;
    int32_t Draw(int32_t argument) override;
    int32_t GetHeight() const override { return 24; }
    int32_t GetWidth() const override { return 148; }
    uint32_t action_code = 0;
    uint8_t available = 0;
    char text[128] = {};
    uint32_t target = 0;
    CVisual* highlight = nullptr;
    CListBox* list = nullptr;
};

class CDiplomacyWindow : public CSidebarWindow {
public:
    explicit CDiplomacyWindow(CHumanCountry* owner);
    ~CDiplomacyWindow() override;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    /** The opening rule: after the intelligence page its country, else the selected province's
     *  controller (its owner at the owner's capital), else the own country; the selection clears. */
    void Activate() override;
    void SetCountry(CCountry* country) override { SelectCountry(country); }
    void ShowCountryAgain() override { SelectCountry(GetSelectedCountry()); }
    bool TakesClickAt(int32_t px, int32_t py) override { return (void)px, (void)py, true; }
    const char* GetTooltipText1(int32_t px, int32_t py) override;
    const char* GetTooltipText2(int32_t px, int32_t py) override;

    /** Null shows the player's own country. */
    void SelectCountry(CCountry* country);
    CCountry* GetSelectedCountry() const;
    void SelectFilterTab(int32_t tab);
    /** The country ids tab n keeps, in the list's order. */
    std::vector<uint32_t> ListedCountries() const;
    void RefillActionList();
    /** The action codes the list offers now, in order. */
    std::vector<uint32_t> OfferedActions() const;
    /** Sends the confirmed action toward the shown country; nothing when the dialog cannot confirm. */
    void PerformAction(uint32_t code);
    /** Where the OK and CANCEL buttons go under the open dialog. */
    static void ButtonRowFor(const CDiplomaticActionDialog& dialog, int32_t& okX, int32_t& cancelX, int32_t& rowY);
    /** The action's explanation toward the shown country; null for none. */
    const char* GetActionExplanation(uint32_t code);

    CVisual* politics_frame = nullptr;
    CVisual* diplomacy_frame = nullptr;
    CVisual* background = nullptr;
    uint32_t selected_country = 0;
    CCountryShieldPlate* selected_shield = nullptr;
    CListBox* country_list = nullptr;
    CButton* filter_tabs[12] = {};
    std::string tab_labels[12];
    int32_t chosen_tab = 0;
    CCountryShieldPlate* own_shield = nullptr;
    CListBox* action_list = nullptr;
    CDiplomaticActionDialog* action_dialog = nullptr;
    CTextButton* ok_button = nullptr;
    CTextButton* cancel_button = nullptr;
    CRelationList* relation_list = nullptr;
    CPoliticsTab* politics = nullptr;
    CGovernmentPlates* government = nullptr;

private:
    void BuildTab(int32_t tab);
    void DeleteRows(CListBox* list);
    void CloseDialog();
    CCountry* Player() const;
};

/** Page 22 for the game screen. */
void RegisterDiplomacyPage();
