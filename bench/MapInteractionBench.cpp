// The game screen's per-frame map work on worlds of 2,600 and 10,000 provinces: the fog of war
// (UpdateVisibility, every frame) and the hit test under the mouse (HitTestMap, every mouse move),
// as shares of the 15 ms frame. Each province has six neighbours in a ring of rows, one in twelve is
// sea, a hundred countries hold them in turn, the player and its ally every fourth, and every
// province of a country holds an army; the mouse stands where no unit is, so every search runs whole.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "BenchWorld.h"
#include "country/CountryTable.h"
#include "gamescreen/HumanCountry.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "platform/HeadlessBackend.h"
#include "units/Unit.h"

namespace {

constexpr int32_t kCountries = 100;
constexpr double kFrameSeconds = 0.015;

struct InteractionWorld {
    explicit InteractionWorld(int32_t count)
    {
        plat::Headless() = plat::HeadlessSettings{};
        for (int32_t c = 1; c < kCountries; ++c) {
            CountryTable[c] = new CCountry(uint32_t(c));
        }
        player = new CHumanCountry(0);
        CountryTable[0] = player;
        HumanCountry = player;
        CreateProvinceArray(count);
        const int32_t row = 100;
        for (int32_t i = 1; i < count; ++i) {
            CProvince& p = ProvinceArray[i];
            p.terrain = i % 12 == 0 ? TERRAIN_OCEAN : TERRAIN_PLAINS;
            p.area = i % 12 == 0 ? 500 : 1;
            for (int32_t d : {1, -1, row, -row, row + 1, -row - 1}) {
                const int32_t n = ((i - 1 + d) % (count - 1) + (count - 1)) % (count - 1) + 1;
                p.AddNeighbour(n);
            }
            if (p.terrain == TERRAIN_OCEAN)
                continue;
            CCountry* holder = CountryTable[i % 4 == 0 ? 0 : i % kCountries];
            p.owner = p.controller = holder;
            auto* army = new CLandUnit(holder);
            army->province = uint32_t(i);
            holder->units.AddTail(army);
            armies.push_back(army);
        }
        CurrentMapMode = 0;
        MapDisplayFlags = 0x441FF;
    }
    ~InteractionWorld()
    {
        for (CUnit* u : armies) {
            u->GetOwner()->units.Remove(u);
            u->province = 0;
            delete u;
        }
        HumanCountry = nullptr;
        for (CCountry*& c : CountryTable) {
            delete c;
            c = nullptr;
        }
        DestroyProvinceArray();
    }
    qvbench::ScratchFolder folder{"qv-map-interaction-bench"};  // first: it goes last
    CHumanCountry* player = nullptr;
    std::vector<CUnit*> armies;
};

void ReportShare(benchmark::State& state)
{
    // Seconds per run over the frame's seconds.
    state.counters["frame_share"] = benchmark::Counter(double(state.iterations()) * kFrameSeconds,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_UpdateVisibility(benchmark::State& state)
{
    InteractionWorld world(int32_t(state.range(0)));
    for (auto _ : state) {
        world.player->UpdateVisibility();
        benchmark::DoNotOptimize(ProvinceArray[1].map_lit);
    }
    ReportShare(state);
}

void BM_HitTestMap(benchmark::State& state)
{
    InteractionWorld world(int32_t(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(world.player->HitTestMap(700, 400));
    ReportShare(state);
}

BENCHMARK(BM_UpdateVisibility)->Arg(2600)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitTestMap)->Arg(2600)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
