// The province list, the sea zone and the deploy pages as a player reaches them in the sample:
// the list's sorts and rows, a sea click's page with its units and neighbours, and the deploy
// page's new units formed by a map click.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/ObjectRegistry.h"
#include "core/Point.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTags.h"
#include "database/MiscConstants.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "map/Province.h"
#include "database/GlobalData.h"
#include "map/WorldMap.h"
#include "ui/Button.h"
#include "units/Division.h"
#include "units/Unit.h"
#include "windows/WindowsFixture.h"
#include "windows/province/DeployWindow.h"
#include "windows/province/ProvinceListWindow.h"
#include "windows/province/SeaZoneWindow.h"
#include "windows/units/PopupMenu.h"
#include "windows/units/ProvinceGroupRows.h"
#include "windows/units/UnitRow.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "net/DirectPlaySession.h"
#include "support/NetworkIntake.h"
#include "support/SentMessages.h"

namespace {

/** Per request type a client sent: whether the host takes it from its own player and from another. */
struct CIntakeVerdict {
    uint16_t type;
    bool fromOwn, fromOther;
};
// JudgeRouted receives nothing but the event, so the two countries to judge for, the host's
// session and the collected results are kept here. The test sets them before it installs the
// observer.
std::vector<CIntakeVerdict> Verdicts;
int32_t VerdictOwn = 0, VerdictOther = 0;
CDirectPlaySession* HostSession = nullptr;

/** Judged by the host's intake: the client's session steps aside meanwhile. */
void JudgeRouted(const CKVEvent& event)
{
    // Events addressed to the system receiver get no verdict, which keeps them out of the set of
    // types the test compares at the end.
    if (event.GetReceiver() == kSystemReceiverId)
        return;
    CDirectPlaySession* client = DirectPlaySession;
    DirectPlaySession = HostSession;
    // Each event is put to the intake twice, once as if sent by the player's own country and once
    // as if by the other.
    Verdicts.push_back({event.GetType(), qvtest::IntakeTakes(event, VerdictOwn), qvtest::IntakeTakes(event, VerdictOther)});
    DirectPlaySession = client;
}

// Drives the sidebar pages by clicks and mouse moves on a started sample and reads the page
// objects back. The helpers change the running game: ScreenPointOf scrolls the map, and
// PickPoolDivisions adds to both the pool and the selection.
class ProvincePagesTest : public qvtest::WindowsFixture {
protected:
    void TearDown() override
    {
        // Tests write the land group size into the global constants. The saved value is a member
        // initialised when the fixture is built, before the test body can change it.
        GlobalData.misc.mod[9] = saved_land_group;
        WindowsFixture::TearDown();
    }
    // Opens the list through its interface button and then moves the mouse away from it. The
    // result is null when another kind of page is shown, so callers check it first.
    CProvinceListWindow* OpenList(CHumanCountry* human)
    {
        ClickInterfaceButton(human, BUTTON_VIEW_PROVINCES);
        MoveMouseTo(600, 650);
        return dynamic_cast<CProvinceListWindow*>(ShownPage(human));
    }
    // A copy of the ids in list order, which stays as it is when a test later changes the
    // country's own list.
    static std::vector<uint32_t> Controlled(CHumanCountry* human)
    {
        std::vector<uint32_t> ids;
        for (auto* n = human->controlled_provinces.head; n; n = n->next)
            ids.push_back(n->value);
        return ids;
    }
    /** A screen point of the province on the open map, centred there first. */
    static bool ScreenPointOf(int32_t province, CPoint* out)
    {
        const CProvince* p = GetProvince(uint32_t(province));
        CenterMapView(p->center_position[0], p->center_position[1]);
        // The view has just moved, so the map is redrawn over two turns before the position is
        // converted.
        InvalidateMap();
        Turns(2);
        // False when the centre cannot be converted, lies outside the open map, or belongs to
        // another province at that very point, as with a province whose centre falls outside its
        // own shape.
        return MapToScreenPosition(p->center_position[0], p->center_position[1], out) && OnTheOpenMap(out->x, out->y) &&
               GetProvinceIdAt(p->center_position[0], p->center_position[1]) == province;
    }
    /** Seven infantry divisions waiting in the player's pool, picked together. */
    static std::vector<CDivision*> PickPoolDivisions(CHumanCountry* human, int32_t n)
    {
        std::vector<CDivision*> picked;
        for (int32_t i = 0; i < n; ++i) {
            auto* d = new CDivision;
            d->SetId(NewDynamicId());
            d->base_type = 0;
            d->type = 0;
            d->country_id = human->GetIndex();
            d->name = "Pool Division " + std::to_string(i + 1);
            // The pool takes the pointer and the selection the id. A test that wants a division
            // gone has to take it out of both before deleting it.
            human->division_pool.AddTail(d);
            // Picks are appended to whatever is already selected; the list is not cleared first.
            human->GetSelectionList()->AddTail(d->GetId());
            picked.push_back(d);
        }
        return picked;
    }
    /** The player's land units standing in the province, by their division counts. */
    static std::multiset<int32_t> ArmiesIn(CHumanCountry* human, int32_t province)
    {
        // A multiset, since two armies of three divisions have to count as two entries.
        std::multiset<int32_t> sizes;
        for (auto* n = human->units.head; n; n = n->next)
            if (n->value->province == uint32_t(province) && !n->value->IsNavalUnit() && !n->value->IsAirUnit())
                sizes.insert(n->value->divisions.GetCount());
        return sizes;
    }
    float saved_land_group = GlobalData.misc.mod[9];
};

TEST_F(ProvincePagesTest, TheListSortsByFoldedNameByCombatFirstAndByIndustryKeepingTheListOrder)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CProvinceListWindow* page = OpenList(human);
    ASSERT_NE(page, nullptr) << "the provinces button shows page 9";
    EXPECT_EQ(human->sidebar_page, 9u);
    const std::vector<uint32_t> controlled = Controlled(human);
    ASSERT_GE(controlled.size(), 5u);
    std::vector<uint32_t> listed = page->ListedProvinces();
    // Compared without regard to order: each controlled province is listed as often as the country
    // holds it, and nothing else is.
    EXPECT_EQ(std::multiset<uint32_t>(listed.begin(), listed.end()),
              std::multiset<uint32_t>(controlled.begin(), controlled.end()));

