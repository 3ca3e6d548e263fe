// An alliance: its members by country index, the first leading it.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"

class CKVEvent;

class CAlliance {
public:
    CAlliance() = default;
    virtual ~CAlliance() = default;
    CAlliance(const CAlliance&) = delete;
    CAlliance& operator=(const CAlliance&) = delete;

    virtual int32_t HandleEvent(CKVEvent* event)
    {
        (void)event;
        return 0;
    }
    /** The first member's index; 0 without members. */
    uint32_t GetLeader() const { return members.head ? members.head->value : 0; }
    bool IsMember(uint32_t countryIndex) const { return members.Contains(countryIndex); }

    CLinkedList<uint32_t> members;
    uint8_t open = 0;
    /** Its object id: the dynamic id it was created with. */
    uint16_t allianceKind = 0;
    uint32_t allianceNumber = 0;
};
