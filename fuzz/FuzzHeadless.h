// The process set-up the headless driver does before a game: no window, no player, virtual timers;
// and the sample game started and ended as that driver starts and ends one.
#pragma once
#include <cstdio>
#include <cstdlib>

#include "core/ScriptKeywords.h"
#include "country/war/RevoltDefinition.h"
#include "database/GlobalData.h"
#include "engine/Scheduler.h"
#include "app/Application.h"
#include "engine/GameTimer.h"
#include "frontend/UserConfig.h"
#include "gamescreen/HumanCountry.h"
#include "map/WorldMap.h"
#include "platform/Random.h"
#include "platform/Timer.h"
#include "scenario/GameSession.h"
#include "scenario/GameVersion.h"

namespace qvfuzz {

inline void StartHeadlessProcess()
{
    BuildKeywordMap();
    SetStartupDefaults();
    ReadSettingsFile();
    ReadMapChoice();
    ComputeDatabaseChecksum();
}

inline void EnterHeadlessGameState()
{
    plat::SeedRandom(1);
    plat::UseVirtualTimers(true);
    static CUserConfig config;
    UserConfig = &config;
    static CHumanCountry observer;
    HumanCountry = &observer;
    CreateGameTimer(15);
    ValidationSwitch = true;  // report and go on; without it a report ends the process
}

/** The sample scenario, started as the headless driver starts it: no window, no player. */
inline void StartSampleGame()
{
    GlobalData.LoadMiscConstants();
    WorldMap = new CWorldMap();
    LoadWorldMap();
    LoadRevoltDefinitions();
    EnterHeadlessGameState();
    GameSession = new CGameSession("scenarios\\sample.kvg", 0);
    if (!GameSetUp) {
        std::fprintf(stderr, "the sample scenario did not start\n");
        std::abort();
    }
    if (GameTimer) {
        GameTimer->date = GlobalData.startDate;
        GameTimer->running = true;
        GameTimer->lastGameTicks = GameTimer->gameTicks;
    }
}

/** As the headless driver ends a game: the countries go with the session, then the queues, the
 *  unit database, the clock and the map. */
inline void StopSampleGame()
{
    if (!GameSession && !WorldMap)
        return;
    delete GameSession;
    GameSession = nullptr;
    Scheduler.DeleteAll();
    GlobalData.FreeUnitDatabase();
    DestroyGameTimer();
    DestroyWorldMap();
    delete WorldMap;
    WorldMap = nullptr;
}

/** The sample game for the whole process; it ends while the texts and tables its units' last
 *  reports read still stand, not in the static destructors' order. */
inline void StartSampleGameOnce()
{
    StartSampleGame();
    std::atexit(StopSampleGame);
}

}  // namespace qvfuzz
