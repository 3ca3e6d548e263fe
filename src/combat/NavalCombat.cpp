// The naval battle's round: engagement distance, positioning, ship preparation and firing.
#include <algorithm>
#include <cstdint>

#include "combat/Battles.h"
#include "combat/Combat.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "database/Difficulty.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/Unit.h"

namespace {

// Sets the state of a naval battle and picks who shoots at whom. At the start the sides' gun
// ranges give a distance and each side gets a positioning value; every phase then moves the
// distance, drifts both positionings and broadcasts the three numbers before the base phase runs.
// DoRound leaves a defence and a fire efficiency on each ship, and Fire reads the firer's fire
// value and the target's defence value, so both sides' ships need their DoRound values before
// either side fires. Positioning steers target choice: the higher it is, the more often a ship
// picks its target by plan and not by chance.
constexpr uint32_t kNavalTraitDefensiveDoctrine = 1u << 1;
constexpr uint32_t kNavalTraitOffensiveDoctrine = 1u << 2;
constexpr uint32_t kNavalTraitSeaWolf = 1u << 10;
constexpr uint32_t kNavalTraitSuperiorTactician = 1u << 12;
/** The night column of each group of a division's combat modifiers. */
constexpr int32_t kNavalNightModifier[2] = {26, 7};

float NavalCombatValue(int32_t k) { return GameConstants.combat.value[k]; }

const CNavalDivision* NavalAsShip(const CDivision* d) { return dynamic_cast<const CNavalDivision*>(d); }

// A division that is not a naval one has range 0, and as GetEngagementRange takes minimums, one
// such division in a group pulls that group's range down to 0.
float NavalShipRange(const CDivision* d)
{
    const CNavalDivision* ship = NavalAsShip(d);
    return ship ? ship->distance : 0.0f;
}

float NavalLeaderSkill(CLeader* leader) { return leader ? leader->GetEffectiveSkill() : 0.0f; }

/** The whole fleet under its leader's command limit. */
bool NavalWithinCommand(CUnit* unit)
{
    return unit->GetDivisionCount() <= unit->GetLeader()->GetCommandLimit();
}

bool NavalHasTrait(CUnit* unit, uint32_t trait) { return (unit->GetLeader()->traits & trait) != 0; }

/** The controller's fifth (attacking) or sixth (defending) value for the ship and its brigades;
 *  mode 1 falls back on the largest brigade value and modes 4 and 5 need a value of the ship's own. */
float NavalMinisterModifier(const CDivision* d, const CCountry* c, bool attacker)
{
    if (!c)
        return 0.0f;
    // The factor arrays count from 0, so index 4 is the fifth value and index 5 the sixth.
    const int32_t k = attacker ? 4 : 5;
    const float v = (d->type >= 0 && d->type < kUnitTypeSlots) ? c->division_type_factors[d->type][k] : 0.0f;
    float brigades[kBrigadeSlotCount];
    int32_t n = 0;
    for (int32_t s = 0; s < kBrigadeSlotCount; ++s) {
        // A brigade type of 0 or below marks a slot that adds nothing, while type 0 is accepted
        // for the ship itself.
        const int32_t bt = d->brigade_types[s];
        if (bt > 0 && bt < kUnitTypeSlots)
            brigades[n++] = c->brigade_type_factors[bt][k];
    }
    // The mode decides how ship and brigade values join. With 0.1 for the ship and 0.2, 0 and -0.1
    // for its brigades, mode 1 gives 0.1, mode 2 the average of the non-zero ones (0.2 / 3, about
    // 0.067), mode 3 the sum 0.2, mode 4 the lowest, -0.1, and mode 5 the highest, 0.2. A mode
    // outside 1 to 5 leaves the ship's own value.
    const int32_t mode = GameConstants.combat.integer[163];
    if (mode == 3) {
        float x = v;
        for (int32_t i = 0; i < n; ++i)
            x += brigades[i];
        return x;
    }
    if (mode == 1) {
        if (v != 0.0f)
            return v;
        // The flag lets a negative brigade value win when there is nothing better; comparing with
        // the initial 0 alone would drop it.
        bool found = false;
        float best = 0.0f;
        for (int32_t i = 0; i < n; ++i)
            if (brigades[i] != 0.0f && (!found || brigades[i] > best)) {
                best = brigades[i];
                found = true;
            }
        return best;
    }
    if (mode < 2 || mode > 5 || n == 0)
        return v;
    if ((mode == 4 || mode == 5) && v == 0.0f)
        return 0.0f;
    float sum = 0.0f, low = 0.0f, high = 0.0f;
    int32_t count = 0;
    auto take = [&](float x) {
        // Zero means no modifier, so it neither lowers the average of mode 2 nor becomes the
        // lowest or highest of modes 4 and 5.
        if (x == 0.0f)
            return;
        if (count == 0 || x < low)
            low = x;
        if (count == 0 || x > high)
            high = x;
        sum += x;
        ++count;
    };
    take(v);
    for (int32_t i = 0; i < n; ++i)
        take(brigades[i]);
    if (count == 0)
        return 0.0f;
    if (mode == 2)
        return sum / static_cast<float>(count);
    return mode == 4 ? low : high;
}

/** A fleet's combined-arms level: the balanced-fleet test counts as combined arms. */
int32_t NavalCombinedArmsLevel(const CUnit* unit)
{
    return unit->CanTakeDivision(kNoDivisionType, nullptr) ? 1 : 0;
}

// Changes a ship's target through an event and not by writing the field; a default CObjectId
// clears the target.
void NavalSendTarget(CDivision* ship, const CObjectId& target)
{
    auto* event = new CKVEvent24(_CKVEVT_SET_LAST_TARGET_, ship->GetId());
    event->SetIdAt14(target);
    event->SetU32At20(0);
    SendEventNow(event);
}

// Losses already pending are taken off first, so a ship whose strength and organisation are both
// used up by earlier hits is no longer offered as a target. One of the two is enough to stay in:
// strength 40 with 45 pending still counts if organisation is 10 with 4 pending.
bool NavalHasSomethingLeft(const CDivision* d)
{
    return d->strength - d->pending_strength_loss > 0.0f || d->organisation - d->pending_organisation_loss > 0.0f;
}

}  // namespace

