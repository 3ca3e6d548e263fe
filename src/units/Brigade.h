// A brigade attached to a division.
#pragma once
#include <cstdint>

#include "core/DynamicReceiver.h"

class CBrigade : public CDynamicReceiver {
public:
    CBrigade() = default;
    CBrigade(uint8_t brigadeType, uint8_t brigadeModel) : type(brigadeType), model(brigadeModel) {}

    uint8_t type = 0;
    uint8_t model = 0;
};
