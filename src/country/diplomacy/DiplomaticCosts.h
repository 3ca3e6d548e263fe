// The diplomatic and espionage actions: their texts and the base costs of db\diplo_costs.txt and
// db\spy_costs.txt.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"

class CCountry;

inline constexpr int kDiploActionCount = 28;
inline constexpr int kSpyActionCount = 12;

/** The localised text of a diplomatic action 0..27; null for any other index. */
const char* GetDiploActionName(int32_t index);
/** The localised text of an espionage action; any index past 9 is the counter-espionage text. */
const char* GetSpyActionName(int32_t index);

/** Entry i is the base cost of action i; appended by every loading, never emptied. */
extern CLinkedList<float> DiploCostList;
/** Costs 0 to 11 (10 counter-espionage, 11 the daily upkeep of a spy at home), then per-action values. */
extern CLinkedList<float> SpyCostList;

/** Appends the numbers of the file's `diplomacy` lists; a missing file adds nothing. */
void LoadDiploCosts();
/** Appends the numbers of the file's `intelligence` lists. */
void LoadSpyCosts();

/** 0 past the end of the list. */
float GetDiploActionBaseCost(int32_t index);
/** Entry index + 12 of the espionage list; 0 when there is none. */
float GetSpyActionSecondValue(int32_t index);

/** Row of the country's domestic-policy effects; 0 without a country or policy. */
float PolicyEffect(const CCountry* country, int32_t row);
