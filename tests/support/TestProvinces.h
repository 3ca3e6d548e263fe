// A bare province array installed as the map, and its removal with the country table.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "country/Country.h"
#include "country/CountryTable.h"
#include "map/Geography.h"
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

/** The province's own building of the type, made when its slot holds the shared empty building:
 *  a write through that slot would change the empty slot of every province in the process. */
inline CBuilding& OwnBuilding(CProvince& province, int32_t type)
{
    CBuilding*& slot = province.buildings[type];
    if (slot == &EmptyBuilding)
        province.SetBuilding(type, type == kBuildingAirBase     ? new CAirBase
                                   : type == kBuildingNavalBase ? new CNavalBase
                                                                : new CBuilding(type));
    return *slot;
}

/** Empties the provinces' unit lists (the tests own the units), frees the map and every country. */
inline void RemoveTestWorld(CProvince*& provinces, uint32_t count)
{
    for (CProvince* p = provinces; p < provinces + count; ++p)
        p->units.RemoveAll();
    EXPECT_TRUE(EmptyBuilding.size == 0.0f && EmptyBuilding.current_size == 0.0f)
        << "a test wrote into the shared empty building (use OwnBuilding)";
    ClearGeographyLists();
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