    // Case is folded: "apple" before "Berlin", which byte order would turn round.
    CProvince* a = GetProvince(controlled[3]);
    // The later of the two in the controlled list becomes "apple", so leaving the list in its old
    // order would fail the check as well.
    CProvince* b = GetProvince(controlled[1]);
    // Copied into strings, because the names are about to be overwritten and have to be put back.
    const std::string nameA = a->GetName(), nameB = b->GetName();
    a->SetName("apple");
    b->SetName("Berlin");
    ClickAt(page->sort_name->x + 12, page->sort_name->y + 12, true);
    listed = page->ListedProvinces();
    // Captures the list by reference and so searches whatever was last read into it. An id that is
    // missing gives the list's size.
    const auto at = [&](uint32_t id) { return std::find(listed.begin(), listed.end(), id) - listed.begin(); };
    EXPECT_LT(at(a->identifier), at(b->identifier));
    for (size_t i = 1; i < listed.size(); ++i)
        EXPECT_LE(CompareFoldedNames(GetProvince(listed[i - 1])->GetName(), GetProvince(listed[i])->GetName()), 0);
    a->SetName(nameA.c_str());
    b->SetName(nameB.c_str());

    // Combat first: of the first five, the second and the fourth fight.
    CLinkedList<Combat*> fighting;
    // One null entry is enough to make the list non-empty, so no real battle has to be built.
    fighting.AddTail(nullptr);
    GetProvince(controlled[1])->combats = &fighting;
    GetProvince(controlled[3])->combats = &fighting;
    // The mode is set directly and the rows are refilled by hand, without a click on a button.
    page->sort_mode = kSortByCombat;
    page->RefillProvinceRows();
    listed = page->ListedProvinces();
    // The provinces point at a local list, so the pointers are cleared before the next ASSERT
    // could leave the test.
    GetProvince(controlled[1])->combats = nullptr;
    GetProvince(controlled[3])->combats = nullptr;
    fighting.RemoveAll();
    ASSERT_EQ(listed.size(), controlled.size());
    // Both groups keep their controlled order: the fighting 1 and 3 come first, then 0, 2 and 4.
    EXPECT_EQ(std::vector<uint32_t>(listed.begin(), listed.begin() + 5),
              (std::vector<uint32_t>{controlled[1], controlled[3], controlled[0], controlled[2], controlled[4]}));

