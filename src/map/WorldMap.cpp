#include "map/WorldMap.h"

bool MapDirty = false;
uint32_t MapGeneration = 0;

void InvalidateMap()
{
    MapDirty = true;
    ++MapGeneration;
}
