// The command builders, observed where their events go: the game server's and the countries'
// handlers on this machine, and the messages that leave for the other players.
#include <memory>
#include <gtest/gtest.h>

#include "support/Heard.h"
#include "support/SentMessages.h"
#include "support/TestBattles.h"

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "combat/Combat.h"
#include "combat/GameServer.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/diplomacy/Alliance.h"
#include "country/Country.h"
#include "country/diplomacy/Treaty.h"
#include "country/war/War.h"
#include "database/GlobalData.h"
#include "database/Minister.h"
#include "database/TechTeam.h"
#include "database/UnitDatabase.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "engine/NetworkEvent.h"
#include "engine/Scheduler.h"
#include "gamescreen/GameMessages.h"
#include "support/PostedMessages.h"
#include "map/Construction.h"
#include "map/Convoy.h"
#include "map/Province.h"
#include "map/ProvinceGraph.h"
#include "net/DirectPlaySession.h"
#include "net/NetworkInterface.h"
#include "ui/MessageBox.h"
#include "units/Development.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/Unit.h"

namespace {

using qvtest::CHeard;

// Shared by the game server and the country recorders, so entries from both stand in one list in
// the order of delivery. SetUp empties it, and a test that checks an exact count clears it again
// before its next step.
std::vector<CHeard> Heard;

// The event is turned into a CHeard entry at once, because the tests read Type, Receiver and the
// payload after delivery is over. The pointer is dereferenced, so it must not be null.
void Record(const char* where, CKVEvent* event)
{
    Heard.push_back(qvtest::HeardOf(where, *event));
}

// Answers 0 and carries nothing out. A request that ends here leaves the world as it was, so a
// test that needs the outcome, such as an army aboard its ship, has to set it up by hand.
struct CRecordingServer : CGameServer {
    int32_t HandleEvent(CKVEvent* event) override
    {
        Record("server", event);
        return 0;
    }
};

// Stands in for each country of the fixture. It notes an event and then passes it to the real
// CCountry handler, so that both the message and its effect can be checked. C() casts the table
// entries to this type without a check, so a plain CCountry must not be put into slots 1 to 3.
struct CTestCountry : CCountry {
    using CCountry::CCountry;
    int32_t HandleEvent(CKVEvent* event) override
    {
        // Noted before the handler runs, so events named in notCarriedOut are still counted, and
        // anything the handler routes in turn is listed after the event that caused it.
        Record(("country" + std::to_string(GetIndex())).c_str(), event);
        if (notCarriedOut.count(event->GetType()))
            return 0;
        return CCountry::HandleEvent(event);
    }
    // The flag alone decides the answer: setting CountryControllerKind in a test changes who is
    // told by message box, but not what IsAI returns.
    bool IsAI() const override { return ai; }
    bool ai = false;
    /** Heard only: their handlers would delete the fixture's own units, divisions and brigades. */
    std::set<uint16_t> notCarriedOut;
};

using CRecordingSession = qvtest::CSentMessagesSession;

// Builds a small world for each test: eight provinces, countries 1 to 3, a game clock in 1940 and
// an open session that keeps what is sent. The machine starts as the host; BecomeClient turns it
// into a client. The game reaches all this through globals, so whatever SetUp installs, TearDown
// has to take out again.
class CommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Heard.clear();
        // The registries are reset before the first object is made, so identifiers drawn in one
        // test do not depend on those drawn in the test before.
        ResetObjectRegistries(CObjectId(), 0);
        GameServer = &server;
        session.isOpen = 1;
        session.isHost = 1;
        DirectPlaySession = &session;
        GameTimer = new CGameTimer;
        // Several tests lean on this year: the peace date is expected to be 1940, and ministers
        // and leaders whose last year is 1940 are the ones that retire.
        GameTimer->date = CGameDate(0, 0, 0, 1940);
        // Valid province numbers are 0 to 7. Province 8, used in the test of identifiers outside
        // their tables, is therefore the first one past the end.
        provinces = new CProvince[8];
        for (uint32_t i = 0; i < 8; ++i)
            provinces[i].SetIdentifier(i);
        ProvinceArray = provinces;
        ProvinceCount = 8;
        for (uint32_t i : {1u, 2u, 3u})
            CountryTable[i] = new CTestCountry(i);
        // The message box count and the posted messages are global and would otherwise carry over
        // from an earlier test, spoiling the exact counts checked here.
        MessageBoxesOpened = 0;
        qvtest::PostedMessages().clear();
    }

    void TearDown() override
    {
        // Queued events go first, while the countries they are addressed to still exist.
        Scheduler.DeleteAll();
        DestroyProvinceGraph();
        // A country owns its units and deletes them with itself.
        for (CCountry*& country : CountryTable) {
            delete country;
            country = nullptr;
        }
        // Deleting the countries has deleted their units, so these lists now hold dangling
        // pointers. RemoveAll drops the links without touching the values, which is why the lists
        // are emptied and not walked.
        for (CProvince* p = provinces; p < provinces + 8; ++p)
            p->units.RemoveAll();
        delete[] provinces;
        ProvinceArray = nullptr;
        ProvinceCount = 0;
        // Deleting the value leaves the list node in place, so n->next can still be read; the
        // nodes themselves go with RemoveAll below. Treaties a test has put into GlobalData must
        // therefore be heap objects, and the test must not delete them itself.
        for (auto* n = GlobalData.treaties.head; n; n = n->next)
            delete n->value;
        GlobalData.treaties.RemoveAll();
        // Controller kinds live in a global table. Without this a country made human in one test
        // would still be human in the next, and would open message boxes there.
        for (int32_t& kind : CountryControllerKind)
            kind = kControllerComputer;
        delete OpenMessageBox;
        OpenMessageBox = nullptr;
        delete GameTimer;
        GameTimer = nullptr;
        // Both this pointer and GameServer point at members of the fixture, which is destroyed
        // after TearDown, so neither may keep its value.
        DirectPlaySession = nullptr;
        GameServer = nullptr;
        delete NetworkInterface;
        NetworkInterface = nullptr;
        // Last of all, once the countries and treaties that carry identifiers have been deleted.
        FreeObjectRegistries();
    }

    // Valid for 1 to 3, the slots SetUp fills. For another index the entry is not a CTestCountry
    // made here, and the cast would not notice.
    CTestCountry& C(uint32_t i) { return *static_cast<CTestCountry*>(CountryTable[i]); }

    // What was delivered here, then what left for the network, in order.
    std::vector<CHeard> Delivered() { return Heard; }
    // Flushes the outgoing queue first, since a message may still be waiting there, then hands
    // over the messages sent and forgets them. Each call thus returns just what has left since the
    // call before; calling it and ignoring the result is a way to start from a clean count.
    std::vector<CHeard> Network()
    {
        Scheduler.FlushOutgoing();
        std::vector<CHeard> out;
        for (const auto& m : session.sent)
            out.push_back({"net", m});
        session.sent.clear();
        return out;
    }

    // Call it at most once in a test: each call allocates a new NetworkInterface, and TearDown
    // deletes the one the global points to. From here on requests to the host leave as messages
    // instead of reaching the local server.
    void BecomeClient()
    {
        NetworkInterface = new CNetworkInterface(0);
        session.playerCount = 2;
        session.isHost = 0;
    }

    // The unit is entered both in its province and in its owner's list, as the builders look for
    // it in either. The owner's list is the one that owns it, so a test must not delete the unit.
    // Owner must be 1 to 3 and province 0 to 7.
    template <typename T>
    T* Unit(uint32_t owner, uint32_t province)
    {
        T* unit = new T(CountryTable[owner]);
        unit->AssignNewId();
        unit->province = province;
        provinces[province].units.AddTail(unit);
        CountryTable[owner]->units.AddTail(unit);
        units.push_back(unit);
        return unit;
    }

    // The divisions get a base type but no identifier, which is enough where a builder judges the
    // unit by what it consists of. A test that names a division in an order has to call
    // AssignNewId itself.
    static void AddDivisions(CUnit* unit, int32_t count, int32_t baseType)
    {
        for (int32_t i = 0; i < count; ++i) {
            auto* d = new CDivision;
            d->base_type = baseType;
            unit->divisions.AddTail(d);
        }
    }

    CRecordingServer server;
    CRecordingSession session;
    CProvince* provinces = nullptr;
    std::vector<CUnit*> units;
};

}  // namespace

