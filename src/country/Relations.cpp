#include "country/Relations.h"

int32_t RelationFlagPasses = 0;

void UpdateAllRelationFlags()
{
    // The diplomacy records belong to later work; the pass itself is counted.
    ++RelationFlagPasses;
}
