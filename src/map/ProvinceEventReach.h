// Which provinces the world map's broadcast offers an event to: only those that act on its type.
#pragma once
#include <cstdint>

enum class ProvinceEventReach : uint8_t {
    kNone,     // no province acts on the type
    kOwned,    // only a province with an owner acts (the hour)
    kBuilding, // only a province with construction orders acts (the animation tick)
    kAll,      // every province in id order, until one answers 3
};

/** The reach of an event type; kept beside the province's own switch of the types it handles. */
ProvinceEventReach GetProvinceEventReach(uint16_t type);
