// The computer opponent's record of every possible province identifier, made with the unit database.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "core/ObjectId.h"

/** One province's entry; the opponent's hourly steps walk the first province-count entries. */
class CAIProvinceEntry {
public:
    CAIProvinceEntry() = default;
    virtual ~CAIProvinceEntry() = default;
    CAIProvinceEntry(const CAIProvinceEntry&) = delete;
    CAIProvinceEntry& operator=(const CAIProvinceEntry&) = delete;

    CLinkedList<CObjectId> entries;
    int32_t value0 = 0;
    int32_t value1 = 164;
    uint8_t bytes[60] = {};
    uint8_t flags[3] = {};
    uint16_t word = 0;
};

/** One entry per possible province identifier. */
inline constexpr int32_t kAIProvinceTableSize = 10000;

/** A new table of kAIProvinceTableSize entries, owned by the caller. */
CAIProvinceEntry* CreateAIProvinceTable();
/** Destroys every entry and frees the table; null does nothing. */
void FreeAIProvinceTable(CAIProvinceEntry* table);
