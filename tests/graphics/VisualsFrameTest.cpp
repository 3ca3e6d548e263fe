// The sample game's frame with what the map shows over its picture: every unit's picture at its
// province, the arrow of an army on the march with its shadow, the terrain decorations and a line
// of text in each start-up font. Written as PNG, compared with its golden and checked by pixels.
#include <png.h>

#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "app/headless/HeadlessRun.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/ArrowPath.h"
#include "graphics/BitmapFont.h"
#include "graphics/DrawList.h"
#include "graphics/GraphicsFixture.h"
#include "graphics/MapSprite.h"
#include "graphics/Palette.h"
#include "graphics/Sprite.h"
#include "map/LandscapeDecorations.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "platform/MessageBox.h"
#include "platform/RandomSource.h"
#include "units/Unit.h"
#include "support/FolderPalettes.h"
#include "support/ScreenPng.h"

namespace {

const char* const kFonts[] = {"eurostilecond14.bmp",    "eurostilecond14bold.bmp", "eurostilecond24bold.bmp",
                              "eurostilecond10.bmp",    "eurostilecond20bold.bmp", "eurostilecond18bold.bmp",
                              "eurostilecond14FixNum.bmp", "arial8.bmp"};

/** A line of text in each font, and one in red, at the bottom left. */
class CFontLines : public CDrawable {
public:
    int32_t Draw(int32_t) override
    {
        int32_t y = 470;
        for (const char* name : kFonts) {
            CBitmapFont* font = CFontRegistry::GetFont(name);
            if (!font)
                continue;
            font->DrawTextAlt("Quorvane 1939: 0123456789 \xC4\xD6\xDC\xE9 %070green", 20, y, CScreen::backBuffer, 0xFFFF);
            y += font->line_height + 2;
        }
        redY = y;
        if (CBitmapFont* font = CFontRegistry::GetFont("eurostilecond14bold.bmp"))
            font->DrawText("\xA7Rred\xA7\xA7 plain", 20, y, CScreen::backBuffer, 0xFFFF);
        return 0;
    }
    int32_t redY = 0;
};

/** Every unit's own picture, as the map's unit lists will draw them, with their animation ticks. */
class CUnitPictures : public CDrawable {
public:
    template <class F>
    static void ForEachPlaced(F f)
    {
        for (uint32_t id = 0; id < kCountryTableSize; ++id) {
            CCountry* c = GetCountry(id);
            for (auto* n = c ? c->units.head : nullptr; n; n = n->next)
                if (n->value && n->value->mapSprite && IsProvinceIdInMap(int32_t(n->value->province)))
                    f(*n->value);
        }
    }
    int32_t HandleEvent(CKVEvent* event) override
    {
        ForEachPlaced([&](CUnit& u) { u.mapSprite->HandleEvent(event); });
        return 0;
    }
    int32_t Draw(int32_t argument) override
    {
        ForEachPlaced([&](CUnit& u) { u.mapSprite->Draw(argument); });
        return 0;
    }
};

CUnit* UnitNamed(const char* tag, const char* name)
{
    CCountry* c = GetCountry(GetCountryIdByTag(tag));
    for (auto* n = c ? c->units.head : nullptr; n; n = n->next)
        if (n->value && std::string(n->value->GetName()) == name)
            return n->value;
    return nullptr;
}

CPoint ArmyPosition(uint32_t province)
{
    const CProvince* p = GetProvince(province);
    return CPoint{p->army_position[0], p->army_position[1]};
}

uint16_t Half(uint16_t p) { return static_cast<uint16_t>((p & 0xF7DE) >> 1); }

class VisualsFrameTest : public qvtest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        std::filesystem::copy(QV_DATA_DIR, ".", std::filesystem::copy_options::recursive);
        qvtest::ReloadFolderPalettes();
        plat::TakeShownMessageBoxes();
        DrawList = new CDrawList();
    }
    void TearDown() override
    {
        delete DrawList;
        DrawList = nullptr;
        FreeStartupFonts();
        MapDisplayFlags = 0;
        ScreenTest::TearDown();
    }
};

