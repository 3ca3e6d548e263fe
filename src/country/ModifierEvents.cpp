// The country's modifier events: each changes one modifier, flag or factor from its payload.
#include <cstdint>

#include "core/ObjectRegistry.h"
#include "core/Rounding.h"
#include "country/Country.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "units/Unit.h"

namespace {

// Payload positions shared by the handlers below. The first holds the main value (a float, an
// integer or an object id, by event), the second a selector, flag, date or second number.
constexpr int kValueAt = 14;
constexpr int kWhichAt = 18;

float ModifierDefault(int position) { return GlobalData.misc.At(MiscSection::Country, position); }

// The sum is taken in 64 bits, so two 32-bit figures cannot overflow before the limits are
// applied: 2147483647 plus 1 stays 2147483647 instead of turning negative.
int32_t SaturatingAdd(int32_t a, int64_t b)
{
    const int64_t sum = int64_t(a) + b;
    if (sum > INT32_MAX)
        return INT32_MAX;
    if (sum < INT32_MIN)
        return INT32_MIN;
    return int32_t(sum);
}

// Type numbers come straight from event payloads and index per-type arrays, so each handler that
// uses one checks it here first.
bool ValidUnitType(int32_t type) { return type >= 0 && type < kUnitTypeSlots; }

// The unit named at +14, when the country owns or controls it: a peer may only touch its own.
CUnit* FindOwnUnit(const CCountry* country, const CKVEvent* event)
{
    const CObjectId id = event->GetId(kValueAt);
    if (id.IsNull())
        return nullptr;
    // The cast gives null both for an id that finds nothing and for an object that is not a unit,
    // so one test below covers both.
    auto* unit = dynamic_cast<CUnit*>(FindDynamicObject(id));
    if (!unit || (unit->GetOwner() != country && unit->GetController() != country))
        return nullptr;
    return unit;
}

// How one event type changes one float field. The default position is looked up in the Country
// section of the misc values; scaled means the payload is a percentage; floored keeps the result
// at 0.01 or more.
struct ModifierRow {
    uint16_t type;
    float CCountry::*field;
    int default_position;
    bool scaled;
    bool floored;
};

// OnModifierEvent takes the first row whose type matches, so a type belongs here once. Type 407 is
// absent because its field holds whole units and its modes are numbered differently.
const ModifierRow kModifierRows[] = {
    {361, &CCountry::hq_supply_eff, 13, true, false},
    {362, &CCountry::sce_frequency, 14, false, false},
    {403, &CCountry::tc_mod, 5, true, true},
    {404, &CCountry::tc_occupied_mod, 6, true, true},
    {405, &CCountry::attrition_mod, 7, true, true},
    {406, &CCountry::trickleback_mod, 8, true, true},
    {408, &CCountry::supply_dist_mod, 9, true, true},
    {409, &CCountry::repair_mod, 10, true, true},
    {410, &CCountry::research_mod, 11, true, true},
    {411, &CCountry::radar_eff, 12, true, true},
    {421, &CCountry::peacetime_ic_mod, 33, true, true},
    {422, &CCountry::wartime_ic_mod, 34, true, true},
};

constexpr uint16_t kMaxAmphibType = 407;
constexpr int kMaxAmphibDefault = 20;

}  // namespace

void CCountry::SetDissent(float value)
{
    // Keeps dissent within 0 to 100. A NaN fails both comparisons and ends as 0.
    dissent = value > 100.0f ? 100.0f : (value > 0.0f ? value : 0.0f);
}

// Goes through SetDissent so that the limits hold for changes too: 98 plus 5 gives 100, and 3
// minus 10 gives 0.
void CCountry::AddDissent(float delta) { SetDissent(dissent + delta); }

int32_t CCountry::OnSetGodMode(CKVEvent* event)
{
    // One handler serves both directions: type 170 switches the mode on, any other type routed
    // here switches it off.
    god_mode = event->GetType() == 170 ? 1 : 0;
    return 0;
}

int32_t CCountry::OnPrioUnit(CKVEvent* event)
{
    // The event names only the unit, not the wanted state, so it toggles: the same event applied
    // twice restores the old setting. The two handlers after this one work alike.
    if (CUnit* unit = FindOwnUnit(this, event))
        unit->prioritized = unit->prioritized ? 0 : 1;
    return 3;
}

int32_t CCountry::OnCanReinforceUnit(CKVEvent* event)
{
    if (CUnit* unit = FindOwnUnit(this, event))
        unit->can_reinforce = unit->can_reinforce ? 0 : 1;
    return 3;
}

