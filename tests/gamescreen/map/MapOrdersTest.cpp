// The map under the player's mouse on the sample world, started from the front end: what the hit
// test finds, the fog of war, box and click selection, and right-click move orders with their
// animation, sound, mission and refusals; frames of a box selection, an order and a refusal.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "core/GameDate.h"
#include "core/TextDB.h"
#include "engine/GameTimer.h"
#include "core/StartupSettings.h"
#include "engine/InputEvent.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "graphics/ArrowPath.h"
#include "graphics/DirectSound.h"
#include "graphics/MapSprite.h"
#include "graphics/Palette.h"
#include "graphics/Sprite.h"
#include "map/PortUnitHolder.h"
#include "map/ProvinceIdRaster.h"
#include "platform/Audio.h"
#include "platform/Timer.h"
#include "support/GameStartFixture.h"
#include "support/SoundFiles.h"
#include "units/Mission.h"
#include "units/PercentageBar.h"
#include "units/Unit.h"
#include "units/UnitMarks.h"

namespace {

constexpr uint32_t kCapital = 1;     // the Reserve Army's province
constexpr uint32_t kNeighbour = 4;   // an own land neighbour of the capital
constexpr uint32_t kOtherNeighbour = 5;
constexpr uint32_t kNeutral = 8;     // a neighbour of another country, at peace
constexpr uint32_t kHarbour = 3;     // the naval base with the Baltic Fleet
constexpr uint32_t kHarbourSea = 16;

class MapOrdersTest : public qvtest::GameStartFixture {
protected:
    void TearDown() override
    {
        ShiftDown = CtrlDown = 0;
        FogOfWar = true;
        DirectSound = nullptr;
        sound_.reset();
        SoundEffectsEnabled = saved_effects_;
        delete OpenMessageBox;
        GameStartFixture::TearDown();
    }

    CHumanCountry* Start()
    {
        // Palettes stay registered for the run: earlier tests may have read these from their own folders.
        for (const char* name : {"statusbar.act", "arrows.act", "counter.bmp", "flag palette.bmp", "select_new.bmp",
                                 "armypalette 3.bmp", "buildings_palette.bmp", "map_circle_palette.bmp"})
            GetPalette(name)->Load(name);
        RebuildPaletteTables();
        // Start-up picks the status bars' colours from their palette.
        InitBarColours();
        CHumanCountry* human = StartSampleAs("U00");
        Turns(2);
        return human;
    }

    /** The effects' log of a sound object with every slot loaded. */
    void HearEffects()
    {
        plat::audio::SetHeadlessOutputFile("");
        saved_effects_ = SoundEffectsEnabled;
        SoundEffectsEnabled = 1;
        qvtest::WriteFile("effect.wav", qvtest::MakeWave({}));
        sound_ = std::make_unique<CDirectSound>();
        for (int32_t id = 0; id < 34; ++id)
            ASSERT_TRUE(sound_->LoadSound(id, "effect.wav", false));
        DirectSound = sound_.get();
    }
    std::vector<int32_t> EffectsHeard() const
    {
        std::vector<int32_t> ids;
        for (const auto& played : sound_->device->GetMixer().PlayLog())
            for (int32_t id = 0; id < 34; ++id)
                if (sound_->SlotOfId(id) == played.slot)
                    ids.push_back(id);
        return ids;
    }

    static CUnit* UnitNamed(CCountry* country, const char* name)
    {
        for (auto* n = country->units.head; n; n = n->next)
            if (n->value && std::strcmp(n->value->GetName(), name) == 0)
                return n->value;
        return nullptr;
    }

    /** A screen point on the unit's figure: the first around its position that the figure holds. */
    static CPoint FigurePoint(const CUnit& u)
    {
        CPoint at;
        MapToScreenPosition(u.mapSprite->sprite->map_x, u.mapSprite->sprite->map_y, &at);
        for (int32_t dy = -24; dy <= 24; ++dy)
            for (int32_t dx = -24; dx <= 24; ++dx)
                if (u.mapSprite->HitTest(at.x + dx, at.y + dy))
                    return CPoint{at.x + dx, at.y + dy};
        ADD_FAILURE() << "no pixel of " << u.GetName() << "'s figure";
        return at;
    }

