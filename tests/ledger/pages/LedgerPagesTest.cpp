// The ledger's pages of the world on a small fixture: what each fills, how its cells sort and total,
// who may be seen, and the clicks that leave the ledger.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "combat/BattleHistory.h"
#include "core/CheatSwitches.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/LocalPlayer.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "ledger/LedgerWindow.h"
#include "ledger/pages/LedgerBattlePages.h"
#include "ledger/pages/LedgerEconomyPages.h"
#include "ledger/pages/LedgerForcePages.h"
#include "ledger/pages/LedgerNuclearStrikePage.h"
#include "ledger/pages/LedgerVictoryConvoyPages.h"
#include "map/Building.h"
#include "map/Convoy.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "support/TestProvinces.h"
#include "ui/ListBox.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

// Ids 1 to 7 are the provinces the tests can use; entry 0 exists but gets no terrain. Tests that
// need a province id naming nothing use 9999, far past this count.
constexpr uint32_t kProvinces = 8;

/** The player's screen as far as the pages reach it: a page shown leaves the ledger, which clears
 *  the page it showed, as the book does. */
class CFakeView : public CPlayerView {
public:
    bool ChecksUnit(const CUnit*) const override { return false; }
    bool IsUnitSelectable(const CUnit*) const override { return false; }
    bool IsBoxSelecting() const override { return false; }
    bool LeadsACountry() const override { return true; }
    void UpdateVisibility() override {}
    CPlayerLedger* GetHumanLedger() override { return nullptr; }
    CLinkedList<CObjectId>* GetUnitGroup(int32_t) override { return nullptr; }
    void AddEventToCheck(CScriptedEvent*) override {}
    CLinkedList<CScriptedEvent*>& DecisionList() override { return decisions; }
    bool ValidateDecisions(std::string&) override { return false; }
    uint32_t ShownSidebarPage() const override { return shown; }
    // Records the page number first and then clears the page being left, so a test can read shown
    // after the rows are gone. With leaving null the call only records the number.
    void ShowSidebarWindow(int32_t page) override
    {
        shown = uint32_t(page);
        if (leaving)
            leaving->Clear();
    }
    CLinkedList<CScriptedEvent*> decisions;
    // A start value that the page tested for a successful click (4) differs from. A click that
    // must do nothing is checked by finding 47 still here.
    uint32_t shown = 47;
    // Not owned. A test that sets it puts it back to null before its page goes out of scope, since
    // the view belongs to the fixture and outlives the page.
    CLedgerPage* leaving = nullptr;
};

// Reads one column from top to bottom in the list's present order, so comparing the result with a
// vector checks the texts and the sorting together. The total row is held apart from the list and
// does not appear here.
std::vector<std::string> Column(const CLedgerTablePage& page, int32_t column)
{
    std::vector<std::string> out;
    for (auto* n = page.list->head; n; n = n->next)
        out.emplace_back(static_cast<CLedgerRow*>(n->value)->cells.Get(column)->Body());
    return out;
}

/** The whole texts: a losses cell carries no colour prefix. */
std::vector<std::string> Texts(const CLedgerTablePage& page, int32_t column)
{
    std::vector<std::string> out;
    for (auto* n = page.list->head; n; n = n->next)
        out.emplace_back(static_cast<CLedgerRow*>(n->value)->cells.Get(column)->text);
    return out;
}

// Counts row down while walking the list: for row 1 the first node sees 1 and the second sees 0
// and is returned. A row past the end gives null, which the callers do not test, so the number of
// rows should be asserted before a cell is used.
const CLedgerCell* Cell(const CLedgerTablePage& page, int32_t row, int32_t column)
{
    for (auto* n = page.list->head; n; n = n->next)
        if (row-- == 0)
            return static_cast<CLedgerRow*>(n->value)->cells.Get(column);
    return nullptr;
}

// Counts the list only, so a page filled from nothing has 0 rows and may still have a total row.
int32_t Rows(const CLedgerTablePage& page) { return page.list->GetCount(); }

class LedgerPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The registries are reset before anything that carries an id is made, and TearDown frees
        // them as its last step, after those objects are gone.
        ResetObjectRegistries(CObjectId(), 0);
        provinces = qvtest::InstallTestProvinces(kProvinces);
        for (uint32_t i = 1; i < kProvinces; ++i)
            provinces[i].terrain = 1;
        // Six countries exist, which is the row count expected wherever every country is listed.
        // Ids such as 200 or 9999 have no country behind them, and the tests use that for annexed
        // or damaged entries.
        for (uint32_t id : {1u, 2u, 3u, 4u, 5u, 6u}) {
            CountryTable[id] = new CCountry(id);
        }
        player = CountryTable[1];
        SetLocalPlayer(player, &view);
        cheatNoFog = 0;
    }
    void TearDown() override
    {
        // The local player and the view are detached before the objects they refer to are torn
        // down.
        SetLocalPlayer(nullptr, nullptr);
        // A unit deletes its divisions; these are the test's to delete.
        for (CUnit* u : units) {
            u->divisions.RemoveAll();
            delete u;
        }
        for (CDivision* d : divisions)
            delete d;
        // At this point the lists still hold pointers to units and divisions deleted just above.
        // They are emptied before the test world is removed; the convoys are unlinked here first
        // and deleted after.
        for (uint32_t id = 0; id < uint32_t(kCountryTableSize); ++id)
            if (CountryTable[id]) {
                CountryTable[id]->units.RemoveAll();
                CountryTable[id]->division_pool.RemoveAll();
                CountryTable[id]->convoys.RemoveAll();
            }
        for (CConvoy* c : convoys)
            delete c;
        qvtest::RemoveTestWorld(provinces, kProvinces);
        // GlobalData outlives each test. Its sunk ship list points at divisions that were deleted
        // above, and strikes or loss counts left in it would turn up as extra rows in the next
        // test.
        GlobalData.sunk_ships.RemoveAll();
        GlobalData.nuked.RemoveAll();
        std::memset(GlobalData.kills, 0, sizeof GlobalData.kills);
        std::memset(GlobalData.losses, 0, sizeof GlobalData.losses);
        // Tests write single switches and values into the constants, so the whole object is
        // replaced by a default one instead of undoing each write.
        GameConstants = CGameConstants();
        cheatNoFog = 0;
        FreeObjectRegistries();
    }
    // With a unit the division joins that unit's list; with null it belongs to no unit, and the
    // caller adds it to the country's division_pool if it should be found there. Either way the
    // fixture's vector keeps the pointer and TearDown deletes it.
    CLandDivision* LandDivision(int32_t type, CUnit* unit, CCountry* owner)
    {
        auto* d = new CLandDivision;
        d->AssignNewId();
        d->type = type;
        d->base_type = 0;
        d->owner = owner;
        d->country_id = owner->GetIndex();
        d->unit = unit;
        if (unit)
            unit->divisions.AddTail(d);
        divisions.push_back(d);
        return d;
    }
    // Uses one number for both type and base_type and puts the ship in no unit. The new id
    // matters: battle records and sunk_by refer to ships by id, not by pointer.
    CNavalDivision* Ship(const char* name, int32_t baseType, CCountry* owner)
    {
        auto* d = new CNavalDivision;
        d->AssignNewId();
        d->name = name;
        d->type = baseType;
        d->base_type = baseType;
        d->owner = owner;
        d->country_id = owner->GetIndex();
        divisions.push_back(d);
        return d;
    }

    CProvince* provinces = nullptr;
    CCountry* player = nullptr;
    CFakeView view;
    // These three vectors are what TearDown deletes. Whatever a test makes with new and hangs on a
    // country must be entered here too, because the country's own lists are emptied there without
    // deleting their contents.
    std::vector<CDivision*> divisions;
    std::vector<CUnit*> units;
    std::vector<CConvoy*> convoys;
};

