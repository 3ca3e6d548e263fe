// The province page as a player reaches it on the sample: the capital by default, the sea zone
// page for a sea province, the building orders its upgrade buttons send, its tooltips, its
// picture, the foreign panel, and the neighbour rows on both pages that use them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/CheatSwitches.h"
#include "core/Format.h"
#include "core/ModFolder.h"
#include "core/Rounding.h"
#include "core/StartupSettings.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/ResourceIndex.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/GlobalData.h"
#include "engine/InputEvent.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/Screen.h"
#include "map/Building.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "ui/Button.h"
#include "units/Development.h"
#include "windows/WindowsFixture.h"
#include "windows/province/AdjacencyRow.h"
#include "windows/province/ProvinceWindow.h"
#include "windows/units/DivisionPlates.h"

namespace {

// Each test here starts the sample as U00, opens the province page through the sidebar, and then
// reads the page's fields or sends it clicks, keys and draws. Expected texts are built from the
// same text table the page uses, so they do not depend on wording. Where a test changes dissent,
// neighbours, terrain or a global switch, it keeps the old value and writes it back itself.
class ProvinceWindowTest : public qvtest::WindowsFixture {
protected:
    // Selects first and opens page 4 second, because the selection decides which page comes up: a
    // sea province ends on page 1. The result is null when the page shown is not a province page.
    // Call it again after changing the province instead of keeping an older pointer.
    CProvinceWindow* ShowProvince(CHumanCountry* human, int32_t id)
    {
        SetSelectedProvince(id);
        human->ShowSidebarWindow(4);
        // Parks the mouse at a fixed point, so the place of an earlier click has no say in what is
        // hovered next.
        MoveMouseTo(600, 650);
        return dynamic_cast<CProvinceWindow*>(ShownPage(human));
    }
    /** The building orders of the type in the country's queue, by series size. */
    static std::vector<int32_t> Orders(const CCountry& c, int32_t type, int32_t province)
    {
        // Sizes are collected in queue order, so back() is the order nearest the tail. An empty
        // result means that no building order matches both the type and the province.
        std::vector<int32_t> sizes;
        for (auto* n = c.production_queue.head; n; n = n->next)
            if (n->value && n->value->IsProvinceDevelopment()) {
                // The static cast rests on the IsProvinceDevelopment check just before it. Without
                // that check, another kind of queue entry would be read as a building order.
                const auto* o = static_cast<const CProvinceDevelopment*>(n->value);
                if (o->building_type == type && int32_t(o->location) == province)
                    sizes.push_back(o->size);
            }
        return sizes;
    }
    // Clicks the middle of the button with the given modifier keys. A button of 40 by 20 at (100,
    // 200) is clicked at (120, 210).
    void ClickButton(const CButton* b, bool shift, bool ctrl)
    {
        ClickWith(b->x + b->GetWidth() / 2, b->y + b->GetHeight() / 2, shift, ctrl);
    }
};

TEST_F(ProvinceWindowTest, NoSelectionShowsTheCapitalAndASeaProvinceTheSeaZonePage)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    // Nothing may stay selected from the start of the sample, or the capital below could come from
    // that selection and not from the page's default.
    ClearSelectedProvince();
    human->ShowSidebarWindow(4);
    // The default is written back to the global selection, so code that reads MapSelectedProvince
    // afterwards sees the capital too.
    EXPECT_EQ(human->GetEffectiveCapitalId(), MapSelectedProvince);
    EXPECT_EQ(4u, human->sidebar_page);
    ASSERT_NE(dynamic_cast<CProvinceWindow*>(ShownPage(human)), nullptr);
    SetSelectedProvince(16);  // a sea zone has no owner
    human->ShowSidebarWindow(4);
    // The request was for page 4 again. The sea province alone turns it into page 1.
    EXPECT_EQ(1u, human->sidebar_page);
}

