/*
 * Keeps a division's figures in step with its model, its brigades and its owner's modifiers, and
 * commits the losses of a combat round. SetModel writes absolute values, and AttachBrigade and
 * DetachBrigade then add or take off brigade values, ending in OnBrigadesChanged, which rebuilds
 * the markers derived from the slots. In battle RollHit decides a shot and AddDamageBy records who
 * caused the damage. ApplyLosses, on the host, turns the pending losses into events, and
 * HandleEvent is where they reach strength and organisation. The equipment getters scale counts
 * held for strength 100 to the present or maximum strength.
 */
#include "units/Division.h"

#include <cmath>

#include "combat/Combat.h"
#include "core/Log.h"
#include "core/Rounding.h"
#include "country/Country.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "platform/Random.h"
#include "scenario/GameSession.h"
#include "units/DivisionModel.h"
#include "units/EquipmentListText.h"
#include "units/Unit.h"

int32_t RoundStochastically(float x)
{
    const int32_t whole = TruncateToInt(x);
    if (whole == INT32_MAX || whole == INT32_MIN)
        return whole;  // held at the ends: no fraction to draw for
    // For 2.37 the fraction is 37, so draws 0 to 36 give 3 and the other 63 give 2. It is rounded
    // to whole hundredths, so 2.996 yields 100 and goes up whatever the draw.
    const int32_t fraction = static_cast<int32_t>(RoundHalfEven((x - static_cast<float>(whole)) * 100.0f));
    return whole + ((plat::Random() % 100) < fraction ? 1 : 0);
}

namespace {
constexpr float kFloatMax = 3.4028235e38f;

float FloorAt(float value, float floor) { return value < floor ? floor : value; }

int32_t Ceil1(float x) { return TruncateToInt(x + 0.9999999f); }
}  // namespace

void CDivision::AddDamageBy(uint32_t countryId, float amount)
{
    // A country has one record, and records stay in the order in which countries first did damage.
    // SplitEquipmentLosses walks that order and hands the remainder to the last one it reaches, so
    // sorting this list would change who is credited.
    for (DamageRecord& record : damage_list)
        if (record.country_id == countryId) {
            record.strength += amount;
            return;
        }
    damage_list.push_back({countryId, amount});
}

int32_t CDivision::CountBrigades() const { return brigade_count; }

bool CDivision::HasBrigadeOfType(uint8_t brigadeType) const
{
    // The second bound keeps the read inside the array whatever brigade_count holds; the other
    // slot loops do the same.
    for (int32_t i = 0; i < brigade_count && i < kBrigadeSlotCount; ++i)
        if (brigade_types[i] == brigadeType)
            return true;
    return false;
}

uint32_t CDivision::GetOwnerIndex() const { return owner ? owner->GetIndex() : country_id; }

void CDivision::NoteForceInputChange()
{
    if (unit)
        unit->force_inputs_changed = 1;
}

void CDivision::AddExperience(float amount)
{
    experience += amount;
    if (experience < 0.0f)
        experience = 0.0f;
    if (experience > 100.0f)
        experience = 100.0f;
}

// Works on the running totals, so attaching and detaching must pass the same record with opposite
// signs. The floor discards what falls below 0: 3 less 5 is stored as 0, and adding the 5 back
// gives 5, not 3.
void CDivision::AddBrigadeValues(const CDivisionModel* record, float sign)
{
    NoteForceInputChange();
    if (!record)
        return;
    default_organisation = FloorAt(default_organisation + sign * record->default_organisation, 0.0f);
    // Present organisation moves by the record's full organisation, just as the maximum does. A
    // brigade therefore joins fresh, and one that leaves takes its full amount even from a worn
    // division: 20 less 30 ends at 0.
    organisation = FloorAt(organisation + sign * record->default_organisation, 0.0f);
    morale += sign * record->morale;
    supply_consumption = FloorAt(supply_consumption + sign * record->supply_consumption, 0.0f);
    fuel_consumption = FloorAt(fuel_consumption + sign * record->fuel_consumption, 0.0f);
    max_speed = FloorAt(max_speed + sign * record->max_speed, 0.0f);
    air_defence = FloorAt(air_defence + sign * record->air_defence, 0.0f);
    air_attack = FloorAt(air_attack + sign * record->air_attack, 0.0f);
}

