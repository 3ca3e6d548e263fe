#include "gamescreen/HumanCountry.h"

#include <cstdlib>

#include "core/Log.h"
#include "core/TextDB.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Alliance.h"
#include "database/GlobalData.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "engine/InputEvent.h"
#include "engine/TimeServer.h"
#include "events/EventCommandExecutor.h"
#include "frontend/FrontEnd.h"
#include "frontend/OkBoxScreen.h"
#include "graphics/MusicPlayer.h"
#include "graphics/Screen.h"
#include "gamescreen/end/InfoBoxes.h"
#include "gamescreen/menu/InGameMenu.h"
#include "gamescreen/menu/PauseDisplay.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "scenario/GameSession.h"
#include "ui/WindowManager.h"
#include "units/Unit.h"

CHumanCountryHandle HumanCountry;

CHumanCountryHandle& CHumanCountryHandle::operator=(CHumanCountry* country)
{
    country_ = country;
    SetLocalPlayer(country, country);
    return *this;
}

namespace {
// The clock below the game screen counts game ticks and resumes by the player's pause; the winner
// event of the system broadcast is the player's country's alone; the end of the game opens its window.
const bool kHumanCountryHooked = [] {
    ClockHooks.countsGameTicks = [] { return HumanCountry && !HumanCountry->IsPaused(); };
    // The pause display and an open single-player menu keep the clock stopped too.
    ClockHooks.pauseDialogShowing = [] {
        return (HumanCountry && (HumanCountry->pauseDialogShowing != 0 ||
                                 (HumanCountry->pause_display && HumanCountry->pause_display->IsPaused()))) ||
               (InGameMenu && !IsMultiplayerGame());
    };
    TimeServerScreens.localPlayerCountry = [] { return HumanCountry ? HumanCountry->GetId().id : 0u; };
    TimeServerScreens.showEndOfGame = [](uint32_t local, uint32_t winner) {
        // Without a window manager (the headless runs) nobody could click the box.
        if (!WindowManager)
            return;
        auto* box = new CGameEndBox(int32_t(local), int32_t(winner));
        box->SetTexts();
        box->AddButton();
    };
    BroadcastScreens.humanCountry = [](CKVEvent* event) { return HumanCountry ? HumanCountry->HandleEvent(event) : 0; };
    // The scripted end names its event, which the end page then tells of.
    EventCommandGameEnd = [](int32_t mode, int32_t value, uint32_t eventId) {
        if (HumanCountry)
            HumanCountry->CheckGameEnd(uint8_t(mode != 0), value,
                                       eventId ? CObjectId(kKindScriptedEvent, eventId) : CObjectId());
    };
    return true;
}();
}  // namespace

namespace {
// The songs of war or peace follow the player's country.
const bool kMusicHooked = [] {
    MusicPlayerScreens.playerAtWar = []() -> int32_t { return HumanCountry ? (HumanCountry->IsAtWar() ? 1 : 0) : -1; };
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

bool CHumanCountry::LeadsACountry() const
{
    const uint32_t index = GetIndex();
    return index < uint32_t(kCountryTableSize) && CountryTable[index] == this;
}

bool CHumanCountry::ChecksUnit(const CUnit* unit) const
{
    return unit && (unit->GetOwner() == this || selection.Contains(const_cast<CUnit*>(unit)));
}

