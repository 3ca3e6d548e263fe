// Missions carried out on the host and the checks before an order, observed at a recording
// game server and in the units' records.
#include <gtest/gtest.h>

#include "BareUnitWorld.h"
#include "support/TestBattles.h"

#include <utility>
#include <vector>

#include "combat/Battles.h"
#include "combat/GameServer.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/MiscConstants.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "gamescreen/GameMessages.h"
#include "support/PostedMessages.h"
#include "map/Geography.h"
#include "map/Province.h"
#include "map/TerrainTypes.h"
#include "net/DirectPlaySession.h"
#include "platform/Random.h"
#include "units/Division.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {

struct CServerMove {
    uint16_t type;
    uint16_t destination;
};
std::vector<CServerMove> ServerMoves;

struct CMoveRecorder : CGameServer {
    int32_t HandleEvent(CKVEvent* event) override
    {
        ServerMoves.push_back({ReadLE16(event->data), ReadLE16(event->data + 20)});
        return 0;
    }
};

struct CQuietHost : CDirectPlaySession {
    bool SendToAll(uint16_t, const uint8_t*) override { return true; }
};

class MissionExecutionTest : public ::testing::Test {
protected:
    static constexpr uint32_t kCount = 10;
    void SetUp() override
    {
        ServerMoves.clear();
        provinces = qvtest::BeginBareUnitWorld(server, &session, CGameDate(12, 1, 0, 1940), kCount);
        for (uint32_t i : {1u, 2u})
            CountryTable[i] = new CCountry(i);
        for (uint8_t& allowed : CountryTable[1]->mission_allowed)
            allowed = 1;
        CountryTable[1]->GetDiplomacy()->GetRelation(2)->at_war = 1;
        CountryTable[2]->GetDiplomacy()->GetRelation(1)->at_war = 1;
        CountryTable[1]->GetDiplomacy()->at_war = CountryTable[2]->GetDiplomacy()->at_war = 1;
        for (uint32_t p = 1; p < kCount; ++p)
            provinces[p].owner = provinces[p].controller = CountryTable[p % 2 ? 1 : 2];
        qvtest::PostedMessages().clear();
        plat::SeedRandom(7);
    }
    void TearDown() override
    {
        Scheduler.DeleteAll();
        for (Combat* c : combats)
            delete c;
        combats.clear();
        for (CProvince* p = provinces; p < provinces + kCount; ++p) {
            p->units.RemoveAll();
            delete p->combats;
            p->combats = nullptr;
        }
        for (auto& list : AreaProvinces)
            list.RemoveAll();
        for (auto& list : AreaNeighbours)
            list.RemoveAll();
        for (CUnit* u : made)
            delete u;
        made.clear();
        for (CCountry*& c : CountryTable) {
            delete c;
            c = nullptr;
        }
        delete[] provinces;
        ProvinceArray = nullptr;
        ProvinceCount = 0;
        for (int32_t& kind : CountryControllerKind)
            kind = kControllerComputer;
        GameConstants = CGameConstants();
        delete GameTimer;
        GameTimer = nullptr;
        DirectPlaySession = nullptr;
        GameServer = nullptr;
        FreeObjectRegistries();
    }

