// A division of a map unit.
#pragma once
#include <cstdint>

/** Division base type of transport ships. */
constexpr int32_t kDivisionBaseTransport = 30;

class CDivision {
public:
    virtual ~CDivision() = default;

    int32_t base_type = 0;
    /** Its country's oil stock failed to cover its consumption. */
    uint8_t lacks_oil = 0;
    uint8_t immobile = 0;
    uint8_t locked = 0;
};
