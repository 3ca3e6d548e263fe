// The land battle's round: each side's frontage, then every division's efficiencies and the battle
// modifiers that made them.
#include <set>
#include <vector>

#include "combat/BattleModifiers.h"
#include "combat/Battles.h"
#include "country/diplomacy/Alliance.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/Difficulty.h"
#include "database/MiscConstants.h"
#include "map/GraphNode.h"
#include "map/Province.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {

// Leader traits the land round reads.
constexpr int32_t kLandTraitDefDoc = 1;
constexpr int32_t kLandTraitOffDoc = 2;
constexpr int32_t kLandTraitWinter = 3;
constexpr int32_t kLandTraitEngineer = 5;
constexpr int32_t kLandTraitFortBuster = 6;
constexpr int32_t kLandTraitPanzer = 7;
constexpr int32_t kLandTraitCommando = 8;

// Traits are bit numbers in a mask: trait 5 is tested as 32. A missing leader has none.
bool LandHasTrait(const CLeader* leader, int32_t bit) { return leader && (leader->traits & (1u << bit)) != 0; }

// Looks only at the records of `from`. A record with the right id but another kind does not end
// the search, since the same neighbour may be listed again with a different connection.
bool LandCrossesBy(const CProvince* from, uint32_t to, int32_t kind)
{
    if (!from)
        return false;
    for (int32_t i = 0; i < from->GetNeighbourCount(); ++i) {
        const CNeighbourRecord& r = from->GetNeighbourRecord(i);
        if (r.id == static_cast<int32_t>(to) && r.kind == kind)
            return true;
    }
    return false;
}

/** The distinct neighbour ids of the province, in record order. */
std::vector<uint32_t> LandNeighbourIds(const CProvince* p)
{
    std::vector<uint32_t> ids;
    if (!p)
        return ids;
    for (int32_t i = 0; i < p->GetNeighbourCount(); ++i) {
        const int32_t id = p->GetNeighbourRecord(i).id;
        if (id < 0)
            continue;
        // The map may list a neighbour twice; without this test a bombarding fleet there would be
        // counted twice.
        bool seen = false;
        for (uint32_t k : ids)
            seen = seen || k == static_cast<uint32_t>(id);
        if (!seen)
            ids.push_back(static_cast<uint32_t>(id));
    }
    return ids;
}

bool LandOwnerAtWar(const CUnit* unit, const CCountry* other)
{
    return unit && unit->GetOwner() && other && unit->GetOwner()->IsAtWarWith(other->GetIndex());
}

/** Divisions landing on P at once with U: U's own and those of other armies aboard hostile fleets
 *  in the same sea zone whose next step is P. */
int32_t LandLandingCount(CUnit* unit, const CProvince* p)
{
    // A unit that is not a land unit aboard a fleet is not landing, and the count is 0.
    const CNavalUnit* fleet = unit->IsLandUnit() ? unit->GetCarryingFleet() : nullptr;
    if (!fleet)
        return 0;
    int32_t count = unit->GetDivisionCount();
    const CProvince* sea = ProvinceAt(static_cast<int32_t>(fleet->province));
    if (!sea || !p)
        return count;
    for (const CLinkedListNode<CUnit*>* n = sea->units.head; n; n = n->next) {
        CNavalUnit* f = n->value ? n->value->AsNavalUnit() : nullptr;
        if (!f || !f->HasLandUnitsAboard() || !LandOwnerAtWar(f, p->controller))
            continue;
        // The unit itself is left out because its divisions opened the count. With 2 of its own
        // and another army of 3 bound for P, the result is 5.
        for (const CLinkedListNode<CUnit*>* v = f->carriedLand.head; v; v = v->next)
            if (v->value && v->value != unit && v->value->GetNextProvince() == p->identifier)
                count += v->value->GetDivisionCount();
    }
    return count;
}