// ---------------------------------------------------------------- pure steps

float Navalcombat::StartDistance(float rA, float rD, bool defenderSpots, bool night, int32_t weather)
{
    // The battle opens near the attacker's range and moves only 5% of the way to the defender's,
    // or 60% when a longer-ranged defender spots the attacker. With ranges 0.5 and 1.0 that is
    // 0.525 unspotted and 0.8 spotted; night and weather 2 then take the 0.8 down to 0.3.
    const float f = (rD > rA && defenderSpots) ? 0.6f : 0.05f;
    float d = rA + f * (rD - rA);
    if (night)
        d -= 0.3f;
    switch (weather) {
    case 1:
    case 6:
        d -= 0.1f;
        break;
    case 2:
        d -= 0.2f;
        break;
    case 3:
        d -= 0.3f;
        break;
    case 4:
    case 5:
        d -= 0.5f;
        break;
    default:
        break;
    }
    // Night and bad weather together can take off 0.8, which would leave a short-ranged battle
    // below zero without the lower limit.
    return std::clamp(d, 0.05f, 2.0f);
}

float Navalcombat::DistanceAfterRound(float distance, float rangeA, float rangeD, float p, bool bothCarriers)
{
    const float d = 0.02f * p;
    const float reach = 0.9f * distance;
    float g = 0.0f;
    if (rangeA < reach && rangeD < reach)
        g = reach - std::max(rangeA, rangeD);
    float goal, step;
    if (bothCarriers) {
        // With carriers on both sides p has no say: the distance goes at a fixed pace to just
        // inside the shorter of the two ranges, where both can strike.
        goal = 0.95f * std::min(rangeA, rangeD);
        step = 0.04f;
    } else if (d > 0.0f) {
        goal = rangeA;
        step = d + 0.2f * g;
    } else {
        goal = rangeD;
        step = -d + 0.2f * g;
    }
    // The goal limits the step in both directions, so the distance stops on it and does not swing
    // around it from round to round.
    if (distance > goal)
        distance = std::max(goal, distance - step);
    else if (distance < goal)
        distance = std::min(goal, distance + step);
    return std::clamp(distance, 0.01f, 2.0f);
}

