// The game screen's event handling: the button states, the order in which dialogs, pages and the
// map see an event, the first frame, the month's autosave and the left click on the map.
#include <cstring>

#include <cstdio>

#include "core/BinaryFile.h"
#include "core/Format.h"
#include "core/TextDB.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "graphics/DirectSound.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "frontend/UserConfig.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/chat/ChatDisplay.h"
#include "gamescreen/chat/ChatEntry.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "gamescreen/menus/ConfirmationDialog.h"
#include "gamescreen/menus/UnitMarkers.h"
#include "gamescreen/menu/InGameMenu.h"
#include "gamescreen/menu/PauseDisplay.h"
#include "gamescreen/messages/HistoryLog.h"
#include "graphics/Drawable.h"
#include "graphics/Sprite.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "platform/Files.h"
#include "scenario/GameSession.h"
#include "ui/Button.h"
#include "ui/InputState.h"
#include "ui/SidebarWindow.h"
#include "ui/WindowManager.h"
#include "units/Unit.h"

namespace {

void EnableScreenButton(const CHumanCountry& human, int32_t id)
{
    if (human.interface_buttons)
        human.interface_buttons->EnableButton(id);
}

void DisableScreenButton(const CHumanCountry& human, int32_t id)
{
    if (human.interface_buttons)
        human.interface_buttons->DisableButton(id);
}

// The map-mode button that shows the mode in use; 0 for the modes without one.
int32_t ButtonOfMapMode(int32_t mode)
{
    switch (mode) {
    case 0: return BUTTON_MAPMODE_POLITICAL;
    case 1: return BUTTON_MAPMODE_NORMAL;
    case 2: return BUTTON_MAPMODE_WEATHER;
    case 3: return BUTTON_MAPMODE_I;
    case 6: return BUTTON_MAPMODE_D;
    case 9: return BUTTON_MAPMODE_E;
    case 10: return BUTTON_MAPMODE_J;
    case 11: return BUTTON_MAPMODE_F;
    case 12: return BUTTON_MAPMODE_H;
    case 14: return BUTTON_MAPMODE_G;
    default: return 0;
    }
}

bool IsInputType(uint16_t type)
{
    switch (type) {
    case _CKVEVT_MOUSEWHEEL_: case _CKVEVT_MOUSEMOVE_: case _CKVEVT_MOUSELBUP_: case _CKVEVT_MOUSERBUP_:
    case _CKVEVT_MOUSELBDOWN_: case _CKVEVT_MOUSELBHELD_: case _CKVEVT_MOUSELBDOUBLECLICK_: case _CKVEVT_KEYUP_:
    case _CKVEVT_TICK_ANIMATIONS_:
        return true;
    default:
        return false;
    }
}

bool MapModeShowsUnits() { return (MapDisplayFlags & 1u) != 0; }

// The map's own input: key releases, and the minimap's buttons once the game runs.
int32_t WorldMapTakes(CKVEvent* event)
{
    if (!WorldMap)
        return 0;
    if (event->GetType() == _CKVEVT_KEYUP_)
        return WorldMap->OnKeyUp(event);
    if (GameSession && GameSession->gameStarted)
        return WorldMap->OnMouseButton(event);
    return 0;
}

// A page takes an event, its navigation buttons after it; 1 counts as consumed.
int32_t OfferPage(CSidebarWindow* page, CKVEvent* event)
{
    if (!page)
        return 0;
    int32_t answer = page->HandleEvent(event);
    if (answer == 1)
        answer = 3;
    if (page->HasNavigation() && answer == 0)
        answer = page->HandleNavigation(event);
    return answer;
}

}  // namespace

int32_t CHumanCountry::HandleEvent(CKVEvent* event)
{
    if (!event || !IsWorldClockEvent(event->GetType()))
        return HandleScreenEvent(event);
    // The screen (a page, a button, the pause banner) is this machine's alone: what it answers to
    // the clock would end the countries' walk here only, and the countries after this one would
    // miss the hour on this machine. The answer is the country's own, on every machine alike.
    const int32_t outer = clock_answer_;
    clock_answer_ = kNoClockAnswer;
    HandleScreenEvent(event);
    // The pause banner may have taken the event before the country saw it.
    if (clock_answer_ == kNoClockAnswer)
        clock_answer_ = CCountry::HandleEvent(event);
    const int32_t answer = clock_answer_;
    clock_answer_ = outer;
    return answer;
}

