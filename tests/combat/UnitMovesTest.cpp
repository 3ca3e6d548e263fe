// Moves on the host, recorded: the orders reach the unit server through the game server, the
// clock runs the dated steps, and what the server sends is compared with what the rules ask.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/GameServer.h"
#include "combat/UnitServer.h"
#include "core/ObjectRegistry.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/Scheduler.h"
#include "map/MapFixture.h"

namespace {

std::vector<std::string>* MoveLines = nullptr;
int32_t MoveStartHours = 0;
CUnit* Watched = nullptr;

int32_t HoursFromStart(const CGameDate& d) { return d.TotalHours() - MoveStartHours; }

// Notes the events of a move as they are routed; at each step, the update already pending.
void RecordMoveEvent(const CKVEvent& event)
{
    if (!MoveLines || !GameTimer)
        return;
    const uint16_t type = event.GetType();
    std::string line = "h" + std::to_string(HoursFromStart(GameTimer->date)) + " " + std::to_string(type);
    line += event.network && event.local ? " both" : (event.network ? " net" : " local");
    switch (type) {
    case _CKVEVT_UNITMOVE_:
        line += " p" + std::to_string(event.GetU16(14));
        if (!event.GetId(16).IsNull())
            line += " aboard";
        if (Watched)
            line += " next" + std::to_string(Watched->pendingMoveEvent ? Watched->pendingMoveEvent->GetU16(20) : 0);
        break;
    case _CKVEVT_UNITMOVEDATE_:
        line += " " + std::to_string(HoursFromStart(event.GetDate(14))) + "-" +
                std::to_string(HoursFromStart(event.GetDate(20)));
        break;
    case _CKVEVT_UNITMOVEPATH_:
        for (int i = 0; i < event.GetU16(22); ++i)
            line += " " + std::to_string(event.GetU16(24 + 2 * i));
        break;
    case _CKVEVT_UNITSERVERUPDATE_: line += " p" + std::to_string(event.GetU16(20)); break;
    case _CKVEVT_UNITDELETE_: line += " credited" + std::to_string(event.GetU32(22)); break;
    case _CKVEVT_UNITMOVECANCEL_: break;
    case _CKVEVT_KILL_DIVISION_: line += " reason" + std::to_string(event.GetI32(28)); break;
    case _CKVEVT_SET_MISSION_: line += " kind" + std::to_string(event.GetU16(14)); break;
    case _CKVEVT_SET_TASK_: line += " task" + std::to_string(event.GetU16(14)); break;
    case _CKVEVT_SWITCH_ALLEGIANCE_:
    case _CKVEVT_SET_UNIT_CONTROL_: break;
    default: return;
    }
    MoveLines->push_back(line);
}

// Takes the deletions itself, so that the units stay the test's.
struct CMoveCountry : CCountry {
    using CCountry::CCountry;
    int32_t HandleEvent(CKVEvent* event) override
    {
        const uint16_t type = event->GetType();
        if (type == _CKVEVT_UNITDELETE_ || type == _CKVEVT_KILL_DIVISION_ || type == _CKVEVT_DISBAND_UNIT_ ||
            type == _CKVEVT_SWITCH_ALLEGIANCE_)
            return 3;
        return CCountry::HandleEvent(event);
    }
};

class UnitMovesTest : public qvtest::MapFixture {
protected:
    void SetUp() override
    {
        ResetObjectRegistries(CObjectId(), 0);
        MakeProvinces(10);
        GameTimer = new CGameTimer;
        GameTimer->date = CGameDate(0, 0, 0, 1940);
        MoveStartHours = GameTimer->date.TotalHours();
        GameServer = &gameServer;
        GlobalData.unitServer = &unitServer;
        own = Enlist(1, kControllerLocalHuman);
        enemy = Enlist(2);
        War(own, enemy);
        // 1-2-3-4 a road of own land, 5 beside 1, 6 an own port on the sea zone 7.
        for (int32_t p : {1, 2, 3, 4, 5, 6})
            Hold(p, own);
        Link(1, 2);
        Link(2, 3);
        Link(3, 4);
        Link(1, 5);
        Sea(7);
        // The sea zone's coast mark comes from its land neighbour, as on a loaded map.
        P(6).SetPort(7);
        Link(6, 7);
        MoveLines = &lines;
        RouteObserver = RecordMoveEvent;
    }
    void TearDown() override
    {
        RouteObserver = nullptr;
        MoveLines = nullptr;
        Watched = nullptr;
        Scheduler.DeleteAll();
        GlobalData.unitServer = nullptr;
        GameServer = nullptr;
        delete GameTimer;
        GameTimer = nullptr;
        GameConstants = CGameConstants();
        MapFixture::TearDown();
        FreeObjectRegistries();
    }
    CCountry* Enlist(uint32_t index, int32_t controllerKind = kControllerComputer)
    {
        CCountry* c = new CMoveCountry(index);
        CountryTable[index] = c;
        CountryControllerKind[index] = controllerKind;
        return c;
    }
    template <typename T>
    T* Place(CCountry* owner, uint32_t at, int32_t divisions = 1, int32_t baseType = 0)
    {
        T* unit = Unit<T>(owner, static_cast<int32_t>(at), divisions, baseType);
        unit->ownerId = owner->GetIndex();
        unit->AssignNewId();
        unit->FinishSetUp();
        unit->province = at;
        unit->speed = 4.0f;
        for (CLinkedListNode<CDivision*>* n = unit->divisions.head; n; n = n->next)
            n->value->max_speed = 4.0f;
        return unit;
    }
    CLandUnit* Army(CCountry* owner, uint32_t at) { return Place<FixedSpeedArmy>(owner, at); }
    /** The order as a client or the interface posts it. */
    static void Order(CUnit* unit, uint32_t destination, uint8_t firstMove = 1)
    {
        auto* order = new CCatalogueEvent(_CKVEVT_UNITMOVE_ADD_DEST_, kUnitServerId);
        order->SetId(14, unit->GetId());
        order->SetU16(20, static_cast<uint16_t>(destination));
        order->SetU8(22, firstMove);
        SendEventNowHostOrClient(order);
    }
    /** The real clock's steps: one hour at a time, each running what fell due. */
    static void RunHours(int32_t hours)
    {
        for (int32_t i = 0; i < hours; ++i) {
            GameTimer->date.AddHours(1);
            Scheduler.RunDue();
        }
    }
    static std::string H(int32_t hour, const std::string& rest) { return "h" + std::to_string(hour) + " " + rest; }

