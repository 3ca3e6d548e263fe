// A treaty between two countries: trade agreement, non-aggression pact or peace.
#pragma once
#include <cstdint>

#include "engine/GameDate.h"

class CKVEvent;

enum TreatyType : int32_t {
    kTreatyTrade = 0,
    kTreatyNonAggression = 1,
    kTreatyPeace = 2,
};

class CTreaty {
public:
    CTreaty() = default;
    virtual ~CTreaty() = default;
    CTreaty(const CTreaty&) = delete;
    CTreaty& operator=(const CTreaty&) = delete;

    void Init(int32_t treatyType) { type = treatyType; }
    virtual int32_t HandleEvent(CKVEvent* event)
    {
        (void)event;
        return 0;
    }

    int32_t type = kTreatyTrade;
    uint32_t countries[2] = {0, 0};
    CGameDate expiry;
    /** Per good: negative, the first country delivers its magnitude; positive, the second. */
    float goods[6] = {};
    float factor = 0.0f;
    uint8_t executed_today = 0;
    uint8_t cancel = 0;
};