    /** The point of the open map inside the province nearest its army position, where the hit test
     *  finds the province itself. */
    static CPoint ProvincePoint(CHumanCountry* human, uint32_t id)
    {
        const CProvince* p = GetProvince(id);
        CPoint army;
        MapToScreenPosition(p->army_position[0], p->army_position[1], &army);
        CPoint best{-1, -1};
        int64_t bestDistance = INT64_MAX;
        for (int32_t y = 100; y < 650; y += 3)
            for (int32_t x = 270; x < 1020; x += 3) {
                CPoint map;
                ScreenToMapPosition(&map, x, y);
                const int64_t d = int64_t(x - army.x) * (x - army.x) + int64_t(y - army.y) * (y - army.y);
                if (d >= bestDistance || GetProvinceIdAt(map.x, map.y) != int32_t(id) || human->IsPointOverInterface(x, y))
                    continue;
                const int32_t code = human->HitTestMap(x, y);
                if (code >= 6 && code <= 11 && human->clicked_province == int32_t(id)) {
                    best = CPoint{x, y};
                    bestDistance = d;
                }
            }
        EXPECT_GE(best.x, 0) << "no open point of province " << id;
        return best;
    }

    void RightClickAt(CPoint p)
    {
        const std::string xy = std::to_string(p.x) + " " + std::to_string(p.y);
        PlayInput("0 move " + xy + "\n1 down right\n2 up right\n", 4);
    }

    /** The order animations in the draw list at depth 401: frames of each. */
    static std::vector<int32_t> OrderAnimations()
    {
        std::vector<int32_t> frames;
        for (const CDrawList::Entry& e : DrawList->entries)
            if (auto* s = dynamic_cast<CSprite*>(e.drawable); s && e.depth == 401 && e.argument == 0 &&
                (std::strstr(s->GetImageName(), "moveorderanim") || std::strstr(s->GetImageName(), "illegalmoveorder")))
                frames.push_back(s->frame_count);
        return frames;
    }

    /** Animation ticks straight to the draw list, as the clock sends them. */
    static void AnimationTicks(int events, uint32_t ticks)
    {
        for (int i = 0; i < events; ++i) {
            CCatalogueEvent tick(_CKVEVT_TICK_ANIMATIONS_, kSystemReceiverId);
            tick.SetU32(14, ticks);
            DrawList->HandleEvent(&tick);
        }
    }

    void ExpectFrame(const std::string& name, const CUnit* barred = nullptr)
    {
        // The status bar's colours follow whichever palette an earlier test of the program left: its
        // box is blanked.
        if (barred && barred->marks) {
            CPoint at;
            MapToScreenPosition(barred->marks->hqMarker.map_x, barred->marks->hqMarker.map_y, &at);
            plat::Surface& back = *CScreen::backBuffer->surface;
            uint8_t* pixels = back.Lock();
            ASSERT_NE(pixels, nullptr);
            for (int32_t y = std::max(at.y - 2, 0); y < std::min(at.y + 10, 768); ++y)
                for (int32_t x = std::max(at.x - 2, 0); x < std::min(at.x + 56, 1024); ++x)
                    reinterpret_cast<uint16_t*>(pixels + size_t(y) * size_t(back.Pitch()))[x] = 0;
            back.Unlock();
        }
        ASSERT_TRUE(plat::SaveSurfacePng(*CScreen::backBuffer->surface, name.c_str()));
        qvtest::ExpectFrameGoldenIn("gamescreen/map", name, name);
    }

