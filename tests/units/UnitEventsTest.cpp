// Map units on the unit server's events, the handler's cases, mission orders and their block, and
// what a destroyed unit leaves behind; observed at a recording game server and the scheduler.
#include <gtest/gtest.h>

#include "BareUnitWorld.h"
#include "support/TestBattles.h"

#include <cstring>
#include <string>
#include <vector>

#include "combat/Combat.h"
#include "combat/GameServer.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "engine/NetworkEvent.h"
#include "engine/Scheduler.h"
#include "gamescreen/GameMessages.h"
#include "support/PostedMessages.h"
#include "map/Province.h"
#include "net/DirectPlaySession.h"
#include "scenario/ScriptHelpers.h"
#include "support/ScriptBlock.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {

// A byte copy of one event sent to the server, read back by offset in little-endian order. An
// object id takes six bytes, a 16-bit kind and then a 32-bit number: the receiver fills bytes 8 to
// 13, the payload starts at 14, and a field that follows an id at 14 sits at 20.
struct CSent {
    std::vector<uint8_t> data;
    uint16_t Type() const { return ReadLE16(data.data()); }
    uint16_t U16(int at) const { return ReadLE16(&data.at(at)); }
    uint8_t U8(int at) const { return data.at(at); }
    CObjectId Id(int at) const { return CObjectId(U16(at), ReadLE32(&data.at(at + 2))); }
    CObjectId Receiver() const { return Id(8); }
};

// Shared by the recording server and the tests. SetUp empties it, and a test clears it again
// before a step whose messages it counts.
std::vector<CSent> ToServer;

struct CRecordingServer : CGameServer {
    int32_t HandleEvent(CKVEvent* event) override
    {
        // The bytes are copied, so a record stays readable after the event itself has been
        // deleted.
        ToServer.push_back({std::vector<uint8_t>(event->data, event->data + event->GetDataSize())});
        return 0;
    }
};

// Filled through a plain function because that is what Scheduler.ForEach is given here. The
// pointers are borrowed: the scheduler still holds the events, so they must not be deleted or used
// after it drops them.
std::vector<CKVEvent*> Held;
void CollectHeld(CKVEvent* event) { Held.push_back(event); }


/** Reads "block = <text>" through `read`, called after the opening brace. */
template <typename F>
int32_t ReadScript(const std::string& text, F read)
{
    qvtest::WriteFile("in.txt", "block = " + text + "\n");
    CStatementReader reader("in.txt", "r");
    EXPECT_EQ(1, reader.ReadStatement());
    // The reader's own code is passed on; the mission block gives 0 when read through and -2 on a
    // key it doesn't know.
    return read(reader);
}

