// How a country may organise its divisions: brigades, merges, reinforcement, upgrades, bombing.
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "map/Building.h"
#include "map/GraphNode.h"
#include "map/Province.h"
#include "units/Development.h"
#include "units/Division.h"
#include "units/DivisionModel.h"
#include "units/Unit.h"

namespace {

// Answers questions about what may be done with a division or unit now, mostly as a yes or no, by
// reading current state and leaving it unchanged. Each check starts with null and range tests,
// then looks at where the unit stands and what it is doing, and ends with the country's own
// permissions or model lists. The helpers in the unnamed namespace keep shared conditions in one
// place, so reinforcement and upgrade agree on when a unit is settled. Limits and switches come
// from the loaded constants, so data can change an answer without a change here.
constexpr int32_t kStrategicBomberType = 14;
constexpr int32_t kFlyingBombType = 19;
constexpr int32_t kFlyingRocketType = 20;

// The range test must come before the narrowing cast: 65536 would wrap to 0 and match model 0, and
// -1 would become 65535.
bool DivisionRulesModelListed(const CLinkedList<uint16_t>& models, int32_t model)
{
    return model >= 0 && model <= 0xFFFF && models.Contains(uint16_t(model));
}

// One flying bomb or rocket division is enough to make the whole unit count as a rocket unit; a
// unit without divisions does not count.
bool DivisionRulesHoldsRocket(const CUnit* unit)
{
    for (const CLinkedListNode<CDivision*>* d = unit->divisions.head; d; d = d->next)
        if (d->value && (d->value->type == kFlyingBombType || d->value->type == kFlyingRocketType))
            return true;
    return false;
}

/** The air unit stands at its air base. */
bool DivisionRulesAtBase(const CUnit* unit) { return unit->base != 0 && unit->base == unit->province; }

/** Supply, battle, retreat and map tests shared by reinforcement and upgrade. */
bool DivisionRulesUnitSettled(const CUnit* unit)
{
    return unit->IsInSupply() && !unit->IsInBattle() && !unit->retreating && unit->province >= 1;
}

}  // namespace


bool CUnit::IsReadyToMerge() const { return !development && !deleting && !destroyed && !IsBusy(); }

int32_t CCountry::GetMaxBrigades(uint32_t divisionType) const { return GlobalData.GetMaxBrigades(divisionType); }

// The tests run from plain pointer and range checks to map and permission checks, and the first
// failure ends the call. Later lines depend on earlier ones, since the type range has to be proven
// before the types are used for lookups.
bool CCountry::CanAttachBrigade(const CDivision* division, const CBrigadeDevelopment* order) const
{
    if (!division || !order)
        return false;
    // A division in the pool has no unit and so cannot take a brigade through this check.
    const CUnit* unit = division->unit;
    if (!unit || unit->IsInBattle())
        return false;
    // The unsigned casts let one upper-bound comparison reject negative types too: -1 becomes
    // 4294967295, far above the table size.
    const uint32_t divisionType = uint32_t(division->type);
    const uint32_t brigadeType = order->brigade_type;
    // Types from data or a peer index the tables only inside them.
    if (divisionType >= uint32_t(kUnitTypeSlots) || brigadeType >= uint32_t(kUnitTypeSlots))
        return false;
    if (division->CountBrigades() >= GetMaxBrigades(divisionType))
        return false;
    // A division may not carry two brigades of the same type, even when it has a free slot.
    for (int32_t slot = 0; slot < kBrigadeSlotCount; ++slot)
        if (division->brigade_types[slot] == int32_t(brigadeType))
            return false;
    if (division->IsOnOffensive())
        return false;
    const CProvince* at = unit->GetProvince();
    if (!at || !at->owner)
        return false;
    if (division->flags[kFlagNoSupplies] || unit->currentCombat)
        return false;
    // The minimum strength share applies to player-led countries alone, and a value of 0 or less
    // switches it off. With 0.5, a division at 40 of 100 has a share of 0.4 and is refused. A
    // maximum strength of 0 gives share 0, which avoids the division and fails the test.
    const float least = GameConstants.mod.value[50];
    if (IsPlayerControlled() && least > 0.0f) {
        const float share = division->max_strength > 0.0f ? division->strength / division->max_strength : 0.0f;
        if (share < least)
            return false;
    }
    // Unless the mod switch lifts this rule, the division must stand in the same graph node as the
    // province the brigade is meant for.
    if (!GameConstants.mod.on[8]) {
        // The capital stands in when the order names no valid province, and again when the named
        // one is controlled by an enemy. If the capital gives no province either, the answer is
        // no.
        const CProvince* target = ProvinceAt(order->target_province);
        if (!target)
            target = ProvinceAt(capital);
        if (target && target->controller && target->controller->IsAtWarWith(GetIndex()))
            target = ProvinceAt(capital);
        if (!target || !target->graph_node || at->graph_node != target->graph_node)
            return false;
        if (at->controller && at->controller->IsAtWarWith(GetIndex()))
            return false;
    }
    return IsBrigadeAllowedForDivisionType(brigadeType, divisionType);
}

