// Relation flags between countries, rebuilt from alliances, wars and peace offers.
#pragma once
#include <cstdint>

/** Clears and sets again the at-war, allied, same-side and peace-proposal marks of every existing
 *  country; wars whose sides have lost every country are removed on the way. */
void UpdateAllRelationFlags();

/** To be called by whatever marks or moves these flags outside the pass (a read record, a war
 *  entered by command, a changed tag): the next pass then clears every record, not only the ones
 *  the last pass marked. */
void NoteRelationFlagsWritten();

/** Passes of UpdateAllRelationFlags so far. */
extern int32_t RelationFlagPasses;