/** The fleets' shore bombardment of P on U's behalf, at most 0.25. */
float LandShoreBombardment(const CUnit* unit, const CProvince* p, const CCountry* controller)
{
    float b = 0.0f;
    // The controller is that of the bombarded unit, so its factor scales the damage it suffers.
    const float shoreFactor = controller ? controller->shore_bombardment_factor : 1.0f;
    for (uint32_t id : LandNeighbourIds(p)) {
        const CProvince* n = ProvinceAt(static_cast<int32_t>(id));
        if (!n || n->terrain != TERRAIN_OCEAN)
            continue;
        for (const CLinkedListNode<CUnit*>* f = n->units.head; f; f = f->next) {
            const CUnit* fleet = f->value;
            if (!fleet || fleet->IsInBattle() || fleet->mission.type != MISSION_SHORE_BOMBARDMENT ||
                fleet->mission.target != static_cast<int32_t>(p->identifier) ||
                !LandOwnerAtWar(fleet, unit->GetOwner()))
                continue;
            // Each ship adds its share, and divisions aboard that are not naval add nothing.
            for (const CLinkedListNode<CDivision*>* d = fleet->divisions.head; d; d = d->next)
                if (const auto* ship = dynamic_cast<const CNavalDivision*>(d->value))
                    b += ship->shore_bombardment * shoreFactor * GameConstants.mission.value[70];
        }
    }
    // Ships adding up to 0.31 still give 0.25, so the caller's factor never drops below 0.75.
    return b > 0.25f ? 0.25f : b;
}

/** P's node is cut off: a small node whose neighbouring nodes all refuse the division's side. */
bool LandIsEncircled(const CProvince* p, const CCountry* controller, const CCountry* divisionCountry)
{
    const CGraphNode* node = p->graph_node;
    // A node of two or more provinces, an island, or a province without a node is never cut off.
    if (!node || node->provinces.GetCount() >= 2 || p->IsIsland())
        return false;
    const CAlliance* alliance = controller ? controller->GetAlliance() : nullptr;
    const CAlliance* ownAlliance = divisionCountry ? divisionCountry->GetAlliance() : nullptr;
    for (const CLinkedListNode<CGraphEdge*>* e = node->edges.head; e; e = e->next) {
        const CGraphNode* next = e->value ? e->value->target : nullptr;
        const CCountry* holder = next ? next->GetController() : nullptr;
        // A neighbouring node without a controller offers no way out; if no neighbour does, the
        // result is true.
        if (!holder)
            continue;
        if (controller && controller->GetDiplomacy() && controller->GetDiplomacy()->HasMilitaryAccess(holder->GetIndex()))
            return false;
        if (alliance && ownAlliance && ownAlliance->IsMember(holder->GetIndex()))
            return false;
    }
    return true;
}

/** 1 for a combined-arms make-up of the unit's present divisions; the landed query knows no better level. */
int32_t LandCombinedArmsLevel(const CUnit* unit) { return unit->CanTakeDivision(kNoDivisionType, nullptr) ? 1 : 0; }

// Air divisions are always soft, land divisions from a softness of 50 up, and anything else is
// hard.
bool LandIsSoftTarget(const CDivision* d)
{
    if (d->IsAirDivision())
        return true;
    const auto* land = dynamic_cast<const CLandDivision*>(d);
    return land && d->IsLandDivision() && land->softness >= 50.0f;
}

} // namespace

// Works in two passes: the first adds up how many divisions each source province can command, the
// second runs DoRound for each unit. The passes can't be merged, because DoRound uses up the
// places in capacityByProvince and compares the side's totals.
void CLandCombatSide::Fight(CCombatSide* enemy)
{
    divisionCount = 0;
    commandCapacity = 0;
    const CProvince* p = battle ? battle->province : nullptr;
    const uint32_t pid = p ? p->identifier : 0;
    const std::vector<uint32_t> neighbours = LandNeighbourIds(p);
    // Cleared every round, because the last one left these entries drawn down. Key 0 stands for
    // units whose province is 0.
    capacityByProvince[0] = 0;
    capacityByProvince[pid] = 0;
    for (uint32_t id : neighbours)
        capacityByProvince[id] = 0;

    const int32_t hqFactor = GameConstants.combat.integer[50];
    bool hqNear = false;
    for (CLinkedListNode<CUnit*>* n = units.head; n; n = n->next) {
        CUnit* u = n->value;
        if (!u)
            continue;
        divisionCount += u->GetDivisionCount();
        const uint32_t s = u->province;
        int32_t limit = u->GetLeader()->GetCommandLimit();
        // Defenders add up their leaders' limits, while the attacking side takes the highest limit
        // in each source province. Limits of 3 and 6 in one province give 9 in defence but 6 in
        // attack.
        if (!isAttacker) {
            if (u->IsHQInReach())
                hqNear = true;
            capacityByProvince[s] += limit;
        } else {
            // In attack an HQ raises only the limit of the unit it reaches: with a factor of 2,
            // limits of 3 with HQ and 5 without give 6 for the province.
            if (u->IsHQInReach())
                limit *= hqFactor;
            int32_t& cap = capacityByProvince[s];
            if (limit > cap)
                cap = limit;
        }
    }
    if (!isAttacker) {
        // Applied once after the sum, however many defenders have an HQ in reach.
        if (hqNear)
            capacityByProvince[pid] *= hqFactor;
        commandCapacity = capacityByProvince[pid];
    } else {
        // Each source counts once, even where the map lists a neighbour twice.
        std::set<uint32_t> sources(neighbours.begin(), neighbours.end());
        sources.insert(0);
        sources.insert(pid);
        for (uint32_t id : sources)
            commandCapacity += capacityByProvince[id];
    }
    if (commandCapacity < 0)
        commandCapacity = 0;

    for (CLinkedListNode<CUnit*>* n = units.head; n; n = n->next)
        if (n->value)
            DoRound(n->value, enemy);
}

