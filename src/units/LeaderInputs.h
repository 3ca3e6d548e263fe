// What the computer's leader assignment and promotions read of a country's units and of their
// commanders moves a count of the country's (CCountry::leader_inputs): a unit's commander,
// controller or divisions list, a commander's rank, category, skill, traits, unit, country or
// activity. A pass that
// sent nothing is not walked again while the count and the other marks it keeps stand.
#pragma once
#include <cstdint>

class CCountry;
class CLeader;
class CUnit;

void NoteLeaderInputs(CCountry* country);
/** The owner's count. */
void NoteLeaderInputs(const CUnit* unit);
/** The counts of the leader's country and of its unit's owner. */
void NoteLeaderInputs(const CLeader* leader);

/** Moves when a saved game or the leaders' files are read: every country's marks are stale. */
inline uint64_t LeaderInputsWorld = 0;
