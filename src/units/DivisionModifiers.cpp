// A division's combat modifiers and equipment, from its controller's tables and the model records.
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "gamescreen/HumanCountry.h"
#include "units/Brigade.h"
#include "units/Division.h"
#include "units/DivisionModel.h"
#include "units/Unit.h"

static_assert(kCombatModifierCount == kModifierSlots, "one modifier per table row");

CCountry* CDivision::GetController() const
{
    if (const auto* unit = dynamic_cast<const CUnit*>(FindDynamicObject(unit_id)))
        if (CCountry* c = unit->GetController())
            return c;
    CCountry* c = GetCountry(holder != 0 ? holder : home_country);
    return c ? c : HumanCountry;
}

void CDivision::RecalculateModifiers()
{
    const CCountry* c = GetController();
    const bool rules = GameConstants.mod.on2[7] != 0;
    const bool typed = type >= 0 && type < kUnitTypeSlots;
    for (int32_t k = 0; k < kCombatModifierCount; ++k)
        combat_modifiers[k] = typed && c ? float(c->division_upgrade_templates[type][k]) : 0.0f;
    if (rules) {
        const CDivisionModel* record = typed && c ? c->GetDivisionModelRecord(uint32_t(type), int16_t(model)) : nullptr;
        for (int32_t k = 0; k < kEquipmentKinds; ++k)
            equipment[k] = record ? record->equipment[k] : 0;
    }
    for (const CBrigade* brigade : brigades) {
        if (!brigade || !c || brigade->type >= kUnitTypeSlots)
            continue;
        for (int32_t k = 0; k < kCombatModifierCount; ++k)
            combat_modifiers[k] += float(c->brigade_upgrade_templates[brigade->type][k]);
        if (!rules)
            continue;
        if (const CDivisionModel* record = c->GetBrigadeModelRecord(brigade->type, brigade->model))
            for (int32_t k = 0; k < kEquipmentKinds; ++k) {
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
