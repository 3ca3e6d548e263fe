// The unit statistics pages over a small pool: which divisions are listed where, how values show and
// sort, the air range rule, and the clicks on map and pool divisions.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "engine/GameTimer.h"
#include "graphics/Visual.h"
#include "gamescreen/HumanCountry.h"
#include "ledger/forces/LedgerUnitStatsPages.h"
#include "ledger/table/LedgerCells.h"
#include "ui/ListBox.h"
#include "units/Division.h"
#include "units/Unit.h"
#include "windows/WindowsFixture.h"

namespace {

// Builds divisions by hand in the player's pool, fills the statistics pages from it and reads the
// resulting rows back. AddPoolDivision feeds the pool, a page's Fill turns the pool into rows,
// RowOf finds a row by the division's id and Cell reads its text. Headers are drawn images, so
// HeaderPixels compares them pixel by pixel. Each test begins with StartSampleAs, because the pool
// belongs to the player's country, and divisions have to be in the pool before Fill. The click
// test uses the sidebar page and the selected ids as its witnesses.
class LedgerUnitStatsPagesTest : public qvtest::WindowsFixture {
protected:
    /** A division of the first listed type of its branch, in the player's pool. */
    template <class D>
    D* AddPoolDivision(CHumanCountry* human, int32_t type, const char* name)
    {
        auto* d = new D();
        // The id is what RowOf matches against a row's key, so every pool division needs one of
        // its own before a page is filled.
        d->SetId(NewDynamicId());
        d->type = type;
        // Derived from the type here, once. A test that later overwrites `type` alone leaves the
        // base type of the original type in place.
        d->base_type = GetDivisionBaseType(uint32_t(type));
        d->name = name;
        // The pool holds the same pointer the caller gets, so a test that deletes a division has
        // to take it out of the pool first.
        human->division_pool.AddTail(d);
        return d;
    }
};

// Finds the row by object id, not by text, since divisions of one type share many cell values.
// Null means the division isn't listed, which several tests assert as the wanted result.
CLedgerRow* RowOf(const CLedgerTablePage& page, const CObjectId& key)
{
    for (auto* n = page.list->head; n; n = n->next)
        if (auto* row = static_cast<CLedgerRow*>(n->value); row->key == key)
            return row;
    return nullptr;
}

// A missing row yields a marker text instead of a null dereference, so the failed comparison names
// the cause and can't be mistaken for an empty cell. The index isn't checked and must lie within
// the row's cells.
std::string Cell(const CLedgerRow* row, int32_t i) { return row ? row->cells.Get(i)->Body() : "<no row>"; }

/** The pixels of a column's header, all four frames. */
std::vector<uint16_t> HeaderPixels(const CLedgerTablePage& page, int32_t column)
{
    // A header button's id is its column index. Buttons without a drawn image are passed over.
    for (auto* n = page.headerButtons.head; n; n = n->next)
        if (n->value->id == column && n->value->image && n->value->image->surface) {
            const plat::Surface& s = *n->value->image->surface;
            // Width and height go in front of the pixels, so that images of different shape with
            // the same number of pixels, such as 2 x 3 and 3 x 2, never compare equal.
            std::vector<uint16_t> pixels{uint16_t(s.Width()), uint16_t(s.Height())};
            for (int y = 0; y < s.Height(); ++y)
                for (int x = 0; x < s.Width(); ++x)
                    pixels.push_back(s.PixelAt(x, y));
            return pixels;
        }
    // Two missing headers would compare equal as empty vectors, which is why the reference header
    // is asserted to be non-empty before it is compared.
    return {};
}

TEST_F(LedgerUnitStatsPagesTest, PoolDivisionsShowOnTheirBranchPageWithTheirValues)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    // The tests take entry 0 of the sorted type tables, so each table must hold at least one type
    // before it is indexed.
    ASSERT_GT(ValidLandDivisionTypes, 0);
    ASSERT_GT(ValidNavalDivisionTypes, 0);
    ASSERT_GT(ValidAirDivisionTypes, 0);
    ASSERT_GT(ValidLandBrigadeTypes, 0);
    const int32_t brigade = SortedLandBrigadeTypes[0];

