// The units standing in a province.
#pragma once

#include "core/LinkedList.h"

class CCountry;
class CUnit;

class CUnitList : public CLinkedList<CUnit*> {
public:
    // Division counts of the air mission scores
    /** Divisions of the units whose owner is at war with the country. */
    int32_t CountDivisionsAtWarWith(const CCountry* country) const;
    /** Divisions of all the units. */
    int32_t SumDivisionCounts() const;
};
