// The hourly update, the daily attrition and the division queries of a map unit, observed at a
// recording country and the scheduler.
#include <gtest/gtest.h>

#include "BareUnitWorld.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "combat/GameServer.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "map/Province.h"
#include "map/ProvinceGraph.h"
#include "net/DirectPlaySession.h"
#include "scenario/GameSession.h"
#include "map/Building.h"
#include "units/Division.h"
#include "units/Mission.h"
#include "units/Unit.h"
#include "units/UnitMarks.h"
#include "support/TestProvinces.h"

namespace {

struct CSeen {
    uint16_t type;
    int32_t reason;
    CObjectId subject;
};

/** Keeps what reaches it instead of acting on it. */
class CRecordingCountry : public CCountry {
public:
    using CCountry::CCountry;
    int32_t OnKillDivision(CKVEvent* event) override
    {
        seen.push_back({event->GetType(), event->GetI32(28), event->GetId(14)});
        return 0;
    }
    int32_t OnRedeployUnit(CKVEvent* event) override
    {
        seen.push_back({event->GetType(), event->GetU16(20), event->GetId(14)});
        return 0;
    }
    std::vector<CSeen> seen;
};


/** The host's session: keeps the type of each message it sends. */
struct CSendingSession : qvtest::CQuietHostSession {
    bool SendToAll(uint16_t length, const uint8_t* message) override
    {
        if (length >= 4)
            sent.push_back(ReadLE16(message + 2));
        return true;
    }
    std::vector<uint16_t> sent;
};

std::vector<CKVEvent*> HourHeld;
void CollectHourHeld(CKVEvent* event) { HourHeld.push_back(event); }

class UnitHourTest : public ::testing::Test {
public:
    void SetUp() override
    {
        provinces = qvtest::BeginBareUnitWorld(server, &session, CGameDate(5, 1, 0, 1940), 8);
        for (uint32_t i : {1u, 2u}) {
            countries[i] = new CRecordingCountry(i);
            CountryTable[i] = countries[i];
        }
        provinces[1].owner = provinces[1].controller = CountryTable[1];
        provinces[2].owner = provinces[2].controller = CountryTable[2];
        provinces[4].terrain = 8;
    }
    void TearDown() override
    {
        qvtest::EndBareUnitWorld(provinces, 8);
    }

    template <typename T>
    T* Unit(uint32_t province, int32_t divisions, int32_t baseType = 0)
    {
        T* unit = new T(CountryTable[1]);
        unit->AssignNewId();
        unit->FinishSetUp();
        unit->ownerId = 1;
        unit->province = province;
        provinces[province].units.AddTail(unit);
        CountryTable[1]->units.AddTail(unit);
        for (int32_t i = 0; i < divisions; ++i)
            AddDivision(*unit, baseType);
        return unit;
    }
    static CDivision* AddDivision(CUnit& unit, int32_t baseType)
    {
        CDivision* d = new CNavalDivision;
        d->AssignNewId();
        d->base_type = baseType;
        d->default_organisation = 50.0f;
        d->organisation = 50.0f;
        unit.divisions.AddTail(d);
        return d;
    }
    static void Hour(CUnit* unit, int8_t hour)
    {
        GameTimer->date.hour = hour;
        CCatalogueEvent event(_CKVEVT_TIMER_HOUR_, unit->GetId());
        unit->HandleEvent(&event);
    }
    static std::vector<CKVEvent*> Queued(uint16_t type)
    {
        HourHeld.clear();
        Scheduler.ForEach(CollectHourHeld);
        std::vector<CKVEvent*> out;
        for (CKVEvent* e : HourHeld)
            if (e->GetType() == type)
                out.push_back(e);
        return out;
    }
    static void War()
    {
        CountryTable[1]->GetDiplomacy()->GetRelation(2)->at_war = 1;
        CountryTable[2]->GetDiplomacy()->GetRelation(1)->at_war = 1;
    }
    size_t Kills(uint32_t country) const
    {
        size_t n = 0;
        for (const CSeen& s : countries[country]->seen)
            n += s.type == _CKVEVT_KILL_DIVISION_ && s.reason == -8;
        return n;
    }