// Builds a small world of 8 provinces with countries 1, 2 and the rebels, in which the test units
// belong to country 1. Events go straight into a unit's HandleEvent, and their effects are then
// seen in three places: the unit's fields, the events left in the scheduler, and the messages
// recorded in ToServer or PostedMessages.
class UnitEventsTest : public qvtest::TempDirTest {
public:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        qvtest::StartValidatedLogs();
        ToServer.clear();
        // Provinces are numbered 0 to 7, so 8 is the first number out of range. The first date
        // argument is the hour.
        provinces = qvtest::BeginBareUnitWorld(server, &session, CGameDate(0, 1, 0, 1940), 8);
        for (uint32_t i : {1u, 2u, kRebelCountryId})
            CountryTable[i] = new CCountry(i);
        // Cleared last, so that messages posted while the world is set up don't count in a test.
        qvtest::PostedMessages().clear();
    }

    void TearDown() override
    {
        // Takes down in the reverse order of SetUp; the count must match the 8 given there.
        qvtest::EndBareUnitWorld(provinces, 8);
        qvtest::EndValidatedLogs();
        qvtest::TempDirTest::TearDown();
    }

    // Makes a unit of country 1 and enters it in both the province's and the country's list, as
    // the handlers and the destructor expect to find it. A test that deletes the unit itself must
    // first take it out of the country's list.
    template <typename T>
    T* Unit(uint32_t province)
    {
        T* unit = new T(CountryTable[1]);
        unit->AssignNewId();
        unit->FinishSetUp();
        unit->province = province;
        provinces[province].units.AddTail(unit);
        CountryTable[1]->units.AddTail(unit);
        return unit;
    }

    static CKVEvent* Event(uint16_t type, CUnit* unit) { return new CCatalogueEvent(type, unit->GetId()); }
    // Takes ownership of the event and deletes it once handled, so callers pass a fresh one and
    // must not touch it afterwards. The result is the handler's: 3 when the event was consumed, 0
    // when it was not.
    static int32_t Deliver(CUnit* unit, CKVEvent* event)
    {
        const int32_t result = unit->HandleEvent(event);
        delete event;
        return result;
    }
    // Start date at offset 14 and arrival at 20, six bytes each. Both hours must fit in an int8_t.
    static int32_t MoveDate(CUnit* unit, int32_t startHour, int32_t arrivalHour)
    {
        CKVEvent* e = Event(_CKVEVT_UNITMOVEDATE_, unit);
        e->SetDate(14, CGameDate(static_cast<int8_t>(startHour), 1, 0, 1940));
        e->SetDate(20, CGameDate(static_cast<int8_t>(arrivalHour), 1, 0, 1940));
        return Deliver(unit, e);
    }
    // The province travels as 16 bits and isn't checked here, so a test can send a number outside
    // the map.
    static int32_t Move(CUnit* unit, uint32_t province)
    {
        CKVEvent* e = Event(_CKVEVT_UNITMOVE_, unit);
        e->SetU16(14, static_cast<uint16_t>(province));
        return Deliver(unit, e);
    }
    static std::vector<CKVEvent*> HeldEvents()
    {
        // Starts from an empty list, so the count is what the scheduler holds now and not what
        // earlier calls found.
        Held.clear();
        Scheduler.ForEach(CollectHeld);
        return Held;
    }
    // The tests that use this look at the kind and the target; the other fields just carry
    // plausible fixed values. The caller owns the event until it goes to Deliver.
    static CKVEvent* MissionEvent(CUnit* unit, uint16_t kind, uint16_t target)
    {
        CKVEvent* e = Event(_CKVEVT_SET_MISSION_, unit);
        e->SetU16(14, kind);
        e->SetU16(16, target);
        e->SetF32(24, 0.3f);
        e->SetU8(28, 1);
        e->SetF32(50, 0.3f);
        e->SetU8(54, 1);
        return e;
    }

    // The world is handed both the server and the session, so they are members: they outlive
    // TearDown, where the world ends.
    CRecordingServer server;
    qvtest::CQuietHostSession session;
    CProvince* provinces = nullptr;
};