    CGameServer gameServer;
    UnitServer unitServer;
    CCountry* own = nullptr;
    CCountry* enemy = nullptr;
    std::vector<std::string> lines;
};

TEST_F(UnitMovesTest, AThreeProvinceMoveStepsOneProvinceADayAtATime)
{
    CLandUnit* army = Army(own, 1);
    Watched = army;
    const int32_t a = UnitServer::GetMoveTime(army, 1, 2);
    const int32_t b = a + UnitServer::GetMoveTime(army, 2, 3);
    const int32_t c = b + UnitServer::GetMoveTime(army, 3, 4);
    ASSERT_GT(a, 1);
    Order(army, 4);
    RunHours(c + 48);
    const std::vector<std::string> expected = {
        H(0, "51 both 2 3 4"),
        H(0, "47 net 0-" + std::to_string(a)),
        // Each step's update schedules the next before the unit enters.
        H(a, "60 local p2"),
        H(a, "47 net " + std::to_string(a) + "-" + std::to_string(b)),
        H(a, "46 both p2 next3"),
        H(b, "60 local p3"),
        H(b, "47 net " + std::to_string(b) + "-" + std::to_string(c)),
        H(b, "46 both p3 next4"),
        // The last step schedules nothing: no event follows it.
        H(c, "60 local p4"),
        H(c, "46 both p4 next0"),
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(army->province, 4u);
    EXPECT_FALSE(army->IsMoving());
    EXPECT_EQ(army->pendingMoveEvent, nullptr);
}

TEST_F(UnitMovesTest, AStepOfNoHoursTakesOne)
{
    // A fleet without ships sails at 200: trunc(100 / 200) is 0 hours out of port.
    CNavalUnit* fleet = Place<CNavalUnit>(own, 6, 0);
    CPathFinder plain;
    ASSERT_EQ(plain.GetTravelTime(fleet, &P(6), &P(7)), 0);
    EXPECT_EQ(UnitServer::GetMoveTime(fleet, 6, 7), 1);
    Order(fleet, 7);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], H(0, "47 net 0-1"));
    EXPECT_EQ(HoursFromStart(fleet->nextStepDate), 1);
    RunHours(1);
    EXPECT_EQ(fleet->province, 7u);
}

