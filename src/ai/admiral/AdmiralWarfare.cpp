// The Admiral's fighting orders: attack fleets hunt, bombard, strike ports and patrol; enemy fleets
// off the coast draw the ships nearby; each naval round asks whether its side should leave.
#include <vector>

#include "ai/AICountry.h"
#include "ai/AIKing.h"
#include "ai/admiral/Admiral.h"
#include "ai/admiral/AdmiralHelpers.h"
#include "ai/air/AirCommander.h"
#include "combat/Battles.h"
#include "combat/Combat.h"
#include "combat/UnitServer.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/ProvinceDistance.h"
#include "engine/GameTimer.h"
#include "map/Building.h"
#include "map/Geography.h"
#include "map/PortUnitHolder.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "scenario/GameSession.h"
#include "units/Division.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {

using admiral::IsSea;
using admiral::ShipsInPort;
using admiral::Snapshot;

// A null country on either side counts as not at war, so callers can pass GetOwner() straight in.
bool IsAtWarWith(const CCountry* us, const CCountry* other) { return us && other && us->IsAtWarWith(other->GetIndex()); }

/** The fleet's destination and the date it gets there (today while it stands). */
void Destination(CUnit* fleet, int32_t& province, CGameDate& date)
{
    // Both outputs are filled before the early return, so a standing fleet reports its own
    // province and today.
    province = static_cast<int32_t>(fleet->province);
    date = Today();
    if (!fleet->IsMoving())
        return;
    province = static_cast<int32_t>(fleet->GetDestination());
    date = fleet->nextStepDate;
    // A year of 0 is treated as no date set for the next step, and the sum then starts from today.
    if (date.year == 0)
        date = Today();
    // nextStepDate already covers the hop to the next province, so the sum starts from that
    // province and skips the head of the path. With a path of A, B, C the result is the arrival at
    // A plus the hours from A to B and from B to C.
    int32_t hours = 0;
    uint32_t from = fleet->GetNextProvince();
    const CLinkedListNode<uint32_t>* n = fleet->movePath.head;
    for (n = n ? n->next : nullptr; n; n = n->next) {
        const int32_t step = UnitServer::GetMoveTime(fleet, from, n->value);
        // A step this long counts as impassable. The walk stops there and keeps the hours summed
        // so far, so the date then covers just the part of the path before it.
        if (step >= 10000000)
            break;
        hours += step;
        from = n->value;
    }
    date.AddHours(hours);
}

}  // namespace

// Sums (attack + defence) * organisation * strength over the naval divisions, with a carrier air
// group counting six times. A ship with attack 10, defence 10, organisation 50 and strength 100
// gives 100000, or 600000 with an air group. A fleet that is not on a sea province scores 0, which
// makes TryHunt and HuntDown turn it down, since both need the fleet to be strictly stronger than
// a share of the enemy.
float CAIAdmiral::GetSeaStrength(const CNavalUnit* fleet) const
{
    if (!fleet || !IsSea(fleet->GetProvince()))
        return 0.0f;
    float sum = 0.0f;
    for (const CLinkedListNode<CDivision*>* n = fleet->divisions.head; n; n = n->next) {
        const auto* d = dynamic_cast<const CNavalDivision*>(n->value);
        if (!d)
            continue;
        float v = (d->sea_attack + d->sea_defence) * d->organisation * d->strength;
        if (d->HasCarrierAirGroup())
            v *= 6.0f;
        sum += v;
    }
    return sum;
}

// Owners are not looked at here: the naval units of all countries in the list are added up.
// TryHunt therefore builds a list of enemies first and passes that in.
float CAIAdmiral::GetSeaStrength(const CUnitList& units) const
{
    float sum = 0.0f;
    for (const CLinkedListNode<CUnit*>* n = units.head; n; n = n->next)
        if (!n->removed && n->value && n->value->IsNavalUnit())
            sum += GetSeaStrength(n->value->AsNavalUnit());
    return sum;
}

// Picks the attack fleet with the lowest naval distance, where a need for repair adds 10: a
// damaged fleet at 5 scores 15 and loses to a sound one at 12. Fleets marked ai_core are
// considered only if the province is near a core sea. On a tie the earlier fleet in the list stays
// chosen, and null comes back when none qualifies.
CNavalUnit* CAIAdmiral::FindAttackFleetFor(int32_t provinceId) const
{
    const CProvince* p = ProvinceAt(provinceId);
    if (!p)
        return nullptr;
    CNavalUnit* chosen = nullptr;
    float best = 1000000.0f;
    const bool nearCore = IsNearCoreSea(provinceId);
    for (const CLinkedListNode<CUnit*>* n = attackFleets.head; n; n = n->next) {
        CNavalUnit* f = n->removed || !n->value ? nullptr : n->value->AsNavalUnit();
        if (!f || (f->ai_core && !nearCore))
            continue;
        const float d = p->GetNavalDistance(static_cast<int32_t>(f->province)) + (NeedsRepair(f) ? 10.0f : 0.0f);
        if (d < best) {
            best = d;
            chosen = f;
        }
    }
    return chosen;
}