TEST_F(LedgerPagesTest, ProvinceCellsTruncateFortsKeepAntiAirAndShowInfrastructureInPercent)
{
    CProvince& p = provinces[3];
    p.SetName("Harbour");
    p.owner = player;
    p.controller = player;
    p.manpower = 7;
    // The sizes are chosen so that truncating and rounding differ: a fort of 2.9 must become 2,
    // while anti-air of 2.9 keeps its value and is only shown as 3.
    qvtest::OwnBuilding(p, kBuildingLandFort).current_size = 2.9f;
    qvtest::OwnBuilding(p, kBuildingCoastalFort).current_size = 1.5f;
    qvtest::OwnBuilding(p, kBuildingAntiAir).current_size = 2.9f;
    qvtest::OwnBuilding(p, kBuildingInfrastructure).current_size = 0.75f;
    qvtest::OwnBuilding(p, kBuildingNuclearReactor).current_size = 1.0f;
    CProvince& q = provinces[4];
    q.SetName("Field");
    q.owner = player;
    // Truncated one by one, the forts give 2 + 1 = 3 in the total row. Adding first would give 2.9
    // + 1.9 = 4.8, so the total tells the two orders apart.
    qvtest::OwnBuilding(q, kBuildingLandFort).current_size = 1.9f;
    qvtest::OwnBuilding(q, kBuildingInfrastructure).current_size = 0.25f;
    // Harbour is added before Field, yet Field is expected on top: the filled page is sorted by
    // name. Row 1 in the checks below is therefore province 3.
    player->owned_provinces.AddTail(3);
    player->owned_provinces.AddTail(4);

    CLedgerProvincePage page;
    ASSERT_EQ(page.ColumnCount(), 16);
    page.Fill();
    ASSERT_EQ(Rows(page), 2);
    EXPECT_EQ(Column(page, 0), (std::vector<std::string>{"Field", "Harbour"}));
    const CLedgerCell* fort = Cell(page, 1, 10);
    EXPECT_FLOAT_EQ(fort->GetValue(), 2.0f);
    EXPECT_STREQ(fort->Body(), "2");
    EXPECT_FLOAT_EQ(Cell(page, 1, 11)->GetValue(), 1.0f);
    const CLedgerCell* aa = Cell(page, 1, 9);
    EXPECT_FLOAT_EQ(aa->GetValue(), 2.9f) << "the AA size stays as it is";
    EXPECT_STREQ(aa->Body(), "3");
    const CLedgerCell* infra = Cell(page, 1, 12);
    EXPECT_FLOAT_EQ(infra->GetValue(), 75.0f);
    // The percent sign is stored with a backslash before it, so the literal needs a doubled
    // backslash. The value behind the text is already scaled, 0.75 becoming 75, and the total
    // averages it: (75 + 25) / 2 = 50.
    EXPECT_STREQ(infra->Body(), "75.0\\%");
    EXPECT_TRUE(infra->IsPercentage());
    EXPECT_STREQ(Cell(page, 1, 6)->Body(), "7");
    // Radar, rocket site, reactor in that order; an unbuilt air or naval base shows 0.
    EXPECT_STREQ(Cell(page, 1, 13)->Body(), "0");
    EXPECT_STREQ(Cell(page, 1, 14)->Body(), "0");
    EXPECT_STREQ(Cell(page, 1, 15)->Body(), "1");
    EXPECT_STREQ(Cell(page, 1, 7)->Body(), "0");
    EXPECT_STREQ(Cell(page, 1, 8)->Body(), "0");
    ASSERT_NE(page.totalRow, nullptr);
    EXPECT_FLOAT_EQ(page.totalRow->cells.Get(10)->GetValue(), 3.0f) << "the truncated forts are summed";
    EXPECT_FLOAT_EQ(page.totalRow->cells.Get(12)->GetValue(), 50.0f) << "infrastructure averages";
    page.Clear();

    // Only the list is emptied; both provinces still name the player as owner. Getting no rows
    // shows that the page goes by owned_provinces and not by the owner field.
    player->owned_provinces.RemoveAll();
    page.Fill();
    EXPECT_EQ(Rows(page), 0);
    EXPECT_NE(page.totalRow, nullptr) << "an empty table keeps its total row";
    page.Clear();
}

TEST_F(LedgerPagesTest, ResourceRowsAreTwelveOrThirteenWithOutgoingFlowsNegative)
{
    // Every line is given at resource index 1, which the page shows in column 2. Trade and convoy
    // outflow are entered as positive amounts and must be turned negative, while the line to the
    // master is entered as -2 and must keep its sign.
    player->SetLine(CCountry::kLineProduction, 1, 10.0f);
    player->SetLine(CCountry::kLineTradeOut, 1, 4.0f);
    player->SetLine(CCountry::kLineConvoyOut, 1, 1.5f);
    player->SetLine(CCountry::kLineToMaster, 1, -2.0f);
    player->oil_usage = 3.0f;
    player->supplies_allied_usage = 1.25f;
    player->daily_expense[0] = 0.5f;
    player->money_on_tech = 2.0f;
    CLedgerResourcePage page;
    ASSERT_EQ(page.ColumnCount(), 7);
    page.Fill();
    EXPECT_EQ(Rows(page), 12);
    ASSERT_NE(page.totalRow, nullptr);
    // The total comes to 10 - 4 - 1.5 - 2 - 0.5 = 2. An outflow added with the wrong sign would
    // move it by twice its amount.
    EXPECT_FLOAT_EQ(page.totalRow->cells.Get(2)->GetValue(), 10.0f - 4.0f - 1.5f - 2.0f - 0.5f);
    EXPECT_FLOAT_EQ(page.totalRow->cells.Get(1)->GetValue(), -3.0f);
    EXPECT_FLOAT_EQ(page.totalRow->cells.Get(5)->GetValue(), -2.0f - player->GetSpyUpkeep()) << "research and spies";
    EXPECT_FLOAT_EQ(page.totalRow->cells.Get(6)->GetValue(), -1.25f) << "the allies' use of supplies";
    page.Clear();

    // Each of the two positions must bring the thirteenth row by itself. Resetting the constants
    // at the start of each round keeps position 54 from still being on when 55 is tried.
    for (int position : {54, 55}) {
        GameConstants = CGameConstants();
        GameConstants.economy.on[position] = 1;
        GameConstants.economy.value[position] = 2.0f;
        page.Fill();
        EXPECT_EQ(Rows(page), 13) << position;
        page.Clear();
    }
}

