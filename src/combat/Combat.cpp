#include "combat/Combat.h"

#include <cstdio>

#include "core/ObjectRegistry.h"
#include "map/Province.h"
#include "units/Unit.h"
#include "units/UnitList.h"

int32_t GetWeatherModifierIndex(int32_t weather, bool attacker)
{
    static constexpr int32_t kAttackColumn[7] = {0, 3, 4, 2, 5, 1, 6};
    if (weather < 0 || weather > 6)
        return 51;
    return kAttackColumn[weather] + (attacker ? 0 : 19);
}

Combat::Combat(CProvince* where, const CObjectId& combatId, CCombatSide* attackerSide, CCombatSide* defenderSide)
    : CNamedObject("Combat"), province(where), attacker(attackerSide), defender(defenderSide)
{
    // A battle built without an id (tests, the unit code before numbering) stays unregistered.
    if (!combatId.IsNull())
        CDynamicReceiver::SetId(combatId);
    provinceId = where ? where->identifier : 0;
    attacker->battle = this;
    defender->battle = this;
    char text[96];
    std::snprintf(text, sizeof text, "%s %u in Prov%u", "Combat", id.id, provinceId);
    SetName(text);
}

Combat::~Combat()
{
    delete attacker;
    delete defender;
    delete combatEvent;
    for (auto* n = equipmentTallies.head; n; n = n->next)
        delete n->value;
    equipmentTallies.RemoveAll();
    if (province && province->combats)
        province->combats->Remove(this);
}

Combat* FindCombat(const CObjectId& combatId) { return dynamic_cast<Combat*>(FindDynamicObject(combatId)); }

int32_t Combat::HandleEvent(CKVEvent*) { return 0; }
void Combat::SetDecisive(CCombatSide*, CCombatSide*) {}
bool Combat::IsPointless() const { return false; }
bool Combat::IsValid() const { return true; }
void Combat::AddUnit(CUnit*, bool) {}
bool Combat::RemoveUnit(CUnit* unit, bool)
{
    const bool fromAttacker = attacker->RemoveUnit(unit);
    const bool fromDefender = defender->RemoveUnit(unit);
    if (!fromAttacker && !fromDefender)
        return false;
    // Inside a phase the phase's own end test decides.
    if (attacker->IsHost() && !inPhase && IsOver())
        CombatEnded();
    return true;
}
bool Combat::DeleteUnit(CUnit*, bool) { return false; }
void Combat::Retreat(CUnit*, uint32_t, bool) {}
void Combat::ClampSideCounts(CLeader* leader)
{
    attacker->OnLeaderKilled(leader);
    defender->OnLeaderKilled(leader);
    for (CCombatSide* side : {attacker, defender}) {
        if (!side->commander) {
            side->counter1 = side->counter2 = 0;
            continue;
        }
        side->counter1 = side->counter1 < 0 ? 0 : side->counter1;
        side->counter2 = side->counter2 < 0 ? 0 : side->counter2;
    }
}
void Combat::OnEnded() { ended = 1; }
bool Combat::TryJoin(CUnit*) { return false; }
void Combat::PostJoinAttacker(CUnit*) {}
void Combat::PostJoinDefender(CUnit*) {}
void Combat::CombatStarted() {}
void Combat::CombatEnded() {}
void Combat::ScheduleNextPhase() {}
void Combat::ReportResult() {}
void Combat::ResetModifierFlags()
{
    for (uint8_t& seen : modifierSeen)
        seen = 0;
    attacker->Fight(defender);
    defender->Fight(attacker);
}
void Combat::Begin() {}
void Combat::DoPhase() {}
bool Combat::CanRetreat() const { return attacker->IsHost(); }
bool Combat::RemoveUnit(CUnit* unit)
{
    if (!unit)
        return false;
    const CCombatSide* side = SideOf(unit);
    const bool removed = side ? RemoveUnit(unit, side->isAttacker != 0) : false;
    // The unit's own lists must let go whatever the sides held.
    unit->combats.Remove(this);
    if (unit->currentCombat == this)
        unit->currentCombat = nullptr;
    return removed;
}

void TakeUnitOutOfBattles(CUnit* unit)
{
    if (!unit)
        return;
    for (int32_t left = unit->combats.GetCount() + 1; unit->combats.head && left > 0; --left)
        unit->combats.head->value->RemoveUnit(unit);
}
void Combat::ReplaceCountry(uint32_t oldCountry, uint32_t newCountry)
{
    for (CCombatSide* side : {attacker, defender})
        if (side->countries.Contains(oldCountry)) {
            side->countries.Remove(oldCountry);
            side->countries.AddTail(newCountry);
        }
}
CCombatSide* Combat::SideOf(const CUnit* unit) const
{
    for (CCombatSide* side : {attacker, defender})
        if (const CUnitList* units = side->Units(); units && units->Contains(const_cast<CUnit*>(unit)))
            return side;
    return nullptr;
}
void Combat::StampWarDates() {}
void Combat::SendEnded() {}
