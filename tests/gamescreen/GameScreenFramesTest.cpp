// The game screen on the sample world, started from the front end as a player starts it: the
// standard page of the start, the page each interface button opens, their titles, and the
// autosave banner's one frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "country/ResourceIndex.h"
#include "frontend/UserConfig.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "graphics/BitmapFont.h"
#include "graphics/Screen.h"
#include "map/CountrySight.h"
#include "platform/Display.h"
#include "support/GameStartFixture.h"
#include "support/TempDir.h"
#include "ui/SidebarWindow.h"

namespace {

class GameScreenFramesTest : public qvtest::GameStartFixture {
protected:
    static std::vector<uint16_t> Pixels(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        std::vector<uint16_t> out;
        const plat::Surface& back = *CScreen::backBuffer->surface;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x)
                out.push_back(back.PixelAt(x, y));
        return out;
    }

    static int32_t WhiteIn(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        int32_t n = 0;
        for (uint16_t p : Pixels(x0, y0, x1, y1))
            n += p == 0xFFFF ? 1 : 0;
        return n;
    }

    void ExpectFrame(const std::string& name)
    {
        // The symbols on the open map blink with the wall clock: the golden holds the view under them.
        CoverSymbolsWithTheView();
        ASSERT_TRUE(plat::SaveSurfacePng(*CScreen::backBuffer->surface, name.c_str()));
        qvtest::ExpectFrameGoldenIn("gamescreen", name, name);
    }
};

TEST_F(GameScreenFramesTest, PagesOfTheInterfaceButtons)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr) << "the front end's start reaches the game screen";
    EXPECT_EQ(human, dynamic_cast<CHumanCountry*>(GetCountry(GetCountryIdByTag("U00"))));
    EXPECT_EQ(human->sidebar_page, 4u) << "the start shows the capital's page";
    EXPECT_EQ(MapSelectedProvince, human->GetEffectiveCapitalId());
    ExpectFrame("standard-page.png");

    // Page 0 has no title: the title's place as it is without one.
    human->ShowSidebarWindow(0);
    Turns(1);
    const std::vector<uint16_t> untitled = Pixels(8, 104, 248, 122);
    // Each page from a standard page, by its interface button where the button takes a click.
    struct PageFrame {
        int32_t button;
        int32_t page;
        const char* file;
        bool clickable;
    };
    const PageFrame pages[] = {{BUTTON_VIEW_PROVINCES, 9, "page-09-provinces.png", true},
                               {BUTTON_VIEW_DECISIONS, 10, "page-10-decisions.png", false},
                               {BUTTON_VIEW_COMBAT, 11, "page-11-combat.png", false},
                               {BUTTON_VIEW_ARMY, 12, "page-12-army.png", true},
                               {BUTTON_VIEW_NAVY, 13, "page-13-navy.png", true},
                               {BUTTON_VIEW_AIR, 14, "page-14-air.png", true},
                               {BUTTON_VIEW_PROD, 15, "page-15-production.png", true},
                               {BUTTON_VIEW_TECH, 16, "page-16-technology.png", true},
                               {BUTTON_VIEW_FORCEPOOL, 18, "page-18-forcepool.png", false},
                               {BUTTON_VIEW_STATISTICS, 20, "page-20-ledger.png", true},
                               {BUTTON_VIEW_DIP, 22, "page-22-diplomacy.png", true},
                               {BUTTON_VIEW_INT, 23, "page-23-intelligence.png", true}};
    for (const PageFrame& p : pages) {
        SCOPED_TRACE(p.file);
        human->ShowSidebarWindow(0);
        Turns(1);
        const InterfaceButton* button = human->interface_buttons->GetButton(p.button);
        ASSERT_NE(button, nullptr);
        // Greyed in the sample's first frame: no decisions, no battle, an empty force pool.
        EXPECT_EQ(button->disabled == 0, p.clickable);
        if (p.clickable)
            ClickAt(button->x + button->GetWidth() / 2, button->y + button->GetHeight() / 2, true);
        else
            human->ShowSidebarWindow(p.page);
        // The button's tooltip would lie over the page's title: the mouse rests where nothing answers.
        MoveMouseTo(100, 600);
        Turns(1);
        EXPECT_EQ(human->sidebar_page, uint32_t(p.page));
        if (const char* key = CHumanCountry::PageHeaderKey(p.page)) {
            // The title's pixels are the header's text: drawn again in white it changes nothing, and
            // the place differs from the page without a title.
            const std::vector<uint16_t> before = Pixels(0, 96, 256, 130);
            CBitmapFont* font = CFontRegistry::GetFont("eurostilecond14.bmp");
            ASSERT_NE(font, nullptr);
            const int32_t x = p.page == 9 || p.page == 11 ? 16 : 8;
            font->DrawText(TextDB.GetText(key), x, 104, CScreen::backBuffer, 0xFFFF);
            EXPECT_EQ(Pixels(0, 96, 256, 130), before);
            EXPECT_NE(Pixels(8, 104, 248, 122), untitled);
            EXPECT_GT(WhiteIn(x, 104, 248, 122), 20);
        }
        ExpectFrame(p.file);
    }
}

