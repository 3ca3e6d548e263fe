// The battles are heard: each kind loops its pattern at its province's centre while it lasts.
#include "combat/Battles.h"
#include "core/Point.h"
#include "graphics/PatternPlayer.h"
#include "map/WorldMap.h"

void Combat::StartPattern(const SoundStep* pattern)
{
    if (patternRun)
        return;
    CPoint centre;
    GetProvinceCenter(&centre, static_cast<int32_t>(provinceId));
    patternRun = new CPatternRun(pattern, 4, centre.x, centre.y);
    PatternPlayer::Play(patternRun);
}

void Combat::StopPattern()
{
    if (!patternRun)
        return;
    PatternPlayer::Stop(patternRun);
    delete patternRun;
    patternRun = nullptr;
}

void Landcombat::StartEffects() { StartPattern(LandBattlePattern); }
void Navalcombat::StartEffects() { StartPattern(NavalBattlePattern); }
void Aircombat::StartEffects() { StartPattern(AirBattlePattern); }
void Bombardment::StartEffects() { StartPattern(BombardmentPattern); }
