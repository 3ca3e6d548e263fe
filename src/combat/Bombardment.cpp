// The bombardment's hour: both sides' efficiencies, the province's flak, the damage the attackers'
// missions do to buildings and stocks, the carriers' wear and the damage report at the end.
#include <vector>

#include "combat/BattleModifiers.h"
#include "combat/Battles.h"
#include "combat/BombardmentEvents.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/Difficulty.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "map/Building.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {

// Leader traits the bombardment round reads.
constexpr int32_t kBombTraitNightFlyer = 16;
constexpr int32_t kBombTraitTankBuster = 14;
constexpr int32_t kBombTraitFleetDestroyer = 17;
constexpr int32_t kBombTraitCarpetBomber = 15;

// A unit without a leader simply has no trait, so callers need no null test of their own.
bool BombHasTrait(const CLeader* leader, int32_t bit) { return leader && (leader->traits & (1u << bit)) != 0; }

bool BombIsCarrierKind(int32_t kind) { return kind == kCombatBombardNavalB || kind == kCombatBombardNavalC; }

/** The divisions of the side that a round counts: all, or for the carrier strikes the carriers. */
int32_t BombCountDivisions(const CUnitList* units, bool carriersOnly)
{
    int32_t n = 0;
    for (const auto* u = units ? units->head : nullptr; u; u = u->next)
        for (const auto* d = u->value ? u->value->divisions.head : nullptr; d; d = d->next)
            if (d->value && (!carriersOnly || d->value->IsCarrier()))
                ++n;
    return n;
}

/** What is left of a building to damage; 0 for a slot without one. */
float BombBuildingLeft(const CProvince* p, int32_t type, const float (&damage)[11])
{
    // A slot may hold null or the shared EmptyBuilding; both mean that nothing stands there.
    const CBuilding* b = p->buildings[type];
    if (!b || b == &EmptyBuilding || !(b->current_size > 0.0f))
        return 0.0f;
    // Damage is tallied apart from the building, whose current_size stays unchanged during the
    // hour, so the tally has to be taken off here.
    const float left = b->current_size - damage[type];
    return left > 0.0f ? left : 0.0f;
}

// Adds to the tally only and caps it at the building's size: size 2.0 with 1.9 already tallied and
// a hit of 0.3 ends at 2.0. Zero and negative amounts are ignored, which the infrastructure strike
// relies on.
void BombHitBuilding(const CProvince* p, int32_t type, float amount, float (&damage)[11])
{
    const CBuilding* b = p->buildings[type];
    if (!b || b == &EmptyBuilding || !(b->current_size > 0.0f) || !(amount > 0.0f))
        return;
    damage[type] += amount;
    if (damage[type] > b->current_size)
        damage[type] = b->current_size;
}

}  // namespace

// ---------------------------------------------------------------- attacking side

bool CBombardmentSide::HasNuclearStrike()
{
    // Carrying the bomb is not enough: the same air unit must also be on the nuclear mission.
    for (const auto* n = units.head; n; n = n->next)
        if (n->value && n->value->IsAirUnit() && n->value->CarriesNuclearBomb() &&
            n->value->mission.type == MISSION_NUKE)
            return true;
    return false;
}