// Applies two records with one sign: the brigade model's own values, then the owner's modifiers
// for that type. Both must be unchanged between attaching and detaching for the two calls to
// cancel out. Type 0, an empty slot, does nothing, which lets AttachBrigade call this without
// testing the slot first.
void CDivision::AddBrigade(int32_t brigadeType, int32_t brigadeModel, float sign)
{
    if (brigadeType <= 0 || brigadeType >= kNoDivisionType)
        return;
    AddBrigadeValues(GlobalData.GetBrigadeModel(static_cast<uint32_t>(brigadeType), brigadeModel), sign);
    if (owner)
        AddBrigadeValues(owner->GetBrigadeTypeModifiers(static_cast<uint32_t>(brigadeType)), sign);
}

int32_t CDivision::GetBrigadeLimit() const
{
    // A stand-alone brigade is its one brigade: a saved one must re-attach.
    if (type == kNoDivisionType)
        return 1;
    if (type < 0 || type >= kNoDivisionType)
        return 0;
    return GlobalData.GetMaxBrigades(static_cast<uint32_t>(type));
}

// A refused call changes nothing, because the slot, limit and type tests all come before the first
// write. Type 0 is accepted and empties the slot.
bool CDivision::AttachBrigade(int32_t brigadeType, int32_t brigadeModel, int32_t slot)
{
    // Slots are filled from the first, so the count is also the index of the next free one.
    if (slot < 0)
        slot = brigade_count;
    if (slot >= GetBrigadeLimit() || slot >= kBrigadeSlotCount)
        return false;
    if (brigadeType < 0 || brigadeType >= kNoDivisionType)
        return false;
    const int32_t old = brigade_types[slot];
    // The old brigade comes off before the new one goes on, and the floor at 0 makes that order
    // count. With a total of 3, an old value of 5 and a new one of 2, this order gives 2, while
    // adding first would give 0.
    AddBrigade(old, brigade_models[slot], -1.0f);
    if (brigadeType == 0) {
        if (old != 0 && brigade_count > 0)
            --brigade_count;
    } else {
        // Replacing one brigade by another leaves the count alone; it grows only when an empty
        // slot is filled.
        if (old == 0)
            ++brigade_count;
        AddBrigade(brigadeType, brigadeModel, 1.0f);
    }
    brigade_types[slot] = brigadeType;
    brigade_models[slot] = brigadeModel;
    // Must follow the writes to the slots and the count, since the markers are worked out from
    // them. The kinds override it to add their own markers.
    OnBrigadesChanged();
    modifiers_stale = 1;
    return true;
}

bool CDivision::DetachBrigade(int32_t brigadeType, int32_t brigadeModel, int32_t slot)
{
    if (brigadeType == 0)
        return false;
    if (slot < 0) {
        // Used when no slot matches both type and model. With no brigades it is -1, which the
        // range test below refuses.
        slot = brigade_count - 1;
        for (int32_t i = 0; i < brigade_count && i < kBrigadeSlotCount; ++i)
            if (brigade_types[i] == brigadeType && brigade_models[i] == brigadeModel) {
                slot = i;
                break;
            }
    }
    if (slot < 0 || slot >= brigade_count || slot >= kBrigadeSlotCount)
        return false;
    // The values of the brigade named go, whatever the slot holds.
    AddBrigade(brigadeType, brigadeModel, -1.0f);
    // Later brigades move down one place so that the filled slots stay together at the front: A,
    // B, C without slot 1 becomes A, C, empty. Type, model and progress must move together, as the
    // three arrays share one index.
    for (int32_t i = slot; i + 1 < kBrigadeSlotCount; ++i) {
        brigade_types[i] = brigade_types[i + 1];
        brigade_models[i] = brigade_models[i + 1];
        brigade_progress[i] = brigade_progress[i + 1];
    }
    brigade_types[kBrigadeSlotCount - 1] = 0;
    brigade_models[kBrigadeSlotCount - 1] = 0;
    brigade_progress[kBrigadeSlotCount - 1] = 0.0f;
    --brigade_count;
    OnBrigadesChanged();
    modifiers_stale = 1;
    return true;
}

