// Whether a move order can be given and carried out, who engages whom, and which fleets are seen.
#include "combat/Combat.h"
#include "country/diplomacy/Alliance.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/Difficulty.h"
#include "database/MiscConstants.h"
#include "engine/GameTimer.h"
#include "map/GraphNode.h"
#include "map/PathFinders.h"
#include "map/Province.h"
#include "scenario/GameSession.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/Unit.h"
#include "units/UnitList.h"

// While this is off, IsVisibleTo answers true for every unit.
CFogOfWarSwitch FogOfWar;

namespace {

CProvince* ReachProvince(uint32_t id)
{
    return IsProvinceIdInMap(static_cast<int32_t>(id)) ? GetProvince(id) : nullptr;
}

// Reads the relation from the first country's side alone, so the order of arguments matters. A
// missing country, diplomacy record or relation counts as false.
bool ReachSecondAlliance(const CCountry* from, const CCountry* toward)
{
    if (!from || !toward || !from->GetDiplomacy())
        return false;
    const CRelation* r = from->GetDiplomacy()->GetRelation(toward->GetIndex());
    return r && r->same_side;
}

// CanFight uses these kinds to let aircraft and surface units face each other and to let a
// retreating unit take part.
bool ReachIsBombardKind(int32_t kind)
{
    return kind == 4 || kind == 5 || kind == 6;
}

}  // namespace

float CUnit::GetTotalStrength() const
{
    float sum = 0.0f;
    for (const CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next)
        sum += n->value->strength;
    return sum;
}

// Sums the divisions, then scales the total by leader and difficulty. Of mode, just zero or
// non-zero matters, and defending is passed on inverted.
float CUnit::GetCombatValue(uint32_t mode, bool defending, uint32_t provinceId, bool crossing)
{
    float sum = 0.0f;
    for (CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next)
        sum += n->value->GetCombatValue(!defending, mode != 0, provinceId, crossing);
    // Land divisions weigh their leader themselves.
    CLeader* commander = GetLeader();
    // The bonus is lost entirely once the unit holds more divisions than the leader's limit. With
    // a skill of 3 and a constant of 0.05 the factor would be 1.15.
    if (!IsLandUnit() && GetDivisionCount() <= commander->GetCommandLimit())
        sum *= commander->GetEffectiveSkill() * GameConstants.combat.value[85] + 1.0f;
    return sum * static_cast<float>(1.0 + GetDifficultyModifier(owner, 5));
}

// A plain mean in which each division weighs the same, whatever its size. The empty test guards
// the divisor.
float CUnit::GetAverageOrganisation() const
{
    if (divisions.IsEmpty())
        return 0.0f;
    float sum = 0.0f;
    for (const CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next)
        sum += n->value->organisation;
    return sum / static_cast<float>(divisions.GetCount());
}

float CUnit::GetAverageSpeed() const
{
    if (divisions.IsEmpty())
        return 0.0f;
    float sum = 0.0f;
    for (const CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next)
        sum += n->value->max_speed;
    return sum / static_cast<float>(divisions.GetCount());
}

bool CUnit::IsHQUnit()
{
    // A leader of rank number 2 or above rules the unit out even if it has a division of base type
    // 10.
    if (GetLeader()->rank >= 2)
        return false;
    return CountDivisionsOfBaseType(10) > 0;
}

bool CUnit::HasFlyingBombDivision() const
{
    for (const CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next)
        if (n->value->flags[kFlagRocket])
            return true;
    return false;
}

// Moves morale towards 1.0 by 0.3 per call without crossing it: 1.5 becomes 1.2 and then 1.0,
// while 0.8 goes straight to 1.0. Returns false once morale already rests at 1.0.
bool CUnit::AdjustMorale()
{
    const float before = morale;
    if (morale >= 1.0f) {
        morale -= 0.3f;
        if (morale < 1.0f)
            morale = 1.0f;
    } else {
        morale += 0.3f;
        if (morale > 1.0f)
            morale = 1.0f;
    }
    return morale != before;
}

bool CUnit::IsInCombat() const
{
    const CProvince* p = ReachProvince(province);
    // Asks the province, not the unit's own combats, so a unit standing beside someone else's
    // battle counts as well. Off the host the answer is false.
    return IsHost() && p && p->HasCombat();
}

