// An air group's hour in its country's walk of its units against its plain hour.
#include <gtest/gtest.h>

#include "BareUnitWorld.h"

#include <cstring>
#include <functional>
#include <vector>

#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "map/Building.h"
#include "map/Province.h"
#include "units/Division.h"
#include "units/Mission.h"
#include "units/Unit.h"
#include "support/TestProvinces.h"

namespace {

// Compares two ways of giving an air group its hour: HandleEvent, the plain hour, and HourInWalk
// between OpenUnitHourCarry and CloseUnitHourCarry, as in a country's walk of its units. Each test
// has a play function that puts the small world into a known state, runs one hour either way and
// returns what it left behind. The two outcomes must then match, floats bit for bit.
// CAirUnit::IdleHoursAtBase is read before and after to see whether the walk took the short path
// for idle groups. This list and the one below collect events for the first test.
std::vector<uint16_t> AirRouted;
void NoteAirRouted(const CKVEvent& event) { AirRouted.push_back(event.GetType()); }
std::vector<CKVEvent*> AirHeld;
// Just the number of collected pointers is used. They must not be followed later, because the
// scheduler is emptied at the end of each play.
void CollectAirHeld(CKVEvent* event) { AirHeld.push_back(event); }

// Builds a small world in which country 1 holds provinces 1 and 3 and country 2 holds province 2,
// each with an air base and infrastructure. A group of country 1 thus has a home base, a second
// friendly base to move to and a foreign province to target.
class AirUnitHourTest : public ::testing::Test {
public:
    void SetUp() override
    {
        provinces = qvtest::BeginBareUnitWorld(server, &session, CGameDate(5, 1, 0, 1940), 6);
        for (uint32_t i : {1u, 2u})
            CountryTable[i] = new CCountry(i);
        for (uint32_t p : {1u, 2u, 3u}) {
            CCountry* holder = CountryTable[p == 2 ? 2 : 1];
            provinces[p].SetOwner(holder, 0);
            // Owner and controller are separate fields, and some cases below change the controller
            // alone, so both are set here.
            provinces[p].controller = holder;
            holder->controlled_provinces.AddTail(p);
        }
        for (uint32_t p : {1u, 2u, 3u}) {
            qvtest::OwnBuilding(provinces[p], kBuildingInfrastructure).current_size = 0.5f;
            CBuilding& airBase = qvtest::OwnBuilding(provinces[p], kBuildingAirBase);
            // The building keeps its own province number, which has to agree with the province it
            // stands in.
            airBase.location = static_cast<int32_t>(p);
            airBase.size = airBase.current_size = 4.0f;
        }
        provinces[4].terrain = 8;
        CountryTable[1]->capital = 1;
        BuildProvinceGraph();
        for (int i = 62; i <= 73; ++i)
            GameConstants.economy.value[i] = 1.0f;
    }
    // The count is the same 6 that was passed when the world was set up.
    void TearDown() override { qvtest::EndBareUnitWorld(provinces, 6); }

    static void War(bool on)
    {
        // Each country keeps its own record of the other, so both sides are written to keep the
        // war mutual.
        CountryTable[1]->GetDiplomacy()->GetRelation(2)->at_war = on ? 1 : 0;
        CountryTable[2]->GetDiplomacy()->GetRelation(1)->at_war = on ? 1 : 0;
    }
    // Makes a group without wings, standing at its own base. It is entered in both the province's
    // and the country's list, and it gets its id first, since the hour's event is addressed by id.
    CAirUnit* Group(uint32_t country, uint32_t province)
    {
        auto* group = new CAirUnit(CountryTable[country]);
        group->AssignNewId();
        group->FinishSetUp();
        group->ownerId = country;
        group->province = group->base = province;
        provinces[province].units.AddTail(group);
        CountryTable[country]->units.AddTail(group);
        return group;
    }

