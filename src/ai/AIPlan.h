// An air plan of the computer opponent: its units and the air base it flies from.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"

class CAirBase;
class CUnit;

class CAIPlan {
public:
    virtual ~CAIPlan() = default;
    /** The divisions of its first unit; 0 without units. */
    int32_t GetDivisionCount() const;

    CAirBase* base = nullptr;
    /** Not owned. */
    CLinkedList<CUnit*> units;
};
