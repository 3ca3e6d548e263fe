// The battles are heard: each kind loops its pattern at its province's centre while it lasts.
#include <unordered_map>

#include "combat/Combat.h"
#include "core/Point.h"
#include "graphics/PatternPlayer.h"
#include "map/WorldMap.h"

namespace {
// The runs of the battles on this machine (main thread only); the battles' own records stay as saved.
std::unordered_map<const Combat*, CPatternRun*>& Runs()
{
    static std::unordered_map<const Combat*, CPatternRun*> runs;
    return runs;
}

const SoundStep* PatternOf(int32_t kind)
{
    switch (kind) {
    case kCombatLand:
        return LandBattlePattern;
    case kCombatNaval:
        return NavalBattlePattern;
    case kCombatAir:
        return AirBattlePattern;
    case kCombatBombardLand:
    case kCombatBombardNaval:
    case kCombatStrategic:  // strategic bombing and the naval airbase strike are bombardments too
    case kCombatBombardNavalB:
    case kCombatBombardNavalC:
        return BombardmentPattern;
    default:
        return nullptr;
    }
}
}  // namespace

void StartBattleSound(const Combat* battle)
{
    const SoundStep* pattern = PatternOf(battle->kind);
    if (!pattern || Runs().count(battle))
        return;
    CPoint centre;
    GetProvinceCenter(&centre, static_cast<int32_t>(battle->provinceId));
    auto* run = new CPatternRun(pattern, 4, centre.x, centre.y);
    Runs()[battle] = run;
    PatternPlayer::Play(run);
}

void StopBattleSound(const Combat* battle)
{
    auto it = Runs().find(battle);
    if (it == Runs().end())
        return;
    PatternPlayer::Stop(it->second);
    delete it->second;
    Runs().erase(it);
}

void Combat::StartSound()
{
    StopBattleSound(this);
    StartBattleSound(this);
}

void Combat::StopSound() { StopBattleSound(this); }

bool Combat::IsSoundRunning() const { return Runs().count(this) != 0; }
