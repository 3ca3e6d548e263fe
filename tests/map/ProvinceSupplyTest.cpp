// Supply pools and the supply entry, the supply draw, redeployment time and the nuclear queries.
#include <gtest/gtest.h>

#include <unordered_set>
#include <vector>

#include "database/DomesticPolicy.h"
#include "database/MiscConstants.h"
#include "map/Building.h"
#include "map/Convoy.h"
#include "map/MapFixture.h"
#include "support/TestProvinces.h"

namespace {

// Province 3 cuts country a's land in two, so 1 and 2 stay on the capital's network while 4 and 5
// must live off pools. The tests below take a supply answer from either side of that cut.
class ProvinceSupply : public qvtest::MapFixture {
protected:
    /** 1 - 2 - 3 - 4 - 5: a holds 1, 2, 4 and 5 (capital 1), b holds 3 and is at war with a. */
    void SetUp() override
    {
        MakeProvinces(6);
        for (int32_t i = 1; i < 5; ++i)
            Link(i, i + 1);
        a = Country(1);
        b = Country(2);
        War(a, b);
        for (int32_t id : {1, 2, 4, 5})
            Hold(id, a);
        Hold(3, b);
        a->capital = 1;
        b->capital = 3;
        // Both ceilings are 50, which is what clips the larger additions in the pool test.
        GlobalData.misc.economy[57] = GlobalData.misc.economy[58] = 50.0f;
        // The graph is built after links and holders are set, because it groups provinces by
        // controller. Here a gets one node for 1 and 2 and another for 4 and 5.
        BuildProvinceGraph();
    }
    // The constants are globals that outlive the fixture, so those set here or in a test go back
    // to 0 before the base class clears the map.
    void TearDown() override
    {
        GlobalData.misc.economy[57] = GlobalData.misc.economy[58] = 0.0f;
        GameConstants.economy.value[83] = 0.0f;
        GameConstants.mission.value[8] = GameConstants.mission.value[9] = 0.0f;
        GameConstants.ai.integer[25] = 0;
        MapFixture::TearDown();
    }
    CCountry* a = nullptr;
    CCountry* b = nullptr;
};

TEST_F(ProvinceSupply, PoolsKeepTheirCeilingsAndTheEntryFollowsThePools)
{
    // The cut-off block 4 - 5 has no pool: the node's main port, its first province.
    std::unordered_set<const CGraphNode*> visited;
    // The search takes the visited set by reference. It is cleared before the next call so that
    // each search starts with no node marked.
    EXPECT_EQ(a->FindDepotProvince(&P(5), visited, nullptr), 4);
    visited.clear();
    EXPECT_EQ(a->FindDepotProvince(&P(2), visited, nullptr), 1) << "the capital's network answers the capital";
    visited.clear();
    EXPECT_EQ(a->FindDepotProvince(&P(3), visited, nullptr), 3) << "another's province: its node's main port";

    // Entries preset before each step show which provinces searched again.
    struct Step {
        // One addition to a pool and what must follow. The preset values are written into the
        // entries of 2 and 5 first; 77 is no province on this six-province map, so an entry still
        // at 77 was not searched again.
        int32_t province;
        float amount;
        float pool;
        int32_t preset2, preset5;
        int32_t entry2, entry5;
    };
    // The steps run in order on the same pools: province 4 goes from 0 to 10, then 15, then 15 -
    // 40 is raised to 0. In the last step 2 is preset to 4, so it drew on the emptied pool and
    // falls back to 1, while 5 at 77 did not and is left alone.
    const Step steps[] = {
        {1, 80.0f, 50.0f, 77, 77, 77, 77},  // the capital's pool triggers nothing, and stops at its ceiling
        {4, 10.0f, 10.0f, 77, 77, 1, 4},    // a first pool: every friendly province looks again
        {4, 5.0f, 15.0f, 77, 77, 77, 77},   // no change of state, no search
        {4, -40.0f, 0.0f, 4, 77, 1, 77},    // emptied: only those that drew on it look elsewhere
    };
    for (const Step& s : steps) {
        P(2).supply_entry = s.preset2;
        P(5).supply_entry = s.preset5;
        P(s.province).AddSupplyPool(s.amount);
        EXPECT_FLOAT_EQ(P(s.province).supply_pool, s.pool) << s.province << " " << s.amount;
        EXPECT_EQ(P(2).supply_entry, s.entry2) << s.province << " " << s.amount;
        EXPECT_EQ(P(5).supply_entry, s.entry5) << s.province << " " << s.amount;
    }
    // The pool stops at 50 but the record takes the full 70, so the record counts what was added
    // and not what was kept.
    P(2).AddMetalPool(70.0f, 1);
    EXPECT_FLOAT_EQ(P(2).metal_pool, 50.0f);
    EXPECT_FLOAT_EQ(P(2).resource_record.metal, 70.0f);
    P(2).AddOilPool(-5.0f, 0);
    EXPECT_FLOAT_EQ(P(2).oil_pool, 0.0f);
    // Without a country there is no entry to give, and the answer is -1.
    EXPECT_EQ(P(3).GetSupplyEntryProvince(nullptr), -1);
}

TEST_F(ProvinceSupply, DrawFromTheStockOrTheEntryPool)
{
    // The first supplies on 4 make 5 search for its entry. The rows that draw at 5 rely on finding
    // 4 there, hence the assertion before them.
    P(4).AddSupplyPool(1.0f);
    ASSERT_EQ(P(5).GetSupplyEntryProvince(a), 4);
    a->AddSupplies(10.0f);

    struct Row {
        const char* what;
        float pool;       // set on province 4 before the draw
        int32_t at;
        float daily;
        bool apply;
        bool result;
        float poolAfter;
        float stockAfter;
    };
    // A draw takes a twenty-fourth of the daily amount: 12 takes 0.5 and 24 takes 1. The look at
    // daily 1 needs about 0.042, more than the 0.01 in the pool, and empties it although apply is
    // false. The pool is set anew for each row but the stock carries over: 10, then 9, then 0 once
    // 240 asks for 10.
    const Row rows[] = {
        {"nothing to draw", 1.0f, 5, 0.0f, true, true, 1.0f, 10.0f},
        {"a look at a short pool empties it", 0.01f, 5, 1.0f, false, false, 0.0f, 10.0f},
        {"the hour's share from the pool", 1.0f, 5, 12.0f, true, true, 0.5f, 10.0f},
        {"the capital's network draws on the stock", 1.0f, 2, 24.0f, true, true, 1.0f, 9.0f},
        {"the stock is short: taken anyway, answered false", 1.0f, 2, 240.0f, true, false, 1.0f, 0.0f},
    };
    for (const Row& r : rows) {
        P(4).supply_pool = r.pool;
        EXPECT_EQ(a->DrawSupplies(r.daily, &P(r.at), r.apply), r.result) << r.what;
        EXPECT_FLOAT_EQ(P(4).supply_pool, r.poolAfter) << r.what;
        EXPECT_FLOAT_EQ(a->GetStockpile(kResourceSupplies), r.stockAfter) << r.what;
    }
    // The expense books what was asked of the stock, 1 + 10, although the last draw found just 9
    // there. The 0.5 taken from the pool is not in it.
    EXPECT_FLOAT_EQ(a->daily_expense[9], 11.0f);
}

TEST_F(ProvinceSupply, ARunOfDrawsAlongAKeptRouteDrawsAsOneByOne)
{
    P(4).AddSupplyPool(1.0f);
    ASSERT_EQ(P(5).GetSupplyEntryProvince(a), 4);
    int32_t entries[6] = {};
    for (int32_t i = 0; i < 6; ++i)
        entries[i] = P(i).supply_entry;
    // The world each run starts from, and what a run leaves of it.
    const auto reset = [&](float pool, float pool5) {
        // Fields are written directly, not through AddSupplyPool, which could start new entry
        // searches and change the starting state.
        for (int32_t i = 0; i < 6; ++i) {
            P(i).supply_entry = entries[i];
            P(i).supplies_need = 0.0f;
        }
        P(4).supply_pool = pool;
        P(5).supply_pool = pool5;
        a->stockpile[kResourceSupplies] = 10.0f;
        a->daily_expense[9] = 0.0f;
        // The counter is static and part of the compared state, so each run has to count from 0.
        CCountry::supplyThresholdDraws = 0;
    };
    // Flattens the answers and all that a draw may change into one list, so a single exact
    // comparison covers them. A new side effect of a draw should be added here, or the runs can
    // differ unnoticed.
    const auto state = [&](const std::vector<bool>& answers) {
        std::vector<float> out;
        for (bool answer : answers)
            out.push_back(answer ? 1.0f : 0.0f);
        for (int32_t i = 0; i < 6; ++i) {
            out.push_back(float(P(i).supply_entry));
            out.push_back(P(i).supplies_need);
            out.push_back(P(i).supply_pool);
        }
        out.push_back(a->GetStockpile(kResourceSupplies));
        out.push_back(a->daily_expense[9]);
        out.push_back(float(CCountry::supplyThresholdDraws));
        return out;
    };
    struct Run {
        const char* what;
        int32_t at;
        float pool, pool5;
        std::vector<float> amounts;
    };
    // Shares are again a twenty-fourth. The second run takes 0.5, 0.25 and 0.25, which empties a
    // pool of 1 exactly, and then asks once more. In the last run two draws of 0.5 empty province
    // 4, and the third takes 1 from the pool of 2 on province 5. That run must stay last, since
    // the checks after the loop read what it leaves.
    const Run runs[] = {
        {"the capital's network: the stock, down to nothing", 2, 1.0f, 0.0f, {24.0f, 0.0f, 48.0f, 240.0f, 24.0f}},
        {"the only pool emptied within the run", 5, 1.0f, 0.0f, {12.0f, 6.0f, 6.0f, 24.0f}},
        {"a pool too short at once", 5, 0.2f, 0.0f, {12.0f, 12.0f}},
        {"the enemy's province", 3, 1.0f, 0.0f, {24.0f, 24.0f}},
        {"an emptied pool moves the entry to the next pool", 5, 1.0f, 2.0f, {12.0f, 12.0f, 24.0f}},
    };
    // Counts how often the kept entry was really compared with a search, so that the conditional
    // check in the loop cannot pass by never running.
    int throughEntry = 0;
    for (const Run& r : runs) {
        reset(r.pool, r.pool5);
        std::vector<bool> single;
        for (float amount : r.amounts)
            single.push_back(a->DrawSupplies(amount, &P(r.at), true));
        const std::vector<float> expected = state(single);
        reset(r.pool, r.pool5);
        // One route object serves the whole run, so later draws can reuse what the first one
        // found.
        CCountry::SupplyRoute route;
        std::vector<bool> kept;
        for (float amount : r.amounts)
            kept.push_back(a->DrawSuppliesOnRoute(amount, &P(r.at), route));
        EXPECT_EQ(state(kept), expected) << r.what;

        // As a unit's hour keeps it: found again after a counted draw, and its entry answers the
        // in-supply question as the search does after every draw.
        reset(r.pool, r.pool5);
        CKeptSupplyRoute hour;
        std::vector<bool> held;
        for (float amount : r.amounts) {
            // Read before the draw: for an amount above 0, the route must still hold exactly when
            // the draw left the counter unchanged.
            const uint64_t before = CCountry::supplyThresholdDraws;
            held.push_back(a->DrawSuppliesKept(amount, &P(r.at), true, hour));
            if (amount > 0.0f) {
                EXPECT_EQ(hour.Holds(a, &P(r.at)), CCountry::supplyThresholdDraws == before) << r.what;
            }
            if (hour.Holds(a, &P(r.at)) && hour.route.entryAsked) {
                ++throughEntry;
                EXPECT_EQ(P(r.at).CanBeSuppliedThrough(a, hour.route.entryId), P(r.at).CanBeSuppliedBy(a))
                    << r.what << " after " << amount;
            }
        }
        EXPECT_EQ(state(held), expected) << r.what;
        // No run draws at province 1 or for country b, so a route kept in any of them must refuse
        // both.
        if (hour.by) {
            EXPECT_FALSE(hour.Holds(b, &P(r.at))) << "kept for one country only";
            EXPECT_FALSE(hour.Holds(a, &P(1))) << "kept for one province only";
        }
    }
    EXPECT_GT(throughEntry, 3);
    // The emptied pool moved the entry: the kept route followed it to the second pool.
    EXPECT_EQ(P(5).supply_entry, 5);
    EXPECT_FLOAT_EQ(P(5).supply_pool, 1.0f);
}

TEST_F(ProvinceSupply, AnArmysInSupplyAnswerThroughItsHoursKeptRoute)
{
    // An army on 5, served by the pool of 4; the hour's draw keeps the route, and the in-supply
    // answer through it is the searched one, whether or not the draw emptied the pool.
    P(4).AddSupplyPool(1.0f);
    ASSERT_EQ(P(5).GetSupplyEntryProvince(a), 4);
    CUnit* army = Unit<CLandUnit>(a, 1);
    army->province = 5;
    struct Row {
        const char* what;
        float pool;
        float stock;
        float daily;
        bool inSupply;
    };
    // The hour's share is 0.5. A pool of 1 keeps 0.5 and the army stays in supply; a pool of 0.5
    // ends at 0 and it does not. The stock of 5 in the last row does not help, because province 5
    // is cut off from the capital.
    const Row rows[] = {
        {"the pool outlasts the draw", 1.0f, 0.0f, 12.0f, true},
        {"the draw empties the pool", 0.5f, 0.0f, 12.0f, false},
        {"a pool too short for the hour is emptied by the look", 0.2f, 0.0f, 12.0f, false},
        {"no pool, the entry's owner has stock", 0.0f, 5.0f, 12.0f, false},
    };
    for (const Row& r : rows) {
        P(4).supply_pool = r.pool;
        a->stockpile[kResourceSupplies] = r.stock;
        CKeptSupplyRoute hour;
        a->DrawSuppliesKept(r.daily, &P(5), true, hour);
        // The call without a route is the reference, so the two must agree before the expected
        // value is checked.
        EXPECT_EQ(army->IsInSupply(&hour), army->IsInSupply()) << r.what;
        EXPECT_EQ(army->IsInSupply(&hour), r.inSupply) << r.what;
    }
    // A route kept for another province is not used.
    P(4).supply_pool = 1.0f;
    CKeptSupplyRoute elsewhere;
    a->DrawSuppliesKept(12.0f, &P(3), true, elsewhere);
    EXPECT_EQ(army->IsInSupply(&elsewhere), army->IsInSupply());
    EXPECT_TRUE(army->IsInSupply(&elsewhere));
}

// An army's speed takes its first division's value (at most 1) in supply and the game's factor out
// of it; the value is worked out only in supply, and every state gives what the plain rule gives.
TEST_F(ProvinceSupply, AnArmysSpeedTakesItsFirstDivisionsValueOnlyInSupply)
{
    // The factor for an army out of supply, kept below 1 so that it shows in the speed.
    GameConstants.combat.value[207] = 0.5f;
    P(4).AddSupplyPool(1.0f);
    ASSERT_EQ(P(5).GetSupplyEntryProvince(a), 4);
    CLandUnit* army = Unit<CLandUnit>(a, 5);
    army->province = 5;
    CDivision* d = army->divisions.head->value;
    d->unit = army;
    d->owner = a;
    d->max_speed = 8.0f;
    d->organisation = 30.0f;
    a->transport_capacity = 1.0f;
    a->transport_load = 1.0f;  // an efficiency of 1
    struct Row {
        const char* what;
        float pool;
        float infrastructure;
        bool retreating;
    };
    const Row rows[] = {
        {"in supply, a first value under 1", 1.0f, 0.2f, false},
        {"in supply, a first value over 1", 1.0f, 2.0f, false},
        {"out of supply, a first value under 1", 0.0f, 0.2f, false},
        {"out of supply, a first value over 1", 0.0f, 2.0f, false},
        {"retreating in supply", 1.0f, 0.2f, true},
        {"retreating out of supply", 0.0f, 0.2f, true},
    };
    for (const Row& r : rows) {
        P(4).supply_pool = r.pool;
        // With no stock, being in supply depends on the pool of province 4 alone.
        a->stockpile[kResourceSupplies] = 0.0f;
        qvtest::OwnBuilding(P(5), kBuildingInfrastructure).current_size = r.infrastructure;
        army->retreating = 0;
        const bool inSupply = army->IsInSupply();
        EXPECT_EQ(inSupply, r.pool > 0.0f) << r.what;
        // Rebuilds the plain rule next to the code under test: the first division's value, capped
        // at 1, or 0.5 in its place when out of supply.
        float factor = army->GetFirstDivisionValue();
        if (factor > 1.0f)
            factor = 1.0f;
        if (!inSupply)
            factor = 0.5f;
        // A retreating army takes neither factor, so its speed serves as the base that the
        // expected speed is scaled from.
        army->retreating = 1;
        const float unhindered = army->GetSpeed(&P(5));
        army->retreating = r.retreating ? 1 : 0;
        EXPECT_FLOAT_EQ(army->GetSpeed(&P(5)), r.retreating ? unhindered : unhindered * factor) << r.what;
    }
    army->retreating = 0;
    // The fixture's TearDown does not list this constant, so the test puts it back itself.
    GameConstants.combat.value[207] = 0.0f;
}

TEST_F(ProvinceSupply, RedeploymentDays)
{
    GameConstants.mission.value[8] = 1.0f;  // c0
    GameConstants.mission.value[9] = 1.0f;  // c1
    CUnit* unit = Unit<CLandUnit>(a, 1);
    unit->province = 1;
    // Province 5 lies 400 pixels east: 2.64.
    struct Row {
        int32_t capacity;
        float efficiency;
        int32_t controllerKind;
        float aiCap;
        int32_t days;
    };
    // The base time is 1 + 1 * 2.64 = 3.64, given as 4 days. With no capacity the ratio stops at
    // 0.05, and 3.64 / 0.05 = 72.8 gives 73. The cap of 50.5 is stored as the integer 50 and cuts
    // that to 50 for a computer country, while a cap of 0 in the first row cuts nothing. Zero
    // efficiency gives the fixed 100000.
    const Row rows[] = {
        {10, 1.0f, kControllerComputer, 0.0f, 4},        // 3.64
        {0, 1.0f, kControllerLocalHuman, 0.0f, 73},      // r = 0.05: 72.8
        {0, 1.0f, kControllerComputer, 50.5f, 50},       // the computer's cap
        {10, 0.0f, kControllerLocalHuman, 0.0f, 100000}, // no efficiency
    };
    for (const Row& r : rows) {
        a->transport_capacity = r.capacity;
        a->mission_efficiency[3] = r.efficiency;
        // Index 1 is country a. The kind matters because the cap applies to the computer's
        // countries.
        CountryControllerKind[1] = r.controllerKind;
        GameConstants.ai.integer[25] = int32_t(r.aiCap);
        EXPECT_EQ(a->GetStrategicRedeploymentTime(unit, 5), r.days) << r.capacity << " " << r.efficiency;
    }
    EXPECT_EQ(a->GetStrategicRedeploymentTime(nullptr, 5), 0);
}

TEST_F(ProvinceSupply, NextNuclearBombAndInstallations)
{
    GameConstants.economy.value[83] = 30.0f;
    auto reactor = [this](int32_t id, float size) {
        CBuilding* r = new CBuilding;
        r->SetType(kBuildingNuclearReactor);
        r->size = r->current_size = size;
        P(id).SetBuilding(kBuildingNuclearReactor, r);
    };
    a->abomb_production = 1;
    a->nukedate = CGameDate(0, 0, 0, 1940);
    struct Row {
        float first, second;
        uint8_t doubled;
        CGameDate expected;
    };
    // Months count 30 days from 0, so month 5 is 150 days on and day 15 of month 2 is 75: doubled
    // production halves the wait. A first reactor of 5 gives the empty date, even with a 9 in the
    // second province.
    const Row rows[] = {
        {6.0f, 0.0f, 0, CGameDate(0, 0, 5, 1940)},  // 150 days
        {6.0f, 0.0f, 1, CGameDate(0, 15, 2, 1940)}, // 75 days
        {5.0f, 9.0f, 0, CGameDate()},               // only the first reactor counts
    };
    for (const Row& r : rows) {
        reactor(1, r.first);
        reactor(2, r.second);
        a->double_nuke_prod = r.doubled;
        const CGameDate d = a->GetNextNuclearBombDate();
        EXPECT_EQ(d.TotalHours(), r.expected.TotalHours()) << r.first << " " << int(r.doubled);
    }
    // Reads the reactor of size 5 that the last row left in province 1.
    EXPECT_FLOAT_EQ(a->GetNuclearReactorSize(), 5.0f);
    EXPECT_EQ(a->GetNuclearReactorCurrent(), 5);
    EXPECT_FLOAT_EQ(a->GetRocketTestSiteSize(), 0.0f);
    a->abomb_production = 0;
    // Size 7 would be enough for a date, so the 0 comes from the production flag.
    reactor(1, 7.0f);
    EXPECT_EQ(a->GetNextNuclearBombDate().TotalHours(), 0);

    // 300 characters go in and 255 stay, so a longer text is cut and not refused.
    const std::string longText(300, 'x');
    a->SetNameKey(longText.c_str());
    a->SetFlagExt(longText.c_str());
    EXPECT_EQ(std::string(a->name_key), std::string(255, 'x'));
    EXPECT_EQ(std::string(a->flag_ext), std::string(255, 'x'));
    // A remote human counts as a player but not as the human at this machine, so the two queries
    // must differ here.
    CountryControllerKind[1] = kControllerRemoteHuman;
    EXPECT_TRUE(a->IsPlayerControlled());
    EXPECT_FALSE(a->IsHumanControlled());
}

TEST_F(ProvinceSupply, IdeologyGroupsAndSliders)
{
    ASSERT_NE(a->policy, nullptr);
    a->policy->SetSlider(0, 4);
    a->policy->SetSlider(1, 7);
    a->policy->SetSlider(6, 9);
    struct Row {
        uint8_t category;
        bool right, centre, left;
        uint32_t group;
    };
    // The categories sit on the edges of each group: 0 to 2 is right, 3 to 6 centre and 7 to 9
    // left. The group numbers do not follow that order; they are 1, 2 and 0.
    const Row rows[] = {
        {0, true, false, false, 1}, {2, true, false, false, 1}, {3, false, true, false, 2},
        {6, false, true, false, 2}, {7, false, false, true, 0}, {9, false, false, true, 0},
    };
    // Sliders 0 and 1 at 4 and 7 select cell 47 of this global table. Its value is saved so that
    // the rows can overwrite it, and put back after the loop.
    const int32_t saved = IdeologyMatrix[4 * 10 + 7];
    for (const Row& r : rows) {
        IdeologyMatrix[4 * 10 + 7] = static_cast<int32_t>(r.category);
        EXPECT_EQ(a->GetIdeologyCategory(), r.category);
        EXPECT_EQ(a->IsIdeologyRight(), r.right) << int(r.category);
        EXPECT_EQ(a->IsIdeologyCentre(), r.centre) << int(r.category);
        EXPECT_EQ(a->IsIdeologyLeft(), r.left) << int(r.category);
        EXPECT_EQ(a->GetIdeologyGroup(), r.group) << int(r.category);
    }
    IdeologyMatrix[4 * 10 + 7] = saved;
    EXPECT_EQ(a->GetPolicySlider(6), 9u);
    EXPECT_EQ(a->GetPolicySlider(7), 0u);
}

}  // namespace