// Three transports lie in the army's province and the unsuitable ones were added first, so picking
// the first ship found would fail. One is ruled out by its path, one by its battle; the third has
// to be returned.
TEST_F(CommandsTest, LoadOnShipSkipsBusyTransportsAndTellsOnlyTheHuman)
{
    CUnit* army = Unit<CLandUnit>(1, 2);
    AddDivisions(army, 1, 0);
    CUnit* moving = Unit<CNavalUnit>(1, 2);
    AddDivisions(moving, 1, kDivisionBaseTransport);
    // One province left on the path is all that marks this ship as under way; it still stands in
    // province 2 with the army.
    moving->movePath.AddTail(3);
    CUnit* fighting = Unit<CNavalUnit>(1, 2);
    AddDivisions(fighting, 1, kDivisionBaseTransport);
    Landcombat battle(nullptr, CObjectId());
    PutInBattle(battle, fighting);
    CUnit* free = Unit<CNavalUnit>(1, 2);
    AddDivisions(free, 1, kDivisionBaseTransport);

    EXPECT_EQ(C(1).SendLoadOnShip(army), free);
    ASSERT_EQ(Heard.size(), 1u);
    EXPECT_EQ(Heard[0].where, "server");
    EXPECT_EQ(Heard[0].Type(), _CKVEVT_LOAD_ON_SHIP_);
    EXPECT_EQ(Heard[0].Receiver(), kUnitServerId);
    // A header of 14 bytes and two identifiers of 6 bytes each: the army at 14, the ship at 20,
    // the end at 26.
    EXPECT_EQ(Heard[0].data.size(), 26u);
    EXPECT_EQ(Heard[0].Id(14), army->GetId());
    EXPECT_EQ(Heard[0].Id(20), free->GetId());
    EXPECT_TRUE(Network().empty());  // the host decides at once

    // The free ship is full now that it carries the army.
    free->AsNavalUnit()->carriedLand.AddTail(army);
    // The recording server did not load anything, so both sides of the link are set here: the
    // ship's cargo list and the army's carrier. With this, no transport in the province has room
    // for the second army.
    army->carrier = free;
    Heard.clear();
    CUnit* second = Unit<CLandUnit>(1, 2);
    AddDivisions(second, 1, 0);
    EXPECT_EQ(C(1).SendLoadOnShip(second), nullptr);
    EXPECT_EQ(MessageBoxesOpened, 0);  // the computer opponent is not told
    // The same order is refused in the same way as before; the change of controller is the one
    // difference, so the box opened next is due to it alone.
    CountryControllerKind[1] = kControllerLocalHuman;
    EXPECT_EQ(C(1).SendLoadOnShip(second), nullptr);
    EXPECT_EQ(MessageBoxesOpened, 1);
    ASSERT_NE(OpenMessageBox, nullptr);
    EXPECT_EQ(OpenMessageBox->text, TextDB.GetText("NOTENOUGHROOM"));
    EXPECT_TRUE(Heard.empty());
    EXPECT_TRUE(Network().empty());
    // The battle is a local and ends with this test, while the ship lives until TearDown deletes
    // its country. The ship has to leave the battle first or it would be left pointing at a dead
    // object.
    TakeOutOfBattle(battle, fighting);
}

TEST_F(CommandsTest, RefusedOrdersSendNothing)
{
    // A brigade type the division already has.
    DivisionBaseTypes[5] = 3;
    // Types 7 and 8 may join a division of type 5, and type 9 is left out on purpose. Each of the
    // three refusals below then has its own cause: type 7 is already attached, type 9 is not
    // allowed, and the last call names a division that does not exist.
    AllowedBrigades[5][7] = 1;
    AllowedBrigades[5][8] = 1;
    BrigadeKinds[7] = BrigadeKinds[8] = 0;  // land brigades for a land division
    MaxAllowedBrigades[5] = 2;
    CDivision division;
    division.type = 5;
    division.AssignNewId();
    division.brigade_types[0] = 7;
    division.brigade_count = 1;
    auto brigade = [](int32_t type, int32_t model) {
        auto d = std::make_unique<CDivision>();
        d->SetModel(nullptr, type, model, false, true);
        return d;
    };
    auto sameP = brigade(7, 0), otherP = brigade(8, 0), forbiddenP = brigade(9, 0);
    CDivision &same = *sameP, &other = *otherP, &forbidden = *forbiddenP;
    same.AssignNewId();
    other.AssignNewId();
    forbidden.AssignNewId();
    // Division and brigades belong to this test, as a local and through unique_ptr. If the country
    // carried the order out, they would be passed on to a second owner.
    C(1).notCarriedOut = {_CKVEVT_ADD_BRIGADE_};
    C(1).SendAddBrigade(division.GetId(), &same);
    C(1).SendAddBrigade(division.GetId(), &forbidden);
    C(1).SendAddBrigade(CObjectId(4712, 999), &other);
    EXPECT_TRUE(Heard.empty());
    C(1).SendAddBrigade(division.GetId(), &other);
    ASSERT_EQ(Heard.size(), 1u);
    EXPECT_EQ(Heard[0].Type(), _CKVEVT_ADD_BRIGADE_);
    EXPECT_EQ(Heard[0].Id(14), division.GetId());
    EXPECT_EQ(Heard[0].Id(20), other.GetId());
    EXPECT_EQ(Heard[0].I32(28), -1);
    EXPECT_EQ(Network().size(), 1u);
    division.brigade_types[1] = 8;  // full now
    division.brigade_count = 2;
    Heard.clear();
    auto third = brigade(8, 1);
    C(1).SendAddBrigade(division.GetId(), third.get());
    EXPECT_TRUE(Heard.empty());
    // The brigade tables are global and not part of what TearDown resets, so the test puts them
    // back itself, with MaxAllowedBrigades handled separately.
    ClearUnitDatabase();
    MaxAllowedBrigades[5] = 0;

    // A merge stops at the first unit that is not the country's own.
    CUnit* a = Unit<CLandUnit>(1, 1);
    CUnit* b = Unit<CLandUnit>(1, 1);
    CUnit* foreign = Unit<CLandUnit>(2, 1);
    CUnit* d = Unit<CLandUnit>(1, 1);
    CLinkedList<CUnit*> merge;
    for (CUnit* u : {a, b, foreign, d})
        merge.AddTail(u);
    Heard.clear();
    // The list is a, b, foreign, d. Unit a is the one merged into, so b gives one request naming a
    // and b; the foreign unit ends the walk, and d gets no request although it is country 1's own.
    C(1).SendRequestMerge(&merge);
    ASSERT_EQ(Heard.size(), 1u);
    EXPECT_EQ(Heard[0].Type(), _CKVEVT_REQUEST_MERGE_);
    EXPECT_EQ(Heard[0].Receiver(), kAllSubServersId);
    EXPECT_EQ(Heard[0].Id(14), a->GetId());
    EXPECT_EQ(Heard[0].Id(20), b->GetId());

    // An offensive without units still costs its two resource events, through the queue.
    Heard.clear();
    // Empties the record of sent messages, so that the count of two at the end covers the
    // offensive alone and not the merge request.
    Network();
    CLinkedList<CUnit*> none;
    C(1).SendStartOffensive(&none);
    EXPECT_TRUE(Heard.empty());
    // Up to here the two events only wait in the scheduler, which is why nothing had been heard.
    // RunDue delivers them.
    Scheduler.RunDue();
    ASSERT_EQ(Heard.size(), 2u);
    EXPECT_EQ(Heard[0].Type(), _CKVEVT_SUPPLIES_);
    EXPECT_EQ(Heard[1].Type(), _CKVEVT_OIL_);
    for (const CHeard& h : Heard) {
        EXPECT_EQ(h.where, "country1");
        EXPECT_EQ(h.F32(14), 0.0f);
        EXPECT_EQ(h.I32(18), -1);
    }
    EXPECT_EQ(Network().size(), 2u);
}

TEST_F(CommandsTest, IdentifiersOutsideTheirTablesSendNothing)
{
    CUnit* unit = Unit<CLandUnit>(1, 1);
    C(1).SendGiveUnitControl(unit, 344);
    C(1).SendCreateArmy(CObjectId(4712, 50), 8, kNullId, "First Army");
    C(1).SendCreateConvoy(CObjectId(4712, 51), 1, 9999, 0, 0, 0, 0, 0);
    C(1).SendSetupWar(400);
    C(1).SendDiplomaticAction(21, 0, 0xFFFFFFFFu, 0, 0, kNullId);
    C(1).SendAnnexationAccept(344);
    EXPECT_FALSE(C(1).SendRedeployUnit(unit, 8));
    C(1).SendChangeMinister(10, CObjectId(17, 1), 0);
    // Some of these builders queue their event instead of sending it at once. Without running the
    // queue, an empty record would prove nothing for them.
    Scheduler.RunDue();
    EXPECT_TRUE(Heard.empty());
    EXPECT_TRUE(Network().empty());

    // At war: control is not given away; to the country itself it always goes.
    C(1).diplomacy->relations[2].at_war = 1;
    // Two calls, one event: the gift to country 2 is stopped by the war, the one to country 1 goes
    // through. The checks on the single entry, receiver country 1 at offset 20, tell which of them
    // it was.
    C(1).SendGiveUnitControl(unit, 2);
    C(1).SendGiveUnitControl(unit, 1);
    Scheduler.RunDue();
    ASSERT_EQ(Heard.size(), 1u);
    EXPECT_EQ(Heard[0].U32(20), 1u);
    // Zero at offset 24 marks the form that gives control to a country. The test of the host's
    // intake uses the same byte to tell the two forms of this event type apart.
    EXPECT_EQ(Heard[0].U8(24), 0);
}

