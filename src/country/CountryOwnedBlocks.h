// The country block's keys for what a country owns and refers to.
#pragma once

#include <cstdint>

#include "core/LinkedList.h"
#include "core/ObjectId.h"

class CBlockNode;
class CCountry;
class CStatementReader;

/** What the block reader collects for its end: the dormant ids and its two switches. */
struct CountryBlockEnd {
    CLinkedList<CObjectId> dormant_leaders;
    CLinkedList<CObjectId> dormant_teams;
    CLinkedList<CObjectId> dormant_ministers;
    bool choose_ai_file = true;
    bool leader_table_given = false;
};

/** Results of `ReadCountryOwnedKey`. */
enum : int32_t {
    kOwnedKeyNotMine = 0,
    kOwnedKeyDone = 1,
    /** The block ends with -2 (an illegal province id). */
    kOwnedKeyStop = -2,
    /** The file ended: the block returns 0 without its end actions. */
    kOwnedKeyEnd = -1,
};

int32_t ReadCountryOwnedKey(CCountry* country, CStatementReader& reader, int32_t key, CountryBlockEnd& end);

/** The rows of the writer's table that these keys fill, grouped by where they stand in it. */
enum class OwnedRows {
    kAfterName,        // ai
    kAfterGovType,     // policy
    kAfterLastPeace,   // the three loss records
    kAfterDoubleNuke,  // control
    kBeforeOffices,    // leader, minister
    kAfterOffices,     // tech_team, team_slots
    kAfterManpower,    // free
    kAfterCarriers,    // vp
    kAfterProvinces,   // technology lists down to the trade flags
};
void WriteCountryOwnedRows(CCountry* country, CBlockNode* block, OwnedRows rows);

/** Dormant objects, the default leader table: end steps 2 and 3 of the block. */
void FinishCountryOwnedBlock(CCountry* country, CStatementReader& reader, CountryBlockEnd& end);

/** Runs a known technology's effects on a country read from a scenario; null runs nothing. */
using TechEffectRunner = void (*)(CCountry* country, const CObjectId& technology);
extern TechEffectRunner CountryTechEffects;

/** A path another file names: relative, no drive, no leading separator, no "..". */
bool IsRelativeDataPath(const char* path);