// Sets the efficiencies of one unit's divisions. Factors common to the unit are worked out first,
// then each division collects t (night and terrain) and e (the rest). Fire uses t * e and defence
// e alone, so darkness and terrain weaken the attack without making the division easier to hurt.
void CBombardmentSide::DoRound(CUnit* unit, CCombatSide* enemy)
{
    if (!unit || !battle || !battle->province)
        return;
    Combat& b = *battle;
    const CProvince* p = b.province;
    const auto& k = GameConstants.combat;
    // The terrain and weather lookups return -1 outside their tables, so the index is checked
    // before it is used.
    auto show = [&b](int32_t m) {
        if (m >= 0 && m < BM_COUNT)
            b.modifierSeen[m] = 1;
    };

    // Dig-in of the enemy's armies, weighted by their divisions.
    float digIn = 0.0f;
    {
        // Mean dig-in weighted by division count: three divisions at 10 and one at 2 give 32 / 4 =
        // 8. Units that are not armies are left out.
        float sum = 0.0f;
        int32_t count = 0;
        const CUnitList* theirs = enemy ? enemy->Units() : nullptr;
        for (const auto* n = theirs ? theirs->head : nullptr; n; n = n->next) {
            CLandUnit* army = n->value ? n->value->AsLandUnit() : nullptr;
            if (!army)
                continue;
            const int32_t divisions = army->GetDivisionCount();
            sum += army->dig_in * static_cast<float>(divisions);
            count += divisions;
        }
        if (count > 0) {
            digIn = sum / static_cast<float>(count) * k.value[36];
            // Keeps the factor 1 + digIn at 0.01 or more, so a large negative product cannot turn
            // the efficiency's sign.
            if (digIn < -0.99f)
                digIn = -0.99f;
        }
    }
    // Air cover: the enemy's strength over the own in the unit's air battles.
    float cover = 0.0f;
    if (!unit->combats.IsEmpty()) {
        float own = 0.0f, other = 0.0f;
        for (const auto* n = unit->combats.head; n; n = n->next) {
            const Combat* air = n->value;
            if (!air || air->kind != kCombatAir)
                continue;
            const CUnitList* first = air->attacker->Units();
            // The unit's side is found by its country: if the air battle's attackers include a
            // unit of its owner, they are its own side, otherwise the defenders are.
            const bool ownFirst = first && first->HasUnitOfCountry(unit->GetOwner());
            own += (ownFirst ? air->attacker : air->defender)->GetTotalStrength();
            other += (ownFirst ? air->defender : air->attacker)->GetTotalStrength();
        }
        // Both strengths are raised to at least 1, which also keeps the division below from
        // dividing by zero.
        if (own < 1.0f)
            own = 1.0f;
        if (other < 1.0f)
            other = 1.0f;
        // Equal strengths cost 0.11 and an enemy five times as strong 0.51. The value is used as a
        // reduction, 1 - cover.
        cover = other / own * 0.1f + 0.01f;
    }

    CCountry* controller = unit->GetController();
    CLeader* leader = unit->leader;
    // A leader over the command limit counts for nothing: neither skill nor traits apply. The flag
    // also implies a leader that is not null, which the skill line below depends on.
    const bool commanded = leader && unit->GetDivisionCount() <= leader->GetCommandLimit();
    const int32_t mission = unit->mission.type;
    // Strikes on ports leave out the province's terrain modifier; the other missions of the same
    // battle kinds keep it.
    const bool skipTerrain = (b.kind == kCombatBombardNaval && mission == MISSION_PORT_STRIKE) ||
                             (b.kind == kCombatBombardNavalB && mission == MISSION_NAVAL_PORT_STRIKE);
    const double missionModifier = unit->GetMissionCombatModifier(&b, 1);
    const double difficulty = GetDifficultyModifier(controller, 5);
    // Counted over the whole side, not this unit, because stacking is a matter of how many
    // divisions attack together. A carrier strike counts its carriers alone.
    const int32_t stacked = BombCountDivisions(&units, BombIsCarrierKind(b.kind));
    const bool night = !p->DaylightTestNow();

    for (auto* n = unit->divisions.head; n; n = n->next) {
        CDivision* d = n->value;
        if (!d)
            continue;
        const float* mods = d->combat_modifiers;
        float t = 1.0f;
        float e = 1.0f;
        // Records the modifier on the division and marks it as seen in the battle in one step, so
        // the two stay in agreement.
        auto add = [&](int32_t m, float x) {
            d->AddCombatModifier(m, x);
            show(m);
        };
        // Emptied before the first add, or the modifiers of earlier rounds would pile up in the
        // list.
        d->combat_modifier_list.clear();

        const int32_t wIndex = GetWeatherModifierIndex(p->weather, true);
        // An unknown weather yields column 51, which must not be read from the modifiers; it
        // counts as no effect.
        const float w = wIndex < kCombatModifierCount && wIndex != kNoModifierColumn ? mods[wIndex] : 0.0f;
        if (w != 0.0f) {
            // Weather goes into e and so changes defence as well as fire. Plain assignment is
            // enough because nothing has touched e yet.
            e = 1.0f + w;
            add(WeatherBattleModifier(p->weather), w);
        }
        if (night) {
            const float x = mods[kAttackNightColumn];
            if (x != 0.0f) {
                t = 1.0f + x;
                add(BM_NIGHT_MODIFIER, x);
            }
            if (commanded && BombHasTrait(leader, kBombTraitNightFlyer)) {
                t *= 1.2f;
                add(BM_NIGHT_FLYER, 0.2f);
            }
        }
        // The range test here guarantees a valid column and a valid modifier, so neither lookup
        // needs a check of its own.
        if (!skipTerrain && p->terrain >= 0 && p->terrain <= 7) {
            const float v = mods[GetTerrainModifierIndex(p->terrain, true)];
            if (v != 0.0f) {
                t *= 1.0f + v;
                add(TerrainBattleModifier(p->terrain), v);
            }
        }
        if (missionModifier != 0.0) {
            const float m = static_cast<float>(missionModifier);
            e *= 1.0f + m;
            add(BM_MISSION_EFFICIENCY, m);
        }
        if (cover != 0.0f) {
            e *= 1.0f - cover;
            add(BM_AIRCOMBAT, -cover);
        }
        if (digIn != 0.0f) {
            e *= 1.0f + digIn;
            add(BM_DUGIN_MODIFIER, digIn);
        }
        if (d->experience > 0.0f) {
            // Experience is a percentage: 50 gives half of the constant as the bonus.
            const float x = d->experience * 0.01f * k.value[62];
            e *= 1.0f + x;
            add(BM_EXPERIENCE, x);
        }
        if (commanded) {
            const float x = static_cast<float>(leader->GetEffectiveSkill()) * k.value[86];
            // Skill is added, not multiplied, so its place among the steps matters: e 0.8 with a
            // bonus of 0.1 becomes 0.9, not 0.88. The factors after it scale the bonus too, those
            // before it do not.
            e += x;
            add(BM_LEADER_BONUS, x);
            // Each trait helps in its own kind of bombardment alone, so at most one of these
            // bonuses applies.
            if (b.kind == kCombatBombardLand && BombHasTrait(leader, kBombTraitTankBuster)) {
                e *= 1.1f;
                add(BM_TANK_BUSTER, 0.1f);
            } else if (b.kind == kCombatBombardNaval && BombHasTrait(leader, kBombTraitFleetDestroyer)) {
                e *= 1.1f;
                add(BM_FLEET_DESTROYER, 0.1f);
            } else if (b.kind == kCombatStrategic && BombHasTrait(leader, kBombTraitCarpetBomber)) {
                e *= 1.1f;
                add(BM_CARPET_BOMBER, 0.1f);
            }
        }
        if (controller) {
            const float x = controller->dissent * k.value[25];
            if (x != 0.0f) {
                e *= 1.0f + x;
                add(BM_DISSENT, x);
            }
        }
        {
            const float x = static_cast<float>(difficulty);
            e *= 1.0f + x;
            if (x != 0.0f)
                add(BM_DIFFICULTY, x);
        }
        // The count belongs to the side and runs on from unit to unit. Counting from zero with a
        // capacity of 4, the fifth division and those after it take the penalty, so the order in
        // which units are handled decides who pays.
        if (++divisionCount > commandCapacity) {
            e *= 1.0f + k.value[18];
            add(BM_DIVISION_PENALTY, k.value[18]);
        }
        if (stacked > 2) {
            // Two divisions are free: with five, the constant counts three times. The floor of
            // -0.74 leaves at least 0.26 of the efficiency.
            float x = static_cast<float>(stacked - 2) * k.value[34];
            if (x < -0.74f)
                x = -0.74f;
            if (x != 0.0f) {
                e *= 1.0f + x;
                add(BM_STACKING_PENALTY, x);
            }
        }
        // The floor also catches a product at or below zero, which strong penalties together can
        // reach.
        d->fire_efficiency = FloorEfficiency(t * e);
        d->defence_efficiency = FloorEfficiency(e);
    }
}