// Rebuilds the markers from nothing instead of adjusting them, so a detached brigade leaves no
// trace. The naval and air kinds call this first and then set their own.
void CDivision::OnBrigadesChanged()
{
    brigade_speed_cap = 0.0f;
    engineer_attached = 0.0f;
    for (int32_t i = 0; i < brigade_count && i < kBrigadeSlotCount; ++i) {
        const int32_t t = brigade_types[i];
        if (t <= 0 || t >= kNoDivisionType)
            continue;
        // A cap of 0 means none, both in the model and in the running result, so the first
        // positive cap is taken as it is and later ones only if smaller. Caps of 0, 8 and 6 give
        // 6.
        if (const CDivisionModel* m = GlobalData.GetBrigadeModel(static_cast<uint32_t>(t), brigade_models[i]))
            if (m->speed_cap > 0.0f && (brigade_speed_cap <= 0.0f || m->speed_cap < brigade_speed_cap))
                brigade_speed_cap = m->speed_cap;
        if (BrigadeRoles[t] == 3)
            engineer_attached = 1.0f;
    }
}

// Overwrites these values from the record alone, without owner modifiers or brigades. Brigade
// values added earlier to the air figures are lost here, so brigades have to be put on afterwards.
void CDivision::RecalculateValues(const CDivisionModel* record)
{
    NoteForceInputChange();
    if (!record)
        return;
    air_defence = FloorAt(record->air_defence, 0.0f);
    air_attack = FloorAt(record->air_attack, 0.0f);
    suppression = FloorAt(record->suppression, 0.0f);
    transport_capability = FloorAt(record->transport_capability, 0.0f);
    weight = FloorAt(record->transport_weight, 0.0f);
}

// Sets the division's figures to the record plus the owner's modifiers for the record's type. The
// brigade slots are left as they are, but their share of the figures it overwrites is gone;
// SetModel puts it back by attaching the brigades again.
void CDivision::ApplyModel(const CDivisionModel* record, bool takeUpgradeTarget)
{
    NoteForceInputChange();
    if (!record)
        return;
    model = static_cast<uint8_t>(record->model_number);
    const CDivisionModel* mods =
        owner && record->type >= 0 && record->type < kNoDivisionType
            ? owner->GetDivisionTypeModifiers(static_cast<uint32_t>(record->type))
            : nullptr;
    // Gives m something to refer to when the owner has no modifiers. The factor k is then 0, so
    // whatever a default-built record holds drops out of the sums below.
    const CDivisionModel none;
    const CDivisionModel& m = mods ? *mods : none;
    const float zeroMorale = mods ? m.morale : 0.0f;
    organisation = FloorAt(m.default_organisation * (mods ? 1.0f : 0.0f) + record->default_organisation, 0.0f);
    morale = zeroMorale + record->morale;
    RecalculateValues(record);
    const float k = mods ? 1.0f : 0.0f;
    // A newly applied model starts at full organisation: the present and the maximum value are the
    // same here.
    default_organisation = organisation;
    supply_consumption = FloorAt(k * m.supply_consumption + record->supply_consumption, 0.0f);
    fuel_consumption = FloorAt(k * m.fuel_consumption + record->fuel_consumption, 0.0f);
    max_speed = FloorAt(k * m.max_speed + record->max_speed, 0.0f);
    out_of_fuel_speed = FloorAt(k * m.out_of_fuel_speed + record->out_of_fuel_speed, 0.0f);
    no_fuel_combat_factor = k * m.no_fuel_combat_mod + record->no_fuel_combat_mod;
    no_supplies_combat_factor = k * m.no_supplies_combat_mod + record->no_supplies_combat_mod;
    type = record->type;
    flags[kFlagStandAlone] = type == kNoDivisionType ? 1 : 0;
    // The base type has to be set before ApplyUpgradePath runs, because the class flags there are
    // read from it. Type 140 is its own base type and is not looked up.
    base_type = type == kNoDivisionType ? kNoDivisionType : GetDivisionBaseType(static_cast<uint32_t>(type));
    modifiers_stale = 1;
    if (takeUpgradeTarget)
        ApplyUpgradePath(record);
}

