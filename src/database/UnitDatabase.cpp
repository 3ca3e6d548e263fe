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
CUnitDatabase UnitDatabase;

namespace {

template <class Types>
CUnitModelRecord* ModelOf(const Types& types, uint32_t type, int32_t model)
{
    if (type >= types.size() || types[type].models.empty())
        return nullptr;
    const auto& models = types[type].models;
    if (model < 0 || static_cast<size_t>(model) >= models.size())
        return models.front().get();
    return models[static_cast<size_t>(model)].get();
}

}  // namespace

CUnitModelRecord* CUnitDatabase::GetDivisionModel(uint32_t type, int32_t model) const
{
    return ModelOf(division_types, type, model);
}

CUnitModelRecord* CUnitDatabase::GetBrigadeModel(uint32_t type, int32_t model) const
{
    return ModelOf(brigade_types, type, model);
}

void CUnitDatabase::Clear()
{
    division_types.clear();
    brigade_types.clear();
    model_picture_count = 0;
}