    // Industry, descending; equal industries keep the controlled list's order.
    ClickAt(page->sort_industry->x + 12, page->sort_industry->y + 12, true);
    EXPECT_EQ(page->sort_mode, kSortByIndustry);
    listed = page->ListedProvinces();
    for (size_t i = 1; i < listed.size(); ++i) {
        const float before = GetProvince(listed[i - 1])->GetIndustrySize(), after = GetProvince(listed[i])->GetIndustrySize();
        EXPECT_GE(before, after);
        if (before == after) {
            // Comparing the two iterators compares positions in the controlled list, which fails
            // if the sort swaps equal entries.
            EXPECT_LT(std::find(controlled.begin(), controlled.end(), listed[i - 1]),
                      std::find(controlled.begin(), controlled.end(), listed[i]));
        }
    }
}

TEST_F(ProvincePagesTest, AListRowShowsItsProvinceAndAnswersItsTooltips)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CProvinceListWindow* page = OpenList(human);
    ASSERT_NE(page, nullptr);
    Turns(1);
    EXPECT_STREQ(page->GetTooltipText1(page->sort_units->x + 12, page->sort_units->y + 12), TextDB.GetText("PRLI_UNIT_IRO"));
    EXPECT_EQ(page->GetTooltipText2(page->sort_units->x + 12, page->sort_units->y + 12), nullptr);
    auto* row = static_cast<CProvinceRow*>(page->list->head->value);
    ASSERT_FALSE(row->compact);
    EXPECT_EQ(row->GetHeight(), 24);
    EXPECT_EQ(row->GetWidth(), 224);
    // Tooltips are found by screen position, so the points are offsets from the row or from its
    // icon: one in the row's right part, one on the owner icon.
    EXPECT_STREQ(page->GetTooltipText1(row->x + 190, row->y + 12), TextDB.GetText("PSL_NODIVS"));
    EXPECT_STREQ(page->GetTooltipText1(row->owner_icon->x + 4, row->owner_icon->y + 10), TextDB.GetText("PSL_OWNED"));
    // Read before the click, because the click leaves the list page that holds the row.
    const int32_t province = row->province;
    ClickAt(row->x + 60, row->y + 12, true);
    EXPECT_EQ(MapSelectedProvince, province);
    EXPECT_EQ(human->sidebar_page, 4u) << "a row leads to its province's page";
}

