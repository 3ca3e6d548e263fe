#include "map/Province.h"

#include "core/LinkedList.h"

CProvince* ProvinceArray = nullptr;
int32_t ProvinceCount = 0;

void CProvince::SetIdentifier(uint32_t provinceId)
{
    identifier = provinceId;
    SetIdKind(kKindProvince, provinceId);
}

bool ProvincesHaveSameId(const CProvince* a, const CProvince* b)
{
    if (!a || !b)
        return a == b;
    return a->identifier == b->GetId().id;
}