void CDivision::ApplyUpgradePath(const CDivisionModel* record)
{
    if (!record)
        return;
    upgrade_target_type = record->upgrade_target_type;
    upgrade_target_model = record->upgrade_target_model;
    // Factors of 1 stand when there is no target model, or when the target's record cannot be
    // found below.
    upgrade_cost_factor = 1.0f;
    upgrade_time_factor = 1.0f;
    flags[kFlagUpgradeBoost] = record->upgrade_time_boost;
    flags[kFlagRocket] = (base_type == 19 || base_type == 20) ? 1 : 0;
    flags[kFlagCarrier] = (base_type == 26 || base_type == 27) ? 1 : 0;
    flags[kFlagSubmarine] = (base_type == 28 || base_type == 29) ? 1 : 0;
    flags[kFlagLand] = base_type < 12 ? 1 : 0;
    flags[kFlagNaval] = (base_type > 20 && base_type != kNoDivisionType) ? 1 : 0;
    flags[kFlagAir] = (!flags[kFlagLand] && !flags[kFlagNaval]) ? 1 : 0;
    if (upgrade_target_model >= 0) {
        // The record chooses whose factors count: with on_upgrade set it uses its own, otherwise
        // those of the model it upgrades to.
        if (record->on_upgrade) {
            upgrade_time_factor = record->upgrade_time_factor;
            upgrade_cost_factor = record->upgrade_cost_factor;
        } else if (upgrade_target_type >= 0 && upgrade_target_type < kNoDivisionType) {
            if (const CDivisionModel* target = GlobalData.GetDivisionModel(
                    static_cast<uint32_t>(upgrade_target_type), upgrade_target_model)) {
                upgrade_time_factor = target->upgrade_time_factor;
                upgrade_cost_factor = target->upgrade_cost_factor;
            }
        }
    }
}

void CDivision::SetModel(const CDivisionModel* record, int32_t brigadeType, int32_t brigadeModel,
                         bool takeUpgradeTarget, bool standAloneBrigade)
{
    NoteForceInputChange();
    modifiers_stale = 1;
    // A lone brigade ignores the division record. Its values are assigned from the brigade model
    // and the owner's brigade modifiers, not added, so nothing of an earlier model stays in the
    // figures written here.
    if (standAloneBrigade) {
        // Assigning base_type goes through CDivisionBaseType, which keeps the global count of HQ
        // divisions right when a former HQ changes type.
        type = base_type = upgrade_target_type = kNoDivisionType;
        upgrade_target_model = -1;
        upgrade_cost_factor = upgrade_time_factor = 1.0f;
        flags[kFlagStandAlone] = 1;
        for (int32_t i = 0; i < kBrigadeSlotCount; ++i) {
            brigade_types[i] = brigade_models[i] = 0;
            brigade_progress[i] = 0.0f;
        }
        brigade_types[0] = brigadeType;
        brigade_models[0] = brigadeModel;
        brigade_count = 1;
        const CDivisionModel* m =
            brigadeType > 0 && brigadeType < kNoDivisionType
                ? GlobalData.GetBrigadeModel(static_cast<uint32_t>(brigadeType), brigadeModel)
                : nullptr;
        const CDivisionModel* b = owner && brigadeType > 0 && brigadeType < kNoDivisionType
                                      ? owner->GetBrigadeTypeModifiers(static_cast<uint32_t>(brigadeType))
                                      : nullptr;
        // Without a model record the division has already become a lone brigade of the given type,
        // but its figures keep their former values.
        if (!m)
            return;
        const float bOrg = b ? b->default_organisation : 0.0f;
        organisation = default_organisation = FloorAt(bOrg + m->default_organisation, 0.0f);
        RecalculateValues(m);
        supply_consumption = FloorAt((b ? b->supply_consumption : 0.0f) + m->supply_consumption, 0.0f);
        fuel_consumption = FloorAt((b ? b->fuel_consumption : 0.0f) + m->fuel_consumption, 0.0f);
        max_speed = FloorAt((b ? b->max_speed : 0.0f) + m->max_speed, 0.0f);
        return;
    }
    if (!record)
        return;
    flags[kFlagStandAlone] = 0;
    ApplyModel(record, takeUpgradeTarget);
    if (brigadeType >= kNoDivisionType) {
        // ApplyModel has just written figures without brigades, so the present ones are copied out
        // and attached afresh. Slots and count must be cleared first; otherwise AttachBrigade
        // would take off values that are no longer in the totals. The new type's limit applies:
        // with three brigades and a limit of two, the first two stay.
        int32_t types[kBrigadeSlotCount], models[kBrigadeSlotCount];
        for (int32_t i = 0; i < kBrigadeSlotCount; ++i) {
            types[i] = brigade_types[i];
            models[i] = brigade_models[i];
            brigade_types[i] = brigade_models[i] = 0;
        }
        brigade_count = 0;
        for (int32_t i = 0; i < kBrigadeSlotCount; ++i)
            if (types[i] != 0)
                AttachBrigade(types[i], models[i], -1);
    } else if (brigadeType != 0) {
        AttachBrigade(brigadeType, brigadeModel, -1);
    } else {
        // Removes the range limit that brigades may have set; divisions other than air ones ignore
        // the call.
        SetAirLimit(kFloatMax);
    }
}