// Follows a retreating unit from province 1 through 2 to 3. Each step takes two events: a move
// date, which schedules the step for the server, and the move itself, which changes the province.
TEST_F(UnitEventsTest, MovementOnTheServersEvents)
{
    const uint32_t A = 2, B = 3;
    CUnit* unit = Unit<CLandUnit>(1);
    unit->retreating = 1;
    CLinkedList<uint32_t> path;
    path.AddTail(A);
    path.AddTail(B);
    EXPECT_EQ(Deliver(unit, CreateMovePathEvent(unit->GetId(), true, path)), 3 * 0);  // idle handler: 0
    EXPECT_EQ(unit->moveHandler, &CUnit::MovingEventHandler);
    ASSERT_EQ(unit->movePath.GetCount(), 2);

    EXPECT_EQ(MoveDate(unit, 0, 5), 3);
    std::vector<CKVEvent*> held = HeldEvents();
    ASSERT_EQ(held.size(), 1u);
    CKVEvent* first = held[0];
    EXPECT_EQ(first->GetType(), _CKVEVT_UNITSERVERUPDATE_);
    // 14 bytes of header, 6 for the unit's id and 2 for the province make 22.
    EXPECT_EQ(first->GetDataSize(), 22);
    EXPECT_EQ(first->GetReceiver(), kUnitServerId);
    EXPECT_EQ(first->GetId(14), unit->GetId());
    EXPECT_EQ(first->GetU16(20), A);
    EXPECT_EQ(unit->pendingMoveEvent, first);
    EXPECT_EQ(unit->nextStepDate.hour, 5);

    // A second date readdresses the first step to nobody; it stays in the scheduler.
    MoveDate(unit, 0, 6);
    held = HeldEvents();
    ASSERT_EQ(held.size(), 2u);
    int32_t nulled = 0;
    // Just one of the two steps may lose its receiver. If both kept theirs, the outdated one could
    // still act for the unit; if both lost theirs, the unit would never arrive.
    for (CKVEvent* e : held)
        nulled += e->GetReceiver().IsNull();
    EXPECT_EQ(nulled, 1);
    EXPECT_NE(unit->pendingMoveEvent, first);

    EXPECT_EQ(Move(unit, A), 3);  // the moving handler consumes it
    EXPECT_EQ(unit->province, A);
    EXPECT_EQ(unit->prevProvince, 1u);
    MoveDate(unit, 6, 9);
    // The first step was taken off the path on arrival, so the next date schedules the province
    // after it.
    EXPECT_EQ(unit->pendingMoveEvent->GetU16(20), B);
    Move(unit, B);
    // Reaching the last province does several things at once: it empties the path, brings back the
    // idle handler and ends the retreat.
    EXPECT_TRUE(unit->movePath.IsEmpty());
    EXPECT_EQ(unit->moveHandler, &CUnit::IdleEventHandler);
    EXPECT_EQ(unit->retreating, 0);
    EXPECT_TRUE(provinces[B].units.Contains(unit));
    EXPECT_FALSE(provinces[A].units.Contains(unit));

    // Routing the spent handles leaves the unit's pointer null, never dangling.
    Scheduler.DeleteAll();
    EXPECT_EQ(unit->pendingMoveEvent, nullptr);

    // A patrolling unit asks to go back to where it came from, path kept.
    CUnit* patrol = Unit<CLandUnit>(A);
    patrol->patrol = 1;
    CLinkedList<uint32_t> one;
    one.AddTail(B);
    Deliver(patrol, CreateMovePathEvent(patrol->GetId(), true, one));
    Move(patrol, B);
    ToServer.clear();
    // The patrol's request waits in the scheduler and reaches the server only when due events are
    // run.
    Scheduler.RunDue();
    ASSERT_EQ(ToServer.size(), 1u);
    EXPECT_EQ(ToServer[0].Type(), _CKVEVT_UNITMOVE_ADD_DEST_);
    EXPECT_EQ(ToServer[0].Id(14), patrol->GetId());
    // Province 2 is where the step to 3 began, so the patrol turns round there.
    EXPECT_EQ(ToServer[0].U16(20), A);
    EXPECT_EQ(ToServer[0].U8(22), 0);

    // Across the horizontal wrap: from x 50 to x 29900 is a step west.
    EXPECT_EQ(MapDirection(50, 100, 29900, 100), 6);
    EXPECT_EQ(MapDirection(29900, 100, 50, 100), 2);
    // Direction 0 points to smaller y, 2 to the east and 6 to the west.
    EXPECT_EQ(MapDirection(100, 100, 100, 50), 0);
}