// Multiplies every modifier of a division into two running factors: `a` for what counts in both
// attack and defence values, `w` for weather and night, which reach only the fire value. Each step
// records its share on the division and, in most cases, marks the modifier as seen on the battle.
void CLandCombatSide::DoRound(CUnit* unit, CCombatSide* enemy)
{
    if (!unit || !battle)
        return;
    Combat& b = *battle;
    const CProvince* p = b.province;
    if (!p)
        return;
    const auto& k = GameConstants.combat;
    const bool attacker = isAttacker != 0;
    const uint32_t pid = p->identifier;
    CCountry* c = unit->GetController();
    CLeader* leader = unit->GetLeader();
    // Compares the unit's own divisions with its own leader's limit, apart from the side's
    // frontage. Above it the doctrine, terrain, winter, skill, panzer, commando and fort traits
    // give nothing.
    const bool withinCommand = unit->GetDivisionCount() <= leader->GetCommandLimit();
    const CProvince* from = ProvinceAt(static_cast<int32_t>(unit->province));
    const bool dropped = unit->paratrooper != 0;
    auto show = [&b](int32_t m) { b.modifierSeen[m] = 1; };

    // Once per unit.
    if (divisionCount > commandCapacity)
        show(BM_DIVISION_PENALTY);
    // Stays 0 for the attacking side; a defender counts the distinct provinces its enemies come
    // from, so two armies from one province count once.
    int32_t sourceProvinces = 0;
    if (!attacker && enemy && enemy->GetUnits()) {
        std::vector<uint32_t> seen;
        for (const CLinkedListNode<CUnit*>* n = enemy->GetUnits()->head; n; n = n->next) {
            if (!n->value)
                continue;
            const uint32_t s = n->value->province;
            bool known = false;
            for (uint32_t v : seen)
                known = known || v == s;
            if (!known)
                seen.push_back(s);
        }
        sourceProvinces = static_cast<int32_t>(seen.size());
    }
    // Landing count and bombardment depend on the unit alone, so they are worked out once and not
    // for each division.
    const int32_t landing = LandLandingCount(unit, p);
    const float shore = LandShoreBombardment(unit, p, c);
    const bool acrossRiver = attacker && LandCrossesBy(from, pid, kConnectionRiver);
    // Troops dropped by air are never amphibious, even when their province is water.
    const bool amphibious = attacker && !dropped &&
                            (unit->province == 0 || (from && from->IsWater()) || LandCrossesBy(from, pid, kConnectionSea));
    const CLandUnit* army = unit->AsLandUnit();
    const CCountry* enemyController = nullptr;
    // The first enemy unit's controller stands for the whole enemy side in the intelligence step
    // below.
    if (enemy && enemy->GetUnits() && enemy->GetUnits()->head && enemy->GetUnits()->head->value)
        enemyController = enemy->GetUnits()->head->value->GetController();
    const bool hasEnemy = enemy && enemy->GetUnits() && !enemy->GetUnits()->IsEmpty();
    const double difficulty = GetDifficultyModifier(c, 5);
    const double mission = unit->GetMissionCombatModifier(&b, attacker ? 1 : 0);
    const int32_t weather = p->weather;
    const int32_t terrain = p->terrain;

    for (CLinkedListNode<CDivision*>* n = unit->divisions.head; n; n = n->next) {
        CDivision* d = n->value;
        if (!d)
            continue;
        const float* mods = d->combat_modifiers;
        float a = 1.0f;
        float w = 1.0f;
        auto add = [d](int32_t m, float x) { d->AddCombatModifier(m, x); };

        // The list is rebuilt each round; without the clear, entries would pile up from round to
        // round.
        d->combat_modifier_list.clear();
        if (acrossRiver) {
            float x = mods[kRiverCrossingColumn];
            if (LandHasTrait(leader, kLandTraitEngineer))
                x += 0.2f;
            // The engineer's 0.2 can cancel the penalty but not turn it into a bonus: -0.5 becomes
            // -0.3, and -0.1 becomes 0.
            if (x > 0.0f)
                x = 0.0f;
            // Assigns rather than multiplies, which is right only while this is the first step to
            // touch `a`.
            a = 1.0f + x;
            show(BM_RIVER_PENALTY);
            add(BM_RIVER_PENALTY, x);
        }
        if (attacker && dropped) {
            const float f = c ? c->paratrooper_factor : 1.0f;
            a *= f;
            show(BM_PARATROOP_PENALTY);
            add(BM_PARATROOP_PENALTY, f - 1.0f);
        } else if (amphibious) {
            // A column of -0.6 with a country factor of 1.1 gives 0.6 * 0.9 = 0.54, so 0.46 of the
            // strength is left. The clamp below keeps the loss between 0 and 0.99.
            float x = -mods[kAmphibiousColumn] * (2.0f - (c ? c->amphibious_factor : 1.0f));
            x = x < 0.0f ? 0.0f : (x > 0.99f ? 0.99f : x);
            show(BM_AMPH_PENALTY);
            a *= 1.0f - x;
            add(BM_AMPH_PENALTY, -x);
            const int32_t capacity = c ? c->max_amphib_mod : 0;
            // Only the divisions over the country's capacity count: 8 landing against 5, at -0.1
            // each, make -0.3. The floor keeps the factor above zero.
            if (landing > capacity) {
                float s = static_cast<float>(landing - capacity) * k.value[12];
                if (s < -0.999f)
                    s = -0.999f;
                a *= 1.0f + s;
                add(BM_STACKING_PENALTY, s);
            }
        }
        // A defender fighting in more than one battle at once takes this modifier in each of them.
        if (!attacker && unit->combats.GetCount() > 1) {
            a *= 1.0f + k.value[13];
            add(BM_MULTIPLE, k.value[13]);
        }
        if (withinCommand) {
            if (attacker && LandHasTrait(leader, kLandTraitOffDoc)) {
                a *= 1.1f;
                add(BM_OFFENSIVE_DOCTRINE, 0.1f);
            } else if (!attacker && LandHasTrait(leader, kLandTraitDefDoc)) {
                a *= 1.1f;
                add(BM_DEFENSIVE_DOCTRINE, 0.1f);
            }
        }
        const float arms = attacker ? k.value[14] : k.value[15];
        // A zero constant skips the make-up test altogether.
        if (arms != 0.0f) {
            const int32_t level = LandCombinedArmsLevel(unit);
            if (level == 1) {
                a *= 1.0f + arms;
                add(BM_COMBINED_ARMS, arms);
            } else if (level == 2) {
                a *= 1.0f + 2.0f * arms;
                add(BM_BETTER_COMBINED_ARMS, 2.0f * arms);
            }
        }
        if (surprised) {
            a *= 1.0f + k.value[16];
            add(BM_SURPRISE, k.value[16]);
            show(BM_SURPRISE);
        }
        if (shore > 0.0f) {
            a *= 1.0f - shore;
            show(BM_SHORE_BOMBARD);
            add(BM_SHORE_BOMBARD, -shore);
        }
        if (d->experience > 0.0f) {
            // An experience of 20 with a constant of 0.5 gives 0.1, a factor of 1.1.
            const float x = d->experience * 0.01f * k.value[62];
            show(BM_EXPERIENCE);
            a *= 1.0f + x;
            add(BM_EXPERIENCE, x);
        }
        const float supply = d->GetSupplyEfficiency(true);
        if (supply != 1.0f) {
            // Only half the distance from full supply counts: an efficiency of 0.6 gives -0.2.
            const float x = (supply - 1.0f) * 0.5f;
            show(BM_ESE);
            a *= 1.0f + x;
            add(BM_ESE, x);
        }
        // Terrain outside 0 to 7 has no column in the division's table, so it is skipped; weather
        // below is guarded the same way.
        if (terrain >= 0 && terrain <= 7) {
            float x = mods[GetTerrainModifierIndex(terrain, attacker)];
            // The extra city modifier falls on attacking divisions that are not soft.
            if (attacker && terrain == TERRAIN_URBAN && !LandIsSoftTarget(d))
                x += k.value[24];
            if (withinCommand)
                x += LeaderTerrainBonus(terrain, leader->traits, k.value[82], k.value[83]);
            const int32_t m = TerrainBattleModifier(terrain);
            show(m);
            // Plains are marked as seen on the battle but enter the division's list only when they
            // change something.
            if (terrain != TERRAIN_PLAINS || x != 0.0f) {
                a *= 1.0f + x;
                add(m, x);
            }
        }
        if (weather >= 0 && weather <= 6) {
            float x = mods[GetWeatherModifierIndex(weather, attacker)];
            if (withinCommand && LandHasTrait(leader, kLandTraitWinter))
                x += WinterSpecialistBonus(weather);
            if (weather != 0 || x != 0.0f) {
                const int32_t m = WeatherBattleModifier(weather);
                // Sets `w` outright, so the night step, which multiplies it, has to stay after
                // this one.
                w = 1.0f + x;
                add(m, x);
                show(m);
            }
        }
        if (!p->DaylightTestNow()) {
            const float x = mods[attacker ? kAttackNightColumn : kDefenceNightColumn];
            w *= 1.0f + x;
            add(BM_NIGHT_MODIFIER, x);
            show(BM_NIGHT_MODIFIER);
        }
        if (withinCommand) {
            const float x = leader->GetEffectiveSkill() * k.value[85];
            show(BM_LEADER_BONUS);
            a *= 1.0f + x;
            add(BM_LEADER_BONUS, x);
            const int32_t base = d->base_type;
            // The panzer bonus goes to base types 3 to 5. The commando trait below favours 6 to 8
            // and costs other divisions 5 percent.
            if (LandHasTrait(leader, kLandTraitPanzer) && base >= 3 && base <= 5) {
                a *= 1.1f;
                add(BM_PANZER_LEADER, 0.1f);
            }
            if (LandHasTrait(leader, kLandTraitCommando)) {
                if (base >= 6 && base <= 8) {
                    a *= 1.1f;
                    add(BM_COMMANDO, 0.1f);
                } else {
                    a *= 0.95f;
                    add(BM_COMMANDO, -0.05f);
                }
            }
        }
        // Each division takes one place of its province, in list order, so the later ones pay:
        // with 6 places and 8 divisions, the seventh and eighth get the penalty. Places used by
        // one unit are gone for the next unit from the same province.
        if (--capacityByProvince[unit->province] < 0) {
            a *= 1.0f + k.value[17];
            add(BM_DIVISION_PENALTY, k.value[17]);
        }
        if (c) {
            const int32_t column = attacker ? 4 : 5;
            // A type outside the table counts as no modifier instead of reading past the array.
            const float v = d->type >= 0 && d->type < kUnitTypeSlots ? c->division_type_factors[d->type][column] : 0.0f;
            float brigades[kBrigadeSlotCount] = {};
            int32_t count = 0;
            for (int32_t s = 0; s < kBrigadeSlotCount; ++s) {
                const int32_t bt = d->brigade_types[s];
                // Used brigade slots are packed to the front, so `count` covers exactly the filled
                // entries; types of 0 or below are passed over.
                if (bt > 0 && bt < kUnitTypeSlots)
                    brigades[count++] = c->brigade_type_factors[bt][column];
            }
            const float x = CombineMinisterModifiers(k.integer[163], v, brigades, count);
            if (x != 0.0f) {
                a *= 1.0f + x;
                add(BM_MINISTER_MODS, x);
            }
        }
        // The first two source provinces are free: with four of them and a constant of -0.1 the
        // factor is 0.8. Islands are exempt.
        if (!attacker && sourceProvinces > 2 && !p->IsIsland()) {
            const float x = static_cast<float>(sourceProvinces - 2) * k.value[20];
            show(BM_ENVELOPMENT_PENALTY);
            a *= 1.0f + x;
            add(BM_ENVELOPMENT_PENALTY, x);
        }
        // A division without an owner is judged by the unit's controller.
        if (!attacker && LandIsEncircled(p, c, d->owner ? d->owner : c)) {
            a *= 1.0f + k.value[21];
            show(BM_ENCIRCLEMENT_PENALTY);
            add(BM_ENCIRCLEMENT_PENALTY, k.value[21]);
        }
        if (!attacker && d->IsLandDivision() && army && army->dig_in > 0.0f) {
            const float x = army->dig_in * k.value[37];
            show(BM_DUGIN_MODIFIER);
            a *= 1.0f + x;
            add(BM_DUGIN_MODIFIER, x);
        }
        // Forts hinder only an attack over ground or from the sea on a province whose controller
        // is not friendly; dropped troops pass over them.
        if (attacker && !dropped && p->controller && c && !c->IsFriendly(p->controller->GetIndex())) {
            float x;
            // Only province 0 or a water province meets the coastal fort. A sea crossing from a
            // land province counts as amphibious above, yet faces the land fort here.
            if (unit->province == 0 || (from && from->IsWater())) {
                const float level = p->GetCoastalFortLevel();
                // A level of 5 at -0.1, an efficiency of 1 and a column of 0.2 give -0.4, which
                // the fort trait reduces to -0.3.
                x = level * k.value[23] * p->controller->coast_fort_eff * (1.0f - mods[kFortificationColumn]);
                if (level > 0.0f)
                    show(BM_FORT_MODIFIER);
            } else {
                const float level = p->GetLandFortLevel();
                x = level * k.value[22] * p->controller->land_fort_eff * (1.0f - mods[kFortificationColumn]);
                if (level > 0.0f)
                    show(BM_FORT_MODIFIER);
            }
            if (withinCommand && LandHasTrait(leader, kLandTraitFortBuster))
                x *= 0.75f;
            // A fort can neither help the attacking side nor take away all of its strength.
            x = x < -0.99f ? -0.99f : (x > 0.0f ? 0.0f : x);
            a *= 1.0f + x;
            if (x != 0.0f)
                add(BM_FORT_MODIFIER, x);
        }
        if (c) {
            const float x = c->dissent * k.value[25];
            if (x != 0.0f) {
                a *= 1.0f + x;
                show(BM_DISSENT);
                add(BM_DISSENT, x);
            }
        }
        {
            const float x = static_cast<float>(difficulty);
            a *= 1.0f + x;
            if (x != 0.0f)
                add(BM_DIFFICULTY, x);
        }
        // Dropped troops are spared this and the fuel penalty below.
        if (d->flags[kFlagNoSupplies] && !dropped && d->no_supplies_combat_factor != 0.0f) {
            const float x = d->no_supplies_combat_factor;
            a *= 1.0f + x;
            show(BM_LACK_OF_SUPPLIES);
            add(BM_LACK_OF_SUPPLIES, x);
        }
        if (d->LacksFuel() && !dropped && d->no_fuel_combat_factor != 0.0f) {
            const float x = d->no_fuel_combat_factor;
            a *= 1.0f + x;
            show(BM_OUT_OF_FUEL);
            add(BM_OUT_OF_FUEL, x);
        }
        if (hasEnemy && c) {
            // Only the part above 120 counts: 100 of its own plus 80 from the enemy leave 60, and
            // 60 / 300 is a bonus of 0.2. Lower sums cost nothing.
            float x = c->intelligence + (enemyController ? enemyController->enemy_intelligence : 0.0f) - 120.0f;
            if (x > 0.0f) {
                x /= 300.0f;
                show(BM_INTEL_ADVANTAGE);
                a *= 1.0f + x;
                add(BM_INTEL_ADVANTAGE, x);
            }
        }
        if (mission != 0.0) {
            const float x = static_cast<float>(mission);
            a *= 1.0f + x;
            add(BM_MISSION_EFFICIENCY, x);
        }
        // `w` takes in `a` last, so fire carries weather and night while defence does not: 0.8 and
        // 0.9 give a defence of 0.8 and a fire of 0.72 before FloorEfficiency.
        w *= a;
        d->defence_efficiency = FloorEfficiency(a);
        d->fire_efficiency = FloorEfficiency(w);
    }
}