// Asks the air commander for cover where the fleet is bound, around its time of arrival. It reads
// the fleet's current path, so the move has to be ordered first, as TryHunt and HuntDown do;
// before that it would cover the place the fleet is leaving.
void CAIAdmiral::RequestAirCover(CNavalUnit* fleet)
{
    if (!fleet)
        return;
    int32_t target = 0;
    CGameDate date;
    Destination(fleet, target, date);
    const CGameDate today = Today();
    CGameDate start = date;
    start.AddHours(-48);
    // The window opens 48 hours before arrival but not in the past. For an arrival 30 hours ahead
    // it opens now and closes 270 hours from now.
    if (start.TotalHours() < today.TotalHours())
        start = today;
    CGameDate end = date;
    end.AddHours(240);
    const CProvince* p = ProvinceAt(target);
    const float factor = p && p->IsWater() && p->touches_land ? 10.0f : 1.0f;
    const float divisions = static_cast<float>(fleet->GetDivisionCount());
    CAIAgent* king = GetOwner();
    // IsKing() guards the static cast. An owner that is no king, or has no air commander, ends in
    // a quiet return with no request made.
    CAIAirCommander* air = king && king->IsKing() ? static_cast<CAIKing*>(king)->GetAirCommander() : nullptr;
    if (!air || !p)
        return;
    // Both weights grow with the size of the fleet, and a sea that touches land makes the
    // superiority request ten times heavier. Four divisions bound for such a sea ask for
    // 20,000,000 of superiority and 3,600,000 of naval strike.
    air->AddAirSuperiorityModifier(static_cast<uint32_t>(target), start, end, 1.0f, divisions * 500000.0f * factor);
    air->AddNavalStrikeModifier(static_cast<uint32_t>(target), start, end, 1.0f, divisions * 900000.0f);
}

// Sends the fleet against the enemy ships in the list if it has more than half their strength:
// with 100 of its own it goes for 180 (90 < 100) but not for 200 (100 < 100 fails). On success the
// province joins huntTargets, which lets HuntDown see that it is already claimed. False means that
// no order was given.
bool CAIAdmiral::TryHunt(CNavalUnit* fleet, const CUnitList& units, int32_t provinceId)
{
    CUnitList enemies;
    for (const CLinkedListNode<CUnit*>* n = units.head; n; n = n->next) {
        CUnit* u = n->removed ? nullptr : n->value;
        if (u && u->IsNavalUnit() && IsAtWarWith(country, u->GetOwner()))
            enemies.AddTail(u);
    }
    if (enemies.IsEmpty())
        return false;
    if (!(0.5f * GetSeaStrength(enemies) < GetSeaStrength(fleet)))
        return false;
    huntTargets.AddTail(provinceId);
    MoveTo(fleet, provinceId);
    RequestAirCover(fleet);
    return true;
}

// Tries the neighbouring seas in list order and takes the first that TryHunt accepts, not the
// weakest or richest one. Seas in an ignored area are passed over, and a core fleet is held to
// seas near the core.
bool CAIAdmiral::HuntAdjacent(CNavalUnit* fleet)
{
    const CProvince* at = fleet->GetProvince();
    if (!at || !country)
        return false;
    const std::vector<CNeighbourRecord> around = at->neighbours;
    for (const CNeighbourRecord& r : around) {
        CProvince* n = ProvinceAt(r.id);
        if (!IsSea(n) || country->ai_prefs.admiral.ignore.Contains(static_cast<uint32_t>(n->area)))
            continue;
        if (fleet->ai_core && !IsNearCoreSea(r.id))
            continue;
        if (TryHunt(fleet, n->units, r.id))
            return true;
    }
    return false;
}