TEST_F(CommandsTest, NamesAreCutAndTerminatedInTheirFields)
{
    const std::string longName(100, 'N');
    // Heard only: a created army would route its leader's appointment to the country as well.
    C(1).notCarriedOut = {_CKVEVT_CREATE_ARMY_};
    // The 100 letters have to fit a block of 100 bytes whose name starts at 36. That leaves 64
    // bytes: 63 letters and the terminating zero.
    C(1).SendCreateArmy(CObjectId(4712, 50), 3, CObjectId(4712, 7), longName.c_str());
    C(1).SendCreateDivision(CObjectId(4712, 52), 140, 9, 2, longName.c_str());
    const std::vector<CHeard> sent = Network();
    ASSERT_EQ(sent.size(), 2u);
    const CHeard& army = sent[0];
    ASSERT_EQ(army.data.size(), 100u);
    EXPECT_EQ(army.U32(14), 3u);
    EXPECT_EQ(army.Id(18), kNullId);
    EXPECT_EQ(army.Id(24), CObjectId(4712, 50));
    EXPECT_EQ(army.Id(30), CObjectId(4712, 7));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&army.data[36])), std::string(63, 'N'));
    const CHeard& division = sent[1];
    // The name starts at 23 here, right after three single bytes, and runs to the end at 88. That
    // is 65 bytes, so 64 letters are kept and byte 87 is the terminator, one letter more than for
    // an army.
    ASSERT_EQ(division.data.size(), 88u);
    EXPECT_EQ(division.U8(20), 140);
    EXPECT_EQ(division.U8(21), 9);
    EXPECT_EQ(division.U8(22), 2);
    EXPECT_EQ(division.U8(87), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&division.data[23])), std::string(64, 'N'));
    // Both went out at once and were delivered to the country too.
    EXPECT_EQ(Heard.size(), 2u);
}

TEST_F(CommandsTest, ConvoyCreationAndInvestmentFields)
{
    // The arguments do not travel in the order they are given: 11 and 12 come first at 20 and 24,
    // then the provinces 1 and 5 at 28 and 32, then 13 as a single byte at 36. Distinct values are
    // used so that a swap would show.
    C(2).SendCreateConvoy(CObjectId(4712, 60), 1, 5, 11, 12, 13, 0, 0);
    EXPECT_TRUE(Heard.empty());
    // Two events wait: the creation and the request for a path. They must run in this order, since
    // the path request names the convoy by its identifier.
    EXPECT_EQ(Scheduler.GetTotalCount(), 2u);
    Scheduler.RunDue();
    ASSERT_EQ(Heard.size(), 2u);
    const CHeard& create = Heard[0];
    EXPECT_EQ(create.where, "country2");
    EXPECT_EQ(create.Type(), _CKVEVT_CREATE_CONVOY_);
    ASSERT_EQ(create.data.size(), 46u);
    EXPECT_EQ(create.Id(14), CObjectId(4712, 60));
    EXPECT_EQ(create.U32(20), 11u);
    EXPECT_EQ(create.U32(24), 12u);
    EXPECT_EQ(create.U32(28), 1u);
    EXPECT_EQ(create.U32(32), 5u);
    EXPECT_EQ(create.U8(36), 13);
    EXPECT_EQ(create.U32(38), 2u);
    EXPECT_EQ(create.U32(42), 2u);
    const CHeard& path = Heard[1];
    EXPECT_EQ(path.where, "server");
    EXPECT_EQ(path.Type(), _CKVEVT_CONVOY_REQ_PATH_);
    EXPECT_EQ(path.Receiver(), kAllSubServersId);
    EXPECT_EQ(path.Id(14), CObjectId(4712, 60));
    EXPECT_EQ(path.U32(20), 1u);
    // The creation travels; the host keeps the path request.
    const std::vector<CHeard> sent = Network();
    // One message although two events were delivered. This machine is the host and answers the
    // path request itself, so the other players need to hear of the creation alone.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Type(), _CKVEVT_CREATE_CONVOY_);

    Heard.clear();
    // Consumer goods, supplies, production, reinforcement, upgrade: the shares travel as floats in
    // the handler's order consumer, production, supply.
    C(2).SendInvestmentChange(0.4f, 0.2f, 0.3f, 0.1f, 0.0f);
    ASSERT_EQ(Heard.size(), 1u);
    const CHeard& budget = Heard[0];
    EXPECT_EQ(budget.Receiver(), kCountryServerId);
    EXPECT_EQ(budget.U32(14), 2u);
    EXPECT_EQ(budget.F32(18), 0.4f);
    EXPECT_EQ(budget.F32(22), 0.3f);
    EXPECT_EQ(budget.F32(26), 0.2f);
    EXPECT_EQ(budget.F32(30), 0.1f);
    EXPECT_EQ(budget.F32(34), 0.0f);
    // The country server hands the same block on as 155: the country stores the shares as they came.
    CKVEvent38 arrived(_CKVEVT_INVESTMENT_CHANGE_, C(2).GetId());
    // Copies six 32-bit words, at 14, 18, 22, 26, 30 and 34: the country number and the five
    // shares. The floats are moved as raw bits, so the comparisons below can ask for exact
    // equality.
    for (int at = 14; at < 38; at += 4)
        arrived.SetU32(at, budget.U32(at));
    EXPECT_EQ(C(2).OnInvestmentChange(&arrived), 3);
    EXPECT_EQ(C(2).consumer, 0.4f);
    EXPECT_EQ(C(2).production, 0.3f);
    EXPECT_EQ(C(2).supply, 0.2f);
    EXPECT_EQ(C(2).reinforcement, 0.1f);
    EXPECT_EQ(C(2).upgrading, 0.0f);
}

TEST_F(CommandsTest, ConvoyShipCargoAndCancelRequestsFromTheOneBuilder)
{
    const CObjectId convoy(4712, 61);
    struct Case {
        uint16_t type;
        // Wider than the 32-bit field in the message, so that a count such as 2 to the power of 40
        // reaches the builder whole and is cut there to 0x7FFFFFFF, instead of wrapping round on
        // the way.
        int64_t count;
        uint32_t asked;  // 0: nothing is sent
    };
    // Ships now; a count of 0 or less sends nothing, a huge one is cut to the largest i32.
    for (const Case& c : {Case{_CKVEVT_ADD_TRANSPORTS_, 2, 2}, Case{_CKVEVT_ADD_ESCORTS_, 5, 5},
                          Case{_CKVEVT_REM_TRANSPORTS_, 10, 10}, Case{_CKVEVT_REM_ESCORTS_, 0, 0},
                          Case{_CKVEVT_ADD_TRANSPORTS_, -3, 0}, Case{_CKVEVT_ADD_TRANSPORTS_, 1ll << 40, 0x7FFFFFFFu},
                          Case{_CKVEVT_CONVOY_CANCEL_, 1, 0}}) {
        Heard.clear();
        C(2).SendConvoyShips(c.type, convoy, c.count);
        // Run even though these requests go out at once: an event queued in addition, or by a call
        // that should send nothing, would then be heard as well.
        Scheduler.RunDue();
        if (c.asked == 0) {
            EXPECT_TRUE(Heard.empty()) << c.type << " " << c.count;
            continue;
        }
        ASSERT_EQ(Heard.size(), 1u) << c.type;
        EXPECT_EQ(Heard[0].Type(), c.type);
        EXPECT_EQ(Heard[0].Receiver(), kAllSubServersId);
        // The 14 bytes of header, 6 for the convoy's identifier and 4 for the count.
        ASSERT_EQ(Heard[0].data.size(), 24u);
        EXPECT_EQ(Heard[0].Id(14), convoy);
        EXPECT_EQ(Heard[0].U32(20), c.asked);
    }
    Heard.clear();
    // The 7 arrives as 1: the cargo value is a switch, and any setting other than zero is sent as
    // on.
    C(2).SendConvoyCargo(_CKVEVT_CONVOY_TOGGLE_SUPPLIES_, convoy, 7);
    C(2).SendConvoyCargo(_CKVEVT_CONVOY_CANCEL_, convoy, 1);
    ASSERT_EQ(Heard.size(), 1u) << "a cargo switch, sent now; 327 is no cargo kind";
    EXPECT_EQ(Heard[0].Type(), _CKVEVT_CONVOY_TOGGLE_SUPPLIES_);
    EXPECT_EQ(Heard[0].U32(20), 1u);
    Heard.clear();
    // The cancel has a builder of its own. The ship and cargo builders above refuse this type, so
    // they cannot be used to cancel a convoy by mistake.
    C(2).SendConvoyCancel(convoy);
    EXPECT_TRUE(Heard.empty()) << "the cancel is queued";
    Scheduler.RunDue();
    ASSERT_EQ(Heard.size(), 1u);
    EXPECT_EQ(Heard[0].Type(), _CKVEVT_CONVOY_CANCEL_);
    EXPECT_EQ(Heard[0].data.size(), 24u);
    EXPECT_EQ(Heard[0].Id(14), convoy);
    EXPECT_EQ(Heard[0].U32(20), 0u);
}

