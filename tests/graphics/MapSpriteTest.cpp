#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/ModFolder.h"
#include "core/ScriptKeywords.h"
#include "gamescreen/GameMessages.h"
#include "support/PostedMessages.h"
#include "graphics/DrawList.h"
#include "graphics/MapSprite.h"
#include "graphics/Sprite.h"
#include "map/Province.h"
#include "platform/RandomSource.h"
#include "support/TempDir.h"

namespace {

uint32_t TagsOfTest(const char* tag) { return std::strcmp(tag, "ger") == 0 ? 3 : 0; }

TEST(MapSpriteKeys, TakenFromTheFileName)
{
    struct Case {
        const char* name;
        SpriteKeys keys;
    };
    const Case cases[] = {
        {"c-GER t-PANZER a-walk.spr", {3, 5, 1, 10, 1}},
        {"t-heavy_cruiser d-sw l-3.spr", {0, 20, 4, 5, 3}},
        {"t-fighter a-jump d-x.spr", {0, 12, 4, 10, 1}},  // values outside the tables
        {"t-.spr", {0, 140, 4, 10, 1}},                    // an empty value
        {"t-d_07 c-xyz.spr", {0, 47, 4, 10, 1}},
        {"plain.spr", {0, 140, 4, 10, 1}},
    };
    for (const Case& c : cases) {
        const SpriteKeys k = SpriteKeysFromFileName(c.name, TagsOfTest);
        EXPECT_EQ(c.keys.country, k.country) << c.name;
        EXPECT_EQ(c.keys.type, k.type) << c.name;
        EXPECT_EQ(c.keys.action, k.action) << c.name;
        EXPECT_EQ(c.keys.direction, k.direction) << c.name;
        EXPECT_EQ(c.keys.level, k.level) << c.name;
    }
    // (type + 8 (country + 4 (action + 4 (direction + 4 level)))) mod 1023.
    EXPECT_EQ((140u + 8u * (4u * (4u + 4u * (10u + 4u)))) % 1023u, SpriteCacheHash(SpriteKeys{}));
    EXPECT_EQ((5u + 8u * (3u + 4u * (1u + 4u * (10u + 4u)))) % 1023u, SpriteCacheHash({3, 5, 1, 10, 1}));
}

TEST(MapSpriteDirection, FromAScreenVector)
{
    struct Case {
        int32_t x2, y2, direction;
    };
    // From (0, 0); up the screen is north. Exactly 45 degrees is the first eighth's upper edge.
    const Case cases[] = {{10, 0, 2}, {0, -10, 0}, {-10, 0, 6}, {10, -10, 1}, {0, 10, 4},
                          {-10, 10, 5}, {10, 10, 3}, {-10, -10, 7}, {0, 0, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(c.direction, DirectionFromVector(0, 0, c.x2, c.y2)) << c.x2 << " " << c.y2;
}

class MapSpriteTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        BuildKeywordMap();
        ASSERT_EQ(0, MapSpriteCount);
        ModFolder[0] = 0;
    }
    void TearDown() override
    {
        FreeSpriteCache();
        ModFolder[0] = 0;
        UnitSpritesFromModOnly = false;
        qvtest::TempDirTest::TearDown();
    }
    static std::string Spr(int speed, const char* extra = "")
    {
        return "sprite = {\n\tbitmap = \"unit.bmp\"\n\tframes = 4\n\tspeed = " + std::to_string(speed) + "\n" + extra +
               "}\n";
    }
};

TEST_F(MapSpriteTest, FirstSpriteFillsTheCacheAndKeysPickDefinitions)
{
    qvtest::WriteFile("gfx/map/units/t-infantry a-walk.spr", Spr(7, "\torigin = { x = 16 y = 24 }\n"));
    qvtest::WriteFile("gfx/map/units/t-infantry a-stand d-s.spr", Spr(9, "\tstatic = yes\n"));
    {
        CMapSprite sprite;
        ASSERT_NE(nullptr, SpriteCache);
        EXPECT_EQ(2u, SpriteCache->count);
        EXPECT_EQ(3, MapSpriteCount);  // the entries are map sprites too
        EXPECT_EQ(nullptr, sprite.FindSprite());
        sprite.SetKey(0, 0, 1, 10, 1);
        ASSERT_NE(nullptr, sprite.FindSprite());
        EXPECT_EQ(7, sprite.sprite->speed);
        EXPECT_EQ(7, sprite.sprite->ticks_per_frame);
        EXPECT_EQ(4, sprite.sprite->frame_count);
        EXPECT_EQ(16, sprite.sprite->origin_x);
        EXPECT_EQ(24, sprite.sprite->origin_y);
        EXPECT_EQ(0, sprite.sprite->is_static);
        // No die picture: the walking one stays.
        sprite.SetAction(3);
        EXPECT_EQ(nullptr, sprite.FindSprite());
        EXPECT_EQ(7, sprite.sprite->speed);
        // A file without a direction is found only with direction 10.
        sprite.SetKey(0, 0, 0, 4, 1);
        EXPECT_EQ(9, sprite.sprite->speed);
        EXPECT_EQ(1, sprite.sprite->is_static);
        EXPECT_EQ(0, sprite.sprite->origin_x);  // no origin: the frame's corner
    }
    EXPECT_EQ(2, MapSpriteCount);
    FreeSpriteCache();
    EXPECT_EQ(0, MapSpriteCount);
    EXPECT_EQ(nullptr, SpriteCache);
}

TEST_F(MapSpriteTest, ModSpriteWinsOverTheGameFile)
{
    std::snprintf(ModFolder, sizeof ModFolder, "%s", "MyMod");
    qvtest::WriteFile("MyMod/gfx/map/units/t-panzer.spr", Spr(3));
    qvtest::WriteFile("gfx/map/units/t-PANZER.spr", Spr(30));
    qvtest::WriteFile("gfx/map/units/t-cavalry.spr", Spr(31));
    CMapSprite sprite;
    EXPECT_EQ(2u, SpriteCache->count);
    sprite.SetType(5);
    EXPECT_EQ(3, sprite.sprite->speed);
    sprite.SetType(1);
    EXPECT_EQ(31, sprite.sprite->speed);
}

TEST_F(MapSpriteTest, SpriteFileErrorsAndDuplicates)
{
    ValidationSwitch = true;
    ExternalErrorCount = 0;
    detail::ResetLogState();
    qvtest::WriteFile("gfx/map/units/t-marine.spr", Spr(5, "\tframes = 2\n\tglow = 1\n\torigin = 4\n"));
    qvtest::WriteFile("gfx/map/units/t-hq.spr", "shape = { frames = 3 }\n");
    CMapSprite sprite;
    sprite.SetType(7);
    EXPECT_EQ(2, sprite.sprite->frame_count);  // the later value wins
    EXPECT_EQ(5, sprite.sprite->speed);
    EXPECT_EQ(4, ExternalErrorCount);  // the duplicate and the three reports
    const std::string log = qvtest::ReadFile("savedebug.txt");
    EXPECT_NE(std::string::npos, log.find("Duplicated section [frames]")) << log;
    EXPECT_NE(std::string::npos, log.find("SpriteWorld : Unexpected field")) << log;
    EXPECT_NE(std::string::npos, log.find("No left curly")) << log;
    EXPECT_NE(std::string::npos, log.find("Sprite keyword not found..")) << log;
    sprite.SetType(11);  // a file without its section keeps the defaults
    EXPECT_EQ(1, sprite.sprite->frame_count);
    ValidationSwitch = false;
    ExternalErrorCount = 0;
    detail::ResetLogState();
}

}  // namespace

