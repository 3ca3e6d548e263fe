// The world map: offers broadcast events to every province record.
#pragma once
#include <cstdint>

class CKVEvent;

class CWorldMap {
public:
    virtual ~CWorldMap() = default;
    /** Every province in index order; stops at the first that answers 3. */
    virtual int32_t HandleEvent(CKVEvent* event);
};

extern CWorldMap* WorldMap;