TEST_F(CommandsTest, AClientSendsRequestsToTheHostOnly)
{
    BecomeClient();
    C(1).SendInvestmentChange(1, 2, 3, 4, 5);
    C(1).SendSetupWar(2);
    C(1).SendGodMode(false);
    // Three orders were given but one is heard here. The investment and war requests are for the
    // host to decide, so carrying them out locally as well would let this machine run ahead of it.
    ASSERT_EQ(Heard.size(), 1u);  // only the god-mode switch runs here too
    EXPECT_EQ(Heard[0].Type(), _CKVEVT_DISABLE_GODMODE_);
    const std::vector<CHeard> sent = Network();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].Type(), _CKVEVT_REQUEST_INVESTMENT_CHANGE_);
    const CHeard& war = sent[1];
    EXPECT_EQ(war.Type(), _CKVEVT_REQ_SETUP_WAR_);
    EXPECT_EQ(war.Receiver(), kDiplomacyServerId);
    // The alliance field at 14 is the null identifier, as the war is asked for by a country alone.
    // The asking country stands at 32 and the target at 36.
    ASSERT_EQ(war.data.size(), 42u);
    EXPECT_EQ(war.Id(14), kNullId);
    EXPECT_EQ(war.U32(32), 1u);
    EXPECT_EQ(war.U32(36), 2u);
    EXPECT_EQ(sent[2].data.size(), 14u);
}

TEST_F(CommandsTest, DiplomaticActionDispatch)
{
    auto* alliance = new CAlliance(NewDynamicId());
    alliance->members.AddTail(1);
    alliance->members.AddTail(2);
    C(1).alliance = alliance;
    C(2).alliance = alliance;

    // Offering an alliance to an ally sends nothing and draws no identifier.
    const uint32_t before = DynamicIdState.id;
    C(1).SendDiplomaticAction(1, 0, 2, 0, 0, kNullId);
    EXPECT_TRUE(Heard.empty());
    EXPECT_EQ(uint32_t{DynamicIdState.id}, before);

    // The non-aggression offer draws none: the host draws the pact's once it is accepted.
    C(1).SendDiplomaticAction(19, 0, 3, 0, 0, CObjectId(4712, 999));
    EXPECT_EQ(uint32_t{DynamicIdState.id}, before);
    Scheduler.RunDue();
    ASSERT_EQ(Heard.size(), 1u);
    EXPECT_EQ(Heard[0].Type(), _CKVEVT_DIPLOMATIC_EVENT_);
    EXPECT_EQ(Heard[0].Id(34), CObjectId(4712, 999));
    EXPECT_EQ(Heard[0].data.size(), 232u);

    // A code past the table still becomes the generic request.
    Heard.clear();
    C(1).SendDiplomaticAction(31, 1, 3, 0, 0, CObjectId(4712, 5));
    Scheduler.RunDue();
    ASSERT_EQ(Heard.size(), 1u);
    // The generic request carries the arguments in fixed places: action 31 at 14, the flag 1 at
    // 18, the sending country 1 at 22, the target 3 at 26, a zero at 30 and the identifier at 34.
    const CHeard& request = Heard[0];
    EXPECT_EQ(request.Receiver(), kDiplomacyServerId);
    EXPECT_EQ(request.U32(14), 31u);
    EXPECT_EQ(request.U32(18), 1u);
    EXPECT_EQ(request.U32(22), 1u);
    EXPECT_EQ(request.U32(26), 3u);
    EXPECT_EQ(request.U32(30), 0u);
    EXPECT_EQ(request.Id(34), CObjectId(4712, 5));

    // Leaving the alliance names it; without an alliance nothing goes.
    Heard.clear();
    C(1).SendDiplomaticAction(4, 0, 3, 0, 0, kNullId);
    C(3).SendDiplomaticAction(4, 0, 1, 0, 0, kNullId);
    // Country 3 was given the same order but has no alliance, so the one entry must come from
    // country 1. The target number 3 plays no part: the message names the alliance and the country
    // leaving it.
    ASSERT_EQ(Heard.size(), 1u);
    EXPECT_EQ(Heard[0].Type(), _CKVEVT_REQ_LEAVE_ALLIANCE_);
    EXPECT_EQ(Heard[0].Id(18), alliance->GetId());
    EXPECT_EQ(Heard[0].U32(24), 1u);
    EXPECT_EQ(Heard[0].U8(28), 0);
    // Both countries outlive the alliance, since TearDown deletes them, so their pointers are
    // cleared before it goes.
    C(1).alliance = C(2).alliance = nullptr;
    delete alliance;
}