    template <typename T>
    T* Place(uint32_t province, uint32_t owner = 1)
    {
        T* unit = new T(CountryTable[owner]);
        unit->ownerId = owner;
        unit->AssignNewId();
        unit->FinishSetUp();
        unit->province = province;
        provinces[province].units.AddTail(unit);
        made.push_back(unit);
        return unit;
    }
    template <typename D = CDivision>
    static D* AddDivision(CUnit* unit, int32_t baseType)
    {
        auto* d = new D;
        d->base_type = baseType;
        d->organisation = d->GetMaxOrganisation();
        unit->divisions.AddTail(d);
        return d;
    }
    static void Give(CUnit* unit, int32_t kind, int32_t target, int32_t tz = -1)
    {
        unit->mission.Set(kind, target, 0.0f, 1, 1, CGameDate(), CGameDate(), tz, 0, 1, 0, 0.0f, 1);
    }
    static void Link(CProvince& a, CProvince& b)
    {
        a.AddNeighbour(static_cast<int32_t>(b.identifier));
        b.AddNeighbour(static_cast<int32_t>(a.identifier));
    }
    static std::vector<uint16_t> Destinations()
    {
        std::vector<uint16_t> out;
        for (const CServerMove& m : ServerMoves)
            if (m.type == _CKVEVT_UNITMOVE_ADD_DEST_)
                out.push_back(m.destination);
        return out;
    }
    /** A unit outside the map with one division of that strength and full organisation. */
    CUnit* Weight(uint32_t owner, float strength)
    {
        auto* unit = new CLandUnit(CountryTable[owner]);
        auto* d = new CDivision;
        d->strength = strength;
        d->organisation = 1.0f;
        unit->divisions.AddTail(d);
        made.push_back(unit);
        return unit;
    }
    Combat* AddLandCombat(uint32_t province, CUnit* ours, float balance, bool oursAttack)
    {
        if (!provinces[province].combats)
            provinces[province].combats = new CLinkedList<Combat*>;
        auto* c = new Landcombat(nullptr, CObjectId());
        CCombatSide* side = oursAttack ? c->attacker : c->defender;
        side->GetUnits()->AddTail(ours);
        side->countries.AddTail(ours->ownerId);
        // The balance is strength times average organisation: `ours` brings neither, so a unit of
        // full organisation beside it weighs half its strength.
        const float share = oursAttack ? balance : 1.0f - balance;
        side->GetUnits()->AddTail(Weight(ours->ownerId, 2.0f * share));
        (oursAttack ? c->defender : c->attacker)->GetUnits()->AddTail(Weight(2, 1.0f - share));
        provinces[province].combats->AddTail(c);
        combats.push_back(c);
        return c;
    }

    CMoveRecorder server;
    CQuietHost session;
    CProvince* provinces = nullptr;
    std::vector<CUnit*> made;
    std::vector<Combat*> combats;
};

TEST_F(MissionExecutionTest, LostMeansEndOnlyAHumanPlayersMission)
{
    for (const int32_t controller : {kControllerComputer, kControllerLocalHuman, 2}) {
        SCOPED_TRACE(controller);
        CountryControllerKind[1] = controller;
        auto* air = Place<CAirUnit>(1);
        AddDivision<CAirDivision>(air, 12);  // no transport capacity
        auto* paratroopers = Place<CLandUnit>(1);
        air->carriedLand.AddTail(paratroopers);
        Give(air, MISSION_AIRBORNE_ASSAULT, 3);
        air->mission.Execute(air);
        EXPECT_EQ(controller == kControllerComputer ? MISSION_AIRBORNE_ASSAULT : MISSION_NONE, air->mission.type);
        air->carriedLand.RemoveAll();
    }
}

TEST_F(MissionExecutionTest, GuardsAndThresholds)
{
    auto* army = Place<CLandUnit>(1);
    CDivision* d = AddDivision(army, 0);
    d->max_strength = 100.0f;
    Give(army, MISSION_ATTACK, 3);
    army->mission.percentage = 0.25f;
    army->mission.org = 0.0f;
    d->strength = 25.0f;
    EXPECT_FALSE(army->mission.IsBelowThresholds(army));  // equal is not below
    d->strength = 24.9f;
    EXPECT_TRUE(army->mission.IsBelowThresholds(army));
    d->strength = 100.0f;

    army->retreating = 1;  // untouched in retreat
    army->mission.Execute(army);
    EXPECT_TRUE(Destinations().empty());
    army->retreating = 0;
    army->mission.Execute(army);
    EXPECT_EQ(std::vector<uint16_t>{3}, Destinations());

    // Without any war an aggressive kind acts only against partisans.
    CountryTable[1]->GetDiplomacy()->GetRelation(2)->at_war = 0;
    CountryTable[2]->GetDiplomacy()->GetRelation(1)->at_war = 0;
    CountryTable[1]->GetDiplomacy()->at_war = CountryTable[2]->GetDiplomacy()->at_war = 0;
    Give(army, MISSION_AIR_SUPERIORITY, 3);
    EXPECT_FALSE(army->mission.CanExecute(army));
    Give(army, MISSION_ATTACK, 3);
    EXPECT_TRUE(army->mission.CanExecute(army));

    // A fleet on a port strike without a carrier air group never allows combat.
    auto* fleet = Place<CNavalUnit>(4);
    AddDivision<CNavalDivision>(fleet, 21);
    Give(fleet, MISSION_NAVAL_PORT_STRIKE, 3);
    EXPECT_FALSE(fleet->mission.AllowsCombatNow(fleet, nullptr));
}

