// A battle side leaving its battle: the retreat request, its acceptance, and the retreat itself,
// unit by unit or the whole side; and the attackers' withdrawal from battles fought elsewhere.
#include <vector>

#include "combat/Combat.h"
#include "combat/CombatServer.h"
#include "combat/UnitServer.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/war/War.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/HostOnlySection.h"
#include "scenario/GameSession.h"
#include "units/Mission.h"
#include "units/Unit.h"
#include "units/UnitList.h"

namespace {

CGameDate RetreatToday()
{
    const CGameDate* now = GetCurrentGameDate();
    return now ? *now : CGameDate();
}

std::vector<CUnit*> RetreatSnapshot(const CUnitList* units)
{
    std::vector<CUnit*> out;
    for (const auto* n = units ? units->head : nullptr; n; n = n->next)
        if (n->value && !n->removed)
            out.push_back(n->value);
    return out;
}

// A division locked in place is let go before its unit moves off.
void RetreatUnlock(CUnit* unit)
{
    if (unit->HasLockedDivision())
        SendEventNow(new CKVEvent14(_CKVEVT_LOCK_DIVISION_, unit->GetId()));
}

// The stop before a retreat travels: a client's unit must stop, and drop its retreat mark, where the
// host's does, or a later retreat order finds it still marked and keeps its mission.
void RetreatStop(CUnit* unit)
{
    auto* stop = new CKVEvent32(_CKVEVT_UNITMOVECANCEL_, unit->GetId());
    stop->SetId(14, unit->GetId());
    stop->SetU8(20, 1);
    stop->SetU8(21, 0);
    stop->SetU32(22, 0);
    stop->SetId(26, kNullId);
    SendEventNow(stop);
}

// A retreat begun again after the host's own part of it (its stop clears the mark): sent, so a
// client begins it again after taking that part too, not before.
void RetreatBeginAgain(const Combat* battle, CUnit* unit, uint32_t province, bool isAttacker)
{
    if (!IsHost())
        return;
    auto* again = new CKVEvent26(_CKVEVT_COMBAT_RETREAT_NOW_, battle->GetId());
    again->SetId(14, unit->GetId());
    again->SetU32(20, province);
    again->SetU8(24, isAttacker ? 1 : 0);
    SendEventNow(again);
}

// The move out of the battle: an army by an attack order into the province, fleets and air
// groups by a destination for the unit server.
void RetreatMoveOrder(CUnit* unit, uint32_t provinceId)
{
    if (unit->IsLandUnit()) {
        CMission::Order(unit, MISSION_ATTACK, static_cast<int32_t>(provinceId), 1.0f, 1, 1, RetreatToday(), CGameDate(),
                        1, -1, 0, 1, 0, -1.0f, 1);
        return;
    }
    auto* move = new CKVEvent30(_CKVEVT_UNITMOVE_ADD_DEST_, kUnitServerId);
    move->SetId(14, unit->GetId());
    move->SetU16(20, static_cast<uint16_t>(provinceId));
    move->SetU8(22, 1);
    move->SetDate(24, CGameDate());
    RouteEventNow(move);
}

/** The unit given up its attack inside a retreat request: its order to stay asks the battle it
 *  stands in to let it retreat, which is the request under way, not a second one. */
const CUnit* HoldingUnit = nullptr;

void RetreatHold(CUnit* unit)
{
    const CUnit* outer = HoldingUnit;
    HoldingUnit = unit;
    unit->HoldPosition();
    HoldingUnit = outer;
}

}  // namespace

void CCombatSide::RequestRetreat(CUnit* unit, uint32_t province)
{
    if (!IsHost() || !battle || battle->hours < battle->GetMinHoursBeforeRetreat())
        return;
    if (unit && unit == HoldingUnit)
        return;
    auto* request = new CKVEvent26(_CKVEVT_COMBAT_RETREAT_, battle->GetId());
    request->SetId(14, unit ? unit->GetId() : kNullId);
    request->SetU32(20, province);
    request->SetU8(24, isAttacker);
    SendEventNow(request);
}

void CCombatSide::OnRetreatRequest(CUnit* unit, uint32_t province)
{
    CUnitList* units = GetUnits();
    if (!battle || !units)
        return;
    if (unit) {
        if (!units->Contains(unit))
            return;
        if (isAttacker && unit->province != battle->provinceId && province != unit->province) {
            // It attacks from its own ground: it only gives the attack up.
            retreatProvince = static_cast<int32_t>(unit->province);
            RetreatHold(unit);
            return;
        }
        retreatProvince = static_cast<int32_t>(province);
        unit->StartRetreat(province);
        RetreatNow(unit);
        if (unit->IsNavalUnit())
            RetreatBeginAgain(battle, unit, province, isAttacker != 0);
        return;
    }
    // A second request while retreating only changes where to.
    retreating = 1;
    retreatProvince = static_cast<int32_t>(province);
    for (CUnit* u : RetreatSnapshot(units)) {
        if (!units->Contains(u) || u->retreating)
            continue;
        if (isAttacker && u->province != battle->provinceId && province != u->province) {
            RetreatHold(u);
            continue;
        }
        retreatProvince = static_cast<int32_t>(province);
        u->StartRetreat(province);
        RetreatNow(u);
        RetreatBeginAgain(battle, u, province, isAttacker != 0);
    }
}

