// Sidebar page 22: the country list under twelve filter tabs, the shown country's shield, the
// diplomatic actions toward it, open or grey, and the confirmation dialog of the chosen action.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/Button.h"
#include "ui/ListBox.h"
#include "ui/SidebarWindow.h"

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
    bool KeepsOnTab(const CCountry& country, int32_t tab) const;
    CCountry* Player() const;
};

/** Page 22 for the game screen. */
void RegisterDiplomacyPage();