TEST_F(LedgerPagesTest, VictoryPointsTruncateTheOffPointsAndSplitProvincesByFaction)
{
    for (uint32_t i : {2u, 3u, 5u}) {
        provinces[i].victory_points = int32_t(i);
        player->controlled_provinces.AddTail(i);
    }
    // The country's provinces give 2 + 3 + 5 = 10 points. The 2.7 is cut to 2 before it is added,
    // so the sum is 12 and not 12.7.
    player->base_vp.values[BVPEVENTS] = 2.7f;
    CLedgerVictoryCountryPage countries;
    countries.Fill();
    EXPECT_EQ(Rows(countries), 6) << "every existing country, also those holding nothing";
    bool found = false;
    // The player's row is looked up by its 10 province points, so the check does not depend on
    // where sorting puts it. The found flag keeps the test from passing when no row matches.
    for (int32_t r = 0; r < Rows(countries); ++r)
        if (Cell(countries, r, 1)->GetValue() == 10.0f) {
            EXPECT_FLOAT_EQ(Cell(countries, r, 2)->GetValue(), 2.0f);
            EXPECT_FLOAT_EQ(Cell(countries, r, 3)->GetValue(), 12.0f);
            found = true;
        }
    EXPECT_TRUE(found);
    countries.Clear();

    // Provinces 2 and 5 have both points and a holder and make the two rows, 2 + 5 = 7. Province 3
    // fails for want of a controller and province 6 for want of points.
    provinces[2].controller = player;
    provinces[3].controller = nullptr;  // points but nobody holds it
    provinces[5].controller = CountryTable[4];
    provinces[6].controller = player;  // held, no points
    CLedgerVictoryProvincePage page;
    page.Fill();
    ASSERT_EQ(Rows(page), 2);
    ASSERT_NE(page.totalRow, nullptr);
    EXPECT_FLOAT_EQ(page.totalRow->cells.Get(1)->GetValue(), 7.0f);
    EXPECT_FLOAT_EQ(page.totalRow->cells.Get(6)->GetValue(), 7.0f) << "no alliance: all neutral";
    EXPECT_FLOAT_EQ(page.totalRow->cells.Get(3)->GetValue(), 0.0f);
    page.Clear();
}

TEST_F(LedgerPagesTest, ProvinceClickShowsTheProvincePageAndForgetsTheRow)
{
    for (uint32_t i : {2u, 3u, 4u}) {
        provinces[i].owner = player;
        player->owned_provinces.AddTail(i);
    }
    CLedgerProvincePage page;
    page.SetPosition(512, 128);
    view.leaving = &page;
    page.Fill();
    // Scrolls away from the top so that the page would have a row to come back to. Only then does
    // the empty rememberedText at the end prove that the click dropped it.
    page.list->SetFirstVisibleItem(page.list->head->next);
    auto* row = static_cast<CLedgerRow*>(page.list->head->next->value);
    // Copied before the click, because the row is deleted during OnRowClicked: the fake view
    // clears the page as soon as the province page is shown.
    const uint32_t clicked = row->pageData;
    // The click's row goes with the clear the page change makes: ASan sees any later use of it.
    EXPECT_EQ(page.OnRowClicked(row), 0);
    EXPECT_EQ(view.shown, 4u);
    EXPECT_EQ(MapSelectedProvince, int32_t(clicked));
    EXPECT_EQ(Rows(page), 0);
    EXPECT_EQ(page.rememberedText[0], 0) << "comes back from its first row";
    view.leaving = nullptr;
}

