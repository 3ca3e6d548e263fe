// How many nodes each province's unit list and convoy owner list have gained, with each new date of a
// raid on its convoys, by province id, and the same summed over each area, by area: a reader that
// found both lists of a province (or of every province of an area) empty knows them empty still while
// its count stands, since only gains make an empty list non-empty, and a raid date it found old is
// older still. Never emptied: a count only grows.
#pragma once
#include <cstdint>
#include <vector>

#include "map/Geography.h"

extern std::vector<uint32_t> ProvinceListGains;
extern std::vector<uint32_t> AreaListGains;
/** By province id, how many nodes of units whose owner index is the highest country's (the
 *  partisans') its stack has gained, counted by the stack's own insertions: with no owner index
 *  set to that one meanwhile, a stack found without such a unit holds none while its count stands.
 *  Never emptied. */
extern std::vector<uint32_t> ProvincePartisanGains;

inline void NoteProvinceListGain(uint32_t provinceId, int32_t area)
{
    if (provinceId >= ProvinceListGains.size())
        ProvinceListGains.resize(static_cast<size_t>(provinceId) + 1, 0);
    ++ProvinceListGains[provinceId];
    if (area < 0 || area >= kAreaCount)
        return;
    if (static_cast<size_t>(area) >= AreaListGains.size())
        AreaListGains.resize(static_cast<size_t>(area) + 1, 0);
    ++AreaListGains[static_cast<size_t>(area)];
}

/** The province's gains so far; 0 for one that never gained a node. */
inline uint32_t ProvinceListGainsOf(uint32_t provinceId)
{
    return provinceId < ProvinceListGains.size() ? ProvinceListGains[provinceId] : 0;
}

/** The gains so far of the provinces whose area is this one. */
inline uint32_t AreaListGainsOf(int32_t area)
{
    return area >= 0 && static_cast<size_t>(area) < AreaListGains.size() ? AreaListGains[static_cast<size_t>(area)] : 0;
}

inline void NoteProvincePartisanGain(uint32_t provinceId)
{
    if (provinceId >= ProvincePartisanGains.size())
        ProvincePartisanGains.resize(static_cast<size_t>(provinceId) + 1, 0);
    ++ProvincePartisanGains[provinceId];
}

/** The province's partisan gains so far; 0 for one that never gained such a node. */
inline uint32_t ProvincePartisanGainsOf(uint32_t provinceId)
{
    return provinceId < ProvincePartisanGains.size() ? ProvincePartisanGains[provinceId] : 0;
}
