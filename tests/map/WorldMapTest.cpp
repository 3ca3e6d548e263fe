// The map view: centring, origins, the scroll window, zoom, conversions, selection, the arrow
// keys and the locked cursor, and the events the map handles itself.
#include <gtest/gtest.h>

#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/InputEvent.h"
#include "map/Construction.h"
#include "map/MapDefinition.h"
#include "map/MapTablesFixture.h"
#include "map/Province.h"
#include "map/ProvinceIdRaster.h"
#include "map/WorldMap.h"

namespace {

class WorldMapTest : public MapTablesFixture {
protected:
    void SetUp() override
    {
        MapTablesFixture::SetUp();
        CreateProvinceArray(6);
        ProvinceArray[4].terrain = 10;
        map = new CWorldMap();
        SetMapViewRect(0, 0, 1024, 768);
        SetMapZoom(0);
        MapDefinition.Reset();
    }
    void TearDown() override
    {
        delete map;
        DestroyWorldMap();
        MapDefinition.Reset();
        MapSelectedProvince = 0;
        MapPushX = MapPushY = 0;
        CurrentMapMode = 0;
        SetMapZoom(0);
        MousePosition = CPoint{};
        MapTablesFixture::TearDown();
    }
    CWorldMap* map = nullptr;
};

TEST_F(WorldMapTest, CentringOriginsAndTheScrollWindow)
{
    struct Case {
        int32_t zoom, x, y;
        bool window;
        int32_t centreX, centreY;
    };
    const Case cases[] = {
        {0, -100, 500, false, 29852, 500}, {0, 30000, 500, false, 48, 500}, {0, 100, -50, false, 100, 0},
        {2, 5000, 20000, false, 5000, 11519}, {0, 1200, 300, true, 500, 300}, {0, 28500, 300, true, 29000, 300},
        {0, 29500, 300, true, 29500, 300}, {0, 200, 9000, true, 200, 8000},
    };
    for (const Case& c : cases) {
        SetMapZoom(c.zoom);
        if (c.window) {
            MapDefinition.top = {29000, 100};
            MapDefinition.bottom = {500, 8000};
        } else {
            MapDefinition.Reset();
        }
        EXPECT_TRUE(CenterMapView(c.x, c.y));
        EXPECT_EQ(MapCenterX, c.centreX) << c.x;
        EXPECT_EQ(MapCenterY, c.centreY) << c.y;
        const int32_t unit = 32 << c.zoom;
        EXPECT_EQ(MapOriginX % unit, 0);
        EXPECT_EQ(((MapOriginY % unit) + unit) % unit, 0);
        EXPECT_GE(MapOriginX, 0);
        EXPECT_LT(MapOriginX, kMapPixelWidth);
    }
    // Near the top the origin lies above the map.
    MapDefinition.Reset();
    SetMapZoom(0);
    CenterMapView(1000, 10);
    EXPECT_EQ(MapOriginY, (10 - 384) & ~31);
    EXPECT_LT(MapOriginY, 0);
}

TEST_F(WorldMapTest, ZoomConversionsAndSelection)
{
    SetMapZoom(3);
    EXPECT_FALSE(ZoomMapOut());
    EXPECT_EQ(MapZoom, 3);
    EXPECT_TRUE(ZoomMapIn());
    EXPECT_EQ(MapZoom, 2);
    SetMapZoom(0);
    EXPECT_FALSE(ZoomMapIn());

    CenterMapView(2000, 11400);
    CPoint p;
    ScreenToMapPosition(&p, 500, 700);
    EXPECT_EQ(p.y, kMapPixelHeight);
    EXPECT_EQ(GetProvinceIdAt(p.x, p.y), 0);
    ScreenToMapPosition(&p, 100, 100);
    CPoint back;
    EXPECT_TRUE(MapToScreenPosition(p.x, p.y, &back));
    EXPECT_EQ(back.x, 100);
    EXPECT_EQ(back.y, 100);
    // Across the date line: the origin is 29536, so x = 29900 and x = -52 lie at 364, x = 200 at 616.
    CenterMapView(100, 3000);
    EXPECT_TRUE(MapToScreenPosition(29900, 3000, &back));
    EXPECT_EQ(back.x, 364);
    EXPECT_TRUE(MapToScreenPosition(-52, 3000, &back));
    EXPECT_EQ(back.x, 364);
    EXPECT_TRUE(MapToScreenPosition(200, 3000, &back));
    EXPECT_EQ(back.x, 616);

    // Refused without a recolour: the selected one, 0, terrain 10, past the table.
    const int32_t before = MapRecolorings;
    EXPECT_TRUE(SetSelectedProvince(2));
    EXPECT_EQ(MapRecolorings, before + 1);
    for (int32_t id : {2, 0, 4, 6, 9, -1})
        EXPECT_FALSE(SetSelectedProvince(id)) << id;
    EXPECT_EQ(MapRecolorings, before + 1);
    ClearSelectedProvince();
    EXPECT_EQ(MapSelectedProvince, 0);
    EXPECT_EQ(MapRecolorings, before + 2);
}

TEST_F(WorldMapTest, ArrowKeysLockedCursorAndTheMapsOwnEvents)
{
    MousePosition = CPoint{512, 384};
    CenterMapView(5000, 5000);
    CInputEvent key(_CKVEVT_KEYUP_, kSystemReceiverId);
    key.Fill(4, 0, 0, 0);
    EXPECT_EQ(map->OnKeyUp(&key), 0);
    CKVEvent14 tick(_CKVEVT_TIMER_TICK_LOOP_, kSystemReceiverId);
    EXPECT_EQ(map->HandleEvent(&tick), 0);
    EXPECT_EQ(MapCenterX, 5032);
    EXPECT_EQ(map->HandleEvent(&tick), 0);
    EXPECT_EQ(MapCenterX, 5032);
    key.Fill(1, 0, 0, 0);
    map->OnKeyUp(&key);
    SetMapZoom(1);
    map->HandleEvent(&tick);
    EXPECT_EQ(MapCenterY, 5000 - 64);

    // The locked cursor scrolls only at the end of an axis.
    CInputState input;
    CInputState* previous = InputState;
    InputState = &input;
    input.locked_cursor = 1;
    input.AddAxisMovement(-250, 99);
    EXPECT_EQ(input.axis_x, -100);
    map->HandleEvent(&tick);
    EXPECT_EQ(MapCenterX, 5032 - 64);
    EXPECT_EQ(MapCenterY, 5000 - 64);
    InputState = previous;

    // The hour recolours in mode 9 only.
    CKVEvent14 hour(_CKVEVT_TIMER_HOUR_, kSystemReceiverId);
    RecolorMap(0, 0);
    int32_t before = MapRecolorings;
    map->HandleEvent(&hour);
    EXPECT_EQ(MapRecolorings, before);
    RecolorMap(0, 9);
    before = MapRecolorings;
    MapDirty = false;
    map->HandleEvent(&hour);
    EXPECT_EQ(MapRecolorings, before + 1);
    EXPECT_TRUE(MapDirty);
    const uint32_t generation = MapGeneration;
    EXPECT_EQ(InvalidateMap(), generation + 1);
}

TEST_F(WorldMapTest, TheTickClampsControlDatesAfterTheClockWhereverOneWasWritten)
{
    CGameTimer* previous = GameTimer;
    CGameTimer timer;
    GameTimer = &timer;
    timer.date = CGameDate(0, 3, 3, 1940);
    const CGameDate now = timer.date;
    CKVEvent14 tick(_CKVEVT_TIMER_TICK_LOOP_, kSystemReceiverId);
    const CWorldTickMark world(tick);
    map->HandleEvent(&tick);
    EXPECT_FALSE(LatestControlDate.IsAfter(now));

    // A date read from a file may lie after the clock: noted, the next tick clamps it.
    ProvinceArray[2].control_date = CGameDate(0, 3, 3, 1941);
    NoteControlDate(ProvinceArray[2].control_date);
    ProvinceArray[3].control_date = CGameDate(0, 1, 3, 1940);
    NoteControlDate(ProvinceArray[3].control_date);
    map->HandleEvent(&tick);
    EXPECT_EQ(ProvinceArray[2].control_date.TotalHours(), now.TotalHours());
    EXPECT_EQ(ProvinceArray[3].control_date.TotalHours(), CGameDate(0, 1, 3, 1940).TotalHours());
    EXPECT_EQ(LatestControlDate.TotalHours(), now.TotalHours());

    // The clock set back: dates written before now lie after it and are clamped.
    ProvinceArray[5].control_date = now;
    NoteControlDate(now);
    timer.date = CGameDate(0, 1, 1, 1940);
    map->HandleEvent(&tick);
    EXPECT_EQ(ProvinceArray[5].control_date.TotalHours(), timer.date.TotalHours());
    EXPECT_EQ(ProvinceArray[2].control_date.TotalHours(), timer.date.TotalHours());
    EXPECT_EQ(ProvinceArray[3].control_date.TotalHours(), timer.date.TotalHours());
    GameTimer = previous;
}

TEST_F(WorldMapTest, TheTickReachesAProvincesOrderOnlyWhileOrdersExist)
{
    CGameTimer* previous = GameTimer;
    CGameTimer timer;
    GameTimer = &timer;
    timer.date = CGameDate(0, 3, 3, 1940);
    CGameDate end = timer.date;
    end.AddDays(30);
    CKVEvent14 tick(_CKVEVT_TIMER_TICK_LOOP_, kSystemReceiverId);
    map->HandleEvent(&tick);  // no control date after the clock: the walk goes only to orders

    // Each way of making an order counts it, and the tick reaches it in its province.
    const int64_t before = CConstruction::GetLiveCount();
    auto* order = new CConstruction(5, 0x10, end, 3, 12, 0, 1);
    auto* read = new CConstruction;
    EXPECT_EQ(CConstruction::GetLiveCount(), before + 2);
    ProvinceArray[3].constructions.AddTail(order);
    map->HandleEvent(&tick);
    EXPECT_EQ(order->shown_percent, 0);

    // The last one gone, nothing is left for the tick to reach.
    ProvinceArray[3].constructions.Remove(order);
    delete order;
    delete read;
    EXPECT_EQ(CConstruction::GetLiveCount(), before);
    EXPECT_EQ(map->HandleEvent(&tick), 0);
    GameTimer = previous;
}

}  // namespace