TEST_F(CommandsTest, PeaceTreatiesWarAndAllianceMembers)
{
    // The host and a client (whose own ids are of kind 4713) number the peace alike and draw no id.
    const CObjectId ownIds = DynamicIdState;
    // Runs the same peace twice, once with each kind of identifier state, and expects the same two
    // treaties. If the number were drawn from DynamicIdState, host and client would know one
    // treaty under two names.
    for (const CObjectId machine : {CObjectId(kKindDynamicBase, 40), CObjectId(kKindDynamicBase + 1, 0)}) {
        DynamicIdState = machine;
        C(1).SignPeaceTreaty(2);
        C(1).SignPeaceTreaty(2);
        C(2).SignPeaceTreaty(1);
        C(3).SignPeaceTreaty(1);
        EXPECT_EQ(DynamicIdState, machine);
        // Four signatures make two treaties: 1 with 2 is signed twice and then once from the other
        // side, which adds nothing, and 3 with 1 makes the second.
        ASSERT_EQ(GlobalData.treaties.GetCount(), 2);
        EXPECT_EQ(GlobalData.treaties.head->value->GetType(), kTreatyPeace);
        EXPECT_EQ(GlobalData.treaties.head->value->GetId(), PeaceTreatyId(1, 2));
        // Derived from the two countries alone: for 1 and 2 it is 65536 + 2 + 1 = 65539. The order
        // in which they are named does not matter, as the lookup with 2 and 1 below finds the same
        // treaty.
        EXPECT_EQ(GlobalData.treaties.head->value->GetId(), CObjectId(kKindPeaceTreaty, 65536 + 2 + 1));
        EXPECT_EQ(GlobalData.treaties.tail->value->GetId(), PeaceTreatyId(1, 3));
        EXPECT_EQ(FindDynamicObject(PeaceTreatyId(2, 1)), GlobalData.treaties.head->value);
        EXPECT_EQ(int{C(1).peace_dates[2].year}, 1940);
        for (auto* n = GlobalData.treaties.head; n; n = n->next)
            delete n->value;
        // Emptied inside the loop, so that the second machine begins without a treaty and has to
        // make both itself.
        GlobalData.treaties.RemoveAll();
    }
    DynamicIdState = ownIds;

    // An id already taken (a damaged save) makes no second object under it; the peace still holds.
    CTreaty squatter;
    // SetId enters the object under the number the peace between 1 and 2 would take. Signing then
    // adds no treaty and leaves this object in its place, yet the war flag still drops from 1 to
    // 0.
    squatter.SetId(PeaceTreatyId(1, 2));
    C(1).diplomacy->relations[2].at_war = 1;
    C(1).SignPeaceTreaty(2);
    EXPECT_EQ(GlobalData.treaties.GetCount(), 0);
    EXPECT_EQ(C(1).diplomacy->relations[2].at_war, 0);
    EXPECT_EQ(FindDynamicObject(PeaceTreatyId(1, 2)), &squatter);
    squatter.Unregister();

    // A non-aggression pact outlasts the declaration; a trade agreement does not.
    auto* pact = new CTreaty(kTreatyNonAggression);
    pact->SetFirstCountry(1);
    pact->SetSecondCountry(2);
    // The list takes over the pact, and TearDown deletes it.
    GlobalData.treaties.AddTail(pact);
    C(1).diplomacy->relations[2].military_access = 1;
    C(1).EnterWarWith(2);
    EXPECT_EQ(GlobalData.treaties.GetCount(), 1);
    EXPECT_EQ(C(1).diplomacy->relations[2].at_war, 1);
    EXPECT_EQ(C(1).diplomacy->relations[2].military_access, 0);
    EXPECT_EQ(int{C(1).diplomacy->relations[2].date.year}, 1930);
    auto* trade = new CTreaty(kTreatyTrade);
    // Entered as 3 and 1, while the declaration below comes from 1 against 3. The agreement has to
    // be found whichever country stands first.
    trade->SetFirstCountry(3);
    trade->SetSecondCountry(1);
    GlobalData.treaties.AddTail(trade);
    C(1).diplomacy->relations[3].trade = 1;
    C(3).diplomacy->relations[1].trade = 1;
    C(1).EnterWarWith(3);
    EXPECT_EQ(GlobalData.treaties.GetCount(), 1);
    EXPECT_EQ(GlobalData.treaties.head->value, pact);
    // The trade mark is kept on both sides of the relation, so both have to be cleared. The pact
    // with country 2 stays in the list, since this war is with country 3.
    EXPECT_EQ(C(1).diplomacy->relations[3].trade, 0);
    EXPECT_EQ(C(3).diplomacy->relations[1].trade, 0);

    // A new member's relations below the floor come up to it.
    CAlliance alliance(NewDynamicId());
    alliance.members.AddTail(2);
    alliance.members.AddTail(3);
    // The value of -180 is raised to -145, while -100 already lies above that and stays as it is.
    // Joining lifts relations that are too low; it does not reset them.
    C(1).diplomacy->relations[2].SetValue(-180.0f);
    C(1).diplomacy->relations[3].SetValue(-100.0f);
    AddAllianceMember(alliance.GetId(), 1, 1);
    EXPECT_TRUE(alliance.IsMember(1));
    EXPECT_FLOAT_EQ(C(1).diplomacy->relations[2].GetValue(), -145.0f);
    EXPECT_FLOAT_EQ(C(1).diplomacy->relations[3].GetValue(), -100.0f);
    // Adding the same country again changes nothing: the members stay 2, 3 and 1, and the count
    // stays 3.
    AddAllianceMember(alliance.GetId(), 1, 0);
    EXPECT_EQ(alliance.members.GetCount(), 3);
    AddAllianceMember(CObjectId(4712, 4000), 1, 0);  // no such alliance
    RemoveAllianceMember(alliance.GetId(), 1);
    EXPECT_FALSE(alliance.IsMember(1));
}

TEST_F(CommandsTest, OccupiedProvincesGoBackUnlessTheOwnerBlocksIt)
{
    for (uint32_t id : {1u, 2u, 3u}) {
        provinces[id].SetOwner(&C(2), 0);
        provinces[id].SetController(&C(1), 0);
    }
    provinces[4].SetOwner(&C(3), 0);
    provinces[4].SetController(&C(1), 0);
    // The flag is read from the owner, country 2, and not from the occupier that hands the
    // provinces back. With it set, the first call must leave province 1 with country 1.
    C(2).blocks_province_return = 1;
    ReturnOccupiedProvinces(1, 2);
    EXPECT_EQ(provinces[1].controller, &C(1));
    C(2).blocks_province_return = 0;
    ReturnOccupiedProvinces(1, 2);
    for (uint32_t id : {1u, 2u, 3u})
        EXPECT_EQ(provinces[id].controller, &C(2));
    // Also held by country 1, but owned by country 3, so a return to country 2 must pass it by.
    EXPECT_EQ(provinces[4].controller, &C(1));
    // The arguments run the other way round from the return: first the owner that gives up, then
    // the occupier that receives. Here the ownership changes hands, whereas a return changes the
    // controller.
    CedeOccupiedProvinces(3, 1);
    EXPECT_EQ(provinces[4].owner, &C(1));
}

TEST_F(CommandsTest, YearlyRetirementsInTheLastYear)
{
    CountryControllerKind[1] = kControllerLocalHuman;
    auto* retiring = new CMinister;
    retiring->SetId(CObjectId(9, 100));
    retiring->SetName("Old Minister");
    retiring->position = 3;
    // The last year counts as the year of leaving: with the clock at 1940 this minister goes,
    // while the one with 1941 stays.
    retiring->last_year = 1940;
    auto* staying = new CMinister;
    staying->SetId(CObjectId(9, 101));
    staying->position = 3;
    staying->last_year = 1941;
    staying->personality = nullptr;  // tied to its own post: the generic one would serve in any
    GlobalData.ministers.AddTail(retiring);
    GlobalData.ministers.AddTail(staying);
    C(1).ministers[3] = retiring->GetId();
    // The pool record offers the second minister for post 3. Without it there would be nobody to
    // fill the post that the retirement leaves empty.
    C(1).minister_pool.AddTail(new CMinisterRecord{staying->GetId(), 3});
    C(1).RetireMinisters();
    EXPECT_EQ(GlobalData.ministers.GetCount(), 1);
    EXPECT_EQ(C(1).ministers[3], staying->GetId());  // the vacancy is filled again
    ASSERT_EQ(qvtest::PostedMessages().size(), 1u);
    EXPECT_EQ(qvtest::PostedMessages()[0].number, 247);
    EXPECT_EQ(qvtest::PostedMessages()[0].texts[0], "Old Minister");

    auto* leader = new CLeader(CObjectId(kKindLeader, 9));
    leader->name = "General";
    leader->ry = 1940;
    leader->SetCountry(&C(1));
    C(1).leaders.AddTail(leader);
    CUnit* unit = Unit<CLandUnit>(1, 1);
    unit->SetLeader(leader);
    Landcombat battle(nullptr, CObjectId());
    // The leader commands in a battle when he retires. He has to be replaced there too, or the
    // battle would go on under someone who has left the army.
    PutInBattle(battle, unit);
    C(1).RetireLeaders();
    EXPECT_EQ(unit->leader, nullptr);
    EXPECT_NE(battle.attacker->commander, leader);  // the unit's stand-in leader commands now
    EXPECT_TRUE(C(1).leaders.IsEmpty());
    // Unlike the retired minister, who is gone from GlobalData, a leader is kept: he moves from
    // the country's list to the global one, loses his country and is marked inactive.
    EXPECT_TRUE(GlobalData.leaders.Contains(leader));
    EXPECT_EQ(GlobalData.leaders.GetCount(), 1);
    EXPECT_TRUE(leader->inactive);
    EXPECT_EQ(leader->country, nullptr);
    ASSERT_EQ(qvtest::PostedMessages().size(), 2u);
    EXPECT_EQ(qvtest::PostedMessages()[1].number, 249);
    EXPECT_EQ(qvtest::PostedMessages()[1].target, unit->GetId());
    TakeOutOfBattle(battle, unit);

    // TearDown clears the treaties but neither ministers nor leaders, so both lists are emptied
    // here, and the objects in them deleted, before the next test counts them.
    for (auto* n = GlobalData.ministers.head; n; n = n->next)
        delete n->value;
    GlobalData.ministers.RemoveAll();
    for (auto* n = GlobalData.leaders.head; n; n = n->next)
        delete n->value;
    GlobalData.leaders.RemoveAll();
}

TEST_F(CommandsTest, DigInLevelsThroughTheCountrysHandler)
{
    struct Case {
        uint16_t type;
        float value;
        float stored;
    };
    // Each of the two levels is tried with a negative value, which must be stored as 0, and with a
    // positive one, which must be stored as given: -2.5 becomes 0 and 3 stays 3.
    for (const Case& c : {Case{_CKVEVT_DIG_IN_MAX_LEVEL_, -2.5f, 0.0f}, Case{_CKVEVT_DIG_IN_MAX_LEVEL_, 3.0f, 3.0f},
                          Case{_CKVEVT_DIG_IN_DAILY_INCREASE_, -1.0f, 0.0f},
                          Case{_CKVEVT_DIG_IN_DAILY_INCREASE_, 0.5f, 0.5f}}) {
        auto* event = new CKVEvent18E(c.type, CObjectId(kKindCountry, 1));
        event->SetF32(14, c.value);
        EXPECT_EQ(RouteEventNow(event), 0);
        const float stored = c.type == _CKVEVT_DIG_IN_MAX_LEVEL_ ? C(1).max_dig_in_level : C(1).daily_dig_in_increase;
        EXPECT_EQ(stored, c.stored);
    }
}

