// A leader of units (object kind 6, in the static registry).
#pragma once
#include <cstdint>

#include "core/RegisteredReceiver.h"

class CCountry;

class CLeader : public CRegisteredReceiver {
public:
    CLeader() = default;

    CCountry* owner = nullptr;   // the country the leader serves, null while in the pool
    uint8_t commands_unit = 0;   // set while a unit holds the leader
    uint8_t dormant = 0;
};