// A constant of -1 asks for a bound made from both positionings, cut to a whole number: 60.7 and
// 39.9 give 100. Any other constant is returned as it is, zero and negatives included, so the
// caller must check it before using it as a divisor.
int32_t Navalcombat::InformedChoiceBound(int32_t constant219, float mine, float theirs)
{
    if (constant219 != -1)
        return constant219;
    return static_cast<int32_t>(theirs + mine);
}

// ---------------------------------------------------------------- side

float CNavalCombatSide::GetEngagementRange(int32_t unused) const
{
    (void)unused;
    // Each group keeps the shortest range among its ships able to fight, so that the whole group
    // can fire at the chosen distance. The starting 5.0 is also a ceiling, and a side with no ship
    // able to fight ends with 0.9 * 5.0 = 4.5.
    float carriers = 5.0f, capitals = 5.0f, screens = 5.0f, light = 5.0f;
    bool hasCarriers = false, hasCapitals = false, hasScreens = false, hasLight = false;
    for (const CLinkedListNode<CUnit*>* u = units.head; u; u = u->next)
        for (const CLinkedListNode<CDivision*>* n = u->value->divisions.head; n; n = n->next) {
            const CDivision* d = n->value;
            if (!d->CanFight(0))
                continue;
            const float r = NavalShipRange(d);
            const int32_t role = d->GetNavalRole();
            if (d->IsCarrier()) {
                carriers = std::min(carriers, r);
                hasCarriers = true;
            } else if (role == 0) {
                capitals = std::min(capitals, r);
                hasCapitals = true;
            }
            // This test stands apart from the carrier and capital chain, so a ship counted as a
            // carrier is also counted here if its role is 2.
            if (role == 2) {
                screens = std::min(screens, r);
                hasScreens = true;
            }
            if (role == 1 || role == 2) {
                light = std::min(light, r);
                hasLight = true;
            }
        }
    (void)hasLight;
    const CCombatSide* enemy = GetOpponent();
    const CUnitList* theirs = enemy ? enemy->Units() : nullptr;
    const bool noSurface = theirs ? theirs->HasNoSurfaceCombatant() : true;
    const bool allSubmarines = theirs ? theirs->AreAllSubmarineGroups() : true;
    // The group that matters against this enemy sets the range: screens when the enemy has only
    // submarines or no surface combatant, otherwise carriers, then capital ships, then the light
    // ships. With carriers at 1.2 and screens at 0.3, the result is 1.08 against a surface fleet
    // and 0.27 against submarines alone.
    float r;
    if (noSurface && hasScreens)
        r = screens;
    else if (hasCarriers)
        r = (allSubmarines && hasScreens) ? screens : carriers;
    else if (allSubmarines && hasScreens)
        r = screens;
    else if (hasCapitals)
        r = capitals;
    else
        r = light;
    return 0.9f * r;
}

namespace {

/** The average over every ship of the ship's controller's bound for its type; 0 without ships. */
float NavalPositioningBound(const CUnitList& units, bool maximum)
{
    // A ship without a controller adds nothing to the sum but is still counted: three ships
    // bounded at 0.6 and one without a controller average 0.45.
    float sum = 0.0f;
    int32_t n = 0;
    for (const CLinkedListNode<CUnit*>* u = units.head; u; u = u->next)
        for (const CLinkedListNode<CDivision*>* d = u->value->divisions.head; d; d = d->next) {
            const CCountry* c = d->value->GetController();
            const auto type = static_cast<uint32_t>(d->value->type);
            if (c)
                sum += maximum ? c->GetMaxPositioning(type) : c->GetMinPositioning(type);
            ++n;
        }
    return n ? sum / static_cast<float>(n) : 0.0f;
}

// Callers take a true result as night. A missing battle or province counts as day.
bool NavalNight(const Combat* battle) { return battle && battle->province && battle->province->DaylightTestNow(); }

bool NavalSideHasCarrier(const CNavalCombatSide* side)
{
    for (const CLinkedListNode<CUnit*>* u = side->units.head; u; u = u->next)
        if (const CNavalUnit* fleet = u->value->AsNavalUnit())
            if (fleet->HasCarrier())
                return true;
    return false;
}

}  // namespace