float CDivision::GetMaxOrganisation() const
{
    // The owner's policy and unit factors enter once the country keeps them.
    return default_organisation;
}

float CDivision::GetStrengthFactor() const
{
    // Strength counts in full steps of ten: 57 gives 5.7, cut to 5, so 0.5. Below 10 the step is 0
    // and the minimum of 0.1 applies.
    const float f = static_cast<float>(TruncateToInt(strength * 0.1f)) * 0.1f;
    return f < 0.1f ? 0.1f : f;
}

bool CDivision::IsOnOffensive() const { return offensive_until.IsAfter(Today()); }

const char* CDivision::GetEquipmentListText() const
{
    // This switch turns the list off. Callers get an empty string then, and also when no text is
    // found, so the result is never null.
    if (!GameConstants.mod.on2[7])
        return "";
    EquipmentListBrigade brigades[5];
    for (int32_t slot = 0; slot < 5 && slot < kBrigadeSlotCount; ++slot)
        if (brigade_types[slot] > 0) {
            brigades[slot].type = brigade_types[slot];
            brigades[slot].model = brigade_models[slot];
        }
    const char* text = GetModelEquipmentListText(type, model, strength, brigades);
    return text ? text : "";
}

int32_t CDivision::GetArmourClass() const
{
    if (base_type >= 3 && base_type <= 5)
        return 1;
    return base_type == 9 ? 2 : 0;
}

int32_t CDivision::GetNavalRole() const
{
    if (base_type == 22 || base_type == 25)
        return 2;
    return (base_type == 28 || base_type == 29) ? 1 : 0;
}

int32_t CDivision::GetShipSizeClass() const
{
    switch (base_type) {
    case 21:
    case 29:
        return 7;
    case 22:
        return 4;
    case 23:
        return 5;
    case 24:
    case 27:
        return 6;
    case 25:
        return 3;
    case 26:
        return 8;
    case 28:
        return 2;
    default:
        return 1;
    }
}

float CDivision::GetLandCombatFactor() const
{
    // The controller's land combat factor is not kept by the country yet.
    return 1.0f;
}

// Reads its own base type and hit counter, so it is called on the division being shot at. The
// value is its defence for the round, and chance is the percentage of shots that miss.
bool CDivision::RollHit(float value)
{
    const int32_t k = RoundStochastically(value);
    const auto& combat = GameConstants.combat.value;
    float chance;
    const bool land = base_type < 12;
    const bool air = !land && !(base_type > 20 && base_type != kNoDivisionType);
    // While the counter is below the rounded defence, a shot uses up one point and meets the first
    // set of chances; after that the second set applies. With a defence of 2, the first two shots
    // raise the counter to 2 and the third finds nothing left.
    if (k > hit_counter) {
        chance = land ? GetLandCombatFactor() * combat[72] : air ? combat[73] : combat[74];
        ++hit_counter;
    } else {
        chance = land ? GetLandCombatFactor() * combat[76] : air ? combat[77] : combat[78];
    }
    // Leaves at least one draw in a hundred that hits, however high the constants are set. A
    // chance of 40 hits on draws 40 to 99.
    if (chance > 99.0f)
        chance = 99.0f;
    return static_cast<float>(plat::Random() % 100) >= chance;
}