// ---------------------------------------------------------------- defending side

void CBombardedSide::DoRound(CUnit* unit, CCombatSide* enemy)
{
    (void)enemy;
    if (!unit || !battle || !battle->province)
        return;
    Combat& b = *battle;
    const CProvince* p = b.province;
    const auto& k = GameConstants.combat;
    auto show = [&b](int32_t m) {
        if (m >= 0 && m < BM_COUNT)
            b.modifierSeen[m] = 1;
    };
    // Stacking counts the divisions of this unit's owner alone, across the whole side, so allies
    // in the province do not crowd one another. Transports are not counted as ships, and ships and
    // planes are tallied apart.
    int32_t ships = 0, planes = 0;
    for (const auto* n = units.head; n; n = n->next) {
        if (!n->value || n->value->ownerId != unit->ownerId)
            continue;
        for (const auto* d = n->value->divisions.head; d; d = d->next) {
            if (!d->value)
                continue;
            if (d->value->IsNavalDivision() && d->value->base_type != kDivisionBaseTransport)
                ++ships;
            else if (d->value->IsAirDivision())
                ++planes;
        }
    }
    CCountry* controller = unit->GetController();
    // Forts help only a unit whose controller is friendly to the holder of the province. The test
    // also ensures that p->controller is not null where the fort line reads it.
    const bool friendlyGround =
        p->controller && controller && controller->IsFriendly(p->controller->GetIndex());
    const double missionModifier = unit->GetMissionCombatModifier(&b, 1);
    const double difficulty = GetDifficultyModifier(controller, 5);
    const bool night = !p->DaylightTestNow();

    for (auto* n = unit->divisions.head; n; n = n->next) {
        CDivision* d = n->value;
        if (!d)
            continue;
        const float* mods = d->combat_modifiers;
        float t = 1.0f;
        float e = 1.0f;
        auto add = [&](int32_t m, float x) {
            d->AddCombatModifier(m, x);
            show(m);
        };
        d->combat_modifier_list.clear();
        if (friendlyGround) {
            // Each fort level is worth 0.05, scaled by the holder's fort efficiency and reduced by
            // the division's own fortification modifier: level 4, efficiency 1 and modifier 0 give
            // 0.2, so e starts at 1.2.
            const float v = (1.0f - mods[kFortificationColumn]) * p->GetLandFortLevel() *
                            p->controller->land_fort_eff * 0.05f;
            if (v != 0.0f) {
                e = 1.0f + v;
                add(BM_FORT_MODIFIER, v);
            }
        }
        // As for the attackers, night enters t and therefore weakens fire but not defence.
        if (night) {
            const float x = mods[kDefenceNightColumn];
            if (x != 0.0f) {
                t = 1.0f + x;
                add(BM_NIGHT_MODIFIER, x);
            }
        }
        if (d->experience > 0.0f) {
            const float x = d->experience * 0.01f * k.value[62];
            e *= 1.0f + x;
            add(BM_EXPERIENCE, x);
        }
        float x = 0.0f;
        // Ships and planes use different constants and floors. A division that is neither keeps x
        // at 0 and has no stacking penalty.
        if (d->IsNavalDivision() && ships > 2) {
            x = static_cast<float>(ships - 2) * k.value[35];
            if (x < -0.75f)
                x = -0.75f;
        } else if (!d->IsNavalDivision() && d->IsAirDivision() && planes > 2) {
            x = static_cast<float>(planes - 2) * k.value[34];
            if (x < -0.74f)
                x = -0.74f;
        }
        if (x != 0.0f) {
            e *= 1.0f + x;
            add(BM_STACKING_PENALTY, x);
        }
        if (missionModifier != 0.0) {
            const float m = static_cast<float>(missionModifier);
            e *= 1.0f + m;
            add(BM_MISSION_EFFICIENCY, m);
        }
        if (d->flags[kFlagNoSupplies] && d->no_supplies_combat_factor != 0.0f) {
            // The factor is an offset from 1: -0.5 would halve the efficiency. The fuel factor
            // below works the same way.
            e *= 1.0f + d->no_supplies_combat_factor;
            add(BM_LACK_OF_SUPPLIES, d->no_supplies_combat_factor);
        }
        if (d->LacksFuel() && d->no_fuel_combat_factor != 0.0f) {
            e *= 1.0f + d->no_fuel_combat_factor;
            add(BM_OUT_OF_FUEL, d->no_fuel_combat_factor);
        }
        {
            const float dx = static_cast<float>(difficulty);
            e *= 1.0f + dx;
            if (dx != 0.0f)
                add(BM_DIFFICULTY, dx);
        }
        d->fire_efficiency = FloorEfficiency(t * e);
        d->defence_efficiency = FloorEfficiency(e);
    }
}