int32_t CHumanCountry::HandleScreenEvent(CKVEvent* event)
{
    if (!event)
        return 0;
    const uint16_t type = event->GetType();
    const int32_t page = int32_t(sidebar_page);

    // 1. The page buttons follow the page and the scenario's rules.
    for (int32_t id : {BUTTON_VP, BUTTON_VIEW_TECH, BUTTON_VIEW_PROD, BUTTON_VIEW_DIP, BUTTON_VIEW_STATISTICS, BUTTON_VIEW_INT})
        EnableScreenButton(*this, id);
    if (page == 15)
        DisableScreenButton(*this, BUTTON_VIEW_PROD);
    if (page == 22)
        DisableScreenButton(*this, BUTTON_VIEW_DIP);
    if (page == 16)
        DisableScreenButton(*this, BUTTON_VIEW_TECH);
    if (IsStandardSidebarPage())
        DisableScreenButton(*this, BUTTON_VP);
    if (page == 20)
        DisableScreenButton(*this, BUTTON_VIEW_STATISTICS);
    if (page == 23)
        DisableScreenButton(*this, BUTTON_VIEW_INT);
    if (!GameRuleSwitches[kRuleProduction] && !GameRuleSwitches[kRuleConvoy])
        DisableScreenButton(*this, BUTTON_VIEW_PROD);
    if (!GameRuleSwitches[kRuleDiplomacy]) {
        DisableScreenButton(*this, BUTTON_VIEW_DIP);
        DisableScreenButton(*this, BUTTON_VIEW_INT);
    }

    // 2. The pause display.
    if (pause_display)
        if (const int32_t paused = pause_display->HandleEvent(event))
            return paused;
    // 3. The chat display sees every event.
    if (chat_display)
        chat_display->HandleEvent(event);

    // 4. By type, before the common path.
    switch (type) {
    case _CKVEVT_QUESTIONBOX_OK_:
    case _CKVEVT_QUESTIONBOX_CANCEL_:
        return HandleQuestionAnswer(event);
    case _CKVEVT_GAME_WINNER_:
        if (page == 16)
            if (CSidebarWindow* tech = GetSidebarWindow(16))
                tech->Refill();
        if (GameSession)
            GameSession->endOfGameRequest = GetIndex();
        return 3;
    case _CKVEVT_GAME_END_:
        CheckGameEnd(0, 0, CObjectId());
        return 3;
    case _CKVEVT_MOUSELBUP_:
        // A click on the shown ledger reaches its page's rows.
        if (page == 20 && ledger && ledger->IsReady())
            ledger->OnClick(ui::EventX(event), ui::EventY(event));
        break;
    case _CKVEVT_TIMER_TICK_LOOP_: {
        for (int32_t id : {BUTTON_MAPMODE_NORMAL, BUTTON_MAPMODE_POLITICAL, BUTTON_MAPMODE_WEATHER, BUTTON_MAPMODE_D,
                           BUTTON_MAPMODE_E, BUTTON_MAPMODE_F, BUTTON_MAPMODE_G, BUTTON_MAPMODE_H, BUTTON_MAPMODE_I,
                           BUTTON_MAPMODE_J})
            EnableScreenButton(*this, id);
        if (const int32_t current = ButtonOfMapMode(CurrentMapMode))
            DisableScreenButton(*this, current);
        EnableScreenButton(*this, BUTTON_VIEW_DECISIONS);
        if (active_decisions == 0 && inactive_decisions == 0)
            DisableScreenButton(*this, BUTTON_VIEW_DECISIONS);
        EnableScreenButton(*this, BUTTON_VIEW_FORCEPOOL);
        if (division_pool.IsEmpty())
            DisableScreenButton(*this, BUTTON_VIEW_FORCEPOOL);
        EnableScreenButton(*this, BUTTON_VIEW_COMBAT);
        bool fighting = false;
        for (auto* n = units.head; n && !fighting; n = n->next)
            if (!n->removed && n->value && n->value->IsInBattle())
                fighting = true;
        if (!fighting)
            DisableScreenButton(*this, BUTTON_VIEW_COMBAT);
        // The log keeps its last hundred lines: one older line goes per frame.
        if (HistoryLog && HistoryLog->count > CHistoryLog::kEntryLimit)
            HistoryLog->RemoveOldest();
        break;
    }
    default:
        break;
    }

    // 5. The end of the game, whatever the event.
    CheckGameEnd(0, 0, CObjectId());

    // 6. Input to the child visuals first; everything else is the country's own. An open context
    // menu sees input and the frame's tick before them: it ends once the pointer leaves it.
    int32_t result = 0;
    if ((IsInputType(type) || type == _CKVEVT_TIMER_TICK_LOOP_) && OfferContextMenu(event) == 3) {
        drag_pending = 0;
        return 3;
    }
    if (IsInputType(type)) {
        result = children.HandleEvent(event);
        if (result != 0) {
            drag_pending = 0;
            return result;
        }
    } else {
        result = CCountry::HandleEvent(event);
        if (IsWorldClockEvent(type))
            clock_answer_ = result;
        if (result == 3)
            return 3;
    }

    // 7. An open confirmation box takes everything.
    if (confirmation_box)
        return HandlePanelInput(event);

    // 8. The zoom buttons follow the zoom.
    EnableScreenButton(*this, BUTTON_SHOW_ARROWS);
    EnableScreenButton(*this, BUTTON_ZOOM_IN);
    EnableScreenButton(*this, BUTTON_ZOOM_OUT);
    if (MapZoom == 0)
        DisableScreenButton(*this, BUTTON_ZOOM_IN);
    if (MapZoom == 3)
        DisableScreenButton(*this, BUTTON_ZOOM_OUT);

    // 9. A refresh asked for earlier.
    if (refresh_requested) {
        refresh_requested = 0;
        UpdateVisibility();
        InvalidateMap();
    }

    // 10. By type.
    const int32_t ex = ui::EventX(event), ey = ui::EventY(event);
    switch (type) {
    case _CKVEVT_GAME_STARTED_:
        // A loaded game's reader built the ledger's pages already; a new game builds them here, so
        // its first history lines are kept.
        if (ledger && !ledger->PagesBuilt())
            ledger->BuildPages();
        // The skin of the player's country, on the back buffer of the game's video mode.
        if (WindowManager)
            WindowManager->LoadSkin();
        EnsureCapital();
        if (sidebar_page == 0) {
            ShowCapitalAtStart();
            const int32_t capital = GetEffectiveCapitalId();
            if (capital > 0 && capital < GetProvinceCount())
                SetSelectedProvince(capital);
            ShowSidebarWindow(4);
        }
        break;
    case _CKVEVT_TICK_ANIMATIONS_: {
        for (CSprite* sprite : {select_counter, select_markers[0], select_markers[1], select_markers[2], status_bar_select})
            if (sprite)
                sprite->HandleEvent(event);
        if (CSidebarWindow* shown = GetSidebarWindow(page)) {
            shown->HandleEvent(event);
            if (shown->HasNavigation())
                shown->HandleNavigation(event);
        }
        return 0;
    }
    case _CKVEVT_MOUSEMOVE_:
        if (IsPointOverInterface(ex, ey))
            drag_pending = 0;
        break;
    case _CKVEVT_MOUSELBDOWN_:
        if (!IsPointOverInterface(ex, ey) && MapModeShowsUnits()) {
            drag_start_x = ex;
            drag_start_y = ey;
            drag_pending = 1;
        }
        break;
    case _CKVEVT_MOUSEWHEEL_:
        if (!IsPointOverInterface(ex, ey)) {
            int32_t province = 0;
            if (ui::CtrlHeld()) {
                CPoint at;
                ScreenToMapPosition(&at, ex, ey);
                province = GetProvinceIdAt(at.x, at.y);
            }
            const bool changed = ui::EventWord(event) > 0 ? ZoomMapIn() : ZoomMapOut();
            if (changed && province > 0 && province < GetProvinceCount()) {
                const CProvince* p = GetProvince(uint32_t(province));
                CenterMapView(p->center_position[0], p->center_position[1]);
                InvalidateMap();
            }
        }
        break;
    case _CKVEVT_TIMER_MONTH_:
        RunMonthlyAutosave();
        break;
    case _CKVEVT_TIMER_TICK_LOOP_:
        if (CSidebarWindow* shown = GetSidebarWindow(page)) {
            shown->HandleEvent(event);
            if (shown->HasNavigation())
                shown->HandleNavigation(event);
        }
        BuildProvinceTooltip();
        SyncAutosaveCountdown();
        break;
    default:
        break;
    }

    // 11. The common path: the current page; the pages of units hand the move-order check each
    // input event first.
    if (result != 3 && IsInputType(type) && (page == 3 || page == 5 || page == 6 || page == 7))
        result = IssueMapOrder(event) == 3 ? 3 : result;
    if (result != 3)
        result = OfferPage(GetSidebarWindow(int32_t(sidebar_page)), event);
    if (result == 0) {
        // 12. The map on a standard page, then by type.
        if (IsStandardSidebarPage() && IsInputType(type))
            result = WorldMapTakes(event);
        if (result == 0) {
            switch (type) {
            case _CKVEVT_TIMER_HOUR_:
                if (CurrentMapMode == 2) {
                    InvalidateMap();
                    RecolorMap(GetIndex(), 2);
                }
                break;
            case _CKVEVT_MOUSELBDOUBLECLICK_:
                if (IsPointOverInterface(ex, ey))
                    result = 3;
                break;
            case _CKVEVT_MOUSERBUP_:
                OpenContextMenu(ex, ey);
                result = 3;
                break;
            case _CKVEVT_CANCEL_SHOWDOT_:
                if (CUnitMarkers* markers = GetUnitMarkers())
                    markers->SetMode(0);
                break;
            case _CKVEVT_MOUSELBUP_:
                result = HandleMapLeftClick(event);
                break;
            case _CKVEVT_KEYUP_:
                if (const int32_t key = HandleKey(event))
                    return key;
                break;
            default:
                break;
            }
        }
    }
    // 13. A left release always ends a drag.
    if (type == _CKVEVT_MOUSELBUP_)
        drag_pending = 0;
    return result;
}

