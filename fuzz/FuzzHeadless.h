// The process set-up the headless driver does before a game: no window, no player, virtual timers.
#pragma once
#include "core/ScriptKeywords.h"
#include "app/Application.h"
#include "engine/GameTimer.h"
#include "frontend/UserConfig.h"
#include "gamescreen/HumanCountry.h"
#include "platform/Random.h"
#include "platform/Timer.h"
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

}  // namespace qvfuzz