// A test of the destination alone, without any path; CanReach adds the search.
bool CUnit::CanTargetProvince(uint32_t provinceId) const
{
    // A unit already fighting is judged by the stricter question of entry, and none of the rules
    // below apply to it.
    if (!combats.IsEmpty())
        return CanEnterProvince(provinceId);
    CProvince* p = ReachProvince(provinceId);
    if (!p || !owner)
        return false;
    if (IsNavalUnit()) {
        if (p->IsWater())
            return true;
        if (p->coastal && p->port_units && p->controller == owner)
            return true;
        if (CanMoveTo(p))
            return true;
        // A port held by an enemy is a valid target even though CanMoveTo has refused it.
        return p->port_units && p->controller && p->controller->IsAtWarWith(owner->GetIndex());
    }
    if (IsAirUnit())
        return CanMoveTo(p);
    if (IsLandUnit()) {
        if (p->IsWater())
            return false;
        // Province 0 means the army is being carried. It can then land just from a naval carrier
        // that accepts the province; without a carrier, or aboard aircraft, it has no target.
        if (province == 0) {
            if (!carrier || carrier->IsAirUnit())
                return false;
            return carrier->IsNavalUnit() && carrier->AsNavalUnit()->CanUnloadInto(p);
        }
        if (IsFriendlyGround(p))
            return true;
        return p->controller && p->controller->IsAtWarWith(owner->GetIndex());
    }
    return false;
}

bool CUnit::CanReach(uint32_t provinceId)
{
    if (!CanTargetProvince(provinceId) || divisions.IsEmpty())
        return false;
    // The current province needs no search, but it must have passed CanTargetProvince first.
    if (provinceId == province)
        return true;
    CProvince* t = ReachProvince(provinceId);
    CProvince* here = ReachProvince(province);
    if (!t || !owner)
        return false;
    if (IsNavalUnit()) {
        CNavalAttackPathFinder finder;
        return here && finder.FindPath(this, here, t);
    }
    if (IsLandUnit()) {
        if (province == 0) {
            if (!carrier || !carrier->IsNavalUnit())
                return false;
            // A landing from a ship is decided without a path search: uncontrolled ground is open,
            // an enemy shore needs a beach and an owner able to invade, and friendly ground must
            // border the very sea zone the carrier is in.
            if (!t->controller)
                return true;
            if (owner->IsAtWarWith(t->controller->GetIndex()))
                return t->beach && owner->can_invade;
            if (owner->IsFriendly(t->controller->GetIndex()))
                return t->sea_zone != 0 && static_cast<uint32_t>(t->sea_zone) == carrier->province;
            return false;
        }
        if (!here)
            return false;
        // An army already in combat may not be sent against an enemy province, though it may still
        // move elsewhere.
        if (t->controller && owner->IsAtWarWith(t->controller->GetIndex()) && !combats.IsEmpty())
            return false;
        // Immobile or locked armies skip the walk over land but can still qualify for sea
        // transport below.
        if (!IsImmobile() && !IsLocked()) {
            // Two provinces sharing a graph node are taken as connected, which saves the search.
            if (here->graph_node && here->graph_node == t->graph_node)
                return true;
            CLandPathFinder finder;
            if (finder.FindPath(this, here, t))
                return true;
        }
        if (!owner->can_sea_transport)
            return false;
        // The search must see the army as if already at sea.
        const uint32_t from = province;
        province = 0;
        CAITransportPathFinder finder;
        const bool found = finder.FindPath(this, here, t);
        // Must be restored before any return; an exit between the two assignments would leave the
        // army marked as carried.
        province = from;
        return found;
    }
    if (IsAirUnit()) {
        // Flying bombs have no use for a friendly destination: the target must be land whose
        // controller is at war with the owner.
        if (HasFlyingBombDivision() &&
            !(t->IsLand() && t->controller && owner->IsAtWarWith(t->controller->GetIndex())))
            return false;
        CAirPathFinder finder;
        return here && finder.FindPath(this, here, t);
    }
    return true;
}