TEST_F(UnitMovesTest, HaltsRefusalsAndANewFirstProvince)
{
    CLandUnit* army = Army(own, 1);
    Order(army, 3);
    CKVEvent* first = army->pendingMoveEvent;
    ASSERT_NE(first, nullptr);
    lines.clear();

    // Destinations outside 1 .. count - 1: nothing is sent, the move goes on.
    for (uint32_t outside : {0u, 10u, 0xFFFFu})
        Order(army, outside);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(army->pendingMoveEvent, first);

    // A further destination only extends the path: the step under way stays.
    Order(army, 4, 0);
    EXPECT_EQ(lines, std::vector<std::string>{H(0, "51 both 4")});
    EXPECT_EQ(army->pendingMoveEvent, first);
    lines.clear();

    // A new first province: the old update is readdressed to nobody and stays scheduled.
    const uint32_t held = Scheduler.GetCount();
    Order(army, 5);
    EXPECT_TRUE(first->GetReceiver().IsNull());
    ASSERT_NE(army->pendingMoveEvent, nullptr);
    EXPECT_NE(army->pendingMoveEvent, first);
    EXPECT_EQ(army->pendingMoveEvent->GetU16(20), 5);
    EXPECT_EQ(Scheduler.GetCount(), held + 1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], H(0, "51 both 5"));
    lines.clear();

    // The halt: an order to its own province clears the path with 48.
    CKVEvent* second = army->pendingMoveEvent;
    Order(army, 1);
    EXPECT_EQ(lines, std::vector<std::string>{H(0, "48 both")});
    EXPECT_FALSE(army->IsMoving());
    EXPECT_TRUE(second->GetReceiver().IsNull());
    RunHours(100);
    EXPECT_EQ(army->province, 1u);
}

TEST_F(UnitMovesTest, AnEnemyArmyAheadGivesHourlyRetries)
{
    Hold(2, enemy);
    CLandUnit* army = Army(own, 1);
    CLandUnit* foe = Army(enemy, 2);
    Order(army, 2);
    const int32_t a = HoursFromStart(army->nextStepDate);
    lines.clear();
    RunHours(a + 2);
    EXPECT_EQ(lines, (std::vector<std::string>{H(a, "60 local p2"), H(a + 1, "60 local p2"),
                                               H(a + 2, "60 local p2")}));
    EXPECT_EQ(army->province, 1u);
    ASSERT_NE(army->pendingMoveEvent, nullptr);
    EXPECT_EQ(HoursFromStart(army->pendingMoveEvent->GetStamp()), a + 3);
    // The enemy leaves: the next retry makes the step.
    P(2).units.Remove(foe);
    foe->province = 5;
    lines.clear();
    RunHours(1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], H(a + 3, "46 both p2"));
    EXPECT_EQ(army->province, 2u);
}

TEST_F(UnitMovesTest, ARetreatingArmyMeetingTheEnemyIsCreditedFromModLevelThree)
{
    Hold(2, enemy);
    for (int32_t level : {2, 3}) {
        lines.clear();
        GameConstants.mod.integer[7] = level;
        GameConstants.mod.on2[7] = level >= 2;
        GameConstants.modLevel3 = level >= 3;
        CLandUnit* army = Army(own, 1);
        Army(enemy, 2);
        Order(army, 2);
        army->retreating = 1;
        const int32_t at = HoursFromStart(army->nextStepDate);
        lines.clear();
        RunHours(at - HoursFromStart(GameTimer->date) + 3);
        const std::string credited = level >= 3 ? std::to_string(enemy->GetIndex()) : "0";
        const int32_t hour = at;
        EXPECT_EQ(lines, (std::vector<std::string>{H(hour, "60 local p2"), H(hour, "53 both credited" + credited)}))
            << "level " << level;
        EXPECT_EQ(army->pendingMoveEvent, nullptr);
        army->retreating = 0;
    }
}

TEST_F(UnitMovesTest, AnArmyIntoAnOpenSeaZoneBoardsTheFleetWithMostRoom)
{
    CLandUnit* army = Army(own, 6);
    CNavalUnit* small = Place<CNavalUnit>(own, 7, 1, kDivisionBaseTransport);
    CNavalUnit* large = Place<CNavalUnit>(own, 7, 3, kDivisionBaseTransport);
    CNavalUnit* foreign = Place<CNavalUnit>(enemy, 7, 5, kDivisionBaseTransport);
    (void)small;
    (void)foreign;
    ASSERT_TRUE(P(7).units.HasTransportRoomFor(army));
    Order(army, 7);
    ASSERT_TRUE(army->IsMoving());
    RunHours(HoursFromStart(army->nextStepDate));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().substr(lines.back().find(' ') + 1), "46 both p7 aboard");
    EXPECT_EQ(army->carrier, large);
    EXPECT_TRUE(large->carriedLand.Contains(army));

    // No fleet with room: the order to the sea is refused outright.
    CLandUnit* second = Army(own, 6);
    second->divisions.AddTail(new CDivision);
    second->divisions.AddTail(new CDivision);
    lines.clear();
    Order(second, 7);
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(second->IsMoving());
}