// Looks two steps out. The sea in between must hold no divisions at war with us, so the fleet does
// not have to fight its way through. The second ring is not filtered against the first, so nothing
// here rules out the fleet's own province or a direct neighbour as a result.
bool CAIAdmiral::HuntNearby(CNavalUnit* fleet)
{
    const CProvince* at = fleet->GetProvince();
    if (!at || !country)
        return false;
    const std::vector<CNeighbourRecord> around = at->neighbours;
    for (const CNeighbourRecord& r : around) {
        const CProvince* n = ProvinceAt(r.id);
        if (!IsSea(n) || n->units.CountDivisionsAtWarWith(country) != 0)
            continue;
        const std::vector<CNeighbourRecord> further = n->neighbours;
        for (const CNeighbourRecord& q : further) {
            CProvince* m = ProvinceAt(q.id);
            if (!IsSea(m) || country->ai_prefs.admiral.ignore.Contains(static_cast<uint32_t>(m->area)))
                continue;
            if (fleet->ai_core && !IsNearCoreSea(q.id))
                continue;
            if (TryHunt(fleet, m->units, q.id))
                return true;
        }
    }
    return false;
}

// Searches the fleets of enemy countries for the nearest one this fleet can beat, and unlike the
// two hunts above it is not tied to neighbouring provinces. Fleets in port and those on convoy
// raiding are left alone.
bool CAIAdmiral::HuntDown(CNavalUnit* fleet)
{
    if (!country)
        return false;
    const float mine = GetSeaStrength(fleet);
    // This start value doubles as the range limit: a quarry must be closer than 60.
    double best = 60.0;
    CUnit* quarry = nullptr;
    for (uint32_t c = 0; c < kCountryTableSize; ++c) {
        CCountry* enemy = ::GetCountry(c);
        // Countries run by the AI are skipped, so this search goes after the fleets of the other
        // enemies alone.
        if (!enemy || enemy == country || !enemy->IsAtWarWith(country->GetIndex()) || enemy->IsAI())
            continue;
        for (CLinkedListNode<CUnit*>* n = enemy->units.head; n; n = n->next) {
            CUnit* u = n->removed ? nullptr : n->value;
            const CProvince* at = u ? u->GetProvince() : nullptr;
            if (!u || !u->IsNavalUnit() || !IsSea(at) || u->mission.GetKind() == MISSION_CONVOY_RAIDING)
                continue;
            if (country->ai_prefs.admiral.ignore.Contains(static_cast<uint32_t>(at->area)))
                continue;
            if (fleet->ai_core && !IsNearCoreSea(static_cast<int32_t>(u->province)))
                continue;
            // Counts the fleets already at or bound for the quarry's province. DirectAttackFleets
            // seeds huntTargets with the position or destination of its attack fleets, and
            // successful hunts add theirs.
            int32_t k = 0;
            for (const CLinkedListNode<int32_t>* h = huntTargets.head; h; h = h->next)
                if (!h->removed && h->value == static_cast<int32_t>(u->province))
                    ++k;
            if (k >= 2)
                continue;
            // One earlier claim halves our strength for the comparison, and two rule the province
            // out, which spreads the fleets over several targets. With 1000 on both sides an
            // unclaimed quarry is taken (760 < 1000), while one claimed once is not (760 < 500
            // fails).
            const float effective = k == 1 ? mine * 0.5f : mine;
            const double d = GetProvinceDistance(fleet->province, u->province);
            if (0.76f * GetSeaStrength(u->AsNavalUnit()) < effective && d < best) {
                best = d;
                quarry = u;
            }
        }
    }
    if (!quarry)
        return false;
    const int32_t where = static_cast<int32_t>(quarry->province);
    MoveTo(fleet, where);
    RequestAirCover(fleet);
    huntTargets.AddTail(where);
    return true;
}

