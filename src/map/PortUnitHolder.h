// The port of a province: where its fleets lie, facing one sea zone, and the harbour's sprite of
// fleets on the map (level 1 while fleets lie there, 2 when empty).
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "graphics/MapSprite.h"
#include "map/ConvoyLists.h"
#include "map/Province.h"
#include "units/UnitList.h"

class CConvoy;

class CPortUnitHolder : public CMapSprite {
public:
    explicit CPortUnitHolder(int32_t seaZone);
    ~CPortUnitHolder() override;
    CPortUnitHolder(const CPortUnitHolder&) = delete;
    CPortUnitHolder& operator=(const CPortUnitHolder&) = delete;

    /** Once only, at the tail; the first arrival sets level 1. */
    void AddUnit(CUnit* unit);
    /** The fleets as the local player sees them: its own or selected ones first, then the rest,
     *  each in arrival order. The list itself keeps arrival order on every machine. */
    void ListShownOrder(CUnitList& out) const;
    /** The last one leaving sets level 2. */
    void RemoveUnit(CUnit* unit);
    /** The live port whose fleet list this is; null for any other list. */
    static CPortUnitHolder* OfList(const CUnitList* list);
    /** Action 4, the highlight for one draw, the sprite while shown; 0. */
    int32_t Draw(int32_t pass) override;

    /** The sea province in front of the port. */
    int32_t sea_zone;
    /** Not owned: the fleets belong to their countries. */
    CStackUnitList units;
    int32_t reserved = 0;
    int32_t province_id = 0;
    uint8_t highlight = 0;
    uint8_t shown = 1;
    /** The convoys that start here and those that end here; laid again at the hour after a change, not owned. */
    CLinkedList<CConvoy*> departures;
    CLinkedList<CConvoy*> arrivals;
    /** Where the port's fleets are drawn. */
    int32_t position[2] = {0, 0};
};
