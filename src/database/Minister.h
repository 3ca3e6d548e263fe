// A minister (object kind 9, in the dynamic registry).
#pragma once
#include <cstdint>

#include "core/DynamicReceiver.h"

class CMinister : public CDynamicReceiver {
public:
    CMinister() = default;

    uint8_t dormant = 0;
};
