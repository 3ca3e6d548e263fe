// The game server's own requests on the host: what each request sends, and the requests it drops.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/TestBattles.h"

#include "combat/Battles.h"
#include "combat/GameServer.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "engine/NetworkEvent.h"
#include "engine/Scheduler.h"
#include "map/Construction.h"
#include "map/Convoy.h"
#include "map/Province.h"
#include "net/DirectPlaySession.h"
#include "scenario/GameSession.h"
#include "units/BareUnitWorld.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

// One message as it went out, without its first two bytes. The offsets read here therefore match
// those the tests give to SetId and SetU32: type at 0, receiver at 8, contents from 14 on. An id
// takes six bytes, a 16-bit kind and then a 32-bit number.
struct CSent {
    std::vector<uint8_t> data;
    uint16_t Type() const { return ReadLE16(data.data()); }
    CObjectId Receiver() const { return CObjectId(ReadLE16(&data[8]), ReadLE32(&data[10])); }
    // The checked at() makes a message that ends before this offset throw, which fails the test
    // rather than reading past the buffer.
    uint32_t U32(int at) const { return ReadLE32(&data.at(at)); }
    uint16_t U16(int at) const { return ReadLE16(&data.at(at)); }
    CObjectId Id(int at) const { return CObjectId(ReadLE16(&data.at(at)), ReadLE32(&data.at(at + 2))); }
};

// Stands in for the network: a message is recorded and reported as delivered, so nothing leaves
// the process.
struct CSentSession : CDirectPlaySession {
    bool SendToAll(uint16_t length, const uint8_t* message) override
    {
        // The bytes are copied, since the buffer belongs to the caller; skipping two of them
        // shifts the offsets to those CSent reads.
        sent.push_back({std::vector<uint8_t>(message + 2, message + length)});
        return true;
    }
    std::vector<CSent> sent;
};

// Hears its results and carries none out: the unit handlers would delete the fixture's units.
struct CHearingCountry : CCountry {
    using CCountry::CCountry;
    // Results addressed to a country thus change nothing here, and a test can go on using a unit
    // or convoy after its disband or cancel was sent. Results addressed to a convoy don't pass
    // through this class and do take effect.
    int32_t HandleEvent(CKVEvent*) override { return 0; }
};

class UnitRequestsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        provinces = qvtest::BeginBareUnitWorld(server, &session, CGameDate(0, 0, 0, 1940), kProvinces);
        for (uint32_t i : {1u, 2u})
            CountryTable[i] = new CHearingCountry(i);
    }
    void TearDown() override
    {
        // The convoys were built on countries of this world, so they are destroyed while it still
        // stands.
        convoys.clear();
        qvtest::EndBareUnitWorld(provinces, kProvinces);
    }

    // Builds a unit of class T with divisionCount fresh divisions and enters it in the province's
    // and the owner's lists. All units share province 3, so place never tells two of them apart in
    // a merge. A count of 0 gives an army that serves only for its id.
    template <typename T>
    T* Unit(uint32_t owner, int32_t divisionCount)
    {
        T* unit = new T(CountryTable[owner]);
        // Requests name units by id and not by pointer, so the unit needs one before a test can
        // ask for anything.
        unit->AssignNewId();
        unit->province = 3;
        provinces[3].units.AddTail(unit);
        CountryTable[owner]->units.AddTail(unit);
        for (int32_t i = 0; i < divisionCount; ++i) {
            auto* d = new CDivision;
            d->AssignNewId();
            unit->divisions.AddTail(d);
        }
        return unit;
    }

    // The fixture owns the convoy; the vector may grow, but it moves only the owning pointers, so
    // the returned pointer stays good until TearDown. The convoy is not entered in the country's
    // own list: a test that needs it there adds it, and takes it out again.
    CConvoy* Convoy(uint32_t owner)
    {
        convoys.push_back(std::make_unique<CConvoy>(CountryTable[owner]));
        convoys.back()->AssignNewId();
        return convoys.back().get();
    }

    // Flushes the scheduler and hands over what was sent since the last call. Messages a test
    // doesn't collect turn up in its next check, so a check for silence needs the earlier ones
    // drained first.
    std::vector<CSent> Sent()
    {
        Scheduler.FlushOutgoing();
        std::vector<CSent> out = std::move(session.sent);
        // A moved-from vector is valid but its contents are unspecified; clearing makes it surely
        // empty for the next messages.
        session.sent.clear();
        return out;
    }

    // Hands the request straight to the server's handler, past the queue and past the sender check
    // of CreateEventFromNetwork. The second id starts at 20 because the first fills 14 to 19. The
    // request lives on the stack, so it is gone when this returns.
    int32_t Request(uint16_t type, const CObjectId& a, const CObjectId& b)
    {
        CKVEvent26G request(type, CObjectId(kKindGameServer, 1));
        request.SetId(14, a);
        request.SetId(20, b);
        return server.HandleUnitRequests(&request);
    }
    // The same path for requests that carry one object and a number: a ship count, a province or a
    // plain value, 32 bits wide at 20.
    int32_t Request(uint16_t type, const CObjectId& a, uint32_t value)
    {
        CKVEvent24B request(type, CObjectId(kKindGameServer, 1));
        request.SetId(14, a);
        request.SetU32(20, value);
        return server.HandleUnitRequests(&request);
    }

    // An event of the type's own class, as the players' machines build it.
    static CKVEvent* Form(uint16_t type, const CObjectId& receiver)
    {
        // The class has to fit the type, because the event is turned into its network form and
        // rebuilt from it. The default covers the convoy requests, which hold an id and a value.
        // The caller owns the event returned.
        switch (type) {
        case _CKVEVT_REQUEST_DISBAND_UNIT_:
        case _CKVEVT_DISBAND_UNIT_: return new CKVEvent32(type, receiver);
        case _CKVEVT_REQUEST_MERGE_: return new CKVEvent26G(type, receiver);
        case _CKVEVT_REQUEST_TRANSFER_OVERLOAD_FIX_:
        case _CKVEVT_TRANSFER_ALL_ARMIES_:
        case _CKVEVT_TRANSFER_ALL_LEADERS_: return new CCatalogueEvent(type, receiver);
        case _CKVEVT_CONVOY_PATH_: return new CConvoyPathEvent(receiver, 1, {2, 3});
        case _CKVEVT_REQUEST_CANCEL_CONSTRUCTION_:
        case _CKVEVT_CANCEL_CONSTRUCTION_: return new CKVEvent24(type, receiver);
        default: return new CKVEvent24B(type, receiver);
        }
    }

    static std::vector<uint16_t> Types(const std::vector<CSent>& sent)
    {
        std::vector<uint16_t> out;
        for (const CSent& s : sent)
            out.push_back(s.Type());
        return out;
    }

    // Valid province values in the requests run from 1 to 7; 0 and 8 are the nearest ones refused.
    static constexpr uint32_t kProvinces = 8;
    CGameServer server;
    CSentSession session;
    CProvince* provinces = nullptr;
    std::vector<std::unique_ptr<CConvoy>> convoys;
};

}  // namespace

TEST_F(UnitRequestsTest, RefusedMergesSendNothing)
{
    CUnit* staying = Unit<CLandUnit>(1, 1);
    CUnit* foreign = Unit<CLandUnit>(2, 1);
    CUnit* fighting = Unit<CLandUnit>(1, 1);
    CUnit* fleet = Unit<CNavalUnit>(1, 1);
    CUnit* doomed = Unit<CLandUnit>(1, 1);
    // The battle is local to the test while the units last until TearDown, so the fighting unit is
    // taken out again at the end, before the battle is destroyed.
    Landcombat battle(nullptr, CObjectId());
    PutInBattle(battle, fighting);
    doomed->deleting = 1;

    struct Case {
        const char* what;
        CUnit* into;
        CUnit* from;
        // What the handler returns. An accepted merge returns 0 as well, so 0 alone doesn't show a
        // refusal; the check that nothing was sent does.
        int32_t result;
    };
    // Rules that concern either unit are tried with the roles swapped too, so a check made on only
    // one side would show up.
    const Case cases[] = {
        {"different owners", staying, foreign, 0},
        {"dissolved unit in battle", staying, fighting, 0},
        {"staying unit in battle", fighting, staying, 0},
        {"a unit with itself", staying, staying, 0},
        {"a fleet into an army", staying, fleet, 0},
        {"an army into a fleet", fleet, staying, 0},
        {"a missing unit", staying, nullptr, 0},
        {"being deleted", staying, doomed, 3},
        {"being deleted, staying", doomed, staying, 3},
    };
    for (const Case& c : cases) {
        // A null unit is asked for by an id that belongs to no object of this world.
        EXPECT_EQ(Request(_CKVEVT_REQUEST_MERGE_, c.into->GetId(), c.from ? c.from->GetId() : CObjectId(4712, 999)),
                  c.result)
            << c.what;
        EXPECT_TRUE(Sent().empty()) << c.what;
    }
    // A disband of a unit in battle is dropped too.
    EXPECT_EQ(Request(_CKVEVT_REQUEST_DISBAND_UNIT_, fighting->GetId(), 0u), 0);
    EXPECT_TRUE(Sent().empty());
    TakeOutOfBattle(battle, fighting);
}

