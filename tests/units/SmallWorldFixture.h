// A handful of provinces and countries for the unit rules, removed again after each test.
#pragma once
#include <gtest/gtest.h>

#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/MiscConstants.h"
#include "engine/GameTimer.h"
#include "map/Province.h"
#include "support/TestProvinces.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace qvtest {

class SmallWorldFixture : public ::testing::Test {
protected:
    static constexpr uint32_t kProvinces = 8;
    void SetUp() override
    {
        ResetObjectRegistries(CObjectId(), 0);
        provinces = InstallTestProvinces(kProvinces);
        for (uint32_t i = 1; i <= 3; ++i)
            CountryTable[i] = new CCountry(i);
        // 1 and 6 own, 2 and 5 a neutral's, 3 an ally's without access, 4 a sea zone, 7 own too.
        for (uint32_t p : {1u, 6u, 7u})
            provinces[p].owner = provinces[p].controller = CountryTable[1];
        provinces[2].owner = provinces[2].controller = CountryTable[2];
        provinces[3].owner = provinces[3].controller = CountryTable[3];
        provinces[4].terrain = TERRAIN_OCEAN;
        provinces[5].owner = provinces[5].controller = CountryTable[2];
        CountryTable[3]->GetDiplomacy()->GetRelation(1)->allied = 1;
        GameTimer = new CGameTimer;
        GameTimer->date = CGameDate(0, 0, 0, 1940);
    }
    void TearDown() override
    {
        RemoveTestWorld(provinces, kProvinces);
        GameConstants = CGameConstants();
        delete GameTimer;
        GameTimer = nullptr;
        FreeObjectRegistries();
    }
    static void War(uint32_t a, uint32_t b)
    {
        CountryTable[a]->GetDiplomacy()->GetRelation(b)->at_war = 1;
        CountryTable[b]->GetDiplomacy()->GetRelation(a)->at_war = 1;
    }
    static void Link(CProvince& a, CProvince& b)
    {
        a.AddNeighbour(static_cast<int32_t>(b.identifier));
        b.AddNeighbour(static_cast<int32_t>(a.identifier));
    }
    /** A division of the base type, owned by the unit's divisions list. */
    static CDivision* AddDivision(CUnit& unit, int32_t baseType, float speed = 4.0f)
    {
        auto* d = new CDivision;
        d->base_type = baseType;
        d->max_speed = speed;
        d->organisation = 30.0f;
        unit.divisions.AddTail(d);
        return d;
    }
    CProvince* provinces = nullptr;
};

}  // namespace qvtest
