// Where a province's supply draws go for one country, and such a route kept through a unit's hour.
#pragma once
#include <cstdint>

class CCountry;
class CProvince;

/** Where a province's draws go, as DrawSupplies finds it each time. */
struct CSupplyRoute {
    enum Kind : uint8_t { kNone, kNoEntry, kOwnStock, kForeignStock, kEntryPool };
    Kind kind = kNone;
    CProvince* entry = nullptr;
    CProvince* local = nullptr;
    /** Whether the province's supply entry was asked on the way (a land province with a node), and
     *  the answer as GetSupplyEntryProvince gave it. */
    bool entryAsked = false;
    int32_t entryId = -1;
};

/** A route found for one country and province and kept through the draws of one unit's hour: its
 *  inputs other than stocks and pools (controllers, nodes, capitals, entries) do not change
 *  between them, and of stocks and pools it reads only whether they are above 0 or 0.01, which
 *  only a draw counted by CCountry::supplyThresholdDraws turns. Only the hour's draws may come
 *  between its uses. */
struct CKeptSupplyRoute {
    const CCountry* by = nullptr;
    const CProvince* at = nullptr;
    uint64_t draws = 0;
    CSupplyRoute route;
    /** Whether the route is the one found for x at p and no counted draw came since. */
    bool Holds(const CCountry* x, const CProvince* p) const;
};
