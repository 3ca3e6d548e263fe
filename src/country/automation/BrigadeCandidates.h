// The divisions that may take a waiting brigade now, in the order the automatic attachment serves them.
#pragma once
#include <vector>

#include "country/Country.h"

/** Inserts a division that can take a brigade now, by its key: its base type's military value x 100
 *  plus its model, plus 1000 for a prioritized unit when `prioritize` is set. */
void AddBrigadeTargetCandidate(CDivision* division, std::vector<CCountry::RankedDivision>& list, bool prioritize);