TEST_F(GameScreenFramesTest, FirstGameFramesShowEachCountryInItsOwnColour)
{
    // db\country.csv gives U00 blue, U01 red, U02 green and U03 yellow. Each pixel of the open map
    // (its symbols covered by the view) takes the colour of whoever holds its province: one hue a
    // country, and different countries in different colours.
    struct Hue {
        const char* tag;
        bool (*matches)(int r, int g, int b);
    };
    static const Hue kHues[] = {{"U00", [](int r, int g, int b) { return b > r + 30 && b > g + 30; }},
                                {"U01", [](int r, int g, int b) { return r > g + 60 && r > b + 60; }},
                                {"U02", [](int r, int g, int b) { return g > r + 30 && g > b + 30; }},
                                {"U03", [](int r, int g, int b) { return r > b + 60 && g > b + 60; }}};
    // The tags whose land shows in the frame, each checked against its hue.
    const auto countriesShown = [] {
        std::map<std::string, std::set<uint16_t>> shown;
        const plat::Surface& back = *CScreen::backBuffer->surface;
        // A few pixels in from each province edge: the borders are drawn darker.
        for (int32_t y = 100; y < 768; y += 5)
            for (int32_t x = 264; x < 1024; x += 5) {
                if (!OnTheOpenMap(x, y) || WorldMap->minimap->Contains(x, y))
                    continue;
                CPoint at;
                ScreenToMapPosition(&at, x, y);
                const int32_t id = GetProvinceIdAt(at.x, at.y);
                bool inside = id > 0 && id < GetProvinceCount();
                for (const int32_t d : {-4, 4})
                    for (const CPoint near : {CPoint{x + d, y}, CPoint{x, y + d}}) {
                        CPoint m;
                        ScreenToMapPosition(&m, near.x, near.y);
                        inside = inside && GetProvinceIdAt(m.x, m.y) == id;
                    }
                if (!inside)
                    continue;
                const CProvince& p = ProvinceArray[id];
                const CCountry* holder = p.controller ? p.controller : p.owner;
                if (holder && !p.IsWater())
                    shown[GetCountryTag(holder->GetIndex())].insert(back.PixelAt(x, y));
            }
        for (const Hue& hue : kHues) {
            const auto found = shown.find(hue.tag);
            if (found == shown.end())
                continue;
            // Its own hue and none of the others'.
            for (const uint16_t pixel : found->second) {
                const int r = (pixel >> 11) << 3, g = ((pixel >> 5) & 63) << 2, b = (pixel & 31) << 3;
                for (const Hue& other : kHues)
                    EXPECT_EQ(other.matches(r, g, b), &other == &hue)
                        << hue.tag << " shows " << r << "," << g << "," << b << " against " << other.tag;
            }
        }
        return shown;
    };
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    Turns(1);
    ExpectFrame("first-game-frame.png");
    // At the first zoom the view around U00's capital holds U00, U02 and U03; U01's Denmark lies
    // north of it.
    std::map<std::string, std::set<uint16_t>> shown = countriesShown();
    for (const char* tag : {"U00", "U02", "U03"})
        EXPECT_EQ(shown.count(tag), 1u) << tag;
    // One notch of the wheel out: the whole sample, its four countries in four colours.
    PlayInput("0 move 600 400\n1 wheel -1\n", 3);
    MoveMouseTo(100, 600);
    Turns(1);
    ExpectFrame("first-game-frame-zoomed-out.png");
    shown = countriesShown();
    for (const Hue& hue : kHues)
        EXPECT_EQ(shown.count(hue.tag), 1u) << hue.tag;
}