TEST_F(LedgerPagesTest, ConvoyRowsAndAClickOnAVanishedConvoy)
{
    auto* convoy = new CConvoy(player);
    convoy->AssignNewId();
    convoy->start_province = 2;
    // An end province outside the world must leave an empty cell in column 1, while the row itself
    // and its other cells stay.
    convoy->end_province = 9999;  // saved data naming no province
    convoy->transports = 5;
    convoy->escorts = 2;
    convoy->delivered_energy = 4.0f;
    convoy->delivered_supplies = 1.0f;
    convoys.push_back(convoy);
    player->convoys.AddTail(convoy);
    provinces[2].SetName("Port");
    CLedgerConvoyPage page;
    page.Fill();
    ASSERT_EQ(Rows(page), 1);
    EXPECT_EQ(Column(page, 0), std::vector<std::string>{"Port"});
    EXPECT_EQ(Column(page, 1), std::vector<std::string>{""});
    EXPECT_FLOAT_EQ(Cell(page, 0, 4)->GetValue(), 4.0f);
    EXPECT_FLOAT_EQ(Cell(page, 0, 8)->GetValue(), 1.0f);
    auto* row = static_cast<CLedgerRow*>(page.list->head->value);
    EXPECT_EQ(row->key, convoy->GetId());
    // Gives the row an id that no object has, as if the convoy had gone after the page was filled.
    // The click has to look the convoy up again by this key instead of relying on the row being
    // current.
    row->SetKey(CObjectId(kKindDynamicBase, 999999));
    EXPECT_EQ(page.OnRowClicked(row), 0);
    EXPECT_EQ(view.shown, 47u) << "a vanished convoy does nothing";
    page.Clear();
    player->convoys.RemoveAll();
    page.Fill();
    EXPECT_EQ(Rows(page), 0);
    EXPECT_NE(page.totalRow, nullptr);
    page.Clear();
}

TEST_F(LedgerPagesTest, SunkShipsNameTheirSinkerAsDivisionCountryOrNothing)
{
    CNavalDivision* raider = Ship("Raider", 27, CountryTable[2]);
    CNavalDivision* a = Ship("First", 21, player);
    // Four cases of sunk_by follow: a division's id gives its name and its country; a country's id
    // gives a fixed text and the country; an id never set and a country id without a country both
    // leave the sinker empty.
    a->sunk_by = raider->GetId();
    CNavalDivision* b = Ship("Second", 25, player);
    b->sunk_by = CObjectId(kKindCountry, 3);
    CNavalDivision* c = Ship("Third", 22, player);
    CNavalDivision* d = Ship("Fourth", 22, player);
    d->sunk_by = CObjectId(kKindCountry, 9999);
    for (CDivision* s : {a, b, c, d})
        GlobalData.sunk_ships.AddTail(s);
    CLedgerSunkShipsPage page;
    page.Fill();
    // Sorted by name, Fourth would come second. Finding it last shows that the page keeps the
    // order of the global list.
    EXPECT_EQ(Column(page, 1), (std::vector<std::string>{"First", "Second", "Third", "Fourth"})) << "list order";
    EXPECT_EQ(Column(page, 3), (std::vector<std::string>{"Raider", TextDB.GetText("EYRBOMBERSFROM"), "", ""}));
    EXPECT_EQ(Column(page, 4)[1], "");
    EXPECT_EQ(std::string(Cell(page, 1, 5)->Body()), CountryTable[3]->GetName());
    EXPECT_EQ(std::string(Cell(page, 0, 5)->Body()), CountryTable[2]->GetName());
    EXPECT_EQ(page.totalRow, nullptr);
    page.Clear();
}