// Keeps a running bombardment going, or finds the nearest coastal battle to support. True means
// that the fleet is occupied, including by a battle it is already in. A running mission is checked
// against its own target and is cancelled when that no longer qualifies, without a search for
// another in the same call.
bool CAIAdmiral::ShoreBombard(CNavalUnit* fleet)
{
    if (!country)
        return false;
    if (fleet->IsInBattle() && fleet->currentCombat)
        return true;
    const bool onMission = fleet->mission.GetKind() == MISSION_SHORE_BOMBARDMENT;
    const uint32_t us = country->GetIndex();
    // The test shared by the running mission and the search. It accepts null and must come first,
    // since the callers read the province's distance right after it.
    auto qualifies = [&](const CProvince* p) {
        if (!p || IsSea(p) || !p->coastal || !p->combats || !p->controller)
            return false;
        if (const CProvince* zone = ProvinceAt(p->sea_zone)) {
            if (country->ai_prefs.admiral.ignore.Contains(static_cast<uint32_t>(zone->area)))
                return false;
            if (fleet->ai_core && !IsNearCoreSea(p->sea_zone))
                return false;
        }
        if (p->controller->GetIndex() == kHighestCountryId)
            return false;
        bool friendsFight = false;
        for (const CLinkedListNode<Combat*>* b = p->combats->head; b && !friendsFight; b = b->next) {
            const Combat* battle = b->removed ? nullptr : b->value;
            if (!battle || battle->kind == 4 || battle->kind == 5 || battle->kind == 6)
                continue;
            for (const CCombatSide* side : {battle->attacker, battle->defender})
                for (const CLinkedListNode<uint32_t>* c = side ? side->countries.head : nullptr; c; c = c->next)
                    if (country->IsFriendly(c->value))
                        friendsFight = true;
        }
        // A province held by an enemy needs a friend fighting in it, on either side of a counted
        // battle. One held by a friend passes without that.
        return (friendsFight && country->IsAtWarWith(p->controller->GetIndex())) || country->IsFriendly(p->controller->GetIndex());
    };
    CProvince* chosen = nullptr;
    if (onMission) {
        CProvince* target = fleet->mission.GetTargetProvince();
        if (qualifies(target) && target->GetNavalDistance(static_cast<int32_t>(fleet->province)) < 40.0f)
            chosen = target;
    } else {
        // The start value is the range limit, the same 40 a running mission is held to.
        float best = 40.0f;
        for (int32_t id = 1; id < GetProvinceCount(); ++id) {
            CProvince* p = ProvinceAt(id);
            if (!qualifies(p))
                continue;
            const float d = p->GetNavalDistance(static_cast<int32_t>(fleet->province));
            if (d < best) {
                best = d;
                chosen = p;
            }
        }
    }
    (void)us;
    if (chosen) {
        // The order is given just once, so that a mission already under way is not restarted on
        // each pass.
        if (!onMission)
            OrderMission(fleet, MISSION_SHORE_BOMBARDMENT, static_cast<int32_t>(chosen->identifier), 1, 1);
        return true;
    }
    if (onMission)
        CMission::Cancel(fleet);
    return false;
}

// Sends a carrier fleet against the enemy port with the most ships, provided its air defence is
// weaker than the fleet's power. The caller checks for a carrier air group before a new strike;
// here that is checked only for a strike already under way.
bool CAIAdmiral::StrikePort(CNavalUnit* fleet)
{
    if (!country)
        return false;
    if (fleet->IsInBattle() && fleet->currentCombat)
        return true;
    if (fleet->mission.GetKind() == MISSION_NAVAL_PORT_STRIKE) {
        const CProvince* at = fleet->GetProvince();
        if (at && !IsSea(at) && ShipsInPort(fleet->mission.GetTargetProvince()) == 0)
            CMission::Cancel(fleet);
        if (!fleet->HasCarrierAirGroup()) {
            CMission::Cancel(fleet);
            return false;
        }
        // A strike fleet still at sea keeps its present mission. The search below is thus reached
        // by fleets without a strike order and by strike fleets that are not at sea.
        if (IsSea(at))
            return false;
    }
    // A ship with sea_defence 10 and strength 100 adds 10 to the power.
    float power = 0.0f;
    for (const CLinkedListNode<CDivision*>* n = fleet->divisions.head; n; n = n->next)
        if (const auto* d = dynamic_cast<const CNavalDivision*>(n->value))
            power += d->sea_defence * d->strength * 0.01f;
    CProvince* chosen = nullptr;
    int32_t most = 0;
    for (int32_t id = 1; id < GetProvinceCount(); ++id) {
        CProvince* p = ProvinceAt(id);
        if (!p || !p->port_units || !p->controller || !country->IsAtWarWith(p->controller->GetIndex()))
            continue;
        const int32_t ships = ShipsInPort(p);
        if (ships <= 0)
            continue;
        if (const CProvince* zone = ProvinceAt(p->sea_zone)) {
            if (country->ai_prefs.admiral.ignore.Contains(static_cast<uint32_t>(zone->area)))
                continue;
            if (fleet->ai_core && !IsNearCoreSea(p->sea_zone))
                continue;
        }
        if (!(p->GetNavalDistance(static_cast<int32_t>(fleet->province)) < 40.0f))
            continue;
        // Anti-air of size 3 gives 60, and an air unit of 4 divisions adds 20, so the fleet's
        // power has to exceed 80.
        float defence = (p->buildings[kBuildingAntiAir] ? p->buildings[kBuildingAntiAir]->size : 0.0f) * 20.0f;
        for (const CLinkedListNode<CUnit*>* u = p->units.head; u; u = u->next)
            if (!u->removed && u->value && u->value->IsAirUnit())
                defence += 5.0f * static_cast<float>(u->value->GetDivisionCount());
        // Distance only limits the choice and does not rank it. Among ports with equally many
        // ships the lowest province id wins.
        if (defence < power && ships > most) {
            most = ships;
            chosen = p;
        }
    }
    if (chosen) {
        OrderMission(fleet, MISSION_NAVAL_PORT_STRIKE, static_cast<int32_t>(chosen->identifier), 1, 1);
        return true;
    }
    if (fleet->mission.GetKind() == MISSION_NAVAL_PORT_STRIKE)
        CMission::Cancel(fleet);
    return false;
}

