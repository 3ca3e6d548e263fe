// The map picture on a generated world of 2,600 provinces: a full 1024 by 768 redraw at each
// zoom (also as a ratio to a plain copy of its pixels), a one-tile scroll, and the province
// lookup under a pixel with and without its tile cache. The world is made once (light maps
// included) into QV_BENCH_CACHE, else bench-cache/ beside this program.
#include <benchmark/benchmark.h>

#include "BenchWorld.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/Display.h"
#include "app/Application.h"
#include "graphics/Image.h"
#include "graphics/Screen.h"
#include "map/MapRenderer.h"
#include "map/MapTileDecoder.h"
#include "map/Province.h"
#include "map/ProvinceLoader.h"
#include "map/ProvinceIdRaster.h"
#include "map/WorldMap.h"

namespace {

namespace fs = std::filesystem;

fs::path GeneratedWorld() { return qvbench::GeneratedMapWorld("map-random-2600-100-1", "--no-naval", "map"); }

// Loaded once for all benchmarks of the program.
bool LoadedWorld()
{
    static const bool ready = [] {
        if (!qvbench::LoadGeneratedMap(GeneratedWorld()))
            return false;
        RecolorMap(0, 1);
        SetMapViewRect(0, 0, 1024, 768);
        CenterMapView(14976, 5760);
        return MapViewImage && MapTileDecoder.levels[0].loaded && ProvinceCount > 2000;
    }();
    return ready;
}

// The picture holds many colours: the render really drew the world.
bool DrewTheWorld()
{
    std::set<uint16_t> colours;
    for (int32_t y = 0; y < 768; y += 16)
        for (int32_t x = 0; x < 1024; x += 16)
            colours.insert(MapViewImage->surface->PixelAt(x, y));
    return colours.size() > 20;
}

void BM_FullRedraw(benchmark::State& state)
{
    if (!LoadedWorld()) {
        state.SkipWithError("the generated world could not be loaded");
        return;
    }
    SetMapZoom(static_cast<int32_t>(state.range(0)));
    CenterMapView(14976, 5760);
    FlagAllMapTiles();
    RenderMapTiles(MapOriginX, MapOriginY);
    if (!DrewTheWorld()) {
        state.SkipWithError("the render drew no world");
        return;
    }
    const auto frameStart = std::chrono::steady_clock::now();
    for (auto _ : state) {
        FlagAllMapTiles();
        RenderMapTiles(MapOriginX, MapOriginY);
        benchmark::ClobberMemory();
    }
    const double frame = std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count() /
                         static_cast<double>(state.iterations());
    // The same pixels copied plainly, for the ratio.
    std::vector<uint16_t> from(1024 * 768, 1), to(1024 * 768);
    constexpr int kCopies = 200;
    const auto copyStart = std::chrono::steady_clock::now();
    for (int i = 0; i < kCopies; ++i) {
        std::memcpy(to.data(), from.data(), from.size() * 2);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    const double copy = std::chrono::duration<double>(std::chrono::steady_clock::now() - copyStart).count() / kCopies;
    state.counters["frame_ms"] = frame * 1e3;
    state.counters["copy_us"] = copy * 1e6;
    state.counters["ratio_to_copy"] = frame / copy;
}
BENCHMARK(BM_FullRedraw)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_OneTileScroll(benchmark::State& state)
{
    if (!LoadedWorld()) {
        state.SkipWithError("the generated world could not be loaded");
        return;
    }
    SetMapZoom(0);
    CenterMapView(14976, 5760);
    FlagAllMapTiles();
    RenderMapTiles(MapOriginX, MapOriginY);
    if (!DrewTheWorld()) {
        state.SkipWithError("the render drew no world");
        return;
    }
    // Right and back, a tile at a time, over the world.
    int32_t step = 32;
    for (auto _ : state) {
        ScrollMapBy(step, 0);
        ScrollMapImage(step, 0);
        step = -step;
        benchmark::ClobberMemory();
    }
    if (!DrewTheWorld())
        state.SkipWithError("the scroll drew no world");
}
BENCHMARK(BM_OneTileScroll)->Unit(benchmark::kMicrosecond);

void BM_GetIdAt(benchmark::State& state)
{
    if (!LoadedWorld()) {
        state.SkipWithError("the generated world could not be loaded");
        return;
    }
    const bool cached = state.range(0) != 0;
    // A point on land: some lookup in the middle band names a province.
    int32_t x = 0, y = 5760;
    for (int32_t tx = 0; tx < kMapPixelWidth && MapTileDecoder.GetIdAt(tx, y, 0) == 0; tx += 97)
        x = tx + 97;
    if (MapTileDecoder.GetIdAt(x, y, 0) == 0) {
        state.SkipWithError("no province found under the middle row");
        return;
    }
    int64_t sum = 0;
    for (auto _ : state) {
        if (!cached)
            MapTileDecoder.cache_invalid = 1;
        sum += MapTileDecoder.GetIdAt(x + 3, y + 5, 0);
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_GetIdAt)->Arg(1)->Arg(0);

}  // namespace