TEST_F(MissionExecutionTest, ReservesJoinTheLastFailingNeighbourBattle)
{
    struct Case {
        float first, second;
        int expected;  // neighbour index joined, -1 none
    };
    // The first battle our side attacks in (share = balance), the second it defends (share = 1 - balance).
    for (const Case& c : {Case{0.3f, 0.39f, 1}, Case{0.39f, 0.3f, 1}, Case{0.4f, 0.3f, 1}, Case{0.3f, 0.5f, 0},
                          Case{0.4f, 0.6f, -1}}) {
        SCOPED_TRACE(c.first);
        TearDown();
        SetUp();
        auto* army = Place<CLandUnit>(1);
        AddDivision(army, 0);
        Link(provinces[1], provinces[3]);
        Link(provinces[1], provinces[5]);
        auto* friend1 = Place<CLandUnit>(3);
        auto* friend2 = Place<CLandUnit>(5);
        AddLandCombat(3, friend1, c.first, true);
        AddLandCombat(5, friend2, 1.0f - c.second, false);  // defending: our share is 1 - balance
        Give(army, MISSION_RESERVES, 1);
        army->mission.ExecuteLand(army);
        const std::vector<uint16_t> expected =
            c.expected < 0 ? std::vector<uint16_t>{} : std::vector<uint16_t>{c.expected == 0 ? uint16_t(3) : uint16_t(5)};
        EXPECT_EQ(expected, Destinations());
    }
}

// An anti-partisan army goes after partisans next door; the quick answer that there are none
// anywhere must follow every partisan unit made, changing sides or deleted.
TEST_F(MissionExecutionTest, AntiPartisanArmyFindsPartisansNextDoor)
{
    constexpr uint32_t kPartisans = 343;
    auto* army = Place<CLandUnit>(1);
    AddDivision(army, 0);
    Link(provinces[1], provinces[3]);
    Give(army, MISSION_ANTI_PARTISAN_DUTY, 1);
    auto hunt = [&] {
        ServerMoves.clear();
        army->mission.ExecuteLand(army);
        return Destinations();
    };
    EXPECT_TRUE(CUnitOwnerId::NoLiveUnitsWith(kPartisans));
    EXPECT_TRUE(hunt().empty());
    CUnit* band = Place<CLandUnit>(3, 2);
    EXPECT_TRUE(hunt().empty());
    band->ownerId = kPartisans;
    EXPECT_FALSE(CUnitOwnerId::NoLiveUnitsWith(kPartisans));
    EXPECT_EQ(std::vector<uint16_t>{3}, hunt());
    band->ownerId = 2;
    EXPECT_TRUE(hunt().empty());
    // A partisan unit elsewhere keeps the walk going; its deletion ends the count.
    auto* far = new CLandUnit(nullptr);
    far->ownerId = kPartisans;
    band->ownerId = kPartisans;
    EXPECT_EQ(std::vector<uint16_t>{3}, hunt());
    provinces[3].units.Remove(band);
    EXPECT_TRUE(hunt().empty());
    // What was seen of a province is asked again once its units or their owners change.
    provinces[3].AddUnit(band);
    EXPECT_EQ(std::vector<uint16_t>{3}, hunt());
    EXPECT_EQ(std::vector<uint16_t>{3}, hunt());
    band->ownerId = 2;
    EXPECT_TRUE(hunt().empty());
    CUnit* other = Place<CLandUnit>(5, 2);
    band->ownerId = kPartisans;
    EXPECT_EQ(std::vector<uint16_t>{3}, hunt());
    // A change in another province's list leaves the answer; one in its own is seen, even when the
    // list keeps its length (a partisan unit taken off, another unit put on).
    provinces[5].units.Remove(other);
    EXPECT_EQ(std::vector<uint16_t>{3}, hunt());
    provinces[3].units.Remove(band);
    provinces[3].AddUnit(other);
    EXPECT_TRUE(hunt().empty());
    provinces[3].units.Remove(other);
    provinces[3].AddUnit(band);
    EXPECT_EQ(std::vector<uint16_t>{3}, hunt());
    provinces[3].units.Remove(band);
    delete far;
    EXPECT_FALSE(CUnitOwnerId::NoLiveUnitsWith(kPartisans));
    band->ownerId = 2;
    EXPECT_TRUE(CUnitOwnerId::NoLiveUnitsWith(kPartisans));
    // An index outside the country table is never answered as empty.
    EXPECT_FALSE(CUnitOwnerId::NoLiveUnitsWith(kCountryTableSize));
}

