#include "combat/CombatServer.h"

#include <unordered_map>
#include <vector>

#include "combat/Combat.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "map/PortUnitHolder.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "scenario/GameSession.h"
#include "units/Division.h"
#include "units/Mission.h"
#include "units/Unit.h"
#include "units/UnitList.h"

namespace {

// Whether every unit standing in a province has one owner. A unit fights none of its own country's,
// so where all are one country's the search for an enemy is over before it starts; a crowded
// capital is asked this by each of its units each hour. Taken again once a unit's owner changed
// anywhere since, or the province's own list changed: every add to a list raises its count and every
// removal (a node marked during a walk, the emptying of the list) its removal count, so a list whose
// head, count and removals stand as they stood holds the same nodes. Other lists changing, which the
// changes of all unit lists also count, leave the answer as it was. One cache line each, so that the
// unit's hour can ask for it ahead (PrefetchEngagementCheck).
struct alignas(64) ProvinceOwners {
    uint64_t unitChanges = 0;
    uint64_t ownerChanges = 0;
    const void* listHead = nullptr;
    int32_t listCount = 0;
    uint32_t listRemovals = 0;
    bool taken = false;
    bool any = false;
    bool mixed = false;
    // No node marked removed or without a unit: walks that do not skip such nodes see the same units.
    bool clean = true;
    const CCountry* owner = nullptr;
    const CProvince* province = nullptr;  // whose entry this is, in the table by place
};

// By the province's place in the province array (a hash lookup was most of the test's cost);
// a province outside the array has its entry by address.
std::vector<ProvinceOwners> OwnersByPlace;
std::unordered_map<const CProvince*, ProvinceOwners> OwnersOfProvince;

ProvinceOwners& OwnersOf(const CProvince* province)
{
    const int32_t count = GetProvinceCount();
    if (ProvinceArray && count > 0 && province >= ProvinceArray && province < ProvinceArray + count) {
        const size_t place = size_t(province - ProvinceArray);
        if (OwnersByPlace.size() < size_t(count))
            OwnersByPlace.resize(size_t(count));
        ProvinceOwners& o = OwnersByPlace[place];
        if (o.province != province)
            o = ProvinceOwners{.province = province};
        return o;
    }
    return OwnersOfProvince[province];
}

const ProvinceOwners& CurrentOwners(const CProvince* province)
{
    ProvinceOwners& o = OwnersOf(province);
    const uint64_t unitChanges = CLinkedList<CUnit*>::changes;
    const uint64_t ownerChanges = CUnitOwner::Changes();
    const CUnitList& list = province->units;
    const bool listAsTaken = o.unitChanges == unitChanges ||
                             (o.listHead == list.head && o.listCount == list.count && o.listRemovals == list.removals);
    if (!o.taken || !listAsTaken || o.ownerChanges != ownerChanges) {
        o.any = o.mixed = false;
        o.clean = true;
        o.owner = nullptr;
        for (const auto* n = province->units.head; n && !o.mixed; n = n->next) {
            if (!n->value || n->removed) {
                o.clean = false;
                continue;
            }
            if (o.any && n->value->owner != o.owner)
                o.mixed = true;
            o.owner = n->value->owner;
            o.any = true;
        }
        o.unitChanges = unitChanges;
        o.ownerChanges = ownerChanges;
        o.listHead = list.head;
        o.listCount = list.count;
        o.listRemovals = list.removals;
        o.taken = true;
    }
    return o;
}

bool AllUnitsOwnedBy(const CProvince* province, const CCountry* owner)
{
    const ProvinceOwners& o = CurrentOwners(province);
    return !o.mixed && (!o.any || o.owner == owner);
}

CGameDate ServerNow()
{
    const CGameDate* now = GetCurrentGameDate();
    return now ? *now : CGameDate();
}

// The 30-byte form of 29, 30 and 35: kind, battle, date.
CKVEvent* ServerBattleEvent(uint16_t type, const CObjectId& receiver, int32_t kind, const CObjectId& battle)
{
    auto* event = new CKVEvent30(type, receiver);
    event->SetU32(14, static_cast<uint32_t>(kind));
    event->SetId(18, battle);
    event->SetDate(24, ServerNow());
    return event;
}

CProvince* ServerProvince(uint32_t provinceId)
{
    return IsProvinceIdInMap(static_cast<int32_t>(provinceId)) ? GetProvince(provinceId) : nullptr;
}

bool ServerIsBombingKind(int32_t kind) { return kind >= kCombatBombardLand && kind <= kCombatStrategic; }

// Battles and units are walked from copies: every join and removal is routed at once.
std::vector<Combat*> ServerBattlesOf(const CProvince* province)
{
    std::vector<Combat*> out;
    for (const auto* n = province && province->combats ? province->combats->head : nullptr; n; n = n->next)
        if (n->value && !n->removed)
            out.push_back(n->value);
    return out;
}

std::vector<CUnit*> ServerUnitsOf(const CLinkedList<CUnit*>* list)
{
    std::vector<CUnit*> out;
    for (const auto* n = list ? list->head : nullptr; n; n = n->next)
        if (n->value && !n->removed)
            out.push_back(n->value);
    return out;
}

bool ServerSideHolds(const CCombatSide* side, const CCountry* country)
{
    const CUnitList* units = side ? side->Units() : nullptr;
    return units && units->HasUnitOfCountry(country);
}

// The side's country for the bombing joins: its leading country, else the first to join it.
const CCountry* ServerSideCountry(const CCombatSide* side)
{
    if (!side)
        return nullptr;
    if (const CCountry* leading = side->GetCountry())
        return leading;
    return side->countries.head ? GetCountry(side->countries.head->value) : nullptr;
}

bool ServerInBattleAt(const CUnit* unit, uint32_t provinceId)
{
    for (const auto* n = unit->combats.head; n; n = n->next)
        if (n->value && !n->removed && n->value->provinceId == provinceId)
            return true;
    return false;
}

bool ServerIsStrategicBomber(const CUnit* unit) { return unit->IsAirUnit() && unit->mission.IsStrategicMission(); }

// The search of an air unit on a naval strike for a fleet under way: each ship draws against the
// bombers' detection and its own visibility; the first ship seen opens the attack.
bool ServerFleetSpotted(const CUnit* air, const CUnit* fleet)
{
    float detection = 0.0f;
    for (const auto* n = air->divisions.head; n; n = n->next)
        if (const auto* wing = dynamic_cast<const CAirDivision*>(n->value))
            detection += wing->surface_detection;
    for (const auto* n = fleet->divisions.head; n; n = n->next) {
        if (!n->value)
            continue;
        const auto* ship = dynamic_cast<const CNavalDivision*>(n->value);
        const float visibility = ship ? ship->visibility : 0.0f;
        const int32_t r = plat::Random() % 1000;
        if (static_cast<float>(r) < detection + visibility)
            return true;
    }
    return false;
}

bool ServerNavalBombingOpens(CUnit* air, CUnit* other)
{
    if (air->mission.type != MISSION_NAVAL_STRIKE || !other->IsNavalUnit() || !air->IsAirUnit())
        return true;
    const int32_t mission = other->mission.type;
    if (!other->combats.IsEmpty() || mission == MISSION_SHORE_BOMBARDMENT || mission == MISSION_AMPHIBOUS_ASSAULT ||
        mission == MISSION_NAVAL_PORT_STRIKE)
        return true;
    CNavalUnit* fleet = other->AsNavalUnit();
    const bool atWar = other->GetOwner() && air->GetOwner() && other->GetOwner()->IsAtWarWith(air->GetOwner()->GetIndex());
    // A carrier group at rest is always found.
    if (other->movePath.IsEmpty() && fleet && !fleet->carriedAir.IsEmpty() && atWar)
        return true;
    return ServerFleetSpotted(air, other);
}

}  // namespace

