// Leaders of a country, and the country's table of leaders by rank.
#pragma once
#include <cstdint>

class CKVEvent;

class CLeader {
public:
    virtual ~CLeader() = default;
    virtual int32_t HandleEvent(CKVEvent* event)
    {
        (void)event;
        return 0;
    }

    /** The country the leader serves. */
    uint32_t country = 0;
    uint8_t dormant = 0;
};

class CLeaderTable {
public:
    virtual ~CLeaderTable() = default;
};