// A neighbour seen without partisans is asked again once a partisan unit enters its stack, by every
// way into the stack and with no owner set in between; other units coming and going leave it so.
TEST_F(MissionExecutionTest, AntiPartisanArmySeesEveryWayAPartisanEnters)
{
    constexpr uint32_t kPartisans = 343;
    using Enter = void (*)(CStackUnitList&, CUnit*);
    const struct {
        const char* way;
        Enter enter;
    } ways[] = {
        {"at the tail", [](CStackUnitList& l, CUnit* u) { l.AddTail(u); }},
        {"at the head", [](CStackUnitList& l, CUnit* u) { l.AddHead(u); }},
        {"before a node", [](CStackUnitList& l, CUnit* u) { l.InsertBefore(u, l.head); }},
        {"after a node", [](CStackUnitList& l, CUnit* u) { l.InsertAfter(u, l.head); }},
        {"with a list", [](CStackUnitList& l, CUnit* u) {
             CLinkedList<CUnit*> one;
             one.AddTail(u);
             l.AppendAll(one);
         }},
    };
    auto* army = Place<CLandUnit>(1);
    AddDivision(army, 0);
    Link(provinces[1], provinces[3]);
    Link(provinces[1], provinces[5]);
    Give(army, MISSION_ANTI_PARTISAN_DUTY, 1);
    auto hunt = [&] {
        ServerMoves.clear();
        army->mission.ExecuteLand(army);
        return Destinations();
    };
    CUnit* local = Place<CLandUnit>(3, 2);
    // Made and given its side before the neighbours are seen, standing in no stack.
    CUnit* band = Place<CLandUnit>(7, 2);
    band->ownerId = kPartisans;
    provinces[7].units.Remove(band);
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        EXPECT_TRUE(hunt().empty());
        CUnit* passer = Place<CLandUnit>(5, 2);
        EXPECT_TRUE(hunt().empty());
        w.enter(provinces[5].units, band);
        EXPECT_EQ(std::vector<uint16_t>{5}, hunt());
        provinces[5].units.Remove(band);
        provinces[5].units.Remove(passer);
        EXPECT_TRUE(hunt().empty());
        w.enter(provinces[3].units, band);
        EXPECT_EQ(std::vector<uint16_t>{3}, hunt());
        provinces[3].units.Remove(band);
    }
    EXPECT_TRUE(hunt().empty());
    EXPECT_TRUE(provinces[3].units.Contains(local));
}

