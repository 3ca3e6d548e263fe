// Which of the player's divisions the upkeep charts count, where each one goes, and the legends the
// four pages show for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "country/CountryFixture.h"
#include "country/LocalPlayer.h"
#include "database/MiscConstants.h"
#include "ledger/charts/MaintenancePages.h"
#include "ledger/charts/UpkeepTally.h"
#include "ui/PieChart.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

// Gives each test a country and the means to put divisions in its map units or its pool. Every
// division draws the same 2 supplies and 3 fuel, so a sum in a chart tells directly how many
// divisions went into it.
class UpkeepTallyTest : public qvtest::CountryFixture {
protected:
    void SetUp() override
    {
        CountryFixture::SetUp();
        // The constants are global to the test program, so they are saved before they are
        // overwritten and put back in TearDown.
        std::copy(std::begin(GameConstants.economy.value), std::end(GameConstants.economy.value), std::begin(saved_));
        // Every activity factor 1: the sums are the divisions' base draws.
        std::fill(std::begin(GameConstants.economy.value), std::end(GameConstants.economy.value), 1.0f);
        country = Make(5);
        ASSERT_NE(country, nullptr);
    }
    void TearDown() override
    {
        // The local player is dropped before the base teardown, so that no global still points to
        // one of the test's countries afterwards.
        SetLocalPlayer(nullptr, nullptr);
        std::copy(std::begin(saved_), std::end(saved_), std::begin(GameConstants.economy.value));
        CountryFixture::TearDown();
    }

    /** A division of that base type, its class bytes as the model sets them, drawing 2 supplies and
     *  3 fuel at full strength. */
    CDivision* Division(int32_t baseType)
    {
        // Base types below 12 are land, 12 to 20 air, and 21 upwards naval. The class bytes below
        // and NewUnit use the same limits, so the three must be changed together.
        CDivision* d = baseType < 12 ? static_cast<CDivision*>(new CLandDivision)
                       : baseType <= 20 ? static_cast<CDivision*>(new CAirDivision)
                                        : static_cast<CDivision*>(new CNavalDivision);
        d->AssignNewId();
        d->owner = country;
        d->type = d->base_type = baseType;
        d->flags[kFlagLand] = baseType < 12 ? 1 : 0;
        d->flags[kFlagNaval] = baseType > 20 ? 1 : 0;
        // Air is what remains when neither other byte is set, so exactly one of the three is 1.
        // Tests that need a contradictory division change a byte afterwards.
        d->flags[kFlagAir] = (!d->flags[kFlagLand] && !d->flags[kFlagNaval]) ? 1 : 0;
        d->supply_consumption = 2.0f;
        d->fuel_consumption = 3.0f;
        // Strength equals its maximum, so no loss lowers the draws.
        d->strength = d->max_strength = 100.0f;
        return d;
    }
    // Links both ways: the division knows its unit and the unit lists the division. A division
    // without the first link counts as being in no map unit and burns no oil. The unit is made
    // first and may be filled by several calls.
    CUnit* InUnit(CUnit* unit, CDivision* d)
    {
        d->unit = unit;
        unit->divisions.AddTail(d);
        return unit;
    }
    // The new unit is added to the current country's list, so country must already be the one the
    // test means to count.
    CUnit* NewUnit(int32_t baseType)
    {
        CUnit* u = baseType < 12 ? static_cast<CUnit*>(new CLandUnit(country))
                   : baseType <= 20 ? static_cast<CUnit*>(new CAirUnit(country))
                                    : static_cast<CUnit*>(new CNavalUnit(country));
        u->AssignNewId();
        country->units.AddTail(u);
        return u;
    }
    // The division's unit is left unset, which is what separates a pool division from one on the
    // map.
    void InPool(CDivision* d) { country->division_pool.AddTail(d); }

    CCountry* country = nullptr;

private:
    // The size is taken from the array itself, so the copy still fits when constants are added.
    float saved_[sizeof(GameConstants.economy.value) / sizeof(float)] = {};
};

