// What the game screen's interface buttons do: sidebar pages, map modes, zoom, the selection, the
// pause request, the path arrows; and where the buttons stand for the page shown.
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "gamescreen/buttons/ButtonLayout.h"
#include "gamescreen/menu/InGameMenu.h"
#include "gamescreen/menu/PauseDisplay.h"
#include "gamescreen/menus/UnitMarkers.h"
#include "map/Construction.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "net/DirectPlaySession.h"
#include "scenario/GameSession.h"
#include "units/Unit.h"

namespace {

struct ButtonMapModeRow {
    int32_t id;
    int32_t mode;
    bool viewsOwnCountry;
};
constexpr ButtonMapModeRow kButtonMapModeRows[] = {
    {BUTTON_MAPMODE_POLITICAL, 0, false}, {BUTTON_MAPMODE_NORMAL, 1, false}, {BUTTON_MAPMODE_WEATHER, 2, true},
    {BUTTON_MAPMODE_D, 6, true},          {BUTTON_MAPMODE_E, 9, true},       {BUTTON_MAPMODE_F, 11, true},
    {BUTTON_MAPMODE_G, 14, true},         {BUTTON_MAPMODE_H, 12, true},      {BUTTON_MAPMODE_I, 3, true},
    {BUTTON_MAPMODE_J, 10, true}};

struct ButtonPageRow {
    int32_t id;
    int32_t page;
};
constexpr ButtonPageRow kButtonPageRows[] = {
    {BUTTON_VIEW_TECH, 16},      {BUTTON_VIEW_PROD, 15},     {BUTTON_VIEW_STATISTICS, 20}, {BUTTON_VIEW_PROVINCES, 9},
    {BUTTON_VP, 9},              {BUTTON_VIEW_DECISIONS, 10}, {BUTTON_VIEW_ARMY, 12},       {BUTTON_VIEW_NAVY, 13},
    {BUTTON_VIEW_AIR, 14},       {BUTTON_VIEW_COMBAT, 11},   {BUTTON_VIEW_FORCEPOOL, 18},  {BUTTON_VIEW_PROVINCE, 4},
    {BUTTON_VIEW_PORT, 4},       {BUTTON_ENTER_PROVINCE, 4}, {BUTTON_VIEW_COUNTRY, 22},
    {BUTTON_VIEW_INT, 23}};

void ChangeMapModeByButton(CHumanCountry& human, int32_t mode, bool viewsOwnCountry, bool dropsSelection)
{
    if (viewsOwnCountry)
        human.viewed_country = &human;
    if (dropsSelection && !human.selection.IsEmpty()) {
        human.DeselectAll();
        human.ShowSelectionPage();
    }
    RecolorMap(human.GetIndex(), mode);
    human.ResetButtons();
    human.LayoutButtons();
    human.refresh_requested = 1;
}

// The site is the player's own order in the province the map has selected; without one, nothing.
void CancelSiteByButton(CHumanCountry& human)
{
    if (!ProvinceArray || MapSelectedProvince < 0 || MapSelectedProvince >= ProvinceCount)
        return;
    for (auto* n = ProvinceArray[MapSelectedProvince].constructions.head; n; n = n->next)
        if (n->value && n->value->country == human.GetIndex()) {
            human.SendCancelConstruction(n->value->GetId());
            return;
        }
}

// On: every moving unit of the player shows its whole path; off: only the selected keep theirs.
void ToggleArrowsByButton(CHumanCountry& human)
{
    human.show_arrows = human.show_arrows ? 0 : 1;
    for (auto* n = human.GetUnitList()->head; n; n = n->next) {
        CUnit* unit = n->value;
        if (!unit)
            continue;
        if (human.show_arrows)
            unit->ShowPath();
        else if (!unit->selected)
            unit->ClearPathLine();
    }
}

}  // namespace

void CHumanCountry::OnButtonPressed(int32_t id)
{
    for (const ButtonPageRow& p : kButtonPageRows)
        if (p.id == id) {
            ShowSidebarWindow(p.page);
            return;
        }
    for (const ButtonMapModeRow& m : kButtonMapModeRows)
        if (m.id == id) {
            ChangeMapModeByButton(*this, m.mode, m.viewsOwnCountry, id == BUTTON_MAPMODE_D);
            return;
        }
    switch (id) {
    case BUTTON_VIEW_EYR_PAGE:
        // The ledger at the page the button carries as its value.
        ShowSidebarWindow(20);
        if (ledger && interface_buttons)
            if (const InterfaceButton* button = interface_buttons->GetButton(id))
                ledger->OpenPage(button->tooltip_value);
        return;
    case BUTTON_VIEW_DIP:
        if (const int32_t capital = GetEffectiveCapitalId(); capital > 0)
            SetSelectedProvince(capital);
        ShowSidebarWindow(22);
        return;
    case BUTTON_ZOOM_IN:
        ZoomMapIn();
        return;
    case BUTTON_ZOOM_OUT:
        ZoomMapOut();
        return;
    case BUTTON_CANCEL_CONSTRUCTION:
        CancelSiteByButton(*this);
        return;
    case BUTTON_SELECT_ALL:
        // The units the last context menu gathered, as far as the player may select them.
        DeselectAll();
        if (context_units)
            for (auto* n = context_units->head; n; n = n->next)
                if (!n->removed && n->value && IsUnitSelectable(n->value) && !selection.Contains(n->value))
                    SelectUnit(n->value);
        ShowSelectionPage();
        return;
    case BUTTON_LOCATE_ARMIES:
    case BUTTON_LOCATE_NAVIES:
        if (CUnitMarkers* markers = GetUnitMarkers()) {
            markers->SetMode(id == BUTTON_LOCATE_ARMIES ? 1 : 2);
            markers->ScheduleClear();
        }
        return;
    case BUTTON_PAUSE: {
        auto* pause = new CKVEvent18(_CKVEVT_PAUSE_, kSystemReceiverId);
        pause->SetU32At14(LocalPlayerIndex());  // the sender's own slot, as the intake checks
        QueueEventBroadcast(pause);
        return;
    }
    case BUTTON_SHOW_ARROWS:
        ToggleArrowsByButton(*this);
        return;
    case BUTTON_GAME_SETTING:
        OpenInGameMenu();
        return;
    default:
        // The in-game menu waits for its class: a listener the game set may take it.
        if (id >= 0 && id < CInterfaceButtonSet::kButtonCount && button_listener && button_listener != this)
            button_listener->OnButtonPressed(id);
        return;
    }
}

void CHumanCountry::ResetButtons()
{
    if (interface_buttons)
        interface_buttons->HideAll();
}

void CHumanCountry::LayoutButtons()
{
    if (interface_buttons)
        LayOutInterfaceButtons(*interface_buttons, IsStandardSidebarPage(), CButtonLayoutSwitches{});
}
