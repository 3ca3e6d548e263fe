// Base victory points the computer opponent weighs.
#pragma once
#include <cstdint>

class CCountry;

enum BaseVictoryPointCategory : uint32_t { BVPECO, BVPPEACE, BVPBATTLE, BVPDIP, BVPEST, BVPEVENTS };
inline constexpr uint32_t kBaseVictoryPointCategories = 6;

class CBaseVictoryPoints {
public:
    /** Adds to the category and credits the owner's victory points; a category outside 0 to 5
     *  (it may come from a peer) changes nothing and answers false. */
    bool AddPoints(uint32_t category, float points);

    float values[kBaseVictoryPointCategories] = {};
    /** The country credited; set by the country itself. */
    CCountry* owner = nullptr;
};