CCombatServer::CCombatServer() : CNamedObject("CombatServer"), CEventReceiver(kCombatServerId) {}

int32_t CCombatServer::HandleEvent(CKVEvent* event)
{
    if (!event || !IsHost())
        return 0;
    switch (event->GetType()) {
    case _CKVEVT_COMBAT_REMOVE_UNIT_: {
        Combat* battle = FindCombat(event->GetId(14));
        CUnit* unit = dynamic_cast<CUnit*>(FindDynamicObject(event->GetId(20)));
        if (battle && unit)
            PostRemoveUnit(battle, unit, event->GetU8(26) != 0);
        return 3;
    }
    case _CKVEVT_COMBAT_ENDED_:
        if (Combat* battle = FindCombat(event->GetId(18)))
            DeleteCombat(battle);
        return 3;
    case _CKVEVT_UNITMOVECANCEL_:
        if (CUnit* unit = dynamic_cast<CUnit*>(FindDynamicObject(event->GetId(14))))
            CheckUnit(unit, unit->province);
        return 3;
    default:
        return 0;
    }
}

void CCombatServer::CheckCombat(CCountry* country)
{
    if (!country)
        return;
    std::vector<Combat*> invalid;
    if (!IsHost())
        return;
    for (const auto* u = country->units.head; u; u = u->next) {
        if (!u->value || u->removed)
            continue;
        for (const auto* b = u->value->combats.head; b; b = b->next) {
            Combat* battle = b->value;
            if (!battle || b->removed || battle->IsValid())
                continue;
            bool listed = false;
            for (Combat* seen : invalid)
                listed = listed || seen == battle;
            if (!listed)
                invalid.push_back(battle);
        }
    }
    for (Combat* battle : invalid) {
        const CObjectId id = battle->GetId();
        // An earlier end may have taken this one with it.
        if (FindCombat(id) == battle && !battle->ended && !battle->IsValid())
            battle->CombatEnded();
    }
    country->units.iterating = 1;
    for (auto* u = country->units.head; u; u = u->next) {
        CUnit* unit = u->value;
        if (!unit || u->removed || unit->deleting || !unit->combats.IsEmpty() || unit->retreating)
            continue;
        CheckUnit(unit, unit->province);
    }
    country->units.iterating = 0;
    country->units.RemoveMarkedNodes();
}