TEST_F(LedgerPagesTest, BattlesListOnlyThePlayersFinishedOnesAndSortLossesHeaviestFirst)
{
    // The history lives on this test's stack and the global only points at it, so the pointer is
    // set back to null at the end, before the object goes.
    CBattleHistory history;
    BattleHistoryList = &history;
    // Appends a battle and returns its record, so that a call can go on to set a winner, another
    // province or the ships lost. Day and hour are the only parts of the date that vary.
    auto battle = [&](bool naval, bool active, int32_t attacker, int32_t defender, int day, int hour) {
        auto* record = new CBattleRecord;
        record->isNaval = naval;
        record->stillActive = active;
        record->attackers.nation = attacker;
        record->defenders.nation = defender;
        record->province = CObjectId(kKindProvince, 2);
        record->startDate = CGameDate(hour, day, 0, 1940);
        record->endDate = CGameDate(hour, day, 0, 1940);
        auto* entry = new CBattleHistoryEntry;
        entry->battle = record;
        history.entries.AddTail(entry);
        return record;
    };
    provinces[2].SetName("Strait");
    // Of these five land battles three are listed. The second is still active and the fourth is
    // between countries 3 and 4; both are left out. Only the first names a winner, so the other
    // two read as losses.
    battle(false, false, 1, 2, 3, 5)->attackers.winner = 1;
    battle(false, true, 1, 2, 4, 5);
    battle(false, false, 3, 1, 5, 1);
    battle(false, false, 3, 4, 5, 1);
    battle(false, false, 1, 4, 5, 2)->province = CObjectId(kKindProvince, 9999);  // saved data naming no province
    // Adds ships of base type 21, counted before the plus sign, and of base type 25, counted after
    // it. With big 2 and small 1 the cell reads 2+1.
    auto lose = [&](CBattleSideRecord& side, int big, int small) {
        for (int i = 0; i < big; ++i)
            side.sunk.AddTail(Ship("Big", 21, player)->GetId());
        for (int i = 0; i < small; ++i)
            side.sunk.AddTail(Ship("Small", 25, player)->GetId());
    };
    lose(battle(true, false, 1, 2, 6, 1)->attackers, 2, 1);
    // The player defends here, and the losses still stand in column 7: the column follows the
    // player's side, not the attacker's.
    lose(battle(true, false, 2, 1, 6, 9)->defenders, 3, 0);
    lose(battle(true, false, 1, 2, 6, 20)->attackers, 2, 5);
    battle(true, false, 1, 2, 7, 0);

    CLedgerLandBattlesPage land;
    land.Fill();
    EXPECT_EQ(Column(land, 0), (std::vector<std::string>{"Win", "Loss", "Loss"}));
    EXPECT_EQ(Column(land, 1), (std::vector<std::string>{"Attack", "Defense", "Attack"}));
    EXPECT_EQ(std::string(Cell(land, 1, 2)->Body()), CountryTable[3]->GetName());
    EXPECT_EQ(Column(land, 3), (std::vector<std::string>{"Strait", "Strait", ""}));
    land.Clear();

    CLedgerNavalBattlesPage naval;
    naval.Fill();
    EXPECT_EQ(Texts(naval, 7), (std::vector<std::string>{"2+1", "3+0", "2+5", ""}));
    // The first count decides, larger on top, and the second breaks ties: 3+0, then 2+5 ahead of
    // 2+1. A battle without losses has an empty text and goes last.
    naval.SortByColumn(7);
    EXPECT_EQ(Texts(naval, 7), (std::vector<std::string>{"3+0", "2+5", "2+1", ""}));
    // Dates of one day compare equal whatever the hour: the stable sort keeps their order.
    naval.SortByColumn(5);
    // The first three were fought on day 6 at hours 9, 20 and 1 in this order. If the hour
    // counted, 2+1 would move to the top.
    EXPECT_EQ(Texts(naval, 7), (std::vector<std::string>{"3+0", "2+5", "2+1", ""}));
    auto* first = static_cast<CLedgerRow*>(naval.list->head->value);
    // One closing character is cut from the joined names. After a larger ship that is the blank of
    // ", ", so the comma stays; after a light one it is the line break.
    EXPECT_STREQ(naval.GetCellTooltip(first, 7), "Big (), Big (), Big (),");
    EXPECT_EQ(naval.GetCellTooltip(first, 3), nullptr);
    auto* last = static_cast<CLedgerRow*>(naval.list->tail->value);
    // A loss column with nothing sunk gives an empty string, while a column without a tooltip,
    // such as 3 above, gives null.
    EXPECT_STREQ(naval.GetCellTooltip(last, 8), "");
    // Larger ships after ", ", the light ones each on its line; the last line break dropped.
    auto* third = static_cast<CLedgerRow*>(naval.list->head->next->next->value);
    EXPECT_STREQ(naval.GetCellTooltip(third, 7), "Big (), Big (), Small ()");
    auto* second = static_cast<CLedgerRow*>(naval.list->head->next->value);
    EXPECT_STREQ(naval.GetCellTooltip(second, 7), "Big (), Big (), Small ()\nSmall ()\nSmall ()\nSmall ()\nSmall ()");
    naval.Clear();

    // More names than the tooltip holds: it stops at its end, on a whole name.
    const std::string longName(60, 'x');
    CBattleSideRecord& crowded = battle(true, false, 1, 2, 8, 0)->attackers;
    // Each name takes 65 characters: 60 letters, " ()" and ", ". 400 of them make 26000, more than
    // the tooltip holds, while the cell's count must still be the full 400+0.
    for (int i = 0; i < 400; ++i)
        crowded.sunk.AddTail(Ship(longName.c_str(), 21, player)->GetId());
    naval.Fill();
    auto* full = static_cast<CLedgerRow*>(naval.list->tail->value);
    EXPECT_EQ(full->cells.Get(7)->text, std::string("400+0"));
    const std::string tip = naval.GetCellTooltip(full, 7);
    EXPECT_LT(tip.size(), CLedgerNavalBattlesPage::kTooltipSize);
    // The margin of 80 is a little more than one entry of 65 characters. The text may stop short
    // by less than a name that no longer fits, but not by more.
    EXPECT_GT(tip.size(), CLedgerNavalBattlesPage::kTooltipSize - 80);
    EXPECT_EQ(tip.compare(tip.size() - 5, 5, "x (),"), 0) << "ends on a whole name";
    naval.Clear();
    BattleHistoryList = nullptr;
}