TEST_F(UnitRequestsTest, MergeMovesEachDivisionThenLeadersArmiesAndDisbands)
{
    CUnit* staying = Unit<CLandUnit>(1, 1);
    CUnit* dissolved = Unit<CLandUnit>(1, 3);
    std::vector<CObjectId> divisions;
    // The ids are noted in list order, the order in which the divisions are expected to be sent.
    for (auto* n = dissolved->divisions.head; n; n = n->next)
        divisions.push_back(n->value->GetId());

    EXPECT_EQ(Request(_CKVEVT_REQUEST_MERGE_, staying->GetId(), dissolved->GetId()), 0);
    const std::vector<CSent> sent = Sent();
    // The order matters: divisions, leaders and armies are moved while the dissolved unit still
    // exists, and its disband comes last.
    EXPECT_EQ(Types(sent), (std::vector<uint16_t>{_CKVEVT_ADD_DIVISION_, _CKVEVT_ADD_DIVISION_, _CKVEVT_ADD_DIVISION_,
                                                  _CKVEVT_TRANSFER_ALL_LEADERS_, _CKVEVT_TRANSFER_ALL_ARMIES_,
                                                  _CKVEVT_DISBAND_UNIT_}));
    // Stops the test on a wrong count, since the lines below index up to sent[5].
    ASSERT_EQ(sent.size(), 6u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sent[i].Receiver(), CObjectId(kKindCountry, 1));
        EXPECT_EQ(sent[i].Id(14), staying->GetId());
        EXPECT_EQ(sent[i].Id(20), divisions[i]);
    }
    // The two ids change places here: the transfers name the dissolved unit first and the staying
    // one second, while the division messages have the staying unit first.
    for (size_t i : {3u, 4u}) {
        EXPECT_EQ(sent[i].data.size(), 30u);
        EXPECT_EQ(sent[i].Receiver(), CObjectId(kKindCountry, 1));
        EXPECT_EQ(sent[i].Id(14), dissolved->GetId());
        EXPECT_EQ(sent[i].Id(20), staying->GetId());
        EXPECT_EQ(sent[i].U32(26), 0u);
    }
    const CSent& disband = sent[5];
    EXPECT_EQ(disband.data.size(), 32u);
    EXPECT_EQ(disband.Id(14), dissolved->GetId());
    EXPECT_EQ(disband.data[20], 1);
    EXPECT_EQ(disband.data[21], 0);
    EXPECT_EQ(disband.U32(22), 0u);
    EXPECT_EQ(disband.Id(26), CObjectId());
}

