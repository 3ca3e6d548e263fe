// The province record: one per province identifier, in one global array.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "core/RegisteredReceiver.h"

/** Its registered-receiver part has the id (4, province identifier). */
class CProvince : public CRegisteredReceiver {
public:
    CProvince() = default;

    /** Sets the identifier and the receiver id (4, identifier) together. */
    void SetIdentifier(uint32_t provinceId);

    /** 0 is no province. */
    uint32_t identifier = 0;

    // --- Used by the global game data's passes. ---
    bool IsLand() const { return kind != 8 && kind != 9; }
    int32_t kind = 0;             // 8 and 9 are not land
    int32_t dayCounters[2] = {};  // reset every night
    CLinkedList<uint32_t> perDayList;
};

/** The province records indexed by identifier; valid identifiers are 0 .. ProvinceCount - 1. */
extern CProvince* ProvinceArray;
extern int32_t ProvinceCount;

/** No range check: callers pass valid identifiers. */
inline CProvince* GetProvince(uint32_t provinceId)
{
    return &ProvinceArray[provinceId];
}
