// The port of a province: where its fleets lie, facing one sea zone.
#pragma once
#include <cstdint>

class CPortUnitHolder {
public:
    explicit CPortUnitHolder(int32_t seaZone) : sea_zone(seaZone) {}

    /** The sea province in front of the port. */
    int32_t sea_zone;
};