// Kinds are 0 for land, 1 for air and 2 for naval units. The units of the asked kind are walked
// and the open brigade places of their divisions added up.
int32_t CCountry::GetFreeBrigadeSlots(int32_t unitKind) const
{
    int32_t free = 0;
    for (const CLinkedListNode<CUnit*>* n = units.head; n; n = n->next) {
        const CUnit* u = n->value;
        if (!u)
            continue;
        const int32_t kind = u->IsLandUnit() ? 0 : u->IsAirUnit() ? 1 : u->IsNavalUnit() ? 2 : -1;
        if (kind != unitKind)
            continue;
        for (const CLinkedListNode<CDivision*>* d = u->divisions.head; d; d = d->next) {
            const int32_t room = GetMaxBrigades(uint32_t(d->value->type)) - d->value->CountBrigades();
            // A division over its limit must not eat into the room of others: with a limit of 1
            // and divisions holding 0, 1 and 2 brigades, the sum is 1, not 0.
            if (room > 0)
                free += room;
        }
    }
    for (const CLinkedListNode<CDevelopment*>* n = production_queue.head; n; n = n->next)
        if (n->value && n->value->IsBrigadeOrder() && static_cast<const CBrigadeDevelopment*>(n->value)->IsNavalBrigade())
            --free;
    return free;
}

// Two passes are needed. The first gathers facts about the whole list, namely a common province,
// the total of divisions and whether all units hold rockets; the second tests each unit and needs
// the finished rocket answer. The first pass also rejects null entries, so the second can use them
// unchecked.
bool CCountry::CanMergeUnits(const CLinkedList<CUnit*>* unitList) const
{
    if (!unitList || unitList->GetCount() < 2)
        return false;
    uint32_t where = 0;
    bool first = true, anyAir = false, allRockets = true;
    int32_t divisions = 0;
    for (const CLinkedListNode<CUnit*>* n = unitList->head; n; n = n->next) {
        const CUnit* u = n->value;
        if (!u || u->IsInBattle())
            return false;
        if (!first && u->province != where)
            return false;
        where = u->province;
        first = false;
        anyAir = anyAir || u->IsAirUnit();
        allRockets = allRockets && DivisionRulesHoldsRocket(u);
        divisions += int32_t(u->divisions.GetCount());
    }
    // The limit is held against the combined size, since the units end up as one. With a limit of
    // 4, wings of 2 and 3 divisions make 5 and are refused. One air unit in the list is enough to
    // bring the limit in.
    if (anyAir && divisions > GameConstants.combat.integer[57])
        return false;
    for (const CLinkedListNode<CUnit*>* n = unitList->head; n; n = n->next) {
        const CUnit* u = n->value;
        if (u->IsLandUnit() && u->carrier)
            return false;
        if (u->GetOwner() != this)
            return false;
        // The casts drop const just to call the type conversions; the fleet and wing are read, not
        // changed. A carrier with units aboard is refused.
        const CNavalUnit* fleet = const_cast<CUnit*>(u)->AsNavalUnit();
        const CAirUnit* wing = const_cast<CUnit*>(u)->AsAirUnit();
        if ((fleet && (!fleet->carriedLand.IsEmpty() || !fleet->carriedAir.IsEmpty())) ||
            (wing && !wing->carriedLand.IsEmpty()))
            return false;
        // Rockets merge only with rockets.
        if (u->IsAirUnit() && DivisionRulesHoldsRocket(u) && !allRockets)
            return false;
        // Ownership was tested above, so together the two tests demand that this country both owns
        // and controls the unit.
        if (u->IsMoving() || u->GetController() != this || !u->IsReadyToMerge())
            return false;
    }
    return true;
}

// Uses "at least" where CanMergeUnits uses "more than", because here a further division is still
// to come: with a limit of 4, a wing of 4 is full. A null unit or one that is not an air unit has
// no limit here.
bool CCountry::CanAddToAirUnit(const CUnit* unit) const
{
    return !(unit && unit->IsAirUnit() && int32_t(unit->divisions.GetCount()) >= GameConstants.combat.integer[57]);
}

// A division on the map needs a settled unit plus the conditions of its branch, while one in the
// pool is decided by pool_ready. Land divisions have no further condition, so movement alone does
// not stop their reinforcement.
bool CCountry::CanReinforceDivision(const CDivision* division) const
{
    if (!division || division->strength >= division->max_strength || division->IsStandAloneBrigade())
        return false;
    const CUnit* unit = division->unit;
    if (!unit)
        return division->pool_ready != 0;
    if (!DivisionRulesUnitSettled(unit) || !unit->can_reinforce)
        return false;
    const CProvince* at = unit->GetProvince();
    if (division->IsAirDivision())
        return DivisionRulesAtBase(unit) && !unit->IsMoving();
    if (division->IsNavalDivision()) {
        if (!at || at->IsWater())
            return false;
        // Being off the water is enough for a fleet under computer command; a player's fleet also
        // needs a naval base in the province.
        const CCountry* commander = unit->GetController();
        if (commander && commander->IsPlayerControlled())
            return at->GetNavalBase() != nullptr;
    }
    return true;
}