// Starts from the average lower bound and adds terms for daylight, the commander's skill, the
// number of fleets and the share of screening that is lacking. UpdatePositioning later works on
// from this value, so it must be set before the first phase.
void CNavalCombatSide::InitPositioning()
{
    const float low = NavalPositioningBound(units, false);
    const float high = NavalPositioningBound(units, true);
    float p = low;
    if (!NavalNight(battle))
        p += NavalCombatValue(220);
    if (commander)
        p += commander->GetEffectiveSkill() * NavalCombatValue(221);
    p += static_cast<float>(units.GetCount()) * NavalCombatValue(222);
    p += (1.0f - units.GetScreeningRatio()) * NavalCombatValue(223);
    // The upper bound is applied last and so wins if the two averages ever cross, a case in which
    // std::clamp would be undefined.
    p = std::max(p, low);
    p = std::min(p, high);
    positioning = p;
}

// Drifts the positioning a little each phase. A commander of skill 3 gains (3 + 1) * 0.005 = 0.02,
// which night turns into -0.02; a side of several fleets with a screening ratio of 0.5 loses
// another 0.01. The bounds are worked out afresh because they depend on the ships now present.
void CNavalCombatSide::UpdatePositioning()
{
    float i = commander ? (commander->GetEffectiveSkill() + 1.0f) * 0.005f : 0.005f;
    if (NavalNight(battle))
        i -= 0.04f;
    if (units.GetCount() > 1)
        i -= (1.0f - units.GetScreeningRatio()) * 0.02f;
    float p = positioning + i;
    p = std::max(p, NavalPositioningBound(units, false));
    p = std::min(p, NavalPositioningBound(units, true));
    positioning = p;
}

