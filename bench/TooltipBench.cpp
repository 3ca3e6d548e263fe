// The map tooltip on a generated world of 2,600 provinces, as a share of the 15 ms frame it is
// built in: on the unit page with an army selected and the mouse over a province the army can
// reach (a path search every frame), and over the same province with nothing selected. The world
// is the map benchmark's (made once into QV_BENCH_CACHE, else bench-cache/ beside this program).
#include <benchmark/benchmark.h>

#include "BenchWorld.h"

#include <chrono>
#include <cstring>

#include "country/CountryTable.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/Screen.h"
#include "map/MapTileDecoder.h"
#include "map/PathFinders.h"
#include "map/Province.h"
#include "map/TerrainTypes.h"
#include "map/WorldMap.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

constexpr double kFrameSeconds = 0.015;
constexpr int32_t kHoverX = 640, kHoverY = 400;

struct TooltipWorld {
    CHumanCountry* player = nullptr;
    CLandUnit* army = nullptr;
    int32_t hovered = 0;
    int32_t pathLength = 0;
    bool ready = false;

    TooltipWorld()
    {
        if (!qvbench::LoadGeneratedMap(qvbench::GeneratedMapWorld("map-random-2600-100-1", "--no-naval", "map")))
            return;
        SetMapViewRect(0, 0, 1024, 768);
        CenterMapView(14976, 5760);
        if (!MapTileDecoder.levels[0].loaded || ProvinceCount < 2000)
            return;
        for (TerrainTypeRow& row : TerrainTypesTable)
            if (!(row.cost > 0.0))
                row.cost = 1.0;
        player = new CHumanCountry(1);
        CountryTable[1] = player;
        // Every land province the player's: every land path is open to its army.
        for (int32_t i = 1; i < ProvinceCount; ++i)
            if (CProvince* p = GetProvince(uint32_t(i)); p->IsLand() && !p->ignored) {
                p->SetOwnerQuiet(player);
                p->SetControllerQuiet(player);
            }
        CurrentMapMode = 0;
        if (player->HitTestMap(kHoverX, kHoverY) != 6)
            return;
        hovered = player->clicked_province;
        // The army stands a few hundred pixels away, in the first land province it can walk from.
        for (int32_t dx = 300; dx < 640 && !army; dx += 16) {
            if (player->HitTestMap(kHoverX - dx, kHoverY + dx / 3) != 6 || player->clicked_province == hovered)
                continue;
            auto* unit = new CLandUnit(player);
            auto* d = new CLandDivision;
            d->owner = player;
            d->unit = unit;
            d->strength = d->max_strength = 100.0f;
            unit->divisions.AddTail(d);
            unit->province = uint32_t(player->clicked_province);
            GetProvince(unit->province)->units.AddTail(unit);
            if (unit->CanReach(uint32_t(hovered))) {
                army = unit;
                player->units.AddTail(unit);
            } else {
                GetProvince(unit->province)->units.Remove(unit);
                delete unit;
            }
        }
        if (!army)
            return;
        CLandPathFinder finder;
        if (finder.FindPath(army, GetProvince(army->province), GetProvince(uint32_t(hovered))))
            pathLength = finder.GetCount();
        ready = pathLength > 1;
    }
};

TooltipWorld& World()
{
    static TooltipWorld world;
    return world;
}

void MeasureTooltip(benchmark::State& state, bool selected)
{
    TooltipWorld& w = World();
    if (!w.ready) {
        state.SkipWithError("the generated world or its army could not be set up");
        return;
    }
    CHumanCountry& player = *w.player;
    player.selection.RemoveAll();
    if (selected)
        player.selection.AddTail(w.army);
    player.sidebar_page = 5;
    player.BuildProvinceTooltipAt(kHoverX, kHoverY);
    if (player.clicked_province != w.hovered || !player.tooltip_text[0]) {
        state.SkipWithError("the tooltip did not describe the hovered province");
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        player.BuildProvinceTooltipAt(kHoverX, kHoverY);
        benchmark::DoNotOptimize(player.tooltip_text);
        benchmark::ClobberMemory();
    }
    const double each = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                        double(state.iterations());
    state.counters["tooltip_us"] = each * 1e6;
    state.counters["share_of_15ms_frame"] = each / kFrameSeconds;
    state.counters["path_provinces"] = selected ? w.pathLength : 0;
    state.counters["provinces"] = ProvinceCount;
}

// Page 5, an army selected, the mouse over a province it can reach: the distance lines with the path search.
void BM_UnitPageTooltipWithPathSearch(benchmark::State& state) { MeasureTooltip(state, true); }
BENCHMARK(BM_UnitPageTooltipWithPathSearch)->Unit(benchmark::kMicrosecond);

// The same province with nothing selected: the political texts alone.
void BM_ProvinceTooltipWithoutSelection(benchmark::State& state) { MeasureTooltip(state, false); }
BENCHMARK(BM_ProvinceTooltipWithoutSelection)->Unit(benchmark::kMicrosecond);

}  // namespace