float CDivision::GetOrganisationFloor(const Combat* combat) const
{
    const auto& c = GameConstants.combat.value;
    // The air cases need the combat to tell its kind. An air division without one passes both
    // tests further down and ends at 10.
    if (flags[kFlagAir] && combat) {
        switch (combat->kind) {
        case 6:
            return c[108];
        case 4:
            return c[104];
        case 5:
            return c[106];
        default:
            return 10.0f;
        }
    }
    if (base_type < 12)
        return c[105];
    if (base_type > 20 && base_type != kNoDivisionType)
        return c[107];
    return 10.0f;
}

void CDivision::ApplyLosses(bool inCombat, const Combat* combat, int32_t mode)
{
    if (!IsHost())
        return;
    float s = pending_strength_loss;
    float o = pending_organisation_loss;
    if (inCombat && o > 0.0f) {
        const float floor = GetOrganisationFloor(combat);
        // A division already below the floor is held where it is, not lifted to it. With a floor
        // of 10, organisation 25 and a loss of 20, the loss is cut to 15; with organisation 8 it
        // becomes 0.
        const float m = floor < organisation ? floor : organisation;
        if (organisation - o < m) {
            o = organisation - m;
            if (o < 0.0f)
                o = 0.0f;
        }
    }
    if (s > 0.0f || o > 0.0f) {
        // Has to come before damage_list is cleared and before the loss event is sent: the split
        // reads both that list and the strength from before the loss.
        if (GameConstants.mod.integer[7] >= 2 && s > 0.0f)
            SendEquipmentLosses(s, inCombat, combat, mode);
        damage_list.clear();
        auto* event = new CKVEvent24J(_CKVEVT_DIVISION_LOSSES_, GetId());
        event->SetF32(14, s);
        event->SetF32(18, o);
        // Byte 22 at 0 tells HandleEvent that the two values are amounts to subtract, not new
        // totals.
        event->SetU8(22, 0);
        event->SetU8(23, 1);
        SendEventNow(event);
    }
    // Cleared once committed, so that the next call does not take the same losses again.
    pending_strength_loss = 0.0f;
    pending_organisation_loss = 0.0f;
}

// First works out the pieces lost of each equipment kind, then divides them over the countries in
// damage_list. The loss s must be above 0, which ApplyLosses checks, because it is used as a
// divisor. An empty damage_list gives an empty result.
std::vector<CDivision::LossShare> CDivision::SplitEquipmentLosses(float s) const
{
    std::vector<LossShare> shares;
    float l = s;
    float ratio = 1.0f;
    const bool allLost = strength <= s;
    if (allLost) {
        // More damage was dealt than there was strength, so the recorded shares shrink to fit.
        // With strength 4 and s 10 the ratio is 0.4, and records of 6 and 4 count as 2.4 and 1.6.
        ratio = strength / s;
        l = strength;
    }
    int32_t lost[kEquipmentKinds] = {};
    for (int32_t i = 0; i < kEquipmentKinds; ++i) {
        if (equipment[i] <= 0)
            continue;
        const float p = static_cast<float>(equipment[i]) * 0.01f;
        // The loss is the difference between two rounded holdings, not a rounded product, so it
        // agrees with what the division holds before and after. A count of 33 at strength 80
        // losing 5 goes from 26.4 to 24.75, rounded to 27 and 25: 2 lost.
        lost[i] = allLost ? Ceil1(strength * p) : Ceil1(strength * p) - Ceil1((strength - s) * p);
    }
    l *= 0.01f;
    for (size_t r = 0; r < damage_list.size() && l > 0.0f; ++r) {
        float share = damage_list[r].strength * 0.01f;
        if (allLost)
            share *= ratio;
        LossShare part{damage_list[r].country_id, {}};
        bool any = false;
        if (r + 1 < damage_list.size() && share < l) {
            for (int32_t i = 0; i < kEquipmentKinds; ++i) {
                if (lost[i] <= 0)
                    continue;
                const int32_t keep = Ceil1((l - share) * static_cast<float>(lost[i]));
                if (lost[i] - keep > 0) {
                    part.lost[i] = lost[i] - keep;
                    lost[i] = keep;
                    any = true;
                }
            }
            l -= share;
        } else {
            // The last record, or one that covers all that is left, takes every remaining piece,
            // so the parts add up to the total lost.
            for (int32_t i = 0; i < kEquipmentKinds; ++i) {
                part.lost[i] = lost[i];
                any = any || lost[i] > 0;
            }
            l = 0.0f;
        }
        // Countries whose part came to no pieces are left out and get no event.
        if (any)
            shares.push_back(part);
    }
    return shares;
}