namespace {
// Whether the host takes a message from a client that leads `country`.
bool HostTakes(const std::vector<uint8_t>& block, int32_t country)
{
    // Room for the two bytes of length, the block, and three spare zero bytes at the end. A block
    // of 14 bytes gives a buffer of 19.
    std::vector<uint8_t> message(2 + block.size() + 3, 0);
    // The length counts its own two bytes and not the spare ones, and is written low byte first.
    // For a block of 14 it is 16, stored as 0x10 and 0x00.
    const uint16_t length = static_cast<uint16_t>(block.size() + 2);
    message[0] = static_cast<uint8_t>(length);
    message[1] = static_cast<uint8_t>(length >> 8);
    std::memcpy(message.data() + 2, block.data(), block.size());
    CNetworkEvent form(message.data(), static_cast<uint32_t>(message.size()));
    // The sender is described as a client leading the given country; a null result means the
    // message was refused. The event is not routed, so asking several times about one block
    // changes nothing in the world.
    CKVEvent* event = CreateEventFromNetwork(form, CNetworkSender{false, country});
    const bool taken = event != nullptr;
    delete event;
    return taken;
}
}  // namespace

// One process plays both sides. Country 1 gives each order as a client, the messages that leave
// are collected, and each block is then offered to the intake three times: as from country 1, from
// country 2 and from -1, which is no country. The objects set up first exist so that no builder
// refuses its order.
TEST_F(CommandsTest, TheHostTakesEveryClientOrderOnlyFromItsActingCountry)
{
    BecomeClient();
    auto* alliance = new CAlliance(NewDynamicId());
    alliance->members.AddTail(1);
    C(1).alliance = alliance;
    auto* theirs = new CAlliance(NewDynamicId());
    theirs->members.AddTail(3);
    C(3).alliance = theirs;
    CUnit* army = Unit<CLandUnit>(1, 1);
    CUnit* fleet = Unit<CNavalUnit>(1, 1);
    auto* air = Unit<CAirUnit>(1, 1);
    air->carriedLand.AddTail(army);
    // The army is aboard from the start, linked on both sides, so that the order to unload
    // paratroopers has somebody to unload.
    army->carrier = air;
    CUnit* second = Unit<CLandUnit>(1, 1);
    CLinkedList<CUnit*> both;
    both.AddTail(army);
    both.AddTail(second);
    auto* division = new CDivision;
    division->AssignNewId();
    division->type = 5;
    AllowedBrigades[5][7] = 1;
    DivisionBaseTypes[5] = 3;
    BrigadeKinds[7] = 0;  // a land brigade for a land division
    MaxAllowedBrigades[5] = 2;
    army->divisions.AddTail(division);
    provinces[1].controller = &C(1);
    // Strategic redeployment needs a supply entry: the capital's own network gives one.
    provinces[1].owner = &C(1);
    provinces[1].supply_entry = 1;
    C(1).controlled_provinces.AddTail(1);
    C(1).capital = 1;
    // Built after the ownership, the supply entry and the capital are set, as the network is
    // worked out from them. TearDown destroys it.
    BuildProvinceGraph();
    CDivision brigade;
    brigade.SetModel(nullptr, 7, 0, false, true);
    brigade.AssignNewId();
    brigade.country_id = 1;
    CLeader leader;
    leader.AssignNewId();
    leader.country = &C(1);
    CDevelopmentOrder order;
    order.item = CObjectId(4712, 70);
    CDiplomaticOffer offer;
    CPeaceOffer peace;
    auto* war = new CWar(NewDynamicId());
    war->attackers = new CAlliance();
    war->defenders = new CAlliance();
    war->attackers->members.AddTail(1);
    war->defenders->members.AddTail(2);
    // The peace offer names the war by identifier, and the war is listed here so that it can be
    // looked up with country 1 attacking and country 2 defending.
    GlobalData.wars.AddTail(war);
    peace.war = war->GetId();
    peace.target = 2;
    const CObjectId item(4712, 71);
    // The minister a client names comes from its own pool.
    C(1).minister_pool.AddTail(new CMinisterRecord{item, 1});
    // The objects that orders name by id alone, all of country 1.
    division->country_id = 1;
    CDevelopment development;
    development.SetId(NewDynamicId());
    // The queue gets the address of a local, as the list of projects does below. Both lists have
    // to be emptied before this test returns.
    C(1).production_queue.AddTail(&development);
    CTechProject project;
    project.SetId(NewDynamicId());
    C(1).research_projects.AddTail(&project);
    CConstruction construction;
    construction.country = 1;
    construction.SetId(NewDynamicId());
    CConvoy convoy(&C(1));
    convoy.SetId(NewDynamicId());

    struct Order {
        const char* builder;
        // The functions capture the locals above by reference, so they may be called only while
        // this test is running.
        std::function<void(CTestCountry&)> send;
    };
    // The rows run in turn on one and the same world, so an order that really moved or destroyed
    // something would change the ground for those after it. A row's name serves to tell which one
    // failed. A new builder needs a row here and, if its message names just an object, an entry in
    // byObject.
    const std::vector<Order> orders = {
        {"SendLoadOnShipInto", [&](CTestCountry& c) { c.SendLoadOnShipInto(fleet, army); }},
        {"SendLoadParatrooperInto", [&](CTestCountry& c) { c.SendLoadParatrooperInto(air, army); }},
        {"SendUnloadParatrooper", [&](CTestCountry& c) { c.SendUnloadParatrooper(air); }},
        {"SendSetUnitControl", [&](CTestCountry& c) { c.SendSetUnitControl(army); }},
        {"SendGiveUnitControl", [&](CTestCountry& c) { c.SendGiveUnitControl(army, 2); }},
        {"SendPrioUnit", [&](CTestCountry& c) { c.SendPrioUnit(army); }},
        {"SendCanUpgradeUnit", [&](CTestCountry& c) { c.SendCanUpgradeUnit(army); }},
        {"SendCanReinforceUnit", [&](CTestCountry& c) { c.SendCanReinforceUnit(army); }},
        {"SendRequestDisbandUnit", [&](CTestCountry& c) { c.SendRequestDisbandUnit(army); }},
        {"SendStartOffensive", [&](CTestCountry& c) { c.SendStartOffensive(&both); }},
        {"SendRedeployUnit", [&](CTestCountry& c) { c.SendRedeployUnit(army, 2); }},
        {"SendRequestMerge", [&](CTestCountry& c) { c.SendRequestMerge(&both); }},
        {"SendLoadNuke", [&](CTestCountry& c) { c.SendLoadNuke(division); }},
        {"SendUnloadNuke", [&](CTestCountry& c) { c.SendUnloadNuke(division); }},
        {"SendCreateArmy", [&](CTestCountry& c) { c.SendCreateArmy(item, 1, kNullId, "A"); }},
        {"SendCreateAir", [&](CTestCountry& c) { c.SendCreateAir(item, 1, kNullId, "B"); }},
        {"SendCreateFleet", [&](CTestCountry& c) { c.SendCreateFleet(item, 1, kNullId, "C"); }},
        {"SendCreateDivision", [&](CTestCountry& c) { c.SendCreateDivision(item, 0, 0, 0, "D"); }},
        {"SendAddDivision", [&](CTestCountry& c) { c.SendAddDivision(army->GetId(), division); }},
        {"SendAddDivisionById", [&](CTestCountry& c) { c.SendAddDivisionById(division, army); }},
        {"SendRemoveDivision", [&](CTestCountry& c) { c.SendRemoveDivision(division, 0); }},
        {"SendAddBrigade", [&](CTestCountry& c) { c.SendAddBrigade(division->GetId(), &brigade); }},
        {"SendRemoveBrigade", [&](CTestCountry& c) { c.SendRemoveBrigade(&brigade, 0); }},
        {"SendKillDivision", [&](CTestCountry& c) { c.SendKillDivision(division, nullptr, 0, 0); }},
        {"SendToConvoys", [&](CTestCountry& c) { c.SendToConvoys(division); }},
        {"SendDivisionUpgradePath",
         [&](CTestCountry& c) { c.SendDivisionUpgradePath(division->GetId(), 0, -1, 0, 0, 0); }},
        {"SendStartDevelopmentGeneral", [&](CTestCountry& c) { c.SendStartDevelopmentGeneral(order); }},
        {"SendStartDivisionDevelopment", [&](CTestCountry& c) { c.SendStartDivisionDevelopment(order); }},
        {"SendStartBrigadeDevelopment", [&](CTestCountry& c) { c.SendStartBrigadeDevelopment(order); }},
        {"SendStartDevelopment", [&](CTestCountry& c) { c.SendStartDevelopment(order, 1, 1); }},
        {"SendStartConvoyDevelopment", [&](CTestCountry& c) { c.SendStartConvoyDevelopment(order); }},
        {"SendPrioDevelopment", [&](CTestCountry& c) { c.SendPrioDevelopment(development.GetId(), 1); }},
        {"SendUpdateDevelopment", [&](CTestCountry& c) { c.SendUpdateDevelopment(development.GetId(), 1, 1, 1); }},
        {"SendCancelDevelopment", [&](CTestCountry& c) { c.SendCancelDevelopment(development.GetId()); }},
        {"SendDeployToPool", [&](CTestCountry& c) { c.SendDeployToPool(item); }},
        {"SendDeployDevelopment", [&](CTestCountry& c) { c.SendDeployDevelopment(item, kNullId, nullptr, 1); }},
        {"SendStartProject", [&](CTestCountry& c) { c.SendStartProject(item, item); }},
        {"SendPrioProject", [&](CTestCountry& c) { c.SendPrioProject(project.GetId()); }},
        {"SendCancelProject", [&](CTestCountry& c) { c.SendCancelProject(project.GetId()); }},
        {"SendActivateTeam", [&](CTestCountry& c) { c.SendActivateTeam(item, 1); }},
        {"SendInvestmentChange", [&](CTestCountry& c) { c.SendInvestmentChange(1, 2, 3, 4, 5); }},
        {"SendCancelConstruction", [&](CTestCountry& c) { c.SendCancelConstruction(construction.GetId()); }},
        {"SendCreateConvoy", [&](CTestCountry& c) { c.SendCreateConvoy(convoy.GetId(), 1, 2, 0, 0, 0, 0, 0); }},
        {"SendDiplomaticAction 6", [&](CTestCountry& c) { c.SendDiplomaticAction(6, 0, 2, 0, 0, kNullId); }},
        {"SendDiplomaticAction 0", [&](CTestCountry& c) { c.SendDiplomaticAction(0, 0, 2, 0, 0, kNullId); }},
        {"SendDiplomaticAction 1", [&](CTestCountry& c) { c.SendDiplomaticAction(1, 0, 2, 0, 0, kNullId); }},
        {"SendDiplomaticAction 2", [&](CTestCountry& c) { c.SendDiplomaticAction(2, 0, 2, 0, 0, kNullId); }},
        {"SendDiplomaticAction 3", [&](CTestCountry& c) { c.SendDiplomaticAction(3, 0, 3, 0, 0, kNullId); }},
        {"SendDiplomaticAction 4", [&](CTestCountry& c) { c.SendDiplomaticAction(4, 0, 2, 0, 0, kNullId); }},
        {"SendDiplomaticAction 5", [&](CTestCountry& c) { c.SendDiplomaticAction(5, 0, 2, 0, 0, kNullId); }},
        {"SendDiplomaticAction 8", [&](CTestCountry& c) { c.SendDiplomaticAction(8, 0, 2, 0, 0, kNullId); }},
        {"SendDiplomaticAction 19", [&](CTestCountry& c) { c.SendDiplomaticAction(19, 0, 2, 0, 0, kNullId); }},
        {"SendAcceptMilitaryControl", [&](CTestCountry& c) { c.SendAcceptMilitaryControl(2); }},
        {"SendDeclineMilitaryControl", [&](CTestCountry& c) { c.SendDeclineMilitaryControl(2); }},
        {"SendAcceptTerritoryDemand", [&](CTestCountry& c) { c.SendAcceptTerritoryDemand(&C(2)); }},
        {"SendDeclineTerritoryDemand", [&](CTestCountry& c) { c.SendDeclineTerritoryDemand(&C(2)); }},
        {"SendDiplomaticEvent", [&](CTestCountry& c) { c.SendDiplomaticEvent(2, 18, offer); }},
        {"SendAcceptTrade", [&](CTestCountry& c) { c.SendAcceptTrade(2, offer); }},
        {"SendDeclineTrade", [&](CTestCountry& c) { c.SendDeclineTrade(2, offer); }},
        {"SendAcceptNonAggression", [&](CTestCountry& c) { c.SendAcceptNonAggression(2); }},
        {"SendDeclineNonAggression", [&](CTestCountry& c) { c.SendDeclineNonAggression(2); }},
        {"SendMilitaryAccessOffer", [&](CTestCountry& c) { c.SendMilitaryAccessOffer(2); }},
        {"SendMilitaryAccessAccept", [&](CTestCountry& c) { c.SendMilitaryAccessAccept(2); }},
        {"SendMilitaryAccessDecline", [&](CTestCountry& c) { c.SendMilitaryAccessDecline(2); }},
        {"SendMilitaryAccessCancel", [&](CTestCountry& c) { c.SendMilitaryAccessCancel(2); }},
        {"SendMilitaryAccessRequest", [&](CTestCountry& c) { c.SendMilitaryAccessRequest(2); }},
        {"SendGuaranteeRequest", [&](CTestCountry& c) { c.SendGuaranteeRequest(2); }},
        {"SendLiberateVassal", [&](CTestCountry& c) { c.SendLiberateVassal(2, 0, 0, 0); }},
        {"SendAnnexationAccept", [&](CTestCountry& c) { c.SendAnnexationAccept(2); }},
        {"SendAnnexationDecline", [&](CTestCountry& c) { c.SendAnnexationDecline(2); }},
        {"SendDestroyAlliance", [&](CTestCountry& c) { c.SendDestroyAlliance(alliance->GetId(), 0); }},
        {"SendAllianceRequest", [&](CTestCountry& c) { c.SendAllianceRequest(theirs->GetId(), 3); }},
        {"SendAcceptJoinAlliance", [&](CTestCountry& c) { c.SendAcceptJoinAlliance(alliance->GetId(), 3); }},
        {"SendLeaveAlliance", [&](CTestCountry& c) { c.SendLeaveAlliance(alliance->GetId(), 0); }},
        {"SendInviteToAlliance", [&](CTestCountry& c) { c.SendInviteToAlliance(alliance->GetId(), 2); }},
        {"SendAskJoinAlliance", [&](CTestCountry& c) { c.SendAskJoinAlliance(theirs->GetId()); }},
        {"SendBanFromAlliance", [&](CTestCountry& c) { c.SendBanFromAlliance(alliance->GetId(), 2); }},
        {"SendDeclineAllianceOffer", [&](CTestCountry& c) { c.SendDeclineAllianceOffer(theirs->GetId(), 3); }},
        {"SendDeclineAllianceJoin", [&](CTestCountry& c) { c.SendDeclineAllianceJoin(alliance->GetId(), 2); }},
        {"SendCreateAlliance", [&](CTestCountry& c) { c.SendCreateAlliance(2, 0, 0); }},
        {"SendSetupWar", [&](CTestCountry& c) { c.SendSetupWar(2); }},
        {"SendPeaceOffer", [&](CTestCountry& c) { c.SendPeaceOffer(peace); }},
        {"SendAcceptPeace", [&](CTestCountry& c) { c.SendAcceptPeace(2, item); }},
        {"SendDeclinePeace", [&](CTestCountry& c) { c.SendDeclinePeace(2, item); }},
        {"SendChangePolicyRequest", [&](CTestCountry& c) { c.SendChangePolicyRequest(1, 2); }},
        {"SendChangeMinister", [&](CTestCountry& c) { c.SendChangeMinister(1, item, 0); }},
        {"SendAddMinister", [&](CTestCountry& c) { c.SendAddMinister(1, item); }},
        {"SendPromoteLeader", [&](CTestCountry& c) { c.SendPromoteLeader(&leader, 1); }},
        {"SendReplaceLeader", [&](CTestCountry& c) { c.SendReplaceLeader(army->GetId(), leader.GetId()); }},
        {"SendSetSendDate", [&](CTestCountry& c) { c.CCountryCommands::SendSetSendDate(2, nullptr); }},
        {"SendGodMode", [&](CTestCountry& c) { c.SendGodMode(true); }},
    };
    // These forms name only an object (a unit, division, order, project, construction or convoy):
    // the host takes them from the player leading the object's owner.
    const std::set<uint16_t> byObject = {
        _CKVEVT_LOAD_ON_SHIP_,       _CKVEVT_LOAD_PARATROOPER_,   _CKVEVT_UNLOAD_PARATROOPER_,
        _CKVEVT_REQUEST_DISBAND_UNIT_, _CKVEVT_REQUEST_MERGE_,    _CKVEVT_LOAD_NUKE_,
        _CKVEVT_UNLOAD_NUKE_,        _CKVEVT_PRIO_DEVELOPMENT_,   _CKVEVT_UPDATE_DEVELOPMENT_,
        _CKVEVT_CANCEL_DEVELOPMENT_, _CKVEVT_PRIO_PROJECT_,       _CKVEVT_CANCEL_PROJECT_,
        _CKVEVT_REQUEST_CANCEL_CONSTRUCTION_, _CKVEVT_CONVOY_REQ_PATH_};
    std::set<uint16_t> seen;
    std::vector<CHeard> objectOrders;
    // These would be carried out by the country on this machine. The army and the division are
    // named again by later rows, and the brigade and the leader are locals, so they must still be
    // intact afterwards.
    C(1).notCarriedOut = {_CKVEVT_REDEPLOY_UNIT_,  _CKVEVT_ADD_DIVISION_,   _CKVEVT_REMOVE_DIVISION_,
                          _CKVEVT_KILL_DIVISION_,  _CKVEVT_ADD_BRIGADE_,    _CKVEVT_REMOVE_BRIGADE_,
                          _CKVEVT_SEND_TO_CONVOYS_, _CKVEVT_REPLACE_LEADER_, _CKVEVT_CREATE_CONVOY_};
    for (const Order& o : orders) {
        SCOPED_TRACE(o.builder);
        o.send(C(1));
        // Builders that queue their event send nothing until this runs, so it has to come before
        // the messages are collected.
        Scheduler.RunDue();
        const std::vector<CHeard> sent = Network();
        // A builder that quietly refuses would leave nothing to check and pass unseen. If this
        // fails, look first for a condition of that order which the set-up above does not meet.
        EXPECT_FALSE(sent.empty());
        for (const CHeard& m : sent) {
            SCOPED_TRACE(m.Type());
            // Noted before the exceptions below are sorted out, so the types the host refuses are
            // counted as sent too.
            seen.insert(m.Type());
            // The offer waits are the host's to set: a client must not shorten its own. Divisions
            // and ministers are made by the host alone, and a new unit only under the id the host
            // draws in a running game.
            // The slot order here names no team of the country, and god mode waits for the host's
            // cheat switch (the intake's own tests take the genuine ones).
            if (m.Type() == _CKVEVT_SET_SEND_DATE_ || m.Type() == _CKVEVT_CREATE_DIVISION_ ||
                m.Type() == _CKVEVT_ADD_MINISTER_ || m.Type() == _CKVEVT_CREATE_ARMY_ ||
                m.Type() == _CKVEVT_CREATE_AIR_ || m.Type() == _CKVEVT_CREATE_FLEET_ ||
                m.Type() == _CKVEVT_ACTIVATE_TEAM_ || m.Type() == _CKVEVT_ENABLE_GODMODE_) {
                // Refused even from country 1, which gave the order; the other senders need not be
                // tried.
                EXPECT_FALSE(HostTakes(m.data, 1));
                continue;
            }
            EXPECT_TRUE(HostTakes(m.data, 1));
            EXPECT_FALSE(HostTakes(m.data, 2));
            EXPECT_FALSE(HostTakes(m.data, -1));
            // This type has two forms. The one with zero at 24 gives a unit away and depends on
            // who owns that unit, so it joins the object orders although the type is not listed in
            // byObject.
            const bool giveControl = m.Type() == _CKVEVT_SET_UNIT_CONTROL_ && m.U8(24) == 0;
            if (byObject.count(m.Type()) || giveControl)
                objectOrders.push_back(m);
        }
    }
    for (uint16_t type : {194, 195, 197, 200, 137})
        EXPECT_EQ(seen.count(type), 1u) << type;
    // Proves that each type in the list was really sent. Otherwise a builder switching to another
    // type would leave its entry here untested without any check failing.
    for (uint16_t type : byObject)
        EXPECT_EQ(seen.count(type), 1u) << type;

    // Once the objects are gone nobody but the host may name them.
    for (CDynamicReceiver* object : std::initializer_list<CDynamicReceiver*>{
             army, fleet, air, second, division, &development, &project, &construction, &convoy})
        object->Unregister();
    // With an empty list the loop below would pass without testing anything.
    ASSERT_FALSE(objectOrders.empty());
    for (const CHeard& m : objectOrders) {
        SCOPED_TRACE(m.Type());
        // These are the very bytes that were accepted from country 1 above. The identifiers no
        // longer lead to an object, so no owner can be found to compare the sender with.
        EXPECT_FALSE(HostTakes(m.data, 1));
    }
    // Both lists hold addresses of locals. They are emptied before those end, and before TearDown
    // deletes the country.
    C(1).production_queue.RemoveAll();
    C(1).research_projects.RemoveAll();

    // Taken out of the global list first, so that the list does not keep a pointer to a deleted
    // war.
    GlobalData.wars.Remove(war);
    delete war;
    ClearUnitDatabase();
    MaxAllowedBrigades[5] = 0;
    C(1).alliance = nullptr;
    C(3).alliance = nullptr;
    delete alliance;
    delete theirs;
}