// ---------------------------------------------------------------- the battle

bool Bombardment::DamagesBuildings() const
{
    // A land bombardment gets false here, so its hours skip ApplyMissionDamage and its end sends
    // no damage report.
    return (kind == kCombatBombardNaval || kind == kCombatBombardNavalB) && province && province->IsLand();
}

// Expects the stocks as oil, rare materials, energy, metal and writes them in the event's own
// order. A battle without a province sends an empty object id.
CKVEvent* Bombardment::MakeDamageEvent(const float (&buildings)[11], const float (&stocks)[4], uint8_t reportOnly) const
{
    auto* event = new CKVEventBombardDamage(_CKVEVT_BOMBARD_DAMAGE_, province ? province->GetId() : CObjectId());
    event->SetU32(14, static_cast<uint32_t>(attacker->countryId));
    // Stocks travel as rare materials, energy, metal, oil.
    event->SetF32(18, stocks[1]);
    event->SetF32(22, stocks[2]);
    event->SetF32(26, stocks[3]);
    event->SetF32(30, stocks[0]);
    // Eleven floats of four bytes fill offsets 34 to 77, so the flag at 78 follows directly.
    // Another building kind would need the flag moved.
    for (int32_t t = 0; t < 11; ++t)
        event->SetF32(static_cast<uint32_t>(34 + 4 * t), buildings[t]);
    event->SetU8(78, reportOnly);
    return event;
}