// Not symmetric: a retreating unit may still take part in a combat of kind 4, 5 or 6, but a
// retreating opponent is never fought. Combat may be null, in which case both units must be of the
// same arm.
bool CUnit::CanFight(const CUnit* other, const Combat* combat) const
{
    if (!other || exiled || other->exiled || other == this || other->owner == owner || deleting || other->deleting ||
        divisions.IsEmpty())
        return false;
    if (retreating && !(combat && ReachIsBombardKind(combat->kind)))
        return false;
    if (other->retreating)
        return false;
    if (!IsHostileTo(other))
        return false;
    if (HasFlyingBombDivision() || other->HasFlyingBombDivision())
        return false;
    // Stays true unless aircraft meet a surface unit in a combat kind that allows it; those pairs
    // would fail the same-arm test further down.
    bool sameKindTest = true;
    if (combat) {
        if (IsAirUnit() && !other->IsAirUnit()) {
            if (!ReachIsBombardKind(combat->kind))
                return false;
            sameKindTest = false;
        } else if (other->IsAirUnit() && !IsAirUnit()) {
            // In kinds 7 and 8 a surface unit whose country is among the attackers may fight the
            // aircraft. This returns at once, so none of the later tests apply.
            if ((combat->kind == 7 || combat->kind == 8) && owner &&
                combat->attacker->countries.Contains(owner->GetIndex()))
                return true;
            if (!ReachIsBombardKind(combat->kind))
                return false;
            sameKindTest = false;
        }
    }
    if (sameKindTest && (IsLandUnit() != other->IsLandUnit() || IsNavalUnit() != other->IsNavalUnit() ||
                         IsAirUnit() != other->IsAirUnit()))
        return false;
    if (ReachSecondAlliance(owner, other->owner))
        return false;
    if (combat) {
        if (combat->kind == 4 && (IsNavalUnit() || other->IsNavalUnit()))
            return false;
        if (combat->kind == 5 && (IsLandUnit() || other->IsLandUnit()))
            return false;
    }
    if (IsAirUnit() && other->IsAirUnit()) {
        // Aircraft count as idle when they stand at their base with no combat and no path; neither
        // side of an air fight may be idle.
        auto idleAtBase = [](const CUnit* u) {
            return u->province == u->base && u->combats.IsEmpty() && u->movePath.IsEmpty();
        };
        if (idleAtBase(this) || idleAtBase(other))
            return false;
    }
    // A fleet at sea has to be engaged first, so a unit not yet in combat must pass both tests.
    // Once it has a combat they are skipped.
    if (other->IsNavalUnit() && combats.IsEmpty()) {
        const CProvince* at = ReachProvince(other->province);
        if (at && at->IsWater()) {
            CUnit* target = const_cast<CUnit*>(other);
            if (!CanEngage(target, 0) || !CanAttackTarget(target))
                return false;
        }
    }
    return true;
}

// Hides a fleet just from countries at war with its owner or its controller; neutral and friendly
// countries see it. Fighting or retreating reveals it to everyone.
bool CUnit::IsVisibleTo(const CCountry* country) const
{
    if (!FogOfWar || !IsNavalUnit() || retreating || !combats.IsEmpty() || currentCombat)
        return true;
    if (!country)
        return true;
    if (owner && country->IsAtWarWith(owner->GetIndex()))
        return false;
    const CCountry* c = GetController();
    return !(c && country->IsAtWarWith(c->GetIndex()));
}

bool CUnit::IsExposedTo(const CCountry* country, bool ignoreCombats) const
{
    // With ignoreCombats the list of combats no longer exposes the fleet, but currentCombat still
    // does.
    if (!IsNavalUnit() || retreating || (!combats.IsEmpty() && !ignoreCombats) || currentCombat)
        return true;
    if (!country || !owner)
        return false;
    if (country->IsFriendly(owner->GetIndex()))
        return true;
    if (country->GetAlliance() && country->GetAlliance() == owner->GetAlliance())
        return true;
    const CNavalUnit* fleet = const_cast<CUnit*>(this)->AsNavalUnit();
    // What follows concerns a halted fleet with troops aboard, looked at by an enemy: it is given
    // away by a landing under way.
    if (!fleet || !movePath.IsEmpty() || fleet->carriedLand.IsEmpty() || !country->IsAtWarWith(owner->GetIndex()))
        return false;
    const CGameDate* now = GetCurrentGameDate();
    for (const CLinkedListNode<CUnit*>* n = fleet->carriedLand.head; n; n = n->next) {
        const CUnit* u = n->value;
        if (!u->IsLandUnit() || u->retreating || u->movePath.IsEmpty())
            continue;
        // Troops whose step hasn't started yet don't betray the fleet. Without a current date the
        // step is taken as started.
        if (now && !now->IsAtOrAfter(u->stepStartDate))
            continue;
        if (!u->combats.IsEmpty())
            return true;
        // Heading for ground held by an enemy of the troops' owner is enough; the battle needn't
        // have begun.
        const CProvince* next = ReachProvince(u->GetNextProvince());
        if (next && next->controller && next->controller->IsAtWarWith(u->owner->GetIndex()))
            return true;
    }
    return false;
}

// Averages the ratios and not the totals: 30 of 60 and 20 of 20 give 0.75, whereas 50 of 80 would
// give 0.625. A division with a maximum of 0 adds nothing but still counts in the divisor.
float CUnit::GetOrganisationRatio() const
{
    if (divisions.IsEmpty())
        return 0.0f;
    float sum = 0.0f;
    for (const CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next) {
        const float most = n->value->GetMaxOrganisation();
        if (most > 0.0f)
            sum += n->value->organisation / most;
    }
    return sum / static_cast<float>(divisions.GetCount());
}