// First comes whether the division may be upgraded now, then whether there is something to upgrade
// to. One usable target is enough, either for the division's own model or for one of its brigades.
bool CCountry::CanUpgradeDivision(const CDivision* division) const
{
    if (!division)
        return false;
    if (const CUnit* unit = division->unit) {
        if (!DivisionRulesUnitSettled(unit) || unit->GetController() != this || !unit->can_upgrade)
            return false;
        if (division->IsAirDivision() && (!DivisionRulesAtBase(unit) || unit->IsMoving()))
            return false;
    } else {
        // In the pool, country id 0 counts as belonging to whichever country asks.
        if (division->country_id != 0 && division->country_id != GetIndex())
            return false;
        if (!division->upgrade_ready)
            return false;
    }
    const uint32_t type = uint32_t(division->type);
    // Every machine decides this alike: the controller kind, not the local class, marks computer lead.
    if (IsComputerControlled()) {
        // For computer-led countries a first brigade decides in place of the division: its brigade
        // type must be enabled, and the division type's switch is then not looked at.
        const int32_t firstBrigade = division->brigade_types[0];
        if (firstBrigade > 0) {
            if (firstBrigade >= kUnitTypeSlots || !can_upgrade_brigade_type[firstBrigade])
                return false;
        } else if (type >= uint32_t(kUnitTypeSlots) || !can_upgrade_division_type[type]) {
            return false;
        }
    }
    if (division->IsNavalDivision() && IsPlayerControlled() && division->unit) {
        const CProvince* at = division->unit->GetProvince();
        if (!at || !at->controller || !at->GetNavalBase())
            return false;
    }
    // The target model must be in this country's list for the target type. A change to another
    // type also needs that type to be allowed, whereas a newer model of the same type does not.
    const int32_t upType = division->upgrade_target_type;
    if (upType >= 0 && upType < kUnitTypeSlots &&
        DivisionRulesModelListed(division_models[upType], division->upgrade_target_model) &&
        (allowed_divisions[upType] || upType == division->type))
        return true;
    for (int32_t slot = 0; slot < kBrigadeSlotCount; ++slot) {
        const int32_t bt = division->brigade_types[slot];
        if (bt <= 0 || bt >= kUnitTypeSlots)
            continue;
        // Brigades take their target from the shared record of their present model, not from a
        // field of the division, and then follow the same rule as above. Empty slots and missing
        // records are passed over.
        const CDivisionModel* record = GlobalData.GetBrigadeModel(uint32_t(bt), division->brigade_models[slot]);
        if (!record)
            continue;
        const int32_t ut = record->upgrade_target_type, um = record->upgrade_target_model;
        if (um >= 0 && ut >= 0 && ut < kUnitTypeSlots && DivisionRulesModelListed(brigade_models[ut], um) &&
            (allowed_brigades[ut] || ut == bt))
            return true;
    }
    return false;
}

float CCountry::GetReinforcementIcRate() const { return GameConstants.economy.value[35] * reinforcement_factor; }

float CCountry::GetReinforcementManpowerRate() const
{
    // A divisor of 0 from data gives no manpower rate rather than infinity.
    if (manpower_divisor == 0.0f)
        return 0.0f;
    return GameConstants.economy.value[36] * reinforcement_factor / manpower_divisor;
}

float CCountry::GetReinforcementBase() const { return GameConstants.economy.value[34]; }

bool CCountry::CanStrategicallyBomb(const CDivision* division) const
{
    if (!division)
        return false;
    if (division->type == kStrategicBomberType)
        return true;
    if (division->type == kFlyingBombType || division->type == kFlyingRocketType)
        return strategic_rockets != 0;
    return false;
}

// Goes by base_type, while CanStrategicallyBomb goes by type, so the two can differ for a division
// whose type is not its base type. A division in the pool is refused.
bool CCountry::CanChangeNukeLoad(const CDivision* division) const
{
    if (!division || !division->unit)
        return false;
    const CUnit& unit = *division->unit;
    if (unit.IsMoving() || unit.currentCombat || unit.IsInBattle())
        return false;
    if (division->base_type == kStrategicBomberType)
        return true;
    return (division->base_type == kFlyingBombType || division->base_type == kFlyingRocketType) && strategic_rockets != 0;
}

bool CCountry::CanStartStrategicBombing(const CDivision* division) const
{
    // This call also rejects a null division, so it must stay ahead of the read of division->unit.
    if (!CanStrategicallyBomb(division))
        return false;
    const CUnit* unit = division->unit;
    // A division without a unit passes, having no movement or combat that could stand in the way.
    return !unit || (!unit->IsMoving() && !unit->currentCombat && !unit->IsInBattle());
}
