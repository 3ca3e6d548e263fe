// Relation flags between countries, rebuilt from alliances, wars and peace offers.
#pragma once
#include <cstdint>

/** Clears and sets again the at-war, allied, same-side and peace-proposal marks of every existing
 *  country; wars whose sides have lost every country are removed on the way. */
void UpdateAllRelationFlags();

/** Passes of UpdateAllRelationFlags so far. */
extern int32_t RelationFlagPasses;
