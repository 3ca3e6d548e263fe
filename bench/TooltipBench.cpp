// The map tooltip on a generated world of 2,600 provinces, as a share of the 15 ms frame it is
// built in: on the unit page with an army selected and the mouse over a province the army can
// reach (a path search every frame; the tooltip must name the army's way), and over the same
// province with nothing selected. The world
// is the map benchmark's (made once into QV_BENCH_CACHE, else bench-cache/ beside this program).
#include <benchmark/benchmark.h>

#include "BenchWorld.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "core/TextDB.h"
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

struct TooltipWorld {
    CHumanCountry* player = nullptr;
    CLandUnit* army = nullptr;
    int32_t hovered = 0;
    int32_t hoverX = 0, hoverY = 0;
    int32_t pathLength = 0;
    bool ready = false;
    const char* failure = "the generated world could not be loaded";

    TooltipWorld()
    {
        const std::filesystem::path world = qvbench::GeneratedMapWorld("map-random-2600-100-1", "--no-naval", "map");
        if (!qvbench::LoadGeneratedMap(world))
            return;
        // The sample's texts: the tooltip's lines are formats of its keys.
        std::error_code ec;
        std::filesystem::copy_file(std::filesystem::path(QV_DATA_DIR) / "config" / "new_text.csv",
                                   world / "config" / "new_text.csv",
                                   std::filesystem::copy_options::overwrite_existing, ec);
        TextDB.LoadAll(0);
        SetMapViewRect(0, 0, 1024, 768);
        CenterMapView(14976, 5760);
        if (!MapTileDecoder.levels[0].loaded || ProvinceCount < qvbench::ScaledToWorld(2000))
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
        failure = "no land province of the player under the mouse";
        // The player's land on the view, on a grid of 16 pixels: the mouse over one province, the
        // army in another at least 600 pixels away that it can walk from.
        struct Spot {
            int32_t x, y, province;
        };
        std::vector<Spot> land;
        for (int32_t y = 100; y < 700; y += 16)
            for (int32_t x = 300; x < 1000; x += 16)
                if (player->HitTestMap(x, y) == 6)
                    land.push_back({x, y, player->clicked_province});
        if (land.empty())
            return;
        // A short run's small world has smaller lands on the view.
        const int32_t apart = qvbench::ShortRun() ? 200 : 600;
        for (size_t i = 0; i < land.size() && !army; i += 7)
            for (size_t j = 0; j < land.size() && !army; j += 5) {
                const Spot& to = land[i];
                const Spot& from = land[j];
                if (std::abs(to.x - from.x) + std::abs(to.y - from.y) < apart || to.province == from.province)
                    continue;
                auto* unit = new CLandUnit(player);
                auto* d = new CLandDivision;
                d->owner = player;
                d->unit = unit;
                d->strength = d->max_strength = 100.0f;
                unit->divisions.AddTail(d);
                unit->province = uint32_t(from.province);
                GetProvince(unit->province)->units.AddTail(unit);
                if (unit->CanReach(uint32_t(to.province))) {
                    unit->name = "Bench Army";
                    army = unit;
                    player->units.AddTail(unit);
                    hovered = to.province;
                    hoverX = to.x;
                    hoverY = to.y;
                } else {
                    GetProvince(unit->province)->units.Remove(unit);
                    delete unit;
                }
            }
        failure = "no army can reach the hovered province";
        if (!army)
            return;
        failure = "no path of more than one step";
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
        state.SkipWithError(w.failure);
        return;
    }
    CHumanCountry& player = *w.player;
    player.selection.RemoveAll();
    if (selected)
        player.selection.AddTail(w.army);
    player.sidebar_page = 5;
    player.BuildProvinceTooltipAt(w.hoverX, w.hoverY);
    if (player.clicked_province != w.hovered || !player.tooltip_text[0]) {
        state.SkipWithError("the tooltip did not describe the hovered province");
        return;
    }
    // The unit's line names the army: its way was searched.
    if (selected && !std::strstr(player.tooltip_text, w.army->GetName())) {
        state.SkipWithError("the tooltip has no line of the army's way");
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        player.BuildProvinceTooltipAt(w.hoverX, w.hoverY);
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