int32_t CCountry::OnCanUpgradeUnit(CKVEvent* event)
{
    if (CUnit* unit = FindOwnUnit(this, event))
        unit->can_upgrade = unit->can_upgrade ? 0 : 1;
    return 3;
}

int32_t CCountry::OnCanUpgradeUnitType(CKVEvent* event)
{
    const int32_t type = event->GetI32(kValueAt);
    // Unlike the unit toggles above, the payload carries the state itself, so a repeated event
    // changes nothing further.
    if (ValidUnitType(type))
        can_upgrade_division_type[type] = event->GetU8(kWhichAt);
    return 3;
}

int32_t CCountry::OnCanUpgradeBrigadeType(CKVEvent* event)
{
    const int32_t type = event->GetI32(kValueAt);
    if (ValidUnitType(type))
        can_upgrade_brigade_type[type] = event->GetU8(kWhichAt);
    return 3;
}

// Neither event changes anything here; both only give the answer 3 that the other modifier
// handlers give.
int32_t CCountry::OnProvSiegeLost(CKVEvent*) { return 3; }
int32_t CCountry::OnDetectUnits(CKVEvent*) { return 3; }

int32_t CCountry::OnChangeModifier(CKVEvent* event)
{
    // Risks add up but share one end date, which only moves later. With 5 for 30 days and then 3
    // for 10 days, the risk is 8 and the date stays at the 30-day end.
    revoltrisk = SaturatingAdd(revoltrisk, event->GetI32(kValueAt));
    CGameDate until;
    Today().Sum(until, event->GetDate(kWhichAt));
    if (!revoltriskdate.IsAtOrAfter(until))
        revoltriskdate = until;
    return 3;
}

int32_t CCountry::OnGainManpower(CKVEvent* event)
{
    AddManpower(event->GetF32(kValueAt));
    return 3;
}

int32_t CCountry::OnEnableTask(CKVEvent* event)
{
    // Outside -33..33 nothing changes, so the negation never overflows.
    const int32_t task = event->GetI32(kValueAt);
    if (task > 33 || task < -33)
        return 3;
    // The sign is the switch: 12 allows mission 12 and -12 forbids it. Mission 0 has no negative
    // form, so this event can only allow it.
    if (task >= 0)
        mission_allowed[task] = 1;
    else
        mission_allowed[-task] = 0;
    return 3;
}

int32_t CCountry::OnAllowDigIn(CKVEvent*)
{
    // Ignores the payload and only ever sets the flag, so a repeat is harmless; the carrier and
    // bomb flags below behave the same.
    allow_dig_in = 1;
    return 3;
}

int32_t CCountry::OnNuclearCarrier(CKVEvent*)
{
    nuclear_carrier = 1;
    return 3;
}

int32_t CCountry::OnMissileCarrier(CKVEvent*)
{
    missile_carrier = 1;
    return 3;
}

int32_t CCountry::OnMaxReactorSize(CKVEvent* event)
{
    max_reactor_size = event->GetI32(kValueAt);
    return 3;
}

int32_t CCountry::OnNukeDamage(CKVEvent* event)
{
    nuke_damage += event->GetF32(kValueAt);
    return 3;
}

int32_t CCountry::OnAbombAllowed(CKVEvent*)
{
    abomb_production = 1;
    return 3;
}

int32_t CCountry::OnMinisubBonus(CKVEvent* event)
{
    // Replaces the old bonus and drops the fraction: 2.9 is stored as 2.
    minisub_bonus = TruncateToInt(event->GetF32(kValueAt));
    return 3;
}

int32_t CCountry::OnSurprise(CKVEvent* event)
{
    // The payload is in percent and the fields are fractions: 10 adds 0.10. An unknown selector
    // changes nothing.
    const float d = event->GetF32(kValueAt) * 0.01f;
    switch (event->GetI32(kWhichAt)) {
    case 0: land_surprise += d; break;
    case 1: naval_surprise += d; break;
    case 2: air_surprise += d; break;
    default: break;
    }
    return 3;
}

int32_t CCountry::OnIntelligence(CKVEvent* event)
{
    const float v = event->GetF32(kValueAt);
    // Selector 3 is the country's own figure and 4 the one for its enemies, as in OnArmyDetection.
    // Both are added unscaled, without the division by 100 that OnSurprise makes.
    switch (event->GetI32(kWhichAt)) {
    case 3: intelligence += v; break;
    case 4: enemy_intelligence += v; break;
    default: break;
    }
    return 3;
}