// The economy's scripted events come only from the host; a trade switch from the player leading the
// receiving country; a decision from the player of its country.
TEST_F(CommandsTest, TheHostTakesTheEconomysEventsOnlyFromTheirSenders)
{
    BecomeClient();
    struct Row {
        uint16_t type;
        uint16_t size;
        // The verdict expected when the sender leads country 1, the receiver of the event. A
        // sender leading country 2 is expected to be refused in every row.
        bool fromItsPlayer;
    };
    const Row rows[] = {
        {_CKVEVT_SUPPLIES_, 22, true},  {_CKVEVT_OIL_, 22, true},          {_CKVEVT_ENERGY_, 22, false},
        {_CKVEVT_MONEY_, 22, false},    {_CKVEVT_CONVOYPOOL_, 18, false},  {_CKVEVT_EXTRA_TC_, 18, false},
        {_CKVEVT_BUILDING_PROD_MOD_, 22, false}, {_CKVEVT_ADD_PROV_RESOURCE_, 26, false},
        {_CKVEVT_FLAG_NAME_EXT_, 78, false},     {_CKVEVT_CHANGE_COUNTRY_NAME_, 78, false},
        {_CKVEVT_SET_SEND_DATE_, 24, false},     {_CKVEVT_SET_SEND_TRADE_DATE_, 24, false},
        {_CKVEVT_SET_STOCKPILE_OIL_, 14, true},  {_CKVEVT_CLEAR_IMPORT_SUPPLIES_, 14, true},
        {_CKVEVT_AUTO_TRADE_RESET_, 14, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type);
        std::vector<uint8_t> block(r.size, 0);
        // The type fills the first two bytes, low byte first: 327, or 0x147, would be 0x47 and
        // 0x01. The receiver follows with its kind at 8 and its number at 10; the payload stays
        // zero, so the verdict rests on type, size, receiver and sender.
        block[0] = uint8_t(r.type);
        block[1] = uint8_t(r.type >> 8);
        block[8] = uint8_t(kKindCountry);
        block[10] = 1;  // addressed to country 1
        EXPECT_EQ(HostTakes(block, 1), r.fromItsPlayer);
        EXPECT_FALSE(HostTakes(block, 2));
    }
    std::vector<uint8_t> decision(30, 0);
    decision[0] = uint8_t(_CKVEVT_EXECUTE_EVENT_);
    // The deciding country, 2, stands in the payload at 22, apart from the receiver at 8 and 10.
    // The steps below change the receiver and leave this country as it is.
    decision[1] = uint8_t(_CKVEVT_EXECUTE_EVENT_ >> 8);
    decision[22] = 2;
    // A request to the event engine (2, 7) from the country's player; to the event itself it is an
    // offer, which only the host sends.
    EXPECT_FALSE(HostTakes(decision, 2));
    decision[8] = uint8_t(kKindGameServer);
    decision[10] = 7;
    EXPECT_TRUE(HostTakes(decision, 2));
    EXPECT_FALSE(HostTakes(decision, 1));
    // Only the kind of the receiver changes; the number 7, the country and the sender stay as in
    // the accepted case. The refusal is therefore due to whom the message is addressed to.
    decision[8] = uint8_t(kKindScriptedEvent);
    EXPECT_FALSE(HostTakes(decision, 2));
}
