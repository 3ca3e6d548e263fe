// Where a transport fleet stands and how badly a ship is hurt, as the minister's tracking and fleet
// operations read them, and the one way they start a fleet beside another.
#pragma once
#include <cstdint>

#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "map/Province.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace transport {

/** In port: the fleet's province is land. */
inline bool StandsInPort(const CUnit* fleet)
{
    const CProvince* at = fleet ? ProvinceAt(int32_t(fleet->province)) : nullptr;
    return at && at->IsLand();
}

/** At sea: open sea, lake or river. */
inline bool StandsAtSea(const CUnit* fleet)
{
    const CProvince* at = fleet ? ProvinceAt(int32_t(fleet->province)) : nullptr;
    return at && at->IsWater();
}

inline bool StandsInOpenSea(const CUnit* fleet)
{
    const CProvince* at = fleet ? ProvinceAt(int32_t(fleet->province)) : nullptr;
    return at && at->IsOcean();
}

/** (maximum − strength) × 100 / maximum, the product in single precision; 0 without a maximum. */
inline float StrengthLossPercent(const CDivision* d)
{
    if (!d || !(d->max_strength > 0.0f))
        return 0.0f;
    const float product = (d->max_strength - d->strength) * 100.0f;
    return product / d->max_strength;
}

/** Asks for an empty fleet of the country in the province and answers its id. On a network host
 *  the fleet exists only once the host's own copy of the request has run; the divisions sent to
 *  the id after it follow it there in order. */
inline CObjectId SendNewFleetAt(CCountry* country, uint32_t province)
{
    const CObjectId id = NewDynamicId();
    if (country)
        country->SendCreateFleet(id, province, kNullId, "");
    return id;
}

}  // namespace transport