// Works in two passes. The first records where the fleets are, merges the merging fleet and marks
// core fleets; the second gives the orders. The order matters, because hunting in the second pass
// reads both huntTargets and ai_core.
void CAIAdmiral::DirectAttackFleets()
{
    if (!country)
        return;
    huntTargets.RemoveAll();
    const int32_t wantedCore = country->ai_prefs.admiral.min_core_attack_fleets;
    // Merging can take fleets out of attackFleets, so the loop walks a copy and asks whether the
    // fleet is still listed before touching it. The second pass does the same.
    for (CNavalUnit* f : Snapshot(attackFleets)) {
        if (!attackFleets.Contains(f))
            continue;
        huntTargets.AddTail(static_cast<int32_t>(f->IsMoving() ? f->GetDestination() : f->province));
        if (f == mergingFleet) {
            CNavalUnit* base = FindBaseFleetAt(NearestHomePort(f, false));
            if (base && base != f && base->province == f->province) {
                MergeInto(f, base);
                // The fleet has been handed to MergeInto and must not be used any further in this
                // round.
                continue;
            }
        }
        // Counted afresh for each fleet, because the rounds before may have marked more. With 2
        // wanted and none marked, the first two fleets become core. The mark is not taken back
        // here.
        int32_t cores = 0;
        for (const CLinkedListNode<CUnit*>* n = attackFleets.head; n; n = n->next)
            if (!n->removed && n->value && n->value->AsNavalUnit() && n->value->AsNavalUnit()->ai_core)
                ++cores;
        if (cores < wantedCore)
            f->ai_core = 1;
    }
    const bool atWar = country->IsAtWar();
    for (CNavalUnit* f : Snapshot(attackFleets)) {
        if (!attackFleets.Contains(f) || f->IsInBattle() || f->IsMoving())
            continue;
        const bool core = f->ai_core != 0;
        int32_t c = 0, e = 0;
        for (const CLinkedListNode<CDivision*>* n = f->divisions.head; n; n = n->next) {
            const CDivision* d = n->value;
            if (!d || static_cast<int32_t>(d->base_type) == 30)
                continue;
            if (d->GetNavalRole() == 0)
                ++c;
            else if (d->GetNavalRole() == 2)
                ++e;
        }
        e = ScaleEscorts(e);
        const float power = static_cast<float>(f->GetDivisionCount()) * GetEscortBalance(f);
        // Fleets below 80 percent of the wanted size, weighted by escort balance, look for
        // reinforcement from a base fleet, unless they already have 30 divisions.
        if (power < 0.8f * static_cast<float>(attackFleetSize) && f->GetDivisionCount() < 30) {
            if (CNavalUnit* supplier = FindSupplyingBaseFleet(f, e <= c)) {
                // The weaker the fleet, the farther it may go for ships in war. With power 10 of a
                // wanted 20, r is 2.4 and the limit 5.76; in peace the limit is 625. The check
                // above keeps r above 0.6, so squaring cannot turn a negative value into a range.
                const float r = atWar ? (0.9f - power / static_cast<float>(attackFleetSize)) * 6.0f : 25.0f;
                if (GetProvinceDistance(f->province, supplier->province) < static_cast<double>(r * r)) {
                    if (f->province == supplier->province) {
                        // No continue here: a fleet refilled on the spot goes on to the checks
                        // below and can still get orders in this pass.
                        RebalanceFleet(f, supplier);
                    } else {
                        MoveTo(f, static_cast<int32_t>(supplier->province));
                        continue;
                    }
                }
            }
        }
        const bool atSea = IsSea(f->GetProvince());
        // Repair comes before all missions. A damaged fleet at sea heads for its home port, and
        // one already in port is left to wait there.
        if (NeedsRepair(f)) {
            if (atSea)
                MoveBySea(f, NearestHomePort(f, core));
            continue;
        }
        // The same applies to low organisation, except that the nearest controlled province will
        // do.
        if (f->GetAverageOrganisation() <= 25.0f) {
            if (atSea)
                if (CProvince* p = NearestControlledProvince(static_cast<int32_t>(f->province), core))
                    MoveBySea(f, static_cast<int32_t>(p->identifier));
            continue;
        }
        // Running bombardments and port strikes are looked at again before any hunt, so that a new
        // target does not pull the fleet off them.
        if (f->mission.GetKind() == MISSION_SHORE_BOMBARDMENT) {
            ShoreBombard(f);
            continue;
        }
        if (f->mission.GetKind() == MISSION_NAVAL_PORT_STRIKE) {
            StrikePort(f);
            continue;
        }
        bool busy = false;
        // About half the time the nearby seas are tried first; otherwise the fleet starts with the
        // wider search of HuntDown.
        if (plat::Random() % 100 < 50)
            busy = HuntAdjacent(f) || HuntNearby(f);
        // The chain stops at the first call that returns true, so a later one cannot overwrite an
        // order just given.
        busy = busy || HuntDown(f) || ShoreBombard(f) || (f->HasCarrierAirGroup() && StrikePort(f));
        if (busy)
            continue;
        int32_t target = 0;
        if (!atWar) {
            target = NearestHomePort(f, core);
        } else {
            // Triples the distance for each attack fleet at or bound for the province, so patrols
            // spread out: a distance of 20 with two fleets there counts as 180.
            auto spread = [&](int32_t province, int32_t d) {
                for (const CLinkedListNode<CUnit*>* n = attackFleets.head; n; n = n->next) {
                    const CUnit* other = n->removed ? nullptr : n->value;
                    if (other && (static_cast<int32_t>(other->province) == province ||
                                  (other->IsMoving() && static_cast<int32_t>(other->GetDestination()) == province)))
                        d *= 3;
                }
                return d;
            };
            // With the 500 added below, a core province must lie within a weighted distance of
            // 200. A target entry gets its value as a bonus: one at 120 with value 100 scores 520
            // and beats a core province at 40, which scores 540.
            int32_t best = 700;
            const CAIAdmiralPrefs& prefs = country->ai_prefs.admiral;
            for (const CLinkedListNode<int32_t>* n = prefs.core.head; n; n = n->next) {
                // An id outside the map stays in the list but is no patrol target.
                if (!IsValidProvinceId(n->value))
                    continue;
                const int32_t d = spread(n->value, static_cast<int32_t>(GetProvinceDistance(f->province, static_cast<uint32_t>(n->value))));
                if (d + 500 < best) {
                    best = d + 500;
                    target = n->value;
                }
            }
            // Core fleets patrol the core list alone; the others choose from both lists.
            if (!core)
                for (const CLinkedListNode<ProvinceValueEntry*>* n = prefs.target.head; n; n = n->next) {
                    const ProvinceValueEntry* entry = n->value;
                    const int32_t t = entry ? static_cast<int32_t>(entry->province) : 0;
                    if (!IsValidProvinceId(t))
                        continue;
                    const int32_t d = spread(t, static_cast<int32_t>(GetProvinceDistance(f->province, static_cast<uint32_t>(t))));
                    if (d - entry->value + 500 < best) {
                        best = d - entry->value + 500;
                        target = t;
                    }
                }
            if (!target)
                target = NearestHomePort(f, core);
        }
        if (target != 0 && target != static_cast<int32_t>(f->province))
            MoveTo(f, target);
    }
}

