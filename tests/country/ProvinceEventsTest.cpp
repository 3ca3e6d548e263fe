// A province changing hands through the country's control, owner and gift events, on the host
// and on a client.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/GameServer.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/diplomacy/Treaty.h"
#include "country/war/War.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/Scheduler.h"
#include "gamescreen/GameMessages.h"
#include "gamescreen/HumanCountry.h"
#include "support/PostedMessages.h"
#include "map/Construction.h"
#include "map/PortUnitHolder.h"
#include "map/Province.h"
#include "map/ProvinceGraph.h"
#include "map/WorldMap.h"
#include "net/DirectPlaySession.h"
#include "net/NetworkInterface.h"
#include "units/BareUnitWorld.h"
#include "units/Unit.h"

namespace {

// Drives the country's province events end to end: Send routes one event to a country at once, and
// the test then reads the province, the war and the log of events. The recording server and
// countries copy what reaches them into ProvHeard; the countries go on to run the real handler,
// while the server only listens. SetUp builds a fresh world and TearDown dismantles it, both
// through globals. Where a test compares host and client, PlayAs must come before Send, since it
// empties the log and switches the role. Each pass or case in a loop works on its own province,
// because the earlier one has already changed hands.
struct CProvHeard {
    uint16_t type;
    uint32_t where;  // the country, or 0 for the game server
    std::vector<uint8_t> data;
    // The offset counts from the start of the copied event data. An offset past the end throws
    // from at(), so a record that is too short fails the test there.
    uint32_t U32(int at) const { return ReadLE32(&data.at(at)); }
};
std::vector<CProvHeard> ProvHeard;

void ProvRecord(uint32_t where, CKVEvent* event)
{
    // The bytes are copied, so an entry stays readable whatever becomes of the event afterwards.
    ProvHeard.push_back({event->GetType(), where, std::vector<uint8_t>(event->data, event->data + event->GetDataSize())});
}

struct CProvRecordingServer : CGameServer {
    // The base handler is not called, so a request to the server is logged but never carried out.
    // Whatever the request was about is still in place when the test looks at it.
    int32_t HandleEvent(CKVEvent* event) override
    {
        ProvRecord(0, event);
        return 0;
    }
};

struct CProvRecordingCountry : CCountry {
    using CCountry::CCountry;
    // Logs first and handles second, so an event raised from inside the handler stands after the
    // one that caused it.
    int32_t HandleEvent(CKVEvent* event) override
    {
        ProvRecord(GetIndex(), event);
        return CCountry::HandleEvent(event);
    }
};

// Nonzero ids matter to the log, where 0 stands for the game server.
constexpr uint32_t kTaker = 20, kHolder = 21, kThirdOwner = 22;
constexpr int32_t kProvinces = 8;

class ProvinceEventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProvHeard.clear();
        // The provinces are numbered 0 to 7. The array belongs to the fixture, and TearDown
        // deletes it.
        provinces = qvtest::BeginBareUnitWorld(server, &session, CGameDate(0, 0, 0, 1940), uint32_t(kProvinces));
        for (uint32_t i : {kTaker, kHolder, kThirdOwner, kRebelCountryId}) {
            CountryTable[i] = new CProvRecordingCountry(i);
            CountryTable[i]->diplomacy->SetOwner(i);
        }
        // GameConstants is global and outlives the test, so the old value is kept for TearDown.
        // The 30 set here is the ceiling that cuts a given province's revolt risk of 45 down to
        // 30.
        savedCeiling = GameConstants.economy.value[43];
        GameConstants.economy.value[43] = 30.0f;
        qvtest::PostedMessages().clear();
    }
    void TearDown() override
    {
        Scheduler.DeleteAll();
        DestroyProvinceGraph();
        GlobalData.wars.DeleteAll();
        // The loop takes each slot by reference so that the table itself is nulled. It also frees
        // a country that a test has put in place of the one from SetUp.
        for (CCountry*& country : CountryTable) {
            delete country;
            country = nullptr;
        }
        for (CProvince* p = provinces; p < provinces + kProvinces; ++p)
            p->units.RemoveAll();
        delete[] provinces;
        ProvinceArray = nullptr;
        ProvinceCount = 0;
        // The treaties are deleted by hand before RemoveAll drops the list nodes that point to
        // them.
        for (auto* n = GlobalData.treaties.head; n; n = n->next)
            delete n->value;
        GlobalData.treaties.RemoveAll();
        GameConstants.economy.value[43] = savedCeiling;
        delete GameTimer;
        GameTimer = nullptr;
        // The session and the server are members of the fixture, so these globals are only
        // cleared, not deleted.
        DirectPlaySession = nullptr;
        GameServer = nullptr;
        // PlayAs allocates this for a client. For a test that never plays one, deleting a null
        // pointer does nothing.
        delete NetworkInterface;
        NetworkInterface = nullptr;
        FreeObjectRegistries();
    }

    CCountry& C(uint32_t i) { return *CountryTable[i]; }
    CProvince& P(uint32_t i) { return provinces[i]; }

    // Stages a province before the event under test. Different owner and controller make it an
    // occupied one, as in Hold(2, kThirdOwner, kHolder).
    void Hold(uint32_t province, uint32_t owner, uint32_t controller)
    {
        P(province).SetOwnerQuiet(&C(owner));
        P(province).SetControllerQuiet(&C(controller));
    }

    /** A war with the first country attacking the second. */
    CWar* War(uint32_t attacker, uint32_t defender)
    {
        auto* war = new CWar(NewDynamicId());
        war->CreateSides();
        war->attackers->members.AddTail(attacker);
        war->defenders->members.AddTail(defender);
        // From here the global list holds the war, and its DeleteAll frees it.
        GlobalData.wars.AddTail(war);
        // The war is flagged in both directions, one entry per side. A test that ends it by hand
        // has to clear both.
        C(attacker).diplomacy->relations[defender].at_war = 1;
        C(defender).diplomacy->relations[attacker].at_war = 1;
        return war;
    }

    // The province must already have its port_units. The fleet is entered in three places that
    // have to agree: its own province field, the owner's unit list and the port's holder.
    CUnit* FleetInPort(uint32_t owner, uint32_t province)
    {
        auto* fleet = new CNavalUnit(&C(owner));
        fleet->AssignNewId();
        fleet->province = province;
        C(owner).units.AddTail(fleet);
        P(province).port_units->AddUnit(fleet);
        return fleet;
    }

    // The province id goes at offset 14 and the quiet flag at 18. The event is routed immediately,
    // so the caller can check the outcome on its next line.
    void Send(uint16_t type, uint32_t receiver, uint32_t province, uint8_t quiet = 0)
    {
        auto* event = new CKVEvent20(type, C(receiver).GetId());
        event->SetU32(14, province);
        event->SetU8(18, quiet);
        RouteEventNow(event);
    }

    /** The session as the host, or as a client of two players; nothing heard yet. */
    void PlayAs(bool host)
    {
        ProvHeard.clear();
        session.isHost = host ? 1 : 0;
        if (!host) {
            // Call PlayAs(false) no more than once in a test, since TearDown frees only the
            // interface the global points to at the end.
            NetworkInterface = new CNetworkInterface(0);
            session.playerCount = 2;
        }
    }

    // Returns copies in order of arrival, so a test can check both how many events came and which
    // came first.
    std::vector<CProvHeard> Heard(uint16_t type) const
    {
        std::vector<CProvHeard> out;
        for (const CProvHeard& h : ProvHeard)
            if (h.type == type)
                out.push_back(h);
        return out;
    }

    CProvRecordingServer server;
    CDirectPlaySession session;
    CProvince* provinces = nullptr;
    float savedCeiling = 0.0f;
};