void CCombatSide::RetreatNow(CUnit* unit)
{
    CUnitList* units = GetUnits();
    if (!IsHost() || !battle || !units)
        return;
    const CHostOnlySection hostOnly;
    const bool landBattle = battle->kind == kCombatLand;
    if (unit) {
        if (!units->Contains(unit))
            return;
        RetreatUnlock(unit);
        uint32_t to = static_cast<uint32_t>(retreatProvince);
        bool dies = false;
        if (!unit->CanEnterProvince(to)) {
            const uint32_t other = unit->FindRetreatProvince(false);
            if (unit->CanEnterProvince(other))
                to = other;
            else
                dies = true;
        }
        if (to == 0)
            dies = true;
        if (!dies && to == unit->province && (!isAttacker || (landBattle && battle->provinceId == unit->province))) {
            to = unit->FindRetreatProvince(true);
            // Nowhere to go from here: it dies rather than march toward no province.
            if (to == 0)
                dies = true;
        }
        if (dies) {
            PostDeleteUnit(unit);
        } else {
            CCombatServer::PostRemoveUnit(battle, unit, isAttacker != 0);
            const bool underWay = unit->retreating && unit->GetNextProvince() == to;
            if (to != unit->province && !underWay) {
                if (unit->IsMoving()) {
                    RetreatStop(unit);
                    if (unit->IsLandUnit())
                        if (CNavalUnit* fleet = unit->GetCarryingFleet();
                            fleet && fleet->mission.type == MISSION_AMPHIBOUS_ASSAULT)
                            CMission::Cancel(fleet);
                }
                RetreatMoveOrder(unit, to);
            }
        }
        if (units->IsEmpty())
            lost = 1;
        return;
    }
    for (CUnit* u : RetreatSnapshot(units)) {
        if (!units->Contains(u))
            continue;
        RetreatUnlock(u);
        uint32_t to = static_cast<uint32_t>(retreatProvince);
        if (!u->CanEnterProvince(to)) {
            const uint32_t other = u->FindRetreatProvince(false);
            to = u->CanEnterProvince(other) ? other : 0;
        }
        if (to == 0 && u->province != battle->provinceId)
            to = u->province;
        if (to != 0 && to == u->province && (!isAttacker || (landBattle && battle->provinceId == u->province)))
            to = u->FindRetreatProvince(true);
        if (to == 0) {
            PostDeleteUnit(u);
            continue;
        }
        CCombatServer::PostRemoveUnit(battle, u, isAttacker != 0);
        RetreatMoveOrder(u, to);
    }
    lost = 1;
}

void CCombatSide::WithdrawAttackers(bool whole)
{
    CUnitList* units = GetUnits();
    if (!IsHost() || !battle || !units)
        return;
    for (CUnit* unit : RetreatSnapshot(units)) {
        int32_t budget = unit->combats.GetCount() + 1;
        for (auto* n = unit->combats.head; n && budget > 0; --budget) {
            Combat* other = n->value;
            const CUnitList* attackers = other ? other->attacker->Units() : nullptr;
            const bool withdraws = other && !n->removed && other->kind == kCombatLand && !(whole && other == battle) &&
                                   other->provinceId != unit->province && attackers && attackers->Contains(unit);
            if (!withdraws) {
                n = n->next;
                continue;
            }
            const CObjectId otherId = other->GetId();
            UnitServer::CancelPendingMoveUpdate(unit);
            CCombatServer::PostRemoveUnit(other, unit, true);
            CMission::Cancel(unit);
            RetreatStop(unit);
            unit->CombatEnded(otherId);
            n = unit->combats.head;
        }
    }
}

void Combat::StampWarDates()
{
    const CGameDate now = RetreatToday();
    for (const auto* a = attacker->countries.head; a; a = a->next) {
        const CCountry* first = GetCountry(a->value);
        const CDiplomacy* diplomacy = first ? first->GetDiplomacy() : nullptr;
        if (!diplomacy)
            continue;
        for (const auto* d = defender->countries.head; d; d = d->next)
            if (GetCountry(d->value))
                if (CWar* war = diplomacy->FindWarWith(d->value))
                    war->end_date = now;
    }
}

void CUnit::HoldPosition()
{
    if (mission.type != MISSION_NONE)
        CMission::Cancel(this);
    SendAddDestination(this, province, 1, CGameDate(), true);
}

void CUnit::HaltInPlace()
{
    CMission::Cancel(this);
    SendAddDestination(this, province, 1, CGameDate(), true);
}