TEST_F(UnitRequestsTest, ConvoyRequestsAreCheckedOnTheHost)
{
    CConvoy* convoy = Convoy(1);
    // Two escorts to begin with, so the one grant of 3 below must leave 5.
    convoy->escorts = 2;
    CountryTable[1]->escort_pool = 2.9f;
    CountryTable[1]->transport_pool = 5.0f;

    // 2.9 escorts in the pool are two ships; 3.0 are three.
    Request(_CKVEVT_ADD_ESCORTS_, convoy->GetId(), 3u);
    EXPECT_TRUE(Sent().empty());
    CountryTable[1]->escort_pool = 3.0f;
    Request(_CKVEVT_ADD_ESCORTS_, convoy->GetId(), 3u);
    std::vector<CSent> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Type(), _CKVEVT_ADD_ESCORTS_);
    EXPECT_EQ(sent[0].Receiver(), convoy->GetId());
    EXPECT_EQ(sent[0].U32(20), 3u);
    EXPECT_EQ(convoy->escorts, 5);  // carried out here at once

    // Pools from a file: beyond any count (the fuzz find, 1.2e30), not a number, negative; and counts
    // past the signed range the convoy reads.
    struct PoolCase {
        float pool;
        uint32_t count;
        bool sent;
    };
    // A pool that is not a number counts as empty: 0 ships pass, 1 does not. INT32_MAX is the
    // largest count let through; 0x80000000, one more, is refused even though 1.2e30 would cover
    // it. The last pool, 2 to the power 32, is just past what 32 bits hold and must still cover 2
    // ships.
    const PoolCase pools[] = {
        {1.2e30f, 7u, true},           {1.2e30f, uint32_t(INT32_MAX), true}, {1.2e30f, 0x80000000u, false},
        {1.2e30f, 0xFFFFFFFFu, false}, {INFINITY, 3u, true},                 {std::nanf(""), 0u, true},
        {std::nanf(""), 1u, false},    {-5.0f, 1u, false},                   {4294967296.0f, 2u, true},
    };
    for (const PoolCase& p : pools) {
        // Set anew for each case, because a granted request is carried out and changes the pool.
        CountryTable[1]->transport_pool = p.pool;
        Request(_CKVEVT_ADD_TRANSPORTS_, convoy->GetId(), p.count);
        EXPECT_EQ(Sent().size(), p.sent ? 1u : 0u) << p.pool << " " << p.count;
    }
    CountryTable[1]->transport_pool = 5.0f;
    convoy->transports = 0;

    // Removing more than the convoy holds, and province values outside 1 .. count - 1, are refused.
    struct Case {
        uint16_t type;
        uint32_t value;
        bool sent;
    };
    // The rows build on each other. The convoy holds 5 escorts here, so 6 are refused and 5 then
    // empty it. The start 7 and end 2 granted along the way are the ones the route request uses
    // further down. The oil toggle passes with 0 because its value is no province.
    const Case cases[] = {
        {_CKVEVT_REM_ESCORTS_, 6, false},
        {_CKVEVT_REM_ESCORTS_, 5, true},
        {_CKVEVT_ADD_TRANSPORTS_, 6, false},
        {_CKVEVT_CONVOY_SET_START_, 0, false},
        {_CKVEVT_CONVOY_SET_START_, kProvinces, false},
        {_CKVEVT_CONVOY_SET_START_, 0xFFFFFFFFu, false},
        {_CKVEVT_CONVOY_SET_START_, kProvinces - 1, true},
        {_CKVEVT_CONVOY_SET_END_, 0, false},
        {_CKVEVT_CONVOY_SET_END_, 2, true},
        {_CKVEVT_CONVOY_ADD_WAYPOINT_, kProvinces, false},
        {_CKVEVT_CONVOY_ADD_WAYPOINT_, 4, true},
        {_CKVEVT_CONVOY_REM_WAYPOINT_, 0, false},
        {_CKVEVT_CONVOY_TOGGLE_OIL_, 0, true},
    };
    for (const Case& c : cases) {
        Request(c.type, convoy->GetId(), c.value);
        sent = Sent();
        EXPECT_EQ(sent.size(), c.sent ? 1u : 0u) << c.type << " " << c.value;
    }
    // The refused values 0, 8 and 0xFFFFFFFF left no trace; only the granted 7 was stored.
    EXPECT_EQ(convoy->start_province, int32_t(kProvinces - 1));
    EXPECT_EQ(convoy->end_province, 2);

    // The cancel goes to the owner; an id of another kind of object finds no convoy.
    Request(_CKVEVT_CONVOY_CANCEL_, convoy->GetId(), 7u);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Receiver(), CObjectId(kKindCountry, 1));
    EXPECT_EQ(sent[0].Id(14), convoy->GetId());
    EXPECT_EQ(sent[0].U32(20), 7u);
    CUnit* army = Unit<CLandUnit>(1, 0);
    Request(_CKVEVT_CONVOY_CANCEL_, army->GetId(), 7u);
    Request(_CKVEVT_ADD_TRANSPORTS_, army->GetId(), 1u);
    // Provinces 2 and 7 are not linked: no sea route, nothing sent.
    Request(_CKVEVT_CONVOY_REQ_PATH_, convoy->GetId(), 0u);
    EXPECT_TRUE(Sent().empty());
    // Linked, the route goes out with its start first: the catalogue's 28 + 2n bytes.
    provinces[kProvinces - 1].AddNeighbour(2);
    // The link is entered from both sides.
    provinces[2].AddNeighbour(int32_t(kProvinces - 1));
    Request(_CKVEVT_CONVOY_REQ_PATH_, convoy->GetId(), 0u);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Type(), _CKVEVT_CONVOY_PATH_);
    EXPECT_EQ(sent[0].Receiver(), convoy->GetId());
    EXPECT_EQ(sent[0].data.size(), 28u + 2u * 2u);
    EXPECT_EQ(sent[0].U16(20), 1u);
    EXPECT_EQ(sent[0].U16(22), 2u);
    EXPECT_EQ(sent[0].U16(24), kProvinces - 1);
    EXPECT_EQ(sent[0].U16(26), 2u);
}