    auto* army = AddPoolDivision<CLandDivision>(human, SortedLandDivisionTypes[0], "Alpha");
    // With the supply consumption of 2.0 below, this gives the 1 expected in cell 13: 2.0 x 50 /
    // 100. Beta sets neither value and shows 0.
    army->max_strength = 50.0f;
    army->supply_consumption = 2.0f;
    army->fuel_consumption = 3.0f;
    army->softness = 45.3f;
    // Paired with Beta's 3.4: the cells show 4 and 3, rounded to whole numbers, while the exact
    // values stay behind them for sorting.
    army->hard_attack = 3.6f;
    army->experience = 12.34f;
    army->brigade_types[0] = brigade;
    army->brigade_models[0] = 0;
    auto* second = AddPoolDivision<CLandDivision>(human, SortedLandDivisionTypes[0], "Beta");
    second->hard_attack = 3.4f;
    second->brigade_types[1] = brigade;  // only the first slot is named
    auto* dormant = AddPoolDivision<CLandDivision>(human, SortedLandDivisionTypes[0], "Dormant");
    dormant->flags[kFlagDormant] = 1;
    auto* lone = AddPoolDivision<CLandDivision>(human, SortedLandDivisionTypes[0], "Lone");
    // Set after the helper has derived the base type, so this division still has a land base type
    // and yet must get no row.
    lone->type = kNoDivisionType;
    auto* ship = AddPoolDivision<CNavalDivision>(human, SortedNavalDivisionTypes[0], "Ship");
    ship->distance = 1.5f;
    auto* wing = AddPoolDivision<CAirDivision>(human, SortedAirDivisionTypes[0], "Wing");
    // The wing's own range is above its air limit, so the smaller value shows: min(800, 500) =
    // 500. Bare sets no limit and shows its own 700.
    wing->range[0] = 800.0f;
    wing->air_limit = 500.0f;
    auto* bare = AddPoolDivision<CAirDivision>(human, SortedAirDivisionTypes[0], "Bare");
    bare->range[0] = 700.0f;

    CLedgerArmyStatsPage armyPage;
    CLedgerFleetStatsPage fleetPage;
    CLedgerAirStatsPage airPage;
    // The counts hold before any Fill: the columns come from the constructors, the rows from the
    // pool.
    EXPECT_EQ(armyPage.ColumnCount(), 16);
    EXPECT_EQ(fleetPage.ColumnCount(), 19);
    EXPECT_EQ(airPage.ColumnCount(), 17);
    armyPage.Fill();
    fleetPage.Fill();
    airPage.Fill();

    const CLedgerRow* a = RowOf(armyPage, army->GetId());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->cells.Count(), 16);
    // Model index 0 appears as 1. The name is looked up through the same text functions, so the
    // check doesn't depend on the sample's wording.
    EXPECT_EQ(Cell(a, 3), std::string(LedgerText(GetBrigadeTypeShortName(brigade))) + " - 1");
    // The cell's text holds a backslash before the percent sign; the doubled backslash is C++
    // escaping for one.
    EXPECT_EQ(Cell(a, 4), "45.3\\%");
    EXPECT_EQ(Cell(a, 5), "4");
    EXPECT_FLOAT_EQ(a->cells.Get(5)->GetValue(), 3.6f) << "sorting keeps the exact value";
    EXPECT_EQ(Cell(a, 13), "1") << "supply 2.0 at maximum strength 50";
    EXPECT_EQ(Cell(a, 15), "12.3");
    const CLedgerRow* b = RowOf(armyPage, second->GetId());
    EXPECT_EQ(Cell(b, 3), "") << "an empty first slot";
    EXPECT_EQ(Cell(b, 5), "3");
    EXPECT_EQ(Cell(b, 13), "0");
    // The larger value comes first: 3.6 is before 3.4, an order that the rounded texts alone
    // wouldn't prove to be exact.
    EXPECT_TRUE(a->cells.Get(5)->IsBefore(*b->cells.Get(5)));
    EXPECT_EQ(RowOf(armyPage, dormant->GetId()), nullptr);
    EXPECT_EQ(RowOf(armyPage, lone->GetId()), nullptr);
    EXPECT_EQ(RowOf(armyPage, ship->GetId()), nullptr);

    const CLedgerRow* s = RowOf(fleetPage, ship->GetId());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->cells.Count(), 19);
    EXPECT_EQ(Cell(s, 17), "150") << "distance x 100";
    EXPECT_EQ(RowOf(fleetPage, army->GetId()), nullptr);
    EXPECT_EQ(RowOf(airPage, ship->GetId()), nullptr);

    EXPECT_EQ(Cell(RowOf(airPage, wing->GetId()), 13), "500") << "the brigades' smaller range";
    EXPECT_EQ(Cell(RowOf(airPage, bare->GetId()), 13), "700") << "no brigades: its own range";
    EXPECT_EQ(RowOf(airPage, wing->GetId())->cells.Count(), 17);
}

