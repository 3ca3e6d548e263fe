/*
 * Runs the research page of the sidebar: slots on the left, area and overview buttons above, and
 * in the centre a tree, an overview or the running project of the selected team. Events pass
 * through numbered steps in a fixed order, where the first answer other than 0 closes most later
 * controls to that event, while the steps that compare the page with the country's state still
 * run. The centre panels exist only while shown, so a null pointer means "not on screen"
 * throughout. The slot selection drives the centre: selecting a team with a project replaces the
 * tree, so code that opens something else there must clear that selection first. Drawing sets the
 * places that later events and tooltips are tested against.
 */
#include "windows/research/TechnologyWindow.h"

#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "database/TechTeam.h"
#include "database/Technology.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Palette.h"
#include "graphics/Screen.h"
#include "map/WorldMap.h"
#include "ui/InputState.h"
#include "ui/ListBox.h"
#include "ui/SidebarPageMakers.h"
#include "ui/TextButton.h"
#include "windows/research/AbandonDoctrineDialog.h"
#include "windows/research/ResearchRows.h"
#include "windows/research/TechOverview.h"
#include "windows/research/TechPanels.h"
#include "windows/research/TechTree.h"

namespace {

constexpr const char* kBoldFont = "eurostilecond14bold.bmp";
constexpr const char* kPlainFont = "eurostilecond14.bmp";

// Takes the pointer by reference so that it is null afterwards; the window decides what is on
// screen by testing these pointers. A null pointer is fine, since delete ignores it.
template <class T>
void DeleteAndClear(T*& p)
{
    delete p;
    p = nullptr;
}

struct Place {
    int32_t x, y;
};

}  // namespace

bool LargeResearchLayout() { return GameConstants.research.on[5] != 0; }
// Only exactly 1 turns the detailed overview on; 2 or 0.5 leaves it off.
bool DetailedTechOverview() { return GameConstants.research.value[6] == 1.0f; }
// Clamps the configured number to 0..kResearchSlotCount, so -3 gives 0 and a number above the
// limit gives the limit.
int32_t MaxResearchSlots()
{
    const int32_t n = GameConstants.research.integer[7];
    return n < 0 ? 0 : (n > kResearchSlotCount ? kResearchSlotCount : n);
}

CTechnologyWindow::CTechnologyWindow(CHumanCountry* newOwner)
    : CSidebarWindow(newOwner), large(LargeResearchLayout()), detailed(DetailedTechOverview())
{
    CBitmapFont* bold = CFontRegistry::GetFont(kBoldFont);
    // The detailed layout has six columns of buttons and the plain one five, so the widths keep
    // the row equally long: 6 x 120 = 5 x 144 = 720 when large, 6 x 100 = 5 x 120 = 600 otherwise.
    const int32_t width = detailed ? (large ? 120 : 100) : (large ? 144 : 120);
    overview_button = new CTextButton(TextDB.GetText("TECHOVERVIEW"), bold, width);
    rules_overlay = new CVisual(large ? "gfx\\interface\\bg_technology_overlay_big.bmp"
                                      : "gfx\\interface\\bg_technology_overlay.bmp");
    background = new CVisual(large ? "gfx\\interface\\bg_technology_big.bmp" : "gfx\\interface\\bg_technology.bmp");
    background->SetPalette(::GetPalette("bg_technology.bmp"));
    for (int32_t i = 0; i < kTechAreaCount; ++i)
        area_buttons[i] = new CTextButton(TechAreaTable[i].GetName(), bold, width);
    slot_list = MaxResearchSlots() < 6 ? new CResearchSlotList(256, 800) : new CResearchSlotList(270, 686);
    start_button = new CTextButton(TextDB.GetText("STARTPROJECT"), bold, 120);
    cancel_button = new CTextButton(TextDB.GetText("CANCELPROJECT"), bold, 120);
    team_choice_background = new CVisual("gfx\\interface\\bg_teamselect.bmp");
    team_choice_list = new CListBox(232, 540, 0, 0);
    abandon_button = new CTextButton(TextDB.GetText("ABONDON_TECH"), CFontRegistry::GetFont(kPlainFont), 0);
    // These two buttons are made only in the detailed layout, so code that uses them has to test
    // detailed, or the pointer, first.
    if (detailed) {
        units_button = new CTextButton(TextDB.GetText("TECHOVERVIEWUNITS_BTN"), bold, width);
        brigades_button = new CTextButton(TextDB.GetText("TECHOVERVIEWBRIGADES_BTN"), bold, width);
    }
    for (CVisual* v : {static_cast<CVisual*>(overview_button), rules_overlay, background,
                       static_cast<CVisual*>(start_button), static_cast<CVisual*>(cancel_button),
                       team_choice_background, static_cast<CVisual*>(abandon_button)})
        v->SetTarget(CScreen::backBuffer);
    for (CTextButton* b : area_buttons)
        b->SetTarget(CScreen::backBuffer);
    for (CTextButton* b : {units_button, brigades_button})
        if (b)
            b->SetTarget(CScreen::backBuffer);
    slot_list->SetTarget(CScreen::backBuffer);
    team_choice_list->SetTarget(CScreen::backBuffer);
    // Nothing is live before the first draw places it.
    for (CTextButton* b : {start_button, cancel_button, abandon_button})
        b->SetPosition(-1000, -1000);
    // Places depend on the width of the first area button, so this has to follow the creation of
    // the buttons.
    PlaceButtons();
}