TEST_F(UpkeepTallyTest, NoCountryAndNoDivisionsGiveEverySliceZero)
{
    for (UpkeepSplit split : {UpkeepSplit::kBranches, UpkeepSplit::kArmy, UpkeepSplit::kNavy, UpkeepSplit::kAir}) {
        // A null country is handled like one without divisions: the result still has its full
        // number of slices, all zero, so a caller may index it without asking first.
        for (const CCountry* c : {static_cast<const CCountry*>(nullptr), static_cast<const CCountry*>(country)}) {
            const auto tallies = TallyUpkeep(c, split);
            ASSERT_EQ(int32_t(tallies.size()), UpkeepSliceCount(split));
            for (const UpkeepTally& t : tallies)
                EXPECT_TRUE(t.count == 0 && t.supply == 0.0f && t.fuel == 0.0f && t.manpower == 0.0f);
        }
    }
    // The sizes follow the base types: 0 to 11 for the army, 21 to 30 for the navy, 12 to 20 for
    // the air force.
    EXPECT_EQ(UpkeepSliceCount(UpkeepSplit::kArmy), 12);
    EXPECT_EQ(UpkeepSliceCount(UpkeepSplit::kNavy), 10);
    EXPECT_EQ(UpkeepSliceCount(UpkeepSplit::kAir), 9);
}

TEST_F(UpkeepTallyTest, EachDivisionGoesToItsBranchAndItsBaseTypeOnce)
{
    // Infantry in an army, a destroyer and a light carrier (31) in a fleet, a tactical bomber in an
    // air group, and a naval division whose class bytes say air: air is asked first.
    InUnit(NewUnit(0), Division(0));
    CUnit* fleet = NewUnit(25);
    InUnit(fleet, Division(25));
    InUnit(fleet, Division(31));
    InUnit(NewUnit(15), Division(15));
    CDivision* odd = Division(21);
    // The naval byte stays set as well, so this division carries both. The branch split puts it
    // with the air force, while the navy split still takes it by its naval byte.
    odd->flags[kFlagAir] = 1;
    InUnit(fleet, odd);

    const auto branches = TallyUpkeep(country, UpkeepSplit::kBranches);
    EXPECT_EQ(branches[0].count, 1);
    EXPECT_EQ(branches[1].count, 2) << "the destroyer and the light carrier";
    EXPECT_EQ(branches[2].count, 2) << "the bomber and the division with the air byte";
    // The one infantry division draws 2 supplies and 3 fuel, and with all factors at 1 the branch
    // sums are exactly these.
    EXPECT_FLOAT_EQ(branches[0].supply, 2.0f);
    EXPECT_FLOAT_EQ(branches[0].fuel, 3.0f);

    const auto navy = TallyUpkeep(country, UpkeepSplit::kNavy);
    // A slice's index is the base type less the first type of its branch: the destroyer's 25 - 21
    // gives slice 4.
    EXPECT_EQ(navy[25 - 21].count, 1);
    EXPECT_EQ(navy[0].count, 1) << "a naval byte with base type 21 is a battleship on the navy page";
    int32_t all = 0;
    for (const UpkeepTally& t : navy)
        all += t.count;
    // The fleet holds three divisions. Type 31 would need slice 31 - 21 = 10, one past the last,
    // so it is left out here although the branch split counts it.
    EXPECT_EQ(all, 2) << "the light carrier has no slice on the navy page";
    EXPECT_EQ(TallyUpkeep(country, UpkeepSplit::kAir)[15 - 12].count, 1) << "the bomber; base type 21 is outside the air range";
    EXPECT_EQ(TallyUpkeep(country, UpkeepSplit::kArmy)[0].count, 1);
}