int32_t CHumanCountry::AutosaveOption()
{
    return UserConfig ? int32_t(ReadLE32(UserConfig->block + kUserConfigAutosaveOffset)) : 0;
}

int32_t CHumanCountry::AutosaveRestartValue(int32_t option)
{
    switch (option) {
    case 0: return -2;
    case 1: return 0;
    case 2: return 2;
    case 3: return 4;
    case 4: return 9;
    default: return -1;
    }
}

void CHumanCountry::SyncAutosaveCountdown()
{
    int32_t value = 0;
    switch (AutosaveOption()) {
    case 0: value = -1; break;
    case 1: value = 0; break;
    case 2: value = 3; break;
    case 3: value = 5; break;
    case 4: value = 10; break;
    default: value = 0; break;
    }
    if (value < autosave_countdown || autosave_countdown < 0)
        autosave_countdown = value;
}

std::string CHumanCountry::DatedAutosaveName() const
{
    // The name goes into one file name: no folder separators, no characters a file name cannot hold.
    std::string name = DatedGameName(GetName());
    ReplaceFileNameCharacters(name);
    return std::string("scenarios\\save games\\AutoSave_") + name + ".kvg";
}

void CHumanCountry::RunMonthlyAutosave()
{
    if (!IsHost() || IsTutorialGame() || !GameSession)
        return;
    if (autosave_countdown != 0) {
        --autosave_countdown;
        return;
    }
    autosave_banner = 1;
    plat::CreateFolder("scenarios\\save games");
    std::string name;
    if (GameConstants.datedAutosaves) {
        name = DatedAutosaveName();
    } else {
        // The previous autosave is kept, byte for byte.
        if (FILE* from = plat::OpenFile("scenarios\\save games\\autosave.kvg", "rb")) {
            if (FILE* to = plat::OpenFile("scenarios\\save games\\oldautosave.kvg", "wb")) {
                char chunk[65536];
                size_t got = 0;
                while ((got = std::fread(chunk, 1, sizeof chunk, from)) > 0)
                    if (std::fwrite(chunk, 1, got, to) != got)
                        break;
                std::fclose(to);
            }
            std::fclose(from);
        }
        name = "scenarios\\save games\\autosave.kvg";
    }
    GameSession->SetGameFileName(name.c_str());
    GameSession->saveRequested = 1;
    autosave_countdown = AutosaveRestartValue(AutosaveOption());
}

int32_t CHumanCountry::HandlePanelInput(CKVEvent* event)
{
    if (!confirmation_box)
        return 0;
    const int32_t answer = confirmation_box->HandleEvent(event);
    if (answer != 1)
        return answer;
    delete confirmation_box;
    confirmation_box = nullptr;
    return 3;
}