// Uses the province without a null test, so the caller has to make sure there is one, as DoPhase
// does.
void Bombardment::FireAntiAirAtAttackers(bool carriers)
{
    CLinkedList<CDivision*> targets;
    for (const auto* u = attacker->Units() ? attacker->Units()->head : nullptr; u; u = u->next)
        for (const auto* d = u->value ? u->value->divisions.head : nullptr; d; d = d->next)
            if (d->value && (!carriers || d->value->IsCarrier()))
                targets.AddTail(d->value);
    province->FireAntiAir(targets, carriers);
    targets.RemoveAll();
    // The losses are taken at once instead of at the end of the hour, so the attackers bomb and
    // fire with what the flak has left them.
    attacker->ApplyRoundLosses(3);
}

// Plays one hour in a fixed order: time limit, flak, damage to the province, carrier wear, then
// the exchange of fire. It finishes by either ending the battle or scheduling the next phase,
// never both.
void Bombardment::DoPhase()
{
    // Cleared first so that modifierSeen shows the modifiers of this phase and not those of
    // earlier ones.
    ResetModifierFlags();
    hours += 1;
    const bool naval = kind == kCombatBombardNaval || kind == kCombatBombardNavalB;
    const auto& k = GameConstants.combat;
    // The comparison is strict: with a limit of 4, the phase that brings hours to 4 is still
    // fought and the next one ends the battle without any fighting.
    if (static_cast<float>(hours) > (naval ? k.value[59] : k.value[61])) {
        CombatEnded();
        return;
    }
    CCountry* own = attacker->GetCountry();
    if (province && province->controller && own && province->controller->IsAtWarWith(own->GetIndex()) &&
        province->GetAALevel() > 0.0f) {
        FireAntiAirAtAttackers(BombIsCarrierKind(kind));
    }
    if (DamagesBuildings())
        ApplyMissionDamage();
    // Has no effect outside the carrier strikes, so no test of the kind is needed here.
    WearCarriers(k.value[109]);
    // Both sides fire before either takes its losses, so the side that fires first gains no
    // advantage from the order.
    attacker->Fire(defender);
    defender->Fire(attacker);
    attacker->ApplyRoundLosses(0);
    defender->ApplyRoundLosses(0);
    if (IsOver())
        CombatEnded();
    else
        ScheduleNextPhase();
}

