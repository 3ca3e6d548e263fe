// Stacks on the map as the player sees them: flags, labels graded by intelligence, the composition
// text, the selection rules and the group move order.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/TextDB.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "engine/InputEvent.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/MapSprite.h"
#include "units/SelectionUnitList.h"
#include "units/SmallWorldFixture.h"
#include "units/UnitList.h"
#include "units/UnitMarks.h"
#include "graphics/Image.h"
#include "graphics/Screen.h"
#include "map/WorldMap.h"
#include "platform/Random.h"

namespace {

// Checks how a group of units is drawn, labelled, described, selected and sent off, with country 1
// replaced by a human player. Make puts a heap unit both in list, which the tests query, and in
// units, from which TearDown deletes it; units that live on a test's stack must leave their lists
// before they are destroyed. Move orders are seen through RouteObserver, which hands events to
// Record and so fills Routed. Fog of war, Shift and other globals steer the results and are put
// back in TearDown.
std::vector<uint16_t> Routed;
void Record(const CKVEvent& e)
{
    if (e.GetType() == _CKVEVT_UNITMOVE_ADD_DEST_)
        Routed.push_back(e.GetU16(20));
}

void SetText(const char* tag, const char* text)
{
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    TextDB.Set(tag, copy);
}

class UnitStacksTest : public qvtest::SmallWorldFixture {
protected:
    void SetUp() override
    {
        SmallWorldFixture::SetUp();
        delete CountryTable[1];
        player = new CHumanCountry(1);
        CountryTable[1] = player;
        // Country 1 is a new object now, so the owner and controller pointers are set to it; a
        // pointer to the deleted one would dangle.
        for (uint32_t p : {1u, 6u, 7u})
            provinces[p].owner = provinces[p].controller = player;
        HumanCountry = player;
    }
    void TearDown() override
    {
        for (CUnit* u : units)
            delete u;
        units.clear();
        player->selection.RemoveAll();
        HumanCountry = nullptr;
        FogOfWar = true;
        cheatFullControl = 0;
        ShiftDown = 0;
        RouteObserver = nullptr;
        SmallWorldFixture::TearDown();
    }
    template <class T>
    T* Make(uint32_t owner, int32_t divisions, int32_t baseType, uint32_t province = 1)
    {
        T* u = new T(CountryTable[owner]);
        u->province = province;
        for (int32_t i = 0; i < divisions; ++i)
            AddDivision(*u, baseType);
        units.push_back(u);
        list.AddUnit(u);
        return u;
    }
    static bool FlagDrawn(CUnit* u) { return u->marks && u->marks->flagSprite.map_y == -38; }