bool CCombatServer::HasOneUnitOwner(const CProvince* province, const CCountry*& owner)
{
    owner = nullptr;
    if (!province)
        return false;
    const ProvinceOwners& o = CurrentOwners(province);
    // A mixed list's walk stopped at the second owner: it never saw the nodes after it.
    if (o.mixed || !o.clean)
        return false;
    owner = o.any ? o.owner : nullptr;
    return true;
}

const void* CCombatServer::OwnersRecordAt(uint32_t provinceId)
{
    return provinceId < OwnersByPlace.size() ? &OwnersByPlace[provinceId] : nullptr;
}

void CCombatServer::CheckUnit(CUnit* unit, uint32_t provinceId)
{
    if (!unit || provinceId == 0 || !IsHost())
        return;
    CProvince* P = ServerProvince(provinceId);
    if (!P)
        return;
    // 1. A battle to join or to open.
    if (!unit->HasOnlyFlyingBombs() && unit->mission.type != MISSION_CONVOY_RAIDING) {
        FindCombatToJoin(P, unit);
        StartCombat(P, unit);
    }
    // 2. An army standing here takes the province for its side.
    if (unit->province == provinceId && unit->IsLandUnit() && !unit->retreating && !ServerInBattleAt(unit, provinceId) &&
        unit->GetDivisionCount() > 0)
        // Most armies stand where their side already holds: a capture by the controller is none.
        if (CCountry* capturer = P->DetermineCapturer(unit->GetOwner()); capturer && capturer != P->controller)
            P->CaptureBy(capturer);
    // 3. A strike mission over this province.
    if (unit->province == provinceId && unit->IsStrikingProvince(provinceId) && unit->movePath.IsEmpty()) {
        FindBombardmentToJoin(P, unit);
        if (!unit->currentCombat && unit->IsStrikingProvince(provinceId))
            StartBombardment(P, unit);
        if (!unit->currentCombat && unit->IsStrikingProvince(provinceId))
            if (CAirUnit* air = unit->AsAirUnit())
                unit->mission.ExecuteAir(air);
    }
    // 4. A fleet's aircraft strike the port it lies by, at most once a day.
    if (unit->IsNavalUnit() && unit->movePath.IsEmpty()) {
        const CGameDate now = ServerNow();
        if (now.TotalHours() - unit->lastActiveDate.TotalHours() > 23 && unit->IsStrikingPortFrom(provinceId) &&
            !unit->currentCombat) {
            if (CProvince* target = ServerProvince(static_cast<uint32_t>(unit->mission.target)))
                StartBombardment(target, unit);
            if (unit->currentCombat)
                unit->lastActiveDate = now;
        }
    }
    // 5. An air raider over its sea zone looks for convoys.
    if (unit->combats.IsEmpty() && !unit->currentCombat && unit->mission.location == static_cast<int32_t>(provinceId) &&
        unit->movePath.IsEmpty() && ServerProvince(unit->province) && ServerProvince(unit->province)->IsWater() &&
        unit->mission.type == MISSION_CONVOY_AIR_RAIDING)
        unit->RaidConvoys();
}