TEST_F(LedgerUnitStatsPagesTest, TheAlternativeDefenceRulesHeadTheirColumnsWithTheirOwnTexts)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    // Put back right after the two pages are built and before the first assertion of the loop, so
    // an early return can't leave the switch changed for later tests.
    const uint8_t saved = GameConstants.combat.on[262];
    struct Page {
        // A maker instead of a finished page, because each page is built twice, once under each
        // setting. The lambdas capture nothing and so convert to plain function pointers.
        std::unique_ptr<CLedgerTablePage> (*make)();
        std::vector<std::pair<int32_t, const char*>> columns;  // column, header key under the switch
        int32_t width;                                          // the columns' own width
    };
    const Page pages[] = {
        {[] { return std::unique_ptr<CLedgerTablePage>(new CLedgerArmyStatsPage()); },
         {{8, "UIW_2_DEFENCE_SHORT"}, {9, "UIW_2_TOUGHNESS_SHORT"}, {10, "UIW_2_AIRDEFENCE_SHORT"}},
         40},
        {[] { return std::unique_ptr<CLedgerTablePage>(new CLedgerFleetStatsPage()); },
         {{6, "UIW_2_SEADEFENCE_SHORT"}, {7, "UIW_2_AIRDEFENCE_SHORT"}},
         0},
        {[] { return std::unique_ptr<CLedgerTablePage>(new CLedgerAirStatsPage()); },
         {{8, "UIW_2_SURFACEDEFENCE_SHORT"}, {9, "UIW_2_AIRDEFENCE_SHORT"}},
         0},
    };
    for (const Page& p : pages) {
        GameConstants.combat.on[262] = 0;
        // The switch takes effect while a page is constructed. The headers are already drawn when
        // the old value returns, so comparing them afterwards is still valid.
        const auto plain = p.make();
        GameConstants.combat.on[262] = 1;
        const auto alternative = p.make();
        GameConstants.combat.on[262] = saved;
        ASSERT_EQ(alternative->ColumnCount(), plain->ColumnCount());
        for (const auto& [column, key] : p.columns) {
            SCOPED_TRACE(key);
            // The header drawn as the same page draws a header of that text at that width.
            CLedgerTablePage reference("reference", 540);
            // The expected image comes from the same AddColumn path, so the test needs no stored
            // pixels. The width has to equal the page's own, since the image size is part of the
            // comparison.
            reference.AddColumn(TextDB.GetText(key), true, p.width, nullptr);
            const std::vector<uint16_t> expected = HeaderPixels(reference, 0);
            ASSERT_FALSE(expected.empty());
            EXPECT_EQ(HeaderPixels(*alternative, column), expected);
            // Without this check the test would pass even if the switch changed nothing and both
            // pages bore the alternative text.
            EXPECT_NE(HeaderPixels(*plain, column), expected);
        }
        // Column 5 is in none of the three lists above, so it serves as the control that must not
        // change.
        EXPECT_EQ(HeaderPixels(*alternative, 5), HeaderPixels(*plain, 5)) << "the other headers stay";
    }
}

TEST_F(LedgerUnitStatsPagesTest, ClicksShowTheUnitOrTheDueRedeploymentAndIgnoreTheRest)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CDivision* mapped = nullptr;
    // Takes the first division of the first land unit that has one; the loop ends as soon as it is
    // found.
    for (auto* n = human->units.head; n && !mapped; n = n->next)
        if (n->value->IsLandUnit() && n->value->divisions.head)
            mapped = n->value->divisions.head->value;
    ASSERT_NE(mapped, nullptr) << "the sample gives the player an army";
    auto* due = AddPoolDivision<CLandDivision>(human, SortedLandDivisionTypes[0], "Due");
    // A redeployment counts as due when it has a target and its date has come. Later has the
    // target but a date three days ahead, and Aimless has no target set.
    due->redeploy_target = 1;
    due->date = Today();
    auto* later = AddPoolDivision<CLandDivision>(human, SortedLandDivisionTypes[0], "Later");
    later->redeploy_target = 1;
    later->date = Today();
    later->date.AddDays(3);
    auto* aimless = AddPoolDivision<CLandDivision>(human, SortedLandDivisionTypes[0], "Aimless");
    auto* gone = AddPoolDivision<CLandDivision>(human, SortedLandDivisionTypes[0], "Gone");

    CLedgerArmyStatsPage page;
    page.Fill();
    // The page was filled while Gone was still in the pool, so its row now carries the id of a
    // division that no longer exists. Removing it before the delete keeps a dangling pointer out
    // of the pool.
    human->division_pool.Remove(gone);
    delete gone;

    // Page 0 is the known starting state. The clicks that must do nothing come first, while any
    // change from 0 still shows.
    human->ShowSidebarWindow(0);
    for (CDivision* d : {later, aimless}) {
        // The row has to exist, so that an unchanged sidebar is the click's decision and not the
        // result of a missing row.
        ASSERT_NE(RowOf(page, d->GetId()), nullptr);
        page.OnRowClicked(RowOf(page, d->GetId()));
        EXPECT_EQ(human->sidebar_page, 0u) << d->name;
    }
    // Gone's object is deleted and can't be asked for its id, so its row is found by the text of
    // its first cell.
    for (auto* n = page.list->head; n; n = n->next)
        if (static_cast<CLedgerRow*>(n->value)->FirstText() == std::string("%000Gone"))
            page.OnRowClicked(static_cast<CLedgerRow*>(n->value));
    EXPECT_EQ(human->sidebar_page, 0u) << "a vanished division";

    page.OnRowClicked(RowOf(page, due->GetId()));
    EXPECT_EQ(human->sidebar_page, 19u);
    // The division lands in the second selection, while the first one must be empty for a division
    // that stands in the pool and not on the map.
    EXPECT_EQ(human->second_selected_id, due->GetId());
    EXPECT_TRUE(human->selected_id.IsNull());

    page.OnRowClicked(RowOf(page, mapped->GetId()));
    EXPECT_EQ(human->sidebar_page, 21u);
    EXPECT_EQ(human->second_selected_id, mapped->GetId());
}

}  // namespace
