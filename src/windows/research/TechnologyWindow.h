// Sidebar page 16: the research slots with their teams, the nine area buttons and the overviews
// across the top, and in the centre an overview, an area's tree with the picked technology's
// panel, or the running project of the selected team.
#pragma once
#include <cstdint>

#include "core/ObjectId.h"
#include "ui/SidebarWindow.h"

class CAbandonDoctrineDialog;
class CBrigadesOverviewPanel;
class CListBox;
class CProjectDetailPanel;
class CResearchSlotList;
class CTechApplication;
class CTechInfoPanel;
class CTechOverviewPanel;
class CTechTeam;
class CTechTreePage;
class CTextButton;
class CUnitsOverviewPanel;

/** The layout values of db\misc.txt's research section. */
bool LargeResearchLayout();
bool DetailedTechOverview();
/** At most 50. */
int32_t MaxResearchSlots();

class CTechnologyWindow : public CSidebarWindow {
public:
    explicit CTechnologyWindow(CHumanCountry* owner);
    ~CTechnologyWindow() override;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    /** The slot rows anew; the map's selected province clears. */
    void Activate() override;
    bool TakesClickAt(int32_t px, int32_t py) override { return (void)px, (void)py, true; }
    const char* GetTooltipText1(int32_t px, int32_t py) override;
    const char* GetTooltipText2(int32_t px, int32_t py) override;

    CListBox* GetSlotList();
    void RefillResearchSlots();
    /** The choice list for the slot: the current team first, then the free teams. */
    void OpenTeamChoice(CTechTeam* current, int32_t slot);
    /** A new page of the same area when one is open (no technology picked). */
    void RebuildTreePage();
    /** A slot row asks for the tree again; it is rebuilt once after the slot list drew. */
    void RequestTreeRebuild() { rebuild_pending = 1; }
    /** The technology the panels show: the project's when a detail panel is up, else the info panel's. */
    CTechApplication* GetShownTechnology() const;
    /** The team of the selected slot row; null for none. */
    CTechTeam* SelectedTeam() const;
    /** The area button's click, as the mouse makes it. */
    void ShowArea(int32_t area);
    /** The overview buttons' click: 0 general, 1 units, 2 brigades. */
    void ShowOverview(int32_t which);

    int32_t area_index = -1;
    CTextButton* overview_button = nullptr;
    CTechOverviewPanel* overview_panel = nullptr;
    CVisual* rules_overlay = nullptr;
    CVisual* background = nullptr;
    CTextButton* area_buttons[9] = {};
    CResearchSlotList* slot_list = nullptr;
    CTextButton* start_button = nullptr;
    CTextButton* cancel_button = nullptr;
    uint8_t team_choice_open = 0;
    CVisual* team_choice_background = nullptr;
    CListBox* team_choice_list = nullptr;
    CTechTreePage* tree_page = nullptr;
    CTechInfoPanel* info_panel = nullptr;
    CProjectDetailPanel* detail_panel = nullptr;
    CTextButton* abandon_button = nullptr;
    CTextButton* units_button = nullptr;
    CUnitsOverviewPanel* units_panel = nullptr;
    CTextButton* brigades_button = nullptr;
    CBrigadesOverviewPanel* brigades_panel = nullptr;
    uint8_t rebuild_pending = 0;

private:
    bool Large() const { return large; }
    bool RuleOn() const;
    CTechApplication* AbandonCandidate() const;
    void DeleteOverviews();
    void DeleteCentreForOverview();
    void PlaceButtons();
    bool large = false;
    bool detailed = false;
};

/** Page 16 for the game screen. */
void RegisterTechnologyPage();
