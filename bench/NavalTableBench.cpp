// The naval distance table of a generated world of 2,600 provinces, recalculated as the load does
// when the file is missing, over the air distance table as the world generator makes it. The world
// is made once (without its light maps) into QV_BENCH_CACHE, else bench-cache/ beside this
// program, and every timed recalculation must give the generator's table again, byte for byte.
#include <benchmark/benchmark.h>

#include "BenchWorld.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "app/Application.h"
#include "map/NavalDistances.h"
#include "map/Province.h"
#include "map/ProvinceLoader.h"
#include "map/WorldMap.h"

namespace {

namespace fs = std::filesystem;

fs::path GeneratedWorld() { return qvbench::GeneratedMapWorld("naval-random-2600-100-1", "--no-light-maps", "naval table"); }

// Loaded once: the generator's table, and the air distances switched on as the generator has them.
const std::vector<float>* LoadedTable()
{
    static std::vector<float> table;
    static const bool ready = [] {
        const fs::path world = GeneratedWorld();
        if (world.empty())
            return false;
        std::error_code ec;
        fs::current_path(world, ec);
        if (ec)
            return false;
        SetStartupDefaults();
        ReadMapChoice();
        WorldMap = new CWorldMap();
        if (!LoadWorldMap() || !LoadProvinces())
            return false;
        // The read table may be the mapped file's: copied cell by cell.
        table.resize(static_cast<size_t>(NavalDistanceSize) * static_cast<size_t>(NavalDistanceSize));
        for (size_t i = 0; i < table.size(); ++i)
            table[i] = NavalDistanceCell(i);
        GameConstants.map.integer[2] = 1;
        GlobalData.LoadAirDistances();
        return GlobalData.HasAirDistances() && ProvinceCount > qvbench::ScaledToWorld(2000) &&
               NavalIndexCounter > qvbench::ScaledToWorld(1000) &&
               table.size() == static_cast<size_t>(NavalIndexCounter) * static_cast<size_t>(NavalIndexCounter);
    }();
    return ready ? &table : nullptr;
}

void BM_NavalDistanceTable(benchmark::State& state)
{
    const std::vector<float>* loaded = LoadedTable();
    if (!loaded) {
        state.SkipWithError("the generated world could not be loaded");
        return;
    }
    const std::string path = (fs::temp_directory_path() / "qv-bench-navaldist.tbl").string();
    size_t filled = 0;
    for (float d : *loaded)
        filled += d != 0.0f;
    if (filled < loaded->size() / 2) {
        state.SkipWithError("the table has no way by sea between most naval provinces");
        return;
    }
    NavalTableKeptSearch = state.range(0) != 0;
    for (auto _ : state) {
        RecalculateNavalDistances(path.c_str());
        benchmark::ClobberMemory();
    }
    NavalTableKeptSearch = true;
    std::error_code ec;
    fs::remove(path, ec);
    if (NavalDistanceTable.size() != loaded->size() ||
        std::memcmp(NavalDistanceTable.data(), loaded->data(), loaded->size() * sizeof(float)) != 0) {
        state.SkipWithError("the recalculated table differs from the generator's");
        return;
    }
    state.counters["naval_provinces"] = static_cast<double>(NavalIndexCounter);
    state.counters["searches_per_pair"] = static_cast<double>(NavalTableSearchesByPair);
}

}  // namespace

// 1: the searches per pair on the kept answers' arrays, as the game runs them; 0: on the shared loop.
BENCHMARK(BM_NavalDistanceTable)->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(2);
