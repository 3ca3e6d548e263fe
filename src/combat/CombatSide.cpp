#include "combat/Combat.h"

#include "units/Unit.h"
#include "units/UnitList.h"

CCombatSide::CCombatSide(bool attacker) : isAttacker(attacker ? 1 : 0) {}
CCombatSide::~CCombatSide() { countries.RemoveAll(); }
void CCombatSide::Fight(CCombatSide*) {}
void CCombatSide::Fire(CCombatSide*) {}
void CCombatSide::SetLeader(CLeader* leader) { commander = leader; }
bool CCombatSide::RemoveUnit(CUnit* unit)
{
    CUnitList* units = GetUnits();
    if (!units || !unit || !units->Contains(unit))
        return false;
    units->Remove(unit);
    const int32_t kind = battle ? battle->kind : 0;
    const CObjectId battleId = battle ? battle->GetId() : CObjectId();
    if (kind >= kCombatBombardLand && kind <= kCombatStrategic)
        unit->BombardEnded(battleId);
    else
        unit->CombatEnded(battleId);
    if (units->IsEmpty()) {
        lost = 1;
        SetLeader(nullptr);
    } else if (commander && unit->leader == commander) {
        SetLeader(units->GetHighestRankingLeader(nullptr));
    }
    return true;
}
bool CCombatSide::DestroyUnit(CUnit*, uint32_t) { return true; }
void CCombatSide::RequestReplacementLeader(CLeader*) {}
void CCombatSide::OnLeaderKilled(CLeader* leader)
{
    if (!leader || !commander || commander->GetId() != leader->GetId())
        return;
    const CUnitList* units = Units();
    SetLeader(units ? units->GetHighestRankingLeader(leader) : nullptr);
}
void CCombatSide::RemoveAllUnits() {}
void CCombatSide::EndBattle() {}
void CCombatSide::RebuildCountryList() {}
void CCombatSide::RequestRetreat(CUnit*, uint32_t) {}
void CCombatSide::OnRetreatRequest(CUnit*, uint32_t) {}
void CCombatSide::RetreatNow(CUnit*) {}
bool CCombatSide::IsHost() const { return false; }
void CCombatSide::Join(CUnit*, bool) {}
void CCombatSide::PostDeleteUnit(CUnit*) {}
void CCombatSide::ApplyRoundLosses(int32_t) {}
void CCombatSide::OfferLeader(CLeader*) {}
CCombatSide* CCombatSide::GetOpponent() const
{
    if (!battle)
        return nullptr;
    return isAttacker ? battle->defender : battle->attacker;
}
CCountry* CCombatSide::GetCountry() const { return nullptr; }
float CCombatSide::GetTotalStrength() const
{
    const CUnitList* units = Units();
    return units ? units->GetTotalStrength() : 0.0f;
}
float CCombatSide::GetAverageOrganisation() const
{
    const CUnitList* units = Units();
    return units ? units->GetAverageOrganisation() : 0.0f;
}