// --- Enemy fleets off the coast, scrambles and retreat ---

void CAIAdmiral::OnFleetMoved(CNavalUnit* enemy)
{
    if (!IsActive() || IsUnderHumanControl() || !enemy || !country || !IsAtWarWith(country, enemy->GetOwner()))
        return;
    const CProvince* at = enemy->GetProvince();
    if (!at)
        return;
    // Reacts only if the enemy stands next to a province that we control and that can be reached
    // from there.
    bool nearCoast = false;
    for (const CNeighbourRecord& r : at->neighbours) {
        const CProvince* n = ProvinceAt(r.id);
        if (n && r.kind != kConnectionImpassable && n->owner && n->controller == country)
            nearCoast = true;
    }
    if (!nearCoast)
        return;
    const int32_t where = static_cast<int32_t>(enemy->province);
    // Scramble gives orders that may change the world, so the enemy is looked up again by id
    // before the pointer is read once more.
    const CObjectId enemyId = enemy->GetId();
    if (enemy->HasLandUnitsAboard())
        Scramble(where, true);
    if (!FindDynamicObject(enemyId))
        return;
    // Asks for one division more than the enemy has. Whole fleets are sent, so against 4 divisions
    // two fleets of 3 go and make 6.
    const int32_t need = enemy->GetDivisionCount() + 1;
    int32_t sent = 0;
    const std::vector<CNeighbourRecord> around = at->neighbours;
    for (const CNeighbourRecord& r : around) {
        const CProvince* n = ProvinceAt(r.id);
        if (!n)
            continue;
        // MoveTo may change the province's unit list, so the units are gathered first and ordered
        // afterwards.
        std::vector<CUnit*> here;
        for (const CLinkedListNode<CUnit*>* u = n->units.head; u; u = u->next)
            if (!u->removed && u->value)
                here.push_back(u->value);
        for (CUnit* u : here) {
            if (sent >= need)
                break;
            if (!u->IsNavalUnit() || u->GetOwner() != country || u->IsInBattle() || u->retreating || u->IsMoving())
                continue;
            sent += u->GetDivisionCount();
            MoveTo(u, where);
        }
    }
}