// Requests that arrive together from a client are checked one by one before the host carries out
// any result (its own copies wait behind them, where a client runs them): each check counts what
// was granted before it, so no count and no pool goes below none.
TEST_F(UnitRequestsTest, RequestsArrivingTogetherCountWhatWasGrantedBefore)
{
    CGameSession game;
    game.gameStarted = 1;
    // The global points at a local object, so it is reset before the test ends. The test uses
    // EXPECT and no ASSERT, so a failed check still reaches that cleanup.
    GameSession = &game;
    CConvoy* first = Convoy(1);
    CConvoy* second = Convoy(1);
    CCountry* owner = CountryTable[1];
    owner->convoys.AddTail(first);
    owner->convoys.AddTail(second);
    first->transports = 5;
    first->escorts = 1;
    owner->transport_pool = 4.0f;
    owner->escort_pool = 0.0f;

    // Queues the whole batch before running any of it, then returns the value at 20 of each
    // message sent. A refused request leaves a gap: asking for 3, 3, 2 of 5 transports yields 3,
    // 2.
    auto arriveTogether = [&](std::initializer_list<std::pair<uint16_t, std::pair<CConvoy*, uint32_t>>> requests) {
        for (const auto& [type, target] : requests) {
            auto* request = new CKVEvent24B(type, CObjectId(kKindGameServer, 1));
            request->SetId(14, target.first->GetId());
            request->SetU32(20, target.second);
            request->network = 0;
            request->local = 1;
            Scheduler.AddReceived(request);
        }
        // Run only once all are queued; run one by one, each result could be carried out before
        // the next check, and the case under test would not arise.
        Scheduler.RunDue();
        std::vector<uint32_t> granted;
        for (const CSent& s : Sent())
            granted.push_back(s.U32(20));
        return granted;
    };

    // 5 transports: 3 is granted, the next 3 would take the convoy to -1, the 2 after it fits.
    EXPECT_EQ(arriveTogether({{_CKVEVT_REM_TRANSPORTS_, {first, 3u}},
                              {_CKVEVT_REM_TRANSPORTS_, {first, 3u}},
                              {_CKVEVT_REM_TRANSPORTS_, {first, 2u}},
                              {_CKVEVT_REM_ESCORTS_, {first, 1u}},
                              {_CKVEVT_REM_ESCORTS_, {first, 1u}}}),
              (std::vector<uint32_t>{3u, 2u, 1u}));
    EXPECT_EQ(first->transports, 0);
    EXPECT_EQ(first->escorts, 0);
    // The 4 in the pool plus the 3 and 2 transports taken off the convoy.
    EXPECT_FLOAT_EQ(owner->transport_pool, 9.0f);
    EXPECT_EQ(first->granted.removedTransports, 0) << "every grant was carried out";

    // One pool for the country's convoys: the second convoy's 6 no longer fit after the first's.
    EXPECT_EQ(arriveTogether({{_CKVEVT_ADD_TRANSPORTS_, {first, 6u}}, {_CKVEVT_ADD_TRANSPORTS_, {second, 6u}},
                              {_CKVEVT_ADD_TRANSPORTS_, {second, 3u}}}),
              (std::vector<uint32_t>{6u, 3u}));
    // Of the pool's 9, the first convoy gets 6, which leaves 3: the second's 6 is refused and its
    // 3 takes the pool to exactly 0.
    EXPECT_EQ(first->transports, 6);
    EXPECT_EQ(second->transports, 3);
    EXPECT_FLOAT_EQ(owner->transport_pool, 0.0f);

    // Carried out, the grants stand in the way of nothing: the ships may go back at once.
    EXPECT_EQ(arriveTogether({{_CKVEVT_REM_TRANSPORTS_, {second, 3u}}}), (std::vector<uint32_t>{3u}));
    EXPECT_EQ(second->transports, 0);
    // The fixture owns these convoys, so the country's list lets go of them before TearDown
    // destroys them.
    owner->convoys.RemoveAll();
    GameSession = nullptr;
}