    std::unique_ptr<CDirectSound> sound_;
    uint8_t saved_effects_ = SoundEffectsEnabled;
};

TEST_F(MapOrdersTest, HitTestAndFog)
{
    CHumanCountry* human = Start();
    ASSERT_NE(human, nullptr);
    CUnit* reserve = UnitNamed(human, "Reserve Army");
    ASSERT_NE(reserve, nullptr);
    ASSERT_EQ(reserve->province, kCapital);
    const CPoint figure = FigurePoint(*reserve);

    // Units shown: the figure answers; units hidden: only the province.
    const uint32_t flags = MapDisplayFlags;
    ASSERT_TRUE(flags & 1u);
    EXPECT_EQ(human->HitTestMap(figure.x, figure.y), 1);
    EXPECT_EQ(human->clicked_unit, reserve);
    MapDisplayFlags = flags & ~1u;
    human->clicked_unit = nullptr;
    EXPECT_EQ(human->HitTestMap(figure.x, figure.y), 6);
    EXPECT_EQ(human->clicked_unit, nullptr);
    EXPECT_EQ(human->clicked_province, int32_t(kCapital));
    MapDisplayFlags = flags;

    // The port's picture beside its sea zone answers 9 and names the port.
    CProvince& harbour = *GetProvince(kHarbour);
    ASSERT_NE(harbour.building_sprites[0], nullptr);
    CPoint harbourAt;
    MapToScreenPosition(harbour.building_sprites[0]->map_x, harbour.building_sprites[0]->map_y, &harbourAt);
    bool portTested = false;
    for (int32_t dy = -16; dy <= 16 && !portTested; ++dy)
        for (int32_t dx = -16; dx <= 16 && !portTested; ++dx) {
            const int32_t x = harbourAt.x + dx, y = harbourAt.y + dy;
            CPoint map;
            ScreenToMapPosition(&map, x, y);
            if (GetProvinceIdAt(map.x, map.y) != int32_t(kHarbourSea) || !harbour.building_sprites[0]->HitTestPixel(x, y))
                continue;
            EXPECT_EQ(human->HitTestProvince(x, y), 9);
            EXPECT_EQ(human->clicked_province, int32_t(kHarbour));
            portTested = true;
        }
    EXPECT_TRUE(portTested) << "a pixel of the harbour's picture over its sea zone";

    // Province 0 and the last province answer 0.
    const int32_t last = GetProvinceCount() - 1;
    CPoint none{-1, -1}, lastPoint{-1, -1};
    for (int32_t y = 0; y < kMapPixelHeight && (none.x < 0 || lastPoint.x < 0); y += 16)
        for (int32_t x = 0; x < kMapPixelWidth && (none.x < 0 || lastPoint.x < 0); x += 16) {
            const int32_t id = GetProvinceIdAt(x, y);
            if (id == 0 && none.x < 0)
                none = CPoint{x, y};
            if (id == last && lastPoint.x < 0)
                lastPoint = CPoint{x, y};
        }
    for (const CPoint& at : {none, lastPoint}) {
        if (at.x < 0)
            continue;
        CenterMapView(at.x, at.y);
        CPoint s;
        MapToScreenPosition(at.x, at.y, &s);
        EXPECT_EQ(human->HitTestProvince(s.x, s.y), 0) << "map point " << at.x << "," << at.y;
    }
    EXPECT_GE(none.x, 0) << "the sample map has points without a province";
    EXPECT_GE(lastPoint.x, 0) << "the last province lies on the map";

    // The fog: the player's land and what it sees; the far sea stays dark; nofog and modes 7, 8 show all.
    struct FogCase {
        bool fog;
        int32_t mode;
        int32_t lit;
    };
    int32_t litWithFog = 0;
    const int32_t every = GetProvinceCount();
    for (const FogCase& c :
         {FogCase{true, 0, -1}, FogCase{false, 0, every}, FogCase{true, 7, every}, FogCase{true, 8, every}}) {
        FogOfWar = c.fog;
        CurrentMapMode = c.mode;
        human->UpdateVisibility();
        int32_t lit = 0;
        for (int32_t i = 0; i < GetProvinceCount(); ++i)
            lit += ProvinceArray[i].map_lit;
        if (c.lit >= 0)
            EXPECT_EQ(lit, c.lit) << "fog " << c.fog << " mode " << c.mode;
        else
            litWithFog = lit;
    }
    EXPECT_GT(litWithFog, 5);
    EXPECT_LT(litWithFog, 21);

    // Box selection: a Manhattan distance of 17 from the press, not 16.
    human->drag_pending = 1;
    human->drag_start_x = 400;
    human->drag_start_y = 300;
    MousePosition = CPoint{408, 308};
    EXPECT_FALSE(human->IsBoxSelecting());
    MousePosition = CPoint{409, 308};
    EXPECT_TRUE(human->IsBoxSelecting());
    human->drag_pending = 0;
    EXPECT_FALSE(human->IsBoxSelecting());
}

TEST_F(MapOrdersTest, AnArmyIsSelectedAndOrderedByTheMouse)
{
    CHumanCountry* human = Start();
    ASSERT_NE(human, nullptr);
    CUnit* reserve = UnitNamed(human, "Reserve Army");
    ASSERT_NE(reserve, nullptr);
    HearEffects();
    const CPoint figure = FigurePoint(*reserve);
    ClickAt(figure.x, figure.y, true);
    ASSERT_EQ(human->selection.GetCount(), 1);
    EXPECT_EQ(human->selection.head->value, reserve);
    EXPECT_EQ(human->sidebar_page, 5u);
    EXPECT_EQ(EffectsHeard(), (std::vector<int32_t>{29})) << "an army's selection sound";

    // A plain right click on an own neighbour: the accepted animation, the army's move sound, mission 1
    // with flag 1, and the unit server's path there.
    RightClickAt(ProvincePoint(human, kNeighbour));
    EXPECT_EQ(OrderAnimations(), (std::vector<int32_t>{21}));
    EXPECT_EQ(EffectsHeard(), (std::vector<int32_t>{29, 28}));
    EXPECT_EQ(reserve->mission.GetKind(), MISSION_ATTACK);
    EXPECT_EQ(reserve->missionFlag, 1);
    EXPECT_TRUE(reserve->IsMoving());
    EXPECT_EQ(reserve->GetNextProvince(), kNeighbour);
    // Twelve animation ticks: the arrow has grown to the target, the animation is at its fourth frame.
    ASSERT_NE(reserve->pathDisplay, nullptr);
    EXPECT_TRUE(reserve->pathDisplay->shown);
    AnimationTicks(3, 4);
    EXPECT_EQ(reserve->pathDisplay->revealed_steps, reserve->pathDisplay->total_steps);
    Turns(1);
    ExpectFrame("move-order.png", reserve);

    // With Shift: the animation again, no sound, and the move appended to the path (flag 0).
    ShiftDown = 1;
    RightClickAt(ProvincePoint(human, kOtherNeighbour));
    EXPECT_EQ(OrderAnimations().size(), 2u);
    EXPECT_EQ(EffectsHeard(), (std::vector<int32_t>{29, 28}));
    EXPECT_EQ(reserve->GetNextProvince(), kNeighbour);
    ASSERT_NE(reserve->movePath.tail, nullptr);
    EXPECT_EQ(reserve->movePath.tail->value, kOtherNeighbour);
    const int32_t steps = reserve->movePath.GetCount();

    // An attack delay that has not run out refuses an appended move elsewhere, with its date.
    ASSERT_GT(GameConstants.combat.integer[56], 0);
    reserve->lastActiveDate = Today();
    RightClickAt(ProvincePoint(human, kHarbour));
    ASSERT_NE(OpenMessageBox, nullptr);
    CGameDate ready = Today();
    ready.AddHours(GameConstants.combat.integer[56]);
    char date[64];
    FormatGameDateAlt(date, ready);
    EXPECT_NE(OpenMessageBox->text.find(date), std::string::npos) << OpenMessageBox->text;
    EXPECT_EQ(OpenMessageBox->text.find("%s"), std::string::npos);
    ShiftDown = 0;
    EXPECT_EQ(reserve->movePath.GetCount(), steps) << "a refusal changes nothing";

    // Into a neutral country's province: refused with the red cross and the refusal sound.
    delete OpenMessageBox;
    RightClickAt(ProvincePoint(human, kNeutral));
    EXPECT_EQ(OrderAnimations().front(), 10) << "the newest of equal depths comes first";
    EXPECT_EQ(EffectsHeard().back(), 21);
    EXPECT_EQ(reserve->movePath.GetCount(), steps);
    AnimationTicks(5, 4);
    Turns(1);
    ExpectFrame("order-refused.png", reserve);

    // The clock runs (the host's hours): the army walks its path and arrives in the neighbour.
    delete OpenMessageBox;
    int32_t hours = 0;
    for (; hours < 24 * 20 && reserve->province != kNeighbour; ++hours) {
        GameTimer->AdvanceHours(1);
        Turns(1);
    }
    EXPECT_EQ(reserve->province, kNeighbour) << "after " << hours << " hours";
    EXPECT_GT(hours, 0);
    EXPECT_EQ(human->HitTestMap(FigurePoint(*reserve).x, FigurePoint(*reserve).y), 1) << "its picture stands there";
    Turns(1);
    ExpectFrame("army-arrived.png", reserve);
}

TEST_F(MapOrdersTest, ARightClickOnTheMinimapOrdersTheArmyWhereThePointStands)
{
    CHumanCountry* human = Start();
    ASSERT_NE(human, nullptr);
    CUnit* reserve = UnitNamed(human, "Reserve Army");
    ASSERT_NE(reserve, nullptr);
    const CPoint figure = FigurePoint(*reserve);
    ClickAt(figure.x, figure.y, true);
    ASSERT_EQ(human->selection.GetCount(), 1);
    // The minimap point that stands for the neighbour, and the picture shows its owner's blue there.
    const CMinimap& minimap = *WorldMap->minimap;
    CPoint point{-1, -1};
    for (int32_t y = 0; y < minimap.Height() && point.x < 0; ++y)
        for (int32_t x = 0; x < minimap.Width() && point.x < 0; ++x) {
            CPoint at;
            minimap.MinimapToMap(&at, CMinimap::kLeft + x, CMinimap::kTop + y);
            if (GetProvinceIdAt(at.x, at.y) == int32_t(kNeighbour))
                point = CPoint{CMinimap::kLeft + x, CMinimap::kTop + y};
        }
    ASSERT_GE(point.x, 0) << "the neighbour has a point on the minimap";
    const uint16_t shown = minimap.image->surface->PixelAt(point.x - CMinimap::kLeft, point.y - CMinimap::kTop);
    const int r = (shown >> 11) << 3, g = ((shown >> 5) & 63) << 2, b = (shown & 31) << 3;
    EXPECT_TRUE(b > r + 60 && b > g + 60) << r << "," << g << "," << b;

    // Over the sidebar beside the minimap the same click orders nothing.
    RightClickAt(CPoint{120, 400});
    EXPECT_FALSE(reserve->IsMoving());
    RightClickAt(point);
    EXPECT_EQ(OrderAnimations(), (std::vector<int32_t>{21})) << "the accepted order's animation";
    EXPECT_TRUE(reserve->IsMoving());
    EXPECT_EQ(reserve->GetNextProvince(), kNeighbour);
}

TEST_F(MapOrdersTest, BoxSelectionAndUnitsLeavingTheSelection)
{
    CHumanCountry* human = Start();
    ASSERT_NE(human, nullptr);
    CUnit* reserve = UnitNamed(human, "Reserve Army");
    CUnit* second = UnitNamed(human, "2nd Army");
    CUnit* first = UnitNamed(human, "1st Army");
    ASSERT_TRUE(reserve && second && first);
    HearEffects();

    // A drag from (400, 300) to (700, 500) with the button held draws the box; its release selects
    // the army inside it.
    PlayInput("0 move 400 300\n1 down left\n2 move 560 420\n3 move 700 500\n", 6);
    EXPECT_TRUE(human->IsBoxSelecting());
    ExpectFrame("box-selection.png");
    PlayInput("0 move 700 500\n1 up left\n", 4);
    EXPECT_FALSE(human->IsBoxSelecting());
    ASSERT_EQ(human->selection.GetCount(), 1);
    EXPECT_EQ(human->selection.head->value, reserve);
    EXPECT_EQ(human->sidebar_page, 5u);
    EXPECT_EQ(EffectsHeard(), (std::vector<int32_t>{29}));

    // Selecting a selected unit moves it to the end; the page follows the count as units leave.
    human->SelectUnit(second);
    human->ShowSelectionPage();
    EXPECT_EQ(human->sidebar_page, 6u);
    human->SelectUnit(reserve);
    EXPECT_EQ(human->selection.tail->value, reserve);
    EXPECT_EQ(human->selection.GetCount(), 2);
    human->OnUnitDeselected(second);
    EXPECT_EQ(human->sidebar_page, 5u);
    EXPECT_FALSE(second->selected);
    human->OnUnitDeselected(second);
    EXPECT_EQ(human->sidebar_page, 5u) << "a unit that was not selected keeps the page";
    human->OnUnitDeselected(reserve);
    EXPECT_EQ(human->sidebar_page, 0u);

    // A selected unit that is destroyed leaves the selection before it is freed.
    human->SelectUnit(first);
    human->clicked_unit = first;
    human->DeleteUnit(first->GetId(), 0, kNullId);
    EXPECT_TRUE(human->selection.IsEmpty());
    EXPECT_EQ(human->clicked_unit, nullptr);
    Turns(2);
}

}  // namespace