// Each case is a lambda without captures, so it fits a plain function pointer and gets the fixture
// as an argument. All cases share one world: a case that changes provinces or relations must put
// them back, or later cases see them.
TEST_F(UnitEventsTest, HandlerCases)
{
    CountryControllerKind[1] = kControllerLocalHuman;
    struct Case {
        const char* what;
        void (*run)(UnitEventsTest& t);
    };
    const Case cases[] = {
        {"a deleting unit answers nothing",
         [](UnitEventsTest& t) {
             CUnit* u = t.Unit<CLandUnit>(1);
             u->deleting = 1;
             EXPECT_EQ(Deliver(u, MissionEvent(u, MISSION_ATTACK, 4)), 0);
             EXPECT_EQ(u->mission.type, MISSION_NONE);
         }},
        {"a terminated mission is told and stored as none",
         [](UnitEventsTest& t) {
             CUnit* u = t.Unit<CLandUnit>(1);
             // Set to a real mission first, so that the change to none can be seen.
             u->mission.type = MISSION_SUPPORT_ATTACK;
             EXPECT_EQ(Deliver(u, MissionEvent(u, kMissionTerminated, 4)), 3);
             EXPECT_EQ(u->mission.type, MISSION_NONE);
             ASSERT_EQ(qvtest::PostedMessages().size(), 1u);
             EXPECT_EQ(qvtest::PostedMessages()[0].number, 104);
         }},
        {"an attack on the own province is none",
         [](UnitEventsTest& t) {
             CUnit* u = t.Unit<CLandUnit>(4);
             Deliver(u, MissionEvent(u, MISSION_ATTACK, 4));
             EXPECT_EQ(u->mission.type, MISSION_NONE);
             // The target is stored even though the kind is turned into none.
             EXPECT_EQ(u->mission.target, 4);
         }},
        {"a rebase at twice the range keeps 45 %",
         [](UnitEventsTest& t) {
             CUnit* u = t.Unit<CAirUnit>(1);
             u->base = 1;
             t.provinces[1].center_position[0] = 1000;
             t.provinces[5].center_position[0] = 1000 + 10000;  // 66 distance points, 6600 range points
             auto* d = new CDivision;
             d->organisation = 50.0f;
             // The trip of 6600 is exactly twice this range, while against 4000 it would be only
             // 1.65 times. Organisation then drops from 50 to 22.5.
             d->range[0] = 3300.0f;
             d->range[1] = 4000.0f;
             u->divisions.AddTail(d);
             Deliver(u, MissionEvent(u, MISSION_REBASE, 5));
             EXPECT_NEAR(d->organisation, 50.0f * 0.45f, 1e-3f);
             EXPECT_EQ(u->mission.type, MISSION_REBASE);
         }},
        {"one weak division shows the smallest marker",
         [](UnitEventsTest& t) {
             CUnit* u = t.Unit<CLandUnit>(1);
             auto* d = new CDivision;
             d->max_strength = 0.3f;
             u->divisions.AddTail(d);
             // Never drawn yet: the first drawing sets the frame from the divisions as they stand.
             Deliver(u, Event(_CKVEVT_REFRESHMAP_, u));
             // Once drawn, the frame follows each refresh event in both directions: strength 1.0
             // gives frame 1, and 0.3 gives frame 0 again.
             u->GetMarks();
             EXPECT_EQ(u->sizeMarkerFrame, 0);
             d->max_strength = 1.0f;
             Deliver(u, Event(_CKVEVT_REFRESHMAP_, u));
             EXPECT_EQ(u->sizeMarkerFrame, 1);
             d->max_strength = 0.3f;
             Deliver(u, Event(_CKVEVT_REFRESHMAP_, u));
             EXPECT_EQ(u->sizeMarkerFrame, 0);
         }},
        {"an air group on its lost base is deleted on the host",
         [](UnitEventsTest& t) {
             CUnit* u = t.Unit<CAirUnit>(6);
             u->base = 6;
             t.provinces[6].controller = CountryTable[kRebelCountryId];
             Deliver(u, Event(_CKVEVT_REFRESHMAP_, u));
             std::vector<CKVEvent*> held = HeldEvents();
             ASSERT_EQ(held.size(), 1u);
             EXPECT_EQ(held[0]->GetType(), _CKVEVT_UNITDELETE_);
             // The unit isn't deleted on the spot. Its country is sent a delete event naming it,
             // which stays in the scheduler, so the unit can still be read here.
             EXPECT_EQ(held[0]->GetReceiver(), CountryTable[1]->GetId());
             EXPECT_EQ(held[0]->GetId(14), u->GetId());
             t.provinces[6].controller = nullptr;
         }},
        {"home: the nearest own province, the earliest on a tie",
         [](UnitEventsTest& t) {
             CUnit* u = t.Unit<CLandUnit>(4);
             for (uint32_t p : {3u, 5u})
                 t.provinces[p].owner = CountryTable[1];
             t.provinces[4].owner = CountryTable[2];
             t.provinces[3].center_position[0] = 0;
             t.provinces[4].center_position[0] = 1000;
             t.provinces[5].center_position[0] = 2000;
             // Provinces 3 and 5 both lie 1000 from the unit at 4, and the lower number wins.
             EXPECT_EQ(u->GetHome(), 3u);
             // A home once found is kept, and 0 stands for none yet, so resetting it forces a new
             // search. The unit's own province then wins at distance 0.
             u->home = 0;
             t.provinces[4].owner = CountryTable[1];
             EXPECT_EQ(u->GetHome(), 4u);
             for (uint32_t p : {3u, 4u, 5u})
                 t.provinces[p].owner = nullptr;
         }},
        {"home: the nearest province of an ally, each owner asked of on its own, anew each time",
         [](UnitEventsTest& t) {
             CUnit* u = t.Unit<CLandUnit>(4);
             // Seen from province 4 at 1000, the rebels' provinces 2 and 3 are 0 and 100 away, and
             // country 2's provinces 5 and 6 are 1000 and 500 away. The answer therefore shows
             // which owners counted as friendly.
             const int32_t at[] = {0, 0, 1000, 900, 1000, 2000, 1500, 0};
             for (uint32_t p = 0; p < 8; ++p)
                 t.provinces[p].center_position[0] = at[p];
             for (uint32_t p : {2u, 3u})
                 t.provinces[p].owner = CountryTable[kRebelCountryId];
             for (uint32_t p : {5u, 6u})
                 t.provinces[p].owner = CountryTable[2];
             CRelation* withTwo = CountryTable[1]->GetDiplomacy()->GetRelation(2);
             CRelation* withRebels = CountryTable[1]->GetDiplomacy()->GetRelation(kRebelCountryId);
             withTwo->allied = 1;
             EXPECT_EQ(u->GetHome(), 6u);  // the rebels' nearer ground is not friendly
             u->home = 0;
             withRebels->allied = 1;
             EXPECT_EQ(u->GetHome(), 2u);
             u->home = 0;
             withTwo->allied = 0;
             // With only the rebels allied the answer stays 2, so each owner's relation is judged
             // by itself and not by the result for another owner.
             EXPECT_EQ(u->GetHome(), 2u);
             withRebels->allied = 0;
             u->home = 0;
             EXPECT_EQ(u->GetHome(), 0u);  // no friendly ground and no capital
             withTwo->allied = 1;
             // No reset is needed before this call: the failed search left home at 0, which makes
             // the unit look again.
             EXPECT_EQ(u->GetHome(), 6u);  // asked again while it has none
             withTwo->allied = 0;
             for (uint32_t p = 0; p < 8; ++p) {
                 t.provinces[p].owner = nullptr;
                 t.provinces[p].center_position[0] = 0;
             }
         }},
        {"experience from opponents without organisation gives nothing",
         [](UnitEventsTest& t) {
             CUnit* u = t.Unit<CLandUnit>(1);
             auto* d = new CDivision;
             u->divisions.AddTail(d);
             CKVEvent* e = Event(_CKVEVT_GAIN_UNIT_EXP_, u);
             EXPECT_EQ(Deliver(u, e), 3);
             // The exact comparison would also fail on a NaN, which a division by zero
             // organisation could bring in.
             EXPECT_EQ(d->experience, 0.0f);
         }},
        {"control for a missing country is none and tells nobody",
         [](UnitEventsTest& t) {
             CUnit* u = t.Unit<CLandUnit>(1);
             // Starts under country 2, so the test can tell a cleared controller from one that was
             // never set.
             u->controllerId = 2;
             CKVEvent* e = Event(_CKVEVT_SET_UNIT_CONTROL_, u);
             e->SetU32(20, 77);
             Deliver(u, e);
             EXPECT_EQ(u->controllerId, kNoCountryId);
             EXPECT_TRUE(qvtest::PostedMessages().empty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Messages are cleared before each case and the scheduler after it, because several cases
        // count what they find there. The units themselves stay in the world.
        qvtest::PostedMessages().clear();
        c.run(*this);
        Scheduler.DeleteAll();
    }
}

TEST_F(UnitEventsTest, OrdersAndTheMissionBlock)
{
    CUnit* unit = Unit<CNavalUnit>(1);
    unit->movePath.AddTail(2);
    unit->mission.type = MISSION_ASW;
    unit->mission.target = 5;
    // The same kind and target while moving: only the 56-byte mission.
    CMission::Order(unit, MISSION_ASW, 5, 0.5f, 1, 1, CGameDate(), CGameDate(), 1, -1, 0, 1, 0, -1.0f, 1);
    // The unit already moves for this kind and target, so no new destination is sent and its path
    // goes on.
    EXPECT_TRUE(ToServer.empty());
    EXPECT_EQ(unit->mission.org, 0.5f);  // -1 went out as the percentage
    // Another kind also stops the unit where it stands.
    CMission::Order(unit, MISSION_CONVOY_RAIDING, 5, 0.5f, 1, 1, CGameDate(), CGameDate(), 1, -1, 0, 1, 0, -1.0f, 1);
    ASSERT_EQ(ToServer.size(), 1u);
    EXPECT_EQ(ToServer[0].Type(), _CKVEVT_UNITMOVE_ADD_DEST_);
    // The destination is the province the unit stands in, which amounts to a halt. Byte 22 is 1
    // here, where the old path is given up, and 0 in the patrol test, where it is kept.
    EXPECT_EQ(ToServer[0].U16(20), 1);
    EXPECT_EQ(ToServer[0].U8(22), 1);
    EXPECT_EQ(unit->mission.type, MISSION_CONVOY_RAIDING);
    // An amphibious assault sails for the target's landing sea zone.
    ToServer.clear();
    // Province 4 is land to be attacked from zone 7. The order keeps 4 as its target, while the
    // fleet's destination and the mission's location become 7.
    provinces[4].sea_zone = 7;
    CMission::Order(unit, MISSION_AMPHIBOUS_ASSAULT, 4, 0.5f, 1, 1, CGameDate(), CGameDate(), 1, -1, 0, 1, 0, -1.0f,
                    1);
    ASSERT_EQ(ToServer.size(), 1u);
    EXPECT_EQ(ToServer[0].U16(20), 7);
    EXPECT_EQ(unit->mission.task, 1);
    EXPECT_EQ(unit->mission.location, 7);

    // The block: kind 0 writes empty; org -1 reads back as the percentage.
    CMission none;
    EXPECT_EQ(qvtest::Flat(qvtest::PrintedPair("mission", none.Write()), true), "mission = { }");
    CMission read;
    ASSERT_EQ(ReadScript("{ type = attack target = 3 percentage = 0.5 org = -1 tz = 2 }",
                                [&](CStatementReader& r) { return read.Read(r); }),
              0);
    EXPECT_EQ(read.type, MISSION_ATTACK);
    // The block gives org as -1, which stands for "not given", so the percentage 0.5 is used in
    // its place.
    EXPECT_EQ(read.org, 0.5f);
    EXPECT_EQ(read.tz, 2);
    EXPECT_EQ(ReadScript("{ banana = 1 }", [&](CStatementReader& r) { return read.Read(r); }), -2);
}

// Destroys a unit while a province, a battle, a leader and a scheduled event all still refer to
// it, then checks that each reference is gone.
TEST_F(UnitEventsTest, FirstCombatAndDestruction)
{
    CUnit* unit = Unit<CLandUnit>(1);
    unit->movePath.AddTail(2);
    unit->stepStartDate = CGameDate(3, 1, 0, 1940);
    GameTimer->date = CGameDate(8, 1, 0, 1940);
    auto* battle = new Landcombat(nullptr, CObjectId());
    battle->AssignNewId();
    PutInBattle(*battle, unit);
    // The battle keeps the unit on its side, but the unit's own list is emptied so that
    // CombatStarted sees this as its first combat.
    unit->combats.RemoveAll();
    unit->CombatStarted(battle->GetId(), 1);
    EXPECT_EQ(unit->blockedStep, 2u);
    // The step began at hour 3 and the clock stands at 8, so 5 hours of it are remembered along
    // with its province, 2.
    EXPECT_EQ(unit->blockedStepHours, 5);
    EXPECT_EQ(unit->moveHandler, &CUnit::CombatEventHandler);

    auto* leader = new CLeader(CObjectId(kKindLeader, 77));
    CountryTable[1]->leaders.AddTail(leader);
    ASSERT_EQ(unit->SetLeaderById(leader->GetId()), leader);
    EXPECT_EQ(leader->unit, unit);
    // An appointed leader leaves the country's list, so here the test deletes him itself at the
    // end.
    EXPECT_FALSE(CountryTable[1]->leaders.Contains(leader));
    MoveDate(unit, 8, 12);
    ASSERT_NE(unit->pendingMoveEvent, nullptr);
    // Kept apart because the unit's own pointer can't be read after the delete, while the event
    // lives on in the scheduler.
    CKVEvent* step = unit->pendingMoveEvent;

    // The delete below clears the province, the battle and the leader, but the country's entry is
    // removed here so that the list holds no dead pointer.
    CountryTable[1]->units.Remove(unit);
    delete unit;
    EXPECT_TRUE(provinces[1].units.IsEmpty());
    EXPECT_TRUE(battle->attacker->GetUnits()->IsEmpty());
    EXPECT_EQ(leader->unit, nullptr);
    EXPECT_TRUE(step->GetReceiver().IsNull());
    // The watcher link lets the event clear the unit's pointer when it is deleted. It must be cut
    // too, or deleting the event later would write into freed memory.
    EXPECT_EQ(step->watcher, nullptr);
    delete battle;
    delete leader;
}

TEST_F(UnitEventsTest, HostileInputIsDroppedOrIgnored)
{
    CUnit* unit = Unit<CLandUnit>(1);
    // A path whose count runs past its block.
    auto* shortPath = new CKVEventBlock(30, _CKVEVT_UNITMOVEPATH_, unit->GetId());
    shortPath->SetU16(20, 1);
    // Bytes 24 to 29 are all that follow the count at 22, far too few for 40 provinces. The whole
    // path is refused, not cut to what fits.
    shortPath->SetU16(22, 40);
    Deliver(unit, shortPath);
    EXPECT_TRUE(unit->movePath.IsEmpty());
    // A step to a province equal to the count.
    unit->movePath.AddTail(2);
    unit->moveHandler = &CUnit::MovingEventHandler;
    // Valid numbers end at 7, so 8 tests the edge of the range check. The moving handler is set by
    // hand so that the check is reached with a path in place.
    Move(unit, 8);
    EXPECT_EQ(unit->province, 1u);
    // Mission kind 40 and a task province 65535.
    Deliver(unit, MissionEvent(unit, 40, 2));
    EXPECT_EQ(unit->mission.type, MISSION_NONE);
    CKVEvent* task = Event(_CKVEVT_SET_TASK_, unit);
    task->SetU16(14, 1);
    task->SetU16(16, 65535);
    Deliver(unit, task);
    // The task is refused together with its province: task 1 isn't stored without it.
    EXPECT_EQ(unit->mission.task, 0);

    // A mission from a player who may not order the unit never becomes an event.
    CKVEvent* order = MissionEvent(unit, MISSION_ATTACK, 2);
    CNetworkEvent form(*order);
    // The form is still used after this, so it relies on its own copy of the event's bytes.
    delete order;
    CNetworkSender stranger;
    stranger.countryId = 2;
    // The counter is global and may not be 0 here, so the test checks the difference.
    const uint32_t before = DroppedNetworkMessages;
    EXPECT_EQ(CreateEventFromNetwork(form, stranger), nullptr);
    EXPECT_EQ(DroppedNetworkMessages, before + 1);
    CNetworkSender ownerPlayer;
    ownerPlayer.countryId = 1;
    CKVEvent* accepted = CreateEventFromNetwork(form, ownerPlayer);
    EXPECT_NE(accepted, nullptr);
    delete accepted;
    // Country 1 grants country 2 military control, and the form refused a moment ago now becomes
    // an event. The right to give orders is looked up for each message, and the caller owns the
    // event that comes back.
    CountryTable[1]->military_control[2] = 1;
    accepted = CreateEventFromNetwork(form, stranger);
    EXPECT_NE(accepted, nullptr);
    delete accepted;
}

}  // namespace