TEST_F(UnitRequestsTest, DisbandAndConstructionCancelGoToTheCountry)
{
    // Unit and order both belong to country 2, so a result addressed to a fixed country 1 would be
    // noticed.
    CUnit* army = Unit<CLandUnit>(2, 1);
    EXPECT_EQ(Request(_CKVEVT_REQUEST_DISBAND_UNIT_, army->GetId(), 0u), 0);
    CConstruction order;
    order.country = 2;
    order.AssignNewId();
    Request(_CKVEVT_REQUEST_CANCEL_CONSTRUCTION_, order.GetId(), 0u);
    // The id names a real object of the wrong kind, so the request is dropped and only two
    // messages are expected.
    Request(_CKVEVT_REQUEST_CANCEL_CONSTRUCTION_, army->GetId(), 0u);  // not an order
    const std::vector<CSent> sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].Type(), _CKVEVT_DISBAND_UNIT_);
    EXPECT_EQ(sent[0].Receiver(), CObjectId(kKindCountry, 2));
    EXPECT_EQ(sent[1].Type(), _CKVEVT_CANCEL_CONSTRUCTION_);
    EXPECT_EQ(sent[1].Receiver(), CObjectId(kKindCountry, 2));
    EXPECT_EQ(sent[1].Id(14), order.GetId());
    EXPECT_EQ(sent[1].data.size(), 24u);
}

// Tests the gate before the handler: CreateEventFromNetwork yields null for a sender who may not
// send the event.
TEST_F(UnitRequestsTest, OnlyTheOwnerMaySendTheRequestsAndNobodyTheResults)
{
    CUnit* army = Unit<CLandUnit>(1, 1);
    CConvoy* convoy = Convoy(1);
    CConstruction order;
    order.country = 1;
    order.AssignNewId();
    struct Case {
        uint16_t type;
        CObjectId object;
    };
    const Case requests[] = {
        {_CKVEVT_REQUEST_DISBAND_UNIT_, army->GetId()},  {_CKVEVT_REQUEST_MERGE_, army->GetId()},
        {_CKVEVT_REQUEST_TRANSFER_OVERLOAD_FIX_, army->GetId()},
        {_CKVEVT_ADD_ESCORTS_, convoy->GetId()},         {_CKVEVT_CONVOY_SET_START_, convoy->GetId()},
        {_CKVEVT_CONVOY_REQ_PATH_, convoy->GetId()},      {_CKVEVT_CONVOY_TOGGLE_SUPPLIES_, convoy->GetId()},
        {_CKVEVT_CONVOY_CANCEL_, convoy->GetId()},        {_CKVEVT_REQUEST_CANCEL_CONSTRUCTION_, order.GetId()},
    };
    CNetworkSender owner;
    owner.countryId = 1;
    CNetworkSender stranger;
    stranger.countryId = 2;
    for (const Case& c : requests) {
        std::unique_ptr<CKVEvent> request(Form(c.type, CObjectId(kKindGameServer, 0xFFFFFFFFu)));
        // The object at 14 is what ties the request to a country; nothing else set here names the
        // owner.
        request->SetId(14, c.object);
        CNetworkEvent form(*request);
        // The unique_ptr frees an event that is created against expectation. The same form is then
        // accepted from the owner, which shows that the sender and not a malformed message caused
        // the refusal.
        EXPECT_EQ(std::unique_ptr<CKVEvent>(CreateEventFromNetwork(form, stranger)), nullptr) << c.type;
        EXPECT_NE(std::unique_ptr<CKVEvent>(CreateEventFromNetwork(form, owner)), nullptr) << c.type;
    }
    // The results are the host's: the owner's own player cannot send them either.
    for (uint16_t type : {_CKVEVT_DISBAND_UNIT_, _CKVEVT_TRANSFER_ALL_ARMIES_, _CKVEVT_TRANSFER_ALL_LEADERS_,
                          _CKVEVT_CONVOY_PATH_, _CKVEVT_CANCEL_CONSTRUCTION_}) {
        std::unique_ptr<CKVEvent> result(Form(type, CObjectId(kKindCountry, 1)));
        result->SetId(14, army->GetId());
        CNetworkEvent form(*result);
        EXPECT_EQ(std::unique_ptr<CKVEvent>(CreateEventFromNetwork(form, owner)), nullptr) << type;
        CNetworkSender host;
        // Only this flag is set, no country: being the host is enough to send results.
        host.fromHost = true;
        EXPECT_NE(std::unique_ptr<CKVEvent>(CreateEventFromNetwork(form, host)), nullptr) << type;
    }
}