    // The world is built on these two objects, so they are members and not locals of SetUp: they
    // must last until TearDown has finished.
    qvtest::CQuietGameServer server;
    qvtest::CQuietHostSession session;
    CProvince* provinces = nullptr;
};

TEST_F(AirUnitHourTest, AnIdleGroupsHourInItsCountrysWalkIsItsPlainHour)
{
    // A group of three wings at its base in each state: its hour in the country's walk leaves the
    // group, its wings, the stocks and the events routed and queued as its plain hour does, bit for
    // bit. The states marked quiet take the group's own quiet hour; the others must not.
    struct Case {
        const char* what;
        // Runs after the group and its three wings are complete and just before the hour, so a
        // case changes only what sets it apart from the idle state.
        std::function<void(CAirUnit&, std::vector<CAirDivision*>&)> set;
        int8_t hour;
        // Says whether the walk should count one quiet hour. The plain hour must count none in any
        // case.
        bool quiet;
    };
    using Wings = std::vector<CAirDivision*>;
    // The checks at the end of the test pick rows 0, 2, 4, 6 and 19 by position, so a row added in
    // the middle shifts them. A row that changes something outside its own group also needs that
    // change undone at the start of play.
    const Case cases[] = {
        {"idle at its base", [](CAirUnit&, Wings&) {}, 5, true},
        {"a wing short of organisation", [](CAirUnit&, Wings& w) { w[1]->organisation = 12.0f; }, 5, true},
        {"every wing short of organisation",
         [](CAirUnit&, Wings& w) {
             for (CAirDivision* d : w)
                 d->organisation = 3.0f;
         },
         5, true},
        {"short of fuel", [](CAirUnit&, Wings&) { CountryTable[1]->stockpile[kResourceOil] = 0.0f; }, 5, true},
        {"short of supplies", [](CAirUnit&, Wings&) { CountryTable[1]->stockpile[kResourceSupplies] = 0.0f; }, 5,
         true},
        {"in snow", [this](CAirUnit&, Wings&) { provinces[1].weather = 3; }, 5, true},
        {"in a storm", [this](CAirUnit&, Wings&) { provinces[1].weather = 5; }, 5, true},
        {"of low morale", [](CAirUnit&, Wings& w) { w[0]->morale = 10.0f; }, 5, true},
        {"a wing being reinforced", [](CAirUnit&, Wings& w) { w[2]->reinforcing = 1; }, 5, true},
        {"at the daily step's hour", [](CAirUnit&, Wings&) {}, 1, true},
        {"at a base bombed flat",
         [this](CAirUnit&, Wings&) { provinces[1].buildings[kBuildingAirBase]->current_size = 0.0f; }, 5, true},
        {"enemy air beside it at war",
         [this](CAirUnit&, Wings&) {
             // The enemy group has no wings and starts no battle by itself here. Its presence at
             // the base during a war must not keep the idle group off the quiet hour.
             War(true);
             Group(2, 1);
         },
         5, true},
        {"on an air superiority mission",
         [](CAirUnit& u, Wings&) {
             u.mission.type = MISSION_AIR_SUPERIORITY;
             u.mission.target = 2;
         },
         5, false},
        {"given a rebase",
         [](CAirUnit& u, Wings&) {
             u.mission.type = MISSION_REBASE;
             u.mission.target = 3;
         },
         5, false},
        {"on a task",
         [](CAirUnit& u, Wings&) {
             u.mission.task = 1;
             u.mission.location = 3;
         },
         5, false},
        {"away from its base", [](CAirUnit& u, Wings&) { u.base = 3; }, 5, false},
        {"on its way", [](CAirUnit& u, Wings&) { u.movePath.AddTail(3); }, 5, false},
        {"retreating", [](CAirUnit& u, Wings&) { u.retreating = 1; }, 5, false},
        {"in a battle", [](CAirUnit& u, Wings&) { u.combats.AddTail(nullptr); }, 5, false},
        {"its base lost to the enemy",
         [this](CAirUnit&, Wings&) {
             // War and a changed controller together make the base lost to an enemy. The next case
             // changes the controller alone and must also stay off the quiet hour.
             War(true);
             provinces[1].controller = CountryTable[2];
         },
         5, false},
        {"its base held by a country at peace",
         [this](CAirUnit&, Wings&) { provinces[1].controller = CountryTable[2]; }, 5, false},
        {"led by another country", [](CAirUnit& u, Wings&) { u.controllerId = 2; }, 5, false},
        {"of a player's country", [](CAirUnit&, Wings&) { CountryControllerKind[1] = kControllerLocalHuman; }, 5,
         false},
        {"with a loss report waiting",
         [](CAirUnit& u, Wings&) {
             // Play sets this constant back to 0, so the waiting report does not affect the rows
             // that follow.
             GameConstants.mod.integer[7] = 2;
             u.lossReportPending = 1;
         },
         5, false},
    };
    // Holds everything the two hours are compared on. The flags come in pairs, no fuel and then no
    // supplies, in the order of the wings.
    struct Outcome {
        std::vector<float> organisation;
        std::vector<uint8_t> flags;
        float oil, supplies;
        uint32_t home, base;
        int32_t mission;
        int32_t moving;
        std::vector<uint16_t> routed;
        size_t queued;
        uint64_t quiet;
    };
    const auto queued = [] {
        // Cleared first because the callback only appends, so without this a second count would
        // include the first.
        AirHeld.clear();
        Scheduler.ForEach(CollectAirHeld);
        return AirHeld.size();
    };
    // Runs one case from a clean start. The world is shared by all plays, so weather, base size,
    // controller, war, player kind, the loss report constant and stocks are all put back here
    // before the case makes its change.
    const auto play = [&](const Case& c, bool walk) {
        for (uint32_t p : {1u, 2u}) {
            provinces[p].units.RemoveAll();
            provinces[p].weather = 0;
            provinces[p].buildings[kBuildingAirBase]->current_size = 4.0f;
        }
        provinces[1].controller = CountryTable[1];
        War(false);
        CountryControllerKind[1] = kControllerComputer;
        GameConstants.mod.integer[7] = 0;
        CountryTable[1]->stockpile[kResourceSupplies] = CountryTable[1]->stockpile[kResourceOil] = 1000.0f;
        CAirUnit* group = Group(1, 1);
        Wings wings;
        for (int i = 0; i < 3; ++i) {
            auto* d = new CAirDivision;
            d->AssignNewId();
            d->owner = CountryTable[1];
            d->unit = group;
            d->default_organisation = d->organisation = 30.0f;
            // The wings get morale 50, 60 and 70 and consumption 1, 2 and 3, so an hour that mixed
            // up the wings or gave them one shared figure would not match.
            d->morale = 50.0f + 10.0f * static_cast<float>(i);
            d->supply_consumption = d->fuel_consumption = 1.0f + static_cast<float>(i);
            d->max_strength = d->strength = 1.0f;
            group->divisions.AddTail(d);
            wings.push_back(d);
        }
        // Comes after the defaults, which would otherwise overwrite what the case sets.
        c.set(*group, wings);
        // Counted after the case has been set up, so events queued by the set-up itself are
        // subtracted and just those of the hour remain.
        const size_t before = queued();
        const uint64_t quietBefore = CAirUnit::IdleHoursAtBase();
        AirRouted.clear();
        // The observer is in place for the hour alone, so events routed during set-up or clean-up
        // do not enter the comparison.
        RouteObserver = NoteAirRouted;
        GameTimer->date.hour = c.hour;
        CCatalogueEvent event(_CKVEVT_TIMER_HOUR_, group->GetId());
        if (walk) {
            // The walk's hour has to run between opening and closing the carry. The plain hour
            // runs with none open.
            OpenUnitHourCarry();
            group->HourInWalk(&event);
            CloseUnitHourCarry();
        } else {
            group->HandleEvent(&event);
        }
        RouteObserver = nullptr;
        // The values are given in the order of the struct's fields. The two empty lists are filled
        // from the wings below.
        Outcome out{{},
                    {},
                    CountryTable[1]->stockpile[kResourceOil],
                    CountryTable[1]->stockpile[kResourceSupplies],
                    group->home,
                    group->base,
                    group->mission.type,
                    group->movePath.GetCount(),
                    AirRouted,
                    queued() - before,
                    CAirUnit::IdleHoursAtBase() - quietBefore};
        for (const CAirDivision* d : wings) {
            out.organisation.push_back(d->organisation);
            out.flags.push_back(d->flags[kFlagNoFuel]);
            out.flags.push_back(d->flags[kFlagNoSupplies]);
        }
        // A case may have left a path or a null battle entry in the group. Both lists are emptied
        // once the outcome has been read.
        group->movePath.RemoveAll();
        group->combats.RemoveAll();
        // Events left in the scheduler would spill into the next play, but they can go only after
        // the outcome has counted them.
        Scheduler.DeleteAll();
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome plain = play(c, false);
        const Outcome walked = play(c, true);
        EXPECT_EQ(0u, plain.quiet);
        // Guards both directions: an idle group that misses the quiet hour fails, and so does a
        // busy one that takes it.
        EXPECT_EQ(c.quiet ? 1u : 0u, walked.quiet);
        // The comparison below reads as many bytes from the second list as the first one holds, so
        // the sizes must agree before it runs.
        ASSERT_EQ(plain.organisation.size(), walked.organisation.size());
        // Comparing bytes is stricter than comparing values: a difference in the last bit fails,
        // and so does 0 against -0.
        EXPECT_EQ(0, std::memcmp(plain.organisation.data(), walked.organisation.data(),
                                 plain.organisation.size() * sizeof(float)));
        EXPECT_EQ(plain.flags, walked.flags);
        EXPECT_EQ(0, std::memcmp(&plain.oil, &walked.oil, sizeof(float)));
        EXPECT_EQ(0, std::memcmp(&plain.supplies, &walked.supplies, sizeof(float)));
        EXPECT_EQ(plain.home, walked.home);
        EXPECT_EQ(plain.base, walked.base);
        EXPECT_EQ(plain.mission, walked.mission);
        EXPECT_EQ(plain.moving, walked.moving);
        // Compares the types of the routed events in order, so the same events in another sequence
        // would fail.
        EXPECT_EQ(plain.routed, walked.routed);
        EXPECT_EQ(plain.queued, walked.queued);
    }
    // The table tells the states apart: short supplies, a storm and a lost base move the plain hour.
    const Outcome idle = play(cases[0], false);
    EXPECT_NE(idle.flags, play(cases[4], false).flags);
    EXPECT_NE(idle.organisation, play(cases[6], false).organisation);
    EXPECT_NE(idle.organisation, play(cases[2], false).organisation);
    EXPECT_NE(idle.queued, play(cases[19], false).queued);
}

// Uses one carry across three units, army, group and army, to see that the group's quiet hour
// between the armies does not leave the second one with stale answers about the stocks.
TEST_F(AirUnitHourTest, AnArmyAfterAnIdleGroupInTheWalkTakesItsPlainHour)
{
    // Two armies of the country standing at home with an idle group at its base between them: the
    // second army's hour in the walk (which may start from the first's answers, past the group's
    // quiet hour) leaves it as the three plain hours do, also where the group's draws leave the
    // stocks short for it.
    qvtest::OwnBuilding(provinces[1], kBuildingInfrastructure).current_size = 0.5f;
    GameConstants.combat.value[164] = 0.5f;
    GameConstants.combat.value[165] = 3.0f;
    struct Case {
        const char* what;
        float oil, supplies;
        int8_t hour;
    };
    // Organisation is kept for both armies. The flags and the home are those of the second army,
    // the one that comes after the group.
    struct Outcome {
        float organisation[2];
        uint8_t noFuel, noSupplies;
        uint32_t home;
        float oil, supplies;
        // One group gets one hour, so it is enough to know whether the quiet counter moved.
        bool quiet;
        // What the first army and the group left of each stock, plain hours.
        float oilLeft, suppliesLeft;
    };
    const auto play = [&](const Case& c, bool walk) {
        provinces[1].units.RemoveAll();
        CCountry* own = CountryTable[1];
        own->stockpile[kResourceOil] = c.oil;
        own->stockpile[kResourceSupplies] = c.supplies;
        CUnit* armies[2] = {};
        CLandDivision* divisions[2] = {};
        for (int i = 0; i < 2; ++i) {
            auto* army = new CLandUnit(own);
            army->AssignNewId();
            army->FinishSetUp();
            army->ownerId = 1;
            army->province = army->prevProvince = 1;
            provinces[1].units.AddTail(army);
            own->units.AddTail(army);
            auto* d = new CLandDivision;
            d->AssignNewId();
            d->owner = own;
            d->unit = army;
            d->default_organisation = 30.0f;
            // The second army starts at 20 of 30, so it has organisation to regain, while the
            // first is already full.
            d->organisation = i == 0 ? 30.0f : 20.0f;
            d->morale = 50.0f;
            d->supply_consumption = d->fuel_consumption = 1.0f;
            d->max_strength = d->strength = 1.0f;
            army->divisions.AddTail(d);
            armies[i] = army;
            divisions[i] = d;
        }
        CAirUnit* group = Group(1, 1);
        for (int i = 0; i < 3; ++i) {
            auto* d = new CAirDivision;
            d->AssignNewId();
            d->owner = own;
            d->unit = group;
            d->default_organisation = d->organisation = 30.0f;
            d->morale = 50.0f;
            // Three wings with a consumption of 2 each ask for more than an army with 1, so the
            // group's draw weighs on what the second army finds.
            d->supply_consumption = d->fuel_consumption = 2.0f;
            d->max_strength = d->strength = 1.0f;
            group->divisions.AddTail(d);
        }
        const uint64_t quietBefore = CAirUnit::IdleHoursAtBase();
        GameTimer->date.hour = c.hour;
        // Opened once before the first unit and closed after the last. A carry opened for each
        // unit could not show whether answers pass from the first army to the second.
        if (walk)
            OpenUnitHourCarry();
        float oilLeft = 0.0f, suppliesLeft = 0.0f;
        // The order is the point of the test: the group must come between the armies. The cast
        // gives the list a single pointer type.
        for (CUnit* u : {armies[0], static_cast<CUnit*>(group), armies[1]}) {
            CCatalogueEvent event(_CKVEVT_TIMER_HOUR_, u->GetId());
            if (walk)
                u->HourInWalk(&event);
            else
                u->HandleEvent(&event);
            // Read right after the group's hour and before the second army draws, so this is the
            // stock the second army finds.
            if (u == group) {
                oilLeft = own->stockpile[kResourceOil];
                suppliesLeft = own->stockpile[kResourceSupplies];
            }
        }
        if (walk)
            CloseUnitHourCarry();
        Outcome out{{divisions[0]->organisation, divisions[1]->organisation},
                    divisions[1]->flags[kFlagNoFuel],
                    divisions[1]->flags[kFlagNoSupplies],
                    armies[1]->home,
                    own->stockpile[kResourceOil],
                    own->stockpile[kResourceSupplies],
                    CAirUnit::IdleHoursAtBase() != quietBefore,
                    oilLeft,
                    suppliesLeft};
        Scheduler.DeleteAll();
        return out;
    };
    // Stocks that the first army and the group leave all but empty for the second army.
    const Outcome probe = play({"", 1000.0f, 1000.0f, 5}, false);
    // Starting with the measured draw plus 0.0001 leaves the second army next to nothing. If the
    // two drew 7, for example, the stock would start at 7.0001 and about 0.0001 would be left.
    const float lastOil = 1000.0f - probe.oilLeft + 1.0e-4f;
    const float lastSupplies = 1000.0f - probe.suppliesLeft + 1.0e-4f;
    // Had nothing been drawn, the start would be just the 0.0001 and the case would not show the
    // group using up the stock, so the test stops here.
    ASSERT_GT(1000.0f - probe.oilLeft, 0.0f);
    ASSERT_GT(1000.0f - probe.suppliesLeft, 0.0f);
    // The last checks pick rows 0, 1 and 2 by position: ample stocks, short supplies and short
    // fuel.
    const Case cases[] = {
        {"stocks to spare", 1000.0f, 1000.0f, 5},
        {"the group takes the last supplies", 1000.0f, lastSupplies, 5},
        {"the group takes the last fuel", lastOil, 1000.0f, 5},
        {"at the daily step's hour", 1000.0f, 1000.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome plain = play(c, false);
        const Outcome walked = play(c, true);
        // The group is idle in each of these cases, so the walk must have used the quiet hour.
        // Otherwise the comparison would not cover an army that follows one.
        EXPECT_TRUE(walked.quiet);
        // Both armies are compared at once, as the two floats lie side by side in the array.
        EXPECT_EQ(0, std::memcmp(plain.organisation, walked.organisation, sizeof plain.organisation))
            << plain.organisation[1] << " " << walked.organisation[1];
        EXPECT_EQ(plain.noFuel, walked.noFuel);
        EXPECT_EQ(plain.noSupplies, walked.noSupplies);
        EXPECT_EQ(plain.home, walked.home);
        EXPECT_EQ(0, std::memcmp(&plain.oil, &walked.oil, sizeof(float)));
        EXPECT_EQ(0, std::memcmp(&plain.supplies, &walked.supplies, sizeof(float)));
    }
    // The short stocks reach the second army: the cases tell the states apart.
    EXPECT_NE(play(cases[0], false).noSupplies, play(cases[1], false).noSupplies);
    // Row 2 starts with too little oil, so the second army's fuel flag must differ from the one
    // left by ample stocks.
    EXPECT_NE(play(cases[0], false).noFuel, play(cases[2], false).noFuel);
}

}  // namespace
