#include "engine/HeadlessRun.h"

#include <chrono>

#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/GlobalData.h"
#include "engine/Application.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "engine/MainLoop.h"
#include "engine/Scheduler.h"
#include "engine/StartupSettings.h"
#include "frontend/UserConfig.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/MapSprite.h"
#include "map/TerrainTypes.h"
#include "map/Province.h"
#include "country/RevoltDefinition.h"
#include "map/WorldMap.h"
#include "platform/Random.h"
#include "platform/Timer.h"
#include "scenario/GameSession.h"
#include "scenario/GameVersion.h"
#include "units/EquipmentListText.h"

namespace {
constexpr int32_t kFastestSpeed = 7;
// At the fastest speed an hour is two 15 ms ticks; the clock step hands out at most one hour a frame.
constexpr uint64_t kFrameMs = 30;

int32_t CountCountries()
{
    int32_t n = 0;
    for (CCountry* c : CountryTable)
        if (c)
            ++n;
    return n;
}

int32_t CountOwnedProvinces()
{
    int32_t n = 0;
    if (ProvinceArray)
        for (int32_t i = 0; i < ProvinceCount; ++i)
            if (ProvinceArray[i].owner)
                ++n;
    return n;
}
}  // namespace

HeadlessSummary RunHeadless(const HeadlessOptions& options)
{
    HeadlessSummary summary;
    const auto wallStart = std::chrono::steady_clock::now();
    // The start-up steps that need no window: defaults, settings.cfg, the map choice.
    SetStartupDefaults();
    ReadSettingsFile();
    UnitSpriteFilesEnabled = UnitSpritesEnabled != 0;
    ReadMapChoice();
    ComputeDatabaseChecksum();
    TextDB.LoadAll(LanguageIndex);
    LoadTerrainTypes();
    // The game constants, then the map, as start-up loads them before the front end.
    GlobalData.LoadMiscConstants();
    const bool ownMap = !WorldMap;
    if (ownMap)
        WorldMap = new CWorldMap();
    LoadWorldMap();
    GlobalData.LoadUnitDatabase();
    plat::SeedRandom(options.seed);
    plat::UseVirtualTimers(true);
    CUserConfig* previousConfig = UserConfig;
    CUserConfig config;
    for (int i = 0; i < 4; ++i)
        config.block[kUserConfigGameSpeedOffset + i] = static_cast<uint8_t>(kFastestSpeed >> (8 * i));
    UserConfig = &config;
    SetEquipmentListStyle(static_cast<int32_t>(ReadLE32(config.block + kUserConfigEquipmentStyleOffset)));
    // No player: an observer outside the country table, never paused, lets the clock count.
    CHumanCountry* previousHuman = HumanCountry;
    CHumanCountry observer;
    HumanCountry = &observer;
    const bool ownTimer = !GameTimer;
    if (ownTimer)
        CreateGameTimer(15);

    const uint64_t routedBefore = RoutedEventCount;
    // As the front end does when it starts a game.
    GameSession = new CGameSession(options.scenario.c_str(), 0);
    summary.started = GameSetUp != 0;
    if (!summary.started)
        summary.startError = GameSession->startError.empty() ? "did not start" : GameSession->startError;
    if (GameTimer) {
        GameTimer->date = GlobalData.startDate;
        GameTimer->running = true;
        GameTimer->lastGameTicks = GameTimer->gameTicks;
    }
    summary.startDate = GlobalData.startDate;
    const int32_t target = GlobalData.startDate.TotalHours() + options.days * 24;
    // A cap, so that a clock that stops moving cannot hang the run.
    const uint64_t maxFrames = uint64_t(options.days > 0 ? options.days : 0) * 24 * 4 + 16;
    const auto daysStart = std::chrono::steady_clock::now();
    while (summary.started && GameSession && GameTimer && GameTimer->date.TotalHours() < target &&
           summary.frames < maxFrames) {
        plat::AdvanceVirtualTime(kFrameMs);
        RunGameFrame();
        ++summary.frames;
    }
    summary.daysWallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - daysStart).count();
    if (GameTimer)
        summary.dateReached = GameTimer->date;
    summary.countries = CountCountries();
    summary.provinces = CountOwnedProvinces();
    if (summary.started && GameSession && options.afterDays)
        options.afterDays(summary);
    // A game that never started is not saved: it would write an empty world.
    if (summary.started && GameSession && !options.saveName.empty()) {
        GameSession->SetGameFileName(options.saveName.c_str());
        GameSession->saveRequested = 1;
        summary.saved = GameSession->RunPendingFileRequest();
    }
    summary.eventsRouted = RoutedEventCount - routedBefore;
    delete GameSession;
    GameSession = nullptr;
    Scheduler.DeleteAll();
    GlobalData.FreeUnitDatabase();
    if (ownTimer)
        DestroyGameTimer();
    DestroyWorldMap();
    if (ownMap) {
        delete WorldMap;
        WorldMap = nullptr;
    }
    UserConfig = previousConfig;
    HumanCountry = previousHuman;
    plat::UseVirtualTimers(false);
    summary.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return summary;
}