int32_t CCountry::OnArmyDetection(CKVEvent* event)
{
    const float v = event->GetF32(kValueAt);
    switch (event->GetI32(kWhichAt)) {
    case 3: army_detection += v; break;
    case 4: enemy_army_detection += v; break;
    default: break;
    }
    return 3;
}

int32_t CCountry::OnAaBatteries(CKVEvent* event)
{
    AA_efficiency += event->GetF32(kValueAt) * 0.01f;
    return 3;
}

int32_t CCountry::OnIndustrialMultiplier(CKVEvent* event)
{
    const float v = event->GetF32(kValueAt);
    // These are conversion rates, so the new value replaces the old one rather than adding to it.
    switch (event->GetI32(kWhichAt)) {
    case 5: energy_to_oil = v; break;
    case 6: oil_to_rare_materials = v; break;
    default: break;
    }
    return 3;
}

int32_t CCountry::OnIndustrialModifier(CKVEvent* event)
{
    const float d = event->GetF32(kValueAt) * 0.01f;
    switch (event->GetI32(kWhichAt)) {
    // Selector 7 moves industry and the four raw resources together, while 15 to 19 move them one
    // at a time. Supplies and money are not part of it and have their own selectors, 8 and 20.
    case 7:
        industrial_modifier += d;
        oil_modifier += d;
        metal_modifier += d;
        energy_modifier += d;
        rare_materials_modifier += d;
        break;
    case 8: supply_modifier += d; break;
    case 15: industrial_modifier += d; break;
    case 16: oil_modifier += d; break;
    case 17: energy_modifier += d; break;
    case 18: rare_materials_modifier += d; break;
    case 19: metal_modifier += d; break;
    case 20: money_modifier += d; break;
    default: break;
    }
    return 3;
}

int32_t CCountry::OnStockpileModifier(CKVEvent* event)
{
    const float d = event->GetF32(kValueAt) * 0.01f;
    const int32_t which = event->GetI32(kWhichAt);
    const int32_t period = event->GetI32(22);
    // Both selectors are checked before anything is written, so a bad one leaves all four fields
    // as they were.
    if (which < 12 || which > 14 || period < 2 || period > 4)
        return 3;
    // Selector 12 means both stock groups, 13 industry only, 14 oil and supplies only; period 2
    // means both times, 3 wartime, 4 peacetime. So value 10 with selector 12 and period 3 adds
    // 0.10 to the two wartime fields.
    const bool industry = which == 12 || which == 13;
    const bool oilAndSupplies = which == 12 || which == 14;
    const bool wartime = period == 2 || period == 3;
    const bool peacetime = period == 2 || period == 4;
    if (industry && peacetime)
        peacetime_stockpile_industry += d;
    if (industry && wartime)
        wartime_stockpile_industry += d;
    if (oilAndSupplies && peacetime)
        peacetime_stockpile_oil_and_supplies += d;
    if (oilAndSupplies && wartime)
        wartime_stockpile_oil_and_supplies += d;
    return 3;
}

int32_t CCountry::OnEfficiencyModifier(CKVEvent* event)
{
    const float v = event->GetF32(kValueAt);
    switch (event->GetI32(kWhichAt)) {
    case 0: land_fort_eff += v; break;
    case 1: coast_fort_eff += v; break;
    case 2: convoy_def_eff += v; break;
    // This one is replaced, while the three above accumulate.
    case 3: ground_def_eff = v; break;
    default: break;
    }
    return 3;
}

int32_t CCountry::OnCarrierLevel(CKVEvent* event)
{
    carrier_level = event->GetI32(kValueAt);
    return 3;
}

int32_t CCountry::OnCombatEventChance(CKVEvent* event)
{
    // Seven consecutive event types, 114 to 120, map to slots 0 to 6: type 117 changes slot 3.
    // Types outside that run are ignored.
    const int32_t k = int32_t(event->GetType()) - 114;
    if (k >= 0 && k < 7)
        combat_event_chance[k] += event->GetF32(kValueAt) * 0.01f;
    return 3;
}

int32_t CCountry::OnSetProductionFlag(CKVEvent*)
{
    allow_convoy_escorts = 1;
    return 3;
}

int32_t CCountry::OnAddTransports(CKVEvent* event)
{
    transport_pool += float(event->GetI32(kValueAt));
    return 3;
}