CTechnologyWindow::~CTechnologyWindow()
{
    DeleteAndClear(tree_page);
    DeleteAndClear(info_panel);
    DeleteAndClear(detail_panel);
    DeleteOverviews();
    // The lists let go of their selected row before they are deleted.
    slot_list->ForgetSelection();
    team_choice_list->ForgetSelection();
    delete slot_list;
    delete team_choice_list;
    for (CTextButton* b : area_buttons)
        delete b;
    for (CVisual* v : {static_cast<CVisual*>(overview_button), rules_overlay, background,
                       static_cast<CVisual*>(start_button), static_cast<CVisual*>(cancel_button),
                       team_choice_background, static_cast<CVisual*>(abandon_button),
                       static_cast<CVisual*>(units_button), static_cast<CVisual*>(brigades_button)})
        delete v;
}

// With the rule off, the slots, team choice, start, cancel and abandon steps are skipped in
// HandleEvent(), while areas, trees and overviews can still be browsed.
bool CTechnologyWindow::RuleOn() const { return GameRuleSwitches[kRuleTechnology] != 0; }

CListBox* CTechnologyWindow::GetSlotList() { return slot_list; }

// Null when nothing is selected and also when the selected slot has no team; callers that must
// tell these apart look at slot_list->selected.
CTechTeam* CTechnologyWindow::SelectedTeam() const
{
    const auto* row = dynamic_cast<const CResearchSlotRow*>(slot_list->selected);
    return row ? row->GetTeam() : nullptr;
}

// A running project goes before the picked technology. If the panel's project has gone, the answer
// falls back to the info panel.
CTechApplication* CTechnologyWindow::GetShownTechnology() const
{
    if (detail_panel)
        if (const CTechProject* project = detail_panel->GetProject())
            return project->application;
    return info_panel ? info_panel->GetTechnology() : nullptr;
}

// Based on the button that is down in the tree, not on the info panel, and worked out again for
// each event and draw, so it ends as soon as the tree is closed or the pick is lifted.
CTechApplication* CTechnologyWindow::AbandonCandidate() const
{
    CTechApplication* picked = tree_page ? tree_page->GetSelectedTechnology() : nullptr;
    return picked && picked->CanAbandon(owner) ? picked : nullptr;
}

void CTechnologyWindow::DeleteOverviews()
{
    DeleteAndClear(overview_panel);
    DeleteAndClear(units_panel);
    DeleteAndClear(brigades_panel);
}

void CTechnologyWindow::DeleteCentreForOverview()
{
    // A detail panel means the selected team has a project. If it stayed selected, the detail sync
    // in HandleEvent() would build the panel again and delete the overview. Without a detail panel
    // the selection is harmless and stays.
    if (detail_panel)
        slot_list->ClearSelection();
    DeleteAndClear(tree_page);
    DeleteAndClear(info_panel);
    DeleteAndClear(detail_panel);
}

