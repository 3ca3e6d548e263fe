#include "database/UnitDatabase.h"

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