TEST_F(ProvinceEventsTest, APortWithTwoFleetsIsTakenOverOnTheHostOnly)
{
    for (bool host : {true, false}) {
        SCOPED_TRACE(host);
        PlayAs(host);
        const uint32_t port = host ? 3 : 4;
        Hold(port, kHolder, kHolder);
        P(port).port_units = new CPortUnitHolder(6);
        const CUnit* first = FleetInPort(kHolder, port);
        const CUnit* second = FleetInPort(kHolder, port);
        CWar* war = War(kTaker, kHolder);
        // Five hours pass after the war is made, so an end date equal to today cannot be mistaken
        // for one set at its creation.
        GameTimer->date.AddHours(5);

        Send(_CKVEVT_PROVCHANGECONTROL_, kTaker, port);
        EXPECT_EQ(P(port).controller, &C(kTaker));
        EXPECT_EQ(war->end_date.TotalHours(), Today().TotalHours());
        const std::vector<CProvHeard> takeovers = Heard(_CKVEVT_PORT_TAKEOVER_);
        const std::vector<CProvHeard> orders = Heard(_CKVEVT_UNITMOVE_ADD_DEST_);
        if (host) {
            ASSERT_EQ(takeovers.size(), 1u);
            // The notice goes to the country that lost the port. The port and the taker travel
            // inside it, at offsets 14 and 18.
            EXPECT_EQ(takeovers[0].where, kHolder);
            EXPECT_EQ(takeovers[0].U32(14), port);
            EXPECT_EQ(takeovers[0].U32(18), kTaker);
            // One order for each fleet, in the order in which the fleets entered the port.
            ASSERT_EQ(orders.size(), 2u);
            // Copies: the ids sit unaligned in the packed record.
            const uint32_t firstId = first->GetId().id, secondId = second->GetId().id;
            EXPECT_EQ(orders[0].U32(16), firstId);
            EXPECT_EQ(orders[1].U32(16), secondId);
            EXPECT_EQ(orders[0].data.at(20), 6);
        } else {
            EXPECT_TRUE(takeovers.empty());
            EXPECT_TRUE(orders.empty());
        }
        // The second pass declares the same war again, so the first one and both of its flags must
        // be gone.
        GlobalData.wars.DeleteAll();
        C(kTaker).diplomacy->relations[kHolder].at_war = C(kHolder).diplomacy->relations[kTaker].at_war = 0;
    }
}

