// The division and brigade events: moves between units and the pool, ready dates, refunds of a
// disbanded division, sunk ships, brigades attached and detached, and a unit dissolved for
// strategic redeployment.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "combat/Battles.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/GlobalData.h"
#include "database/UnitDatabase.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "map/Building.h"
#include "net/DirectPlaySession.h"
#include "units/DivisionModel.h"
#include "support/PostedMessages.h"
#include "units/SmallWorldFixture.h"

namespace {

/** What happened in order: routed event types and unit deletions. */
std::vector<std::string> gTrace;

// The fields of one losses event, copied out while the event is being routed, so that they can be
// checked after it is gone.
struct CLossesRecord {
    CObjectId source;
    int32_t value;
    uint32_t first;
    uint32_t side;
};
std::vector<CLossesRecord> gLosses;
// Meant for RouteObserver, which is shown the events as they are routed. It picks out the losses
// and reads them at their named offsets; of the equipment only the first entry is kept.
void NoteLosses(const CKVEvent& event)
{
    if (event.GetType() == _CKVEVT_LOSSES_)
        gLosses.push_back({event.GetId(kLossesSourceOffset), event.GetI32(kLossesCountryOffset),
                           event.GetU32(kLossesEquipmentOffset), event.GetU32(kLossesSideOffset)});
}

// Reports each send as a success without sending anything, so a test can act as host or client of
// an open session with no network.
struct CQuietSession : CDirectPlaySession {
    bool SendToAll(uint16_t, const uint8_t*) override { return true; }
};

void TraceRemoveDivisions(const CKVEvent& event)
{
    // A division's removal carries its id at offset 20. Writing it into the trace shared with the
    // unit deletions lets one comparison check the order of both.
    if (event.GetType() == _CKVEVT_REMOVE_DIVISION_)
        gTrace.push_back("remove " + std::to_string(event.GetId(20).id));
}

// Records only the deletions of units, and does so before the base class acts on them.
class CTracingCountry : public CCountry {
public:
    using CCountry::CCountry;
    int32_t DeleteUnit(const CObjectId& unit, int32_t cause, const CObjectId& killer) override
    {
        gTrace.push_back("delete " + std::to_string(unit.id));
        return CCountry::DeleteUnit(unit, cause, killer);
    }
};

class DivisionEventsTest : public qvtest::SmallWorldFixture {
protected:
    void SetUp() override
    {
        SmallWorldFixture::SetUp();
        delete CountryTable[1];
        CountryTable[1] = new CTracingCountry(1);
        // These provinces must point at the new country 1, as the old one has just been deleted.
        for (uint32_t p : {1u, 6u, 7u})
            provinces[p].owner = provinces[p].controller = CountryTable[1];
        CountryTable[343] = new CCountry(343);
        gTrace.clear();
        DivisionTypeCount = 2;
        // The manpower of 10 here and of 2 for the brigade below are the figures that the refund
        // test works with.
        model = new LandDivision;
        model->type = 1;
        model->manpower = 10.0f;
        DivisionModels[1].AddTail(model);
        brigade = new LandDivision;
        brigade->type = 1;
        brigade->manpower = 2.0f;
        BrigadeModels[1].AddTail(brigade);
        // Naval brigades get type 2, so that one on a ship finds a model of its own kind.
        auto* naval = new NavalDivision;
        naval->type = 2;
        BrigadeModels[2].AddTail(naval);
        // Divisions of type 1 may carry one brigade. The attach test fills that place and then
        // tries a second.
        MaxAllowedBrigades[1] = 1;
    }
    void TearDown() override
    {
        // The observer goes first, so that the events run off below are no longer recorded.
        RouteObserver = nullptr;
        Scheduler.RunDue();
        Scheduler.DeleteAll();
        // The models are deleted only after the due events have run, as those may still deal with
        // divisions that use them.
        for (auto* list : {&DivisionModels[1], &BrigadeModels[1], &BrigadeModels[2]}) {
            for (auto* n = list->head; n; n = n->next)
                delete n->value;
            list->RemoveAll();
        }
        DivisionTypeCount = 0;
        MaxAllowedBrigades[1] = 0;
        // A sunk ship is in no unit and no pool any more, so nothing else would delete it. The
        // list gives it up here.
        for (auto* n = GlobalData.sunk_ships.head; n; n = n->next)
            delete n->value;
        GlobalData.sunk_ships.RemoveAll();
        // The tallies are global, and the sinking test counts for countries 1 and 2. Without the
        // reset its exact counts of 1 would depend on which tests ran before.
        for (uint32_t c : {1u, 2u})
            for (uint32_t k = 0; k < uint32_t(kEquipmentKindCount); ++k)
                GlobalData.losses[c][k] = GlobalData.kills[c][k] = 0;
        // Whatever the pools still hold goes with the countries.
        SmallWorldFixture::TearDown();
    }
    CCountry* C(uint32_t id) { return CountryTable[id]; }
    CLandUnit* Army(uint32_t country, uint32_t province)
    {
        const CObjectId unitId = NewDynamicId();
        return C(country)->CreateLandUnit(province, &unitId, CGameDate(0, 0, 0, 1940), nullptr, nullptr, "Army");
    }
    CNavalUnit* Fleet(uint32_t country, uint32_t province)
    {
        const CObjectId unitId = NewDynamicId();
        return C(country)->CreateNavalUnit(province, &unitId, CGameDate(0, 0, 0, 1940), nullptr, nullptr, "Fleet");
    }
    // With a unit, the division is entered in its list and points back at it. With null it belongs
    // nowhere yet, and the caller has to put it into a pool.
    template <typename Kind = CLandDivision>
    static Kind* Division(CUnit* unit, CCountry* owner, float organisation = 40.0f)
    {
        auto* d = new Kind;
        // A naval division gets base type 21, which the sinking test expects to find again in the
        // tally. Other kinds get 0.
        d->base_type = std::is_same_v<Kind, CNavalDivision> ? 21 : 0;
        d->type = 1;
        d->organisation = organisation;
        d->owner = owner;
        d->SetId(NewDynamicId());
        if (unit) {
            unit->divisions.AddTail(d);
            d->unit = unit;
        }
        return d;
    }
    // Puts the two ids at offsets 14 and 20. What they mean depends on the event: unit and
    // division for a join, division and killer for a kill, the new id and the division for a
    // detached brigade. The receiver is country 1 throughout, which does not matter where a test
    // calls the handler of another country directly.
    static std::unique_ptr<CKVEvent32> Event(uint16_t type, const CObjectId& a, const CObjectId& b)
    {
        auto e = std::make_unique<CKVEvent32>(type, CObjectId(kKindCountry, 1));
        e->SetId(14, a);
        e->SetId(20, b);
        return e;
    }
    // Whole days from now. The division by 24 drops a part of a day.
    static int32_t DaysUntil(const CGameDate& date) { return (date.TotalHours() - Today().TotalHours()) / 24; }
    LandDivision* model = nullptr;
    LandDivision* brigade = nullptr;
};

TEST_F(DivisionEventsTest, ADivisionJoiningAUnitLosesOrganisationOnlyFromThePoolOfARealCountry)
{
    struct Case {
        uint32_t country;
        bool fromPool;
        float organisation;
    };
    // Only the first case costs organisation: 40 falls to 20. Country 343 keeps it although the
    // division comes from the pool, and country 1 keeps it when the division comes from another
    // unit.
    for (const Case& c : {Case{1, true, 20.0f}, Case{343, true, 40.0f}, Case{1, false, 40.0f}}) {
        SCOPED_TRACE(c.country * 10 + c.fromPool);
        CLandUnit* u = Army(c.country, 1);
        CLandUnit* o = Army(c.country, 1);
        CDivision* d = Division(c.fromPool ? nullptr : o, C(c.country));
        if (c.fromPool)
            C(c.country)->division_pool.AddTail(d);
        auto e = Event(_CKVEVT_ADD_DIVISION_, u->GetId(), d->GetId());
        // The handler answers 3 when it has carried out the join; a refused transfer gets 0.
        EXPECT_EQ(C(c.country)->OnAddDivision(e.get()), 3);
        EXPECT_FLOAT_EQ(d->organisation, c.organisation);
        // The move has to be complete: the new unit lists the division, the division points back
        // at it, and neither the old unit nor the pool still holds it.
        EXPECT_EQ(d->unit, u);
        EXPECT_TRUE(u->divisions.Contains(d));
        EXPECT_FALSE(o->divisions.Contains(d));
        EXPECT_FALSE(C(c.country)->division_pool.Contains(d));
    }
}

TEST_F(DivisionEventsTest, TheJoinMessageNamesTheUnitADivisionCameFromAndNoneForThePool)
{
    char* from = new char[16];
    // The text is 8 characters and its terminator, so the 16 bytes are enough. The %s is filled
    // with the name of the former unit.
    std::strcpy(from, " from %s");
    TextDB.Set("DIVFROM", from);
    // Makes country 1 the local player's for this test. It is set back at the end because the
    // table is global.
    CountryControllerKind[1] = kControllerLocalHuman;
    for (const bool fromPool : {true, false}) {
        SCOPED_TRACE(fromPool);
        qvtest::PostedMessages().clear();
        CLandUnit* u = Army(1, 1);
        CLandUnit* o = Army(1, 1);
        o->name = "Old Army";
        CDivision* d = Division(fromPool ? nullptr : o, C(1));
        if (fromPool)
            C(1)->division_pool.AddTail(d);
        auto e = Event(_CKVEVT_ADD_DIVISION_, u->GetId(), d->GetId());
        ASSERT_EQ(C(1)->OnAddDivision(e.get()), 3);
        ASSERT_FALSE(qvtest::PostedMessages().empty());
        const auto& posted = qvtest::PostedMessages().back();
        // Stops the test before the fourth text is read if the message has fewer. That text names
        // the origin: empty for the pool, " from Old Army" for a unit.
        ASSERT_EQ(posted.texts.size(), 4u);
        EXPECT_EQ(posted.texts[3], fromPool ? "" : " from Old Army");
    }
    CountryControllerKind[1] = 0;
}

TEST_F(DivisionEventsTest, TheEntrenchmentIsAveragedOverTheDivisions)
{
    CLandUnit* u = Army(1, 1);
    u->dig_in = 10.0f;
    for (int i = 0; i < 3; ++i)
        Division(u, C(1));
    CLandUnit* o = Army(1, 1);
    o->dig_in = 0.0f;
    CDivision* d = Division(o, C(1));
    auto e = Event(_CKVEVT_ADD_DIVISION_, u->GetId(), d->GetId());
    C(1)->OnAddDivision(e.get());
    // Three divisions dug in at 10 and a newcomer from an army at 0 give (3 x 10 + 0) / 4 = 7.5.
    EXPECT_FLOAT_EQ(u->dig_in, 7.5f);
    // Place and ready date matter only while a division waits in the pool, so joining a unit sets
    // both back to 0.
    EXPECT_EQ(d->location, 0);
    EXPECT_EQ(d->date.year, 0);
}

TEST_F(DivisionEventsTest, ATransferBetweenLocationsIsRefusedAndLeavesTheDivisionAsItWas)
{
    CLandUnit* u = Army(1, 1);
    CLandUnit* o = Army(2, 2);
    CDivision* d = Division(o, C(2));
    d->country_id = 2;
    auto e = Event(_CKVEVT_ADD_DIVISION_, u->GetId(), d->GetId());
    EXPECT_EQ(C(1)->OnAddDivision(e.get()), 0);
    // Owner, country, unit and both lists are checked one by one, because a refusal that came
    // halfway through the move would leave some of them changed.
    EXPECT_EQ(d->owner, C(2));
    EXPECT_EQ(d->country_id, 2u);
    EXPECT_EQ(d->unit, o);
    EXPECT_TRUE(o->divisions.Contains(d));
    EXPECT_TRUE(u->divisions.IsEmpty());
}

TEST_F(DivisionEventsTest, ARemovedDivisionWaitsInThePoolByKindAndTarget)
{
    auto* base = new CNavalBase;
    base->current_size = 10.0f;
    // Only province 6 gets a naval base. Province 7 belongs to the same country but has none,
    // which gives the two naval cases their different waits.
    provinces[6].SetBuilding(base);
    struct Case {
        bool naval;
        uint16_t target;
        // The days as the event carries them, while wait is what must come out. For the ships the
        // event's -1 is not used as a wait: with the base it is 40 / 4 + 1 = 11, without it 40 / 1
        // + 1 = 41. A land division with target 7 waits the 30 days sent; with target 0 it waits 7
        // despite them.
        int32_t days;
        int32_t wait;
    };
    // 40 strength missing: 40 / (10 x 0.3 + 1) + 1 with the base, 40 + 1 without.
    for (const Case& c : {Case{true, 6, -1, 11}, Case{true, 7, -1, 41}, Case{false, 0, 30, 7}, Case{false, 7, 30, 30}}) {
        SCOPED_TRACE(c.naval * 100 + c.target);
        CUnit* u = c.naval ? static_cast<CUnit*>(Fleet(1, 4)) : Army(1, 1);
        CDivision* d = c.naval ? static_cast<CDivision*>(Division<CNavalDivision>(u, C(1))) : Division(u, C(1));
        d->strength = 60.0f;
        // Read after the unit and division exist, so the rise of 2 below comes from the removal
        // alone.
        const float load = C(1)->tc_breakdown[2];
        auto e = Event(_CKVEVT_REMOVE_DIVISION_, d->GetId(), d->GetId());
        // The target is a 16-bit number at offset 26, and the days are a signed 32-bit number at
        // offset 28.
        e->SetU16(26, c.target);
        e->SetI32(28, c.days);
        EXPECT_EQ(C(1)->OnRemoveDivision(e.get()), 3);
        EXPECT_EQ(DaysUntil(d->date), c.wait);
        // The ship's wait includes its repair, so it goes into the pool at full strength straight
        // away. The land division keeps its 60.
        EXPECT_FLOAT_EQ(d->strength, c.naval ? 100.0f : 60.0f);
        EXPECT_EQ(d->unit, nullptr);
        EXPECT_TRUE(C(1)->division_pool.Contains(d));
        EXPECT_FALSE(u->divisions.Contains(d));
        EXPECT_EQ(d->redeploy_target, int32_t(c.target));
        EXPECT_FLOAT_EQ(C(1)->tc_breakdown[2], load + 2.0f);
    }
    // A target off the map changes nothing.
    CLandUnit* u = Army(1, 1);
    CDivision* d = Division(u, C(1));
    auto e = Event(_CKVEVT_REMOVE_DIVISION_, d->GetId(), d->GetId());
    // Province ids end one below kProvinces, so this is the first number outside the map. The
    // handler must turn it down before it takes the division out of its unit.
    e->SetU16(26, uint16_t(kProvinces));
    C(1)->OnRemoveDivision(e.get());
    EXPECT_EQ(d->unit, u);
    EXPECT_FALSE(C(1)->division_pool.Contains(d));
}

TEST_F(DivisionEventsTest, ARedeployedDivisionThatJoinsAUnitKeepsNoRedeploymentOnAnyMachine)
{
    // Every machine marks the redeployment on removal; only the deciding machine's daily pass clears
    // it before sending the join, so the join itself ends it on the others.
    CLandUnit* u = Army(1, 1);
    CDivision* d = Division(u, C(1));
    auto removal = Event(_CKVEVT_REMOVE_DIVISION_, d->GetId(), d->GetId());
    removal->SetU16(26, 7);
    removal->SetI32(28, 30);
    ASSERT_EQ(C(1)->OnRemoveDivision(removal.get()), 3);
    // Makes sure there is something to clear: the removal has noted the old unit's name and id, so
    // the empty fields at the end are the work of the join.
    ASSERT_FALSE(d->redeploy_unit_name.empty());
    ASSERT_EQ(d->redeploy_id, u->GetId());
    CLandUnit* there = Army(1, 1);
    auto join = Event(_CKVEVT_ADD_DIVISION_, there->GetId(), d->GetId());
    EXPECT_EQ(C(1)->OnAddDivision(join.get()), 3);
    EXPECT_EQ(d->unit, there);
    EXPECT_EQ(d->redeploy_target, 0);
    EXPECT_TRUE(d->redeploy_id.IsNull());
    EXPECT_TRUE(d->redeploy_leader.IsNull());
    EXPECT_TRUE(d->redeploy_unit_name.empty());
}

TEST_F(DivisionEventsTest, TheArmyMadeForAPoolDivisionTakesItsProvinceAsItsPreviousOneWithTheDivision)
{
    // The daily deployment's join carries the mark, so a client that never ran the deployment gives
    // the new army the same previous province; a plain join or a fleet leaves it as it was.
    struct Case {
        const char* what;
        bool fleet;
        uint16_t value;
        uint32_t previous;
    };
    for (const Case& k : {Case{"the deployment's join", false, kAddDivisionArrivesHere, 6},
                          Case{"a plain join", false, 0, 0}, Case{"a fleet", true, kAddDivisionArrivesHere, 0}}) {
        SCOPED_TRACE(k.what);
        CUnit* u = k.fleet ? static_cast<CUnit*>(Fleet(1, 6)) : Army(1, 6);
        // Set to 0 after creation, so that a 6 at the end can only have come from the join.
        u->prevProvince = 0;
        CDivision* d = k.fleet ? static_cast<CDivision*>(Division<CNavalDivision>(nullptr, C(1)))
                               : Division(nullptr, C(1));
        C(1)->division_pool.AddTail(d);
        auto join = Event(_CKVEVT_ADD_DIVISION_, u->GetId(), d->GetId());
        // The mark travels at offset 26, the place that holds the target province in a removal. A
        // value of 0 makes it a plain join.
        join->SetU16(26, k.value);
        EXPECT_EQ(C(1)->OnAddDivision(join.get()), 3);
        EXPECT_EQ(d->unit, u);
        EXPECT_EQ(u->prevProvince, k.previous);
    }
    // The builder sends the mark: carried out here, it does the same.
    CLandUnit* army = Army(1, 7);
    army->prevProvince = 0;
    CDivision* d = Division(nullptr, C(1));
    C(1)->division_pool.AddTail(d);
    // The join has been carried out by the time this returns, so the result can be checked at once
    // without running the queue.
    C(1)->SendDeployIntoNewArmy(d, army);
    EXPECT_EQ(d->unit, army);
    EXPECT_EQ(army->prevProvince, 7u);
}

TEST_F(DivisionEventsTest, ADisbandedDivisionReturnsItsManpowerByTheRefundRule)
{
    struct Case {
        uint8_t brigadesCount;
        bool inUnit;
        float refund;
    };
    // Strength 50, model 10, one brigade 2: (10 + 2) x 0.5, or 10 x 0.5 + 2; a quarter out of supply.
    for (const Case& c : {Case{0, false, 6.0f}, Case{1, false, 7.0f}, Case{0, true, 1.5f}}) {
        SCOPED_TRACE(c.brigadesCount * 10 + c.inUnit);
        GameConstants.mod.on[49] = c.brigadesCount;
        // Province 2 belongs to country 2, and the check below makes sure that the army there is
        // out of supply before the smaller refund is expected.
        CLandUnit* o = c.inUnit ? Army(1, 2) : nullptr;
        if (o) {
            ASSERT_FALSE(o->IsInSupply());
            // A second division stays behind, so the army is not empty once the other one is
            // disbanded.
            Division(o, C(1));
        }
        CDivision* d = Division(o, C(1));
        d->strength = 50.0f;
        d->brigade_types[0] = 1;
        d->brigade_count = 1;
        if (!o)
            C(1)->division_pool.AddTail(d);
        // Manpower carries over from case to case, so only the difference is compared. The last
        // one is (10 + 2) x 0.5 = 6, and a quarter of that is 1.5.
        const float before = C(1)->manpower;
        // The handler deletes the division, so its id is copied while it can still be read.
        const CObjectId gone = d->GetId();
        auto e = Event(_CKVEVT_KILL_DIVISION_, gone, kNullId);
        // The byte at offset 26 marks the division as disbanded. The other tests that kill
        // divisions do not set it.
        e->SetU8(26, 1);
        EXPECT_EQ(C(1)->OnKillDivision(e.get()), 3);
        EXPECT_FLOAT_EQ(C(1)->manpower - before, c.refund);
        EXPECT_EQ(FindDynamicObject(gone), nullptr);
        EXPECT_TRUE(C(1)->division_pool.IsEmpty());
    }
}

TEST_F(DivisionEventsTest, ASunkShipStaysInTheSunkListWithItsSinkerAndIsTallied)
{
    GameConstants.mod.on[7] = 1;
    CNavalUnit* fleet = Fleet(1, 4);
    // The battle is on the stack while the fleet lives on until TearDown, so the fleet's pointer
    // to it has to be cleared before the test ends.
    Bombardment battle(nullptr, NewDynamicId(), kCombatBombardNaval);
    fleet->currentCombat = &battle;
    CNavalDivision* ship = Division<CNavalDivision>(fleet, C(1));
    const CObjectId sinker(kKindCountry, 2);
    auto e = Event(_CKVEVT_KILL_DIVISION_, ship->GetId(), sinker);
    EXPECT_EQ(C(1)->OnKillDivision(e.get()), 3);
    // Unlike a disbanded division, a sunk ship remains an object that can be found by its id. It
    // changes from the fleet's list to the sunk list.
    EXPECT_EQ(FindDynamicObject(ship->GetId()), ship);
    EXPECT_TRUE(GlobalData.sunk_ships.Contains(ship));
    EXPECT_EQ(ship->sunk_by, sinker);
    EXPECT_EQ(ship->owner, nullptr);
    // The owner is cleared, but the country's number stays, so the sunk ship can still be assigned
    // to the side that lost it.
    EXPECT_EQ(ship->country_id, 1u);
    EXPECT_FALSE(fleet->divisions.Contains(ship));
    // No sinking division: the bombardment the fleet is in records it.
    EXPECT_TRUE(battle.killedDivisions.Contains(ship->GetId()));
    // Base type 21 counts in column 28, the loss here and the kill for the sinking country.
    EXPECT_EQ(GlobalData.losses[1][28], 1u);
    EXPECT_EQ(GlobalData.kills[2][28], 1u);
    fleet->currentCombat = nullptr;
    // A killer past the country table changes nothing.
    CNavalDivision* other = Division<CNavalDivision>(fleet, C(1));
    auto bad = Event(_CKVEVT_KILL_DIVISION_, other->GetId(), CObjectId(kKindCountry, 344));
    C(1)->OnKillDivision(bad.get());
    // The bad killer must be noticed before the ship is taken out of its fleet, or the ship would
    // end up in neither list.
    EXPECT_TRUE(fleet->divisions.Contains(other));
}

TEST_F(DivisionEventsTest, TheEquipmentLossesOfADestroyedDivisionLeaveTheHostOnly)
{
    GameConstants.mod.on2[7] = 1;
    CQuietSession session;
    session.isOpen = 1;
    // The global pointer refers to a local object, so it is cleared at the end of the test, before
    // the session goes out of scope.
    DirectPlaySession = &session;
    RouteObserver = NoteLosses;
    for (uint8_t host : {uint8_t(1), uint8_t(0)}) {
        SCOPED_TRACE(int(host));
        session.isHost = host;
        gLosses.clear();
        CDivision* d = Division(Army(1, 1), C(1));
        d->strength = 50.0f;
        // At strength 50 of 100 this counts for half: 9 x 0.5 = 4.5, which is sent as 5.
        d->equipment[0] = 9;
        const CObjectId gone = d->GetId();
        auto e = Event(_CKVEVT_KILL_DIVISION_, gone, kNullId);
        // A negative number at offset 28 is a cause code. It comes out as 4 in the losses event,
        // without its sign.
        e->SetI32(28, -4);
        C(1)->OnKillDivision(e.get());
        // Both machines destroy the division, but only the host reports the loss. If clients did
        // so too, it would be counted more than once.
        ASSERT_EQ(gLosses.size(), host ? 1u : 0u);
        if (host) {
            // A cause code: the division itself, and the code at 172; 9 at half strength is 5.
            EXPECT_EQ(gLosses[0].source, gone);
            EXPECT_EQ(gLosses[0].value, 0);
            EXPECT_EQ(gLosses[0].first, 5u);
            EXPECT_EQ(gLosses[0].side, 4u);
        }
    }
    RouteObserver = nullptr;
    DirectPlaySession = nullptr;
}

TEST_F(DivisionEventsTest, BrigadesAttachWithinTheLimitAndDetachIntoThePool)
{
    CLandUnit* u = Army(1, 1);
    CDivision* d = Division(u, C(1), 50.0f);
    auto* s = new CLandDivision;
    s->owner = C(1);
    s->SetId(NewDynamicId());
    // Gives the new division the brigade's model, so that it is a brigade on its own and not a
    // division carrying one.
    s->SetModel(brigade, 1, 0, false, true);
    s->brigade_strength[0] = 70.0f;
    C(1)->division_pool.AddTail(s);
    const CObjectId sId = s->GetId();
    auto add = Event(_CKVEVT_ADD_BRIGADE_, d->GetId(), sId);
    EXPECT_EQ(C(1)->OnAddBrigade(add.get()), 3);
    EXPECT_EQ(d->CountBrigades(), 1);
    EXPECT_EQ(d->brigade_types[0], 1);
    // The brigade keeps its own strength of 70 through the move, and the division pays for the
    // change: its organisation falls from 50 to 45.
    EXPECT_FLOAT_EQ(d->brigade_strength[0], 70.0f);
    EXPECT_FLOAT_EQ(d->organisation, 45.0f);
    // Once the brigade sits in the division's slot, the object that carried it through the pool is
    // deleted, so only its id may be used here.
    EXPECT_EQ(FindDynamicObject(sId), nullptr);
    EXPECT_TRUE(C(1)->division_pool.IsEmpty());

    // At the limit another brigade stays in the pool.
    auto* extra = new CLandDivision;
    extra->SetId(NewDynamicId());
    extra->SetModel(brigade, 1, 0, false, true);
    C(1)->division_pool.AddTail(extra);
    auto again = Event(_CKVEVT_ADD_BRIGADE_, d->GetId(), extra->GetId());
    // The single place that SetUp allows is taken. The refusal must leave the second brigade in
    // the pool and not delete it as the first one was.
    C(1)->OnAddBrigade(again.get());
    EXPECT_TRUE(C(1)->division_pool.Contains(extra));
    EXPECT_EQ(d->CountBrigades(), 1);

    // Detached: a stand-alone brigade in the pool at the unit's location, ready in 7 days.
    const CObjectId newId = NewDynamicId();
    // The event brings the id that the new object is to have, which is why the test can look it up
    // afterwards. The slot to empty is at offset 26.
    auto remove = Event(_CKVEVT_REMOVE_BRIGADE_, newId, d->GetId());
    remove->SetU16(26, 0);
    EXPECT_EQ(C(1)->OnRemoveBrigade(remove.get()), 3);
    auto* n = dynamic_cast<CDivision*>(FindDynamicObject(newId));
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(n->IsStandAloneBrigade());
    EXPECT_EQ(n->brigade_types[0], 1);
    EXPECT_FLOAT_EQ(n->brigade_strength[0], 70.0f);
    EXPECT_EQ(n->location, 1);
    EXPECT_EQ(DaysUntil(n->date), 7);
    EXPECT_TRUE(C(1)->division_pool.Contains(n));
    EXPECT_EQ(d->CountBrigades(), 0);
}

TEST_F(DivisionEventsTest, ABrigadeSlotThatHoldsNothingDetachesNothing)
{
    CLandUnit* u = Army(1, 1);
    CDivision* d = Division(u, C(1));
    d->brigade_types[0] = 1;
    d->brigade_count = 1;
    // Slot 1 is the one after the filled slot, 5 lies further out, and 0xFFFF is the largest
    // number the field can carry. None of them may reach the brigade in slot 0.
    for (uint16_t slot : {uint16_t(1), uint16_t(5), uint16_t(0xFFFF)}) {
        SCOPED_TRACE(slot);
        const CObjectId newId = NewDynamicId();
        auto e = Event(_CKVEVT_REMOVE_BRIGADE_, newId, d->GetId());
        e->SetU16(26, slot);
        // The answer is 3 even though nothing is detached, so the missing object and the unchanged
        // count are the real proof.
        EXPECT_EQ(C(1)->OnRemoveBrigade(e.get()), 3);
        EXPECT_EQ(FindDynamicObject(newId), nullptr);
        EXPECT_EQ(d->CountBrigades(), 1);
    }
    // A naval brigade at full strength waits one day.
    CNavalUnit* fleet = Fleet(1, 4);
    CDivision* ship = Division<CNavalDivision>(fleet, C(1));
    ship->brigade_types[0] = 2;
    ship->brigade_count = 1;
    const CObjectId newId = NewDynamicId();
    auto e = Event(_CKVEVT_REMOVE_BRIGADE_, newId, ship->GetId());
    EXPECT_EQ(C(1)->OnRemoveBrigade(e.get()), 3);
    // The cast checks the kind as well: a brigade taken off a ship must become a naval division,
    // not a land one.
    auto* n = dynamic_cast<CNavalDivision*>(FindDynamicObject(newId));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(DaysUntil(n->date), 1);
}

TEST_F(DivisionEventsTest, RedeploymentSendsEveryDivisionToThePoolBeforeTheUnitIsDeleted)
{
    CLandUnit* u = Army(1, 1);
    CDivision* a = Division(u, C(1));
    CDivision* b = Division(u, C(1));
    const CObjectId unitId = u->GetId();
    // Asked before the event, because the unit is deleted while the event is handled. The same
    // figure must then appear as the wait of each division.
    const int32_t travel = C(1)->GetStrategicRedeploymentTime(u, 7);
    // Set only now, so that the trace holds nothing but the redeployment.
    RouteObserver = TraceRemoveDivisions;
    // The unit's id goes in at offset 14 and the 16-bit target province at offset 20. The event is
    // on the stack, since the handler is called directly and not through the queue.
    CKVEvent22B e(_CKVEVT_REDEPLOY_UNIT_, CObjectId(kKindCountry, 1));
    e.SetId(14, unitId);
    e.SetU16(20, 7);
    EXPECT_EQ(C(1)->OnRedeployUnit(&e), 3);
    RouteObserver = nullptr;
    const std::vector<std::string> expected{"remove " + std::to_string(a->GetId().id),
                                            "remove " + std::to_string(b->GetId().id),
                                            "delete " + std::to_string(unitId.id)};
    // Comparing the whole list checks the order and also that nothing else was removed or deleted:
    // both divisions in list order, then the unit, once.
    EXPECT_EQ(gTrace, expected);
    for (CDivision* d : {a, b}) {
        EXPECT_TRUE(C(1)->division_pool.Contains(d));
        EXPECT_EQ(d->redeploy_target, 7);
        // The divisions remember the name of their old unit, which the Army helper set, although
        // that unit is no longer in the country.
        EXPECT_EQ(d->redeploy_unit_name, "Army");
        EXPECT_EQ(DaysUntil(d->date), travel);
    }
    EXPECT_FALSE(C(1)->units.Contains(u));
}

}  // namespace