namespace {

TEST_F(ProvinceSupply, ResourceEventsMoveOutputAndCeilingAndConvoysJoinTheLists)
{
    CProvince& p = P(2);
    p.base_oil = 3.0f;
    p.max_oil = 5.0f;
    // 3 - 4 is raised to 0, but the ceiling moves by the full 4, from 5 to 1, and not by the 3
    // that the output lost.
    p.AddOilOutput(-4.0f);
    EXPECT_EQ(p.base_oil, 0.0f);  // raised to 0
    EXPECT_EQ(p.max_oil, 1.0f);
    p.AddMetalOutput(2.5f);
    EXPECT_EQ(p.base_metal, 2.5f);
    EXPECT_EQ(p.max_metal, 2.5f);

    // The convoy lives on the stack, so the province has to let go of it before the test ends, and
    // ClearConvoys may unlink it but not delete it.
    CConvoy convoy(a);
    p.AddConvoy(&convoy);
    ASSERT_EQ(p.convoys.GetCount(), 1);
    // A second list holds the owner's index beside the convoy.
    EXPECT_EQ(p.convoy_owner_ids.head->value, a->GetIndex());
    p.RemoveConvoy(&convoy);
    EXPECT_TRUE(p.convoys.IsEmpty());
    p.AddConvoy(&convoy);
    p.ClearConvoys();
    EXPECT_TRUE(p.convoys.IsEmpty());

    // The country side of the supply check is the province's.
    EXPECT_EQ(a->HasSupplyIn(&P(2)), P(2).CanBeSuppliedBy(a));
    EXPECT_FALSE(a->HasSupplyIn(nullptr));
}

}  // namespace
