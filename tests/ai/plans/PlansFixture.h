// A small sea world for the force plans: a home coast, a sea zone and an enemy island, a King and
// the requests the plans send.
#pragma once
#include <cstdint>
#include <vector>

#include "ai/AIKing.h"
#include "ai/AgentWorldFixture.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "support/TestProvinces.h"

namespace qvtest {

struct CRoutedRequest {
    uint16_t type;
    CObjectId unit;
    uint32_t value;
    uint32_t flag;
    bool operator==(const CRoutedRequest&) const = default;
};

inline std::vector<CRoutedRequest> RoutedRequests;

inline void RecordRequest(const CKVEvent& e)
{
    const uint16_t t = e.GetType();
    if (t == _CKVEVT_UNITMOVE_ADD_DEST_)
        RoutedRequests.push_back({t, e.GetId(14), e.GetU16(20), e.GetU8(22)});
    else if (t == _CKVEVT_REQUEST_MERGE_)
        RoutedRequests.push_back({t, e.GetId(14), e.GetId(20).id, 0});
}

/** Provinces: 1 and 2 home coast (2 a port on sea 3), 3 sea, 4 the enemy island, 5 alone. */
class PlansFixture : public AgentWorldFixture {
protected:
    void SetUp() override
    {
        ResetObjectRegistries(CObjectId(), 0);
        RoutedRequests.clear();
        RouteObserver = RecordRequest;
        MakeProvinces(6);
        Sea(3);
        Link(1, 2);
        Link(2, 3);
        Link(3, 4);
        home = Country(1);
        enemy = Country(2);
        Hold(1, home);
        Hold(2, home);
        Hold(5, home);
        Hold(4, enemy);
        War(home, enemy);
        home->capital = 1;
        P(2).sea_zone = 3;
        P(2).coastal = P(4).coastal = 1;
        P(4).beach = 1;
        for (int32_t i : {1, 2, 4, 5})
            qvtest::OwnBuilding(P(i), kBuildingInfrastructure).current_size = 1.0f;
        BuildProvinceGraph();
        king = new CAIKing(home);
        king->AssignNewId();
        king->active = 1;
    }
    CLandUnit* Army(int32_t where, int32_t divisions = 1, CCountry* owner = nullptr)
    {
        return Placed<CLandUnit>(owner ? owner : home, where, divisions);
    }
    CNavalUnit* Transports(int32_t where, int32_t divisions)
    {
        return Placed<CNavalUnit>(home, where, divisions, kDivisionBaseTransport);
    }
    /** The started plan, a child of the King. */
    template <typename T>
    T* Child(T* plan)
    {
        plan->SetParent(king);
        king->AddChild(plan);
        return plan;
    }

    CCountry* home = nullptr;
    CCountry* enemy = nullptr;
    CAIKing* king = nullptr;
};

}  // namespace qvtest