    CHumanCountry* player = nullptr;
    CUnitList list;
    std::vector<CUnit*> units;
};

TEST_F(UnitStacksTest, FlagsOfACrowdedStackAndOfRetreats)
{
    CUnitList empty;
    empty.Draw(nullptr, false);  // nothing to draw
    for (int i = 0; i < 12; ++i)
        Make<CLandUnit>(1, 1, 0);
    // The count runs down from 12, so unit i has n = 12 - i: units 0 to 2 have 12, 11 and 10 and
    // get no flag, and unit 3 with n = 9 is the first to get one.
    list.DrawFlags(0, false, false);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(FlagDrawn(units[i]), i >= 3) << i;  // n = 12, 11, 10 get none
    // The list holds plain pointers, so it is emptied before the units are deleted, and units is
    // cleared so that TearDown does not delete them a second time.
    list.RemoveAll();
    for (CUnit* u : units)
        delete u;
    units.clear();

    CUnit* first = Make<CLandUnit>(1, 1, 0);
    CUnit* second = Make<CLandUnit>(1, 1, 0);
    first->retreating = second->retreating = 1;
    list.DrawFlags(0, false, false);
    EXPECT_TRUE(FlagDrawn(first));
    EXPECT_FALSE(FlagDrawn(second));
}

TEST_F(UnitStacksTest, AParkedAirUnitDrawsNothingYetCounts)
{
    CUnit* army = Make<CLandUnit>(1, 3, 0);
    CUnit* parked = Make<CAirUnit>(1, 2, 12);
    parked->base = 1;
    list.DrawSprites(0, false, false);
    EXPECT_TRUE(FlagDrawn(army));
    EXPECT_FALSE(FlagDrawn(parked));
    EXPECT_EQ(list.GetTopUnit(0), army);
    int32_t ground = 0, air = 0;
    list.CountDivisionsInMode(0, &ground, &air);
    EXPECT_EQ(ground, 3);
    EXPECT_EQ(air, 2);
    // Air divisions come first, then ground: 2 air and 3 ground read 2/3, although the air unit
    // has no flag.
    EXPECT_EQ(list.GetDivisionCountLabel(0), "2/3");

    CUnitList alone;
    alone.AddUnit(parked);
    EXPECT_EQ(alone.GetTopUnit(0), nullptr);  // no top unit: no label
    alone.RemoveAll();
}

TEST_F(UnitStacksTest, LabelsGradedByIntelligence)
{
    Make<CLandUnit>(2, 7, 0);
    Make<CAirUnit>(2, 2, 12)->base = 3;
    // The score scales the detection by the difficulty's intelligence modifier.
    const struct {
        float detection;
        const char* label;
    } cases[] = {{15.0f, "1?/6?"}, {5.0f, "1?/5?"}, {-5.0f, "?/?"}, {50.0f, "2/7"}, {-30.0f, "?/?"}};
    for (const auto& c : cases) {
        player->army_detection = c.detection;
        EXPECT_EQ(list.GetDivisionCountLabel(0), c.label) << c.detection;
    }
    // The detection that gave ?/? in the table now gives exact counts, so without fog the score
    // plays no part.
    player->army_detection = -5.0f;
    FogOfWar = false;
    EXPECT_EQ(list.GetDivisionCountLabel(0), "2/7");
}

TEST_F(UnitStacksTest, CompositionByIntelligence)
{
    // 7 + 1 + 1 + 1 divisions count, which is the 10 of the last case; the garrison would make it
    // 11.
    CUnit* army = Make<CLandUnit>(2, 7, 0);
    AddDivision(*army, 1);
    AddDivision(*army, 4);
    AddDivision(*army, 5);
    AddDivision(*army, 9);  // a garrison is never counted
    SetText("T_ARMY_CORPS", "corps");
    SetText("T_DIVISIONS", "divisions");
    const struct {
        float detection;
        const char* line;
    } cases[] = {{5.0f, "- 2 corps\n"}, {15.0f, "- 3 corps\n"}, {30.0f, "- 10 divisions\n"}};
    for (const auto& c : cases) {
        player->army_detection = c.detection;
        const std::string text = list.GetCompositionText(player);
        EXPECT_NE(text.find(c.line), std::string::npos) << c.detection << ": " << text;
        EXPECT_NE(text.find(":\n"), std::string::npos) << "a foreign stack has a heading";
    }
    player->army_detection = -50.0f;
    EXPECT_EQ(std::string(list.GetCompositionText(player)).find("- "), std::string::npos);

    // The player's own stack: no heading, every unit listed; a mod's format prints as it stands.
    list.RemoveAll();
    CNavalUnit* fleet = Make<CNavalUnit>(1, 2, 21);
    fleet->name = "Home Fleet";
    // If this text were used as a format, %s would read arguments that were not passed and %n
    // would write through one.
    SetText("CORE_SCREENS", "%n%s%s");
    const std::string own = list.GetCompositionText(player);
    EXPECT_EQ(own.rfind("Home Fleet", 0), 0u) << own;
    EXPECT_NE(own.find("%n%s%s"), std::string::npos) << own;
    EXPECT_STREQ(CUnitList().GetCompositionText(player), "");
}

TEST_F(UnitStacksTest, SelectionRules)
{
    CUnit* own = Make<CLandUnit>(1, 1, 0);
    CUnit* foreign = Make<CLandUnit>(2, 1, 0);
    CUnit* fleet = Make<CNavalUnit>(1, 1, 21);
    CUnit* army = Make<CLandUnit>(1, 1, 0);
    CSelectionUnitList& selection = player->selection;
    EXPECT_TRUE(selection.CanJoinSelection(own));
    EXPECT_FALSE(selection.CanJoinSelection(foreign));
    selection.SelectUnit(own);
    EXPECT_TRUE(own->selected);
    EXPECT_TRUE(selection.CanJoinSelection(fleet));  // it would replace the selection
    // Shift adds to the selection instead of replacing it, and a fleet cannot join a selected
    // army; the drag box below follows the same rule.
    ShiftDown = 1;
    EXPECT_FALSE(selection.CanJoinSelection(fleet));
    EXPECT_TRUE(selection.CanJoinSelection(army));
    ShiftDown = 0;
    player->drag_box = 1;
    EXPECT_FALSE(selection.CanJoinSelection(fleet));
    player->drag_box = 0;
    // Country 2 grants control of its forces to country 1, the player. The grant is taken back
    // below so that the cheat alone explains the next success.
    CountryTable[2]->military_control[1] = 1;
    EXPECT_TRUE(selection.CanJoinSelection(foreign));
    CountryTable[2]->military_control[1] = 0;
    cheatFullControl = 1;
    EXPECT_TRUE(selection.CanJoinSelection(foreign));
    selection.DeselectUnit(own);
    EXPECT_FALSE(own->selected);
    EXPECT_TRUE(selection.IsEmpty());
}

TEST_F(UnitStacksTest, GroupOrdersAndFleetRoom)
{
    CUnit* a = Make<CLandUnit>(1, 1, 0);
    Make<CLandUnit>(1, 1, 0)->retreating = 1;
    Make<CLandUnit>(1, 1, 0);
    Routed.clear();
    RouteObserver = Record;
    list.OrderMove(6, CGameDate());
    RouteObserver = nullptr;
    // Of the three armies the retreating one gets no order, which leaves two destinations.
    EXPECT_EQ(Routed.size(), 2u);
    (void)a;

    // Two armies of 4 and a fleet with 5 free places: each army fits alone.
    CUnitList fleets, armies;
    CNavalUnit fleet(CountryTable[1]);
    fleet.province = 1;
    for (int i = 0; i < 5; ++i)
        AddDivision(fleet, kDivisionBaseTransport);
    fleets.AddUnit(&fleet);
    CLandUnit x(CountryTable[1]), y(CountryTable[1]);
    for (CLandUnit* u : {&x, &y}) {
        u->province = 1;
        for (int i = 0; i < 4; ++i)
            AddDivision(*u, 0);
        armies.AddUnit(u);
    }
    // Each army is measured against the free places by itself: 4 fits in 5, although both together
    // need 8. Two more divisions make x 6 strong, and that one army is enough to fail the list.
    EXPECT_TRUE(fleets.HasFleetRoomForAll(armies));
    EXPECT_TRUE(fleets.HasFleetRoomForAll(CUnitList()));
    AddDivision(x, 0);
    AddDivision(x, 0);
    EXPECT_FALSE(fleets.HasFleetRoomForAll(armies));
    // The units are locals declared after the lists and are destroyed first, so the lists must
    // drop their pointers here.
    fleets.RemoveAll();
    armies.RemoveAll();
}

TEST_F(UnitStacksTest, GroupTransportAndPlaceTests)
{
    CUnitList empty;
    // An empty list is not in one province, yet it can unload even into 999, which a loaded fleet
    // is refused further down, because there is no unit to object.
    EXPECT_FALSE(empty.AllInSameProvince());
    EXPECT_TRUE(empty.CanAllUnloadInto(999));

    // Air transport: an idle group at its base with room for every division of the army.
    CLandUnit army(CountryTable[1]);
    army.province = 1;
    AddDivision(army, 0);
    AddDivision(army, 0);
    CAirUnit transport(CountryTable[1]);
    transport.province = transport.base = 1;
    AddDivision(transport, 12)->transport_capability = 2.0f;
    CUnitList air;
    air.AddUnit(&transport);
    EXPECT_TRUE(air.HasAirTransportFor(&army));
    CLandUnit bigger(CountryTable[1]);
    for (int i = 0; i < 3; ++i)
        AddDivision(bigger, 0);
    EXPECT_FALSE(air.HasAirTransportFor(&bigger));
    transport.province = 6;
    EXPECT_FALSE(air.HasAirTransportFor(&army));

    // A fleet in the army's harbour sea takes it aboard, then may put it ashore on its beach only.
    provinces[1].sea_zone = 4;
    provinces[1].beach = 1;
    Link(provinces[1], provinces[4]);
    CNavalUnit fleet(CountryTable[1]);
    fleet.province = 4;
    for (int i = 0; i < 3; ++i)
        AddDivision(fleet, kDivisionBaseTransport);
    CUnitList fleets;
    fleets.AddUnit(&fleet);
    EXPECT_TRUE(fleets.HasFleetToCarry(&army));
    EXPECT_FALSE(fleets.HasFleetToCarry(&fleet));
    ASSERT_TRUE(fleet.EmbarkLandUnit(&army));
    EXPECT_TRUE(fleets.CanAllUnloadInto(1));
    EXPECT_FALSE(fleets.CanAllUnloadInto(2));
    // Province numbers off the map have to be refused, not used as an index; 0xFFFFFFFF is -1 once
    // it is read as signed.
    EXPECT_FALSE(fleets.CanAllUnloadInto(999));
    EXPECT_FALSE(fleets.CanAllUnloadInto(0xFFFFFFFFu));
    fleet.RemoveLandUnit(&army);

    CUnitList together;
    CLandUnit other(CountryTable[1]);
    other.province = 1;
    army.province = 1;
    together.AddUnit(&army);
    together.AddUnit(&other);
    EXPECT_TRUE(together.AllInSameProvince());
    other.province = 6;
    EXPECT_FALSE(together.AllInSameProvince());
    together.RemoveAll();
    fleets.RemoveAll();
    air.RemoveAll();
}

// The number of frames drawn depends on the machine, so drawing that took numbers from the game's
// generator would change later rolls.
TEST_F(UnitStacksTest, DrawingLeavesTheGameGeneratorAlone)
{
    CImage* saved = CScreen::backBuffer;
    CImage back(1024, 768, 16, CImageBase::kSystem);
    // The buffer is a local image, so the saved pointer must be back in place before it goes out
    // of scope.
    CScreen::backBuffer = &back;
    for (int i = 0; i < 3; ++i)
        Make<CLandUnit>(i == 0 ? 1 : 2, 2, 0);
    Make<CNavalUnit>(2, 1, 21);
    Make<CAirUnit>(1, 1, 12)->base = 1;
    units[1]->selected = 1;
    provinces[1].show_symbols = 1;
    provinces[1].map_lit = 1;
    MapDisplayFlags = 0xFFFFFFFFu;
    const uint32_t before = plat::RandomState();
    for (int frame = 0; frame < 1000; ++frame) {
        list.Draw(&back, false);
        for (uint32_t mode : {0u, 2u, 1u, 4u})
            list.DrawCounters(mode, false, false);
        provinces[1].DrawMapSymbols();
    }
    EXPECT_EQ(plat::RandomState(), before);
    MapDisplayFlags = 0;
    units[1]->selected = 0;
    CScreen::backBuffer = saved;
}

}  // namespace
