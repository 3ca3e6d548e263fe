// A tech team (object kind 10, in the dynamic registry).
#pragma once
#include <cstdint>

#include "core/DynamicReceiver.h"

class CTechTeam : public CDynamicReceiver {
public:
    CTechTeam() = default;

    uint8_t dormant = 0;
};

/** A running research project, registered under its dynamic id. */
class CTechProject : public CDynamicReceiver {
public:
    CTechProject() = default;
    ~CTechProject() override = default;
};