TEST_F(GameScreenFramesTest, TheMapDrawsWhatThePlayerDoesNotSeeFogged)
{
    // Zoomed out over the whole sample, U00 sees its own land and what lies beside it: a land
    // province beyond is out of its sight, drawn darkened, and lit once the fog is off.
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    PlayInput("0 move 600 400\n1 wheel -1\n", 3);
    MoveMouseTo(100, 600);
    Turns(1);
    int32_t dark = 0;
    CPoint at;
    for (int32_t i = 1; i < GetProvinceCount() && !dark; ++i) {
        const CProvince& p = ProvinceArray[i];
        if (p.IsWater() || p.ignored || p.visible ||
            !MapToScreenPosition(p.center_position[0], p.center_position[1], &at))
            continue;
        if (OnTheOpenMap(at.x, at.y) && !WorldMap->minimap->Contains(at.x, at.y) &&
            GetProvinceIdAt(p.center_position[0], p.center_position[1]) == i)
            dark = i;
    }
    ASSERT_GT(dark, 0) << "a land province out of U00's sight on the open map";
    EXPECT_FALSE(ProvinceArray[dark].map_lit);
    EXPECT_FALSE(IsProvinceInSightOf(*human, dark));
    ExpectFrame("fog-of-war.png");
    const auto brightness = [](uint16_t pixel) { return (pixel >> 11) * 2 + ((pixel >> 5) & 63) + (pixel & 31) * 2; };
    const uint16_t fogged = CScreen::backBuffer->surface->PixelAt(at.x, at.y);
    FogOfWar = false;
    human->RequestRefresh();
    Turns(1);
    CoverSymbolsWithTheView();
    EXPECT_TRUE(ProvinceArray[dark].visible);
    const uint16_t clear = CScreen::backBuffer->surface->PixelAt(at.x, at.y);
    FogOfWar = true;
    EXPECT_GT(brightness(clear), brightness(fogged)) << "province " << dark;
    EXPECT_FALSE(IsProvinceInSightOf(*human, dark)) << "the world's sight stays the country's";
}

TEST_F(GameScreenFramesTest, MinimapPictureShowsTheSampleWorldWhereItsPointsStand)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    const CMinimap& minimap = *WorldMap->minimap;
    // The picture as the minimap draws it, against its golden (QV_GOLDEN_UPDATE=1 re-takes it).
    ASSERT_TRUE(plat::SaveSurfacePng(*minimap.image->surface, "minimap-sample.png"));
    const std::string golden = std::string(QV_SOURCE_DIR) + "/tests/gamescreen/golden/minimap-sample.png";
    if (std::getenv("QV_GOLDEN_UPDATE"))
        std::filesystem::copy_file("minimap-sample.png", golden, std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(qvtest::ReadFile("minimap-sample.png"), qvtest::ReadFile(golden)) << "the minimap differs from " << golden;
    // Every pixel has the colour of what its point stands for: one colour per country that holds
    // land, one for the sea, one outside the provinces, all different.
    std::map<int32_t, std::set<uint16_t>> colours;  // the holder's id; -1 the sea, -2 no province
    for (int32_t y = 0; y < minimap.Height(); ++y)
        for (int32_t x = 0; x < minimap.Width(); ++x) {
            CPoint at;
            minimap.MinimapToMap(&at, CMinimap::kLeft + x, CMinimap::kTop + y);
            const int32_t id = GetProvinceIdAt(at.x, at.y);
            const CProvince* p = id > 0 && id < GetProvinceCount() ? GetProvince(uint32_t(id)) : nullptr;
            const CCountry* holder = p ? (p->controller ? p->controller : p->owner) : nullptr;
            const int32_t key = !p ? -2 : p->IsWater() ? -1 : holder ? int32_t(holder->GetIndex()) : -3;
            colours[key].insert(minimap.image->surface->PixelAt(x, y));
        }
    std::set<uint16_t> all;
    for (const char* tag : {"U00", "U01", "U02", "U03"}) {
        const auto found = colours.find(int32_t(GetCountryIdByTag(tag)));
        ASSERT_NE(found, colours.end()) << tag << " shows on the minimap";
    }
    ASSERT_EQ(colours.count(-1), 1u) << "the sea shows";
    for (const auto& [key, set] : colours) {
        EXPECT_EQ(set.size(), 1u) << "one colour for " << key;
        all.insert(set.begin(), set.end());
    }
    EXPECT_EQ(all.size(), colours.size()) << "each holder, the sea and the open map differ";
}