TEST_F(ProvincePagesTest, ASeaClickShowsTheSeaZoneWithTheOwnFleetsAndItsSeaNeighbours)
{
    CHumanCountry* human = StartSampleAs("U02");
    ASSERT_NE(human, nullptr);
    constexpr int32_t adriatic = 19;
    CPoint at{};
    ASSERT_TRUE(ScreenPointOf(adriatic, &at));
    // Puts another page up first, so that page 1 can only come from the click.
    human->ShowSidebarWindow(0);
    // A point of open sea beside the fleets' pictures: the hit test finds units first.
    bool sea = false;
    // Tries a grid of 21 by 21 points, 4 pixels apart, around the centre. Both loops stop at the
    // first hit, so the changed point is not used as a base for further offsets.
    for (int32_t dy = -40; dy <= 40 && !sea; dy += 4)
        for (int32_t dx = -40; dx <= 40 && !sea; dx += 4)
            if (human->HitTestMap(at.x + dx, at.y + dy) == 11) {
                at = CPoint{at.x + dx, at.y + dy};
                sea = true;
            }
    ASSERT_TRUE(sea);
    ClickAt(at.x, at.y, true);
    MoveMouseTo(600, 650);
    ASSERT_EQ(human->sidebar_page, 1u) << "a sea click shows page 1";
    auto* page = dynamic_cast<CSeaZoneWindow*>(ShownPage(human));
    ASSERT_NE(page, nullptr);
    int32_t own = 0, foreign = 0;
    // The condition picks which of the two counters is raised, so each unit in the zone is counted
    // once.
    for (auto* n = GetProvince(adriatic)->units.head; n; n = n->next)
        (n->value->GetOwner() == human ? own : foreign) += 1;
    ASSERT_GT(own, 0) << "the sample's fleets of U02 are at sea in the Adriatic";
    EXPECT_EQ(page->units->GetCount(), own) << "only the player's own units are listed";
    ASSERT_GT(page->neighbours->GetCount(), 0);
    EXPECT_LE(page->neighbours->GetCount(), 9);
    // An x of -1000 puts the indicator off the screen, which is how the page hides it.
    EXPECT_EQ(page->strait_indicator->x, -1000) << "the Adriatic is no strait";
    EXPECT_EQ(page->GetTooltipText1(56 + 8, 568 + 8), nullptr);

    // A listed fleet that is destroyed leaves the list at the page's next event.
    CUnit* sunk = static_cast<CUnitRow*>(page->units->head->value)->GetUnit();
    ASSERT_NE(sunk, nullptr);
    // Deleted while its row is still in the list. The mouse move gives the page the event on which
    // it drops that row, and the rows left over must all still find their units.
    delete sunk;
    MoveMouseTo(120, 600);
    EXPECT_EQ(page->units->GetCount(), own - 1);
    for (auto* n = page->units->head; n; n = n->next)
        EXPECT_NE(static_cast<CUnitRow*>(n->value)->GetUnit(), nullptr);
}

TEST_F(ProvincePagesTest, AMapClickGroupsThePickedDivisionsIntoNewArmies)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    // With a group size of 3, seven divisions split into 3, 3 and 1 on a plain click. Shift puts
    // all seven into one army, and Ctrl gives each its own.
    GlobalData.misc.mod[9] = 3;
    // An own province without units that the divisions may go to, on screen.
    int32_t target = 0;
    CPoint at{};
    {
        // One division is picked for the search, so that AdmitsProvince is asked with a selection
        // in place, and it is taken back before the cases begin.
        std::vector<CDivision*> probe = PickPoolDivisions(human, 1);
        // The screen test comes last in the condition because it scrolls the map and runs turns
        // for each province it is asked about.
        for (auto* n = human->controlled_provinces.head; n && !target; n = n->next)
            if (ArmiesIn(human, int32_t(n->value)).empty() && CDeployWindow::AdmitsProvince(human, int32_t(n->value)) &&
                GetProvince(n->value)->units.IsEmpty() && ScreenPointOf(int32_t(n->value), &at))
                target = int32_t(n->value);
        human->GetSelectionList()->RemoveAll();
        // Out of the pool before the delete, so that the pool keeps no pointer to a freed
        // division.
        human->division_pool.Remove(probe[0]);
        delete probe[0];
    }
    ASSERT_NE(target, 0);
    struct Case {
        bool shift, ctrl;
        std::multiset<int32_t> armies;
    };
    const Case cases[] = {
        {false, false, {3, 3, 1}},
        {true, false, {7}},
        {false, true, {1, 1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shift ? "shift" : "") + (c.ctrl ? "ctrl" : ""));
        // The armies of earlier cases stay in the province, so each case looks at what was added
        // since this count.
        const std::multiset<int32_t> before = ArmiesIn(human, target);
        PickPoolDivisions(human, 7);
        human->ShowSidebarWindow(19);
        Turns(1);
        ASSERT_EQ(human->sidebar_page, 19u);
        auto* page = dynamic_cast<CDeployWindow*>(ShownPage(human));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(CurrentMapMode, 5);
        EXPECT_EQ(GetProvince(uint32_t(target))->map_color, 1) << "mode 5 colours an admitted province";
        for (uint32_t foreign : {7u, 8u})
            EXPECT_NE(GetProvince(foreign)->map_color, 1) << foreign;
        // Asked again in each case, since the map may have moved; it also centres the province for
        // the click.
        ASSERT_TRUE(ScreenPointOf(target, &at));
        ClickWith(at.x, at.y, c.shift, c.ctrl);
        Turns(2);
        std::multiset<int32_t> made = ArmiesIn(human, target);
        // Erasing through an iterator removes one army of that size. Erasing by value would remove
        // every equal one, the new armies included.
        for (int32_t size : before)
            made.erase(made.find(size));
        EXPECT_EQ(made, c.armies);
        EXPECT_TRUE(human->GetSelectionList()->IsEmpty());
        EXPECT_EQ(human->sidebar_page, 18u) << "the page returns to the force pool";
        EXPECT_NE(CurrentMapMode, 5) << "leaving restores the map mode";
    }
}