// Works out the efficiencies of one fleet's ships for the round. Modifiers multiply into a, which
// becomes the defence efficiency, while the night factor is kept apart in w and touches fire only.
// AddCombatModifier and modifierSeen record what was applied, so a new modifier has to change the
// factor and the record together.
void CNavalCombatSide::DoRound(CUnit* unit, CCombatSide* enemy)
{
    if (!unit || !battle)
        return;
    Combat* b = battle;
    CProvince* p = b->province;
    CCountry* c = unit->GetController();
    const bool attacker = isAttacker != 0;
    const bool night = NavalNight(b);
    const bool command = NavalWithinCommand(unit);
    CLeader* leader = unit->GetLeader();

    // Ships of this side's friendly fleets count for the stacking penalty.
    int32_t ships = 0;
    const CCountry* owner = unit->GetOwner();
    for (const CLinkedListNode<CUnit*>* u = units.head; u; u = u->next) {
        const CCountry* other = u->value->GetOwner();
        if (other != owner && !(owner && other && owner->IsFriendly(other->GetIndex())))
            continue;
        for (const CLinkedListNode<CDivision*>* d = u->value->divisions.head; d; d = d->next)
            if (d->value->base_type != kDivisionBaseTransport)
                ++ships;
    }
    const int32_t weather = p ? p->weather : -1;
    const int32_t weatherColumn = GetWeatherModifierIndex(weather, attacker);
    const CUnitList* theirs = enemy ? enemy->GetUnits() : nullptr;

    for (CLinkedListNode<CDivision*>* n = unit->divisions.head; n; n = n->next) {
        CDivision* d = n->value;
        float a = 1.0f, w = 1.0f;
        auto add = [&](int32_t m, float x) { d->AddCombatModifier(m, x); };
        auto show = [&](int32_t m) { b->modifierSeen[m] = 1; };
        // The list is rebuilt each round; without the clearing, the entries of earlier rounds
        // would pile up beside the new ones.
        d->combat_modifier_list.clear();
        if (weatherColumn >= 0 && weatherColumn < kCombatModifierCount) {
            const float x = d->combat_modifiers[weatherColumn];
            if (x != 0.0f) {
                a = 1.0f + x;
                // Weather 1 and 6 have no label: their modifier still changes the efficiency but
                // is neither listed nor flagged.
                static constexpr int32_t kShown[7] = {BM_CLEAR, -1, BM_RAIN, BM_SNOW, BM_STORM_MODIFIER, BM_BLIZZARD, -1};
                if (kShown[weather] >= 0) {
                    add(kShown[weather], x);
                    show(kShown[weather]);
                }
            }
        }
        if (command && attacker && NavalHasTrait(unit, kNavalTraitOffensiveDoctrine)) {
            a *= 1.1f;
            add(BM_OFFENSIVE_DOCTRINE, 0.1f);
        } else if (command && !attacker && NavalHasTrait(unit, kNavalTraitDefensiveDoctrine)) {
            a *= 1.1f;
            add(BM_DEFENSIVE_DOCTRINE, 0.1f);
        }
        const float arms = NavalCombatValue(attacker ? 14 : 15);
        if (arms != 0.0f) {
            const int32_t level = NavalCombinedArmsLevel(unit);
            if (level == 1) {
                a *= 1.0f + arms;
                add(BM_COMBINED_ARMS, arms);
            } else if (level == 2) {
                a *= 1.0f + 2.0f * arms;
                add(BM_BETTER_COMBINED_ARMS, 2.0f * arms);
            }
        }
        if (command && NavalHasTrait(unit, kNavalTraitSeaWolf) && d->GetNavalRole() == 1) {
            a *= 1.1f;
            add(BM_SEAWOLF, 0.1f);
        }
        if (command && NavalHasTrait(unit, kNavalTraitSuperiorTactician)) {
            a *= 1.1f;
            add(BM_SUPERIOR_TACTITIAN, 0.1f);
        }
        if (night) {
            const float x = d->combat_modifiers[kNavalNightModifier[attacker ? 1 : 0]];
            w = 1.0f + x;
            add(BM_NIGHT_MODIFIER, x);
            show(BM_NIGHT_MODIFIER);
        }
        if (d->experience > 0.0f) {
            const float x = d->experience * 0.01f * NavalCombatValue(62);
            show(BM_EXPERIENCE);
            a *= 1.0f + x;
            add(BM_EXPERIENCE, x);
        }
        if (command) {
            const float x = NavalLeaderSkill(leader) * NavalCombatValue(87);
            show(BM_LEADER_BONUS);
            a *= 1.0f + x;
            add(BM_LEADER_BONUS, x);
        }
        {
            const auto x = static_cast<float>(unit->GetMissionCombatModifier(b, 1));
            if (x != 0.0f) {
                a *= 1.0f + x;
                add(BM_MISSION_EFFICIENCY, x);
            }
        }
        {
            const float x = NavalMinisterModifier(d, c, attacker);
            if (x != 0.0f) {
                a *= 1.0f + x;
                add(BM_MINISTER_MODS, x);
            }
        }
        if (d->IsCarrier() && theirs && theirs->head) {
            // The doctrine gap is measured against the controller of the enemy's first fleet
            // alone, even if several countries fight there. Level 3 against level 1 gives +0.2,
            // and the reverse gives -0.2.
            const CCountry* other = theirs->head->value->GetController();
            const int32_t mine = c ? c->carrier_level : 0;
            const int32_t their = other ? other->carrier_level : 0;
            const float x = static_cast<float>(mine - their) * 0.1f;
            a *= 1.0f + x;
            if (x != 0.0f) {
                show(BM_CARRIER_DOCTRINE);
                add(BM_CARRIER_DOCTRINE, x);
            }
        }
        // The count belongs to the side and runs on from fleet to fleet, so ship order matters:
        // with a capacity of 4, the first four ships go free and the fifth and later ones take the
        // penalty.
        if (++divisionCount > commandCapacity) {
            const float x = NavalCombatValue(19);
            a *= 1.0f + x;
            show(BM_DIVISION_PENALTY);
            add(BM_DIVISION_PENALTY, x);
        }
        if (ships > 2) {
            // The first two ships are free and the loss stops at 75%. With a constant of -0.05,
            // five ships cost 0.15 and the limit is reached at 17. Transports are left out of the
            // count but still take the penalty.
            const float s = std::max(static_cast<float>(ships - 2) * NavalCombatValue(35), -0.75f);
            if (s != 0.0f) {
                a *= 1.0f + s;
                add(BM_STACKING_PENALTY, s);
            }
        }
        if (d->flags[kFlagNoSupplies] && d->no_supplies_combat_factor != 0.0f) {
            const float x = d->no_supplies_combat_factor;
            a *= 1.0f + x;
            show(BM_LACK_OF_SUPPLIES);
            add(BM_LACK_OF_SUPPLIES, x);
        }
        if (d->flags[kFlagNoFuel] && d->no_fuel_combat_factor != 0.0f) {
            const float x = d->no_fuel_combat_factor;
            a *= 1.0f + x;
            show(BM_OUT_OF_FUEL);
            add(BM_OUT_OF_FUEL, x);
        }
        {
            const float x = c ? c->dissent * NavalCombatValue(25) : 0.0f;
            if (x != 0.0f) {
                a *= 1.0f + x;
                show(BM_DISSENT);
                add(BM_DISSENT, x);
            }
        }
        {
            const auto x = static_cast<float>(GetDifficultyModifier(c, 5));
            a *= 1.0f + x;
            if (x != 0.0f)
                add(BM_DIFFICULTY, x);
        }
        // Fire takes the general factor and the night factor, defence only the general one: a =
        // 1.1 with a night modifier of -0.2 gives 0.88 for fire and 1.1 for defence. The floor of
        // 0.01 keeps stacked penalties from bringing either to zero or below.
        w *= a;
        d->defence_efficiency = std::max(a, 0.01f);
        d->fire_efficiency = std::max(w, 0.01f);
    }
}