int32_t CCountry::OnAddEscorts(CKVEvent* event)
{
    escort_pool += float(event->GetI32(kValueAt));
    return 3;
}

// Applies a modifier by mode: for the table's fields 1 sets, 2 restores the default and any other
// mode adds. Type 407 is handled first, with its own modes.
int32_t CCountry::OnModifierEvent(CKVEvent* event)
{
    const uint16_t type = event->GetType();
    const int32_t mode = event->GetI32(kValueAt);
    const float v = event->GetF32(kWhichAt);
    if (type == kMaxAmphibType) {
        // Reversed modes: 1 adds, 2 resets, anything else sets; whole units, never negative.
        const int32_t n = TruncateToInt(v);
        // From 10 with a payload of 3.7, cut to 3, mode 1 gives 13 and mode 0 gives 3.
        if (mode == 1)
            max_amphib_mod = SaturatingAdd(max_amphib_mod, n);
        else if (mode == 2)
            max_amphib_mod = TruncateToInt(ModifierDefault(kMaxAmphibDefault));
        else
            max_amphib_mod = n;
        if (max_amphib_mod < 0)
            max_amphib_mod = 0;
        return 3;
    }
    for (const ModifierRow& row : kModifierRows) {
        if (row.type != type)
            continue;
        float& f = this->*row.field;
        // Only the payload is scaled; a default is used as it stands. For type 410 a payload of 5
        // in mode 0 takes research_mod from 1.0 to 1.05, while in mode 1 it becomes 0.05.
        const float d = row.scaled ? v * 0.01f : v;
        if (mode == 1)
            f = d;
        else if (mode == 2)
            f = ModifierDefault(row.default_position);
        else
            f += d;
        // Runs after every mode, a restored default included. The negated comparison also catches
        // a NaN, which a plain less-than test would let through.
        if (row.floored && !(f >= 0.01f))
            f = 0.01f;
        break;
    }
    return 3;
}

int32_t CCountry::OnBelligerence(CKVEvent* event)
{
    belligerence += event->GetF32(kValueAt);
    // Never below zero; written as a negation so that a NaN also ends as 0.
    if (!(belligerence >= 0.0f))
        belligerence = 0.0f;
    return 3;
}

int32_t CCountry::OnTaskEfficiency(CKVEvent* event)
{
    const int32_t task = event->GetI32(kValueAt);
    if (task < 0 || task >= kMissionKindCount)
        return 3;
    float& e = mission_efficiency[task];
    // The change is a plain addend, not a percentage, and the result is held within 0.05 to 10:
    // 0.2 with -0.5 becomes 0.05.
    e += event->GetF32(kWhichAt);
    if (e > 10.0f)
        e = 10.0f;
    if (!(e >= 0.05f))
        e = 0.05f;
    return 3;
}

int32_t CCountry::OnMaxPositioning(CKVEvent* event)
{
    const int32_t type = event->GetI32(kValueAt);
    // The change accumulates per unit type; a type outside the slots is ignored. OnMinPositioning
    // does the same for the lower bound.
    if (ValidUnitType(type))
        max_positioning[type] += event->GetF32(kWhichAt);
    return 3;
}

int32_t CCountry::OnMinPositioning(CKVEvent* event)
{
    const int32_t type = event->GetI32(kValueAt);
    if (ValidUnitType(type))
        min_positioning[type] += event->GetF32(kWhichAt);
    return 3;
}

int32_t CCountry::OnAllowBuilding(CKVEvent* event)
{
    const int32_t type = event->GetI32(kValueAt);
    // Kind 0 is refused along with numbers past the last kind. This event can only allow a
    // building, never withdraw it.
    if (type >= 1 && type < kBuildingKindCount)
        allowed_buildings[type] = 1;
    return 3;
}

int32_t CCountry::OnManpowerMod(CKVEvent* event)
{
    // The percentage is read from the second payload position, not the first. From 1.0, a value of
    // 10 gives 1.10, and -200 stops at the floor of 0.01.
    relative_manpower += event->GetF32(kWhichAt) * 0.01f;
    if (!(relative_manpower >= 0.01f))
        relative_manpower = 0.01f;
    return 3;
}

int32_t CCountry::OnGasAttack(CKVEvent*)
{
    // Attack and protection are separate flags, each set by its own event and not cleared by
    // either handler.
    gas_attack = 1;
    return 3;
}

int32_t CCountry::OnGasProtection(CKVEvent*)
{
    gas_protection = 1;
    return 3;
}
