// The unit list pages: a map unit's divisions with its name, province and mission, the lock mark of
// the army list only, pool rows with and without a redeployment target, rounding and the carrier cell.
#include <gtest/gtest.h>

#include <string>

#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "engine/GameTimer.h"
#include "country/Country.h"
#include "database/UnitDatabase.h"
#include "gamescreen/HumanCountry.h"
#include "ledger/forces/LedgerUnitListPages.h"
#include "ledger/forces/LedgerUnitStatsPages.h"
#include "ledger/table/LedgerCells.h"
#include "map/Province.h"
#include "ui/ListBox.h"
#include "units/Division.h"
#include "units/Mission.h"
#include "units/MissionTexts.h"
#include "units/Unit.h"
#include "windows/WindowsFixture.h"

namespace {

// One test prepares map units and pool divisions, fills all three pages once, and then reads the
// cells back. All changes to the forces therefore have to come before the fill, except for the
// sorting check at the end, which refills the army page.
class LedgerUnitListPagesTest : public qvtest::WindowsFixture {};

CLedgerRow* ListRowOf(const CLedgerTablePage& page, const CObjectId& key)
{
    for (auto* n = page.list->head; n; n = n->next)
        if (auto* row = static_cast<CLedgerRow*>(n->value); row->key == key)
            return row;
    return nullptr;
}

// A missing row gives a text of its own, so it cannot be mistaken for an empty cell.
std::string ListCell(const CLedgerRow* row, int32_t i) { return row ? row->cells.Get(i)->Body() : "<no row>"; }

TEST_F(LedgerUnitListPagesTest, UnitsAndPoolDivisionsFillTheirBranchList)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CUnit* army = nullptr;
    for (auto* n = human->units.head; n && !army; n = n->next)
        if (n->value->IsLandUnit() && n->value->divisions.head && n->value->GetProvince())
            army = n->value;
    ASSERT_NE(army, nullptr);
    CDivision* locked = army->divisions.head->value;
    // Only the army's first division is locked, so any others it holds show the name without the
    // mark.
    locked->flags[kFlagLocked] = 1;
    // A strength of 99.6 is expected as 100, which tells rounding apart from cutting off the
    // fraction, as that would give 99.
    locked->SetStrength(99.6f);
    // The army on a mission; another land unit without one.
    CUnit* idle = nullptr;
    // This unit is the control for the mission column, whose cell must stay empty.
    for (auto* n = human->units.head; n && !idle; n = n->next)
        if (n->value != army && n->value->IsLandUnit() && n->value->divisions.head &&
            n->value->mission.GetKind() == MISSION_NONE)
            idle = n->value;
    ASSERT_NE(idle, nullptr);
    // The mission is copied by value, because the army's own one is overwritten next.
    const CMission savedMission = army->mission;
    army->mission.Set(MISSION_ATTACK, int32_t(army->GetProvince()->identifier), 50.0f, 1, 1, Today(), Today(), 0, 0,
                      0, 0, 0.0f, 0);
    // The expected text comes from the same function and mission as the unit's. It must not be
    // empty, or the mission column would look the same with and without a mission.
    const std::string missionText = LedgerText(GetMissionStatusText(army->mission, *army));
    ASSERT_NE(missionText, "");

    const auto addPool = [human](CDivision* d, int32_t type, const char* name) {
        // Each pool division needs an id of its own, since the rows are found by id.
        d->SetId(NewDynamicId());
        d->type = type;
        d->base_type = GetDivisionBaseType(uint32_t(type));
        d->name = name;
        human->division_pool.AddTail(d);
        return d;
    };
    CDivision* bound = addPool(new CLandDivision(), SortedLandDivisionTypes[0], "Bound");
    // Province 1 is the redeployment target, so this row names it, while the next division is
    // given no target and leaves those cells empty.
    bound->redeploy_target = 1;
    CDivision* waiting = addPool(new CLandDivision(), SortedLandDivisionTypes[0], "Waiting");
    CDivision* asleep = addPool(new CLandDivision(), SortedLandDivisionTypes[0], "Asleep");
    asleep->flags[kFlagDormant] = 1;
    // The cast is sound because addPool returns the very object it was given, which is created
    // here as a naval division.
    auto* carrier = static_cast<CNavalDivision*>(addPool(new CNavalDivision(), SortedNavalDivisionTypes[0], "Flattop"));
    // The value 1 is what makes the carrier cell say yes. The plain ship beside it is of the same
    // type but leaves the value alone, so the type is not what decides.
    carrier->cag = 1.0f;
    CDivision* plain = addPool(new CNavalDivision(), SortedNavalDivisionTypes[0], "Plain");