void CDivision::SendEquipmentLosses(float s, bool inCombat, const Combat* combat, int32_t mode)
{
    // Side: a unit's place in the combat is not kept yet, so the mode decides.
    int32_t side = 0;
    if (combat && unit) {
        if (inCombat && mode == 3) {
            // A mode of 3 or more makes the payload name this division as the source. Within a
            // combat it is lowered to 0 so that the combat is named instead.
            mode = 0;
            side = 1;
        } else if (mode == 1) {
            side = 1;
        } else if (mode == 2) {
            side = 2;
        }
    }
    for (const LossShare& part : SplitEquipmentLosses(s)) {
        CCountry* to = GetCountry(part.country_id);
        // The share of a country that cannot be found is dropped, not passed on to the others.
        if (!to)
            continue;
        auto* event = new CKVEvent176(_CKVEVT_LOSSES_, to->GetId());
        FillLossesPayload(*event, combat, mode, side, part.country_id, part.lost);
        SendEventNow(event);
    }
}

void CDivision::FillLossesPayload(CKVEvent& event, const Combat* combat, int32_t mode, int32_t side,
                                  uint32_t countryId, const int32_t* lost) const
{
    CObjectId source = kNullId;
    // Source and last field go together: from mode 3 up they are this division and the mode, below
    // that the combat and the side. Without a combat the lower modes send the null id.
    if (mode >= 3)
        source = GetId();
    else if (combat)
        source = combat->GetId();
    event.SetId(kLossesSourceOffset, source);
    event.SetU32(kLossesCountryOffset, countryId);
    for (int32_t i = 0; i < kEquipmentKinds; ++i)
        event.SetI32(kLossesEquipmentOffset + 4 * i, lost[i]);
    event.SetI32(kLossesSideOffset, mode >= 3 ? mode : side);
}

int32_t CDivision::HandleEvent(CKVEvent* event)
{
    if (!event)
        return 0;
    switch (event->GetType()) {
    case _CKVEVT_DIVISION_LOSSES_: {
        NoteForceInputChange();
        const float s = event->GetF32(14);
        const float o = event->GetF32(18);
        // Tested before anything is written, because NaN fails every comparison and would slip
        // through the limits below into the stored values.
        if (!std::isfinite(s) || !std::isfinite(o)) {
            LogDebug("\tWARNING : division losses with a non-finite value ignored\n");
            return 3;
        }
        // Absolute form: the values replace the present ones and are not held to the maxima,
        // unlike the relative form below.
        if (event->GetU8(22)) {
            if (s < 0.0f || o < 0.0f) {
                LogDebug("\tWARNING : negative absolute division losses ignored\n");
                return 3;
            }
            strength = s;
            organisation = o;
            return 3;
        }
        strength -= s;
        organisation -= o;
        // The manpower a supplied land unit gets back waits for the unit's supply state.
        if (organisation < 0.0f)
            organisation = 0.0f;
        if (strength < 0.0f)
            strength = 0.0f;
        const float maxOrg = GetMaxOrganisation();
        // An upper limit is needed too, since a relative loss may be negative and so a gain:
        // strength 95 with a loss of -10 would reach 105 and is held at a maximum of 100.
        if (organisation > maxOrg)
            organisation = maxOrg;
        if (strength > max_strength)
            strength = max_strength;
        return 3;
    }
    case _CKVEVT_RENAME_OBJECT_:
        name = event->GetText(20, 64);
        return 0;
    case _CKVEVT_ACTIVATE_DIVISION_:
        flags[kFlagDormant] = 0;
        location = event->GetI32(14);
        return 0;
    case _CKVEVT_LOAD_NUKE_:
        // The weapon comes out of the owner's stock, so loading needs an air division, an owner
        // and at least one in stock; otherwise the event has no effect.
        if (flags[kFlagAir] && owner && owner->nuke > 0) {
            --owner->nuke;
            flags[kFlagCarriesNuke] = 1;
        }
        return 0;
    case _CKVEVT_UNLOAD_NUKE_:
        if (flags[kFlagAir] && owner) {
            ++owner->nuke;
            flags[kFlagCarriesNuke] = 0;
        }
        return 0;
    case _CKVEVT_LOCK_DIVISION_:
        // The event carries no wanted state and flips the present one, so handling it twice undoes
        // it.
        flags[kFlagLocked] = flags[kFlagLocked] ? 0 : 1;
        return 0;
    case _CKVEVT_SET_LAST_TARGET_:
        target = event->GetId(14);
        return 0;
    case _CKVEVT_DIVISION_STRENGTH_CAP_: {
        NoteForceInputChange();
        const float s = event->GetF32(14);
        const float cap = event->GetF32(18);
        // One bad value rejects the whole event, so strength and its cap change together or not at
        // all.
        if (!std::isfinite(s) || !std::isfinite(cap) || s < 0.0f || cap < 0.0f) {
            LogDebug("\tWARNING : division strength cap with a bad value ignored\n");
            return 0;
        }
        strength = s;
        max_strength = cap;
        return 0;
    }
    default:
        return 0;
    }
}

