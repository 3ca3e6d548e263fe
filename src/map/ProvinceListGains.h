// How many nodes each province's unit list and convoy owner list have gained, by province id: a
// reader that found both lists of a province empty knows them empty still while its count stands,
// since only gains make an empty list non-empty. Never emptied: a count only grows.
#pragma once
#include <cstdint>
#include <vector>

extern std::vector<uint32_t> ProvinceListGains;

inline void NoteProvinceListGain(uint32_t provinceId)
{
    if (provinceId >= ProvinceListGains.size())
        ProvinceListGains.resize(static_cast<size_t>(provinceId) + 1, 0);
    ++ProvinceListGains[provinceId];
}

/** The province's gains so far; 0 for one that never gained a node. */
inline uint32_t ProvinceListGainsOf(uint32_t provinceId)
{
    return provinceId < ProvinceListGains.size() ? ProvinceListGains[provinceId] : 0;
}
