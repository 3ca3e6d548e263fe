// The port of a province: where its fleets lie, facing one sea zone.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "map/ConvoyLists.h"
#include "units/UnitList.h"

class CConvoy;

class CPortUnitHolder {
public:
    explicit CPortUnitHolder(int32_t seaZone) : sea_zone(seaZone) { ConvoyListsTouched = true; }
    ~CPortUnitHolder() { ConvoyListsTouched = true; }
    CPortUnitHolder(const CPortUnitHolder&) = delete;
    CPortUnitHolder& operator=(const CPortUnitHolder&) = delete;

    void AddUnit(CUnit* unit)
    {
        if (!units.Contains(unit))
            units.AddTail(unit);
    }
    void RemoveUnit(CUnit* unit) { units.Remove(unit); }

    /** The sea province in front of the port. */
    int32_t sea_zone;
    /** Not owned: the fleets belong to their countries. */
    CUnitList units;
    /** The convoys that start here and those that end here; laid again at the hour after a change, not owned. */
    CLinkedList<CConvoy*> departures;
    CLinkedList<CConvoy*> arrivals;
    /** Where the port's fleets are drawn. */
    int32_t position[2] = {0, 0};
};
