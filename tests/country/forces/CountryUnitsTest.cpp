// A country's units: the creation order, morale, deletion with cargo, kills, messages, losses, and
// the check after a change of war and peace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "country/Country.h"
#include "database/GlobalData.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "gamescreen/GameMessages.h"
#include "support/PostedMessages.h"
#include "units/Leader.h"
#include "units/SmallWorldFixture.h"

namespace {

// One DeleteUnit call as the override received it. The ids are held by value, so an entry can
// still be compared when the unit itself is gone.
struct CDeleteCall {
    CObjectId unit;
    int32_t cause;
    CObjectId killer;
};

/** What the tracing countries heard: event types in order, and each delete request. */
std::vector<uint16_t> gHeardTypes;
// An entry is added before the base class does its work, so a delete that sets off others stands
// ahead of them: for a loaded ship, the ship is entry 0 and its cargo follows.
std::vector<CDeleteCall> gDeleteCalls;
// What replace-leader found when it came.
bool gUnitListedAtReplace = false;
// Stays 0 when the event's id finds no unit, so a 1 shows both that the unit could be found and
// that its set-up was still open.
uint8_t gDevelopmentAtReplace = 0;

// Takes the place of a plain country in the table. Both overrides record first and then call the
// base class, so the country behaves as usual and the lists show the order in which calls came in,
// not the order in which they finished.
class CTracingCountry : public CCountry {
public:
    using CCountry::CCountry;
    int32_t HandleEvent(CKVEvent* event) override
    {
        gHeardTypes.push_back(event->GetType());
        if (event->GetType() == _CKVEVT_REPLACE_LEADER_) {
            // The unit's id is read at offset 14 of the event. The cast gives null for an unknown
            // id or an object of another kind, and the two lines below allow for that.
            auto* unit = dynamic_cast<CUnit*>(FindDynamicObject(event->GetId(14)));
            // The state has to be read before the base handler runs, because the test asks what
            // creation had done by the time the event arrived.
            gUnitListedAtReplace = unit && units.Contains(unit) && unit->province != 0;
            gDevelopmentAtReplace = unit ? unit->development : 0;
        }
        return CCountry::HandleEvent(event);
    }
    // Being virtual, this also catches the deletes that the base class makes itself, such as those
    // for the cargo of a ship.
    int32_t DeleteUnit(const CObjectId& unit, int32_t cause, const CObjectId& killer) override
    {
        gDeleteCalls.push_back({unit, cause, killer});
        return CCountry::DeleteUnit(unit, cause, killer);
    }
};

// Receivers of the queued kill events, in queue order. NoteKill is a free function without state
// of its own, so it collects them here.
std::vector<CObjectId> gKilled;
void NoteKill(CKVEvent* event)
{
    // The receiver of a kill is the object that is to go, so its id is enough to name the unit.
    if (event->GetType() == _CKVEVT_KILL_)
        gKilled.push_back(event->GetReceiver());
}

class CountryUnitsTest : public qvtest::SmallWorldFixture {
protected:
    void SetUp() override
    {
        SmallWorldFixture::SetUp();
        // The fixture's own countries are deleted and their slots refilled. Pointers taken to
        // countries 1 to 3 before this loop must not be used after it.
        for (uint32_t i = 1; i <= 3; ++i) {
            delete CountryTable[i];
            CountryTable[i] = new CTracingCountry(i);
        }
        // Owners and controllers are set after the countries were replaced, so that the provinces
        // point at the tracing ones. Country 1 gets 1, 6 and 7, country 2 gets 2 and 5, and
        // country 3 gets 3.
        for (uint32_t p : {1u, 6u, 7u})
            provinces[p].owner = provinces[p].controller = CountryTable[1];
        provinces[2].owner = provinces[2].controller = CountryTable[2];
        provinces[3].owner = provinces[3].controller = CountryTable[3];
        provinces[5].owner = provinces[5].controller = CountryTable[2];
        // The records are globals and outlast a test, so they are emptied here, after the world
        // has been built, and hold only what the test itself causes.
        gHeardTypes.clear();
        gDeleteCalls.clear();
        gKilled.clear();
        qvtest::PostedMessages().clear();
        ResetCountryControllerKinds();
    }
    void TearDown() override
    {
        // The queued kills free the deleted units.
        Scheduler.RunDue();
        // Drops whatever was not yet due. This comes before the base tear-down, while the
        // countries the events are meant for still exist.
        Scheduler.DeleteAll();
        qvtest::PostedMessages().clear();
        SmallWorldFixture::TearDown();
        ResetCountryControllerKinds();
    }
    // Looks at the queue without routing it: the events stay queued and the units stay alive, so a
    // test can check the order first and call Scheduler.RunDue afterwards. Clearing gKilled keeps
    // repeated calls from adding up.
    static std::vector<CObjectId> QueuedKills()
    {
        gKilled.clear();
        Scheduler.ForEach(NoteKill);
        return gKilled;
    }
    static bool HasMessage(int32_t number)
    {
        for (const qvtest::PostedMessage& m : qvtest::PostedMessages())
            if (m.number == number)
                return true;
        return false;
    }
    CCountry* C(uint32_t id) { return CountryTable[id]; }
    // Makes an army with a fresh id and no leader, name or divisions. The country is called
    // through the table, so its slot must be filled first.
    CLandUnit* Army(uint32_t country, uint32_t province)
    {
        const CObjectId unitId = NewDynamicId();
        return C(country)->CreateLandUnit(province, &unitId, CGameDate(0, 0, 0, 1940), nullptr, nullptr, "");
    }
};

TEST_F(CountryUnitsTest, CreationListsAndPlacesTheUnitThenRoutesLeaderThenFinish)
{
    // The leader lives on the stack and outlasts the call; creation is given only a pointer to its
    // id.
    CLeader leader(CObjectId(6, 900));
    const CObjectId unitId = NewDynamicId();
    const CObjectId leaderId = leader.GetId();
    CLandUnit* army = C(1)->CreateLandUnit(6, &unitId, CGameDate(3, 4, 5, 1941), &leaderId, nullptr, "First Army");
    ASSERT_NE(army, nullptr);
    // Replace-leader came first, with the unit already listed, placed and still being set up.
    ASSERT_FALSE(gHeardTypes.empty());
    // Only the first event is tied down; others may follow it. Development was 1 inside this event
    // and is 0 once creation returns, so both steps are carried out within CreateLandUnit and do
    // not wait in the queue.
    EXPECT_EQ(gHeardTypes.front(), _CKVEVT_REPLACE_LEADER_);
    EXPECT_TRUE(gUnitListedAtReplace);
    EXPECT_EQ(gDevelopmentAtReplace, 1);
    // Then unit-finish ended the set-up.
    EXPECT_EQ(army->development, 0);
    EXPECT_EQ(army->GetId(), unitId);
    EXPECT_EQ(army->owner, C(1));
    EXPECT_EQ(army->province, 6u);
    EXPECT_TRUE(provinces[6].units.Contains(army));
    EXPECT_EQ(army->date.year, 1941);
    EXPECT_EQ(army->name, "First Army");

    // Without a leader no replace-leader is routed.
    gHeardTypes.clear();
    Army(1, 7);
    for (uint16_t type : gHeardTypes)
        EXPECT_NE(type, _CKVEVT_REPLACE_LEADER_);
}

TEST_F(CountryUnitsTest, MoraleIsHalfForARealCountryAndFullForThePlaceholders)
{
    // SetUp fills slots 1 to 3 only, so these two must be created before the loop calls through
    // them.
    CountryTable[343] = new CTracingCountry(343);
    CountryTable[163] = new CTracingCountry(163);
    struct Case {
        uint32_t country;
        float morale;
    };
    for (const Case& c : {Case{1, 0.5f}, Case{2, 0.5f}, Case{343, 1.0f}, Case{163, 1.0f}}) {
        SCOPED_TRACE(c.country);
        const CObjectId fleetId = NewDynamicId();
        const CObjectId wingId = NewDynamicId();
        // Province 1 belongs to country 1, yet all four countries create units there: creation
        // does not ask who owns the province.
        EXPECT_FLOAT_EQ(Army(c.country, 1)->morale, c.morale);
        EXPECT_FLOAT_EQ(C(c.country)->CreateNavalUnit(4, &fleetId, CGameDate(), nullptr, nullptr, "")->morale,
                        c.morale);
        EXPECT_FLOAT_EQ(C(c.country)->CreateAirUnit(1, &wingId, CGameDate(), nullptr, nullptr, "")->morale,
                        c.morale);
    }
    // Ships and aircraft take their province as their base.
    const CObjectId fleetId = NewDynamicId();
    CNavalUnit* fleet = C(1)->CreateNavalUnit(4, &fleetId, CGameDate(), nullptr, nullptr, "");
    EXPECT_EQ(fleet->province, 4u);
    EXPECT_EQ(fleet->base, 4u);
}

TEST_F(CountryUnitsTest, TheRebelsRisingInThePlayersProvinceAreAnnounced)
{
    CountryTable[343] = new CTracingCountry(343);
    CountryControllerKind[1] = 1;
    // The messages are not cleared between the steps, so the two cases that must stay silent come
    // first. They vary one condition each: rebels in a province of country 2, then country 2 in
    // the player's province.
    Army(343, 2);
    EXPECT_FALSE(HasMessage(154));
    Army(2, 1);
    EXPECT_FALSE(HasMessage(154));
    Army(343, 1);
    EXPECT_TRUE(HasMessage(154));
}

TEST_F(CountryUnitsTest, AShipDeletesItsCargoFirstWithTheSameCauseAndKiller)
{
    const CObjectId fleetId = NewDynamicId();
    CNavalUnit* fleet = C(1)->CreateNavalUnit(4, &fleetId, CGameDate(), nullptr, nullptr, "");
    CLandUnit* a = Army(1, 1);
    CLandUnit* b = Army(1, 1);
    // Loading by hand takes three steps: out of the province's list, into the ship's list, and the
    // pointer back to the ship. The test later checks both ends of that link.
    for (CLandUnit* army : {a, b}) {
        provinces[1].RemoveUnit(army);
        fleet->carriedLand.AddTail(army);
        army->carrier = fleet;
    }
    const CObjectId killer(kKindCountry, 2);
    EXPECT_EQ(C(1)->DeleteUnit(fleetId, 2, killer), 0);

    // One call was made from here and two came from within it. Entry 0 is the ship, and the cargo
    // follows in loading order with the cause and killer passed on unchanged.
    ASSERT_EQ(gDeleteCalls.size(), 3u);
    EXPECT_EQ(gDeleteCalls[1].unit, a->GetId());
    EXPECT_EQ(gDeleteCalls[2].unit, b->GetId());
    for (const CDeleteCall& call : gDeleteCalls) {
        EXPECT_EQ(call.cause, 2);
        EXPECT_EQ(call.killer, killer);
    }
    // The kills go out cargo first, then the ship; all three have left the country and the cargo lists.
    const std::vector<CObjectId> kills = QueuedKills();
    // The ship's call came in first, but its kill is queued last, after those of its cargo.
    ASSERT_EQ(kills.size(), 3u);
    EXPECT_EQ(kills[0], a->GetId());
    EXPECT_EQ(kills[1], b->GetId());
    EXPECT_EQ(kills[2], fleetId);
    // The pointers can still be read because the kills are only queued. After RunDue only the ids
    // may be used.
    EXPECT_TRUE(fleet->carriedLand.IsEmpty());
    EXPECT_EQ(a->carrier, nullptr);
    EXPECT_FALSE(C(1)->units.Contains(fleet));
    EXPECT_FALSE(C(1)->units.Contains(a));

    // Routing the kills deletes the objects.
    Scheduler.RunDue();
    EXPECT_EQ(FindDynamicObject(fleetId), nullptr);
}

TEST_F(CountryUnitsTest, AnUnknownIdDoesNothingAndASecondDeleteQueuesNoSecondKill)
{
    // An unknown id returns 0, just as the successful delete of the ship does, so the empty queue
    // is what shows that nothing happened.
    EXPECT_EQ(C(1)->DeleteUnit(CObjectId(kKindDynamicBase, 987654), 2, kNullId), 0);
    EXPECT_TRUE(QueuedKills().empty());

    CLandUnit* army = Army(1, 1);
    C(1)->DeleteUnit(army->GetId(), 2, kNullId);
    // The army still exists at this point, since its kill has not run, so the second request does
    // find it. The mark in deleting is already set by then.
    C(1)->DeleteUnit(army->GetId(), 2, kNullId);
    EXPECT_EQ(QueuedKills().size(), 1u);
    EXPECT_EQ(army->deleting, 1);
    EXPECT_FALSE(provinces[1].units.Contains(army));
}

TEST_F(CountryUnitsTest, LossMessagesForThePlayersUnits)
{
    CountryControllerKind[1] = 1;
    struct Case {
        const char* what;
        int32_t cause;
        bool aboard;
        int32_t message;  // 0: none of 158, 159, 140
    };
    for (const Case& c : {Case{"in battle", 2, false, 158}, Case{"for the special cause", -6, false, 159},
                          Case{"aboard a ship, no killer", 2, true, 0}}) {
        SCOPED_TRACE(c.what);
        qvtest::PostedMessages().clear();
        CLandUnit* army = Army(1, 1);
        CNavalUnit* fleet = nullptr;
        if (c.aboard) {
            const CObjectId fleetId = NewDynamicId();
            fleet = C(1)->CreateNavalUnit(4, &fleetId, CGameDate(), nullptr, nullptr, "");
            provinces[1].RemoveUnit(army);
            fleet->carriedLand.AddTail(army);
            army->carrier = fleet;
        }
        C(1)->DeleteUnit(army->GetId(), c.cause, kNullId);
        EXPECT_EQ(HasMessage(158), c.message == 158);
        EXPECT_EQ(HasMessage(159), c.message == 159);
        // Message 140 is expected in none of the cases, not even for the army lost aboard a ship
        // without a killer.
        EXPECT_FALSE(HasMessage(140));
    }
    // Another country's loss tells the player nothing.
    qvtest::PostedMessages().clear();
    CLandUnit* foreign = Army(2, 2);
    C(2)->DeleteUnit(foreign->GetId(), 1, kNullId);
    EXPECT_FALSE(HasMessage(158));
}

TEST_F(CountryUnitsTest, LossesAreBookedOnlyWithTheSwitchOnAndAPositiveCause)
{
    struct Case {
        int32_t recording;
        int32_t cause;
        bool booked;
    };
    for (const Case& c : {Case{0, 2, false}, Case{1, 2, true}, Case{1, -6, false}}) {
        // Gives each case its own number in a failure report: 0 x 10 + 2 = 2, 1 x 10 + 2 = 12 and
        // 1 x 10 - 6 = 4.
        SCOPED_TRACE(c.recording * 10 + c.cause);
        // The switch is set in every round because its value carries over from the round before.
        GameConstants.mod.integer[7] = c.recording;
        CLandUnit* army = Army(1, 1);
        auto* d = AddDivision(*army, 0);
        d->strength = 60.0f;
        d->max_strength = 100.0f;
        C(1)->DeleteUnit(army->GetId(), c.cause, kNullId);
        if (c.booked) {
            // Stops the test before the record is indexed when none was written. The division can
            // still be read here, as the kill of its army is only queued.
            ASSERT_EQ(d->loss_records.size(), 1u);
            EXPECT_EQ(d->loss_records[0].cause, 2);
            // Strength 60 of 100 books the difference, 100 - 60 = 40, and then both values are set
            // to 0.
            EXPECT_FLOAT_EQ(d->loss_records[0].amount, 40.0f);
            EXPECT_FLOAT_EQ(d->strength, 0.0f);
            EXPECT_FLOAT_EQ(d->max_strength, 0.0f);
        } else {
            EXPECT_TRUE(d->loss_records.empty());
            EXPECT_FLOAT_EQ(d->strength, 60.0f);
        }
    }
}

TEST_F(CountryUnitsTest, AfterAChangeOfWarAStrandedUnitGoesAndLentDivisionsGoHome)
{
    CLandUnit* stranded = Army(1, 2);
    stranded->exiled = 1;
    CLandUnit* moving = Army(1, 2);
    moving->exiled = 1;
    // A single step in the path is the only difference from the stranded army, and it is enough to
    // keep this one.
    moving->movePath.AddTail(1);
    CLandUnit* home = Army(1, 1);

    // Country 2 lent a division; it is no longer friendly. Country 3 is allied: its division stays.
    auto* lent = new CDivision;
    // The division lies in country 1's pool, while country_id names the country it goes home to.
    lent->country_id = 2;
    lent->strength = 80.0f;
    // A negative value on purpose: the division must arrive home with organisation 0, not -3. The
    // redeployment set below must be gone by then too.
    lent->organisation = -3.0f;
    lent->redeploy_target = 5;
    lent->redeploy_unit_name = "Group North";
    C(1)->GetDiplomacy()->GetRelation(3)->allied = 1;
    auto* allied = new CDivision;
    allied->country_id = 3;
    C(1)->division_pool.AddTail(lent);
    C(1)->division_pool.AddTail(allied);

    // Creating the three armies already routed events, so the list is emptied to count only what
    // the check itself sends.
    gHeardTypes.clear();
    C(1)->ResolveUnitsAfterDiplomaticChange();

    // Only the exiled unit standing still, not carried and not retreating is dropped.
    EXPECT_EQ(stranded->quietRemoval, 1);
    EXPECT_EQ(moving->quietRemoval, 0);
    EXPECT_EQ(home->quietRemoval, 0);
    int32_t deletes = 0;
    for (uint16_t type : gHeardTypes)
        deletes += type == _CKVEVT_UNITDELETE_;
    EXPECT_EQ(deletes, 1);

    EXPECT_FALSE(C(1)->division_pool.Contains(lent));
    EXPECT_TRUE(C(2)->division_pool.Contains(lent));
    // Going home means changing pools and also changing owner. A division that only moved to the
    // other list would still answer to country 1.
    EXPECT_EQ(lent->owner, C(2));
    EXPECT_FLOAT_EQ(lent->organisation, 0.0f);
    EXPECT_EQ(lent->redeploy_target, 0);
    EXPECT_TRUE(lent->redeploy_unit_name.empty());
    EXPECT_TRUE(C(1)->division_pool.Contains(allied));
}

}  // namespace