int32_t CCombatServer::FindCombatToJoin(CProvince* province, CUnit* unit)
{
    if (!province || !unit || unit->mission.type == MISSION_REBASE)
        return 0;
    // Most provinces see no battle: there is nothing to copy or to join.
    if (!province->combats || !province->combats->head)
        return 0;
    const std::vector<Combat*> battles = ServerBattlesOf(province);
    // Battles where the unit's own country already fights come first.
    for (Combat* battle : battles) {
        if (ServerIsBombingKind(battle->kind) || !FindCombat(battle->GetId()))
            continue;
        const bool ownHere =
            ServerSideHolds(battle->attacker, unit->GetOwner()) || ServerSideHolds(battle->defender, unit->GetOwner());
        if (ownHere && battle->TryJoin(unit))
            return battle->kind;
    }
    for (Combat* battle : battles) {
        if (ServerIsBombingKind(battle->kind) || !FindCombat(battle->GetId()))
            continue;
        if (battle->TryJoin(unit))
            return battle->kind;
    }
    return 0;
}

int32_t CCombatServer::StartCombat(CProvince* province, CUnit* unit)
{
    if (!province || !unit || !IsHost() || unit->mission.type == MISSION_REBASE)
        return 0;
    if (unit->IsAirUnit()) {
        const int32_t mission = unit->mission.type;
        if (mission != MISSION_AIR_SUPERIORITY && mission != MISSION_AIR_SCRAMBLE)
            return 0;
        if (ServerNow().TotalHours() - unit->lastActiveDate.TotalHours() < 2)
            return 0;
    }
    if (ServerInBattleAt(unit, province->identifier))
        return 0;
    if (AllUnitsOwnedBy(province, unit->GetOwner()))
        return 0;
    CUnit* enemy = nullptr;
    for (const auto* n = province->units.head; n && !enemy; n = n->next)
        if (n->value && !n->removed && unit->CanFight(n->value, nullptr))
            enemy = n->value;
    if (!enemy)
        return 0;
    const int32_t kind = unit->IsAirUnit() ? kCombatAir : province->IsWater() ? kCombatNaval : kCombatLand;
    CreateCombat(province, kind, NewDynamicId(), unit, enemy);
    return kind;
}

int32_t CCombatServer::FindBombardmentToJoin(CProvince* province, CUnit* unit)
{
    if (!province || !unit || unit->mission.type == MISSION_REBASE)
        return 0;
    const bool strategic = ServerIsStrategicBomber(unit);
    const CCountry* owner = unit->GetOwner();
    const std::vector<Combat*> battles = ServerBattlesOf(province);
    for (Combat* battle : battles) {
        if (!FindCombat(battle->GetId()))
            continue;
        const int32_t kind = battle->kind;
        if (ServerIsBombingKind(kind)) {
            if (strategic ? kind != kCombatStrategic : kind == kCombatStrategic)
                continue;
            const CCountry* enemy = ServerSideCountry(unit->IsAirUnit() ? battle->defender : battle->attacker);
            if (enemy && owner && owner->IsAtWarWith(enemy->GetIndex()) && battle->TryJoin(unit))
                return kind;
        } else if (kind == kCombatBombardNavalB || kind == kCombatBombardNavalC) {
            if (unit->IsAirUnit() && ServerSideHolds(battle->defender, owner) && battle->TryJoin(unit))
                return kind;
        }
    }
    if (strategic)
        return 0;
    for (Combat* battle : battles) {
        if (!ServerIsBombingKind(battle->kind) || !FindCombat(battle->GetId()))
            continue;
        if (battle->TryJoin(unit) && !ServerSideHolds(battle->attacker, owner) &&
            !ServerSideHolds(battle->defender, owner))
            return battle->kind;
    }
    return 0;
}

