#include "map/WorldMap.h"

#include "map/Province.h"

bool MapDirty = false;
uint32_t MapGeneration = 0;
CWorldMap* WorldMap = nullptr;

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

int32_t CurrentMapMode = 0;
int32_t CurrentMapModeParameter = 0;
int32_t MapRecolorings = 0;

void RecolorMap(CCountry*, int32_t)
{
    // The colours themselves belong to the map's drawing; it redraws from the dirty flag.
    ++MapRecolorings;
    MapDirty = true;
}