TEST_F(UpkeepTallyTest, ThePoolLeavesOutDormantDivisionsAndBrigadesAndBurnsNoOil)
{
    CDivision* dormantInUnit = Division(1);
    dormantInUnit->flags[kFlagDormant] = 1;
    InUnit(NewUnit(1), dormantInUnit);
    CDivision* poolAir = Division(13);
    InPool(poolAir);
    CDivision* dormant = Division(0);
    dormant->flags[kFlagDormant] = 1;
    InPool(dormant);
    CDivision* brigade = Division(0);
    // The base type stays 0, so if the brigade were counted by mistake it would show up in the
    // army's first slice, which is expected to be 0 below.
    brigade->type = kNoDivisionType;
    brigade->flags[kFlagStandAlone] = 1;
    InPool(brigade);

    const auto branches = TallyUpkeep(country, UpkeepSplit::kBranches);
    EXPECT_EQ(branches[0].count, 1) << "a dormant division in a map unit still counts; the pool's do not";
    EXPECT_EQ(branches[2].count, 1) << "the pool's air division";
    EXPECT_FLOAT_EQ(branches[2].supply, poolAir->GetSupplyUse(true));
    // The comparison above would also hold if both sides were 0; this line shows that the pool's
    // division really draws supplies.
    EXPECT_GT(branches[2].supply, 0.0f);
    EXPECT_EQ(branches[2].fuel, 0.0f) << "a division in no map unit burns no oil";
    const auto army = TallyUpkeep(country, UpkeepSplit::kArmy);
    EXPECT_EQ(army[0].count, 0);
    // The dormant division in a map unit has base type 1, apart from the pool's two of type 0, so
    // the two slices tell them apart.
    EXPECT_EQ(army[1].count, 1);
    EXPECT_EQ(TallyUpkeep(country, UpkeepSplit::kAir)[13 - 12].count, 1);
}

/** The legend labels of each of a page's charts, filled as the book fills it. */
std::vector<std::vector<std::string>> Legends(CLedgerChartPage& page)
{
    page.Clear();
    page.Fill();
    // The labels are copied into strings, so the result stays valid after the page is cleared or
    // filled again.
    std::vector<std::vector<std::string>> charts;
    for (const auto& chart : page.charts) {
        charts.emplace_back();
        for (const auto& e : chart->legend)
            charts.back().emplace_back(e->label);
    }
    return charts;
}

// Builds a legend label as the pages write it: the text for the key, a space and the whole number.
std::string Label(const char* key, int32_t n) { return std::string(TextDB.GetText(key)) + " " + std::to_string(n); }

