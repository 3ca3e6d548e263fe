// A minister (object kind 9, in the dynamic registry): holds, or is meant for, one of the ten
// government positions.
#pragma once
#include <cstdint>
#include <string>

#include "core/DynamicReceiver.h"

constexpr int32_t kGovernmentPositionCount = 10;

class CMinister : public CDynamicReceiver {
public:
    CMinister() = default;

    int32_t GetPosition() const { return position; }

    uint8_t dormant = 0;
    std::string name;
    int32_t position = 0;
    /** Retires in the yearly pass of this year. */
    int32_t last_year = 9999;
};