TEST_F(VisualsFrameTest, TheSampleFrameShowsUnitsArrowsDecorationsAndText)
{
    plat::SeedPresentationRandom(1939);
    detail::ResetLogState();
    ASSERT_TRUE(LoadStartupFonts());
    CFontLines lines;
    DrawList->Insert(&lines, 3000, 0);

    HeadlessOptions options;
    options.days = 1;
    options.net.countryTag = "U02";
    options.moveOrders.push_back({0, "Bohemian Army", 9});
    CUnit* army = nullptr;
    std::vector<uint16_t> before;
    CUnitPictures pictures;
    DrawList->Insert(&pictures, 360, 0);
    // The sample game with the unit-sprite switch on: the cache is read afresh from its files.
    FreeSpriteCache();
    UnitSpriteFilesEnabled = true;
    std::memset(ArrowDarkRamps, 0, sizeof ArrowDarkRamps);
    bool rampsAtStart = false;
    options.beforeDays = [&](const HeadlessSummary&) {
        // The game's start filled the ramps from the sample's palettes.
        rampsAtStart = ArrowDarkRamps[1][255] != 0;
        // The map alone: the player's game screen is not drawn over it.
        if (HumanCountry)
            DrawList->Remove(HumanCountry);
        // Palettes stay registered for the run: earlier tests may have read these from their own folders.
        for (const char* name : {"landscape_palette.bmp", "trees_palette.bmp", "mountain_palette.bmp",
                                 "desert_palette.bmp", "marsh_palette.bmp", "hills_palette.bmp", "djungle_palette.bmp",
                                 "move_dark.bmp", "move_light.bmp", "attack_dark.bmp", "attack_light.bmp",
                                 "retreat_dark.bmp", "retreat_light.bmp", "support_dark.bmp", "support_light.bmp"})
            GetPalette(name)->Load(name);
        LoadArrowRamps();
        for (int32_t i = 0; i < ProvinceCount; ++i)
            ProvinceArray[i].visible = 1;
        MapDisplayFlags |= 3;
        const CPoint bohemia = ArmyPosition(8);
        CenterMapView(bohemia.x, bohemia.y);
        InvalidateMap();
        army = UnitNamed("U02", "Bohemian Army");
    };
    options.afterFrame = [&] {
        // The view on the Bohemian army, whatever the start chose.
        const CPoint bohemia = ArmyPosition(8);
        if (MapCenterX != bohemia.x || MapCenterY != bohemia.y) {
            CenterMapView(bohemia.x, bohemia.y);
            InvalidateMap();
        }
        if (!army || army->HasPathLinePoints() || army->movePath.IsEmpty())
            return;
        // The frame before the arrow shows, to tell its shadow.
        const plat::Surface* frame = plat::LastPresentedFrame();
        before.assign(1024 * 768, 0);
        for (int32_t y = 0; y < 768; ++y)
            for (int32_t x = 0; x < 1024; ++x)
                before[size_t(y) * 1024 + size_t(x)] = frame->PixelAt(x, y);
        // The arrow switch: the army's whole arrow at once.
        army->ShowPath();
    };
    // What the frame's checks need of the world, taken while it stands.
    struct Placed {
        CPoint screen, position, province;
    };
    std::vector<Placed> bodies;
    CPoint a, b;
    uint8_t arrowShown = 0;
    options.afterDays = [&](const HeadlessSummary&) {
        CUnitPictures::ForEachPlaced([&](CUnit& u) {
            CPoint at, screen;
            u.mapSprite->GetScreenPosition(&at);
            EXPECT_STREQ(u.mapSprite->sprite->GetImageName(), "gfx\\map\\units\\bmp\\unit.bmp") << u.GetName();
            MapToScreenPosition(at.x, at.y - 4, &screen);
            // A standing army's picture stands at its province's unit position.
            if (u.counterMode == 0 && !u.IsNavalUnit() && !u.carrier)
                bodies.push_back({screen, at, ArmyPosition(u.province)});
        });
        // Every country wears its own shield (4 frames of 24) and waving flag (25 frames of 16).
        for (const char* tag : {"U00", "U01", "U02", "U03", "REB"}) {
            const CCountry* c = GetCountry(GetCountryIdByTag(tag));
            EXPECT_TRUE(c && c->shield_pictures && c->flag_visual) << tag;
            if (!c || !c->shield_pictures || !c->flag_visual)
                continue;
            EXPECT_EQ(c->shield_pictures->first.image->width, 96) << tag;
            EXPECT_EQ(c->shield_pictures->first.frame_width, 24) << tag;
            EXPECT_EQ(c->flag_visual->image->width, 400) << tag;
            EXPECT_EQ(c->flag_visual->frame_width, 16) << tag;
        }
        const CArrowPath* arrow = army ? army->pathDisplay : nullptr;
        if (arrow && arrow->waypoints.count >= 2) {
            MapToScreenPosition(arrow->waypoints.head->value->x, arrow->waypoints.head->value->y, &a);
            MapToScreenPosition(arrow->waypoints.head->next->value->x, arrow->waypoints.head->next->value->y, &b);
            arrowShown = arrow->shown;
        }
    };
    const HeadlessSummary run = RunHeadless(options);
    ASSERT_TRUE(run.started) << run.startError;
    ASSERT_NE(army, nullptr);
    EXPECT_TRUE(rampsAtStart);
    EXPECT_EQ(arrowShown, 1);
    ASSERT_FALSE(before.empty());
    const plat::Surface* frame = plat::LastPresentedFrame();
    ASSERT_NE(frame, nullptr);

    const std::string path = std::string(QV_BINARY_DIR) + "/visuals-frame.png";
    ASSERT_TRUE(plat::SaveLastFrame(path.c_str()));
    const std::string golden = std::string(QV_SOURCE_DIR) + "/tests/graphics/golden/visuals-frame.png";
    if (std::getenv("QV_GOLDEN_UPDATE"))
        std::filesystem::copy_file(path, golden, std::filesystem::copy_options::overwrite_existing);
    std::vector<uint8_t> taken, wanted;
    ASSERT_TRUE(qvtest::ReadScreenPng(path, taken));
    ASSERT_TRUE(qvtest::ReadScreenPng(golden, wanted)) << golden;
    EXPECT_TRUE(taken == wanted) << "the frame differs from " << golden;

    // Each unit picture (the sample's 16 x 16 strip, origin (8, 14)) sits at its province's unit
    // position: its body's middle, 4 above the position, has the body's red and green.
    int32_t seen = 0;
    for (const Placed& placed : bodies) {
        EXPECT_EQ(placed.position.x, placed.province.x);
        EXPECT_EQ(placed.position.y, placed.province.y);
        const CPoint& screen = placed.screen;
        const bool underText = screen.x < 450 && screen.y >= 465 && screen.y < 630;
        if (screen.x < 0 || screen.y < 16 || screen.x >= 1024 || screen.y >= 752 || underText)
            continue;
        const uint16_t p = frame->PixelAt(screen.x, screen.y);
        EXPECT_EQ(p >> 11, 235 >> 3) << screen.x << "," << screen.y;
        EXPECT_EQ((p >> 5) & 63, 225 >> 2) << screen.x << "," << screen.y;
        ++seen;
    }
    EXPECT_GE(seen, 3);

    // The arrow lies between the two first positions, its shadow beside it where the arrow is not.
    const float dx = float(b.x - a.x), dy = float(b.y - a.y), length = std::sqrt(dx * dx + dy * dy);
    ASSERT_GT(length, 40.0f);
    float nx = -dy / length, ny = dx / length;
    if (nx * 4 + ny * 6 < 0) {
        nx = -nx;
        ny = -ny;
    }
    ASSERT_GT(nx * 4 + ny * 6, 3.0f);
    // A third of the way: the text lines drawn over the map's lower left stay clear of it.
    const int32_t mx = a.x + (b.x - a.x) / 3, my = a.y + (b.y - a.y) / 3;
    bool onRamp = false;
    for (int kind = 0; kind < 4; ++kind)
        for (int i = 0; i < 256; ++i)
            onRamp = onRamp || frame->PixelAt(mx, my) == ArrowDarkRamps[kind][i] ||
                     frame->PixelAt(mx, my) == ArrowLightRamps[kind][i];
    EXPECT_TRUE(onRamp) << mx << "," << my;
    const int32_t sx = mx + int32_t(std::lround(nx * 14)), sy = my + int32_t(std::lround(ny * 14));
    EXPECT_EQ(frame->PixelAt(sx, sy), Half(before[size_t(sy) * 1024 + size_t(sx)])) << sx << "," << sy;

    // The red text pixel is 5-6-5 of (240, 0, 0); the fonts came from their strips.
    int32_t red = 0;
    for (int32_t y = lines.redY; y < lines.redY + 14; ++y)
        for (int32_t x = 20; x < 60; ++x)
            red += frame->PixelAt(x, y) == 0xF000;
    EXPECT_GT(red, 10);
    const std::string log = qvtest::ReadFile("savedebug.txt");
    EXPECT_NE(log.find("Fonts Initialized!"), std::string::npos);
    for (const auto& box : plat::TakeShownMessageBoxes()) {
        EXPECT_EQ(box.text.find("didnt find FONT"), std::string::npos) << box.text;
        EXPECT_EQ(box.text.find(" No sprites found! "), std::string::npos) << box.text;
    }
}

}  // namespace
