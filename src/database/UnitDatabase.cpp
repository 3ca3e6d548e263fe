#include "database/UnitDatabase.h"

CDivisionTypeRecord DivisionTypes[kDivisionTypeCount];

int32_t GetDivisionBaseType(uint32_t divisionType)
{
    return divisionType < static_cast<uint32_t>(kDivisionTypeCount) ? DivisionTypes[divisionType].base_type : 140;
}

const CDivisionModel* GetDivisionModelRecord(uint32_t divisionType, uint32_t model)
{
    if (divisionType >= static_cast<uint32_t>(kDivisionTypeCount))
        return nullptr;
    const std::vector<CDivisionModel>& models = DivisionTypes[divisionType].models;
    return model < models.size() ? &models[model] : nullptr;
}

bool IsBrigadeAllowedForDivisionType(uint32_t brigadeType, uint32_t divisionType)
{
    if (brigadeType >= static_cast<uint32_t>(kDivisionTypeCount) ||
        divisionType >= static_cast<uint32_t>(kDivisionTypeCount))
        return false;
    return DivisionTypes[divisionType].allowed_brigades[brigadeType] != 0;
}

void ClearUnitDatabase()
{
    for (CDivisionTypeRecord& record : DivisionTypes)
        record = CDivisionTypeRecord();
}
