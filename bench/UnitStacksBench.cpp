// The unit stacks of 300 provinces on the screen, 3 armies each, drawn into a 1024 x 768 headless
// back buffer as pictures and as counters, against a memcpy of the frame's bytes as a yardstick
// measured in the same run; the figure is the share of a 4 ms frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "BenchWorld.h"
#include "country/CountryTable.h"
#include "database/UnitDatabase.h"
#include "frontend/UserConfig.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/Image.h"
#include "graphics/MapSprite.h"
#include "graphics/RunLength.h"
#include "graphics/Screen.h"
#include "graphics/Sprite.h"
#include "units/PercentageBar.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "platform/HeadlessBackend.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

// Identifiers run from 1 to kProvinces, so the array has 301 elements and a province's index
// equals its identifier; the world holds 300 x 3 = 900 units.
constexpr int32_t kProvinces = 300;
constexpr int32_t kUnitsEach = 3;

// It works through the game's globals, so two of these must not stand at once. The benchmark
// library may call the benchmark function several times, and each call builds and tears down a
// world of its own.
struct StackWorld {
    StackWorld()
    {
        // The sample world's pictures: flags, counters, bars.
        std::filesystem::copy(std::filesystem::path(QV_DATA_DIR) / "gfx", folder.path() / "gfx",
                              std::filesystem::copy_options::recursive);
        plat::Headless() = plat::HeadlessSettings{};
        BuildBlendTables();
        screen = std::make_unique<CScreen>(false);
        if (!screen->SetVideoMode(1024, 768, 16, true))
            std::abort();
        // The view leaves the top 16 rows free and reaches the bottom edge: 16 + 752 = 768.
        SetMapViewRect(0, 16, 1024, 752);
        CenterMapView(512, 400);
        UserConfig = new CUserConfig();
        InitBarColours();
        // The counter strip holds one frame per division type, as the unit database gives them.
        savedTypeCount = DivisionTypeCount;
        // A global that outlives this world, so the destructor puts the saved count back.
        DivisionTypeCount = 32;
        player = new CHumanCountry(1);
        CountryTable[1] = player;
        HumanCountry = player;
        provinces = new CProvince[kProvinces + 1];
        ProvinceArray = provinces;
        ProvinceCount = kProvinces + 1;
        // The map position of the view's top left corner; offsets added to it are offsets within
        // the view.
        CPoint origin;
        ScreenToMapPosition(&origin, 0, 16);
        for (int32_t i = 1; i <= kProvinces; ++i) {
            CProvince& p = provinces[i];
            p.SetIdentifier(static_cast<uint32_t>(i));
            // The steps 67 and 41 share no factor with 960 and 680, so no two of the 300 stacks
            // have the same x or the same y. Province 15 gets 30 + 1005 % 960 = 75 across and 40 +
            // 615 = 655 down.
            p.army_position[0] = origin.x + 30 + (i * 67) % 960;
            p.army_position[1] = origin.y + 40 + (i * 41) % 680;
            for (int32_t k = 0; k < kUnitsEach; ++k) {
                auto* u = new CLandUnit(player);
                u->province = static_cast<uint32_t>(i);
                auto* d = new CDivision;
                d->base_type = 0;
                u->divisions.AddTail(d);
                u->PlaceCounter(0);
                if (u->mapSprite && u->mapSprite->sprite) {
                    CSprite& picture = *u->mapSprite->sprite;
                    picture.SetImage(24, 16, 16);
                    // The three fills are 0x7BEF, 0x7BF0 and 0x7BF1: none is zero, so
                    // ChangedPixels can count them.
                    picture.image->Fill(static_cast<uint16_t>(0x7BEF + k));
                    picture.SetFrameCount(1);
                }
                u->statusBarValue = 60 + k * 10;
                u->statusBarStep = k;
                p.units.AddTail(u);
                // The province's list and this vector hold the same pointer; the destructor
                // deletes through the vector.
                units.push_back(u);
            }
        }
    }
    ~StackWorld()
    {
        // The lists are emptied before the units are deleted, so no province is left holding a
        // dead pointer. The units in turn go before the provinces and the player they were made
        // with.
        for (int32_t i = 0; i <= kProvinces; ++i)
            provinces[i].units.RemoveAll();
        for (CUnit* u : units)
            delete u;
        delete[] provinces;
        ProvinceArray = nullptr;
        ProvinceCount = 0;
        HumanCountry = nullptr;
        CountryTable[1] = nullptr;
        delete player;
        delete UserConfig;
        UserConfig = nullptr;
        DivisionTypeCount = savedTypeCount;
        screen->Release();
        Screen = nullptr;
    }
    void Draw()
    {
        for (int32_t i = 1; i <= kProvinces; ++i)
            provinces[i].Draw();
    }
    size_t ChangedPixels()
    {
        // Counts pixels that are not zero, so the buffer must be filled with 0 before the drawing.
        // Rows are pitch bytes apart, which need not be width x 2.
        CImage* back = CScreen::backBuffer;
        uint8_t* p = back->Lock();
        size_t changed = 0;
        for (int y = 0; y < back->height; ++y)
            for (int x = 0; x < back->width; ++x) {
                uint16_t v;
                std::memcpy(&v, p + y * back->pitch + x * 2, 2);
                changed += v != 0;
            }
        back->Unlock();
        return changed;
    }

    qvbench::ScratchFolder folder{"qv-stacks-bench"};  // first: it goes last
    std::unique_ptr<CScreen> screen;
    CHumanCountry* player = nullptr;
    CProvince* provinces = nullptr;
    std::vector<CUnit*> units;
    int32_t savedTypeCount = 0;
};

double MemcpyFrameSeconds()
{
    // Both buffers are written here, before the clock starts, so first-touch page costs stay out
    // of the average of 20 copies.
    std::vector<uint8_t> a(1024 * 768 * 2, 1), b(1024 * 768 * 2);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i) {
        std::memcpy(b.data(), a.data(), a.size());
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 20.0;
}

void BM_UnitStacks(benchmark::State& state)
{
    StackWorld world;
    // Has to follow the world's construction, which creates UserConfig.
    UserConfig->block[902] = static_cast<uint8_t>(state.range(0));
    CScreen::backBuffer->Fill(0);
    world.Draw();
    // The work is real: flags, bars and pictures of the stacks reach the back buffer.
    const size_t changed = world.ChangedPixels();
    if (changed < 5000) {
        state.SkipWithError("the stacks drew nothing");
        return;
    }
    const double yardstick = MemcpyFrameSeconds();
    double total = 0.0;
    int64_t frames = 0;
    for (auto _ : state) {
        // Timed by hand because the counters below need seconds per frame inside this function.
        // The buffer is not cleared between frames, so each draws over the last.
        const auto start = std::chrono::steady_clock::now();
        world.Draw();
        benchmark::ClobberMemory();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++frames;
    }
    const double each = frames ? total / static_cast<double>(frames) : 0.0;
    state.counters["changed_pixels"] = double(changed);
    // A frame of 0.5 ms gives 0.0005 / 0.004 = 0.125.
    state.counters["share_of_4ms_frame"] = each / 0.004;
    state.counters["memcpy_frames"] = yardstick > 0.0 ? each / yardstick : 0.0;
}
BENCHMARK(BM_UnitStacks)->Arg(0)->Arg(1)->ArgName("counters")->Unit(benchmark::kMillisecond);

}  // namespace
