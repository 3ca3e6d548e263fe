#include "units/Division.h"

#include "core/Rounding.h"
#include "database/UnitDatabase.h"
#include "units/Brigade.h"

CDivision::~CDivision()
{
    for (CBrigade*& brigade : brigades) {
        delete brigade;
        brigade = nullptr;
    }
}

void CDivision::AddDamageBy(uint32_t countryId, float amount)
{
    for (DamageRecord& record : damage_list)
        if (record.country_id == countryId) {
            record.strength += amount;
            return;
        }
    damage_list.push_back({countryId, amount});
}

int32_t CDivision::CountBrigades() const
{
    int32_t count = 0;
    for (const CBrigade* brigade : brigades)
        if (brigade)
            ++count;
    return count;
}

bool CDivision::HasBrigadeOfType(uint8_t brigadeType) const
{
    for (const CBrigade* brigade : brigades)
        if (brigade && brigade->type == brigadeType)
            return true;
    return false;
}

void CDivision::SetModel(const CDivisionModel* record, uint8_t brigadeType, uint8_t brigadeModel, uint32_t,
                         uint8_t loneBrigade)
{
    modifiers_stale = 1;
    if (loneBrigade) {
        lone_brigade = 1;
        type = kNoDivisionType;
        base_type = kNoDivisionType;
        for (CBrigade*& brigade : brigades) {
            delete brigade;
            brigade = nullptr;
        }
        brigades[0] = new CBrigade(brigadeType, brigadeModel);
        return;
    }
    if (record) {
        supply_consumption = record->supply_consumption;
        fuel_consumption = record->fuel_consumption;
        transport_capability = record->transport_capability;
        weight = record->transport_weight;
    }
    // 140 keeps the brigades it has; a real type adds one in the first free slot.
    if (brigadeType >= 1 && brigadeType < kNoDivisionType && !HasBrigadeOfType(brigadeType))
        for (CBrigade*& brigade : brigades)
            if (!brigade) {
                brigade = new CBrigade(brigadeType, brigadeModel);
                break;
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
    return CeilEquipment(strength * static_cast<float>(equipment[kind]) * 0.01f);
}

int32_t CDivision::GetFullEquipment(int32_t kind) const
{
    if (kind < 0 || kind >= kEquipmentKinds)
        return 0;
    if (max_strength == 100.0f)
        return equipment[kind];
    return CeilEquipment(max_strength * static_cast<float>(equipment[kind]) * 0.01f);
}

int32_t CDivision::GetMissingEquipment(int32_t kind) const
{
    if (kind < 0 || kind >= kEquipmentKinds || equipment[kind] < 1)
        return 0;
    return GetFullEquipment(kind) - CeilEquipment(strength * static_cast<float>(equipment[kind]) * 0.01f);
}
