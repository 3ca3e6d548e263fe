// A minister: holds, or is meant for, one of the ten government positions.
#pragma once
#include <cstdint>
#include <string>

#include "core/ObjectId.h"

constexpr int32_t kGovernmentPositionCount = 10;

class CMinister {
public:
    int32_t GetPosition() const { return position; }

    CObjectId id;
    std::string name;
    int32_t position = 0;
    /** Retires in the yearly pass of this year. */
    int32_t last_year = 9999;
    uint8_t dormant = 0;
};