// The neighbours asked of are those of the map as it stands, every one of them: one linked after a
// hunt, with no unit made or changing sides in between, is asked of at the next, and so is the last
// of a long list.
TEST_F(MissionExecutionTest, AntiPartisanArmySeesNeighboursLinkedLater)
{
    constexpr uint32_t kPartisans = 343;
    auto* army = Place<CLandUnit>(1);
    AddDivision(army, 0);
    Link(provinces[1], provinces[3]);
    Give(army, MISSION_ANTI_PARTISAN_DUTY, 1);
    CUnit* band = Place<CLandUnit>(5, 2);
    band->ownerId = kPartisans;
    auto hunt = [&] {
        ServerMoves.clear();
        army->mission.ExecuteLand(army);
        return Destinations();
    };
    EXPECT_TRUE(hunt().empty());
    Link(provinces[1], provinces[5]);
    EXPECT_EQ(std::vector<uint16_t>{5}, hunt());
    provinces[1].ClearNeighbours();
    for (int i = 0; i < 20; ++i)
        provinces[1].AddNeighbour(3);
    EXPECT_TRUE(hunt().empty());
    provinces[1].AddNeighbour(5);
    EXPECT_EQ(std::vector<uint16_t>{5}, hunt());
    band->ownerId = 2;
}

// A mission's zone is the target alone, or its area's or region's provinces in list order; the
// copy kept of a list follows every province added to it or taken off, even at the same length.
TEST_F(MissionExecutionTest, MissionZonesFollowTheirAreaAndRegionLists)
{
    for (uint32_t p = 1; p < kCount; ++p) {
        provinces[p].area = 7;
        provinces[p].region = 3;
    }
    for (uint32_t p : {2u, 1u, 3u})
        AreaProvinces[7].AddTail(&provinces[p]);
    RegionProvinces[3].AddTail(&provinces[4]);
    auto zone = [&](int32_t tz, int32_t kind = MISSION_AIR_SUPERIORITY) {
        std::vector<uint32_t> ids;
        for (const CProvince* p : MissionZone(tz, 1, kind))
            ids.push_back(p->identifier);
        return ids;
    };
    EXPECT_EQ((std::vector<uint32_t>{1}), zone(1));
    EXPECT_EQ((std::vector<uint32_t>{2, 1, 3}), zone(2));
    EXPECT_EQ((std::vector<uint32_t>{2, 1, 3}), zone(-1));
    EXPECT_EQ((std::vector<uint32_t>{4}), zone(-1, MISSION_NAVAL_COMBAT_PATROL));
    AreaProvinces[7].AddTail(&provinces[5]);
    EXPECT_EQ((std::vector<uint32_t>{2, 1, 3, 5}), zone(2));
    AreaProvinces[7].Remove(&provinces[1]);
    AreaProvinces[7].AddTail(&provinces[6]);
    EXPECT_EQ((std::vector<uint32_t>{2, 3, 5, 6}), zone(2));
    RegionProvinces[3].RemoveAll();
    RegionProvinces[3].AddTail(&provinces[8]);
    EXPECT_EQ((std::vector<uint32_t>{8}), zone(3));
    RegionProvinces[3].RemoveAll();
    EXPECT_TRUE(zone(3).empty());
}