TEST_F(LedgerPagesTest, StrikesKeepTheirOrderInADayAndAnUnknownProvinceIsEmpty)
{
    provinces[5].SetName("Target");
    // The first two strikes fall on the same day at hours 20 and 2, the later hour listed first.
    // Sorting by date must leave them so, and the third, from day 1, must move ahead of both.
    GlobalData.nuked.AddTail(NukedRecord{1, 2, 5, CGameDate(20, 4, 2, 1945)});
    GlobalData.nuked.AddTail(NukedRecord{1, 3, 5, CGameDate(2, 4, 2, 1945)});
    GlobalData.nuked.AddTail(NukedRecord{2, 1, 9999, CGameDate(0, 1, 2, 1945)});
    CLedgerNuclearStrikePage page;
    // The sort column is chosen before Fill, and the rows are expected in date order with no
    // separate call to sort.
    page.SetSortColumn(3);
    page.Fill();
    EXPECT_EQ(Column(page, 2), (std::vector<std::string>{"", "Target", "Target"}));
    EXPECT_EQ(std::string(Cell(page, 1, 1)->Body()), CountryTable[2]->GetName()) << "same day: list order";
    EXPECT_EQ(std::string(Cell(page, 2, 1)->Body()), CountryTable[3]->GetName());
    page.Clear();
    GlobalData.nuked.RemoveAll();
    page.Fill();
    EXPECT_EQ(Rows(page), 0);
    page.Clear();
}

TEST_F(LedgerPagesTest, VisibilityFollowsItsOrderAndTheNoFogSwitch)
{
    // Each relation is set on one side only, and each of the countries 2, 3, 4 and 6 gets a
    // different reason to be seen. Country 5 is only at war with 6, which gives the player no
    // sight of it.
    player->GetDiplomacy()->GetRelation(2)->allied = 1;
    CountryTable[3]->GetDiplomacy()->puppet_master = 1;
    CountryTable[4]->military_control[1] = 1;
    CountryTable[5]->GetDiplomacy()->GetRelation(6)->at_war = 1;
    // The player a puppet of 6: 6 counts it as friendly.
    player->GetDiplomacy()->puppet_master = 6;
    struct Case {
        uint32_t id;
        bool seen;
    } cases[] = {{1, true}, {2, true}, {3, true}, {4, true}, {5, false}, {6, true}};
    for (const Case& c : cases)
        EXPECT_EQ(LedgerCountryVisible(player, CountryTable[c.id]), c.seen) << c.id;

    CLedgerArmyComparisonPage page;
    page.Fill();
    EXPECT_EQ(Rows(page), 5);
    page.Clear();
    // The switch takes effect when the page is filled again: country 5 joins the five already
    // listed.
    cheatNoFog = 1;
    page.Fill();
    EXPECT_EQ(Rows(page), 6) << "every existing country after a refill";
    page.Clear();
}

TEST_F(LedgerPagesTest, ComparisonCountsOnlyColumnsBelowTheListLength)
{
    // The counts and priorities are globals that TearDown does not reset, so the test saves them
    // here and writes them back at its end.
    const int32_t savedCount = EyrGroupCounts[0];
    int32_t saved[3];
    for (int32_t t = 0; t < 3; ++t)
        saved[t] = DivisionEyrPriorities[0][t];
    // Two entries make two counting columns, and with the country and the total the page has four.
    // They are set before the page is made, since its column count is checked ahead of Fill.
    EyrGroupCounts[0] = 2;
    DivisionEyrPriorities[0][0] = 0;
    DivisionEyrPriorities[0][1] = 1;
    DivisionEyrPriorities[0][2] = 2;  // the list's length: counts nowhere
    auto* unit = new CUnit(player);
    units.push_back(unit);
    player->units.AddTail(unit);
    LandDivision(0, unit, player);
    LandDivision(1, unit, player)->flags[kFlagDormant] = 1;  // in a unit: counted whatever its byte
    LandDivision(2, unit, player);
    // The pool is stricter than a unit: this plain division counts, the dormant one and the
    // stand-alone brigade do not. Column 1 gets one from the unit and one from here, column 2 only
    // the dormant one in the unit, so the total is 2 + 1 = 3.
    player->division_pool.AddTail(LandDivision(0, nullptr, player));
    CLandDivision* dormant = LandDivision(1, nullptr, player);
    dormant->flags[kFlagDormant] = 1;
    player->division_pool.AddTail(dormant);
    CLandDivision* brigade = LandDivision(0, nullptr, player);
    brigade->flags[kFlagStandAlone] = 1;
    player->division_pool.AddTail(brigade);

    CLedgerArmyComparisonPage page;
    ASSERT_EQ(page.ColumnCount(), 4);
    page.Fill();
    ASSERT_EQ(Rows(page), 1);
    EXPECT_EQ(Column(page, 1), std::vector<std::string>{"2"});
    EXPECT_EQ(Column(page, 2), std::vector<std::string>{"1"});
    EXPECT_EQ(Column(page, 3), std::vector<std::string>{"3"}) << "the total leaves out column N";
    page.Clear();
    CLedgerNavyComparisonPage navy;
    navy.Fill();
    EXPECT_EQ(Column(navy, navy.ColumnCount() - 1), std::vector<std::string>{"0"}) << "land divisions only on the army page";
    navy.Clear();

    EyrGroupCounts[0] = savedCount;
    for (int32_t t = 0; t < 3; ++t)
        DivisionEyrPriorities[0][t] = saved[t];
}

