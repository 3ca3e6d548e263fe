// The units standing in a province.
#pragma once

#include "core/LinkedList.h"

class CUnit;

class CUnitList : public CLinkedList<CUnit*> {
public:
    // Equipment list text of the whole stack
    /** The equipment lines over every unit's divisions; a buffer that the next call overwrites. */
    const char* GetEquipmentListText() const;
};