TEST_F(UpkeepTallyTest, ThePagesLegendsForEachKindOfForce)
{
    // The texts are read from a config folder in the working directory, so it is copied there
    // first. Both steps must come before the cases array, because Label looks up its texts while
    // the array is being built.
    std::filesystem::copy(std::filesystem::path(QV_DATA_DIR) / "config", "config", std::filesystem::copy_options::recursive);
    TextDB.LoadAll(0);
    struct Case {
        const char* name;
        // A function and not a ready-made set of divisions, because it must act on the country
        // that the loop makes for its case.
        std::function<void()> build;
        /** The first page's divisions and oil charts: army, navy, air force. */
        std::vector<std::string> divisions, oil;
        /** The branch page that shows something, and its divisions and oil charts. */
        int32_t page;
        std::vector<std::string> typeDivisions, typeOil;
    };
    // The oil numbers come from the 3 fuel of each division: one infantry gives 3, a pool division
    // 0. The first page lists all branches even at 0, while a type page lists only types that have
    // divisions. So the pool's air division appears there with oil 0, and the light carrier, which
    // has no slice of its own, leaves the navy page empty.
    const Case cases[] = {
        {"no divisions", [] {},
         {Label("EYR_ARMY", 0), Label("EYR_NAVY", 0), Label("EYR_AIRFORCE", 0)},
         {Label("EYR_ARMY", 0), Label("EYR_NAVY", 0), Label("EYR_AIRFORCE", 0)}, 21, {}, {}},
        {"one infantry", [&] { InUnit(NewUnit(0), Division(0)); },
         {Label("EYR_ARMY", 1), Label("EYR_NAVY", 0), Label("EYR_AIRFORCE", 0)},
         {Label("EYR_ARMY", 3), Label("EYR_NAVY", 0), Label("EYR_AIRFORCE", 0)}, 21, {Label("EYR_INF", 1)},
         {Label("EYR_INF", 3)}},
        {"a pool air division", [&] { InPool(Division(13)); },
         {Label("EYR_ARMY", 0), Label("EYR_NAVY", 0), Label("EYR_AIRFORCE", 1)},
         {Label("EYR_ARMY", 0), Label("EYR_NAVY", 0), Label("EYR_AIRFORCE", 0)}, 23, {Label("EYR_INT", 1)},
         {Label("EYR_INT", 0)}},
        {"a light carrier", [&] { InUnit(NewUnit(31), Division(31)); },
         {Label("EYR_ARMY", 0), Label("EYR_NAVY", 1), Label("EYR_AIRFORCE", 0)},
         {Label("EYR_ARMY", 0), Label("EYR_NAVY", 3), Label("EYR_AIRFORCE", 0)}, 22, {}, {}},
        {"a dormant pool division and a lone brigade",
         [&] {
             CDivision* dormant = Division(0);
             dormant->flags[kFlagDormant] = 1;
             InPool(dormant);
             CDivision* brigade = Division(0);
             brigade->type = kNoDivisionType;
             brigade->flags[kFlagStandAlone] = 1;
             InPool(brigade);
         },
         {Label("EYR_ARMY", 0), Label("EYR_NAVY", 0), Label("EYR_AIRFORCE", 0)},
         {Label("EYR_ARMY", 0), Label("EYR_NAVY", 0), Label("EYR_AIRFORCE", 0)}, 21, {}, {}},
    };
    uint32_t id = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh country for each case keeps the divisions of one case out of the next; the ids
        // start at 20, away from the 5 used in SetUp.
        country = Make(id++);
        ASSERT_NE(country, nullptr);
        c.build();
        // The pages take their country from the local player, so it has to be set before they are
        // filled.
        SetLocalPlayer(country, nullptr);
        // The order matches the book's places 20 to 23, which lets the loop compare 20 + i with
        // the case's page.
        std::unique_ptr<CLedgerChartPage> pages[4] = {
            std::make_unique<CLedgerMaintenancePage>(), std::make_unique<CLedgerArmyMaintenancePage>(),
            std::make_unique<CLedgerNavyMaintenancePage>(), std::make_unique<CLedgerAirMaintenancePage>()};
        for (int32_t i = 0; i < 4; ++i) {
            const auto legends = Legends(*pages[i]);
            ASSERT_EQ(legends.size(), 4u) << "page " << 20 + i;
            if (i == 0) {
                EXPECT_EQ(legends[0], c.divisions);
                EXPECT_EQ(legends[2], c.oil);
                EXPECT_EQ(legends[1].size(), 3u);
                EXPECT_EQ(legends[3].size(), 3u);
            } else if (20 + i == c.page) {
                EXPECT_EQ(legends[0], c.typeDivisions);
                EXPECT_EQ(legends[2], c.typeOil);
            } else {
                for (const auto& chart : legends)
                    EXPECT_TRUE(chart.empty()) << "page " << 20 + i;
            }
        }
        // A type alone fills its pie: one slice, of its type's colour.
        if (!c.typeDivisions.empty()) {
            // The page still holds the charts from the Legends call above, so it is not filled
            // again. The single slice is expected in all four charts, even in the oil chart of the
            // pool's air division, where its value is 0.
            auto& page = *pages[size_t(c.page - 20)];
            for (const auto& chart : page.charts) {
                ASSERT_EQ(chart->pie->slices.GetCount(), 1);
                EXPECT_EQ(chart->legend[0]->colour, chart->pie->slices.head->value->colour);
            }
        }
    }
}

}  // namespace
