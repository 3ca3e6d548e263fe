// The sailing distances between naval provinces: read from "navaldist.tbl" or recalculated.
#pragma once
#include <cstdint>

/** Naval numbering counter: the naval indices given by the province definitions (0 .. n - 1). */
extern int32_t NavalIndexCounter;
/** Precomputed-distance option of the game constants: selects "navaldist2.tbl". */
extern uint8_t PrecomputedDistanceOption;
/** Set once the file has been read in this run. */
extern bool NavalDistancesLoaded;

/** The recalculation's searches run once per source (false: once per pair); the same table. */
extern bool NavalTableBySourceSearch;
/** The searches per pair run on arrays of the kept answers (false: the shared search loop); the same table. */
extern bool NavalTableKeptSearch;
/** Sources of the last recalculation that were searched once per pair. */
extern int32_t NavalTableSourcesByPair;
/** Searches per pair the last recalculation ran. */
extern int64_t NavalTableSearchesByPair;

/** Reads the table of the map folder, or recalculates and writes it. */
void LoadNavalDistances();
/** Frees the table with its world, so that the next world start reads its own. */
void FreeNavalDistances();
/** Fills the table for the current provinces with the naval path finder (the recalculation). */
void RecalculateNavalDistances(const char* path);