void CTechnologyWindow::Activate()
{
    // The country's slots may have changed while another page was open, so the rows are made anew
    // on entry.
    RefillResearchSlots();
    MapSelectedProvince = 0;
}

void CTechnologyWindow::RefillResearchSlots()
{
    // The selection is remembered as a row number because the row objects are about to be
    // replaced; -1 matches no row.
    int32_t remembered = -1, index = 0;
    for (auto* n = slot_list->head; n; n = n->next, ++index)
        if (n->value == slot_list->selected)
            remembered = index;
    const float ratio = slot_list->GetScrollRatio();
    // Must come before the rows are deleted, as the selection points at one of them. The first
    // visible and active entries are reset below for the same reason.
    slot_list->ClearSelection();
    for (auto* n = slot_list->head; n; n = n->next)
        delete n->value;
    slot_list->RemoveAll();
    slot_list->first_visible = nullptr;
    slot_list->active = nullptr;
    if (owner) {
        // The smaller number wins: a country with 5 slots under a limit of 3 shows 3 rows.
        const int32_t count = std::min(owner->GetResearchSlotCount(), MaxResearchSlots());
        for (int32_t i = 0; i < count; ++i) {
            CObjectId id;
            owner->GetResearchSlot(&id, i);
            auto* row = new CResearchSlotRow(FindTechTeam(id), this, i);
            slot_list->AddTail(row);
            // If the remembered row no longer exists, for example row 4 when three remain, nothing
            // is selected.
            if (i == remembered)
                slot_list->SetSelected(row);
        }
    }
    slot_list->ScrollToTop();
    // The ratio can be applied only now that the new rows are in the list, so a refill during use
    // does not throw the view back to the top.
    slot_list->ScrollToRatio(ratio);
}

// Fills the list with the slot's present team first and then the country's available teams that
// sit in no slot. The rows carry the slot number, so a choice knows which slot it is for.
void CTechnologyWindow::OpenTeamChoice(CTechTeam* current, int32_t slot)
{
    team_choice_list->ClearSelection();
    for (auto* n = team_choice_list->head; n; n = n->next)
        delete n->value;
    team_choice_list->RemoveAll();
    team_choice_list->first_visible = nullptr;
    team_choice_list->active = nullptr;
    if (current && !current->GetId().IsNull())
        team_choice_list->AddTail(new CTeamChoiceRow(current, slot));
    if (owner)
        for (auto* n = owner->tech_teams.head; n; n = n->next) {
            CTechTeam* team = n->value;
            // Teams already in a slot are left out, which also keeps a current team that sits in
            // one from being listed twice.
            if (team && !team->IsInResearchSlot() && team->IsAvailable() && !team->GetId().IsNull())
                team_choice_list->AddTail(new CTeamChoiceRow(team, slot));
        }
    // With no rows the choice stays closed. An open one blocks the slot list and the start button,
    // and an empty list would offer no row to close it with.
    team_choice_open = team_choice_list->head ? 1 : 0;
    if (team_choice_open)
        team_choice_list->ScrollToTop();
}

// Needed after a change of research state, because the buttons read it only when built. The pick
// is not carried over to the new page, but the info panel stays as it was.
void CTechnologyWindow::RebuildTreePage()
{
    if (!tree_page)
        return;
    // Copied first, since the page that holds it is deleted on the next line.
    const int32_t branch = tree_page->branch;
    DeleteAndClear(tree_page);
    tree_page = new CTechTreePage(branch);
}

void CTechnologyWindow::ShowArea(int32_t area)
{
    area_index = area;
    DeleteAndClear(tree_page);
    tree_page = new CTechTreePage(area);
    // As with the overviews, a team with a project must not stay selected, or the next event would
    // put its detail panel in the tree's place. The info panel is left alone and keeps its
    // technology until another is picked.
    if (detail_panel)
        slot_list->ClearSelection();
    DeleteAndClear(detail_panel);
    DeleteOverviews();
}