namespace {

/** A ship of this side other than the firer: the i-th counting from 0 over fleets and ships. */
CDivision* NavalOwnShip(const CUnitList& units, const CDivision* firer, int32_t i)
{
    for (const CLinkedListNode<CUnit*>* u = units.head; u; u = u->next)
        for (CLinkedListNode<CDivision*>* n = u->value->divisions.head; n; n = n->next) {
            if (n->value == firer)
                continue;
            if (i-- == 0)
                return n->value;
        }
    return nullptr;
}

// The target is held as an id and looked up each time, so a ship that no longer exists simply
// gives nullptr. A ship marked as sunk also counts as gone, as long as the object that sank it can
// still be found.
CDivision* NavalTargetOf(const CDivision* d)
{
    if (d->target.IsNull())
        return nullptr;
    CDivision* t = dynamic_cast<CDivision*>(FindDynamicObject(d->target));
    if (t && !t->sunk_by.IsNull() && FindDynamicObject(t->sunk_by))
        return nullptr;
    return t;
}

const CCountry* NavalShipOwner(const CDivision* d) { return d->unit ? d->unit->GetOwner() : d->owner; }

}  // namespace

// Gives each ship that is able to fight and in range a target, and fires at it. The old target is
// kept unless one of the checks drops it; a new one is then drawn from the enemy's role lists or,
// rarely, from the ship's own side. Positionings are scaled by 100 here to compare with percentage
// draws.
void CNavalCombatSide::Fire(CCombatSide* enemy)
{
    auto* e = dynamic_cast<CNavalCombatSide*>(enemy);
    auto* naval = dynamic_cast<Navalcombat*>(battle);
    if (!e || !naval)
        return;
    // One list per naval role: 0 capital ships, 1 submarines, 2 screens.
    CDivision* lists[3][kMaxCombatTargets];
    int32_t counts[3] = {0, 0, 0};
    for (const CLinkedListNode<CUnit*>* u = e->units.head; u; u = u->next)
        for (CLinkedListNode<CDivision*>* n = u->value->divisions.head; n; n = n->next) {
            CDivision* d = n->value;
            if (!NavalHasSomethingLeft(d))
                continue;
            // The role is used directly as an index, so GetNavalRole must give 0, 1 or 2 for every
            // ship that gets here. Ships beyond kMaxCombatTargets in a role are left out of the
            // draw.
            const int32_t role = d->GetNavalRole();
            if (counts[role] < kMaxCombatTargets)
                lists[role][counts[role]++] = d;
        }
    if (counts[0] + counts[1] + counts[2] == 0)
        return;
    const float m = positioning * 100.0f;
    const float theirs = e->positioning * 100.0f;
    const bool day = !NavalNight(naval);
    const float dist = naval->distance;
    const int32_t total = units.SumDivisionCounts();

    for (const CLinkedListNode<CUnit*>* u = units.head; u; u = u->next)
        for (CLinkedListNode<CDivision*>* n = u->value->divisions.head; n; n = n->next) {
            CDivision* d = n->value;
            if (!d->CanFight(0))
                continue;
            const CNavalDivision* ship = NavalAsShip(d);
            // A ship out of range gives up its target as well as its shot, so it chooses afresh
            // once the distance suits it.
            if (!(ship && ship->HasDistance(dist))) {
                if (!d->target.IsNull())
                    NavalSendTarget(d, CObjectId());
                continue;
            }
            CDivision* t = NavalTargetOf(d);
            // Poor positioning makes ships lose their target: at m = 5 the draws 6 to 19 drop it,
            // 14 cases in 20. From 20 upwards this does not happen.
            if (m < 20.0f && static_cast<float>(plat::Random() % 20) > m)
                t = nullptr;
            if (t && NavalShipOwner(t) == NavalShipOwner(d)) {
                // At night a ship may go on firing at its own side.
                if (day || plat::Random() % 100 < 30)
                    t = nullptr;
            } else if (t && !(t->unit && e->units.Contains(t->unit))) {
                t = nullptr;
            }
            // A better placed side now and then turns from a screen to look for a capital ship; at
            // m = 60 the chance is 60 in 1000, or 6% a round.
            if (t && t->GetNavalRole() == 2 && counts[0] > 0 && m > theirs &&
                static_cast<float>(plat::Random() % 1000) < m)
                t = nullptr;
            if (!t) {
                const int32_t r = plat::Random() % 100;
                // The draw decides between a planned choice and a blunder: at m = 60 the values 0
                // to 60 pass, 61 in 100.
                if (static_cast<float>(r) <= m) {
                    int32_t list = 2;
                    if (d->IsCarrier()) {
                        list = 0;
                    } else {
                        // The better our positioning against theirs, the likelier a capital ship
                        // is chosen over a screen. With 60 against 40 and a constant of -1 the
                        // bound is 100, and the draws 41 to 99 choose capital ships, 59 in 100.
                        const int32_t bound = Navalcombat::InformedChoiceBound(GameConstants.combat.integer[219], m, theirs);
                        // A bound below 1 would be a modulo by zero: the draw is skipped.
                        const int32_t q = bound >= 1 ? plat::Random() % bound : 0;
                        if (static_cast<float>(q) > theirs)
                            list = 0;
                    }
                    // The chosen list may be empty, so these two tests move on to one that is not,
                    // with submarines as the last resort. Since at least one enemy is listed, the
                    // result always has a ship in it.
                    if (counts[2] == 0)
                        list = counts[0] ? 0 : 1;
                    if (counts[0] == 0)
                        list = counts[2] ? 2 : 1;
                    // Screens go for submarines whenever there are any, whatever was drawn above,
                    // so this test has to come last.
                    if (d->GetNavalRole() == 2 && counts[1] > 0)
                        list = 1;
                    if (counts[list] > 0) {
                        const float detection = ship ? ship->sub_detection : 0.0f;
                        const float subAttack = ship ? ship->sub_attack : 0.0f;
                        // The draw repeats because submarines can be refused. A ship with a
                        // submarine attack below 1 refuses them all, runs through its 100 tries
                        // and holds its fire.
                        for (int32_t tries = 0; tries < 100 && !t; ++tries) {
                            CDivision* c = lists[list][plat::Random() % counts[list]];
                            if (c->GetNavalRole() == 1) {
                                // A submarine that has a target of its own can be picked without a
                                // detection roll. Otherwise each draw finds it with 5% per point
                                // of detection, cut to a whole number: 2.5 gives 12%.
                                if (c->target.IsNull() &&
                                    plat::Random() % 100 >= static_cast<int32_t>(5.0f * detection))
                                    continue;
                                if (subAttack < 1.0f)
                                    continue;
                            }
                            t = c;
                        }
                    }
                } else {
                    // A blunder hits the ship's own side in 1% of cases by day and 3% by night.
                    // The draw covers all the side's ships but NavalOwnShip passes over the firer,
                    // so with 4 ships the draw 3 finds nobody and no shot is fired.
                    const int32_t k = day ? 1 : 3;
                    if (plat::Random() % 100 < k && total > 0)
                        t = NavalOwnShip(units, d, plat::Random() % total);
                }
            }
            if (t) {
                // The event is sent only when the target changes, which spares one for each ship
                // that keeps firing at the same enemy.
                if (!(d->target == t->GetId()))
                    NavalSendTarget(d, t->GetId());
                d->Fire(d->fire_efficiency, t->defence_efficiency, t, isAttacker != 0, naval);
            } else if (!d->target.IsNull()) {
                NavalSendTarget(d, CObjectId());
            }
        }
}