    std::vector<uint16_t> SentTypes()
    {
        Scheduler.FlushOutgoing();
        return std::move(session.sent);
    }

    qvtest::CQuietGameServer server;
    CSendingSession session;
    CProvince* provinces = nullptr;
    CRecordingCountry* countries[3] = {};
};

TEST_F(UnitHourTest, HourlyRules)
{
    // An overloaded fleet: 3 transports, an army of 5 aboard; one division lost per hour.
    auto* fleet = Unit<CNavalUnit>(4, 3, 30);
    auto* army = Unit<CLandUnit>(4, 5);
    fleet->carriedLand.AddTail(army);
    army->carrier = fleet;
    Hour(fleet, 5);
    EXPECT_EQ(1u, Kills(1));
    EXPECT_EQ(army->divisions.head->value->GetId(), countries[1]->seen.back().subject);
    Hour(fleet, 6);
    EXPECT_EQ(2u, Kills(1));
    fleet->carriedLand.RemoveAll();
    army->carrier = nullptr;
    countries[1]->seen.clear();

    // Standing on a sea zone with an empty path: nothing at 22, every division and a disband at 23.
    Hour(army, 22);
    EXPECT_EQ(0u, Kills(1));
    Hour(army, 23);
    EXPECT_EQ(5u, Kills(1));
    // The country keeps the divisions here, so no disband is due yet.
    EXPECT_TRUE(Queued(_CKVEVT_DISBAND_UNIT_).empty());
    countries[1]->seen.clear();

    // A client decides nothing: no kill leaves it.
    session.isHost = 0;
    Hour(army, 23);
    Hour(fleet, 5);
    EXPECT_EQ(0u, Kills(1));
    session.isHost = 1;
}

TEST_F(UnitHourTest, TheCountryHandsTheHourToItsUnits)
{
    auto* first = Unit<CLandUnit>(1, 1);
    auto* condemned = Unit<CLandUnit>(1, 1);
    auto* last = Unit<CLandUnit>(1, 1);
    condemned->deleting = 1;
    CCatalogueEvent hour(_CKVEVT_TIMER_HOUR_, CountryTable[1]->GetId());
    EXPECT_EQ(0, CountryTable[1]->OnTimerHour(&hour));
    // The first province is noted by the hour itself.
    EXPECT_EQ(1u, first->prevProvince);
    EXPECT_EQ(0u, condemned->prevProvince);
    EXPECT_EQ(1u, last->prevProvince);
    EXPECT_EQ(0, CountryTable[1]->units.iterating);
    EXPECT_EQ(3, CountryTable[1]->units.GetCount());
}

TEST_F(UnitHourTest, RetreatEndsOrTheBeatenArmyIsDeleted)
{
    War();
    struct Case {
        float organisation;
        int32_t mod7;
        bool stillRetreating;
        size_t deletes;
        int32_t credited;
    };
    const Case cases[] = {
        {25.0f, 2, false, 0, 0},  // mean ratio 0.5: stops retreating
        {24.5f, 2, true, 1, 0},   // 0.49: deleted, nobody credited
        {24.5f, 3, true, 1, 2},   // under mod[7] 3 the enemy is credited
    };
    for (const Case& c : cases) {
        Scheduler.DeleteAll();
        GameConstants.mod.integer[7] = c.mod7;
        auto* army = Unit<CLandUnit>(2, 2);
        for (auto* n = army->divisions.head; n; n = n->next)
            n->value->organisation = c.organisation;
        army->retreating = 1;
        Hour(army, 5);
        EXPECT_EQ(c.stillRetreating, army->retreating != 0) << c.organisation;
        const auto deletes = Queued(_CKVEVT_UNITDELETE_);
        ASSERT_EQ(c.deletes, deletes.size()) << c.organisation;
        if (!deletes.empty()) {
            EXPECT_EQ(army->GetId(), deletes[0]->GetId(14));
            EXPECT_EQ(c.credited, deletes[0]->GetI32(22));
        }
    }
}

TEST_F(UnitHourTest, ForbiddenGroundSendsTheArmyHome)
{
    // A neutral's land the owner may not pass: home to the controller's capital, sent at once.
    CountryTable[1]->capital = 1;
    auto* army = Unit<CLandUnit>(2, 1);
    Hour(army, 5);
    ASSERT_FALSE(countries[1]->seen.empty());
    EXPECT_EQ(_CKVEVT_REDEPLOY_UNIT_, countries[1]->seen.back().type);
    EXPECT_EQ(1, countries[1]->seen.back().reason);
}

TEST_F(UnitHourTest, OnlyAnotherCountrysGroundItMayNotPassIsForbidden)
{
    // Province 2 is country 2's; who holds it and whether the two are at war decide.
    CountryTable[1]->capital = 1;
    struct Case {
        uint32_t holder;
        bool war;
        bool sentHome;
    };
    const Case cases[] = {
        {2, false, true},   // a neutral's own land
        {2, true, false},   // the enemy's land: fought over, not left
        {1, false, false},  // held by the army's country, owned by a neutral
        {1, true, false},   // taken from the enemy
    };
    for (const Case& c : cases) {
        countries[1]->seen.clear();
        provinces[2].controller = CountryTable[c.holder];
        CountryTable[1]->GetDiplomacy()->GetRelation(2)->at_war = c.war;
        CountryTable[2]->GetDiplomacy()->GetRelation(1)->at_war = c.war;
        auto* army = Unit<CLandUnit>(2, 1);
        Hour(army, 5);
        const bool sent = std::any_of(countries[1]->seen.begin(), countries[1]->seen.end(),
                                      [](const CSeen& s) { return s.type == _CKVEVT_REDEPLOY_UNIT_; });
        EXPECT_EQ(c.sentHome, sent) << "held by " << c.holder << (c.war ? " at war" : " at peace");
    }
    // The army on undefended enemy ground took it, and the capture built the graph's nodes.
    DestroyProvinceGraph();
}

TEST_F(UnitHourTest, ARefusedStepStopsTheArmyAfterTheHourOnEveryMachine)
{
    // The army's next step, into province 2, is no longer open to it.
    provinces[1].neighbours.push_back({2, 0, 0});
    provinces[2].ignored = 1;
    auto* army = Unit<CLandUnit>(1, 1);
    army->movePath.AddTail(2);
    Hour(army, 5);
    // A client stops the army only once the host's hour has run whole: the host keeps it moving
    // through the rest of the hour too.
    EXPECT_TRUE(army->IsMoving());
    Scheduler.RunDue();
    EXPECT_FALSE(army->IsMoving());
    // The stop travelled: the other machines hear the same move-cancel.
    const std::vector<uint16_t> sent = SentTypes();
    EXPECT_NE(std::find(sent.begin(), sent.end(), uint16_t(_CKVEVT_UNITMOVECANCEL_)), sent.end());

    // An army sent on another way before the hour's end keeps it.
    provinces[1].neighbours.push_back({3, 0, 0});
    provinces[3].ignored = 1;
    army->movePath.AddTail(3);
    Hour(army, 6);
    army->movePath.RemoveAll();
    army->movePath.AddTail(2);
    Scheduler.RunDue();
    EXPECT_TRUE(army->IsMoving());
}

TEST_F(UnitHourTest, DailyAttrition)
{
    GameConstants.combat.value[7] = 2.0f;
    GameConstants.combat.value[8] = 3.0f;
    GameConstants.combat.value[10] = 20.0f;
    CountryControllerKind[1] = kControllerLocalHuman;
    struct Case {
        const char* what;
        bool naval;
        bool computer;
        float strength;
        float expected;
    };
    const Case cases[] = {
        {"army out of supply", false, false, 50.0f, 48.0f},
        {"at the minimum", false, false, 20.0f, 20.0f},
        {"just above it", false, false, 21.0f, 20.0f},
        {"a player's fleet", true, false, 50.0f, 47.0f},
        {"a computer player's fleet", true, true, 50.0f, 50.0f},
    };
    for (const Case& c : cases) {
        CountryControllerKind[1] = c.computer ? kControllerComputer : kControllerLocalHuman;
        CUnit* unit = c.naval ? static_cast<CUnit*>(Unit<CNavalUnit>(3, 1, 21)) : Unit<CLandUnit>(3, 1);
        unit->divisions.head->value->strength = c.strength;
        unit->ApplyDailyAttrition();
        EXPECT_FLOAT_EQ(c.expected, unit->divisions.head->value->strength) << c.what;
    }
}

// The hour asks a unit's kind in turn and stops at the first yes: each class is of one kind only.
TEST_F(UnitHourTest, EachUnitIsOfOneKindOnly)
{
    CUnit* units[3] = {Unit<CLandUnit>(1, 0), Unit<CNavalUnit>(4, 0), Unit<CAirUnit>(1, 0)};
    for (int i = 0; i < 3; ++i) {
        const bool kinds[3] = {units[i]->IsLandUnit(), units[i]->IsNavalUnit(), units[i]->IsAirUnit()};
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(k == i, kinds[k]) << "unit " << i << " kind " << k;
    }
}

TEST_F(UnitHourTest, DivisionQueries)
{
    auto* army = Unit<CLandUnit>(1, 4, 5);
    AddDivision(*army, 0);
    EXPECT_TRUE(army->IsMechanisedForce());  // 1/4
    AddDivision(*army, 0);
    EXPECT_FALSE(army->IsMechanisedForce());  // 2/4

    auto* carrierFleet = Unit<CNavalUnit>(4, 1, 26);
    carrierFleet->divisions.head->value->brigade_count = 2;
    carrierFleet->divisions.head->value->flags[kFlagNaval] = 1;
    EXPECT_EQ(66, carrierFleet->GetSizePoints());
    auto* infantry = Unit<CLandUnit>(1, 1, 0);
    infantry->divisions.head->value->brigade_count = 1;
    EXPECT_EQ(3, infantry->GetSizePoints());

    // Three battleships and three destroyers with sub attack: c0 = 3, unfit; two and two with a
    // submarine are fit; a carrier spoils it.
    auto asw = [&](std::initializer_list<int32_t> types) {
        auto* f = Unit<CNavalUnit>(4, 0);
        for (int32_t t : types) {
            auto* d = static_cast<CNavalDivision*>(AddDivision(*f, t));
            d->sub_attack = t == 25 ? 2.0f : 0.0f;
        }
        return f->IsSuitedForASW();
    };
    EXPECT_FALSE(asw({21, 21, 21, 25, 25, 25}));
    EXPECT_TRUE(asw({21, 21, 25, 25, 28}));
    EXPECT_FALSE(asw({26, 25, 25}));

    auto* empty = Unit<CLandUnit>(1, 0);
    EXPECT_FALSE(empty->HasOnlyFlyingBombs());
    EXPECT_EQ(nullptr, empty->GetMostDisorganisedDivision());
    EXPECT_EQ(0.0, empty->GetMeanDisorganisation());
    // A maximum of 0 counts 0 in the means.
    auto* worn = Unit<CLandUnit>(1, 2);
    worn->divisions.head->value->default_organisation = 0.0f;
    worn->divisions.tail->value->organisation = 25.0f;
    EXPECT_DOUBLE_EQ(25.0, worn->GetMeanDisorganisation());
    EXPECT_EQ(worn->divisions.tail->value, worn->GetMostDisorganisedDivision());
    worn->ownerId = kHighestCountryId;
    worn->divisions.head->value->flags[kFlagNoSupplies] = 1;
    EXPECT_FALSE(worn->HasDivisionOutOfSupplies());
}

TEST_F(UnitHourTest, FlakFiresAtStrikesEnteringHostileGround)
{
    War();
    GameSetUp = 1;
    qvtest::OwnBuilding(provinces[2], kBuildingAntiAir).current_size = 1.0f;
    struct Case {
        int32_t mission;
        float combat148;
        uint32_t shown;
    };
    const Case cases[] = {{MISSION_GROUND_ATTACK, 0.0f, 1}, {MISSION_REBASE, 0.0f, 0}, {MISSION_REBASE, 1.0f, 1}};
    for (const Case& c : cases) {
        GameConstants.combat.on[148] = c.combat148 == 1.0f;
        auto* air = Unit<CAirUnit>(1, 2, 13);
        air->mission.type = c.mission;
        air->prevProvince = 1;
        air->SetLocation(2);
        EXPECT_EQ(c.shown, air->flakShown) << c.mission;
        CLinkedListNode<CUnit*>* node = nullptr;
        provinces[2].units.Find(air, node);
        EXPECT_NE(nullptr, node);
        // Placing it where it already is fires nothing.
        air->prevProvince = 2;
        air->SetLocation(2);
        EXPECT_EQ(c.shown, air->flakShown) << c.mission;
    }
    GameSetUp = 0;
}

}  // namespace

