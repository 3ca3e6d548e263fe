#include "map/WorldMap.h"

#include "map/Province.h"

bool MapDirty = false;
uint32_t MapGeneration = 0;

void InvalidateMap()
{
    MapDirty = true;
    ++MapGeneration;
}


CWorldMap* WorldMap = nullptr;

int32_t CWorldMap::HandleEvent(CKVEvent* event)
{
    if (!ProvinceArray)
        return 0;
    for (int32_t i = 0; i < ProvinceCount; ++i)
        if (ProvinceArray[i].HandleEvent(event) == 3)
            return 3;
    return 0;
}