// Clears the centre and opens one overview: 1 is units, 2 is brigades, and anything else is the
// general one, as are 1 and 2 outside the detailed layout.
void CTechnologyWindow::ShowOverview(int32_t which)
{
    DeleteCentreForOverview();
    DeleteOverviews();
    if (which == 1 && detailed)
        units_panel = new CUnitsOverviewPanel();
    else if (which == 2 && detailed)
        brigades_panel = new CBrigadesOverviewPanel();
    else
        overview_panel = new CTechOverviewPanel();
}

// r holds the answer so far. Steps that ask a control mostly wait for r to be 0, whereas the slot
// resync, the detail sync and the check for a new pick run whatever r is, so the page keeps up
// with the country even on events that were taken.
int32_t CTechnologyWindow::HandleEvent(CKVEvent* event)
{
    // The country forgot a technology: the tree's pictures are of the old state.
    if (event && event->GetType() == _CKVEVT_REMOVE_TECH_) {
        RebuildTreePage();
        return 0;
    }
    const bool rule = RuleOn();
    int32_t r = 0;
    // 1. Abandon.
    if (rule)
        if (CTechApplication* doctrine = AbandonCandidate()) {
            r = abandon_button->HandleEvent(event);
            // The clicked flag alone is not enough: the action waits for the release of the left
            // mouse button, as it does for the other buttons below.
            if (abandon_button->clicked && ui::EventType(event) == _CKVEVT_MOUSELBUP_)
                new CAbandonDoctrineDialog(doctrine);
        }
    // 2. Team choice.
    if (rule && team_choice_open && r == 0) {
        r = team_choice_list->HandleEvent(event);
        // A choice closes the list and turns the answer into 3. As that is not 0, the same click
        // does not go on to the slot list, which the closed choice has just uncovered.
        if (r == 1) {
            team_choice_open = 0;
            r = 3;
        }
    }
    // 3. Slot resync.
    if (rule && owner) {
        const int32_t n = std::min(owner->GetResearchSlotCount(), MaxResearchSlots());
        // A different number of rows is enough for a refill; otherwise the teams are compared slot
        // by slot up to the first difference. Refilling only then avoids making new rows on each
        // event.
        bool differs = slot_list->GetCount() != n;
        auto* node = slot_list->head;
        for (int32_t i = 0; i < n && node && !differs; ++i, node = node->next) {
            CObjectId id;
            owner->GetResearchSlot(&id, i);
            const CTechTeam* team = FindTechTeam(id);
            // The cast relies on RefillResearchSlots() being the one place that fills this list,
            // with slot rows alone.
            const CTechTeam* shown = static_cast<CResearchSlotRow*>(node->value)->GetTeam();
            differs = team != shown;
        }
        if (differs)
            RefillResearchSlots();
    }
    // 4. Info panel and start button.
    bool started = false;
    if (info_panel) {
        if (r == 0)
            r = info_panel->HandleEvent(event);
        if (rule && r == 0) {
            // The button is enabled first and disabled again if a condition fails, so its state
            // follows the present pick and selection. It needs a researchable technology, a
            // selected slot with a team, and no open team choice.
            start_button->Enable();
            const CTechApplication* tech = info_panel->GetTechnology();
            CTechTeam* team = SelectedTeam();
            if (!tech || tech->GetResearchState(owner) != kResearchable || !slot_list->selected || !team ||
                team_choice_open) {
                if (start_button->IsDown())
                    start_button->SetUp();
                start_button->Disable();
            }
            r = start_button->HandleEvent(event);
            // The event is passed on even when the button has just been disabled, so the disabled
            // flag is tested again before a project is sent.
            if (start_button->clicked && !start_button->disabled && ui::EventType(event) == _CKVEVT_MOUSELBUP_ &&
                tech && team && owner) {
                owner->SendStartProject(tech->CRegisteredReceiver::GetId(), team->GetId());
                // Remembered for the cancel step, so the release that starts a project cannot also
                // cancel one.
                started = true;
            }
        }
    }
    // 5. Detail sync.
    if (rule) {
        // Makes the centre agree with the selected slot. No selection or an idle team removes the
        // detail panel; a team with a project gets one in place of the tree, info panel and
        // overviews.
        if (!slot_list->selected) {
            DeleteAndClear(detail_panel);
        } else {
            CTechTeam* team = SelectedTeam();
            CTechProject* project = team ? team->project : nullptr;
            if (project) {
                const CTechProject* shown = detail_panel ? detail_panel->GetProject() : nullptr;
                // A panel already showing this project is kept, so it is not rebuilt on each
                // event; a null from a vanished project counts as different.
                if (shown != project) {
                    DeleteAndClear(detail_panel);
                    detail_panel = new CProjectDetailPanel(project);
                    DeleteAndClear(tree_page);
                    DeleteAndClear(info_panel);
                    DeleteOverviews();
                }
            } else {
                DeleteAndClear(detail_panel);
            }
        }
    }
    // 6. Overview buttons.
    if (r == 0) {
        r = overview_button->HandleEvent(event);
        // Opening an overview deletes the tree, the info panel and the detail panel in the middle
        // of the event, which is why the later steps test those pointers again.
        if (overview_button->clicked && ui::EventType(event) == _CKVEVT_MOUSELBUP_)
            ShowOverview(0);
    }
    if (detailed && r == 0) {
        r = units_button->HandleEvent(event);
        if (units_button->clicked && ui::EventType(event) == _CKVEVT_MOUSELBUP_)
            ShowOverview(1);
    }
    if (detailed && r == 0) {
        r = brigades_button->HandleEvent(event);
        if (brigades_button->clicked && ui::EventType(event) == _CKVEVT_MOUSELBUP_)
            ShowOverview(2);
    }
    // 7. The slot list.
    if (rule && r == 0 && !team_choice_open)
        r = slot_list->HandleEvent(event);
    // 8. Area buttons.
    for (int32_t i = 0; i < kTechAreaCount && r == 0; ++i) {
        r = area_buttons[i]->HandleEvent(event);
        // An area button builds its tree at once, so the tree step below already sees the new page
        // in the same event.
        if (area_buttons[i]->clicked && ui::EventType(event) == _CKVEVT_MOUSELBUP_)
            ShowArea(i);
    }
    // 9. The tree page.
    if (tree_page) {
        if (r == 0)
            r = tree_page->HandleEvent(event);
        // Checked even if the event was answered, since the tree's own click gives such an answer.
        // With no pick the info panel stays, so unpicking a button does not close it.
        if (CTechApplication* picked = tree_page->GetSelectedTechnology())
            if (!info_panel || info_panel->GetTechnology() != picked) {
                DeleteAndClear(info_panel);
                info_panel = new CTechInfoPanel(picked);
            }
    }
    // 10. Detail panel and cancel button.
    if (rule && detail_panel) {
        // An answer of 1 means the project has gone. It only removes the panel and is not copied
        // to r, so the event goes on.
        if (r == 0 && detail_panel->HandleEvent(event) == 1)
            DeleteAndClear(detail_panel);
        const int32_t answer = cancel_button->HandleEvent(event);
        // Only an answer other than 0 replaces r, so an idle cancel button does not wipe out an
        // earlier one.
        if (answer)
            r = answer;
        // The panel is tested again because the lines above may have deleted it.
        if (cancel_button->clicked && ui::EventType(event) == _CKVEVT_MOUSELBUP_ && !started && detail_panel)
            if (CTechProject* project = detail_panel->GetProject()) {
                owner->SendCancelProject(project->GetId());
                // The panel is closed at once, without waiting for the project to disappear; if
                // the project is still there at a later event, the detail sync shows it again.
                DeleteAndClear(detail_panel);
            }
    }
    // 11. The base page.
    if (r == 0)
        r = CSidebarWindow::HandleEvent(event);
    return r;
}