// Tallies one hour of damage in local arrays, broadcasts it and adds it to the battle's totals,
// which CombatEnded reports. The province is only read here; its stocks and buildings are not
// changed by this method.
void Bombardment::ApplyMissionDamage()
{
    CProvince* p = province;
    const CUnitList* units = attacker->Units();
    if (!p || !units)
        return;
    const auto& k = GameConstants.combat;
    // Shared by all attackers this hour, so later strikes see what earlier ones have destroyed and
    // a building is not destroyed twice over.
    float damage[11] = {};
    // Oil, rare materials, metal, energy: the order a strike empties them in.
    const float stock[4] = {p->base_oil, p->base_rare_materials, p->base_metal, p->base_energy};
    float taken[4] = {};
    for (const auto* u = units->head; u; u = u->next) {
        CUnit* unit = u->value;
        for (const auto* n = unit ? unit->divisions.head : nullptr; n; n = n->next) {
            CDivision* d = n->value;
            // A division whose pending loss already uses up its organisation does not strike.
            if (!d || !(d->organisation > d->pending_organisation_loss))
                continue;
            // Ships without a mission are treated as striking the port, which also makes them
            // subject to the carrier test below.
            int32_t mission = unit->mission.type;
            if (d->IsNavalDivision() && mission == MISSION_NONE)
                mission = MISSION_NAVAL_PORT_STRIKE;
            // These two missions belong to carriers, and only to those whose organisation after
            // pending losses is above the reserve. WearCarriers stops at the same reserve, so a
            // worn-out carrier no longer strikes.
            if ((mission == MISSION_NAVAL_PORT_STRIKE || mission == MISSION_NAVAL_AIRBASE_STRIKE) &&
                !(d->IsNavalDivision() && d->IsCarrier() &&
                  d->organisation - d->pending_organisation_loss > k.value[110]))
                continue;
            float v = 0.0f;
            // Planes hit with their strategic attack, or against ports with the mean of strategic
            // and naval attack: 4 and 6 give 5. Ships use their air attack. Other divisions keep 0
            // and make no strikes.
            if (const auto* plane = dynamic_cast<const CAirDivision*>(d)) {
                v = plane->strategic_attack;
                if (mission == MISSION_PORT_STRIKE || mission == MISSION_NAVAL_PORT_STRIKE)
                    v = (plane->strategic_attack + plane->naval_attack) * 0.5f;
            } else if (d->IsNavalDivision()) {
                v = d->air_attack;
            }
            const int32_t strikes = MiscTruncate(v * d->fire_efficiency);
            for (int32_t s = 0; s < strikes; ++s) {
                // Each strike draws 0.01, 0.02 or 0.03 as its scale. The draw comes before the
                // switch, so missions without a target here also use one; moving it would shift
                // the random numbers that follow.
                const float f = static_cast<float>(plat::Random() % 3 + 1) * 0.01f;
                switch (mission) {
                case MISSION_STRATEGIC_BOMBARDMENT:
                    // Remainders 0 to 50 hit the stocks and 51 to 99 the industry, so 51 in 100 go
                    // to the stocks.
                    if (plat::Random() % 100 <= 50) {
                        // One strike's allowance, spent on the stocks in the order of the array
                        // until nothing is left of it.
                        float r = k.value[71] * f;
                        for (int32_t i = 0; i < 4 && r > 0.0f; ++i) {
                            const float left = stock[i] - taken[i];
                            if (!(left > 0.0f))
                                continue;
                            const float whole = static_cast<float>(MiscTruncate(left));
                            // An allowance larger than the stock empties it and carries the rest
                            // on. With r 5, oil 3 and rare materials 10, the oil goes and r falls
                            // to 2; then 2 rare materials go and r drops to -8, which ends the
                            // loop.
                            taken[i] += r > whole ? left : r;
                            r -= whole;
                        }
                    } else {
                        BombHitBuilding(p, kBuildingIndustry, k.value[70] * f, damage);
                    }
                    break;
                case MISSION_LOGISTICAL_STRIKE: {
                    const float left = BombBuildingLeft(p, kBuildingInfrastructure, damage);
                    // The hit is a share of the infrastructure's present size, unlike the other
                    // buildings, which lose a fixed amount times f.
                    float hit = p->buildings[kBuildingInfrastructure]->current_size * k.value[69] * f;
                    // Leaves at least 0.01 standing: with 0.02 left, a hit of 0.05 becomes 0.01.
                    // With less than that left the hit turns negative, and BombHitBuilding ignores
                    // it.
                    if (left - hit < 0.01f)
                        hit = left - 0.01f;
                    BombHitBuilding(p, kBuildingInfrastructure, hit, damage);
                    break;
                }
                case MISSION_RUNWAY_CRATERING:
                case MISSION_NAVAL_AIRBASE_STRIKE:
                    BombHitBuilding(p, kBuildingAirBase, k.value[64] * f, damage);
                    break;
                case MISSION_INSTALLATION_STRIKE:
                    // The four installations share the scale f but have their own constants, so
                    // one strike damages each of them that stands.
                    BombHitBuilding(p, kBuildingAntiAir, k.value[65] * f, damage);
                    BombHitBuilding(p, kBuildingRocketTestSite, k.value[66] * f, damage);
                    BombHitBuilding(p, kBuildingRadarStation, k.value[68] * f, damage);
                    BombHitBuilding(p, kBuildingNuclearReactor, k.value[67] * f, damage);
                    break;
                case MISSION_PORT_STRIKE:
                case MISSION_SHORE_BOMBARDMENT:
                case MISSION_NAVAL_PORT_STRIKE:
                    BombHitBuilding(p, kBuildingNavalBase, k.value[63] * f, damage);
                    break;
                default:
                    break;
                }
            }
        }
    }
    // The event's stock order is oil, rare materials, energy, metal.
    const float stocks[4] = {taken[0], taken[1], taken[3], taken[2]};
    // Sent each hour, even when nothing was hit, with the report flag at 0: it carries this hour's
    // damage, not the totals.
    QueueEventBroadcast(MakeDamageEvent(damage, stocks, 0));
    for (int32_t t = 0; t < 11; ++t)
        buildingDamage[t] += damage[t];
    // Only the infrastructure total is capped. It affects the closing report and not the hourly
    // event, which is already queued.
    if (buildingDamage[kBuildingInfrastructure] > 1.0f)
        buildingDamage[kBuildingInfrastructure] = 1.0f;
    // Adds the reordered stocks, not taken: MakeDamageEvent expects resourceDamage in that order,
    // and the two arrays differ in energy and metal.
    for (int32_t i = 0; i < 4; ++i)
        resourceDamage[i] += stocks[i];
}

