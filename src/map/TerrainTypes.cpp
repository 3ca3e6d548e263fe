#include "map/TerrainTypes.h"

double TerrainMovementCost[kTerrainKindCount] = {};