// The taking asks the game server to cancel the province's orders once: from the host, whose
// results reach the clients, never from a client, whose request the host would refuse.
TEST_F(ProvinceEventsTest, OnlyTheHostAsksToCancelATakenProvincesOrders)
{
    for (bool host : {true, false}) {
        SCOPED_TRACE(host);
        PlayAs(host);
        const uint32_t where = host ? 3 : 4;
        Hold(where, kHolder, kHolder);
        auto* order = new CConstruction;
        order->AssignNewId();
        P(where).constructions.AddTail(order);
        War(kTaker, kHolder);

        Send(_CKVEVT_PROVCHANGECONTROL_, kTaker, where);
        EXPECT_EQ(P(where).controller, &C(kTaker));
        const std::vector<CProvHeard> cancels = Heard(_CKVEVT_REQUEST_CANCEL_CONSTRUCTION_);
        if (host) {
            // The order's id sits unaligned in its packed record: compare a copy.
            const uint32_t orderId = order->GetId().id;
            ASSERT_EQ(cancels.size(), 1u);
            EXPECT_EQ(cancels[0].U32(16), orderId);
        } else {
            EXPECT_TRUE(cancels.empty());
        }
        // The recording server cancels nothing, so the order is still listed. It is taken off the
        // list before it is deleted, or the province would keep a dangling pointer.
        P(where).constructions.RemoveAll();
        delete order;
        GlobalData.wars.DeleteAll();
        C(kTaker).diplomacy->relations[kHolder].at_war = C(kHolder).diplomacy->relations[kTaker].at_war = 0;
    }
}

TEST_F(ProvinceEventsTest, WhoTakesControl)
{
    // The rebels hand an occupied province back to its owner, and keep one its owner held.
    Hold(2, kThirdOwner, kHolder);
    Send(_CKVEVT_PROVCHANGECONTROL_, kRebelCountryId, 2);
    EXPECT_EQ(P(2).controller, &C(kThirdOwner));
    Hold(3, kThirdOwner, kThirdOwner);
    Send(_CKVEVT_PROVCHANGECONTROL_, kRebelCountryId, 3);
    EXPECT_EQ(P(3).controller, &C(kRebelCountryId));
    // Without a war nobody's port is taken over.
    EXPECT_TRUE(Heard(_CKVEVT_PORT_TAKEOVER_).empty());
}

TEST_F(ProvinceEventsTest, TheMapIsRecolouredOnlyWhereAPlayerLooksAtIt)
{
    // No screen at all, a player's country, and the headless game's observer outside the table.
    CHumanCountry* const before = HumanCountry;
    auto* observer = new CHumanCountry();
    auto* player = new CHumanCountry(kHolder);
    // The recording country is freed before its slot is overwritten. The player then belongs to
    // the table and TearDown deletes it, which is why only the observer is deleted here.
    delete CountryTable[kHolder];
    CountryTable[kHolder] = player;
    player->diplomacy->SetOwner(kHolder);
    struct Case {
        CHumanCountry* viewer;
        int32_t recolorings;
    };
    uint32_t province = 2;
    for (const Case& c : {Case{nullptr, 1}, Case{player, 1}, Case{observer, 0}}) {
        HumanCountry = c.viewer;
        Hold(province, kHolder, kHolder);
        // MapRecolorings is a running total, so each case compares it with its value just before
        // the event.
        const int32_t start = MapRecolorings;
        Send(_CKVEVT_PROVCHANGECONTROL_, kTaker, province);
        EXPECT_EQ(P(province).controller, &C(kTaker));
        EXPECT_EQ(MapRecolorings - start, c.recolorings) << "province " << province;
        ++province;
    }
    // The global is put back before the observer goes, so it never points to a deleted country.
    HumanCountry = before;
    delete observer;
}