// Calls fleets to a threatened province until they outnumber the enemy divisions there by one.
// Attack fleets come first; base fleets give up ships only if the caller allows it and the need is
// not yet met.
void CAIAdmiral::Scramble(int32_t provinceId, bool useBaseFleets)
{
    CProvince* p = ProvinceAt(provinceId);
    if (!p || !country)
        return;
    const float threat = GetSeaStrength(p->units);
    int32_t need = p->units.CountDivisionsAtWarWith(country) + 1;
    const int32_t atWarHere = p->units.CountDivisionsAtWarWith(country);
    for (CNavalUnit* f : Snapshot(attackFleets)) {
        if (need < 1)
            break;
        if (f->IsInBattle())
            continue;
        // A fleet already bound for a place with more enemy divisions than this one keeps its
        // course.
        if (f->IsMoving()) {
            const CProvince* dest = ProvinceAt(static_cast<int32_t>(f->GetDestination()));
            if (dest && dest->units.CountDivisionsAtWarWith(country) > atWarHere)
                continue;
        }
        if (f->GetAverageOrganisation() < 20.0f ||
            static_cast<int32_t>(GetProvinceDistance(f->province, p->identifier)) > 20)
            continue;
        if (f->ai_core && !IsNearCoreSea(provinceId))
            continue;
        // Strength is tested fleet by fleet and not as a sum: against a threat of 1000, two fleets
        // of 500 both stay out, while one of 700 goes.
        if (GetSeaStrength(f) >= 0.7f * threat) {
            MoveBySea(f, provinceId);
            need -= f->GetDivisionCount();
        }
    }
    if (!useBaseFleets)
        return;
    for (CNavalUnit* b : Snapshot(baseFleets)) {
        if (need <= 0)
            break;
        if (b->GetDivisionCount() == 0 || b->GetAverageOrganisation() < 30.0f || GetSeaStrength(b) < 0.9f * threat)
            continue;
        if (!(static_cast<int32_t>(GetProvinceDistance(b->province, p->identifier)) < 10) ||
            static_cast<int32_t>(b->province) == provinceId)
            continue;
        // The base fleet stays in place. A new fleet is formed beside it, takes over its ships of
        // the listed types and sails in its stead.
        CNavalUnit* s = CreateFleetAt(static_cast<int32_t>(b->province));
        if (!s)
            continue;
        AssignFleet(s);
        if (s == b)
            continue;
        // Gathered first, because MoveDivision takes ships out of the very list being walked.
        std::vector<CDivision*> ships;
        for (const CLinkedListNode<CDivision*>* n = b->divisions.head; n; n = n->next)
            if (n->value && static_cast<int32_t>(n->value->base_type) >= 21 &&
                static_cast<int32_t>(n->value->base_type) <= 27)
                ships.push_back(n->value);
        for (CDivision* d : ships)
            MoveDivision(d, s);
        MoveBySea(s, provinceId);
        need -= s->GetDivisionCount();
    }
}