// An army aboard stands nowhere (location 0): its halt is an order for 0, which an id outside the map
// counts as, and the unit server clears its landing path with 48.
TEST_F(UnitMovesTest, ACarriedArmyHaltsOnAnOrderForLocationZero)
{
    // Made before their carrier, so that each is gone before the fleet deletes its cargo.
    std::vector<CLandUnit*> armies = {Army(own, 6), Army(own, 6), Army(own, 6)};
    CNavalUnit* fleet = Place<CNavalUnit>(own, 7, 3, kDivisionBaseTransport);
    for (uint32_t nowhere : {0u, 10u, 0xFFFFu}) {
        CLandUnit* army = armies.back();
        armies.pop_back();
        Order(army, 7);
        RunHours(HoursFromStart(army->nextStepDate) - HoursFromStart(GameTimer->date));
        ASSERT_EQ(army->carrier, fleet) << nowhere;
        ASSERT_EQ(army->province, 0u);
        Order(army, 6);
        ASSERT_TRUE(army->IsMoving()) << nowhere << ": the landing order";
        CKVEvent* landing = army->pendingMoveEvent;
        ASSERT_NE(landing, nullptr);
        lines.clear();
        Order(army, nowhere);
        EXPECT_EQ(lines, std::vector<std::string>{H(HoursFromStart(GameTimer->date), "48 both")}) << nowhere;
        EXPECT_FALSE(army->IsMoving()) << nowhere;
        EXPECT_TRUE(landing->GetReceiver().IsNull()) << nowhere;
        EXPECT_EQ(army->carrier, fleet) << nowhere;
    }
}

// A fleet under way takes its cargo's orders away on every frame's tick loop. The halt must hold:
// a host that sent it again each frame would hold its network clock behind its own messages.
TEST_F(UnitMovesTest, AFleetUnderWayHaltsItsMovingCargoOnce)
{
    CLandUnit* army = Army(own, 6);
    CNavalUnit* fleet = Place<CNavalUnit>(own, 7, 3, kDivisionBaseTransport);
    Order(army, 7);
    RunHours(HoursFromStart(army->nextStepDate));
    ASSERT_EQ(army->carrier, fleet);
    Order(army, 6);
    ASSERT_TRUE(army->IsMoving());
    // Under way to the next sea zone: the fleet's own path, as its sailing order leaves it.
    Sea(8);
    Link(7, 8);
    fleet->movePath.AddTail(8);
    std::vector<std::string> sent;
    for (int frame = 0; frame < 2; ++frame) {
        lines.clear();
        CCatalogueEvent tick(_CKVEVT_TIMER_TICK_LOOP_, fleet->GetId());
        const CWorldTickMark world(tick);
        EXPECT_EQ(fleet->HandleEvent(&tick), 0);
        Scheduler.RunDue();
        sent.push_back(std::to_string(lines.size()));
        for (const std::string& line : lines)
            sent.back() += ", " + line;
    }
    const int32_t now = HoursFromStart(GameTimer->date);
    EXPECT_EQ(sent, (std::vector<std::string>{"3, " + H(now, "134 both kind0") + ", " + H(now, "48 both") + ", " +
                                                  H(now, "133 both task1"),
                                              "0"}));
    EXPECT_FALSE(army->IsMoving());
    EXPECT_EQ(army->mission.type, MISSION_NONE);
}