void CTechnologyWindow::PlaceButtons()
{
    const int32_t w = area_buttons[0]->GetWidth();
    const int32_t x0 = large ? 298 : 348, y1 = large ? 88 : 112, y2 = large ? 112 : 136;
    // Areas 0 to 3 fill the upper row and the rest start again at x0 below. In the large plain
    // layout, with w 144, area 3 is at 298 + 432 = 730, 88 and area 8 at 298 + 576 = 874, 112.
    for (int32_t i = 0; i < kTechAreaCount; ++i)
        area_buttons[i]->SetPosition(i < 4 ? x0 + i * w : x0 + (i - 4) * w, i < 4 ? y1 : y2);
    if (detailed) {
        // The overview button takes the fifth column above the last area, and the other two share
        // a sixth. With w 120 in the large layout these columns start at 778 and 898.
        overview_button->SetPosition(x0 + 4 * w, y1);
        units_button->SetPosition(x0 + 5 * w, y1);
        brigades_button->SetPosition(x0 + 5 * w, y2);
    } else {
        // The same fifth column in fixed numbers: 298 + 4 x 144 = 874 and 348 + 4 x 120 = 828.
        overview_button->SetPosition(large ? 874 : 828, large ? 88 : 112);
    }
}

// Draws from back to front, so the order decides what covers what. Buttons without a use at the
// moment are moved to -1000, -1000, where the mouse cannot hit them.
int32_t CTechnologyWindow::Draw(int32_t argument)
{
    CSidebarWindow::Draw(argument);
    background->DrawAt(large ? 2 : 48, large ? 72 : 96);
    slot_list->SetPosition(large ? 6 : 64, large ? 76 : 112);
    slot_list->Draw(0);
    // A row that found its team idle asked for the tree once; it is rebuilt here, not inside the row.
    if (rebuild_pending) {
        // Cleared before the rebuild, and cleared even without a tree, so an old request does not
        // rebuild a page opened later.
        rebuild_pending = 0;
        if (tree_page)
            RebuildTreePage();
    }
    PlaceButtons();
    for (CTextButton* b : area_buttons)
        b->Draw(0);
    overview_button->Draw(0);
    if (detailed) {
        units_button->Draw(0);
        brigades_button->Draw(0);
    }
    // Drawn after the slot list and at the same corner, so it covers the slots while a team is
    // chosen.
    if (team_choice_open) {
        team_choice_background->DrawAt(large ? 2 : 48, large ? 72 : 96);
        team_choice_list->SetPosition(large ? 18 : 64, large ? 88 : 112);
        team_choice_list->Draw(0);
    }
    const Place centre = large ? Place{302, 152} : Place{368, 176};
    for (CVisual* panel : {static_cast<CVisual*>(overview_panel), static_cast<CVisual*>(units_panel),
                           static_cast<CVisual*>(brigades_panel)})
        if (panel) {
            panel->SetPosition(centre.x, centre.y);
            panel->Draw(0);
        }
    if (tree_page) {
        tree_page->SetPosition(large ? 314 : 368, large ? 154 : 176);
        tree_page->Draw(0);
    }
    // Start and abandon share this place. Abandon is drawn later and handled earlier, so it goes
    // first when both are there.
    const Place startAt = large ? Place{490, 720} : Place{544, 676};
    if (info_panel) {
        info_panel->SetPosition(large ? 322 : 368, large ? 662 : 638);
        info_panel->Draw(0);
        // The button appears only with a slot to use and no running project on display.
        if (slot_list->selected && !detail_panel) {
            start_button->SetPosition(startAt.x, startAt.y);
            start_button->Draw(0);
        } else {
            start_button->SetPosition(-1000, -1000);
        }
    } else {
        start_button->SetPosition(-1000, -1000);
    }
    if (detail_panel) {
        detail_panel->SetPosition(large ? 322 : 368, 176 - (large ? 24 : 0));
        detail_panel->Draw(0);
        cancel_button->SetPosition(384, large ? 252 : 240);
        cancel_button->Draw(0);
    } else {
        cancel_button->SetPosition(-1000, -1000);
    }
    // Drawn after the panels so that it lies over them while the rule is off.
    if (!RuleOn())
        rules_overlay->DrawAt(large ? 4 : 50, large ? 72 : 96);
    if (AbandonCandidate()) {
        abandon_button->DrawAt(startAt.x, startAt.y);
    } else {
        abandon_button->SetPosition(-1000, -1000);
    }
    return 0;
}

