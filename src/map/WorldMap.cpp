#include "map/WorldMap.h"

#include "map/Province.h"

CWorldMap* WorldMap = nullptr;
bool MapDirty = false;
uint32_t MapGeneration = 0;

void InvalidateMap()
{
    MapDirty = true;
    ++MapGeneration;
}

int32_t CWorldMap::HandleEvent(CKVEvent* event)
{
    if (!ProvinceArray)
        return 0;
    for (int32_t i = 0; i < ProvinceCount; ++i)
        if (ProvinceArray[i].HandleEvent(event) == 3)
            return 3;
    return 0;
}