// Counts orders in the country's queue before and after each click. Ctrl asks for as many levels
// as still fit, a plain click asks for one, and a disabled button must leave the queue as it was.
TEST_F(ProvinceWindowTest, UpgradeButtonsOrderTheCappedCountAndDisabledOnesNothing)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    const int32_t capital = human->GetEffectiveCapitalId();
    CProvinceWindow* page = ShowProvince(human, capital);
    ASSERT_NE(page, nullptr);
    CButton* fort = page->UpgradeButton(kBuildingLandFort);
    ASSERT_FALSE(fort->disabled);
    // The building's size is a float, and the cast drops any fraction. With a fort of size 2 the
    // Ctrl click has to queue one order of 10 - 2 = 8.
    const int32_t built = int32_t(GetProvince(uint32_t(capital))->buildings[kBuildingLandFort]->size);
    ClickButton(fort, false, true);
    EXPECT_EQ(std::vector<int32_t>{10 - built}, Orders(*human, kBuildingLandFort, capital)) << "Ctrl, capped at 10";
    // A few pixels away from the first click, or the two would make a double click. The host
    // takes no more once the queued series fills the fort.
    ClickWith(fort->x + fort->GetWidth() / 2 + 6, fort->y + fort->GetHeight() / 2, false, false);
    // The list still holds the single order: built and queued levels together already make 10, so
    // one more has no room.
    EXPECT_EQ(std::vector<int32_t>{10 - built}, Orders(*human, kBuildingLandFort, capital));
    // The capital may already have industry orders in the sample, so the test looks for growth by
    // one and at the size of the last entry, not for a fixed list.
    const size_t industry = Orders(*human, kBuildingIndustry, capital).size();
    ClickButton(page->UpgradeButton(kBuildingIndustry), false, false);
    const std::vector<int32_t> factories = Orders(*human, kBuildingIndustry, capital);
    ASSERT_EQ(industry + 1, factories.size());
    EXPECT_EQ(1, factories.back()) << "a plain click orders one";

    // A foreign province: every button disabled, neither the mouse nor the key orders.
    const int32_t foreign = 8;
    page = ShowProvince(human, foreign);
    ASSERT_NE(page, nullptr);
    // Takes the length of the whole queue, not the orders of one type, so an order of any kind or
    // for any province would show.
    const size_t queued = human->production_queue.GetCount();
    for (int32_t type = 1; type <= 10; ++type)
        EXPECT_TRUE(page->UpgradeButton(type)->disabled) << type;
    ClickButton(page->UpgradeButton(kBuildingLandFort), false, true);
    PressKey(CProvinceWindow::kButtonIds[kBuildingLandFort] - 32);
    // One count covers both the Ctrl click and the key press above, so an order from either of
    // them fails here.
    EXPECT_EQ(queued, human->production_queue.GetCount());
}

