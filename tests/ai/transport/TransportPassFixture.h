// A small sea world for the transport minister: a home coast with two ports on one sea zone, an
// enemy coast across a second sea zone, a King with its transport minister, the requests routed and
// the invasion log of the test's own folder.
#pragma once
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "ai/AIKing.h"
#include "ai/AgentWorldFixture.h"
#include "ai/transport/TransportMinister.h"
#include "combat/GameServer.h"
#include "combat/UnitServer.h"
#include "database/GlobalData.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "map/PortUnitHolder.h"
#include "support/TempDir.h"
#include "support/TestProvinces.h"

namespace qvtest {

struct CTransportRequest {
    uint16_t type;
    CObjectId receiver;
    uint16_t size;
    CObjectId first;   // at byte 14
    CObjectId second;  // at byte 20
    uint32_t province; // the add-destination's province at byte 20
};

inline std::vector<CTransportRequest> TransportRequests;

inline void RecordTransportRequest(const CKVEvent& e)
{
    const uint16_t t = e.GetType();
    if (t == _CKVEVT_LOAD_ON_SHIP_ || t == _CKVEVT_UNITMOVE_ADD_DEST_)
        TransportRequests.push_back({t, e.GetReceiver(), e.GetDataSize(), e.GetId(14), e.GetId(20), e.GetU16(20)});
}

/** A division whose strength estimate is fixed, for the landing scores. */
class CFixedValueDivision : public CLandDivision {
public:
    explicit CFixedValueDivision(float v) : value(v) {}
    float GetCombatValue(bool, bool, uint32_t, bool) override { return value; }
    float value;
};

/** Provinces: 1 the home staging port and 3 a second home port, both on sea 10; 2 home inland;
 *  sea 11 off the enemy coast: 5 the target, 6 beside it, 8 beside 6, 9 beside 8, all beaches on
 *  sea 11, and 7 inland behind 5. At war with the enemy. */
class TransportPassFixture : public AgentWorldFixture {
protected:
    void SetUp() override
    {
        previous = std::filesystem::current_path();
        // A parameterised test's name holds a slash: one folder, not a parent left behind.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        folder = std::filesystem::temp_directory_path() /
                 ("qv-transport-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" + name);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        // A log some earlier test left open would write into that test's folder, not this one.
        CloseInvasionLog();
        ResetObjectRegistries(CObjectId(), 0);
        TransportRequests.clear();
        RouteObserver = RecordTransportRequest;
        // The requests are carried out as on the host.
        GameServer = &gameServer;
        GlobalData.unitServer = &unitServer;
        GameTimer = new CGameTimer;
        GameTimer->date = CGameDate(6, 10, 3, 1941);
        MakeProvinces(12);
        Sea(10);
        Sea(11);
        Link(1, 2);
        Link(1, 3);
        Link(1, 10, kConnectionSea);
        Link(3, 10, kConnectionSea);
        Link(10, 11);
        for (int32_t i : {5, 6, 8, 9})
            Link(i, 11, kConnectionSea);
        Link(5, 6);
        Link(5, 7);
        Link(6, 8);
        Link(8, 9);
        for (int32_t i = 1; i <= 9; ++i)
            Place(i, i * 10, 0);
        home = Country(1);
        enemy = Country(2);
        for (int32_t i : {1, 2, 3})
            Hold(i, home);
        for (int32_t i : {5, 6, 7, 8, 9})
            Hold(i, enemy);
        War(home, enemy);
        home->capital = 2;
        for (int32_t i : {1, 3})
            P(i).SetPort(10);
        for (int32_t i : {5, 6, 8, 9}) {
            P(i).SetPort(11);
            P(i).coastal = 1;
            P(i).beach = 1;
        }
        P(1).coastal = P(3).coastal = 1;
        for (int32_t i = 1; i <= 9; ++i)
            OwnBuilding(P(i), kBuildingInfrastructure).current_size = 1.0f;
        // Naval distances grow with the difference of the ids: port 3 lies nearer 1 than sea 10.
        NavalDistanceSize = 12;
        NavalDistanceTable.assign(size_t(12 * 12), 0.0f);
        for (int32_t a = 0; a < 12; ++a) {
            P(a).naval_index = a;
            for (int32_t b = 0; b < 12; ++b)
                NavalDistanceTable[size_t(a * 12 + b)] = 10.0f * float(a > b ? a - b : b - a);
        }
        BuildProvinceGraph();
        king = new CAIKing(home);
        king->AssignNewId();
        king->active = 1;
        minister = new AITransportMinister(king);
        minister->SetParent(king);
        minister->AssignNewId();
        king->AddChild(minister);
        king->transport_minister = minister;
        minister->Start();
    }
    void TearDown() override
    {
        CloseInvasionLog();
        delete king;
        Scheduler.DeleteAll();
        GlobalData.unitServer = nullptr;
        NavalDistanceTable.clear();
        NavalDistanceSize = 0;
        GameServer = nullptr;
        delete GameTimer;
        GameTimer = nullptr;
        AgentWorldFixture::TearDown();
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }
    CLandUnit* Army(int32_t where, int32_t divisions, CCountry* owner = nullptr)
    {
        auto* u = Placed<CLandUnit>(owner ? owner : home, where, divisions);
        for (CLinkedListNode<CDivision*>* n = u->divisions.head; n; n = n->next) {
            n->value->unit = u;
            n->value->owner = u->GetOwner();
            n->value->max_speed = 4.0f;
            n->value->AssignNewId();
        }
        return u;
    }
    /** An army the minister carries to the target, gathering first in the staging port when one is given. */
    CLandUnit* Cargo(int32_t where, int32_t divisions, int32_t target, int32_t staging)
    {
        CLandUnit* army = Army(where, divisions);
        EXPECT_TRUE(minister->AssignArmy(army));
        AITransportMinister::SetTransportFields(army, staging, target, 0);
        return army;
    }
    CNavalUnit* Transports(int32_t where, int32_t divisions)
    {
        auto* f = Placed<CNavalUnit>(home, where, divisions, kDivisionBaseTransport);
        for (CLinkedListNode<CDivision*>* n = f->divisions.head; n; n = n->next) {
            n->value->unit = f;
            n->value->owner = home;
            n->value->max_speed = 10.0f;
            n->value->AssignNewId();
        }
        f->base = static_cast<uint32_t>(where);
        if (where > 0 && P(where).port_units)
            P(where).port_units->units.AddTail(f);
        return f;
    }
    CNavalUnit* MinisterTransports(int32_t where, int32_t divisions)
    {
        CNavalUnit* f = Transports(where, divisions);
        EXPECT_TRUE(minister->TakeFleet(f, false));
        return f;
    }
    /** The invasion log's lines so far. */
    std::string Log() const { return ReadFile("invasions.txt"); }
    static int32_t Count(const CUnit* u) { return u->divisions.GetCount(); }

    CGameServer gameServer;
    UnitServer unitServer;
    CCountry* home = nullptr;
    CCountry* enemy = nullptr;
    CAIKing* king = nullptr;
    AITransportMinister* minister = nullptr;
    std::filesystem::path previous;
    std::filesystem::path folder;
};

}  // namespace qvtest
