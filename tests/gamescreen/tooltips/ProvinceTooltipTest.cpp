// The map tooltip on the sample world, started from the front end: the order of its steps, the
// texts of the map modes and pages, the distance lines, the bounded texts and the drawn box.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>

#include "core/Format.h"
#include "core/TextDB.h"
#include "database/GlobalData.h"
#include "engine/InputEvent.h"
#include "gamescreen/menu/InGameMenu.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "gamescreen/buttons/InterfaceButton.h"
#include "gamescreen/tooltips/TooltipText.h"
#include "map/Geography.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "support/GameStartFixture.h"
#include "ui/UiFixture.h"
#include "ui/WindowManager.h"
#include "ui/InputState.h"
#include "units/Unit.h"

namespace {

// The match is on exact bytes, and an empty part is found in any text, so an expectation must pass
// a part that is not empty to prove anything.
bool Has(const char* text, const char* part) { return std::strstr(text, part) != nullptr; }

// The tests share one path: Start gives a playing country, FindProvincePoint turns a province id
// into a screen point, and BuildProvinceTooltipAt fills the country's tooltip_text (the title) and
// tooltip_delayed_text (shown once the mouse rests). The test of the drawn box goes through
// RestMouseAt and Turns instead, so that the frame itself builds the texts. The tests write to
// globals and to sample records on the way; a new global changed here needs its reset in TearDown.
class ProvinceTooltipTest : public qvtest::GameStartFixture {
protected:
    // The globals outlive a test, and a failed ASSERT returns before the test's own resets have
    // run, so the menu pointer, the startup flag and the rules are put back here, before the base
    // fixture takes the game down.
    void TearDown() override
    {
        InGameMenu = nullptr;
        StartupPeriodFlag = false;
        // The loop variable has to be a reference: a copy would leave the switches themselves as
        // the test set them.
        for (uint8_t& rule : GameRuleSwitches)
            rule = 1;
        GameStartFixture::TearDown();
    }

    /** The first point of the open map, in steps of 4, over the province (any hit code). */
    static bool FindProvincePoint(int32_t province, int32_t* outX, int32_t* outY)
    {
        // Rows are scanned from the top and each from the left, so the result is the topmost hit,
        // then the leftmost: y runs from 100 to 636 and x from 270 to 1014. A province that falls
        // between the steps of 4 is not found. On failure the outputs keep their old values, which
        // is why callers assert the result.
        for (int32_t y = 100; y < 640; y += 4)
            for (int32_t x = 270; x < 1016; x += 4) {
                // A point covered by the interface or the minimap is passed over, because the
                // tooltip would answer for what lies on top and not for the province. The minimap
                // pointer is tested first as it may be null.
                if (!OnTheOpenMap(x, y) || (WorldMap->minimap && WorldMap->minimap->Contains(x, y)))
                    continue;
                CPoint at;
                // The province lookup works in map coordinates, so the screen point is converted
                // through the current view; a point found before the view scrolls no longer fits
                // afterwards.
                ScreenToMapPosition(&at, x, y);
                if (GetProvinceIdAt(at.x, at.y) == province) {
                    *outX = x;
                    *outY = y;
                    return true;
                }
            }
        return false;
    }

    /** The mouse moves there, a frame runs, and it has rested since. */
    static void RestMouseAt(int32_t x, int32_t y)
    {
        MoveMouseTo(x, y);
        // The stamp is written after the move and lies 100 ticks in the past, so the next drawing
        // sees a mouse that has rested and shows the delayed text too.
        LastMouseMoveTicks = ui::RawTicksNow() - 100;
    }

    /** The bottom 8 rows and right 8 columns of the back buffer. */
    static std::vector<uint16_t> EdgePixels()
    {
        // The pixels are gathered in a fixed row order, so two results can be compared directly.
        // The corner is counted once: 8 columns of 768 pixels plus 8 rows of the other 1016 make
        // 14272 values.
        std::vector<uint16_t> out;
        const plat::Surface& back = *CScreen::backBuffer->surface;
        for (int32_t y = 0; y < 768; ++y)
            for (int32_t x = 0; x < 1024; ++x)
                if (x >= 1024 - 8 || y >= 768 - 8)
                    out.push_back(back.PixelAt(x, y));
        return out;
    }

