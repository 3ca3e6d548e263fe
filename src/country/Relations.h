// Relation flags between countries, rebuilt from alliances and wars.
#pragma once
#include <cstdint>

/** Clears and sets again the allied and related marks over all 344 country slots. */
void UpdateAllRelationFlags();

/** Passes of UpdateAllRelationFlags so far. */
extern int32_t RelationFlagPasses;