TEST_F(MissionExecutionTest, LandMissionsEndThemselves)
{
    struct Case {
        int32_t kind;
        uint32_t target;
        CCountry* controller;  // of the target
        bool retreating;
        int32_t expected;
    };
    // Province 1 is ours, 2 the enemy's.
    const Case cases[] = {
        {MISSION_PLANNED_DEFENSE, 1, CountryTable[1], false, MISSION_NONE},    // ordered to its own province
        {MISSION_PLANNED_DEFENSE, 3, CountryTable[1], false, MISSION_PLANNED_DEFENSE},
        {MISSION_PLANNED_DEFENSE, 3, CountryTable[2], false, MISSION_NONE},    // the target fell
        {MISSION_SUPPORT_ATTACK, 2, CountryTable[2], false, MISSION_SUPPORT_ATTACK},
        {MISSION_SUPPORT_ATTACK, 2, CountryTable[1], false, MISSION_NONE},     // taken by our side
        {MISSION_SUPPORT_ATTACK, 2, nullptr, false, MISSION_NONE},             // no controller: not at war
        {MISSION_SUPPORT_DEFENSE, 3, nullptr, false, MISSION_SUPPORT_DEFENSE},
        {MISSION_RESERVES, 1, CountryTable[1], true, MISSION_NONE},            // in retreat
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.target);
        auto* army = Place<CLandUnit>(1);
        AddDivision(army, 0);
        const CCountry* old = provinces[c.target].controller;
        provinces[c.target].controller = c.controller;
        Give(army, c.kind, static_cast<int32_t>(c.target));
        army->retreating = c.retreating ? 1 : 0;
        army->mission.ExecuteByKind(army);
        EXPECT_EQ(c.expected, army->mission.type);
        provinces[c.target].controller = const_cast<CCountry*>(old);
    }
}

TEST_F(MissionExecutionTest, NavalScrambleSpotsRecentFightersWithoutARoll)
{
    for (const int32_t hoursAgo : {3, 4}) {
        SCOPED_TRACE(hoursAgo);
        TearDown();
        SetUp();
        provinces[1].area = 10;
        provinces[4].area = 460;
        provinces[4].terrain = TERRAIN_OCEAN;
        provinces[4].controller = provinces[4].owner = nullptr;
        AreaNeighbours[10].AddTail(460);
        AreaProvinces[460].AddTail(&provinces[4]);
        auto* fleet = Place<CNavalUnit>(1);
        fleet->base = 1;
        AddDivision<CNavalDivision>(fleet, 21);
        Give(fleet, MISSION_NAVAL_SCRAMBLE, 1);
        auto* enemy = Place<CNavalUnit>(4, 2);
        AddDivision<CNavalDivision>(enemy, 21);
        enemy->lastCombatDate = Today();
        enemy->lastCombatDate.AddHours(-hoursAgo);
        CountryTable[1]->mission_efficiency[MISSION_NAVAL_SCRAMBLE] = 0.0f;  // the roll needs r mod 101 = 0
        plat::SeedRandom(1);
        const uint32_t before = plat::RandomState();
        fleet->mission.ExecuteNaval(fleet);
        if (hoursAgo == 3) {
            EXPECT_EQ(before, plat::RandomState());
            EXPECT_EQ(std::vector<uint16_t>{4}, Destinations());
        } else {
            EXPECT_NE(before, plat::RandomState());
            EXPECT_TRUE(Destinations().empty());
        }
    }
}

// An air or naval task done where the unit stands is cleared by an event, as it was set: the host
// alone runs the missions, and a client kept the task and saved another game.
std::vector<std::pair<uint32_t, uint16_t>> TasksSent;
void NoteTaskSent(const CKVEvent& e)
{
    if (e.GetType() == _CKVEVT_SET_TASK_)
        TasksSent.emplace_back(uint32_t(e.GetReceiver().id), e.GetU16(14));
}

TEST_F(MissionExecutionTest, ATaskDoneWhereTheUnitStandsIsClearedByAnEvent)
{
    auto* air = Place<CAirUnit>(1);
    air->base = 1;
    AddDivision<CAirDivision>(air, 13);
    Give(air, MISSION_AIR_SUPERIORITY, 1);
    auto* fleet = Place<CNavalUnit>(1);
    fleet->base = 1;
    AddDivision<CNavalDivision>(fleet, 25);
    Give(fleet, MISSION_NAVAL_SCRAMBLE, 1);
    for (CUnit* unit : {static_cast<CUnit*>(air), static_cast<CUnit*>(fleet)}) {
        // Not yet begun: the mission cannot be carried out, and the task's place is reached.
        unit->mission.startdate = Today();
        unit->mission.startdate.AddHours(48);
        unit->mission.SetTask(1, 1);
        TasksSent.clear();
        RouteObserver = NoteTaskSent;
        if (unit == air)
            unit->mission.ExecuteAir(air);
        else
            unit->mission.ExecuteNaval(fleet);
        RouteObserver = nullptr;
        EXPECT_EQ(unit->mission.task, 0);
        ASSERT_EQ(TasksSent.size(), 1u);
        EXPECT_EQ(TasksSent[0].first, uint32_t(unit->GetId().id));
        EXPECT_EQ(TasksSent[0].second, 0);
    }
}

