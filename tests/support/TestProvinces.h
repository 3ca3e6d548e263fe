// A bare province array installed as the map, and its removal with the country table.
#pragma once

#include <cstdint>

#include "country/Country.h"
#include "country/CountryTable.h"
#include "map/Province.h"

namespace qvtest {

/** `count` provinces whose ids are their indices, installed as the map. */
inline CProvince* InstallTestProvinces(uint32_t count)
{
    auto* provinces = new CProvince[count];
    for (uint32_t i = 0; i < count; ++i)
        provinces[i].SetIdentifier(i);
    ProvinceArray = provinces;
    ProvinceCount = count;
    return provinces;
}

/** Empties the provinces' unit lists (the tests own the units), frees the map and every country. */
inline void RemoveTestWorld(CProvince*& provinces, uint32_t count)
{
    for (CProvince* p = provinces; p < provinces + count; ++p)
        p->units.RemoveAll();
    delete[] provinces;
    provinces = nullptr;
    ProvinceArray = nullptr;
    ProvinceCount = 0;
    for (CCountry*& c : CountryTable) {
        delete c;
        c = nullptr;
    }
}

}  // namespace qvtest
