// A division of a map unit.
#pragma once
#include <cstdint>

/** Division base type of transport ships. */
constexpr int32_t kDivisionBaseTransport = 30;

class CDivision {
public:
    virtual ~CDivision() = default;

    int32_t base_type = 0;
    /** Division type; 140 for none. */
    int32_t type = 140;
    /** Brigade types of the five slots, 140 for an empty slot. */
    int32_t brigade_types[5] = {140, 140, 140, 140, 140};
    /** Its country's oil stock failed to cover its consumption. */
    uint8_t lacks_oil = 0;
    uint8_t immobile = 0;
    uint8_t locked = 0;
};