TEST_F(LedgerPagesTest, EquipmentCountsAtStrengthAndLossPagesListEveryIdWithALoss)
{
    auto* unit = new CUnit(player);
    units.push_back(unit);
    player->units.AddTail(unit);
    CLandDivision* d = LandDivision(0, unit, player);
    // Strength is out of 100, so three pieces at 50 count as 1.5 and are shown as 2.
    d->strength = 50.0f;
    d->equipment[2] = 3;
    player->transport_pool = 4.0f;

    CLedgerLandEquipmentPage land;
    CLedgerNavalEquipmentPage naval;
    ASSERT_EQ(land.ColumnCount(), 16);
    ASSERT_EQ(naval.ColumnCount(), 13);
    land.Fill();
    EXPECT_EQ(Rows(land), 1);
    EXPECT_STREQ(Cell(land, 0, 3)->Body(), "0") << "the switch off: no division equipment";
    land.Clear();
    naval.Fill();
    EXPECT_STREQ(Cell(naval, 0, 1)->Body(), "4") << "convoy transports count whatever the switch";
    naval.Clear();
    // The switch that lets division equipment count. The page object is the same as before;
    // filling it again is enough to pick up the change.
    GameConstants.mod.on2[7] = 1;
    land.Fill();
    EXPECT_STREQ(Cell(land, 0, 3)->Body(), "2") << "half strength of 3 pieces, rounded up";
    land.Clear();

    // An annexed country (no slot) and one the player may not see keep their loss rows.
    GlobalData.losses[200][3] = 4;
    GlobalData.losses[5][16] = 1;  // air only
    GlobalData.kills[6][30] = 2;
    CLedgerLossesTakenPage taken;
    taken.Fill();
    ASSERT_EQ(Rows(taken), 1);
    EXPECT_STREQ(Cell(taken, 0, 4)->Body(), "4");
    taken.Clear();
    CLedgerAirLossesTakenPage air;
    air.Fill();
    EXPECT_EQ(Rows(air), 1);
    air.Clear();
    CLedgerNavalLossesInflictedPage inflicted;
    inflicted.Fill();
    EXPECT_EQ(Rows(inflicted), 1);
    inflicted.Clear();
    // The only kill recorded is in the naval range, so the land page of inflicted losses stays
    // empty.
    CLedgerLossesInflictedPage none;
    none.Fill();
    EXPECT_EQ(Rows(none), 0);
    none.Clear();
}

// Needs no world or player: the pages are only built, not filled. Each must know its own place, as
// pageIndex has to equal the position it is fetched from.
TEST(LedgerBookTest, ThePagesTakeTheirPlacesInTheBook)
{
    CLedgerWindow book;
    book.BuildPages();
    int32_t tables = 0;
    for (int32_t i = 0; i < CLedgerWindow::kPageCount; ++i) {
        CLedgerPage* page = book.GetPage(i);
        ASSERT_NE(page, nullptr) << i;
        EXPECT_EQ(page->pageIndex, i);
        if (dynamic_cast<CLedgerTablePage*>(page))
            ++tables;
    }
    // A lower bound, so further table pages may be added without touching the test. The places
    // named below, however, must hold tables.
    EXPECT_GE(tables, 21);
    for (int32_t i : {0, 1, 2, 3, 4, 24, 26, 27, 35, 36, 37, 38, 39})
        EXPECT_NE(dynamic_cast<CLedgerTablePage*>(book.GetPage(i)), nullptr) << i;
}

}  // namespace