// Asks the page for its short and long texts at chosen points, without waiting for a hover. The
// points come from the buttons' own positions, so a changed layout does not break the test.
TEST_F(ProvinceWindowTest, TooltipsOfEmptyCellsSupplyAndShields)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    const int32_t capital = human->GetEffectiveCapitalId();
    CProvinceWindow* page = ShowProvince(human, capital);
    ASSERT_NE(page, nullptr);
    CProvince* p = GetProvince(uint32_t(capital));
    // The expected text ends in zeros, which holds just while the capital has less than one level
    // of radar. A sample with a station there stops the test here.
    ASSERT_LT(p->buildings[kBuildingRadarStation]->size, 1.0f);
    const CButton* radar = page->UpgradeButton(kBuildingRadarStation);
    const std::string expected = std::string(TextDB.GetText("HPROV_IRO_RADAR")) + "  0.0/0.0";
    // Two pixels in from the top left corner is enough to be over the button.
    const char* text = page->GetTooltipText1(radar->x + 2, radar->y + 2);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(expected, text);
    EXPECT_STREQ(TextDB.GetText("HPROV_DRO_RADAR"), page->GetTooltipText2(radar->x + 2, radar->y + 2));
    // The national supplies are emptied for the next check and put back after it, so the shield's
    // texts are read with the usual stock.
    const float supplies = human->stockpile[kResourceSupplies];
    human->stockpile[kResourceSupplies] = 0.0f;
    // The text for missing supply is expected only if the country itself reports no supply in the
    // province with its stock at zero.
    if (!human->HasSupplyIn(p)) {
        for (int32_t type = 1; type <= 10; ++type) {
            const CButton* b = page->UpgradeButton(type);
            // Out of supply, one common text replaces the long text on the ten building buttons,
            // whatever each of them builds.
            EXPECT_STREQ(TextDB.GetText("NOT_IN_SUPPLY_NO_BUILD"), page->GetTooltipText2(b->x + 2, b->y + 2)) << type;
        }
    }
    human->stockpile[kResourceSupplies] = supplies;
    // The owner's shield names the owner; the controller's half shield is not there at home.
    ASSERT_NE(page->owner_shield, nullptr);
    char owned[256];
    // Built with the game's own formatter and the country's current name, so renaming U00 in the
    // sample does not matter.
    FormatText(owned, sizeof owned, TextDB.GetText("HRPOV_OWNER_IRO"), human->GetName());
    const char* shield = page->GetTooltipText1(page->owner_shield->x + page->owner_shield->GetWidth() / 2,
                                               page->owner_shield->y + page->owner_shield->GetHeight() / 2);
    ASSERT_NE(shield, nullptr);
    EXPECT_STREQ(owned, shield);
}

// Changes the province's pools directly and lets the page redraw. The icon's x tells whether the
// depot is shown: -1000 when it is hidden, 150 when it stands in its place.
TEST_F(ProvinceWindowTest, TheDepotIconShowsStocksAboveZeroAndTheItemRowsArePlates)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    const int32_t capital = human->GetEffectiveCapitalId();
    CProvince* p = GetProvince(uint32_t(capital));
    // All five pools have to be zero here, since one positive pool is enough to bring the icon
    // back.
    p->supply_pool = p->metal_pool = p->oil_pool = p->rare_materials_pool = p->energy_pool = 0.0f;
    CProvinceWindow* page = ShowProvince(human, capital);
    ASSERT_NE(page, nullptr);
    Turns(1);
    EXPECT_EQ(-1000, page->depot_icon->x) << "all five at 0: no depot";
    // Two pools are positive, one is negative, and energy and rare materials stay at 0. The text
    // may list just the two positive ones.
    p->supply_pool = 12.5f;
    p->oil_pool = 3.0f;
    p->metal_pool = -1.0f;
    Turns(1);
    // Stops the test if the icon is still away, because the tooltip is asked for at the icon's
    // centre.
    ASSERT_EQ(150, page->depot_icon->x);
    EXPECT_EQ(150, page->depot_icon->y);
    const int32_t cx = page->depot_icon->x + page->depot_icon->GetWidth() / 2;
    const int32_t cy = page->depot_icon->y + page->depot_icon->GetHeight() / 2;
    const char* text = page->GetTooltipText1(cx, cy);
    ASSERT_NE(text, nullptr);
    char expected[512];
    // Amounts have two decimals, so 12.5 reads 12.50, and the last line ends in a line break as
    // well.
    std::snprintf(expected, sizeof expected, "%s\n%s: 12.50\n%s: 3.00\n", TextDB.GetText("PROV_DEPOT"),
                  TextDB.GetText("RESOURCE_SUPPLY"), TextDB.GetText("RESOURCE_OIL"));
    EXPECT_STREQ(expected, text) << "supplies before oil, the negative metal left out";

    // The province's building orders are plates that keep the order's id and ignore clicks here.
    p = GetProvince(2);
    // The first order is dereferenced below, so an empty list has to stop the test here.
    ASSERT_GT(p->developments.GetCount(), 0) << "the sample orders industry in province 2";
    page = ShowProvince(human, 2);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(p->developments.GetCount(), page->item_list->GetCount());
    auto* plate = dynamic_cast<CDevelopmentPlate*>(page->item_list->head->value);
    ASSERT_NE(plate, nullptr);
    // The first plate must carry the id of the first order, so the rows follow the province's own
    // list.
    EXPECT_EQ(p->developments.head->value->GetId(), plate->order_id);
    Turns(1);
    ClickWith(plate->plate->x + 4, plate->plate->y + 4, false, false);
    // The page is still the province page after the click on the plate.
    EXPECT_EQ(4u, human->sidebar_page);
}