    // An ASSERT cannot be used in a function that returns a value, so a failed start is recorded
    // with EXPECT and null is returned; the caller must assert the pointer before using it.
    CHumanCountry* Start()
    {
        CHumanCountry* human = StartSampleAs("U00");
        EXPECT_NE(human, nullptr);
        if (human)
            Turns(1);  // the top bar has placed its icons and the pause button
        return human;
    }
};

// Several things can lie under one point, and the cases fix which of them wins. The same map point
// is used with the menu open, where it gives no text, and at the end without it, where it names
// the controller. The pause button keeps its title even with the menu open, so buttons come before
// the menu.
TEST_F(ProvinceTooltipTest, TheFirstThingUnderTheMouseAnswers)
{
    CHumanCountry* human = Start();
    ASSERT_NE(human, nullptr);
    int32_t ownX = 0, ownY = 0;
    ASSERT_TRUE(FindProvincePoint(4, &ownX, &ownY)) << "U00's Rhineland is on the start's view";
    const InterfaceButton* pause = human->interface_buttons->GetButton(BUTTON_PAUSE);
    ASSERT_NE(pause, nullptr);
    // The middle of the button is used, so the point stays on it whatever its size.
    const int32_t pauseX = pause->x + pause->GetWidth() / 2, pauseY = pause->y + pause->GetHeight() / 2;
    const std::string pauseTitle = TextDB.GetText("TT_BTN_PAUSE");
    // The literal is split after the byte because a hex escape takes in all hex digits that
    // follow: written together, the B would be read as part of the number.
    const std::string oil = "\xA7" "B" + std::string(TextDB.GetText("RESOURCE_OIL")) + "\xA7\xA7\n";
    const std::string money = "\xA7" "B" + std::string(TextDB.GetText("RESOURCE_MONEY")) + "\xA7\xA7\n";
    const std::string help = TextDB.GetText("STOCKPILE_LEVELS_HELP");
    const CMinimap* minimap = WorldMap->minimap;
    ASSERT_NE(minimap, nullptr);
    int32_t miniX = -1, miniY = -1;
    // The scan goes up from the bottom row in steps of 8 and stops at the first hit, as miniX is
    // then no longer negative. The point 8 to the left and 8 below must be inside as well, which
    // keeps the chosen one off the minimap's lower left rim.
    for (int32_t y = 767; y > 400 && miniX < 0; y -= 8)
        for (int32_t x = 0; x < 256 && miniX < 0; x += 8)
            if (minimap->Contains(x, y) && minimap->Contains(x - 8, y + 8)) {
                miniX = x;
                miniY = y;
            }
    ASSERT_GE(miniX, 0);

    // With anyTitle set, titleStart is just the beginning of the title, since the stock icons go
    // on with text that depends on the game. Without it titleStart is the whole title, and an
    // empty string demands that there is none. The delayed text is compared whole in both
    // situations.
    struct Case {
        const char* what;
        int32_t x, y;
        bool menuOpen, stockpileHelp;
        std::string titleStart, delayed;
        bool anyTitle;
    };
    const Case cases[] = {
        {"the sidebar's province page has nothing to say", 100, 400, false, false, "", "", false},
        {"the in-game menu over the map", ownX, ownY, true, false, "", "", false},
        {"the pause button", pauseX, pauseY, false, false, pauseTitle, "", false},
        {"the pause button under the menu", pauseX, pauseY, true, false, pauseTitle, "", false},
        {"the oil icon before the stockpile levels", 405, 8, false, false, oil, "", true},
        {"the oil icon with the stockpile levels", 405, 8, false, true, oil, help, true},
        {"the money icon never helps", 549, 8, false, true, money, "", true},
        {"the bomb icon of a country without the atom", 707, 8, false, false, "\xA7" "B" +
             std::string(TextDB.GetText("NUKES")) + "\xA7\xA7", TextDB.GetText("NUKES_UNKNOWN"), false},
        {"the minimap beside a standard page", miniX, miniY, false, false, "", TextDB.GetText("MINIMAP_DRO"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The menu lives on the stack for one round, so the global pointer is cleared right after
        // the call, before the object is gone.
        CInGameMenu menu;
        InGameMenu = c.menuOpen ? &menu : nullptr;
        StartupPeriodFlag = c.stockpileHelp;
        human->BuildProvinceTooltipAt(c.x, c.y);
        InGameMenu = nullptr;
        if (c.anyTitle)
            EXPECT_EQ(std::string(human->tooltip_text).rfind(c.titleStart, 0), 0u) << human->tooltip_text;
        else
            EXPECT_STREQ(human->tooltip_text, c.titleStart.c_str());
        EXPECT_STREQ(human->tooltip_delayed_text, c.delayed.c_str());
    }

    // A disabled research button says so only while the scenario's rules leave research out.
    InterfaceButton* tech = human->interface_buttons->GetButton(BUTTON_VIEW_TECH);
    ASSERT_NE(tech, nullptr);
    const int32_t techX = tech->x + tech->GetWidth() / 2, techY = tech->y + tech->GetHeight() / 2;
    // If something else covered the button's middle, the titles below would come from that thing,
    // so the hit is checked first.
    ASSERT_EQ(WindowManager->GetButtonIdAt(techX, techY), BUTTON_VIEW_TECH);
    // The title is copied while the button is still enabled, as the reference for the rounds that
    // must keep it.
    const std::string techTitle = tech->upper_text;
    // Neither condition is enough alone: an enabled button with the rule off keeps its title, and
    // so does a disabled one with the rule on. The replaced title and the delayed text need both.
    for (const auto& [disabled, ruleOn, title] :
         {std::tuple{false, false, techTitle}, std::tuple{true, true, techTitle},
          std::tuple{true, false, std::string(TextDB.GetText("RULES_TEC_DISABLED_IRO"))}}) {
        SCOPED_TRACE(std::to_string(disabled) + " " + std::to_string(ruleOn));
        tech->disabled = disabled ? 1 : 0;
        GameRuleSwitches[kRuleTechnology] = ruleOn ? 1 : 0;
        human->BuildProvinceTooltipAt(techX, techY);
        EXPECT_EQ(std::string(human->tooltip_text), title);
        EXPECT_STREQ(human->tooltip_delayed_text, disabled && !ruleOn ? TextDB.GetText("RULES_TEC_DISABLED_DRO") : "");
    }
    GameRuleSwitches[kRuleTechnology] = 1;
    tech->disabled = 0;

    // The map last: U00's own province in the political mode names its controller.
    CurrentMapMode = 0;
    human->BuildProvinceTooltipAt(ownX, ownY);
    EXPECT_TRUE(Has(human->tooltip_text, human->GetName())) << human->tooltip_text;
}

// The row that decides is the province's stored army position, not the mouse: the hovered point
// stays the same while army_position[1] is rewritten. 7199 is the last northern row and 7200 the
// first southern one.
TEST_F(ProvinceTooltipTest, TheHemisphereTurnsAtTheMapRow7200)
{
    CHumanCountry* human = Start();
    ASSERT_NE(human, nullptr);
    int32_t x = 0, y = 0;
    ASSERT_TRUE(FindProvincePoint(8, &x, &y));
    CProvince* bohemia = GetProvince(8);
    const std::string north = TextDB.GetText("NHEMIS"), south = TextDB.GetText("SHEMIS");
    CurrentMapMode = 2;
    for (const auto& [row, expected] : {std::pair{7199, north}, std::pair{7200, south}, std::pair{0, north}}) {
        SCOPED_TRACE(row);
        bohemia->army_position[1] = row;
        human->BuildProvinceTooltipAt(x, y);
        // The line break in front makes sure that the hemisphere starts a line of its own; the
        // next check rules out that both names appear.
        EXPECT_TRUE(Has(human->tooltip_text, ("\n" + expected).c_str())) << human->tooltip_text;
        EXPECT_FALSE(Has(human->tooltip_text, (expected == north ? south : north).c_str()));
        EXPECT_TRUE(Has(human->tooltip_text, TextDB.GetText("CLIMATE")));
        EXPECT_FALSE(Has(human->tooltip_text, "UNKNOWN STRING")) << human->tooltip_text;
    }
}

TEST_F(ProvinceTooltipTest, DistanceLinesNeedProvincesInsideTheTable)
{
    CHumanCountry* human = Start();
    ASSERT_NE(human, nullptr);
    // The distance is measured from saved_selected_province, so the test first makes sure that the
    // province page is open and holds the capital.
    ASSERT_EQ(human->sidebar_page, 4u);
    const int32_t capital = human->GetEffectiveCapitalId();
    ASSERT_EQ(human->saved_selected_province, capital) << "the province page keeps the province it shows";
    int32_t capX = 0, capY = 0, farX = 0, farY = 0;
    ASSERT_TRUE(FindProvincePoint(capital, &capX, &capY));
    ASSERT_TRUE(FindProvincePoint(9, &farX, &farY));
    const char* header = "BFrom";
    CurrentMapMode = 0;

    human->BuildProvinceTooltipAt(farX, farY);
    EXPECT_TRUE(Has(human->tooltip_text, header)) << human->tooltip_text;
    EXPECT_TRUE(Has(human->tooltip_text, "Straight: ")) << human->tooltip_text;
    human->BuildProvinceTooltipAt(capX, capY);
    EXPECT_FALSE(Has(human->tooltip_text, header)) << "no distance to itself: " << human->tooltip_text;

    // A stored source at or past the province count measures nothing.
    for (int32_t source : {GetProvinceCount(), GetProvinceCount() + 3, 0, -1}) {
        human->saved_selected_province = source;
        human->BuildProvinceTooltipAt(farX, farY);
        EXPECT_FALSE(Has(human->tooltip_text, header)) << source << ": " << human->tooltip_text;
    }
    human->saved_selected_province = capital;

    // A hovered id equal to the count is the border: no province record is read for it.
    const int32_t count = ProvinceCount;
    // Lowering the count to 9 makes the hovered province 9 equal to it without needing a real
    // border point. The count is put back straight after the call, so the checks already run with
    // the true value.
    ProvinceCount = 9;
    human->BuildProvinceTooltipAt(farX, farY);
    ProvinceCount = count;
    EXPECT_EQ(human->clicked_province, 9);
    EXPECT_STREQ(human->tooltip_text, TextDB.GetText("BORDER"));
    EXPECT_STREQ(human->tooltip_delayed_text, "");
}

TEST_F(ProvinceTooltipTest, TheUnitPageShowsTheWayOfTheSelectedArmy)
{
    CHumanCountry* human = Start();
    ASSERT_NE(human, nullptr);
    CUnit* army = nullptr;
    // The loop ends at the first land unit that stands in a province; units without one are
    // skipped because the search for a target starts from the army's neighbours.
    for (auto* n = human->units.head; n && !army; n = n->next)
        if (n->value && n->value->IsLandUnit() && n->value->GetProvince())
            army = n->value;
    ASSERT_NE(army, nullptr) << "U00 starts with an army";
    const CProvince* home = army->GetProvince();
    int32_t target = 0;
    for (int32_t i = 0; i < home->GetNeighbourCount() && !target; ++i) {
        const int32_t id = home->GetNeighbourRecord(i).id;
        // The order of the tests matters: the id is held against the range before it is used to
        // fetch a province record. A target stays 0 when no neighbour fits, and the assertion
        // below then stops the test.
        if (id > 0 && id < GetProvinceCount() && GetProvince(uint32_t(id))->IsLand() && army->CanReach(uint32_t(id)))
            target = id;
    }
    ASSERT_GT(target, 0);
    int32_t x = 0, y = 0;
    ASSERT_TRUE(FindProvincePoint(target, &x, &y));
    human->selection.SelectUnit(army);
    human->ShowSidebarWindow(5);
    // Opening the unit page must leave the selection as it was, otherwise the tooltip would have
    // no army whose way it could show.
    ASSERT_FALSE(human->selection.IsEmpty());
    human->BuildProvinceTooltipAt(x, y);
    EXPECT_TRUE(Has(human->tooltip_text, "Straight: ")) << human->tooltip_text;
    EXPECT_TRUE(Has(human->tooltip_text, army->GetName())) << human->tooltip_text;
    EXPECT_TRUE(Has(human->tooltip_text, " hours, there on ")) << human->tooltip_text;
}

TEST_F(ProvinceTooltipTest, TheBoxBesideTheRestingMouse)
{
    CHumanCountry* human = Start();
    ASSERT_NE(human, nullptr);
    human->ShowSidebarWindow(0);  // no distance lines: the frame shows the terrain texts alone
    int32_t x = 0, y = 0;
    ASSERT_TRUE(FindProvincePoint(8, &x, &y));
    ASSERT_TRUE(human->interface_buttons->GetButton(BUTTON_MAPMODE_NORMAL));
    human->OnButtonPressed(BUTTON_MAPMODE_NORMAL);
    Turns(1);
    // The mode is set through its button, as a player would do it, so this confirms that the press
    // took effect before any terrain text is expected.
    ASSERT_EQ(CurrentMapMode, 1);
    RestMouseAt(x + 8, y + 8);
    ASSERT_EQ(ui::MouseNow().x, x + 8);
    Turns(1);
    // The province is named by its text in the province names file.
    EXPECT_TRUE(Has(human->tooltip_text, "Bohemia")) << human->tooltip_text;
    EXPECT_TRUE(Has(human->tooltip_text, TextDB.GetText("TERRAIN_MOUNTAIN"))) << human->tooltip_text;
    EXPECT_TRUE(Has(human->tooltip_delayed_text, "Owned by ")) << human->tooltip_delayed_text;
    // The map's symbols blink with the wall clock: the view goes under them, the tooltip over it.
    CoverSymbolsWithTheView();
    human->DrawTooltip();
    ASSERT_TRUE(plat::SaveSurfacePng(*CScreen::backBuffer->surface, "tooltip-terrain.png"));
    qvtest::ExpectFrameGoldenIn("gamescreen", "tooltip-terrain.png", "tooltip-terrain.png");

    // Moved again, only the title shows until the mouse rests (the move stamped just before the
    // drawing: a slow frame would otherwise count as rest).
    LastMouseMoveTicks = ui::RawTicksNow();
    Turns(1);
    CoverSymbolsWithTheView();
    LastMouseMoveTicks = ui::RawTicksNow();
    human->DrawTooltip();
    ASSERT_TRUE(plat::SaveSurfacePng(*CScreen::backBuffer->surface, "tooltip-title-only.png"));
    qvtest::ExpectFrameGoldenIn("gamescreen", "tooltip-title-only.png", "tooltip-title-only.png");

    // At the bottom-right corner the box keeps 8 pixels inside the screen: the last 8 columns and
    // rows stay the map's.
    // The lowest point of the right edge that is map, not the history log's corner.
    int32_t cornerY = 760;
    while (cornerY > 600 && human->IsPointOverInterface(1020, cornerY))
        --cornerY;
    RestMouseAt(1020, cornerY);
    Turns(1);
    CoverSymbolsWithTheView();
    // The strip is copied after the view has been laid over the symbols and just before the box is
    // drawn, so any difference can come from the box alone.
    const std::vector<uint16_t> before = EdgePixels();
    human->DrawTooltip();
    EXPECT_EQ(EdgePixels(), before);
    const int32_t* drawn = human->tooltip_drawn;
    // An unchanged edge would also result if nothing had been drawn, so the width must show that
    // there was a box.
    EXPECT_GT(drawn[2], 0);
    // The first two values are the box's left and top, the next two its width and height. The
    // untouched strip begins at column 1016 and row 760; the pixel comparison above is the
    // stricter check of the two.
    EXPECT_LE(drawn[0] + drawn[2], 1024 - 7);
    EXPECT_LE(drawn[1] + drawn[3], 768 - 7);
    EXPECT_EQ(drawn[0] % 2, 0);
    // The view image is read with its scroll origin added and wrapped at its size: with an origin
    // of 20 and a width of 1024, screen column 1012 would be read from column 8. A pixel that
    // differs from the map there belongs to the box.
    EXPECT_NE(CScreen::backBuffer->surface->PixelAt(1024 - 12, 768 - 12),
              MapViewImage->surface->PixelAt((1024 - 12 + MapViewImage->origin_x) % MapViewImage->width,
                                             (768 - 12 + MapViewImage->origin_y) % MapViewImage->height))
        << "the frame's edge lies just inside the 8 pixels";
}

TEST_F(ProvinceTooltipTest, TheUnitPageGivesTheRangeOfAFleetOrAnAirFleet)
{
    CHumanCountry* human = Start();
    ASSERT_NE(human, nullptr);
    // The first unit with exactly this name is returned, or null, which the assertion below
    // catches before the cases use the pointers.
    auto unitNamed = [&](const char* name) -> CUnit* {
        for (auto* n = human->units.head; n; n = n->next)
            if (n->value && std::strcmp(n->value->GetName(), name) == 0)
                return n->value;
        return nullptr;
    };
    CUnit* fleet = unitNamed("Baltic Fleet");
    CUnit* planes = unitNamed("1st Air Fleet");
    ASSERT_TRUE(fleet && planes);
    // The cases rest on these facts of the sample: a negative naval index marks the inland
    // province where the fleet must get no range.
    ASSERT_LT(GetProvince(8)->naval_index, 0) << "Bohemia lies inland";
    ASSERT_GE(GetProvince(6)->naval_index, 0) << "East Prussia is on the coast";
    CurrentMapMode = 0;
    const std::string heldBy = ", held by ";
    // The three flags stand for parts of the title that must be present or absent: the range
    // figure, a line opening with the area's name, and the political text. Comparing with
    // EXPECT_EQ checks absence as strictly as presence.
    struct Case {
        CUnit* unit;
        int32_t province;
        bool range, areaLine, modeTexts;
    };
    const Case cases[] = {
        {fleet, 8, false, false, false},  // inland: no range, and no map-mode texts either
        {fleet, 6, true, true, false},
        {fleet, 16, true, true, false},   // a fleet's range title always names the area
        {planes, 8, true, true, false},
        {planes, 16, true, false, false}, // over the sea an air fleet's title has no area line
        {nullptr, 8, false, false, true}, // nothing selected: the political texts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.unit ? c.unit->GetName() : "none") + " over " + std::to_string(c.province));
        // The selection is emptied first, or the unit of the previous round would still be
        // selected beside the new one. The page is opened again for the last round too, so that an
        // open unit page with nothing selected is covered.
        human->selection.RemoveAll();
        if (c.unit)
            human->selection.SelectUnit(c.unit);
        human->ShowSidebarWindow(5);
        int32_t x = 0, y = 0;
        ASSERT_TRUE(FindProvincePoint(c.province, &x, &y));
        human->BuildProvinceTooltipAt(x, y);
        const char* title = human->tooltip_text;
        EXPECT_EQ(Has(title, " km, range "), c.range) << title;
        EXPECT_EQ(Has(title, std::string("\n" + std::string(GetAreaName(GetProvince(uint32_t(c.province))->area)) +
                                         " - ").c_str()),
                  c.areaLine)
            << title;
        EXPECT_EQ(Has(title, heldBy.c_str()), c.modeTexts) << title;
        // This also covers the fleet over the inland province: it loses the range but keeps the
        // distance lines.
        if (c.unit) {
            EXPECT_TRUE(Has(title, "Straight: ")) << "the distance lines follow: " << title;
        }
    }
}

TEST(TooltipText, FormattedLinesAndWholeTextsStayInsideTheirBuffers)
{
    // A formatted line is cut at 255 characters; the text stops one short of its size.
    char small[300];
    // The buffer of 300 is larger than a formatted line may be, so the length of 255 proves the
    // limit of the line and not that of the buffer.
    CTooltipText line(small, sizeof small);
    const std::string wide(400, 'w');
    line.AppendFormat("%s", wide.c_str());
    EXPECT_EQ(std::strlen(small), CTooltipText::kLineSize - 1);
    // The 8 extra bytes start as zeros and are not announced to the text object, so a write past
    // its size would show up in them. The loop offers 200 times 400, that is 80000 characters.
    std::string big(CHumanCountry::kTooltipSize + 8, '\0');
    CTooltipText whole(big.data(), CHumanCountry::kTooltipSize);
    for (int i = 0; i < 200; ++i)
        whole.Append(wide.c_str());
    EXPECT_EQ(std::strlen(big.c_str()), CHumanCountry::kTooltipSize - 1);
    EXPECT_EQ(big[CHumanCountry::kTooltipSize], '\0') << "nothing past the text";
    // After clearing, the next text must start at the beginning again: the result is exactly "7%",
    // with nothing left of the long text.
    whole.Clear();
    EXPECT_TRUE(whole.IsEmpty());
    whole.AppendFormat("%d%%", 7);
    EXPECT_STREQ(big.c_str(), "7%");
}

// The sample's texts that end a figure with a percent sign write it as the font's escape, so that
// the sign is drawn and the line break after it stays (a bare sign would start a colour code and
// swallow the next three characters).
class PercentTextsTest : public qvtest::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        LoadSampleTexts();
    }
    void TearDown() override
    {
        // The text database is global, so the sample's texts are removed before the base fixture
        // ends, and later tests do not find them.
        TextDB.Clear();
        UiTest::TearDown();
    }
};

TEST_F(PercentTextsTest, EachFigureDrawsItsSignAndKeepsItsLineBreak)
{
    CBitmapFont* font = CFontRegistry::GetFont("eurostilecond14.bmp");
    ASSERT_NE(font, nullptr);
    char text[512];
    struct Case {
        const char* key;
        // The formats take different arguments, so each case brings a function that passes the
        // ones its text expects, in number, order and type. The lambdas capture nothing, which
        // lets them convert to a plain function pointer.
        void (*format)(char* out, size_t size, const char* format);
        bool breaksLine;
    } cases[] = {
        {"PROV_ESE", [](char* o, size_t n, const char* f) { FormatText(o, n, f, 80.0); }, false},
        {"RR_IN_PROV", [](char* o, size_t n, const char* f) { FormatText(o, n, f, "Arland", 12); }, false},
        {"MIN_RESEARCH_TIME_ALL", [](char* o, size_t n, const char* f) { FormatText(o, n, f, "", -10.0); }, true},
        {"MIN_PRODUCTION", [](char* o, size_t n, const char* f) { FormatText(o, n, f, "Tanks", "", 5.0); }, true},
        {"MIN_DISSENT_GROWTH", [](char* o, size_t n, const char* f) { FormatText(o, n, f, "", -20.0); }, true},
        {"MIN_DIPLO_CHANCES", [](char* o, size_t n, const char* f) { FormatText(o, n, f, "Trade", "chance", "", 15.0); }, true},
    };
    // In the text the escape is two characters, a backslash and the percent sign, but it is drawn
    // as one sign; its width is measured once here and must not be zero, or the sum below would
    // prove nothing.
    const int32_t sign = font->GetTextWidth("\\%");
    ASSERT_GT(sign, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        c.format(text, sizeof text, TextDB.GetText(c.key));
        const std::string shown = text;
        const size_t at = shown.find("\\%");
        // The position is asserted before the text is cut, because a substring starting beyond the
        // end would throw.
        ASSERT_NE(at, std::string::npos) << shown;
        const std::string before = shown.substr(0, at), after = shown.substr(at + 2);
        // The widths of the parts add up to the whole only if the sign is drawn and nothing after
        // it is swallowed.
        EXPECT_EQ(font->GetTextWidth(text), font->GetTextWidth(before.c_str()) + sign + font->GetTextWidth(after.c_str()));
        if (c.breaksLine) {
            // The text database stores the file's backslash-n as CR LF.
            EXPECT_EQ(after.rfind("\r\n", 0), 0u) << shown;
            // The limit of 2000 is meant to be wide enough that no line wraps by itself, so the
            // count of 2 comes from the kept line break, with "Next" as the second line.
            EXPECT_EQ(font->CountWrappedLines((shown + "Next").c_str(), 2000), 2);
        }
    }
}

}  // namespace
