#include "gamescreen/HumanCountry.h"

#include <cstdlib>

#include "core/Log.h"
#include "core/TextDB.h"
#include "country/diplomacy/Alliance.h"
#include "database/GlobalData.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "engine/app/InputEvent.h"
#include "engine/TimeServer.h"
#include "events/EventCommandExecutor.h"
#include "frontend/FrontEnd.h"
#include "frontend/OkBoxScreen.h"
#include "graphics/Screen.h"
#include "gamescreen/EndGameWindow.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "scenario/GameSession.h"
#include "units/Unit.h"

CHumanCountry* HumanCountry = nullptr;

namespace {
// The clock below the game screen counts game ticks and resumes by the player's pause; the winner
// event of the system broadcast is the player's country's alone; the end of the game opens its window.
const bool kHumanCountryHooked = [] {
    ClockHooks.countsGameTicks = [] { return HumanCountry && !HumanCountry->IsPaused(); };
    ClockHooks.pauseDialogShowing = [] { return HumanCountry && HumanCountry->pauseDialogShowing != 0; };
    TimeServerScreens.localPlayerCountry = [] { return HumanCountry ? HumanCountry->GetId().id : 0u; };
    TimeServerScreens.showEndOfGame = [](uint32_t local, uint32_t winner) {
        delete EndGameWindow;
        EndGameWindow = new CEndGameWindow(local, winner);
        EndGameWindow->SetTexts();
        EndGameWindow->BuildButton();
    };
    BroadcastScreens.humanCountry = [](CKVEvent* event) { return HumanCountry ? HumanCountry->HandleEvent(event) : 0; };
    EventCommandGameEnd = [](int32_t mode, int32_t value, uint32_t eventId) {
        if (HumanCountry)
            HumanCountry->CheckGameEnd(mode, value, eventId);
    };
    return true;
}();
}  // namespace

void CHumanCountry::ShowCapitalAtStart()
{
    // A game without a screen (the headless runs) has no view to move.
    if (!WorldMap || !CScreen::backBuffer)
        return;
    const int32_t capital = GetEffectiveCapitalId();
    if (capital > 0 && IsProvinceIdInMap(capital)) {
        const CProvince* province = GetProvince(uint32_t(capital));
        CenterMapView(province->center_position[0], province->center_position[1]);
    }
    RecolorMap(GetIndex(), 0);
    InvalidateMap();
}

void CHumanCountry::ShowGameEnd()
{
    if (!FrontEnd)
        return;
    const uint32_t kind = TimeServer ? TimeServer->GetEndKind() : 0;
    CAlliance* winner = nullptr;
    if (kind == 3 || kind == 4)
        winner = GlobalData.axis;
    else if (kind == 5 || kind == 6)
        winner = GlobalData.allies;
    else if (kind == 7 || kind == 8)
        winner = GlobalData.comintern;
    // Kind 2 and the victory kinds keep the text set last; the alliances' own texts come with
    // their windows.
    if (kind == 0)
        FrontEnd->gameEndText = TextDB.GetText("GAME_END_QUIT");
    else if (kind == 1)
        FrontEnd->gameEndText = TextDB.GetText("GAME_END_ELIMINATED");
    FrontEnd->gameEndCountry = GetIndex();
    // The page before, if any, is released first: the controller keeps one page at a time.
    FrontEnd->CloseScreen();
    FrontEnd->SwitchScreen(winner && winner->IsMember(GetIndex()) ? 8 : 9);
    if (auto* page = dynamic_cast<COkBoxScreen*>(FrontEnd->currentScreen)) {
        page->SetText(FrontEnd->gameEndText.c_str());
        page->CreateEndGameView(0);
        page->Draw(0);
        PresentFrame();
        PresentFrame();
    }
}

uint8_t ConsoleFullControl = 0;

bool CHumanCountry::ChecksUnit(const CUnit* unit) const
{
    return unit && (unit->GetOwner() == this || selection.Contains(const_cast<CUnit*>(unit)));
}

void CHumanCountry::CheckGameEnd(int32_t mode, int32_t value, uint32_t eventId)
{
    if (mode != 1 || !GameSession)
        return;
    LogDebug("Scripted event %u ends the game (%d).\n", eventId, value);
    GameSession->endOfGameRequest = GetIndex();
}