    CLedgerArmyListPage armies;
    CLedgerFleetListPage fleets;
    CLedgerAirListPage air;
    EXPECT_EQ(armies.ColumnCount(), 9);
    EXPECT_EQ(fleets.ColumnCount(), 9);
    EXPECT_EQ(air.ColumnCount(), 8);
    armies.Fill();
    fleets.Fill();
    air.Fill();

    // Every division of the army has a row of its own, and each repeats the unit's name, province
    // and mission.
    for (auto* n = army->divisions.head; n; n = n->next) {
        const CLedgerRow* row = ListRowOf(armies, n->value->GetId());
        ASSERT_NE(row, nullptr);
        const std::string unitName = army->GetName();
        EXPECT_EQ(ListCell(row, 3), n->value == locked ? unitName + " [L]" : unitName);
        EXPECT_EQ(ListCell(row, 4), LedgerText(army->GetProvince()->GetName()));
        EXPECT_EQ(ListCell(row, 8), missionText) << "the unit's mission on each of its divisions";
    }
    EXPECT_EQ(ListCell(ListRowOf(armies, idle->divisions.head->value->GetId()), 8), "") << "no mission";
    EXPECT_EQ(ListCell(ListRowOf(armies, locked->GetId()), 5), "100") << "strength 99.6";

    const CLedgerRow* b = ListRowOf(armies, bound->GetId());
    EXPECT_EQ(ListCell(b, 3), TextDB.GetText("EYR_REDPLOYING_TO"));
    EXPECT_EQ(ListCell(b, 4), LedgerText(GetProvince(1)->GetName()));
    // A pool division has no unit to take a mission from, so this column holds the undeployed
    // text, with or without a target.
    EXPECT_EQ(ListCell(b, 8), TextDB.GetText("EYRUNDEPLOYED"));
    const CLedgerRow* w = ListRowOf(armies, waiting->GetId());
    EXPECT_EQ(ListCell(w, 3), "");
    EXPECT_EQ(ListCell(w, 4), "");
    EXPECT_EQ(ListCell(w, 8), TextDB.GetText("EYRUNDEPLOYED"));
    // A dormant division is left out even though it sits in the pool like the others.
    EXPECT_EQ(ListRowOf(armies, asleep->GetId()), nullptr);
    // The pool mixes branches, so each page has to pick its own: the ship is missing from the army
    // and air lists, and the land division from the fleets.
    EXPECT_EQ(ListRowOf(armies, carrier->GetId()), nullptr);

    EXPECT_EQ(ListCell(ListRowOf(fleets, carrier->GetId()), 2), TextDB.GetText("YES"));
    EXPECT_EQ(ListCell(ListRowOf(fleets, plain->GetId()), 2), "");
    EXPECT_EQ(ListRowOf(fleets, waiting->GetId()), nullptr);
    EXPECT_EQ(ListRowOf(air, carrier->GetId()), nullptr);

    army->mission = savedMission;

    // Strength sorts by value, largest first.
    armies.SetSortColumn(5);
    armies.Clear();
    armies.Fill();
    // The start value lies far above the strengths, so the first row passes, and equal neighbours
    // are allowed. Numbers are compared because as text "99" would rank above "100".
    float previous = 1e9f;
    for (auto* n = armies.list->head; n; n = n->next) {
        const float v = static_cast<CLedgerRow*>(n->value)->cells.Get(5)->GetValue();
        EXPECT_LE(v, previous);
        previous = v;
    }
}

}  // namespace
