// Game days per second of wall time, headless, on the sample world and on a generated world of
// about 2,600 provinces and 100 countries; the original ran at most one game hour per 30 ms at its
// fastest speed (1.39 game days per second).
//
// The generated world is made once by the world generator beside this program (naval distances
// included, a minute or more) and kept in QV_BENCH_CACHE, else bench-cache/ beside this program.
#include <benchmark/benchmark.h>

#include "BenchWorld.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "country/automation/AutomationObserver.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/trade/TradeRoutes.h"
#include "engine/headless/HeadlessRun.h"
#include "map/Geography.h"
#include "map/Province.h"

namespace fs = std::filesystem;

namespace {

constexpr double kOriginalDaysPerSecond = 1000.0 / 30.0 / 24.0;
constexpr int kBigProvinces = 2600;
constexpr int kBigCountries = 100;
constexpr unsigned kBigSeed = 1;

using qvbench::GameFolder;

using qvbench::ProgramFolder;

fs::path GeneratedWorld() { return qvbench::GeneratedScenarioWorld(kBigProvinces, kBigCountries, kBigSeed); }

void RunGameDays(benchmark::State& state, const fs::path& world, const char* scenario)
{
    GameFolder folder(world);
    if (!folder.ready()) {
        state.SkipWithError("the game folder could not be made");
        return;
    }
    HeadlessOptions options;
    options.scenario = scenario;
    options.days = static_cast<int32_t>(state.range(0));
    double days = 0;
    HeadlessSummary summary;
    for (auto _ : state) {
        summary = RunHeadless(options);
        if (!summary.started || summary.provinces == 0) {
            state.SkipWithError("the scenario did not start");
            return;
        }
        days += options.days;
    }
    state.counters["provinces_owned"] = summary.provinces;
    state.counters["countries"] = summary.countries;
    state.counters["game_days_per_s"] = benchmark::Counter(days, benchmark::Counter::kIsRate);
    state.counters["x_original_speed"] =
        benchmark::Counter(days / kOriginalDaysPerSecond, benchmark::Counter::kIsRate);
}

void BM_SampleWorldGameDays(benchmark::State& state)
{
    RunGameDays(state, {}, "scenarios\\sample.eug");
}
// 0 days: the game's start from the scenario alone; ten game years make the start a small part.
BENCHMARK(BM_SampleWorldGameDays)->Arg(0)->Arg(3600)->Unit(benchmark::kMillisecond);

void BM_GeneratedWorldGameDays(benchmark::State& state)
{
    static const fs::path world = GeneratedWorld();
    if (world.empty()) {
        state.SkipWithError("the world generator failed");
        return;
    }
    RunGameDays(state, world, "scenarios\\random.eug");
}
BENCHMARK(BM_GeneratedWorldGameDays)->Arg(0)->Arg(3600)->Unit(benchmark::kMillisecond);

// Every country's daily trade route factors on the generated world at war, after ten game days,
// as a share of the wall time of one of those game days.
void BM_GeneratedWorldTradeRoutes(benchmark::State& state)
{
    static const fs::path world = GeneratedWorld();
    if (world.empty()) {
        state.SkipWithError("the world generator failed");
        return;
    }
    GameFolder folder(world);
    if (!folder.ready()) {
        state.SkipWithError("the game folder could not be made");
        return;
    }
    HeadlessOptions options;
    options.scenario = "scenarios\\random.eug";
    options.days = 10;
    bool measured = false;
    options.afterDays = [&](const HeadlessSummary& summary) {
        // The work is real: countries at war whose factors need the route searches, and routes found.
        int32_t atWar = 0, searched = 0, seaRoutes = 0;
        for (CCountry* c : CountryTable) {
            if (!c || !c->IsAtWar())
                continue;
            ++atWar;
            c->UpdateTradeRouteFactors();
            for (uint32_t i = 0; i < uint32_t(kCountryTableSize); ++i) {
                if (c->country_factor[i] > 0.0f && GetCountry(i) && i != c->GetIndex())
                    ++searched;
                if (c->country_paths && !c->country_paths[i].IsEmpty())
                    ++seaRoutes;
            }
        }
        measured = true;
        if (atWar == 0 || searched == 0) {
            state.SkipWithError("no country at war traded with anybody");
            return;
        }
        double seconds = 0.0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            for (CCountry* c : CountryTable)
                if (c)
                    c->UpdateTradeRouteFactors();
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        const double perDay = summary.daysWallSeconds / options.days;
        state.counters["countries_at_war"] = atWar;
        state.counters["partners_at_war"] = searched;
        state.counters["sea_routes"] = seaRoutes;
        if (state.iterations() > 0 && perDay > 0.0)
            state.counters["share_of_game_day"] = seconds / double(state.iterations()) / perDay;
    };
    const HeadlessSummary summary = RunHeadless(options);
    if (!summary.started || summary.provinces == 0)
        state.SkipWithError("the scenario did not start");
    else if (!measured)
        state.SkipWithError("the game was not measured");
}
BENCHMARK(BM_GeneratedWorldTradeRoutes)->Unit(benchmark::kMillisecond);

// One hour of every country's automation pass on the generated world after two game days, as a
// share of the wall time of one of those game hours.
std::vector<uint32_t> AutomationTasksSeen;

void CountAutomationTask(const CCountry& country, const char*, uint32_t)
{
    if (country.GetIndex() < AutomationTasksSeen.size())
        ++AutomationTasksSeen[country.GetIndex()];
}

void BM_GeneratedWorldAutomationHour(benchmark::State& state)
{
    static const fs::path world = GeneratedWorld();
    if (world.empty()) {
        state.SkipWithError("the world generator failed");
        return;
    }
    GameFolder folder(world);
    if (!folder.ready()) {
        state.SkipWithError("the game folder could not be made");
        return;
    }
    HeadlessOptions options;
    options.scenario = "scenarios\\random.eug";
    options.days = 2;
    bool measured = false;
    options.afterDays = [&](const HeadlessSummary& summary) {
        measured = true;
        // The work is real: the pass runs its tasks for every country in play (the host's computer
        // countries, all of them in a headless game).
        AutomationTasksSeen.assign(size_t(kCountryTableSize), 0);
        AutomationObserver = CountAutomationTask;
        int32_t inPlay = 0, ran = 0;
        for (CCountry* c : CountryTable) {
            if (!c || c->owned_provinces.IsEmpty())
                continue;
            ++inPlay;
            c->RunAutomation(false);
            if (AutomationTasksSeen[c->GetIndex()] > 0)
                ++ran;
        }
        AutomationObserver = nullptr;
        if (inPlay == 0 || ran != inPlay) {
            state.SkipWithError("the pass did not run for every country in play");
            return;
        }
        double seconds = 0.0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            for (CCountry* c : CountryTable)
                if (c)
                    c->RunAutomation(false);
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        const double perHour = summary.daysWallSeconds / (24.0 * options.days);
        state.counters["countries_in_play"] = inPlay;
        if (state.iterations() > 0 && perHour > 0.0)
            state.counters["share_of_game_hour"] = seconds / double(state.iterations()) / perHour;
    };
    const HeadlessSummary summary = RunHeadless(options);
    if (!summary.started || summary.provinces == 0)
        state.SkipWithError("the scenario did not start");
    else if (!measured)
        state.SkipWithError("the game was not measured");
}
// The tasks' events stay queued while it runs: a fixed count of hours keeps the queue small.
BENCHMARK(BM_GeneratedWorldAutomationHour)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