// Checks the risk in two ways: as the figure stored in the province, and as the colour of the
// pixels drawn. The calm capital gives the white case, occupied province 11 the red one.
TEST_F(ProvinceWindowTest, TheRevoltRiskIsRecomputedWhenDrawnRedAboveZeroAndExplainedOverTheIcon)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    // Whether a pixel of the risk's colour stands where the figure is centred (164, 231).
    const auto riskDrawnIn = [](uint16_t colour) {
        // Scans 50 by 16 pixels, x from 140 to 189 and y from 224 to 239. One exact match is
        // enough, so the shape of the digits does not matter.
        for (int32_t y = 224; y < 240; ++y)
            for (int32_t x = 140; x < 190; ++x)
                if (CScreen::backBuffer->surface->PixelAt(x, y) == colour)
                    return true;
        return false;
    };
    // Both colours are packed to 16 bits like the surface's pixels; a comparison with unpacked
    // values would not match.
    const uint16_t red = RgbToPixel16(200, 0, 0);
    const uint16_t white = RgbToPixel16(255, 255, 255);

    const int32_t capital = human->GetEffectiveCapitalId();
    CProvince* home = GetProvince(uint32_t(capital));
    const float dissent = human->dissent;
    // Dissent is taken out of the sum so that the core province comes out at exactly 0.
    human->dissent = 0.0f;
    ASSERT_NE(ShowProvince(human, capital), nullptr);
    Turns(1);
    EXPECT_EQ(0, home->partisan_level) << "a calm core province";
    EXPECT_TRUE(riskDrawnIn(white));
    EXPECT_FALSE(riskDrawnIn(red));
    human->dissent = dissent;

    // Occupied land breeds unrest; the page recomputes it before it draws, so a stale figure goes.
    CProvince* occupied = GetProvince(11);
    // Owner and controller must differ, or the province would not be occupied and the rest would
    // test nothing.
    ASSERT_NE(occupied->owner, occupied->controller);
    CCountry* holder = occupied->controller;
    const float holderDissent = holder->dissent;
    // High dissent in the controlling country gives a risk above zero. A risk of 0 would equal the
    // stale figure planted below and would not be drawn red.
    holder->dissent = 40.0f;
    const int32_t level = occupied->UpdateUnrest();
    ASSERT_GT(level, 0);
    CProvinceWindow* page = ShowProvince(human, 11);
    ASSERT_NE(page, nullptr);
    Turns(1);
    // Plants a wrong figure. If Draw used the stored value, it would stay 0 and the comparison
    // with level would fail.
    occupied->partisan_level = 0;
    // Draws directly, with no turn in between, so the correction can only come from the drawing
    // itself.
    page->Draw(0);
    EXPECT_EQ(level, occupied->partisan_level);
    EXPECT_TRUE(riskDrawnIn(red));
    const char* tip = page->GetTooltipText1(page->partisan_icon->x + page->partisan_icon->GetWidth() / 2,
                                            page->partisan_icon->y + page->partisan_icon->GetHeight() / 2);
    ASSERT_NE(tip, nullptr);
    char explained[512];
    // The suppression is rounded half to even before it goes into the text: 2.5 gives 2 and 3.5
    // gives 4. Plain rounding would differ on such halves.
    FormatText(explained, sizeof explained, TextDB.GetText("PARTISAN_EXPL"), occupied->unrest,
               int32_t(RoundHalfEven(occupied->suppression)));
    EXPECT_EQ(std::string(TextDB.GetText("HPROV_IRO_PARTISAN")) + "\n" + explained, tip);
    holder->dissent = holderDissent;
}

