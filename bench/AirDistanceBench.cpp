// The air distance table rebuilt from distances.csv for 2,600 provinces, against the bare loop of the
// great-circle formula over the same pairs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "database/AirDistance.h"
#include "core/StartupSettings.h"
#include "map/Province.h"

namespace {

// Writes pseudo-random province coordinates to map/distances.csv in a scratch folder, checks one
// untimed rebuild by the size of the table it leaves, then times further rebuilds. The same points
// go through a plain double loop, timed once, and the mean rebuild time is divided by that. The
// working directory and ProvinceCount are process-wide, so both are changed before the first
// rebuild and reset at the end.
constexpr int32_t kProvinces = 2600;

struct Points {
    std::vector<double> latitude, longitude;
};

Points MakePoints()
{
    Points p;
    uint32_t seed = 777;
    for (int32_t i = 0; i < kProvinces; ++i) {
        // The fixed seed and the unsigned wrap give the same points on every run. The shift drops
        // the low bits, which repeat quickly in a generator of this kind. A remainder of 12345
        // becomes latitude 43.45; the range is -80.00 to 79.99.
        seed = seed * 1103515245u + 12345u;
        p.latitude.push_back(static_cast<double>((seed >> 8) % 16000) / 100.0 - 80.0);
        seed = seed * 1103515245u + 12345u;
        p.longitude.push_back(static_cast<double>((seed >> 8) % 36000) / 100.0 - 180.0);
    }
    return p;
}

double BareLoopSeconds(const Points& p)
{
    const auto start = std::chrono::steady_clock::now();
    double sum = 0.0;
    for (int32_t i = 0; i < kProvinces; ++i)
        for (int32_t j = i + 1; j < kProvinces; ++j) {
            const double a = p.latitude[i] * 0.017453292520882225, b = p.latitude[j] * 0.017453292520882225;
            const double dl = (p.longitude[j] - p.longitude[i]) * 0.017453292520882225;
            sum += std::acos(std::cos(a) * std::cos(b) * std::cos(dl) + std::sin(a) * std::sin(b)) * 6378.7998046875;
        }
    // Without a use of the sum the compiler could drop the whole loop.
    benchmark::DoNotOptimize(sum);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_AirDistanceRebuild(benchmark::State& state)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "qv_airdist_bench";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "map");
    std::filesystem::current_path(dir);
    const Points p = MakePoints();
    {
        std::string text = std::to_string(kProvinces + 1) + ";provinces;\nlat;lon;\n;;\n";
        char line[64];
        for (int32_t i = 0; i < kProvinces; ++i) {
            // Coordinates are made in hundredths, so two decimals lose nothing and both sides work
            // on the same points.
            std::snprintf(line, sizeof line, "%.2f;%.2f;x\n", p.latitude[i], p.longitude[i]);
            text += line;
        }
        FILE* f = std::fopen("map/distances.csv", "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    ProvinceCount = kProvinces + 1;
    // Two bytes for each unordered pair plus two more: 2600 * 2599 + 2 = 6,757,402.
    const uintmax_t expected = uintmax_t(kProvinces) * (kProvinces - 1) + 2;
    // The work must be real: a table of every pair is written.
    if (!RebuildAirDistanceFile() || std::filesystem::file_size("map/airdist.tbl") != expected) {
        state.SkipWithError("the rebuild wrote no table of every pair");
    } else {
        const double bare = BareLoopSeconds(p);
        double rebuilt = 0.0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(RebuildAirDistanceFile());
            rebuilt += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        state.counters["ratio_to_bare_loop"] = rebuilt / static_cast<double>(state.iterations()) / bare;
        state.counters["pairs"] = static_cast<double>(kProvinces) * (kProvinces - 1) / 2;
    }
    ProvinceCount = 0;
    // The scratch folder is left before it is deleted. The skip above does not return, so a failed
    // check is cleaned up here too.
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AirDistanceRebuild)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