// Charges each carrier up to factor of organisation without taking it below the reserve. The
// charge goes into the pending loss, which ApplyRoundLosses then settles.
void Bombardment::WearCarriers(float factor, bool closing)
{
    if (!BombIsCarrierKind(kind))
        return;
    const float reserve = GameConstants.combat.value[110];
    bool grew = false;
    for (const auto* u = attacker->Units() ? attacker->Units()->head : nullptr; u; u = u->next)
        for (const auto* n = u->value ? u->value->divisions.head : nullptr; n; n = n->next) {
            CDivision* d = n->value;
            if (!d || !d->IsCarrier())
                continue;
            // Organisation net of the losses already pending, so repeated charges within a phase
            // cannot go past the reserve.
            const float excess = d->organisation - d->pending_organisation_loss;
            if (!(excess > reserve))
                continue;
            const float room = excess - reserve;
            // Organisation 50 with 10 pending and a reserve of 30 leaves room for 10; a factor of
            // 15 therefore raises the pending loss to 20, and the net stops at 30.
            d->pending_organisation_loss += factor < room ? factor : room;
            grew = true;
        }
    // With closing false the charge stays pending, and the caller has to apply it.
    if (grew && closing)
        attacker->ApplyRoundLosses(0);
}

void Bombardment::CombatEnded()
{
    // The charge for the end of the battle stays pending here and is settled together with any
    // other losses by the ApplyRoundLosses call below.
    WearCarriers(GameConstants.combat.value[111], false);
    bool report = true;
    const CBuilding* port = province ? province->GetNavalBase() : nullptr;
    const bool noPort = !port || !(port->current_size > 0.0f);
    for (const auto* u = attacker->Units() ? attacker->Units()->head : nullptr; u; u = u->next) {
        const int32_t mission = u->value ? u->value->mission.type : MISSION_NONE;
        // A single attacking unit on a nuclear mission, or on a port strike where no port stands,
        // is enough to suppress the report for the whole battle.
        if (mission == MISSION_NUKE ||
            ((mission == MISSION_PORT_STRIKE || mission == MISSION_NAVAL_PORT_STRIKE) && noPort))
            report = false;
    }
    attacker->ApplyRoundLosses(0);
    // Asked before the base class closes the battle, because the answer depends on the attackers'
    // units and their missions.
    const bool nuclearBomber = attacker->HasNuclearStrike();
    Combat::CombatEnded();
    // The report carries the totals of the whole battle with the flag at 1, which sets it apart
    // from the hourly events whose damage it sums up.
    if (!nuclearBomber && DamagesBuildings() && report)
        QueueEventBroadcast(MakeDamageEvent(buildingDamage, resourceDamage, 1));
}