TEST_F(ProvincePagesTest, TheBattleSamplesSevenPoolDivisionsGroupByItsLandGroupSize)
{
    CHumanCountry* human = StartSampleAs("U01", "sample_battles");
    ASSERT_NE(human, nullptr);
    EXPECT_EQ(3.0f, GlobalData.misc.mod[9]) << "the sample's land group size";
    EXPECT_EQ(2.0f, GlobalData.misc.mod[10]);
    EXPECT_EQ(2.0f, GlobalData.misc.mod[11]);
    int32_t waiting = 0;
    for (auto* n = human->division_pool.head; n; n = n->next)
        if (!n->removed && n->value && n->value->type == 0 && !n->value->IsStandAloneBrigade()) {
            human->GetSelectionList()->AddTail(n->value->GetId());
            ++waiting;
        }
    ASSERT_EQ(7, waiting) << "seven infantry divisions wait in U01's pool";
    const DeployGrouping g = CDeployWindow::GroupingFor(waiting, 0, false, false);
    EXPECT_STREQ("DEPLOY_MULTIPLE_UNITS_2", g.key);
    // Seven by threes: 2 armies of 3 divisions and a rest of 1.
    EXPECT_EQ(std::vector<int32_t>({2, 3, 1}), std::vector<int32_t>(g.args, g.args + g.argCount));
    human->ShowSidebarWindow(19);
    Turns(1);
    ASSERT_EQ(19u, human->sidebar_page);
    // The capital takes the click well inside its border and away from its centre, where the
    // counters of U01's units stand.
    const int32_t target = human->GetEffectiveCapitalId();
    ASSERT_TRUE(CDeployWindow::AdmitsProvince(human, target));
    CPoint centre{}, at{};
    ASSERT_TRUE(ScreenPointOf(target, &centre));
    const CProvince* p = GetProvince(uint32_t(target));
    // A point counts as inside when it and its four neighbours 4 map units away all belong to the
    // target, which keeps the click off the border.
    const auto inside = [&](int32_t mx, int32_t my) {
        for (const CPoint d : {CPoint{0, 0}, CPoint{4, 0}, CPoint{-4, 0}, CPoint{0, 4}, CPoint{0, -4}})
            if (GetProvinceIdAt(mx + d.x, my + d.y) != target)
                return false;
        return true;
    };
    int32_t best = 0;
    for (int32_t dy = -80; dy <= 80; dy += 4)
        for (int32_t dx = -80; dx <= 80; dx += 4) {
            const int32_t mx = p->center_position[0] + dx, my = p->center_position[1] + dy;
            CPoint s{};
            if (!inside(mx, my) || !MapToScreenPosition(mx, my, &s) || !OnTheOpenMap(s.x, s.y))
                continue;
            // The squared distance in screen pixels is enough for comparing and needs no root.
            // Since best starts at 0, the centre itself is not taken.
            const int32_t far = (s.x - centre.x) * (s.x - centre.x) + (s.y - centre.y) * (s.y - centre.y);
            if (far > best) {
                best = far;
                at = s;
            }
        }
    // Both sides are squares, so this asks for at least 30 pixels from the centre. It also fails
    // when no point was found at all.
    ASSERT_GE(best, 30 * 30) << "no point of the capital clear of its counters";
    const std::multiset<int32_t> before = ArmiesIn(human, target);
    ClickWith(at.x, at.y, false, false);
    Turns(2);
    std::multiset<int32_t> made = ArmiesIn(human, target);
    for (int32_t size : before)
        if (made.count(size))
            made.erase(made.find(size));
    EXPECT_EQ((std::multiset<int32_t>{3, 3, 1}), made);
}

