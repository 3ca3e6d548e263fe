// A trade offer: six goods amounts and a flag; the empty offer moves nothing.
#pragma once
#include <cstdint>

class CTradeOffer {
public:
    /** Supplies, oil, energy, rare materials, metal, money. */
    float goods[6] = {};
    uint8_t flag = 0;
};