// Start frames are this screen's own: provinces, sprite files and shown messages make their
// pictures and texts between two of the game's draws without moving its generator; tests fix the
// presentation generator to see the same frames again.
TEST_F(MapSpriteTest, PicturesAndMessagesLeaveTheGamesGeneratorAlone)
{
    qvtest::WriteFile("gfx/map/units/t-infantry a-walk.spr", Spr(7));
    plat::SeedRandom(2024);
    const uint32_t before = plat::RandomState();
    auto startFrames = [] {
        std::vector<int32_t> frames;
        for (int i = 0; i < 1000; ++i)
            frames.push_back(CSprite("gfx\\map\\beach.bmp", "beach_palette.bmp", 48).current_frame);
        return frames;
    };
    plat::SeedPresentationRandom(77);
    const std::vector<int32_t> first = startFrames();
    {
        std::vector<std::unique_ptr<CProvince>> provinces;
        for (int i = 0; i < 50; ++i)
            provinces.push_back(std::make_unique<CProvince>());
        CMapSprite sprite;
        sprite.SetKey(0, 0, 1, 10, 1);
        ASSERT_NE(nullptr, sprite.FindSprite());
        for (int32_t number = 0; number < 251; ++number) {
            CGameMessages::Post1(number, 1, "a");
            CGameMessages::PostSplit3WithTarget(number, 1, "a", "b", "c", CObjectId());
        }
    }
    EXPECT_EQ(plat::RandomState(), before);
    EXPECT_EQ(plat::Random(), plat::CSharedRandom(before).Next());

    // Frames spread over the picture, and the same presentation state gives the same frames.
    EXPECT_GT(std::set<int32_t>(first.begin(), first.end()).size(), 40u);
    EXPECT_LT(*std::max_element(first.begin(), first.end()), 48);
    plat::SeedPresentationRandom(77);
    EXPECT_EQ(startFrames(), first);
    qvtest::PostedMessages().clear();
}

// A game's end takes its dead units' fading pictures, the map's effects and the move orders'
// animations from the draw list: left there, they would draw on the next game's map, leak when the
// list goes, and keep the map sprites' count from reaching 0.
TEST_F(MapSpriteTest, TheGamesEndTakesItsMapPicturesFromTheDrawList)
{
    qvtest::WriteFile("gfx/map/units/t-infantry a-walk.spr", Spr(7));
    CDrawList list;
    DrawList = &list;
    {
        CMapSprite unit;
        unit.SetKey(0, 0, 1, 10, 1);
        ASSERT_NE(nullptr, ShowFadingUnitPicture(unit, 1));
        ASSERT_NE(nullptr, PlayMapEffect("gfx\\map\\blast.bmp", "", 4, 1, 10, 10));
        auto* order = new CSprite("gfx\\interface\\moveorderanim.bmp");
        order->delete_when_done = 1;  // a move order's animation: the list deletes it after one run
        list.Insert(order, 401, 0);
        CSprite kept("gfx\\map\\beach.bmp");
        list.Insert(&kept, 300, 0);
        ASSERT_EQ(4u, list.entries.size());
        EXPECT_EQ(3, MapSpriteCount);  // the cache's entry, the unit and its fading picture
        ClearMapPictures();
        ASSERT_EQ(1u, list.entries.size());
        EXPECT_EQ(&kept, list.entries[0].drawable);
        EXPECT_EQ(2, MapSpriteCount);
        list.Remove(&kept);
    }
    DrawList = nullptr;
    ClearMapPictures();  // without a draw list: nothing to do
    FreeSpriteCache();
    EXPECT_EQ(0, MapSpriteCount);
}
