// The force pages over the battles sample's own forces: the armies carried by a fleet and by air
// transports centre the map on their carriers, the locked division's mark, the brigade cells of a
// model-0 brigade and of a division without one, and which leaders the category pages list.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/ObjectRegistry.h"
#include "database/UnitDatabase.h"
#include "gamescreen/HumanCountry.h"
#include "ledger/LedgerWindow.h"
#include "ledger/forces/LedgerLeaderPages.h"
#include "ledger/forces/LedgerUnitListPages.h"
#include "ledger/forces/LedgerUnitStatsPages.h"
#include "ledger/table/LedgerCells.h"
#include "ledger/table/LedgerTablePage.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "ui/ListBox.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/Unit.h"
#include "windows/WindowsFixture.h"

namespace {

// The sample's objects used here share the first id part 4712 and differ only in the second, so
// 2005 stands for the pair 4712 and 2005.
CObjectId SampleId(uint32_t id) { return CObjectId(4712, id); }

// Start has to run first in each test, since the player and the book are null until then. After
// that the pages are filled and clicked directly, without opening the ledger in the sidebar.
class LedgerForcesSampleTest : public qvtest::WindowsFixture {
protected:
    void Start(const char* tag)
    {
        // A failed assertion leaves only this helper. Callers wrap it in ASSERT_NO_FATAL_FAILURE,
        // or they would carry on with null pointers.
        human = StartSampleAs(tag, "sample_battles");
        ASSERT_NE(human, nullptr);
        book = dynamic_cast<CLedgerWindow*>(human->GetHumanLedger());
        ASSERT_NE(book, nullptr);
        // These tests never open the ledger, so its pages may not be built yet. The flag keeps
        // them from being built a second time.
        if (!book->pagesBuilt)
            book->BuildPages();
    }
    /** The brigade cell of the first slot as the page words it. */
    static std::string BrigadeText(const CDivision& d)
    {
        // Models are stored from 0 and worded from 1, so model 0 gives the brigade's short name
        // followed by " - 1". This is meant for a first slot that holds a brigade.
        return std::string(LedgerText(GetBrigadeTypeShortName(d.brigade_types[0]))) + " - " +
               std::to_string(d.brigade_models[0] + 1);
    }
    CLedgerTablePage* Filled(int32_t index)
    {
        // An index that holds no table page gives null. RowOf accepts that null and Cell accepts
        // the null row, so chained calls end in a readable mismatch. Clearing first makes each
        // call show the forces as they are now.
        auto* page = dynamic_cast<CLedgerTablePage*>(book->GetPage(index));
        if (page) {
            page->Clear();
            page->Fill();
        }
        return page;
    }
    static CLedgerRow* RowOf(const CLedgerTablePage* page, const CObjectId& key)
    {
        for (auto* n = page && page->list ? page->list->head : nullptr; n; n = n->next)
            if (auto* row = static_cast<CLedgerRow*>(n->value); row->key == key)
                return row;
        return nullptr;
    }
    // The text for a missing row differs from an empty string, so a check for an empty cell also
    // proves that the row is there.
    static std::string Cell(const CLedgerRow* row, int32_t i) { return row ? row->cells.Get(i)->Body() : "<no row>"; }
    static std::pair<int32_t, int32_t> CentreFor(const CProvince* p)
    {
        CenterMapView(p->center_position[0], p->center_position[1]);
        return {MapCenterX, MapCenterY};
    }