void CCombatServer::StartBombardment(CProvince* province, CUnit* unit)
{
    if (!province || !unit || !IsHost() || unit->mission.type == MISSION_REBASE || unit->currentCombat)
        return;
    const bool strategic = ServerIsStrategicBomber(unit);
    const int32_t mission = unit->mission.type;
    const CLinkedList<CUnit*>* pool = &province->units;
    if (((unit->IsAirUnit() && mission == MISSION_PORT_STRIKE) ||
         (unit->IsNavalUnit() && mission == MISSION_NAVAL_PORT_STRIKE)) &&
        province->GetNavalBase())
        pool = province->port_units ? &province->port_units->units : nullptr;
    if (unit->IsNavalUnit() && mission == MISSION_NAVAL_AIRBASE_STRIKE)
        pool = nullptr;
    int32_t kind = 0;
    CUnit* match = nullptr;
    for (CUnit* candidate : ServerUnitsOf(pool)) {
        if (candidate->currentCombat)
            continue;
        if (unit->IsAirUnit() != candidate->IsAirUnit()) {
            if (unit->IsHostileTo(candidate)) {
                kind = province->IsWater() || candidate->IsNavalUnit() ? kCombatBombardNaval
                       : strategic                                      ? kCombatStrategic
                                                                        : kCombatBombardLand;
                match = candidate;
            }
        } else if (unit->IsNavalUnit() && mission == MISSION_NAVAL_PORT_STRIKE && candidate->IsNavalUnit() &&
                   unit->IsHostileTo(candidate)) {
            kind = kCombatBombardNavalB;
            match = candidate;
        }
    }
    if (match) {
        CUnit* air = unit->IsAirUnit() ? unit : match->IsAirUnit() ? match : nullptr;
        CUnit* attacker = air ? air : unit;
        CUnit* defender = attacker == unit ? match : unit;
        if (kind != kCombatBombardNaval || ServerNavalBombingOpens(attacker, defender)) {
            CreateCombat(province, kind, NewDynamicId(), attacker, kind == kCombatStrategic ? nullptr : defender);
            return;
        }
    }
    // Against the province itself.
    if (!province->controller)
        return;
    int32_t own = 0;
    if (unit->IsAirUnit() && (strategic || mission == MISSION_PORT_STRIKE))
        own = kCombatStrategic;
    else if (unit->IsNavalUnit() && mission == MISSION_NAVAL_AIRBASE_STRIKE)
        own = kCombatBombardNavalC;
    else if (unit->IsNavalUnit() && mission == MISSION_NAVAL_PORT_STRIKE)
        own = kCombatBombardNavalB;
    if (own)
        CreateCombat(province, own, NewDynamicId(), unit, nullptr);
}

void CCombatServer::CreateCombat(CProvince* province, int32_t kind, const CObjectId& battleId, CUnit* attacker,
                                 CUnit* defender)
{
    if (!province || !attacker)
        return;
    SendEventNow(ServerBattleEvent(_CKVEVT_COMBAT_CREATE_, province->GetId(), kind, battleId));
    Combat* battle = FindCombat(battleId);
    if (!battle)
        return;
    battle->PostJoinAttacker(attacker);
    if (defender)
        battle->PostJoinDefender(defender);
    const CLinkedList<CUnit*>* present = &province->units;
    if (attacker->IsAirUnit() && kind == kCombatBombardNaval && province->GetNavalBase())
        present = province->port_units ? &province->port_units->units : nullptr;
    for (CUnit* other : ServerUnitsOf(present)) {
        if (other == attacker || other == defender || other->mission.type == MISSION_CONVOY_RAIDING)
            continue;
        // A join may have ended the battle already.
        if (FindCombat(battleId) != battle)
            return;
        battle->TryJoin(other);
    }
    if (FindCombat(battleId) == battle)
        SendEventNow(ServerBattleEvent(_CKVEVT_COMBAT_STARTED_, battleId, kind, battleId));
}

void CCombatServer::DeleteCombat(Combat* battle)
{
    if (!battle || !IsHost())
        return;
    const CObjectId where = battle->province ? battle->province->GetId() : CObjectId(kKindProvince, battle->provinceId);
    SendEventNow(ServerBattleEvent(_CKVEVT_COMBAT_DELETE_, where, battle->kind, battle->GetId()));
}

void CCombatServer::PostRemoveUnit(Combat* battle, CUnit* unit, bool attacker)
{
    if (!battle || !unit || !IsHost())
        return;
    auto* leave = new CKVEvent30(_CKVEVT_COMBAT_REMOVE_UNIT_, battle->GetId());
    leave->SetId(14, battle->GetId());
    leave->SetId(20, unit->GetId());
    leave->SetU8(26, attacker ? 1 : 0);
    SendEventNow(leave);
}

void CCombatServer::RemoveUnitFromCombat(Combat* battle, CUnit* unit)
{
    if (!battle || !unit)
        return;
    const CUnitList* attackers = battle->attacker->Units();
    PostRemoveUnit(battle, unit, attackers && attackers->Contains(unit));
}

void CCombatServer::RemoveFromAllBattles(CUnit* unit)
{
    if (!unit || !IsHost())
        return;
    // A battle whose sides do not hold the unit would stay at the head: the walk is bounded.
    for (int32_t left = unit->combats.GetCount() + 1; unit->combats.head && left > 0; --left)
        RemoveUnitFromCombat(unit->combats.head->value, unit);
    if (Combat* bombardment = unit->currentCombat)
        RemoveUnitFromCombat(bombardment, unit);
}