TEST_F(MissionExecutionTest, GroundAttackPrefersOurBattlesAndBombingFallsBack)
{
    // Province 3 holds our battle against 10 strength, province 5 a quiet host of 1000.
    for (uint32_t p : {3u, 5u}) {
        provinces[p].area = 20;
        provinces[p].visible = 1;
        AreaProvinces[20].AddTail(&provinces[p]);
    }
    auto* air = Place<CAirUnit>(1);
    AddDivision<CAirDivision>(air, 12);
    auto* weak = Place<CLandUnit>(3, 2);
    AddDivision(weak, 0)->strength = 10.0f;
    auto* strong = Place<CLandUnit>(5, 2);
    for (int i = 0; i < 10; ++i)
        AddDivision(strong, 0)->strength = 100.0f;
    Landcombat battle(nullptr, CObjectId());
    battle.kind = 1;
    battle.attacker->countries.AddTail(1);
    weak->combats.AddTail(&battle);
    Give(air, MISSION_GROUND_ATTACK, 3, 2);
    air->mission.ExecuteAir(air);
    EXPECT_EQ(std::vector<uint16_t>{3}, Destinations());
    weak->combats.RemoveAll();

    // Bombing: every rating is 0, so the first qualifying province at or after r mod n.
    ServerMoves.clear();
    for (uint32_t p : {7u, 9u}) {  // both held by the enemy, at positions 1..4 with 3 and 5
        provinces[p].area = 20;
        AreaProvinces[20].AddTail(&provinces[p]);
    }
    provinces[3].controller = provinces[5].controller = CountryTable[1];  // 3 and 5 do not qualify
    static_cast<CAirDivision*>(air->divisions.head->value)->strategic_attack = 2.0f;
    Give(air, MISSION_STRATEGIC_BOMBARDMENT, 3, 2);
    plat::SeedRandom(11);
    const int d = plat::Random() % 4;
    plat::SeedRandom(11);
    provinces[7].controller = provinces[9].controller = CountryTable[2];
    air->mission.ExecuteAir(air);
    EXPECT_EQ(std::vector<uint16_t>{uint16_t(d <= 3 ? 7 : 9)}, Destinations());
}