    CHumanCountry* human = nullptr;
    CLedgerWindow* book = nullptr;
};

TEST_F(LedgerForcesSampleTest, CarriedArmiesCentreTheMapOnTheirCarriers)
{
    ASSERT_NO_FATAL_FAILURE(Start("U00"));
    auto* marines = dynamic_cast<CDivision*>(FindDynamicObject(SampleId(2005)));
    auto* paratroops = dynamic_cast<CDivision*>(FindDynamicObject(SampleId(2951)));
    ASSERT_NE(marines, nullptr);
    ASSERT_NE(paratroops, nullptr);
    // The unit and the carrier are tested before the carrier is asked for its branch. These links
    // come from the sample and are only read here, so nothing needs restoring.
    ASSERT_TRUE(marines->unit && marines->unit->carrier && marines->unit->carrier->IsNavalUnit())
        << "the Marine Corps starts aboard the Baltic Fleet";
    ASSERT_TRUE(paratroops->unit && paratroops->unit->carrier && paratroops->unit->carrier->IsAirUnit())
        << "the Air Landing Group starts in the air transports";
    // Both centres are worked out before the loop because CentreFor moves the map.
    const auto atFleet = CentreFor(marines->unit->carrier->GetProvince());
    const auto atWing = CentreFor(paratroops->unit->carrier->GetProvince());

    // Page 11 holds the army statistics and page 17 the army list. Each division is clicked on
    // both, as the two pages must behave alike.
    const struct {
        const char* name;
        int32_t page;
        CDivision* division;
        std::pair<int32_t, int32_t> centre;
    } cases[] = {
        {"statistics, aboard a fleet", 11, marines, atFleet},
        {"statistics, carried by air", 11, paratroops, atWing},
        {"list, aboard a fleet", 17, marines, atFleet},
        {"list, carried by air", 17, paratroops, atWing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CLedgerTablePage* page = Filled(c.page);
        // The page needs no check of its own: a null page gives a null row, and the assertion
        // below stops the test before the page is used.
        CLedgerRow* row = RowOf(page, c.division->GetId());
        ASSERT_NE(row, nullptr) << "a carried army's division is listed";
        human->ShowSidebarWindow(0);
        // The map is moved off the carrier again, since two cases in the table share each centre
        // and a click that did nothing could otherwise pass.
        CenterMapView(0, 0);
        page->OnRowClicked(row);
        EXPECT_EQ(std::make_pair(MapCenterX, MapCenterY), c.centre);
        EXPECT_EQ(human->sidebar_page, 21u);
        EXPECT_EQ(human->second_selected_id, c.division->GetId());
    }
    human->ShowSidebarWindow(0);
}

TEST_F(LedgerForcesSampleTest, TheLockMarkAndTheBrigadeCells)
{
    ASSERT_NO_FATAL_FAILURE(Start("U00"));
    auto* locked = dynamic_cast<CDivision*>(FindDynamicObject(SampleId(2952)));
    ASSERT_NE(locked, nullptr);
    ASSERT_TRUE(locked->IsLocked());
    // Model 0 is the edge case: the division has a brigade, yet its stored model is zero, which
    // must not be taken for an empty slot.
    ASSERT_EQ(locked->brigade_models[0], 0);

    // The army list: the mark after the locked division's unit only.
    CLedgerTablePage* list = Filled(17);
    EXPECT_EQ(Cell(RowOf(list, SampleId(2952)), 3), "Home Guard [L]");
    // An unlocked division serves as the control and shows its unit's bare name.
    EXPECT_EQ(Cell(RowOf(list, SampleId(2001)), 3), "1st Army");

    // The statistics: model 0 counts from 1; no brigade, no text.
    CLedgerTablePage* stats = Filled(11);
    for (uint32_t id : {2952u, 2001u, 2002u}) {
        SCOPED_TRACE(id);
        auto* d = dynamic_cast<CDivision*>(FindDynamicObject(SampleId(id)));
        ASSERT_NE(d, nullptr);
        // A type of 0 marks an empty brigade slot, so the type is checked before the model is
        // given any meaning.
        ASSERT_NE(d->brigade_types[0], 0);
        ASSERT_EQ(d->brigade_models[0], 0);
        EXPECT_EQ(Cell(RowOf(stats, d->GetId()), 3), BrigadeText(*d));
    }
    auto* bare = dynamic_cast<CDivision*>(FindDynamicObject(SampleId(2003)));
    ASSERT_TRUE(bare && bare->brigade_types[0] == 0);
    EXPECT_EQ(Cell(RowOf(stats, bare->GetId()), 3), "") << "a division without a brigade";

    // A locked ship keeps its fleet's name bare.
    auto* ship = dynamic_cast<CDivision*>(FindDynamicObject(SampleId(2004)));
    ASSERT_NE(ship, nullptr);
    // The flag is set before page 18 is filled, since the cell text is made during the fill, and
    // it is cleared again straight after the check.
    ship->flags[kFlagLocked] = 1;
    EXPECT_EQ(Cell(RowOf(Filled(18), ship->GetId()), 3), "Baltic Fleet");
    ship->flags[kFlagLocked] = 0;
}

TEST_F(LedgerForcesSampleTest, LeadersStartingLaterOrKilledAreListedOnlyWhileTheyCommand)
{
    ASSERT_NO_FATAL_FAILURE(Start("U01"));
    CLeader* later = FindLeaderById(CObjectId(kKindLeader, 5951));
    CLeader* colonel = FindLeaderById(CObjectId(kKindLeader, 5952));
    CLeader* killed = FindLeaderById(CObjectId(kKindLeader, 5959));
    CLeader* commodore = FindLeaderById(CObjectId(kKindLeader, 5958));
    ASSERT_TRUE(later && colonel && killed && commodore);
    ASSERT_EQ(later->startyear, 1937) << "the corps general starts a year after the sample";
    ASSERT_TRUE(killed->dormant) << "the air cadet is marked killed";
    // None of the four commands a unit at first, so whether each is listed depends on the start
    // year and the killed mark alone.
    for (CLeader* l : {later, colonel, killed, commodore})
        ASSERT_EQ(l->unit, nullptr) << l->name;

    // The colonel and, on the air page, the commodore are the controls: they show that the pages
    // do list idle leaders, so the two absences mean something.
    CLedgerTablePage* army = Filled(14);
    EXPECT_EQ(RowOf(army, later->GetId()), nullptr);
    EXPECT_NE(RowOf(army, colonel->GetId()), nullptr);
    CLedgerTablePage* air = Filled(16);
    EXPECT_EQ(RowOf(air, killed->GetId()), nullptr);
    EXPECT_NE(RowOf(air, commodore->GetId()), nullptr);

    // Given a unit, each is listed through it with the unit's name, the air cadet on the air
    // leaders' page though the unit is an army.
    CUnit* armyUnit = nullptr;
    // A unit without a leader is chosen, so clearing its leader after each case returns it to its
    // starting state.
    for (auto* n = human->units.head; n && !armyUnit; n = n->next)
        if (n->value && n->value->IsLandUnit() && !n->value->leader)
            armyUnit = n->value;
    ASSERT_NE(armyUnit, nullptr);
    const struct {
        CLeader* leader;
        int32_t page;
    } cases[] = {{later, 14}, {killed, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leader->name);
        // Both ends of the link are written directly, and before the refill, because the page is
        // expected to find this leader through the unit.
        armyUnit->leader = c.leader;
        c.leader->unit = armyUnit;
        EXPECT_EQ(Cell(RowOf(Filled(c.page), c.leader->GetId()), 4), armyUnit->GetName());
        armyUnit->leader = nullptr;
        c.leader->unit = nullptr;
        // Filling once more, now without the command, replaces the row that was made while the
        // leader held the unit.
        Filled(c.page);
    }
}

}  // namespace
