// A division's combat modifiers and equipment, from its controller's tables and the model records.
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "units/Division.h"
#include "units/DivisionModel.h"
#include "units/Unit.h"

// The loops below index a row of the country's upgrade templates by modifier number, so the two
// counts must agree or a read could leave the row.
static_assert(kCombatModifierCount == kModifierSlots, "one modifier per table row");

CCountry* CDivision::GetController() const
{
    // The unit's controller wins, then the country named by a nonzero country_id, then the owner;
    // the result is null when the owner is null too.
    if (unit)
        if (CCountry* c = unit->GetController())
            return c;
    if (CCountry* c = country_id != 0 ? GetCountry(country_id) : nullptr)
        return c;
    return owner;
}

// Rebuilds from scratch: the division type's row is assigned, each brigade's row is added, and the
// sum is scaled once at the end, so 10 and 5 become 0.15.
void CDivision::RecalculateModifiers()
{
    const CCountry* c = GetController();
    const bool rules = GameConstants.mod.on2[7] != 0;
    const bool typed = type >= 0 && type < kUnitTypeSlots;
    for (int32_t k = 0; k < kCombatModifierCount; ++k)
        combat_modifiers[k] = typed && c ? float(c->division_upgrade_templates[type][k]) : 0.0f;
    // With the rule off, the equipment counts keep their previous values.
    if (rules) {
        const CDivisionModel* record = typed && c ? c->GetDivisionModelRecord(uint32_t(type), int16_t(model)) : nullptr;
        for (int32_t k = 0; k < kEquipmentKinds; ++k)
            equipment[k] = record ? record->equipment[k] : 0;
    }
    for (int32_t slot = 0; slot < brigade_count && slot < kBrigadeSlotCount; ++slot) {
        const int32_t bt = brigade_types[slot];
        if (!c || bt <= 0 || bt >= kUnitTypeSlots)
            continue;
        for (int32_t k = 0; k < kCombatModifierCount; ++k)
            combat_modifiers[k] += float(c->brigade_upgrade_templates[bt][k]);
        if (!rules)
            continue;
        if (const CDivisionModel* record = c->GetBrigadeModelRecord(uint32_t(bt), int16_t(brigade_models[slot])))
            for (int32_t k = 0; k < kEquipmentKinds; ++k) {
                // Brigade records may hold negative counts. Clamping after each brigade makes slot
                // order matter: 5, then -8, then +4 ends at 4, not 1.
                equipment[k] += record->equipment[k];
                if (equipment[k] < 0)
                    equipment[k] = 0;
            }
    }
    // The tables hold percentages.
    for (float& m : combat_modifiers)
        m *= 0.01f;
    modifiers_stale = 0;
}