// The first hit wins, so the order settles overlaps: lists, tree, start and cancel, the upper
// buttons, then the panels. The returned text belongs to whoever supplied it.
const char* CTechnologyWindow::GetTooltipText1(int32_t px, int32_t py)
{
    const bool rule = RuleOn();
    if (rule) {
        if (team_choice_open && team_choice_list->ContainsPoint(px, py))
            return team_choice_list->GetTooltipText1(px, py);
        if (!team_choice_open && slot_list->ContainsPoint(px, py))
            return slot_list->GetTooltipText1(px, py);
    }
    if (tree_page && tree_page->HitTestPixel(px, py))
        return tree_page->GetTooltipText(px, py);
    if (rule) {
        if (info_panel && start_button->HitTestPixel(px, py)) {
            const CTechApplication* tech = info_panel->GetTechnology();
            // A technology that has gone gives -1, which matches no case, so the search goes on to
            // the controls below.
            switch (tech ? tech->GetResearchState(owner) : -1) {
            case kResearchable: return TextDB.GetText("TWIN_IRO_0");
            case kResearchKnown: return TextDB.GetText("TWIN_IRO_1");
            case kResearchDeactivated: return TextDB.GetText("TWIN_IRO_6");
            case kResearchRequirementMissing: return TextDB.GetText("TWIN_IRO_4");
            case kResearchRunning: return TextDB.GetText("TWIN_IRO_5");
            default: break;
            }
        }
        if (detail_panel && cancel_button->HitTestPixel(px, py))
            return TextDB.GetText("CANCELPROJ_IRO");
    }
    for (int32_t i = 0; i < kTechAreaCount; ++i)
        if (area_buttons[i]->HitTestPixel(px, py))
            return TechAreaTable[i].desc ? TechAreaTable[i].desc : "";
    if (detailed) {
        if (overview_button->HitTestPixel(px, py))
            return TextDB.GetText("OVERVIEWBUTTON2_IRO");
        if (units_button->HitTestPixel(px, py))
            return TextDB.GetText("OVERVIEWUNITSBUTTON_IRO");
        if (brigades_button->HitTestPixel(px, py))
            return TextDB.GetText("OVERVIEWBRIGADESSBUTTON_IRO");
    } else if (overview_button->HitTestPixel(px, py)) {
        return TextDB.GetText("OVERVIEWBUTTON_IRO");
    }
    // The info panel gets every point not matched above, so the text about the disabled rule can
    // appear only while no info panel is open.
    if (info_panel)
        return info_panel->GetTooltipText(px, py);
    if (!rule)
        return TextDB.GetText("RULES_TEC_DISABLED_IRO");
    return detail_panel ? detail_panel->GetTooltipText(px, py) : nullptr;
}

// Tests the lists and the tree in the same order as GetTooltipText1(), so both tooltips speak of
// the same thing. The buttons have no long text and are not tested.
const char* CTechnologyWindow::GetTooltipText2(int32_t px, int32_t py)
{
    const bool rule = RuleOn();
    if (rule) {
        if (team_choice_open && team_choice_list->ContainsPoint(px, py))
            return team_choice_list->GetTooltipText2(px, py);
        if (!team_choice_open && slot_list->ContainsPoint(px, py))
            return slot_list->GetTooltipText2(px, py);
    }
    if (tree_page && tree_page->HitTestPixel(px, py))
        return tree_page->GetTooltipDescription(px, py);
    if (info_panel)
        return nullptr;
    if (!rule)
        return TextDB.GetText("RULES_TEC_DISABLED_DRO");
    return nullptr;
}

namespace {
CSidebarWindow* MakeTechnologyPage(CHumanCountry* owner) { return new CTechnologyWindow(owner); }
}  // namespace

// Ties page number 16 to a function that makes a new window at each call, so this has to run
// before that page is asked for.
void RegisterTechnologyPage() { RegisterSidebarPageMaker(16, MakeTechnologyPage); }