// The mouse is parked at the same spot before each frame, so that hovering cannot change the
// picture, and one turn draws the page in its new state.
TEST_F(ProvincePagesTest, FramesOfTheListInTwoSortsTheSeaZoneAndTheDeployGrouping)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CProvinceListWindow* page = OpenList(human);
    ASSERT_NE(page, nullptr);
    MoveMouseTo(120, 600);
    Turns(1);
    ExpectWindowFrame("windows-province-list-name.png");
    ClickAt(page->sort_industry->x + 12, page->sort_industry->y + 12, true);
    MoveMouseTo(120, 600);
    Turns(1);
    ExpectWindowFrame("windows-province-list-industry.png");

    // Fixes the group size, so the grouping text in the picture does not depend on the loaded
    // constants.
    GlobalData.misc.mod[9] = 3;
    PickPoolDivisions(human, 7);
    human->ShowSidebarWindow(19);
    MoveMouseTo(120, 600);
    Turns(1);
    ASSERT_EQ(human->sidebar_page, 19u);
    ExpectWindowFrame("windows-deploy-grouping.png");

    // The sea zone is selected directly, without searching the map for a point to click.
    SetSelectedProvince(19);
    human->ShowSidebarWindow(1);
    MoveMouseTo(120, 600);
    Turns(1);
    ExpectWindowFrame("windows-sea-zone.png");
}

TEST_F(ProvincePagesTest, TheDeployOrdersAreRefusedFromAnotherCountrysPlayer)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    GlobalData.misc.mod[9] = 3;
    PickPoolDivisions(human, 2);
    human->ShowSidebarWindow(19);
    Turns(1);
    const int32_t capital = human->GetEffectiveCapitalId();
    ASSERT_TRUE(CDeployWindow::AdmitsProvince(human, capital));

    qvtest::CSentMessagesSession client;
    client.isOpen = 1;
    client.isHost = 0;
    CDirectPlaySession* saved = DirectPlaySession;
    // Has to be kept before the client takes its place: JudgeRouted puts this session back while
    // the intake judges, then returns to the client.
    HostSession = saved;
    DirectPlaySession = &client;
    VerdictOwn = int32_t(human->GetIndex());
    VerdictOther = int32_t(GetCountryIdByTag("U01"));
    Verdicts.clear();
    RouteObserver = JudgeRouted;
    auto* page = dynamic_cast<CDeployWindow*>(ShownPage(human));
    ASSERT_NE(page, nullptr);
    // The map click's new army and its two divisions, then an item's deployment into the capital.
    const CObjectId item{4712, 4001};
    human->SendDeployDevelopment(item, kNullId, nullptr, uint32_t(capital));
    CLinkedList<CObjectId>* picked = human->GetSelectionList();
    ASSERT_EQ(picked->GetCount(), 2);
    const CObjectId army = NewDynamicId();
    // The army is announced under a fresh id before any division names it, the order in which a
    // receiver needs them.
    human->SendCreateArmy(army, uint32_t(capital), kNullId, "");
    for (auto* n = picked->head; n; n = n->next)
        human->SendAddDivision(army, n->value);
    // The observer goes first and the session after it, so later events are not judged and no more
    // are sent through the client.
    RouteObserver = nullptr;
    DirectPlaySession = saved;

    // The two division orders collapse into one entry. Comparing the set at the end also catches
    // the case where nothing was routed and the loop above had nothing to check.
    std::set<uint16_t> types;
    for (const CIntakeVerdict& v : Verdicts) {
        SCOPED_TRACE(v.type);
        types.insert(v.type);
        // A new unit's order needs a running network game on the host; the item's order is taken
        // from the own player here already.
        if (v.type == _CKVEVT_DEPLOY_DEVELOPMENT_) {
            EXPECT_TRUE(v.fromOwn);
        }
        EXPECT_FALSE(v.fromOther) << "another country's player may not order for U00";
    }
    EXPECT_EQ(types, (std::set<uint16_t>{_CKVEVT_DEPLOY_DEVELOPMENT_, _CKVEVT_CREATE_ARMY_, _CKVEVT_ADD_DIVISION_}));
}

