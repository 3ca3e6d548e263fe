// The country block's keys for what a country owns and refers to.
#pragma once

#include <cstdint>
#include <vector>

#include "core/LinkedList.h"
#include "core/ObjectId.h"

class CBlockNode;
class CCountry;
class CMinister;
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

/**
 * While one lives, the country blocks written take their ministers from one walk of the game's
 * ministers, grouped by country in the list's order: a save writes every country's block, and
 * each would walk the whole list. The list must not change while it lives. Nested ones share
 * the outermost one's grouping.
 */
class CMinistersByCountry {
public:
    CMinistersByCountry();
    ~CMinistersByCountry();
    CMinistersByCountry(const CMinistersByCountry&) = delete;
    CMinistersByCountry& operator=(const CMinistersByCountry&) = delete;

private:
    bool outermost_ = false;
    std::vector<std::vector<CMinister*>> byCountry_;
};

/** Dormant objects, the default leader table: end steps 2 and 3 of the block. */
void FinishCountryOwnedBlock(CCountry* country, CStatementReader& reader, CountryBlockEnd& end);

/** Runs a known technology's effects on a country read from a scenario; null runs nothing. */
using TechEffectRunner = void (*)(CCountry* country, const CObjectId& technology);
extern TechEffectRunner CountryTechEffects;

/** A path another file names: relative, no drive, no leading separator, no "..". */
bool IsRelativeDataPath(const char* path);