// Decides whether our side should leave the battle and requests it. Nothing happens before the
// battle's minimum number of hours or while a human is in control.
bool CAIAdmiral::ConsiderRetreat(Combat* battle)
{
    if (!battle || !country || IsUnderHumanControl())
        return false;
    if (battle->hours < battle->GetMinHoursBeforeRetreat() || !battle->attacker || !battle->defender)
        return false;
    bool first = false;
    if (const CUnitList* units = battle->attacker->Units())
        for (const CLinkedListNode<CUnit*>* n = units->head; n && !first; n = n->next)
            first = !n->removed && n->value && n->value->GetOwner() == country;
    // With no unit of ours among the attackers we are taken to be the defender, so this must be
    // called only for battles the country takes part in.
    CCombatSide* mine = first ? battle->attacker : battle->defender;
    CCombatSide* theirs = first ? battle->defender : battle->attacker;
    const float balance = battle->GetBalance();
    // The balance is turned round for the defender: 0.7 becomes 0.3, so a low b is bad for us on
    // either side.
    const float b = first ? balance : 1.0f - balance;
    const float range = battle->kind == kCombatNaval ? static_cast<Navalcombat*>(battle)->distance : 0.0f;
    auto sum = [range](const CCombatSide* side, float& total, float& inRange, bool& carrier) {
        total = inRange = 0.0f;
        carrier = false;
        const CUnitList* units = side->Units();
        for (const CLinkedListNode<CUnit*>* n = units ? units->head : nullptr; n; n = n->next) {
            const CUnit* u = n->removed ? nullptr : n->value;
            for (const CLinkedListNode<CDivision*>* d = u ? u->divisions.head : nullptr; d; d = d->next) {
                const auto* ship = dynamic_cast<const CNavalDivision*>(d->value);
                if (!ship)
                    continue;
                total += ship->sea_attack;
                if (ship->HasDistance(range))
                    inRange += ship->sea_attack;
                if (static_cast<int32_t>(ship->base_type) == 26)
                    carrier = true;
            }
        }
    };
    float myTotal = 0.0f, myInRange = 0.0f, enemyTotal = 0.0f, enemyInRange = 0.0f;
    bool myCarrier = false, enemyCarrier = false;
    sum(mine, myTotal, myInRange, myCarrier);
    sum(theirs, enemyTotal, enemyInRange, enemyCarrier);
    // An enemy without sea attack is no reason to leave, even if our own attack is gone too; this
    // has to come before the tests below.
    if (enemyTotal <= 0.0f)
        return false;
    // Any one of four cases is enough: hardly any attack left, a bad balance while outgunned at
    // this range, too little attack overall, or facing a carrier without one while weaker in
    // range. Against a total of 100, our 74 leaves (75 > 74) and 76 stays unless another case
    // applies.
    const bool retreat = myTotal < 1.0f || (b < 0.4f && 1.3f * enemyInRange > myInRange) ||
                         0.75f * enemyTotal > myTotal || (enemyCarrier && !myCarrier && myInRange < enemyInRange);
    if (!retreat)
        return false;
    mine->RequestRetreat(nullptr, 0);
    return true;
}

void CAIAdmiral::CheckNavalBattles()
{
    // Only a naval battle has the naval kind: while none is alive, no unit's first battle is one, and
    // the walk of all the country's units would find nothing.
    if (!country || LiveNavalBattleCount() == 0)
        return;
    // Ids are collected first and looked up again later, since a retreat may change the unit lists
    // or end a battle. Fleets in the same battle add its id once.
    std::vector<CObjectId> battles;
    for (const CLinkedListNode<CUnit*>* n = country->units.head; n; n = n->next) {
        const CUnit* u = n->removed ? nullptr : n->value;
        if (!u || !u->IsNavalUnit() || u->GetDivisionCount() == 0 || !u->combats.head || !u->combats.head->value)
            continue;
        const Combat* battle = u->combats.head->value;
        if (battle->kind != kCombatNaval)
            continue;
        const CObjectId id = battle->GetId();
        bool seen = false;
        for (const CObjectId& other : battles)
            seen = seen || other == id;
        if (!seen)
            battles.push_back(id);
    }
    for (const CObjectId& id : battles) {
        Combat* battle = FindCombat(id);
        if (battle && !battle->ended && !battle->attacker->lost && !battle->defender->lost)
            ConsiderRetreat(battle);
    }
}

// Asks the attacker's admiral and then the defender's, and stops at the first retreat, so one call
// cannot make both sides leave. It acts on the host alone and returns true only if a retreat was
// requested.
bool AskAdmiralsAfterNavalRound(Combat* battle)
{
    if (!battle || battle->kind != kCombatNaval || !IsHost())
        return false;
    for (CCombatSide* side : {battle->attacker, battle->defender}) {
        // Checked again for the second side, because asking the first may have changed the battle.
        if (!side || battle->ended || battle->attacker->lost || battle->defender->lost)
            return false;
        auto* country = dynamic_cast<CAICountry*>(::GetCountry(static_cast<uint32_t>(side->countryId)));
        // Countries not run by the AI, or whose military a human controls, decide for themselves.
        if (!country || !country->IsAI() || country->IsMilitarilyControlledByHuman())
            continue;
        CAIKing* king = country->GetKing();
        CAIAdmiral* admiral = king ? king->GetAdmiral() : nullptr;
        if (admiral && admiral->IsActive() && admiral->ConsiderRetreat(battle))
            return true;
    }
    return false;
}