TEST_F(ProvincePagesTest, OkWaitsForAChosenUnitAndPutsTheDivisionIntoIt)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    std::vector<CDivision*> pool = PickPoolDivisions(human, 1);
    // The division is handed over as the second selected id with the picked list left empty, so
    // the page offers units to choose from.
    human->GetSelectionList()->RemoveAll();
    human->SetSecondSelectedId(pool[0]->GetId());
    human->ShowSidebarWindow(19);
    MoveMouseTo(120, 600);
    ASSERT_EQ(human->sidebar_page, 19u);
    auto* page = dynamic_cast<CDeployWindow*>(ShownPage(human));
    ASSERT_NE(page, nullptr);
    ASSERT_GT(page->targets->GetCount(), 0) << "the player's armies may take the division";
    EXPECT_FALSE(page->targets_are_divisions);
    for (auto* n = page->targets->head; n; n = n->next) {
        CUnit* unit = static_cast<CDeployRow*>(n->value)->GetUnit();
        ASSERT_NE(unit, nullptr);
        EXPECT_FALSE(unit->IsNavalUnit() || unit->IsAirUnit()) << "a land division goes to land units only";
    }
    EXPECT_TRUE(page->ok_button->disabled) << "no row chosen yet";
    // OK pressed before a choice sends nothing.
    ClickAt(page->ok_button->x + 20, page->ok_button->y + 8, true);
    EXPECT_EQ(human->sidebar_page, 19u);
    EXPECT_EQ(pool[0]->unit, nullptr);

    auto* row = static_cast<CDeployRow*>(page->targets->head->value);
    CUnit* army = row->GetUnit();
    // The army already holds divisions, so the result is checked as one more than this count.
    const int32_t before = army->divisions.GetCount();
    ClickAt(row->x + 100, row->y + 25, true);
    EXPECT_EQ(page->targets->chosen, row);
    EXPECT_TRUE(row->selected);
    // Gives the page an event after the choice, before the button's state is read.
    MoveMouseTo(120, 600);
    EXPECT_FALSE(page->ok_button->disabled);
    ClickAt(page->ok_button->x + 20, page->ok_button->y + 8, true);
    Turns(2);
    EXPECT_EQ(pool[0]->unit, army) << "OK puts the division into the chosen army";
    EXPECT_EQ(army->divisions.GetCount(), before + 1);
    EXPECT_EQ(human->sidebar_page, 18u);
}