TEST_F(ProvinceEventsTest, TheQuietFlagSkipsOnlyTheCaptureEffects)
{
    for (uint8_t quiet : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(quiet);
        const uint32_t id = quiet ? 5 : 4;
        Hold(id, kHolder, kHolder);
        // The oil shows whether the capture effects ran: 5 falls to 0 in a plain taking and stays
        // 5 in a quiet one. Control passes in both.
        P(id).base_oil = 5.0f;
        Send(_CKVEVT_PROVCHANGECONTROL_, kTaker, id, quiet);
        EXPECT_EQ(P(id).controller, &C(kTaker));
        EXPECT_EQ(P(id).base_oil, quiet ? 5.0f : 0.0f);
    }
}

TEST_F(ProvinceEventsTest, AGivenProvinceKeepsItsHistoryAnOwnedOneStartsAfresh)
{
    struct Case {
        float risk;
        bool core;
        float expected;
    };
    const CGameDate since(0, 3, 2, 1938);
    uint32_t id = 1;
    // A risk of 12 lies under the ceiling of 30 and is kept, 45 is cut to 30, and 45 in a core
    // province of the taker drops to 0. The nationalism date survives in all three.
    for (const Case& c : {Case{12.0f, false, 12.0f}, Case{45.0f, false, 30.0f}, Case{45.0f, true, 0.0f}}) {
        SCOPED_TRACE(c.risk);
        Hold(id, kHolder, kHolder);
        P(id).revolt_risk = c.risk;
        P(id).nationalism_date = since;
        if (c.core)
            C(kTaker).core_provinces.AddTail(id);
        Send(_CKVEVT_PROVGIVEN_, kTaker, id);
        EXPECT_EQ(P(id).owner, &C(kTaker));
        EXPECT_EQ(P(id).controller, &C(kTaker));
        EXPECT_EQ(P(id).revolt_risk, c.expected);
        EXPECT_EQ(P(id).nationalism_date.TotalHours(), since.TotalHours());
        ++id;
    }
    Hold(5, kHolder, kHolder);
    P(5).revolt_risk = 12.0f;
    P(5).nationalism_date = since;
    // A change of owner, unlike a gift, clears even a risk below the ceiling and resets the
    // nationalism date to the default one.
    Send(_CKVEVT_PROVCHANGEOWNER_, kTaker, 5);
    EXPECT_EQ(P(5).owner, &C(kTaker));
    EXPECT_EQ(P(5).revolt_risk, 0.0f);
    EXPECT_EQ(P(5).nationalism_date.TotalHours(), CGameDate().TotalHours());
    // Owned already: nothing changes.
    P(5).revolt_risk = 3.0f;
    Send(_CKVEVT_PROVCHANGEOWNER_, kTaker, 5);
    Send(_CKVEVT_PROVGIVEN_, kTaker, 5);
    EXPECT_EQ(P(5).revolt_risk, 3.0f);
}

TEST_F(ProvinceEventsTest, ProvinceZeroOrTheCountChangesNothing)
{
    // Province 0 gets an owner so that the last check can show it kept him.
    Hold(0, kHolder, kHolder);
    // Valid ids run from 1 to 7: 0 is no province, 8 is the first past the end, and 0xFFFFFFFF is
    // what -1 becomes when unsigned.
    for (uint32_t id : {0u, uint32_t(kProvinces), 0xFFFFFFFFu})
        for (uint16_t type : {uint16_t(_CKVEVT_PROVCHANGECONTROL_), uint16_t(_CKVEVT_PROVCHANGEOWNER_),
                              uint16_t(_CKVEVT_PROVGIVEN_)}) {
            Send(type, kTaker, id);
            EXPECT_TRUE(C(kTaker).owned_provinces.IsEmpty());
            EXPECT_TRUE(C(kTaker).controlled_provinces.IsEmpty());
        }
    EXPECT_EQ(P(0).owner, &C(kHolder));
}

}  // namespace