bool IsNavalDivisionType(uint8_t divisionType)
{
    const int32_t base = GetDivisionBaseType(divisionType);
    return base >= 21 && base != kNoDivisionType;
}

int32_t CeilEquipment(float x) { return TruncateToInt(x + 0.99999988f); }

int32_t CDivision::GetEquipment(int32_t kind) const
{
    if (kind < 0 || kind >= kEquipmentKinds || equipment[kind] < 1)
        return 0;
    // Counts are kept for strength 100, hence the factor of 0.01: a count of 45 at strength 50 is
    // 22.5, given as 23.
    return CeilEquipment(strength * static_cast<float>(equipment[kind]) * 0.01f);
}

int32_t CDivision::GetFullEquipment(int32_t kind) const
{
    if (kind < 0 || kind >= kEquipmentKinds)
        return 0;
    // At exactly 100 the stored count is already the answer and skips the floating-point rounding.
    if (max_strength == 100.0f)
        return equipment[kind];
    return CeilEquipment(max_strength * static_cast<float>(equipment[kind]) * 0.01f);
}

int32_t CDivision::GetMissingEquipment(int32_t kind) const
{
    if (kind < 0 || kind >= kEquipmentKinds || equipment[kind] < 1)
        return 0;
    // Present holdings use the same formula as GetEquipment. A count of 33 with a maximum of 100
    // and strength 75 holds 25, so 8 are missing.
    return GetFullEquipment(kind) - CeilEquipment(strength * static_cast<float>(equipment[kind]) * 0.01f);
}

void CNavalDivision::OnBrigadesChanged()
{
    CDivision::OnBrigadesChanged();
    // Reset before the scan so that detaching the last brigade of role 1 clears it;
    // HasCarrierAirGroup reads this value.
    cag = 0.0f;
    for (int32_t i = 0; i < brigade_count && i < kBrigadeSlotCount; ++i)
        if (brigade_types[i] > 0 && brigade_types[i] < kNoDivisionType && BrigadeRoles[brigade_types[i]] == 1)
            cag = 1.0f;
}

void CAirDivision::OnBrigadesChanged()
{
    CDivision::OnBrigadesChanged();
    escort = 0.0f;
    // The largest float stands for no limit, so the first brigade range found replaces it.
    air_limit = kFloatMax;
    for (int32_t i = 0; i < brigade_count && i < kBrigadeSlotCount; ++i) {
        const int32_t t = brigade_types[i];
        if (t <= 0 || t >= kNoDivisionType)
            continue;
        if (BrigadeRoles[t] == 2)
            escort = 1.0f;
        const CDivisionModel* m = GlobalData.GetBrigadeModel(static_cast<uint32_t>(t), brigade_models[i]);
        const CDivisionModel* mods = owner ? owner->GetBrigadeTypeModifiers(static_cast<uint32_t>(t)) : nullptr;
        // A brigade's range is its model's plus the owner's modifier, and the smallest one limits
        // the wing: 400 plus 50 beside a plain 300 gives 300. A missing model counts as 0, and a
        // negative sum is stored as 0.
        const float range = (m ? m->range : 0.0f) + (mods ? mods->range : 0.0f);
        if (range < air_limit)
            air_limit = range < 0.0f ? 0.0f : range;
    }
}