TEST_F(ProvincePagesTest, ALostProvinceStaysListedUntilThePageIsShownAgain)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CProvinceListWindow* page = OpenList(human);
    ASSERT_NE(page, nullptr);
    // The head is taken so that AddHead at the end restores the list exactly as it was.
    const uint32_t lost = human->controlled_provinces.head->value;
    human->controlled_provinces.Remove(lost);
    Turns(2);
    std::vector<uint32_t> listed = page->ListedProvinces();
    EXPECT_NE(std::find(listed.begin(), listed.end(), lost), listed.end()) << "the rows are read when built";
    // Showing the page again rebuilds the rows of the same page object, so the pointer is still
    // used afterwards.
    human->ShowSidebarWindow(9);
    listed = page->ListedProvinces();
    EXPECT_EQ(std::find(listed.begin(), listed.end(), lost), listed.end());
    human->controlled_provinces.AddHead(lost);
}

TEST_F(ProvincePagesTest, ABrigadeListsDivisionsAndAMapClickThenDoesNothing)
{
    CHumanCountry* human = StartSampleAs("U02");
    ASSERT_NE(human, nullptr);
    // The sample's engineer brigade waiting in U02's pool for the 1st Czech Division.
    auto* brigade = dynamic_cast<CDivision*>(FindDynamicObject(CObjectId{4712, 2203}));
    ASSERT_NE(brigade, nullptr);
    ASSERT_TRUE(brigade->IsStandAloneBrigade());
    // A stand-alone brigade as the second selected id switches the target rows from units to
    // divisions.
    human->SetSecondSelectedId(brigade->GetId());
    human->ShowSidebarWindow(19);
    MoveMouseTo(120, 600);
    auto* page = dynamic_cast<CDeployWindow*>(ShownPage(human));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->targets_are_divisions);
    ASSERT_GT(page->targets->GetCount(), 0);
    for (auto* n = page->targets->head; n; n = n->next)
        EXPECT_NE(static_cast<CDeployRow*>(n->value)->GetDivision(), nullptr) << "division rows only";
    const int32_t capital = human->GetEffectiveCapitalId();
    CPoint at{};
    ASSERT_TRUE(ScreenPointOf(capital, &at));
    const std::multiset<int32_t> before = ArmiesIn(human, capital);
    ClickAt(at.x, at.y, true);
    Turns(2);
    // Neither the page, the armies in the capital nor the brigade may change, so a click on an own
    // province is no way to place a brigade.
    EXPECT_EQ(human->sidebar_page, 19u) << "the click on the map does nothing";
    EXPECT_EQ(ArmiesIn(human, capital), before);
    EXPECT_EQ(brigade->unit, nullptr);
}

TEST_F(ProvincePagesTest, ASortButtonKeepsTheListScrolledHalfWay)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    // Each province listed four times: more rows than the list shows.
    const std::vector<uint32_t> controlled = Controlled(human);
    // Walks the copy, since appending to the list being walked would never reach its end. Three
    // more rounds make four entries for each province.
    for (int32_t copy = 0; copy < 3; ++copy)
        for (uint32_t id : controlled)
            human->controlled_provinces.AddTail(id);
    CProvinceListWindow* page = OpenList(human);
    ASSERT_NE(page, nullptr);
    ASSERT_GT(page->list->GetContentHeight(), page->list->height);
    page->list->ScrollToRatio(0.5f);
    const float halfWay = page->list->GetScrollRatio();
    // Makes sure the list really moved; at the very top, a list that loses its position would pass
    // unnoticed.
    ASSERT_GT(halfWay, 0.2f);
    ClickAt(page->sort_industry->x + 12, page->sort_industry->y + 12, true);
    EXPECT_EQ(page->sort_mode, kSortByIndustry);
    // The ratio is compared with a small tolerance, because the rows are rebuilt in a new order by
    // the click.
    EXPECT_NEAR(page->list->GetScrollRatio(), halfWay, 0.05f);
    // The extra entries were added at the tail, so that many tail nodes are taken off. Removal by
    // value would not do, as each id stands in the list several times.
    for (int32_t extra = 0; extra < 3 * int32_t(controlled.size()); ++extra)
        human->controlled_provinces.RemoveNode(human->controlled_provinces.tail);
}

}  // namespace