// ---------------------------------------------------------------- battle

void Navalcombat::CombatStarted()
{
    Combat::CombatStarted();
    SetStartDistance();
    static_cast<CNavalCombatSide*>(attacker)->InitPositioning();
    static_cast<CNavalCombatSide*>(defender)->InitPositioning();
}

void Navalcombat::SetStartDistance()
{
    auto* a = static_cast<CNavalCombatSide*>(attacker);
    auto* d = static_cast<CNavalCombatSide*>(defender);
    const float rA = a->GetEngagementRange(0);
    const float rD = d->GetEngagementRange(0);
    bool spots = false;
    // The spotting roll is asked only when the defender outranges the attacker.
    if (rD > rA)
        for (const CLinkedListNode<CUnit*>* f = d->units.head; f && !spots; f = f->next)
            for (const CLinkedListNode<CUnit*>* g = a->units.head; g && !spots; g = g->next)
                if (f->value->IsNavalUnit() && f->value->CanEngage(g->value, g->value->combats.GetCount() <= 1))
                    spots = true;
    // Without a province the weather is taken as 0, which shortens nothing.
    distance = StartDistance(rA, rD, spots, NavalNight(this), province ? province->weather : 0);
}

void Navalcombat::MoveDistance()
{
    auto* a = static_cast<CNavalCombatSide*>(attacker);
    auto* d = static_cast<CNavalCombatSide*>(defender);
    const CGameDate now = Today();
    const int64_t n = int64_t(now.day) + 30 * int64_t(now.month) + 360 * int64_t(now.year) + int64_t(GetId().id);
    // A fleet short of screens cannot use its full range: 1.0 at a ratio of 0.7 counts as 0.7.
    const float rangeA = a->GetEngagementRange(0) * a->units.GetScreeningRatio();
    const float rangeD = d->GetEngagementRange(0) * d->units.GetScreeningRatio();
    const float lead = NavalLeaderSkill(a->commander) - NavalLeaderSkill(d->commander);
    float p = (a->units.GetAverageSpeed() - d->units.GetAverageSpeed()) * 0.5f + lead;
    // Evenly matched sides would give neither an advantage, so the date and the battle's id supply
    // a value from -2 to 2. It needs no random draw and changes from day to day: n = 698470 gives
    // -2, in the defender's favour, and 698474 gives 2.
    if (p == 0.0f)
        p = static_cast<float>(n % 5 - 2);
    distance = DistanceAfterRound(distance, rangeA, rangeD, p, NavalSideHasCarrier(a) && NavalSideHasCarrier(d));
}