// The minimap's frame belongs to the map: a page that covers the map covers it too.
TEST_F(GameScreenFramesTest, TheMinimapFrameShowsOnlyBesideTheMap)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    ASSERT_NE(human->minimap_overlay, nullptr);
    const int32_t w = human->minimap_overlay->GetWidth(), h = human->minimap_overlay->GetHeight();
    ASSERT_GT(w * h, 0);
    for (const uint32_t page : {4u, 15u, 16u, 20u, 22u, 23u}) {
        SCOPED_TRACE(page);
        human->ShowSidebarWindow(page);
        MoveMouseTo(700, 400);
        Turns(1);
        const std::vector<uint16_t> shown = Pixels(8, 660, 8 + w, std::min(660 + h, 768));
        human->minimap_overlay->hidden = 1;
        Turns(1);
        const std::vector<uint16_t> without = Pixels(8, 660, 8 + w, std::min(660 + h, 768));
        human->minimap_overlay->hidden = 0;
        if (human->IsStandardSidebarPage())
            EXPECT_NE(shown, without) << "the frame lies round the minimap";
        else
            EXPECT_EQ(shown, without) << "nothing of the frame over the page";
    }
}

TEST_F(GameScreenFramesTest, AutosaveBannerShowsInOneFrame)
{
    config_.SetWord(kUserConfigAutosaveOffset, 1);
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    Turns(1);
    const int32_t before = WhiteIn(540, 76, 740, 100);
    human->autosave_countdown = 0;
    human->RunMonthlyAutosave();
    Turns(1);
    const int32_t banner = WhiteIn(540, 76, 740, 100);
    EXPECT_GT(banner, before + 40) << "\"AUTOSAVE\" in the frame of the request";
    EXPECT_TRUE(std::filesystem::exists("scenarios/save games/autosave.kvg")) << "saved at the end of that frame";
    Turns(1);
    EXPECT_LT(WhiteIn(540, 76, 740, 100), before + 10) << "and in no later frame";
}

// A stock no file can give (the readers hold them in range) still draws: the top bar's figure
// is held at the largest it shows, in thousands, and nothing overflows on the way.
TEST_F(GameScreenFramesTest, TheTopBarDrawsAStockBeyondTheIntegerRange)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CBitmapFont* font = CFontRegistry::GetFont("eurostilecond14.bmp");
    ASSERT_NE(font, nullptr);
    const auto figure = [&] { return Pixels(424, 8, 424 + 60, 8 + font->line_height); };
    human->stockpile[kResourceOil] = 1.0f;
    Turns(1);
    const std::vector<uint16_t> small = figure();
    for (const float stock : {2147483648.0f, 1e30f}) {
        SCOPED_TRACE(stock);
        human->stockpile[kResourceOil] = stock;
        Turns(1);
        ASSERT_TRUE(plat::SaveSurfacePng(*CScreen::backBuffer->surface, "oil.png"));
        std::filesystem::copy_file("oil.png", std::string(QV_BINARY_DIR) + "/oil.png",
                                   std::filesystem::copy_options::overwrite_existing);
        const std::vector<uint16_t> big = figure();
        EXPECT_NE(big, small) << "a figure is drawn";
        int32_t lit = 0;
        for (const uint16_t p : big)
            lit += p == RgbToPixel16(100, 255, 100) || p == RgbToPixel16(255, 100, 100) ? 1 : 0;
        EXPECT_GT(lit, font->GetTextWidth("2147483")) << "the held figure's digits";
    }
}

// The top bar's dissent figure ends in its percent sign, drawn in the figure's colour right after
// the digits (the font would read a bare sign as the start of a colour code and drop it).
TEST_F(GameScreenFramesTest, TheDissentFigureShowsItsPercentSign)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    human->dissent = 12.5f;
    Turns(1);
    ASSERT_TRUE(plat::SaveSurfacePng(*CScreen::backBuffer->surface, "dissent.png"));
    std::filesystem::copy_file("dissent.png", std::string(QV_BINARY_DIR) + "/dissent.png",
                               std::filesystem::copy_options::overwrite_existing);
    CBitmapFont* font = CFontRegistry::GetFont("eurostilecond14.bmp");
    ASSERT_NE(font, nullptr);
    const int32_t digits = font->GetTextWidth("12.50");
    const int32_t sign = font->GetTextWidth("\\%");
    ASSERT_GT(sign, 2);
    // Columns of the figure's colour: the digits', then the sign's, then nothing up to the next icon.
    const uint16_t green = RgbToPixel16(100, 255, 100);  // the top bar's green
    const auto inColumns = [&](int32_t x0, int32_t x1) {
        int32_t n = 0;
        for (uint16_t p : Pixels(774 + x0, 8, 774 + x1, 8 + font->line_height))
            n += p == green ? 1 : 0;
        return n;
    };
    EXPECT_GT(inColumns(0, digits), 20);
    EXPECT_GT(inColumns(digits, digits + sign), 6) << "the percent sign after 12.50";
    EXPECT_EQ(inColumns(digits + sign + 1, 824 - 774), 0);
}

}  // namespace
