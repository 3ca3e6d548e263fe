// Divisions removed by type from a place, carried ones and pool divisions included, and combat
// losses booked into the game's tables, the division's records and its unit.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "database/GlobalData.h"
#include "database/UnitDatabase.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "map/Geography.h"
#include "net/DirectPlaySession.h"
#include "units/SmallWorldFixture.h"

namespace {

// Shared by the observer and the tests as plain text, so one vector comparison checks kind, ids
// and order together. Tests clear it between steps to see just the events of the next one.
std::vector<std::string> gSent;

// Turns four event types into a line each and drops the rest. A loss report addressed to a country
// is skipped, so a "report" line means the losses were handed on to some other receiver, such as a
// unit.
void NoteRemoval(const CKVEvent& event)
{
    const uint16_t type = event.GetType();
    const std::string to = std::to_string(event.GetReceiver().id);
    if (type == _CKVEVT_KILL_DIVISION_)
        gSent.push_back("kill " + std::to_string(event.GetId(14).id) + " to " + to);
    else if (type == _CKVEVT_DISBAND_UNIT_)
        gSent.push_back("disband " + std::to_string(event.GetId(14).id) + " to " + to);
    else if (type == _CKVEVT_REDEPLOY_UNIT_)
        gSent.push_back("home " + std::to_string(event.GetId(14).id) + " to " + to + " at " +
                        std::to_string(event.GetU16(20)));
    else if (type == _CKVEVT_LOSSES_ && event.GetReceiver().kind != kKindCountry)
        gSent.push_back("report " + std::to_string(event.GetI32(14)) + " to unit " + to);
}

// Stands in for an open session without any network: a broadcast counts as delivered and goes
// nowhere.
struct CQuietSession : CDirectPlaySession {
    bool SendToAll(uint16_t, const uint8_t*) override { return true; }
};

constexpr int32_t kLandType = 1;
constexpr int32_t kTransportType = 2;

class UnitRemovalTest : public qvtest::SmallWorldFixture {
protected:
    void SetUp() override
    {
        SmallWorldFixture::SetUp();
        // The base type table is global and two of its slots are changed below, so the whole table
        // is kept and put back in TearDown.
        std::memcpy(savedBaseTypes, DivisionBaseTypes, sizeof savedBaseTypes);
        DivisionBaseTypes[kLandType] = 0;
        DivisionBaseTypes[kTransportType] = kDivisionBaseTransport;
        // Capitals equal the country ids here. The pool tests rely on this: an untargeted division
        // of country 2 counts as being in province 2.
        CountryTable[1]->capital = 1;
        CountryTable[2]->capital = 2;
        gSent.clear();
        // Set after the world is built and the list emptied, so the recording starts with the
        // test's own events.
        RouteObserver = NoteRemoval;
    }
    void TearDown() override
    {
        // Recording stops before the cleanup below delivers events. The session pointer is dropped
        // too, because a test may have pointed it at a local object that is gone by now.
        RouteObserver = nullptr;
        DirectPlaySession = nullptr;
        // Has to come before the fixture's own tear-down, while the objects that waiting events
        // may refer to still exist.
        Scheduler.RunDue();
        Scheduler.DeleteAll();
        // The list holds pointers, so the values are deleted here and the nodes by RemoveAll.
        // Reading n->next is fine after the delete because the node itself is still there.
        for (auto* n = GlobalData.sunk_ships.head; n; n = n->next)
            delete n->value;
        GlobalData.sunk_ships.RemoveAll();
        std::memset(GlobalData.losses, 0, sizeof GlobalData.losses);
        std::memset(GlobalData.kills, 0, sizeof GlobalData.kills);
        std::memcpy(DivisionBaseTypes, savedBaseTypes, sizeof savedBaseTypes);
        // One test lists a province of the small world in this global table; the entry must not
        // outlast that world.
        AreaProvinces[3].RemoveAll();
        SmallWorldFixture::TearDown();
    }
    CCountry* C(uint32_t id) { return CountryTable[id]; }
    CLandUnit* Army(uint32_t country, uint32_t province)
    {
        const CObjectId unitId = NewDynamicId();
        return C(country)->CreateLandUnit(province, &unitId, Today(), nullptr, nullptr, "Army");
    }
    CNavalUnit* Fleet(uint32_t country, uint32_t province)
    {
        const CObjectId unitId = NewDynamicId();
        return C(country)->CreateNavalUnit(province, &unitId, Today(), nullptr, nullptr, "Fleet");
    }
    // The type picks the class: the transport type gives a naval division, any other a land one.
    // With a unit, both directions are linked, the unit's list and the division's back pointer.
    // With null it belongs to nothing yet, and the caller must put it into a pool.
    static CDivision* Division(CUnit* unit, CCountry* owner, int32_t type)
    {
        CDivision* d = type == kTransportType ? static_cast<CDivision*>(new CNavalDivision) : new CLandDivision;
        d->type = type;
        d->base_type = DivisionBaseTypes[type];
        d->owner = owner;
        d->SetId(NewDynamicId());
        if (unit) {
            unit->divisions.AddTail(d);
            d->unit = unit;
        }
        return d;
    }
    static std::string Id(const CDynamicReceiver* object) { return std::to_string(object->GetId().id); }
    // The event goes to country 1 whatever country is named inside it. Four 4-byte fields from
    // offset 14 fill the block exactly to its 30 bytes. A country of -1 means any owner; kind 0
    // reads the index as a province and kind 1 as an area.
    int32_t Remove(int32_t selector, int32_t country, int32_t kind, int32_t index)
    {
        CKVEventBlock e(30, _CKVEVT_REMOVE_UNITS_, CObjectId(kKindCountry, 1));
        e.SetI32(14, selector);
        e.SetI32(18, country);
        e.SetI32(22, kind);
        e.SetI32(26, index);
        return C(1)->HandleEvent(&e);
    }
    int32_t savedBaseTypes[kUnitTypeSlots] = {};
};

TEST_F(UnitRemovalTest, LandTypesLeaveAFleetWhoseTransportsStillCoverItsCargo)
{
    CNavalUnit* fleet = Fleet(1, 4);
    Division(fleet, C(1), kTransportType);
    Division(fleet, C(1), kTransportType);
    CLandUnit* a = Army(1, 1);
    CLandUnit* b = Army(1, 1);
    CDivision* da = Division(a, C(1), kLandType);
    CDivision* db = Division(b, C(1), kLandType);
    fleet->EmbarkLandUnit(a);
    fleet->EmbarkLandUnit(b);
    // Division ids are read before the removal, since a killed division may be deleted by it.
    const std::string ka = Id(da), kb = Id(db);

    // The armies were created in province 1 but are carried by the fleet in province 4, so naming
    // province 4 has to reach them through their carrier. Selector -2 takes their land divisions
    // and spares the transports.
    EXPECT_EQ(Remove(-2, -1, 0, 4), 0);

    // Each army is finished before the next: its division is killed, then the emptied army
    // disbanded, in the order of embarking.
    const std::vector<std::string> expected = {"kill " + ka + " to 1", "disband " + Id(a) + " to 1",
                                               "kill " + kb + " to 1", "disband " + Id(b) + " to 1"};
    EXPECT_EQ(gSent, expected);
    EXPECT_EQ(fleet->divisions.GetCount(), 2);
    EXPECT_EQ(fleet->deleting, 0);
}

TEST_F(UnitRemovalTest, RemovedTransportsSendTheirArmiesHomeBeforeTheEmptyFleetIsDisbanded)
{
    CNavalUnit* fleet = Fleet(1, 4);
    CDivision* t1 = Division(fleet, C(1), kTransportType);
    CDivision* t2 = Division(fleet, C(1), kTransportType);
    CLandUnit* a = Army(1, 1);
    CLandUnit* b = Army(1, 1);
    Division(a, C(1), kLandType);
    Division(a, C(1), kLandType);
    Division(b, C(1), kLandType);
    fleet->EmbarkLandUnit(a);
    fleet->EmbarkLandUnit(b);
    const std::string fleetId = Id(fleet), k1 = Id(t1), k2 = Id(t2), ha = Id(a), hb = Id(b);

    // Both transports go, so nothing is left to carry the three land divisions. All kills come
    // first, then each army is sent to province 1, and the fleet is disbanded last, once nobody is
    // aboard.
    Remove(kTransportType, -1, 0, 4);

    const std::vector<std::string> expected = {"kill " + k1 + " to 1", "kill " + k2 + " to 1",
                                               "home " + ha + " to 1 at 1", "home " + hb + " to 1 at 1",
                                               "disband " + fleetId + " to 1"};
    EXPECT_EQ(gSent, expected);
}

TEST_F(UnitRemovalTest, PoolDivisionsGoWhereTheyAreToDeployOrAtTheirCapital)
{
    // The holder owns the pool, and a target of 0 means none, so the holder's capital decides. For
    // example, holder 1 with target 2 is found in province 2 although its capital is province 1.
    struct Case {
        const char* name;
        uint32_t holder;
        int32_t target;
        uint8_t dormant, fixed;
        int32_t eventCountry, place;
        bool removed;
    };
    const Case cases[] = {
        {"no target, capital in the place", 2, 0, 0, 0, -1, 2, true},
        {"no target, capital elsewhere", 2, 0, 0, 0, -1, 5, false},
        {"a target in the place", 1, 2, 0, 0, -1, 2, true},
        {"dormant", 2, 0, 1, 0, -1, 2, false},
        {"fixed values", 2, 2, 0, 1, -1, 2, false},
        {"another owner than the event's country", 1, 2, 0, 0, 2, 2, false},
        {"the event's country", 2, 0, 0, 0, 2, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gSent.clear();
        CDivision* d = Division(nullptr, C(c.holder), kLandType);
        d->redeploy_target = c.target;
        d->flags[kFlagDormant] = c.dormant;
        d->keep_model = c.fixed;
        C(c.holder)->division_pool.AddTail(d);
        // The id is kept because the pointer may be dead after the removal; looking the id up
        // tells whether the division still exists.
        const CObjectId divisionId = d->GetId();
        const std::vector<std::string> expected = {"kill " + Id(d) + " to " + std::to_string(c.holder)};
        Remove(-1, c.eventCountry, 0, c.place);
        EXPECT_EQ(gSent, c.removed ? expected : std::vector<std::string>{});
        if (FindDynamicObject(divisionId)) {
            // A survivor must leave the pool before the next case. The one from "capital
            // elsewhere" would otherwise be killed in the following case, which also names
            // province 2, and add a second line.
            C(c.holder)->division_pool.Remove(d);
            delete d;
        }
    }
}

TEST_F(UnitRemovalTest, APlaceOrCountryThatNamesNothingOrAnExcludedProvinceRemovesNothing)
{
    CLandUnit* army = Army(1, 1);
    Division(army, C(1), kLandType);
    CDivision* pooled = Division(nullptr, C(1), kLandType);
    C(1)->division_pool.AddTail(pooled);
    AreaProvinces[3].AddTail(&provinces[1]);
    struct Case {
        const char* name;
        int32_t country, kind, index;
    };
    // Each case spoils one value and leaves the others usable, so that value alone must stop the
    // removal. kAreaCount is the first index past the area table.
    for (const Case& c : {Case{"place kind 4", -1, 4, 1}, Case{"province past the map", -1, 0, 99},
                          Case{"area past the table", -1, 1, kAreaCount}, Case{"no such country", 9, 0, 1},
                          Case{"country past the table", 400, 0, 1}}) {
        SCOPED_TRACE(c.name);
        Remove(-1, c.country, c.kind, c.index);
        EXPECT_TRUE(gSent.empty());
    }
    // An excluded province keeps its units; the capital's pool division still goes.
    provinces[1].ignored = 1;
    // Built before the removal, while the pooled division can still be read.
    const std::string pooledKill = "kill " + Id(pooled) + " to 1";
    // Area 3 leads to province 1. The army standing there is protected by the exclusion, but the
    // pool division is matched through country 1's capital, which the exclusion does not cover.
    Remove(-1, -1, 1, 3);
    EXPECT_EQ(gSent, std::vector<std::string>{pooledKill});
    // Lifted so that the next check cannot pass because of the exclusion: the army's division is
    // again removable, and just the client role of the session holds it back.
    provinces[1].ignored = 0;
    // Elsewhere than on the host nothing happens.
    gSent.clear();
    CQuietSession session;
    session.isOpen = 1;
    session.isHost = 0;
    DirectPlaySession = &session;
    Remove(-1, -1, 0, 1);
    EXPECT_TRUE(gSent.empty());
}

TEST_F(UnitRemovalTest, LossesGoToTheTablesTheDivisionRecordsAndAtABattlesEndTheUnit)
{
    CLandUnit* army = Army(3, 3);
    CDivision* d = Division(army, C(3), kLandType);
    // Country 3 is always the one that suffers. Equipment counts are 4 bytes apart, so kind 2 is
    // written 8 bytes past the first.
    const auto losses = [&](int32_t other, int32_t code, int32_t kind, int32_t n, const CObjectId& division) {
        CKVEvent176 e(_CKVEVT_LOSSES_, CObjectId(kKindCountry, 3));
        e.SetId(kLossesSourceOffset, division);
        e.SetI32(kLossesCountryOffset, other);
        e.SetI32(kLossesEquipmentOffset + 4 * uint32_t(kind), n);
        e.SetI32(kLossesSideOffset, code);
        EXPECT_EQ(C(3)->HandleEvent(&e), 0);
    };
    // Looks the record up afresh for each check, as the pointer leads into a container that may
    // grow. It gives null when the country has no record, so the count is asserted before the
    // first use.
    const auto tally = [&](int32_t country) -> const CDivision::LossTally* {
        for (const CDivision::LossTally& t : d->loss_tallies)
            if (t.country_id == country)
                return &t;
        return nullptr;
    };

    losses(7, 2, 0, 5, d->GetId());
    EXPECT_EQ(GlobalData.losses[3][0], 5u);
    EXPECT_EQ(GlobalData.kills[7][0], 5u);
    // One report makes three records: the sufferer's own first, the opponent's, and the totals
    // kept under id 164. With code 2 the totals count the five as inflicted.
    ASSERT_EQ(d->loss_tallies.size(), 3u);
    EXPECT_EQ(d->loss_tallies[0].country_id, 3);
    EXPECT_EQ(tally(3)->suffered[0], 5);
    EXPECT_EQ(tally(7)->inflicted[0], 5);
    EXPECT_EQ(tally(164)->inflicted[0], 5);
    EXPECT_EQ(tally(164)->suffered[0], 0);

    // During a battle (code 1) the totals count what was suffered; the records are reused.
    losses(7, 1, 0, 2, d->GetId());
    EXPECT_EQ(d->loss_tallies.size(), 3u);
    // 5 from the first report plus 2 now. The totals' suffered count starts from 0 and so shows 2.
    EXPECT_EQ(tally(3)->suffered[0], 7);
    EXPECT_EQ(tally(7)->inflicted[0], 7);
    EXPECT_EQ(tally(164)->suffered[0], 2);

    // No kills for the country itself or for an id outside the table, and no other side's record.
    struct Case {
        const char* name;
        int32_t other;
    };
    for (const Case& c : {Case{"itself", 3}, Case{"past the table", 344}, Case{"negative", -5}}) {
        SCOPED_TRACE(c.name);
        losses(c.other, 1, 4, 1, d->GetId());
        EXPECT_EQ(GlobalData.kills[3][4], 0u);
        EXPECT_EQ(d->loss_tallies.size(), 3u);
    }
    // The three reports above each booked one loss for country 3, even though no kill was
    // credited.
    EXPECT_EQ(GlobalData.losses[3][4], 3u);

    // A division that no longer exists still counts in the tables.
    losses(2, 1, 1, 4, CObjectId(kKindDynamicBase, 99999));
    EXPECT_EQ(GlobalData.losses[3][1], 4u);
    EXPECT_EQ(GlobalData.kills[2][1], 4u);

    // At a battle's end the unit takes the losses; the records stay; code 8 is passed on to it.
    losses(7, 3, 2, 6, d->GetId());
    // Code 3 moves the six to the unit and marks a report as pending, while the global tables are
    // still booked as before.
    EXPECT_EQ(army->equipmentLosses[2], 6);
    EXPECT_EQ(army->lossReportPending, 1);
    EXPECT_EQ(army->lossReportKind, 3);
    EXPECT_EQ(tally(3)->suffered[2], 0);
    EXPECT_EQ(GlobalData.kills[7][2], 6u);
    gSent.clear();
    losses(7, 8, 2, 1, d->GetId());
    EXPECT_EQ(gSent, std::vector<std::string>{"report 8 to unit " + Id(army)});
}

}  // namespace