TEST_F(MissionExecutionTest, OrderChecks)
{
    auto* air = Place<CAirUnit>(1);
    air->base = 1;
    CAirDivision* fighter = AddDivision<CAirDivision>(air, 12);
    fighter->air_attack = 5.0f;
    EXPECT_TRUE(CheckMissionOrder(air, MISSION_AIR_SUPERIORITY, 0));
    fighter->flags[kFlagNoFuel] = 1;
    EXPECT_FALSE(CheckMissionOrder(air, MISSION_AIR_SUPERIORITY, 0));
    fighter->flags[kFlagNoFuel] = 0;

    fighter->flags[kFlagCarriesNuke] = 1;
    for (int32_t kind = 9; kind <= 22; ++kind)
        EXPECT_EQ(kind == MISSION_NUKE, CheckMissionOrder(air, kind, 0)) << kind;
    fighter->flags[kFlagCarriesNuke] = 0;

    provinces[3].ignored = 1;
    auto* army = Place<CLandUnit>(1);
    AddDivision(army, 0);
    for (int32_t kind = 0; kind < kMissionKindCount; ++kind) {
        EXPECT_EQ(kind == 0, CheckMissionOrder(army, kind, 3)) << kind;
        EXPECT_EQ(kind == 0, CheckMissionOrder(air, kind, 3)) << kind;
    }
    provinces[3].ignored = 0;
    // The combat patrol is a fleet's alone.
    EXPECT_FALSE(CheckMissionOrder(army, MISSION_NAVAL_COMBAT_PATROL, 0));
    EXPECT_FALSE(CheckMissionOrder(air, MISSION_NAVAL_COMBAT_PATROL, 0));
    provinces[3].ignored = 1;
    EXPECT_TRUE(CheckMissionOrder(army, 40, 0));  // past the last kind
    EXPECT_FALSE(CheckMissionOrder(army, -1, 0));
    CountryTable[1]->mission_allowed[MISSION_ANTI_PARTISAN_DUTY] = 0;
    EXPECT_FALSE(CheckMissionOrder(army, MISSION_ANTI_PARTISAN_DUTY, 0));

    // The map order refuses a bombing target without controller that the full check accepts.
    static_cast<CAirDivision*>(air->divisions.head->value)->strategic_attack = 1.0f;
    provinces[5].controller = nullptr;
    EXPECT_TRUE(CheckMissionOrder(air, MISSION_STRATEGIC_BOMBARDMENT, 5));
    EXPECT_FALSE(IsMissionAllowed(air, MISSION_STRATEGIC_BOMBARDMENT, 5));
}

}  // namespace

// An army without a mission, or on anti-partisan duty where it was sent with no partisans alive, is
// passed over before its kinds are walked: in every state the walk would see, the hour ends with
// the same orders sent and the same mission as the walk leaves.
TEST_F(MissionExecutionTest, AnIdleArmyEndsItsHourAsTheWalkOfItsKindsDoes)
{
    constexpr uint32_t kPartisans = 343;
    Link(provinces[1], provinces[3]);
    struct Case {
        const char* name;
        int32_t mission;
        uint32_t province;
        int32_t target;
        int32_t controller;
        bool partisansNextDoor;
        std::vector<uint16_t> sent;
    };
    const Case cases[] = {
        {"no mission, at home", MISSION_NONE, 1, 0, kControllerComputer, false, {}},
        {"no mission, on enemy ground", MISSION_NONE, 2, 0, kControllerComputer, false, {}},
        {"no mission, a stale target where it stands", MISSION_NONE, 3, 3, kControllerComputer, false, {}},
        {"no mission, a stale target elsewhere", MISSION_NONE, 1, 4, kControllerComputer, false, {}},
        {"no mission, a player's army", MISSION_NONE, 1, 2, kControllerLocalHuman, false, {}},
        {"on duty where it was sent", MISSION_ANTI_PARTISAN_DUTY, 1, 1, kControllerComputer, false, {}},
        {"on duty away from its post", MISSION_ANTI_PARTISAN_DUTY, 1, 5, kControllerComputer, false, {5}},
        {"on duty, partisans next door", MISSION_ANTI_PARTISAN_DUTY, 1, 1, kControllerComputer, true, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountryControllerKind[1] = c.controller;
        CUnit* band = nullptr;
        if (c.partisansNextDoor) {
            band = Place<CLandUnit>(3, 2);
            band->ownerId = kPartisans;
        }
        std::vector<std::pair<int32_t, int32_t>> missions;
        std::vector<std::vector<uint16_t>> sent;
        for (const bool plain : {true, false}) {
            ServerMoves.clear();
            auto* army = Place<CLandUnit>(c.province);
            AddDivision(army, 0);
            Give(army, c.mission, c.target);
            if (plain)
                army->mission.ExecuteByKind(army);
            else
                army->mission.Execute(army);
            missions.emplace_back(army->mission.type, army->mission.target);
            sent.push_back(Destinations());
        }
        EXPECT_EQ(missions[0], missions[1]);
        EXPECT_EQ(sent[0], sent[1]);
        EXPECT_EQ(c.sent, sent[1]);
        if (band)
            band->ownerId = 2;
    }
}
