// A treaty between two countries: trade agreement, non-aggression pact or peace.
#pragma once
#include <cstdint>

enum TreatyType : int32_t {
    kTreatyTrade = 0,
    kTreatyNonAggression = 1,
    kTreatyPeace = 2,
};

class CTreaty {
public:
    int32_t type = kTreatyTrade;
    uint32_t countries[2] = {0, 0};
};