// The first half asks ChoosePicture for names alone. The second half loads the same name with and
// without a mod and tells the two files apart by a pixel.
TEST_F(ProvinceWindowTest, PicturesAreTheProvincesOwnBeforeTheTerrainsAndTheModsFirst)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CProvince& urban = *GetProvince(4);
    ASSERT_EQ(TERRAIN_URBAN, urban.terrain);
    // Province 4 is urban and has a picture of its own. Its number wins over the terrain's name.
    EXPECT_EQ("gfx\\interface\\ill_prov_4.bmp", CProvinceWindow::ChoosePicture(urban));
    CProvince& plains = *GetProvince(2);
    EXPECT_EQ("gfx\\interface\\ill_prov_plains.bmp", CProvinceWindow::ChoosePicture(plains));
    // Entry 12 is switched on for one call. Province 2 has no picture of its own, so its terrain's
    // picture must still come out.
    const float modValue = GlobalData.misc.mod[12];
    GlobalData.misc.mod[12] = 1.0f;
    EXPECT_EQ("gfx\\interface\\ill_prov_plains.bmp", CProvinceWindow::ChoosePicture(plains)) << "no own picture";
    GlobalData.misc.mod[12] = modValue;
    // This is the live map province, so its terrain goes back before the page is opened.
    const int32_t terrain = plains.terrain;
    plains.terrain = 12;
    EXPECT_EQ("", CProvinceWindow::ChoosePicture(plains)) << "a terrain outside 0..7 has none";
    plains.terrain = terrain;

    // The mod's copy of the same name is the one shown.
    CProvinceWindow* page = ShowProvince(human, 4);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->picture->image, nullptr);
    // The game's and the mod's copies have different colours at (10, 10), which shows which file
    // was loaded.
    const uint16_t gameSky = page->picture->image->surface->PixelAt(10, 10);
    // Copied into strings because the two globals are character arrays that are overwritten next.
    const std::string savedMod = ModFolder, savedPrefix = ModFilePrefix;
    std::strcpy(ModFolder, "SampleMod");
    std::snprintf(ModFilePrefix, sizeof ModFilePrefix, "SampleMod\\");
    // Points the shown picture at another file first, so the second reading cannot come from the
    // picture set before the mod was turned on.
    page->picture->SetImageByName("gfx\\interface\\dummy.bmp");
    page = ShowProvince(human, 4);
    const uint16_t modSky = page->picture->image->surface->PixelAt(10, 10);
    // Both globals are back before the two pixels are compared, so a mismatch does not leave the
    // mod switched on.
    std::strcpy(ModFolder, savedMod.c_str());
    std::strcpy(ModFilePrefix, savedPrefix.c_str());
    EXPECT_EQ(RgbToPixel16(190, 170, 150), gameSky);
    EXPECT_EQ(RgbToPixel16(120, 80, 160), modSky);
}

