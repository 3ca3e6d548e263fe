// A unit's picture on the map and the arrow of its path: where the counter's picture stands in each
// placement mode, which keys it shows, and when the arrow is built, grows, shortens and goes.
#include <gtest/gtest.h>

#include <cstdint>

#include "graphics/ArrowPath.h"
#include "graphics/MapSprite.h"
#include "map/MapFixture.h"
#include "units/Unit.h"

namespace {

class UnitMapPictureTest : public qvtest::MapFixture {
protected:
    void SetUp() override
    {
        // No sprite files here: the first map sprite reads none and shows no dialog.
        UnitSpriteFilesEnabled = false;
        MakeProvinces(5);
        for (int32_t i = 0; i < 5; ++i) {
            P(i).army_position[0] = 1000 + i * 100;
            P(i).army_position[1] = 500;
            P(i).port_position[0] = 1000 + i * 100 + 7;
            P(i).port_position[1] = 530;
        }
        Sea(4);
        own = Country(7);
    }
    void TearDown() override
    {
        qvtest::MapFixture::TearDown();
        FreeSpriteCache();
        UnitSpriteFilesEnabled = true;
    }
    static CPoint At(const CUnit& unit)
    {
        CPoint p;
        unit.mapSprite->GetScreenPosition(&p);
        return p;
    }
    /** A path event's provinces, handed to the unit. */
    static void Move(CUnit& unit, bool replace, std::initializer_list<uint32_t> ids)
    {
        CLinkedList<uint32_t> list;
        for (uint32_t id : ids)
            list.AddTail(id);
        unit.SetMovePath(replace, list);
    }
    CCountry* own = nullptr;
};

TEST_F(UnitMapPictureTest, ThePictureStandsWhereEachPlacementModePutsIt)
{
    CLandUnit army(own);
    CNavalUnit fleet(own);
    CAirUnit air(own);
    army.province = air.province = 1;
    fleet.province = 2;  // a land province: the fleet is in port
    struct Case {
        CUnit* unit;
        int32_t mode;
        int32_t x, y;
    };
    const Case cases[] = {
        {&army, 0, 1100, 500}, {&fleet, 0, 1207, 530}, {&air, 0, 1100, 500},
        // Side 1 of a battle goes left and down, side 2 right and up; land units stay put.
        {&army, 1, 1100, 500}, {&army, 2, 1100, 500}, {&air, 1, 1076, 516}, {&air, 2, 1124, 484},
        {&fleet, 1, 1168, 516}, {&fleet, 2, 1232, 484},
        // The bombarding side: 16 left, land 16 down, the others 16 up.
        {&army, 4, 1084, 516}, {&fleet, 4, 1184, 484}, {&army, 3, 0, 0},
    };
    for (const Case& c : cases) {
        c.unit->PlaceCounter(c.mode);
        EXPECT_EQ(At(*c.unit).x, c.x) << c.mode;
        EXPECT_EQ(At(*c.unit).y, c.y) << c.mode;
        EXPECT_EQ(c.unit->counterMode, uint32_t(c.mode));
    }
    // A fleet at sea stands at the unit position; an army aboard it at its carrier's place.
    fleet.province = 4;
    fleet.PlaceCounter(0);
    EXPECT_EQ(At(fleet).x, 1400);
    army.province = 0;
    army.carrier = &fleet;
    fleet.carriedLand.AddTail(&army);
    army.PlaceCounter(0);
    EXPECT_EQ(At(army).x, 1400);
    fleet.carriedLand.RemoveAll();
    army.carrier = nullptr;
}

TEST_F(UnitMapPictureTest, ThePictureTakesTheCounterKeys)
{
    CLandUnit army(own);
    army.province = 1;
    army.spriteCountry = 3;
    army.spriteType = 5;
    army.PlaceCounter(0);
    EXPECT_EQ(army.mapSprite->country, 3);
    EXPECT_EQ(army.mapSprite->type, 5);
    EXPECT_EQ(army.mapSprite->action, 0);
    EXPECT_EQ(army.mapSprite->direction, 10);
    // Marching east: walking, facing east.
    Move(army, true, {2});
    EXPECT_EQ(army.mapSprite->action, 1);
    EXPECT_EQ(army.mapSprite->direction, 2);
    army.StopAllMovement();
    EXPECT_EQ(army.mapSprite->action, 0);
    EXPECT_EQ(army.mapSprite->direction, 10);
}

TEST_F(UnitMapPictureTest, TheArrowGoesWithTheSelectedUnitsPath)
{
    CLandUnit army(own);
    army.province = 1;
    army.PlaceCounter(0);
    // Not selected: a move order builds no arrow.
    Move(army, true, {2, 3});
    EXPECT_FALSE(army.HasPathLinePoints());
    army.StopAllMovement();

    army.Select();
    Move(army, true, {2, 3});
    const CArrowPath& arrow = *army.pathDisplay;
    ASSERT_EQ(arrow.waypoints.count, 3);  // the unit, then each province still to go
    EXPECT_EQ(arrow.waypoints.head->value->x, 1100);
    EXPECT_EQ(arrow.waypoints.tail->value->x, 1300);
    EXPECT_EQ(arrow.shown, 1);
    EXPECT_EQ(arrow.total_steps, 24);
    EXPECT_EQ(arrow.revealed_steps, 1);  // it grows from the unit
    // An extension adds its provinces to the shown arrow.
    Move(army, false, {4});
    EXPECT_EQ(arrow.waypoints.count, 4);
    EXPECT_EQ(arrow.waypoints.tail->value->x, 1400);
    EXPECT_EQ(arrow.revealed_steps, 1);
    // The unit entered province 2: one segment less.
    army.AdvancePathLine();
    EXPECT_EQ(arrow.waypoints.count, 3);
    EXPECT_EQ(arrow.total_steps, 24);
    army.Deselect();
    EXPECT_FALSE(army.HasPathLinePoints());
    EXPECT_EQ(arrow.shown, 0);

    // The arrow switch shows the whole arrow of an unselected moving unit; stopping clears it.
    army.ShowPath();
    EXPECT_EQ(arrow.revealed_steps, arrow.total_steps);
    EXPECT_EQ(arrow.shown, 1);
    army.StopAllMovement();
    EXPECT_FALSE(army.HasPathLinePoints());
    EXPECT_EQ(arrow.shown, 0);
}

}  // namespace