TEST_F(UnitMovesTest, RefusedStepsKillsAndControlRequests)
{
    // A support mission never steps: its first update cancels the move.
    CLandUnit* support = Army(own, 1);
    support->mission.type = MISSION_SUPPORT_ATTACK;
    Order(support, 2);
    const int32_t at = HoursFromStart(support->nextStepDate);
    lines.clear();
    RunHours(at);
    EXPECT_EQ(lines, (std::vector<std::string>{H(at, "60 local p2"), H(at, "48 both")}));
    EXPECT_EQ(support->province, 1u);
    EXPECT_FALSE(support->IsMoving());

    // A retreating army with nowhere to go: each division killed, then the deletion.
    CLandUnit* trapped = Army(own, 8);
    trapped->divisions.AddTail(new CDivision);
    trapped->retreating = 1;
    lines.clear();
    UnitServer::CancelMove(trapped);
    EXPECT_EQ(lines, (std::vector<std::string>{H(at, "108 both reason-8"), H(at, "108 both reason-8"),
                                               H(at, "53 both credited0")}));

    // Control of a unit for an empty country slot, or a unit being deleted: nothing, and consumed.
    CLandUnit* held = Army(own, 2);
    for (uint32_t country : {9u, 2u, 400u}) {
        held->deleting = country == 2 ? 1 : 0;
        CKVEvent26E request(_CKVEVT_SET_UNIT_CONTROL_, kUnitServerId);
        request.SetId(14, held->GetId());
        request.SetU32(20, country);
        request.SetU8(24, 1);
        lines.clear();
        EXPECT_EQ(unitServer.HandleEvent(&request), 3) << country;
        EXPECT_TRUE(lines.empty()) << country;
    }
    held->deleting = 0;
    CKVEvent26E request(_CKVEVT_SET_UNIT_CONTROL_, kUnitServerId);
    request.SetId(14, held->GetId());
    request.SetU32(20, enemy->GetIndex());
    request.SetU8(24, 1);
    lines.clear();
    EXPECT_EQ(unitServer.HandleEvent(&request), 3);
    EXPECT_EQ(lines, (std::vector<std::string>{H(at, "168 both"), H(at, "136 both")}));
}

TEST_F(UnitMovesTest, AnOverdueRetreatStepIsSearchedAgainAndRunsAtOnce)
{
    CLandUnit* army = Army(own, 1);
    Order(army, 3);
    CKVEvent* held = army->pendingMoveEvent;
    army->retreating = 1;
    army->blockedStep = army->GetNextProvince();
    army->blockedStepHours = 99999;
    lines.clear();
    ASSERT_TRUE(UnitServer::RestartOverdueMove(army));
    const int32_t hours = UnitServer::GetMoveTime(army, 1, 2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], H(0, "51 both 2"));
    EXPECT_EQ(lines[1], H(0, "47 net -99999-" + std::to_string(hours - 99999)));
    // The step held before can no longer run; the new one is due at once.
    EXPECT_TRUE(held->GetReceiver().IsNull());
    lines.clear();
    Scheduler.RunDue();
    EXPECT_EQ(lines, (std::vector<std::string>{H(0, "60 local p2"), H(0, "46 both p2")}));
    EXPECT_EQ(army->province, 2u);
    EXPECT_FALSE(army->IsMoving());
    // Without a path nothing changes.
    army->blockedStep = 8;
    lines.clear();
    EXPECT_FALSE(UnitServer::RestartOverdueMove(army));
    EXPECT_TRUE(lines.empty());
}

// Inside an air mission's scope the unit's request that found no path is answered so again without
// a search, and only the same request of the same unit, with nothing but failed requests of it
// between: a path found, another unit's request or the end of the scope forgets it.
TEST_F(UnitMovesTest, AnAirUnitsFailedRequestIsKeptOnlyInItsMissionScope)
{
    // 8 lies apart from every other province: no path leads there.
    CAirUnit* air = Place<CAirUnit>(own, 1);
    CLandUnit* army = Army(own, 2);
    const uint64_t before = CAirRequestScope::RepeatsAnswered();
    auto repeats = [&] { return CAirRequestScope::RepeatsAnswered() - before; };
    {
        const CAirRequestScope scope(air);
        Order(air, 8);
        EXPECT_EQ(repeats(), 0u);
        Order(air, 8);
        EXPECT_EQ(repeats(), 1u) << "the same request again";
        Order(air, 9);
        Order(air, 8);
        EXPECT_EQ(repeats(), 1u) << "another goal, then the first again";
        Order(army, 8);
        Order(air, 8);
        EXPECT_EQ(repeats(), 1u) << "another unit's request between";
        EXPECT_TRUE(lines.empty());
        Order(air, 4);
        EXPECT_TRUE(air->IsMoving());
        Order(air, 8);
        EXPECT_EQ(repeats(), 1u) << "a path found between";
        Order(air, 8);
        EXPECT_EQ(repeats(), 2u);
    }
    Order(air, 8);
    Order(air, 8);
    EXPECT_EQ(repeats(), 2u) << "outside the scope";
    EXPECT_TRUE(air->IsMoving()) << "no failed request stops the unit";
}

}  // namespace
