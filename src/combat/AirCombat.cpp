// The air battle's round: each wing's fire and defence efficiency and the modifiers behind them.
#include <algorithm>
#include <cstdint>

#include "combat/Battles.h"
#include "combat/Combat.h"
#include "country/Country.h"
#include "database/Difficulty.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "map/Building.h"
#include "map/Province.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/Unit.h"

namespace {

// Leader traits are bits of one mask, so a leader can hold several at once; DoRound tests each
// with a bitwise and.
constexpr uint32_t kAirTraitDefensiveDoctrine = 1u << 1;
constexpr uint32_t kAirTraitOffensiveDoctrine = 1u << 2;
constexpr uint32_t kAirTraitSuperiorTactician = 1u << 12;
constexpr uint32_t kAirTraitNightFlyer = 1u << 16;
constexpr int32_t kAirBaseInterceptor = 13;
// Indexes into a division's combat_modifiers: the first is read for a defending wing, the second
// for an attacking one.
constexpr int32_t kAirNightModifier[2] = {26, 7};

float AirCombatValue(int32_t k) { return GameConstants.combat.value[k]; }

/** The controller's fifth (attacking) or sixth (defending) value for the wing, combined with its
 *  brigades' by the mode of combat constant 163. */
float AirMinisterModifier(const CDivision* d, const CCountry* c, bool attacker)
{
    if (!c)
        return 0.0f;
    // The factor tables keep the attacking value at index 4 and the defending one at 5, for
    // divisions and brigades alike.
    const int32_t k = attacker ? 4 : 5;
    const float v = (d->type >= 0 && d->type < kUnitTypeSlots) ? c->division_type_factors[d->type][k] : 0.0f;
    float brigades[kBrigadeSlotCount];
    int32_t n = 0;
    for (int32_t s = 0; s < kBrigadeSlotCount; ++s) {
        const int32_t bt = d->brigade_types[s];
        // Type 0 is skipped for a brigade slot, though it is a valid index for the division's own
        // type above.
        if (bt > 0 && bt < kUnitTypeSlots)
            brigades[n++] = c->brigade_type_factors[bt][k];
    }
    float sum = 0.0f, low = 0.0f, high = 0.0f;
    int32_t count = 0;
    // Zero values are left out, so a brigade without an effect neither dilutes the average nor
    // becomes the lowest or highest value.
    auto take = [&](float x) {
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
    float brigadeSum = 0.0f;
    for (int32_t i = 0; i < n; ++i) {
        take(brigades[i]);
        brigadeSum += brigades[i];
    }
    // With a division value of 0.1 and brigades of 0.2, 0 and -0.05, mode 1 gives 0.1, mode 2 0.25
    // / 3 = 0.083, mode 3 0.25, mode 4 -0.05 and mode 5 0.2. Mode 1 falls back on the brigades'
    // sum only when the division's own value is zero; an unlisted mode ignores the brigades.
    switch (GameConstants.combat.integer[163]) {
    case 1:
        return v != 0.0f ? v : brigadeSum;
    case 2:
        return count ? sum / static_cast<float>(count) : 0.0f;
    case 3:
        return v + brigadeSum;
    case 4:
        return count ? low : 0.0f;
    case 5:
        return count ? high : 0.0f;
    default:
        return v;
    }
}

// Stops at the first unit with a bomber division. A missing enemy side or unit list counts as no
// bombers, so the interception bonus is then not given.
bool AirEnemyHasBombers(const CCombatSide* enemy)
{
    const CUnitList* theirs = enemy ? enemy->Units() : nullptr;
    if (!theirs)
        return false;
    for (const CLinkedListNode<CUnit*>* u = theirs->head; u; u = u->next)
        if (u->value->HasBomberDivision())
            return true;
    return false;
}

}  // namespace

// Rebuilds the fire and defence efficiency of each division in the unit, along with its list of
// modifiers. Conditions shared by the whole unit are worked out once before the loop. Without a
// unit or a battle it returns at once and the efficiencies keep their earlier values.
void CAirCombatSide::DoRound(CUnit* unit, CCombatSide* enemy)
{
    if (!unit || !battle)
        return;
    Combat* b = battle;
    CProvince* p = b->province;
    CCountry* c = unit->GetController();
    const bool attacker = isAttacker != 0;
    const bool night = p && p->DaylightTestNow();
    // A unit with more divisions than its leader's limit loses the skill bonus and every trait
    // bonus below: with a limit of 4, a fifth division switches them off for all five.
    const bool command = unit->GetDivisionCount() <= unit->GetLeader()->GetCommandLimit();
    CLeader* leader = unit->GetLeader();
    const uint32_t traits = leader->traits;
    const bool bombers = AirEnemyHasBombers(enemy);
    const int32_t weather = p ? p->weather : -1;
    const int32_t weatherColumn = GetWeatherModifierIndex(weather, attacker);
    const bool nearBase = p && (p->identifier == unit->base || p->HasNeighbour(static_cast<int32_t>(unit->base)));
    // Counts the divisions of this whole side, not just this unit, so the stacking penalty is the
    // same for each division handled in this call.
    const int32_t sideDivisions = units.SumDivisionCounts();

    for (CLinkedListNode<CDivision*>* n = unit->divisions.head; n; n = n->next) {
        CDivision* d = n->value;
        // The factor a feeds both efficiencies, while w holds what affects fire alone, which is
        // just the night modifier.
        float a = 1.0f, w = 1.0f;
        auto add = [&](int32_t m, float x) { d->AddCombatModifier(m, x); };
        // Marks the modifier on the battle, while add records its value on the one division. Some
        // modifiers below are only added, so they set no mark here.
        auto show = [&](int32_t m) { b->modifierSeen[m] = 1; };
        // Emptied before anything is added, so that entries of an earlier round don't pile up.
        d->combat_modifier_list.clear();
        if (weatherColumn >= 0 && weatherColumn < kCombatModifierCount) {
            const float x = d->combat_modifiers[weatherColumn];
            if (x != 0.0f) {
                a = 1.0f + x;
                // Indexed by the province's weather. An entry of -1 still changes the factor above
                // but gets no line in the list.
                static constexpr int32_t kShown[7] = {BM_CLEAR, -1, BM_RAIN, BM_SNOW, BM_STORM_MODIFIER, BM_BLIZZARD, -1};
                if (kShown[weather] >= 0) {
                    add(kShown[weather], x);
                    show(kShown[weather]);
                }
            }
        }
        // Flying bombs and rockets take no leader, base, radar, doctrine, experience or dissent.
        const bool bomb = d->base_type == 19 || d->base_type == 20;
        // Night, minister and interception effects sit in this block too, so for flying bombs and
        // rockets w stays 1 and both efficiencies come out equal.
        if (!bomb) {
            if (night) {
                const float x = d->combat_modifiers[kAirNightModifier[attacker ? 1 : 0]];
                w = 1.0f + x;
                add(BM_NIGHT_MODIFIER, x);
                show(BM_NIGHT_MODIFIER);
                if (command && (traits & kAirTraitNightFlyer)) {
                    a *= 1.2f;
                    add(BM_NIGHT_FLYER, 0.2f);
                }
            }
            if (nearBase) {
                const float x = AirCombatValue(11);
                a *= 1.0f + x;
                show(BM_BASE_PROXIMITY);
                add(BM_BASE_PROXIMITY, x);
            }
            if (command) {
                // Added rather than multiplied, so its place in the order matters: after a base
                // bonus of 0.1, a skill bonus of 0.05 makes 1.15, and the factors that follow
                // scale that sum.
                const float x = leader->GetEffectiveSkill() * AirCombatValue(86);
                a += x;
                add(BM_LEADER_BONUS, x);
                show(BM_LEADER_BONUS);
            }
            // A division without an owner is judged by the unit's controller in the war test.
            const CCountry* mine = d->owner ? d->owner : c;
            const CCountry* holder = p ? p->controller : nullptr;
            if (d->IsAirDivision() && holder && mine && mine->IsAtWarWith(holder->GetIndex())) {
                const float level = p->buildings[kBuildingRadarStation]->current_size;
                if (level > 0.0f) {
                    const float x = holder->radar_eff * level * AirCombatValue(32);
                    show(BM_RADAR_STATION);
                    a *= 1.0f + x;
                    add(BM_RADAR_STATION, x);
                }
            }
            {
                const float x = AirMinisterModifier(d, c, attacker);
                if (x != 0.0f) {
                    a *= 1.0f + x;
                    add(BM_MINISTER_MODS, x);
                }
            }
            if (command && attacker && (traits & kAirTraitOffensiveDoctrine)) {
                a *= 1.1f;
                add(BM_OFFENSIVE_DOCTRINE, 0.1f);
            } else if (command && !attacker && (traits & kAirTraitDefensiveDoctrine)) {
                a *= 1.1f;
                add(BM_DEFENSIVE_DOCTRINE, 0.1f);
            }
            // The interception bonus adds to the factor rather than multiplying it.
            if (bombers && d->base_type == kAirBaseInterceptor) {
                const float x = AirCombatValue(33);
                a += x;
                add(BM_INTERCEPT, x);
            }
            if (b->kind == kCombatAir && command && (traits & kAirTraitSuperiorTactician)) {
                a *= 1.1f;
                add(BM_SUPERIOR_TACTITIAN, 0.1f);
            }
            if (d->experience > 0.0f) {
                // Experience is scaled as a percentage: 50 with a constant of 0.2 gives 0.1, a
                // factor of 1.1.
                const float x = d->experience * 0.01f * AirCombatValue(62);
                show(BM_EXPERIENCE);
                a *= 1.0f + x;
                add(BM_EXPERIENCE, x);
            }
            const float dissent = c ? c->dissent * AirCombatValue(25) : 0.0f;
            if (dissent != 0.0f) {
                a *= 1.0f + dissent;
                show(BM_DISSENT);
                add(BM_DISSENT, dissent);
            }
        }
        // The count is a running one that this method doesn't reset, so divisions counted in
        // earlier calls use up capacity too. With a capacity of 4 and 3 already counted, the first
        // division here escapes the penalty and the second takes it. Bombs and rockets count as
        // well.
        if (++divisionCount > commandCapacity) {
            const float x = AirCombatValue(18);
            a *= 1.0f + x;
            show(BM_DIVISION_PENALTY);
            add(BM_DIVISION_PENALTY, x);
        }
        {
            const auto x = static_cast<float>(unit->GetMissionCombatModifier(b, 1));
            if (x != 0.0f) {
                a *= 1.0f + x;
                add(BM_MISSION_EFFICIENCY, x);
            }
        }
        if (sideDivisions > 2) {
            // The first two divisions are free. With a constant of -0.05, five divisions give 3 *
            // -0.05 = -0.15, a factor of 0.85; from 17 on the floor of -0.74 holds, so stacking
            // alone never takes away more than 74 percent.
            const float x = std::max(static_cast<float>(sideDivisions - 2) * AirCombatValue(34), -0.74f);
            if (x != 0.0f) {
                a *= 1.0f + x;
                add(BM_STACKING_PENALTY, x);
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
            const auto x = static_cast<float>(GetDifficultyModifier(c, 5));
            a *= 1.0f + x;
            if (x != 0.0f)
                add(BM_DIFFICULTY, x);
        }
        // Must follow the last change to a, since fire takes over the finished factor: a of 1.2
        // and a night factor of 0.8 give defence 1.2 and fire 0.96.
        w *= a;
        // The floor keeps both efficiencies above zero however many penalties add up.
        d->defence_efficiency = std::max(a, 0.01f);
        d->fire_efficiency = std::max(w, 0.01f);
    }
}