TEST_F(UnitHourTest, TheTickPassesOverOnlyUnitsItWouldLeaveAsTheyAre)
{
    // Each state: whether the country's tick walk passes the unit over, and what the tick's handler
    // changes in it. A unit passed over is one the handler leaves as it is.
    struct Case {
        const char* what;
        std::function<CUnit*()> make;
        bool passedOver;
    };
    const Case cases[] = {
        {"an army standing still", [this] { return Unit<CLandUnit>(1, 1); }, true},
        {"an army being deleted",
         [this] {
             CUnit* u = Unit<CLandUnit>(1, 1);
             u->combats.AddTail(nullptr);
             u->deleting = 1;
             return u;
         },
         true},
        {"an army on the move",
         [this] {
             CUnit* u = Unit<CLandUnit>(1, 1);
             u->movePath.AddTail(2);
             return u;
         },
         false},
        {"an army in battle",
         [this] {
             CUnit* u = Unit<CLandUnit>(1, 1);
             u->combats.AddTail(nullptr);
             return u;
         },
         false},
        {"an army in battle on the move",
         [this] {
             CUnit* u = Unit<CLandUnit>(1, 1);
             u->combats.AddTail(nullptr);
             u->movePath.AddTail(2);
             return u;
         },
         false},
        {"a fleet at anchor", [this] { return Unit<CNavalUnit>(4, 1, 30); }, false},
        {"an air unit at its base",
         [this] {
             CUnit* u = Unit<CAirUnit>(1, 1);
             u->base = 1;
             return u;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CUnit* unit = c.make();
        EXPECT_EQ(c.passedOver, unit->TickLeavesAsItIs());
        const int32_t active = unit->lastActiveDate.TotalHours(), combat = unit->lastCombatDate.TotalHours();
        const size_t queued = Queued(_CKVEVT_UNITDELETE_).size() + Queued(_CKVEVT_SWITCH_ALLEGIANCE_).size();
        CCatalogueEvent tick(_CKVEVT_TIMER_TICK_LOOP_, unit->GetId());
        unit->HandleEvent(&tick);
        const bool same = unit->lastActiveDate.TotalHours() == active && unit->lastCombatDate.TotalHours() == combat &&
                          queued == Queued(_CKVEVT_UNITDELETE_).size() + Queued(_CKVEVT_SWITCH_ALLEGIANCE_).size();
        EXPECT_TRUE(same || !c.passedOver);
        unit->combats.RemoveAll();
        unit->movePath.RemoveAll();
        unit->deleting = 0;
    }
    // A change of owner pending is the tick's to carry out.
    CUnit* changing = Unit<CLandUnit>(1, 1);
    changing->pendingOwnerId = 2;
    EXPECT_FALSE(changing->TickLeavesAsItIs());
    changing->pendingOwnerId = 0;
    // Once a unit was drawn, the tick keeps its size marker.
    CUnit::anyMarks = true;
    changing->marks = new CUnitMarks(changing);
    EXPECT_FALSE(changing->TickLeavesAsItIs());
    CUnit::anyMarks = false;
}

namespace {
std::vector<uint16_t> RoutedTypes;
void NoteRouted(const CKVEvent& event) { RoutedTypes.push_back(event.GetType()); }
}  // namespace

TEST_F(UnitHourTest, AnArmysCheckWhereItStandsIsPassedOverOnlyWhileTheGroundStaysQuiet)
{
    // Two armies of one country standing in its province, their hours in the country's walk: the
    // second's check is passed over where the first's found nothing and nothing changed between.
    // Whatever came between, the events the second's hour routes are those of its hour outside a
    // walk, where every check is made; also where an army on other ground of the country's had its
    // hour between them, and where an army's check was made between.
    struct Case {
        const char* what;
        std::function<void()> between;
        uint16_t routed;  // what the second army's check routes; 0: nothing
    };
    const Case cases[] = {
        {"beside it at home", [] {}, 0},
        {"after a handler gave the ground to the enemy",
         [this] {
             War();
             provinces[1].controller = CountryTable[2];
             ++RoutedEventCount;
         },
         _CKVEVT_PROVCHANGECONTROL_},
        {"after the ground went to the enemy, owner and controller",
         [this] {
             War();
             provinces[1].SetOwnerQuiet(CountryTable[2]);
             provinces[1].controller = CountryTable[2];
         },
         _CKVEVT_PROVCHANGECONTROL_},
    };
    // What runs between the two armies' hours besides: nothing, an army's hour on the country's
    // other ground, or the hour of a fleet (whose check is made) there.
    enum class Between { Nothing, OtherGround, CheckMade };
    for (const Case& c : cases)
        for (const Between also : {Between::Nothing, Between::OtherGround, Between::CheckMade}) {
            SCOPED_TRACE(std::string(c.what) + (also == Between::OtherGround ? ", an army elsewhere between"
                                                : also == Between::CheckMade  ? ", a fleet between"
                                                                              : ""));
            std::vector<uint16_t> seen[2];
            for (const bool walk : {false, true}) {
                provinces[1].SetOwnerQuiet(CountryTable[1]);
                provinces[1].controller = CountryTable[1];
                provinces[3].SetOwnerQuiet(CountryTable[1]);
                provinces[3].controller = CountryTable[1];
                CountryTable[1]->GetDiplomacy()->GetRelation(2)->at_war = 0;
                CountryTable[2]->GetDiplomacy()->GetRelation(1)->at_war = 0;
                CUnit* first = Unit<CLandUnit>(1, 1);
                CUnit* elsewhere = Unit<CLandUnit>(3, 1);
                CUnit* fleet = Unit<CNavalUnit>(1, 1);
                CUnit* second = Unit<CLandUnit>(1, 1);
                if (walk)
                    OpenUnitHourCarry();
                Hour(first, 5);
                if (also == Between::OtherGround)
                    Hour(elsewhere, 5);
                if (also == Between::CheckMade)
                    Hour(fleet, 5);
                c.between();
                RoutedTypes.clear();
                RouteObserver = NoteRouted;
                Hour(second, 5);
                RouteObserver = nullptr;
                if (walk)
                    CloseUnitHourCarry();
                for (uint16_t type : RoutedTypes)
                    if (type == _CKVEVT_PROVCHANGECONTROL_ || type == _CKVEVT_COMBAT_CREATE_)
                        seen[walk].push_back(type);
                provinces[1].units.RemoveAll();
                provinces[3].units.RemoveAll();
            }
            EXPECT_EQ(seen[0], seen[1]);
            EXPECT_EQ(c.routed == 0 ? std::vector<uint16_t>{} : std::vector<uint16_t>{c.routed}, seen[0]);
        }
    provinces[1].SetOwnerQuiet(CountryTable[1]);
    provinces[1].controller = CountryTable[1];
    provinces[3].SetOwnerQuiet(nullptr);
    provinces[3].controller = nullptr;
}

TEST_F(UnitHourTest, AQuietArmysHourInItsCountrysWalkIsItsPlainHour)
{
    // An army of one land division at its full organisation standing in its country's province, in
    // each state: its hour in the country's walk leaves the army, its division, the stocks and the
    // events routed and queued as its plain hour outside a walk does, bit for bit. Most of the
    // states are ones the walk must not take for quiet.
    qvtest::OwnBuilding(provinces[1], kBuildingInfrastructure).current_size = 0.5f;
    qvtest::OwnBuilding(provinces[2], kBuildingInfrastructure).current_size = 0.5f;
    GameConstants.combat.value[164] = 0.5f;
    GameConstants.combat.value[165] = 3.0f;
    for (int i = 62; i <= 73; ++i)
        GameConstants.economy.value[i] = 1.0f;
    struct Case {
        const char* what;
        std::function<void(CUnit&, CDivision&)> set;
        int8_t hour;
    };
    const Case cases[] = {
        {"standing at home", [](CUnit&, CDivision&) {}, 5},
        {"in a storm", [this](CUnit&, CDivision&) { provinces[1].weather = 5; }, 5},
        {"in snow", [this](CUnit&, CDivision&) { provinces[1].weather = 3; }, 5},
        {"short of supplies", [this](CUnit&, CDivision&) { countries[1]->stockpile[kResourceSupplies] = 0.0f; }, 5},
        {"short of fuel", [this](CUnit&, CDivision&) { countries[1]->stockpile[kResourceOil] = 0.0f; }, 5},
        {"below its full organisation", [](CUnit&, CDivision& d) { d.organisation = 20.0f; }, 5},
        {"of low morale", [](CUnit&, CDivision& d) { d.morale = 10.0f; }, 5},
        {"being reinforced", [](CUnit&, CDivision& d) { d.reinforcing = 1; }, 5},
        {"on the offensive", [](CUnit&, CDivision& d) { d.offensive_until = CGameDate(0, 0, 0, 3000); }, 5},
        {"at the daily step's hour", [](CUnit&, CDivision&) {}, 1},
        {"at the hour armies at sea are lost", [](CUnit&, CDivision&) {}, 23},
        {"on anti-partisan duty at its post",
         [](CUnit& u, CDivision&) {
             u.mission.type = MISSION_ANTI_PARTISAN_DUTY;
             u.mission.target = 1;
         },
         5},
        {"on anti-partisan duty elsewhere",
         [](CUnit& u, CDivision&) {
             u.mission.type = MISSION_ANTI_PARTISAN_DUTY;
             u.mission.target = 2;
         },
         5},
        {"with a loss report waiting",
         [](CUnit& u, CDivision&) {
             GameConstants.mod.integer[7] = 2;
             u.lossReportPending = 1;
         },
         5},
        {"of a player's country", [](CUnit&, CDivision&) { CountryControllerKind[1] = kControllerLocalHuman; }, 5},
        {"just placed", [](CUnit& u, CDivision&) { u.prevProvince = 0; }, 5},
        {"on ground its country holds but does not own",
         [this](CUnit&, CDivision&) { provinces[1].SetOwnerQuiet(CountryTable[2]); }, 5},
        {"on another country's ground", [](CUnit& u, CDivision&) { u.province = 2; }, 5},
        {"with an enemy beside it",
         [this](CUnit&, CDivision&) {
             War();
             CUnit* enemy = Unit<CLandUnit>(1, 0);
             enemy->owner = CountryTable[2];
             enemy->ownerId = 2;
         },
         5},
        {"on the move", [](CUnit& u, CDivision&) { u.movePath.AddTail(2); }, 5},
    };
    struct Outcome {
        float organisation;
        uint8_t noFuel, noSupplies, paratrooper;
        float oil, supplies;
        uint32_t home, prevProvince;
        std::vector<uint16_t> routed;
        size_t queued;
    };
    const auto queued = [] {
        HourHeld.clear();
        Scheduler.ForEach(CollectHourHeld);
        return HourHeld.size();
    };
    const auto play = [&](const Case& c, bool walk) {
        provinces[1].SetOwnerQuiet(CountryTable[1]);
        provinces[1].controller = CountryTable[1];
        provinces[1].weather = 0;
        provinces[2].SetOwnerQuiet(CountryTable[2]);
        provinces[2].controller = CountryTable[2];
        provinces[1].units.RemoveAll();
        provinces[2].units.RemoveAll();
        CountryTable[1]->GetDiplomacy()->GetRelation(2)->at_war = 0;
        CountryTable[2]->GetDiplomacy()->GetRelation(1)->at_war = 0;
        CountryControllerKind[1] = kControllerComputer;
        GameConstants.mod.integer[7] = 0;
        countries[1]->stockpile[kResourceSupplies] = countries[1]->stockpile[kResourceOil] = 1000.0f;
        CUnit* army = Unit<CLandUnit>(1, 0);
        army->prevProvince = 1;
        army->paratrooper = 1;
        auto* d = new CLandDivision;
        d->AssignNewId();
        d->owner = CountryTable[1];
        d->unit = army;
        d->default_organisation = d->organisation = 30.0f;
        d->morale = 50.0f;
        d->supply_consumption = d->fuel_consumption = 1.0f;
        d->max_strength = d->strength = 1.0f;
        army->divisions.AddTail(d);
        c.set(*army, *d);
        const size_t before = queued();
        RoutedTypes.clear();
        RouteObserver = NoteRouted;
        GameTimer->date.hour = c.hour;
        CCatalogueEvent event(_CKVEVT_TIMER_HOUR_, army->GetId());
        if (walk) {
            OpenUnitHourCarry();
            army->HourInWalk(&event);
            CloseUnitHourCarry();
        } else {
            army->HandleEvent(&event);
        }
        RouteObserver = nullptr;
        Outcome out{d->organisation, d->flags[kFlagNoFuel], d->flags[kFlagNoSupplies], army->paratrooper,
                    countries[1]->stockpile[kResourceOil], countries[1]->stockpile[kResourceSupplies],
                    army->home, army->prevProvince, RoutedTypes, queued() - before};
        army->movePath.RemoveAll();
        Scheduler.DeleteAll();
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome plain = play(c, false);
        const Outcome walked = play(c, true);
        EXPECT_EQ(0, std::memcmp(&plain.organisation, &walked.organisation, sizeof(float)))
            << plain.organisation << " " << walked.organisation;
        EXPECT_EQ(plain.noFuel, walked.noFuel);
        EXPECT_EQ(plain.noSupplies, walked.noSupplies);
        EXPECT_EQ(plain.paratrooper, walked.paratrooper);
        EXPECT_EQ(0, std::memcmp(&plain.oil, &walked.oil, sizeof(float)));
        EXPECT_EQ(0, std::memcmp(&plain.supplies, &walked.supplies, sizeof(float)));
        EXPECT_EQ(plain.home, walked.home);
        EXPECT_EQ(plain.prevProvince, walked.prevProvince);
        EXPECT_EQ(plain.routed, walked.routed);
        EXPECT_EQ(plain.queued, walked.queued);
    }
    // The short supplies and the lower organisation did move the plain hour: the table tells the
    // states apart.
    EXPECT_NE(play(cases[0], false).noSupplies, play(cases[3], false).noSupplies);
    EXPECT_NE(play(cases[0], false).organisation, play(cases[5], false).organisation);
    CountryControllerKind[1] = kControllerComputer;
    GameConstants = CGameConstants();
}