TEST_F(ProvinceWindowTest, AForeignControllersResearchShowsOnlyToAlliesItsMasterOrTheSwitches)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CProvinceWindow* page = ShowProvince(human, 8);
    ASSERT_NE(page, nullptr);
    CCountry* u02 = GetProvince(8)->controller;
    ASSERT_NE(u02, nullptr);
    // A province held by the player would not have a foreign controller, and the question below
    // would lose its meaning.
    ASSERT_NE(u02, human);
    // The starting point: no tie and no switch, so the research is hidden. Each case below changes
    // one thing and must open it alone.
    EXPECT_FALSE(page->ShowsForeignResearch(*u02));
    CDiplomacy* d = u02->GetDiplomacy();
    ASSERT_NE(d, nullptr);
    const uint32_t master = d->puppet_master;
    // The master is stored as a country index, so the player's index makes U02 the player's
    // puppet. The old master returns before the switches are tried.
    d->puppet_master = human->GetIndex();
    EXPECT_TRUE(page->ShowsForeignResearch(*u02)) << "our puppet";
    d->puppet_master = master;
    cheatViewTech = 1;
    EXPECT_TRUE(page->ShowsForeignResearch(*u02));
    // Cleared before the next switch is set; otherwise that one would pass because of this one.
    cheatViewTech = 0;
    cheatNoFog = 1;
    EXPECT_TRUE(page->ShowsForeignResearch(*u02));
    cheatNoFog = 0;
}

// Compares whole pictures of the window for three kinds of province. The page is opened anew for
// each, and the trace names the frame that failed.
TEST_F(ProvinceWindowTest, PageFramesOfTheCapitalAnOccupiedAndAForeignProvince)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    const struct {
        int32_t province;
        const char* frame;
    } shown[] = {{human->GetEffectiveCapitalId(), "windows-province-capital.png"},
                 {11, "windows-province-occupied.png"},
                 {8, "windows-province-foreign.png"}};
    for (const auto& s : shown) {
        SCOPED_TRACE(s.frame);
        ASSERT_NE(ShowProvince(human, s.province), nullptr);
        MoveMouseTo(130, 620);  // where nothing gives a tooltip
        Turns(1);
        ExpectWindowFrame(s.frame);
    }
}