void Navalcombat::DoPhase()
{
    // The distance and both positionings are brought up to date before they go into the event, so
    // that it carries this phase's values. The offsets 14, 18 and 22 must match those read in
    // OnNavalCombatStat.
    auto* a = static_cast<CNavalCombatSide*>(attacker);
    auto* d = static_cast<CNavalCombatSide*>(defender);
    MoveDistance();
    a->UpdatePositioning();
    d->UpdatePositioning();
    auto* stat = new CCatalogueEvent(_CKVEVT_NAVAL_COMBAT_STAT_, GetId());
    stat->SetF32(14, distance);
    stat->SetF32(18, a->positioning);
    stat->SetF32(22, d->positioning);
    QueueEventBroadcast(stat);
    Combat::DoPhase();
}

void Navalcombat::OnNavalCombatStat(const CKVEvent& event)
{
    // A peer's values are kept within what a round can give (the event reads a non-number as 0).
    distance = std::clamp(event.GetF32(14), 0.01f, 2.0f);
    static_cast<CNavalCombatSide*>(attacker)->positioning = std::clamp(event.GetF32(18), 0.0f, 1.0f);
    static_cast<CNavalCombatSide*>(defender)->positioning = std::clamp(event.GetF32(22), 0.0f, 1.0f);
}