TEST_F(ProvinceWindowTest, NeighbourRowsListNineLandNeighboursAndSizeByPage)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CProvince& p = *GetProvince(2);
    // The whole list is copied, since the test replaces it twice and later needs the sample's own
    // neighbours again.
    const std::vector<CNeighbourRecord> saved = p.neighbours;
    // Twelve land neighbours behind a sea one.
    p.neighbours.clear();
    // The sea record stands first, so a row made for it would appear at the head of the list and
    // be noticed.
    p.neighbours.push_back({16, kConnectionSea, 0});
    for (int32_t id : {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13})
        p.neighbours.push_back({id, kConnectionNormal, 0});
    CProvinceWindow* page = ShowProvince(human, 2);
    ASSERT_NE(page, nullptr);
    std::vector<int32_t> listed;
    for (auto* n = page->adjacency_list->head; n; n = n->next)
        listed.push_back(static_cast<CAdjacencyRow*>(n->value)->province_id);
    // Of the twelve land neighbours the first nine are listed in the order of their records; 11,
    // 12 and 13 find no room. Sea zone 16 is passed over and takes no place.
    EXPECT_EQ((std::vector<int32_t>{1, 3, 4, 5, 6, 7, 8, 9, 10}), listed);
    const CAdjacencyRow& row = *static_cast<CAdjacencyRow*>(page->adjacency_list->head->value);
    EXPECT_EQ(76, row.GetWidth());
    EXPECT_EQ(6, CAdjacencyRow::NameLength());
    // The same row object answers differently once the page number changes: width 76 becomes 196
    // and names of 6 characters become 26. Both values are worked out when asked for, not stored
    // in the row.
    human->sidebar_page = 1;
    EXPECT_EQ(196, row.GetWidth());
    EXPECT_EQ(26, CAdjacencyRow::NameLength());
    human->sidebar_page = 4;

    // The crossing's texts name the provinces in the kind's order; the sea and canal crossings
    // name the province of the last record for the neighbour.
    p.neighbours.clear();
    // Two records lead to neighbour 3 and differ in their last number, 5 and 6. The expected name
    // is that of province 6, so the later record counts.
    p.neighbours.push_back({3, kConnectionSea, 5});
    p.neighbours.push_back({3, kConnectionSea, 6});
    const char* s = GetProvince(2)->GetName();
    const char* n = GetProvince(3)->GetName();
    const char* t = GetProvince(6)->GetName();
    // The names stand in the order the text's placeholders take them. The impassable kind turns
    // the pair round and puts the neighbour first.
    const struct {
        int32_t kind;
        const char* key;
        std::vector<const char*> names;
    } kinds[] = {{kConnectionNormal, "ADJ_NORMAL", {n}},
                 {kConnectionRiver, "ADJ_RIVER", {s, n}},
                 {kConnectionSea, "ADJ_SEA", {s, n, t}},
                 {kConnectionCanal, "ADJ_CANAL", {s, n, t}},
                 {kConnectionImpassable, "ADJ_IMPASS", {n, s}}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.key);
        // The row is given the neighbour and the kind alone. Province 2 is still selected from the
        // page opened above, and it is the other end the texts name.
        CAdjacencyRow r(3, k.kind);
        char expected[512];
        // FormatText takes its values as separate arguments, so each number of names needs a call
        // of its own.
        if (k.names.size() == 1)
            FormatText(expected, sizeof expected, TextDB.GetText(k.key), k.names[0]);
        else if (k.names.size() == 2)
            FormatText(expected, sizeof expected, TextDB.GetText(k.key), k.names[0], k.names[1]);
        else
            FormatText(expected, sizeof expected, TextDB.GetText(k.key), k.names[0], k.names[1], k.names[2]);
        EXPECT_STREQ(expected, r.GetTooltipText1(0, 0));
    }
    // Kind 7 is none of the five kinds in the table and gives null, not an empty text.
    EXPECT_EQ(nullptr, CAdjacencyRow(3, 7).GetTooltipText1(0, 0));
    // Put back before the page is opened again, so the rows clicked below come from the sample's
    // neighbours.
    p.neighbours = saved;

    // A click on a land neighbour's row shows its page; a sea neighbour's the sea zone page.
    page = ShowProvince(human, 2);
    ASSERT_NE(page->adjacency_list->head, nullptr);
    const CListItem* first = page->adjacency_list->head->value;
    // The id is read before the click, because the click leads to another province's page and the
    // row may be gone by then.
    const int32_t target = static_cast<const CAdjacencyRow*>(first)->province_id;
    ClickAt(first->x + 10, first->y + 7, true);
    EXPECT_EQ(target, MapSelectedProvince);
    EXPECT_EQ(4u, human->sidebar_page);
}

// With controlled provinces 2, 4 and 7 the steps would run: start at 7, forward to 2, back to 7,
// back to 4. Both ends and one ordinary step are covered.
TEST_F(ProvinceWindowTest, ForwardAndBackStepThroughTheControlledProvincesRoundTheEnds)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    // The order is taken from the country's own list, which is the order the page's steps follow.
    std::vector<int32_t> controlled;
    for (auto* n = human->controlled_provinces.head; n; n = n->next)
        controlled.push_back(int32_t(n->value));
    // With one province the first and the last would be the same, and size() - 2 below would wrap
    // round.
    ASSERT_GE(controlled.size(), 2u);
    CProvinceWindow* page = ShowProvince(human, controlled.back());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->HasNavigation());
    page->OnForward();
    EXPECT_EQ(controlled.front(), MapSelectedProvince) << "after the last, the first";
    page->OnBack();
    EXPECT_EQ(controlled.back(), MapSelectedProvince) << "before the first, the last";
    page->OnBack();
    EXPECT_EQ(controlled[controlled.size() - 2], MapSelectedProvince);
    // Province 8 is not among the player's own, so there is no place in the list to step from, and
    // the selection stays.
    page = ShowProvince(human, 8);
    EXPECT_FALSE(page->HasNavigation());
    page->OnForward();
    EXPECT_EQ(8, MapSelectedProvince) << "a foreign province steps nowhere";
}

}  // namespace
