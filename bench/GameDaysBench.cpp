// Game days per second of wall time and of CPU time, headless, on the sample world, on a generated
// world of about 2,600 provinces and 100 countries, and on the armed generated worlds of 2,600 and
// 10,000 provinces; the original ran at most one game hour per 30 ms at its fastest speed (1.39 game
// days per second).
//
// The generated world is made once by the world generator beside this program (naval distances
// included, a minute or more) and kept in QV_BENCH_CACHE, else bench-cache/ beside this program.
#include <benchmark/benchmark.h>

#include "AirCommanderDay.h"
#include "BenchWorld.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <system_error>
#include <unistd.h>
#include <cstring>
#include <ctime>
#include <map>
#include <set>
#include <vector>

#include "ai/AICountry.h"
#include "ai/AIAirPlan.h"
#include "ai/AIGeneral.h"
#include "ai/AIKing.h"
#include "ai/admiral/Admiral.h"
#include "ai/air/AirCommander.h"
#include "units/ForceSummary.h"
#include "ai/diplomacy/DiplomacyMinister.h"
#include "ai/fronts/FrontPlan.h"
#include "ai/ministers/EconomyMinister.h"
#include "ai/ministers/ProductionMinister.h"
#include "ai/ministers/ResearchMinister.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "platform/Process.h"
#include "country/automation/AutomationObserver.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/trade/TradeRoutes.h"
#include "database/GlobalData.h"
#include "engine/GameTimer.h"
#include "core/WorkObserver.h"
#include "app/headless/HeadlessRun.h"
#include "map/Geography.h"
#include "map/Province.h"
#include "units/Unit.h"

namespace fs = std::filesystem;

namespace {

constexpr double kOriginalDaysPerSecond = 1000.0 / 30.0 / 24.0;
constexpr int kBigProvinces = 2600;
constexpr int kBigCountries = 100;
constexpr unsigned kBigSeed = 1;

using qvbench::GameFolder;

using qvbench::ProgramFolder;

fs::path GeneratedWorld() { return qvbench::GeneratedScenarioWorld(kBigProvinces, kBigCountries, kBigSeed); }

double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

using qvbench::ThreadCpuSeconds;


// A line of /proc/self/status in MiB ("VmRSS:", "VmHWM:"); -1 when it cannot be read.
double StatusMiB(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::strtod(line.c_str() + std::strlen(key), nullptr) / 1024.0;
    return -1.0;
}

// What the armed world's game did: the armies that stand elsewhere than at the start, and the
// battles seen at the daily samples.
struct WarCheck {
    std::map<const CUnit*, uint32_t> startedAt;
    std::set<const void*> battles;
    int32_t moved = 0;
    uint64_t frames = 0;

    void Start()
    {
        startedAt.clear();
        battles.clear();
        moved = 0;
        frames = 0;
        for (CCountry* c : CountryTable)
            if (c)
                for (CLinkedListNode<CUnit*>* n = c->GetUnitList()->head; n; n = n->next)
                    if (n->value && n->value->IsLandUnit())
                        startedAt[n->value] = n->value->province;
    }
    void Sample()
    {
        if (++frames % 24 != 0)
            return;
        for (int32_t i = 1; i < ProvinceCount; ++i)
            if (const CProvince* p = GetProvince(uint32_t(i)); p->HasCombat())
                for (auto* n = p->combats->head; n; n = n->next)
                    battles.insert(n->value);
    }
    void End()
    {
        for (CCountry* c : CountryTable)
            if (c)
                for (CLinkedListNode<CUnit*>* n = c->GetUnitList()->head; n; n = n->next)
                    if (auto it = startedAt.find(n->value); it != startedAt.end() && it->second != n->value->province)
                        ++moved;
    }
};

// Plays the scenario's days once per iteration; refuses to time a game that did not reach its
// last day, or an armed world where no army moved or no battle was fought. Game days per second
// are given per wall second and per CPU second, with the load average of the run.
void RunGameDays(benchmark::State& state, const fs::path& world, const char* scenario, bool armed = false)
{
    GameFolder folder(world);
    if (!folder.ready()) {
        state.SkipWithError("the game folder could not be made");
        return;
    }
    HeadlessOptions options;
    options.scenario = scenario;
    options.days = static_cast<int32_t>(state.range(0));
    WarCheck war;
    double rss = -1.0;
    if (armed) {
        options.beforeDays = [&](const HeadlessSummary&) { war.Start(); };
        options.afterFrame = [&] { war.Sample(); };
    }
    options.afterDays = [&](const HeadlessSummary&) {
        rss = StatusMiB("VmRSS:");
        if (armed)
            war.End();
    };
    double days = 0, wall = 0, cpu = 0, daysWall = 0;
    const double loadBefore = qvbench::LoadAverage();
    HeadlessSummary summary;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = CpuSeconds();
        summary = RunHeadless(options);
        cpu += CpuSeconds() - cpuStart;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        daysWall += summary.daysWallSeconds;
        if (!summary.started || summary.provinces == 0) {
            state.SkipWithError("the scenario did not start");
            return;
        }
        if (summary.dateReached.TotalHours() - summary.startDate.TotalHours() < 24 * options.days) {
            state.SkipWithError("the game did not reach its last day");
            return;
        }
        if (armed && options.days > 0 && (war.moved == 0 || war.battles.empty())) {
            state.SkipWithError("no army moved or no battle was fought");
            return;
        }
        days += options.days;
    }
    state.counters["provinces_owned"] = summary.provinces;
    state.counters["countries"] = summary.countries;
    state.counters["load_avg"] = (loadBefore + qvbench::LoadAverage()) / 2.0;
    state.counters["rss_MiB"] = rss;
    state.counters["peak_rss_MiB"] = StatusMiB("VmHWM:");
    if (armed) {
        state.counters["armies_moved"] = war.moved;
        state.counters["battles_seen"] = double(war.battles.size());
    }
    if (days > 0 && wall > 0 && cpu > 0) {
        state.counters["game_days_per_wall_s"] = days / wall;
        state.counters["game_days_per_cpu_s"] = days / cpu;
        state.counters["x_original_wall"] = days / wall / kOriginalDaysPerSecond;
        state.counters["x_original_cpu"] = days / cpu / kOriginalDaysPerSecond;
        // The days alone, without the start and the save: what a game hour costs.
        state.counters["x_original_days_wall"] = days / daysWall / kOriginalDaysPerSecond;
    }
    if (days == 0 && state.iterations() > 0) {
        state.counters["start_wall_s"] = wall / double(state.iterations());
        state.counters["start_cpu_s"] = cpu / double(state.iterations());
    }
}

void BM_SampleWorldGameDays(benchmark::State& state)
{
    RunGameDays(state, {}, "scenarios\\sample.kvg");
}
// 0 days: the game's start from the scenario alone; ten game years make the start a small part.
BENCHMARK(BM_SampleWorldGameDays)->Arg(0)->Arg(3600)->Unit(benchmark::kMillisecond);

// The sample world's ten years one after another: each year's CPU time, printed as it ends, and the
// costliest year's against the first (long games must play as fast as short ones). The endless-war
// country's armies grow over the years: the year's work is real once its days were played.
void BM_SampleWorldYears(benchmark::State& state)
{
    const int32_t years = qvbench::ShortRun() ? 1 : static_cast<int32_t>(state.range(0));
    const int32_t daysPerYear = qvbench::ShortRun() ? 30 : 360;
    GameFolder folder;
    if (!folder.ready()) {
        state.SkipWithError("the game folder could not be made");
        return;
    }
    HeadlessOptions options;
    options.scenario = "scenarios\\sample.kvg";
    options.days = years * daysPerYear;
    std::vector<double> yearCpu;
    int32_t startHour = 0;
    double yearStart = 0.0;
    const double loadBefore = qvbench::LoadAverage();
    options.beforeDays = [&](const HeadlessSummary& summary) {
        startHour = summary.startDate.TotalHours();
        yearStart = ThreadCpuSeconds();
    };
    options.afterFrame = [&] {
        if (!GameTimer ||
            GameTimer->date.TotalHours() < startHour + 24 * daysPerYear * (static_cast<int32_t>(yearCpu.size()) + 1))
            return;
        const double now = ThreadCpuSeconds();
        yearCpu.push_back(now - yearStart);
        yearStart = now;
        std::fprintf(stderr, "sample year %zu: %.2f s of CPU (load average %.1f)\n", yearCpu.size(), yearCpu.back(),
                     qvbench::LoadAverage());
    };
    HeadlessSummary summary;
    for (auto _ : state) {
        yearCpu.clear();
        summary = RunHeadless(options);
        if (!summary.started || summary.provinces == 0) {
            state.SkipWithError("the scenario did not start");
            return;
        }
        if (static_cast<int32_t>(yearCpu.size()) < years) {
            state.SkipWithError("the game did not reach its last year");
            return;
        }
    }
    double worst = 0.0, total = 0.0;
    for (size_t k = 0; k < yearCpu.size(); ++k) {
        total += yearCpu[k];
        worst = std::max(worst, yearCpu[k]);
        state.counters["year" + std::to_string(k + 1) + "_cpu_s"] = yearCpu[k];
    }
    state.counters["load_avg"] = (loadBefore + qvbench::LoadAverage()) / 2.0;
    state.counters["worst_to_first"] = yearCpu.front() > 0.0 ? worst / yearCpu.front() : 0.0;
    state.counters["game_days_per_cpu_s"] = total > 0.0 ? double(options.days) / total : 0.0;
    state.counters["x_original_cpu"] = total > 0.0 ? double(options.days) / total / kOriginalDaysPerSecond : 0.0;
}
BENCHMARK(BM_SampleWorldYears)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_GeneratedWorldGameDays(benchmark::State& state)
{
    static const fs::path world = GeneratedWorld();
    if (world.empty()) {
        state.SkipWithError("the world generator failed");
        return;
    }
    RunGameDays(state, world, "scenarios\\random.kvg");
}
BENCHMARK(BM_GeneratedWorldGameDays)->Arg(0)->Arg(3600)->Unit(benchmark::kMillisecond);

// The armed worlds: an army in every owned province, two camps at war (worldgen --armies).
void BM_ArmedWorldGameDays(benchmark::State& state)
{
    const int provinces = static_cast<int>(state.range(1));
    const fs::path world = qvbench::GeneratedArmedWorld(provinces, kBigCountries, kBigSeed);
    if (world.empty()) {
        state.SkipWithError("the world generator failed");
        return;
    }
    RunGameDays(state, world, "scenarios\\armed.kvg", true);
}
BENCHMARK(BM_ArmedWorldGameDays)
    ->Args({0, kBigProvinces})
    ->Args({90, kBigProvinces})
    ->Args({0, 10000})
    ->Args({30, 10000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Every country's daily trade route factors on the generated world at war, after ten game days,
// as a share of the wall time of one of those game days.
void BM_GeneratedWorldTradeRoutes(benchmark::State& state)
{
    static const fs::path world = GeneratedWorld();
    const auto folder = qvbench::EnterWorld(state, world);
    if (!folder)
        return;
    HeadlessOptions options;
    options.scenario = "scenarios\\random.kvg";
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
                if (c->country_paths && c->country_paths->Find(i) && !c->country_paths->Find(i)->empty())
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
    const auto folder = qvbench::EnterWorld(state, world);
    if (!folder)
        return;
    HeadlessOptions options;
    options.scenario = "scenarios\\random.kvg";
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

// One game hour of the whole game with every country led by the computer, on the generated world
// after ten game days and again at war after a game year: the CPU time of the next day's hours,
// against the budget of 0.6 ms a game hour (50 times the original's fastest clock of 30 ms an hour)
// and against a yardstick measured in the same run on either side of those hours and once in each
// of them (its own time left out of theirs). The day after
// that gives the shares of the day's time taken by each kind of agent (their wake-ups and their
// hooks, less what they called that is counted elsewhere) and by the units' hours. The force
// memory's hourly pass and 1,000 of its queries, the ministers' wake-ups and the air commanders'
// hourly passes over a game day are given as shares of the budget. Run at 2,600 provinces first,
// then at 1,300, 5,200 and 10,000: each of those gives the cost per doubling of the provinces
// against the 2,600-province figure of the same moment in the same run.
constexpr double kComputerHourBudgetSeconds = 0.6e-3;
std::map<std::pair<int, int>, double> ComputerHourSeconds;

// The yardstick: CPU seconds of sorting the same 2^16 pseudo-random integers and of following
// 2^14 links of one random cycle through 16 MB, as the game's hours both compute and wait for memory.
double YardstickSeconds()
{
    thread_local std::vector<uint32_t> data(size_t(1) << 16);
    thread_local std::vector<uint32_t> links;
    uint32_t x = 12345;
    if (links.empty()) {
        links.resize(size_t(1) << 22);
        for (uint32_t i = 0; i < links.size(); ++i)
            links[i] = i;
        // One cycle through every entry (Sattolo's shuffle).
        for (uint32_t i = uint32_t(links.size()) - 1; i > 0; --i) {
            x = x * 1103515245u + 12345u;
            std::swap(links[i], links[(x >> 8) % i]);
        }
    }
    x = 12345;
    for (uint32_t& v : data)
        v = x = x * 1103515245u + 12345u;
    const double start = ThreadCpuSeconds();
    std::sort(data.begin(), data.end());
    uint32_t at = 0;
    for (int k = 0; k < (1 << 14); ++k)
        at = links[at];
    benchmark::DoNotOptimize(data.data());
    benchmark::DoNotOptimize(at);
    return ThreadCpuSeconds() - start;
}

// Yardstick samples, their median and their own CPU time (left out of the measured hours).
struct Yardstick {
    std::vector<double> samples;
    double spent = 0.0;

    void Take(int runs)
    {
        const double start = ThreadCpuSeconds();
        for (int k = 0; k < runs; ++k)
            samples.push_back(YardstickSeconds());
        spent += ThreadCpuSeconds() - start;
    }
    double Median() const
    {
        if (samples.empty())
            return 0.0;
        std::vector<double> sorted = samples;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
};

// What a day's time is spent on, by the kind of the agent or unit whose work it is.
enum WorkShare : int {
    kShareKing,
    kShareFronts,
    kShareGarrison,
    kShareAdmiral,
    kShareAirCommander,
    kShareAirPlans,
    kShareTransport,
    kShareDiplomacy,
    kShareOtherMinisters,
    kShareGenerals,
    kShareOtherPlans,
    kShareOtherAgents,
    kShareLandHours,
    kShareFleetHours,
    kShareAirHours,
    kShareCount,
};
constexpr const char* kShareNames[kShareCount] = {
    "King", "fronts", "garrison_AI", "Admiral", "air_commander", "air_plans", "transport_minister",
    "diplomacy_minister", "other_ministers", "generals", "other_plans", "other_agents",
    "army_hours", "fleet_hours", "air_unit_hours"};
constexpr int kFirstUnitShare = kShareLandHours;

int ShareOf(const void* object, WorkKind kind)
{
    if (kind == WorkKind::UnitHour) {
        const auto* unit = static_cast<const CUnit*>(object);
        return unit->IsNavalUnit() ? kShareFleetHours : unit->IsAirUnit() ? kShareAirHours : kShareLandHours;
    }
    const auto* agent = dynamic_cast<const CAIAgent*>(static_cast<const CAIObject*>(object));
    if (!agent)
        return kShareOtherAgents;
    if (agent->IsKing())
        return kShareKing;
    if (agent->IsFront())
        return kShareFronts;
    if (agent->IsGarrisonAI())
        return kShareGarrison;
    if (agent->IsTransportMinister())
        return kShareTransport;
    if (dynamic_cast<const CAIAdmiral*>(agent))
        return kShareAdmiral;
    if (dynamic_cast<const CAIAirCommander*>(agent))
        return kShareAirCommander;
    if (dynamic_cast<const CAIAirPlan*>(agent))
        return kShareAirPlans;
    if (dynamic_cast<const CAIDiplomacyMinister*>(agent))
        return kShareDiplomacy;
    if (dynamic_cast<const CAIProductionMinister*>(agent) || dynamic_cast<const CAIResearchMinister*>(agent) ||
        dynamic_cast<const CAIEconomyMinister*>(agent))
        return kShareOtherMinisters;
    if (dynamic_cast<const CAIMilitaryMinister*>(agent))
        return kShareGenerals;
    if (agent->IsPlan())
        return kShareOtherPlans;
    return kShareOtherAgents;
}

// Each stretch of time goes to the innermost work running, so that an agent's share leaves out the
// units' hours and other agents' hooks it set off.
struct ShareClock {
    using Clock = std::chrono::steady_clock;
    double seconds[kShareCount] = {};
    std::vector<int> running;
    Clock::time_point mark;
    uint64_t scopes = 0;

    void Mark()
    {
        const Clock::time_point now = Clock::now();
        if (!running.empty())
            seconds[running.back()] += std::chrono::duration<double>(now - mark).count();
        mark = now;
    }
};
ShareClock* Shares = nullptr;

void ObserveWork(const void* object, WorkKind kind, bool begin)
{
    if (!Shares)
        return;
    Shares->Mark();
    if (begin) {
        Shares->running.push_back(ShareOf(object, kind));
        ++Shares->scopes;
    } else if (!Shares->running.empty()) {
        Shares->running.pop_back();
    }
}

void BM_GeneratedWorldComputerHour(benchmark::State& state)
{
    const int provinces = static_cast<int>(state.range(0));
    const int32_t daysBefore = static_cast<int32_t>(state.range(1));
    const fs::path world = qvbench::GeneratedScenarioWorld(provinces, kBigCountries, kBigSeed);
    const auto folder = qvbench::EnterWorld(state, world);
    if (!folder)
        return;
    HeadlessOptions options;
    options.scenario = "scenarios\\random.kvg";
    // The measured day, then the day of the shares.
    options.days = daysBefore + 2;
    // QV_BENCH_SAVE: the game is saved at the end and the save copied to that path, so that two
    // builds' games can be compared byte for byte.
    const char* keepSave = std::getenv("QV_BENCH_SAVE");
    if (keepSave && *keepSave)
        options.saveName = "benchsave";
    int32_t startHour = 0, measuredFrom = -1, sharesFrom = -1, inPlay = 0, kings = 0, atWar = 0,
            mapProvinces = 0;
    double cpuFrom = 0.0, perHour = 0.0, memoryPass = 0.0, queries = 0.0, ministers = 0.0;
    Yardstick yardstick;
    int32_t yardstickHour = -1;
    int32_t ministerCountries = 0, budgetsSent = 0, diplomacyCountries = 0;
    double diplomacyWakeup = 0.0, airCommanders = 0.0, shareDay = 0.0;
    ShareClock shares;
    ShareClock::Clock::time_point sharesStart;
    const double loadBefore = qvbench::LoadAverage();
    options.beforeDays = [&](const HeadlessSummary& summary) { startHour = summary.startDate.TotalHours(); };
    bool warsDeclared = false;
    int32_t fronts = 0;
    options.afterFrame = [&] {
        // On the first day every computer country declares war on the first neighbour it is at
        // peace with, as a scripted event's war command does (past the diplomatic rules, which
        // refuse most of these wars), so that the Kings build fronts and the fronts move armies.
        if (!warsDeclared && GameTimer && GameTimer->date.TotalHours() >= startHour + 24) {
            warsDeclared = true;
            for (uint32_t i = 1; i < uint32_t(kCountryTableSize); ++i) {
                CCountry* c = CountryTable[i];
                if (!c || c->owned_provinces.IsEmpty() || CountryControllerKind[i] != kControllerComputer)
                    continue;
                uint32_t target = 0;
                for (CLinkedListNode<uint32_t>* n = c->controlled_provinces.head; n && !target; n = n->next)
                    if (const CProvince* p = ProvinceAt(int32_t(n->value)))
                        for (const CNeighbourRecord& link : p->neighbours) {
                            const CProvince* q = NeighbourOf(link);
                            const CCountry* other = q && q->IsLand() ? q->controller : nullptr;
                            if (other && other != c && !c->IsAtWarWith(other->GetIndex()) &&
                                !c->IsAlliedWith(other->GetIndex())) {
                                target = other->GetIndex();
                                break;
                            }
                        }
                if (target)
                    SendEventNowHostOrClient(new CWarSetupEvent(_CKVEVT_REQ_SETUP_WAR_, kDiplomacyServerId, kNullId,
                                                                kNullId, kNullId, i, target, 1, 1));
            }
        }
        if (!GameTimer)
            return;
        const int32_t now = GameTimer->date.TotalHours();
        if (measuredFrom < 0 && now >= startHour + 24 * daysBefore) {
            fronts = CountComputerFronts();
            // The work is real: every country in play runs its King, and some are at war.
            inPlay = kings = atWar = 0;
            for (uint32_t i = 0; i < uint32_t(kCountryTableSize); ++i) {
                CCountry* c = CountryTable[i];
                if (!c || c->owned_provinces.IsEmpty() || CountryControllerKind[i] != kControllerComputer)
                    continue;
                ++inPlay;
                atWar += c->IsAtWar();
                const auto* ai = dynamic_cast<CAICountry*>(c);
                if (ai && ai->HasKing() && ai->GetKing()->IsActive())
                    ++kings;
            }
            yardstick.Take(5);
            measuredFrom = yardstickHour = now;
            cpuFrom = CpuSeconds();
            yardstick.spent = 0.0;
        } else if (measuredFrom >= 0 && sharesFrom < 0 && now >= measuredFrom + 24) {
            perHour = (CpuSeconds() - cpuFrom - yardstick.spent) / (now - measuredFrom);
            yardstick.Take(5);
            sharesFrom = now;
            Shares = &shares;
            WorkObserver = ObserveWork;
            sharesStart = shares.mark = ShareClock::Clock::now();
        } else if (measuredFrom >= 0 && sharesFrom < 0 && now > yardstickHour) {
            // Once a game hour within the measured ones, so that the yardstick sees the load they saw.
            yardstickHour = now;
            yardstick.Take(1);
        }
    };
    options.afterDays = [&](const HeadlessSummary& summary) {
        if (Shares) {
            Shares->Mark();
            shareDay = std::chrono::duration<double>(ShareClock::Clock::now() - sharesStart).count();
            WorkObserver = nullptr;
            Shares = nullptr;
        }
        if (measuredFrom < 0 || sharesFrom < 0 || summary.dateReached.TotalHours() <= sharesFrom)
            return;
        mapProvinces = ProvinceCount;
        CForceMemory* memory = GlobalData.GetForceMemory();
        CCountry* asking = nullptr;
        for (CCountry* c : CountryTable)
            if (c && !c->owned_provinces.IsEmpty() && !asking)
                asking = c;
        if (!memory || !asking)
            return;
        constexpr int kPasses = 20;
        double start = ThreadCpuSeconds();
        for (int k = 0; k < kPasses; ++k) {
            memory->PruneAll();
            memory->RecordUnits();
        }
        memoryPass = (ThreadCpuSeconds() - start) / kPasses;
        start = ThreadCpuSeconds();
        float sink = 0.0f;
        for (int k = 0; k < 1000; ++k)
            sink += memory->Query(asking, 1 + k % std::max(1, memory->GetSize() - 1)).enemy.land_count;
        queries = ThreadCpuSeconds() - start;
        benchmark::DoNotOptimize(sink);
        // One wake-up of the production, research and economy ministers of every computer country.
        static int32_t* budgets = nullptr;
        budgets = &budgetsSent;
        RouteObserver = [](const CKVEvent& e) { *budgets += e.GetType() == _CKVEVT_REQUEST_INVESTMENT_CHANGE_; };
        start = ThreadCpuSeconds();
        for (uint32_t i = 0; i < uint32_t(kCountryTableSize); ++i) {
            CCountry* c = CountryTable[i];
            if (!c || c->owned_provinces.IsEmpty() || CountryControllerKind[i] != kControllerComputer)
                continue;
            CAIProductionMinister* production = FindProductionMinister(c);
            CAIResearchMinister* research = FindResearchMinister(c);
            CAIKing* king = GetKingOf(c);
            if (!production || !research || !king)
                continue;
            ++ministerCountries;
            production->Update();
            research->ChooseResearch();
            for (CLinkedListNode<CAIAgent*>* n = king->children.head; n; n = n->next)
                if (auto* economy = n->removed ? nullptr : dynamic_cast<CAIEconomyMinister*>(n->value))
                    economy->OnTimer(0);
        }
        ministers = ThreadCpuSeconds() - start;
        RouteObserver = nullptr;
        // One wake-up of the diplomacy minister of every computer country: its scans of all targets,
        // peace moves, liberations and the action it performs.
        start = ThreadCpuSeconds();
        for (uint32_t i = 0; i < uint32_t(kCountryTableSize); ++i) {
            CCountry* c = CountryTable[i];
            if (!c || c->owned_provinces.IsEmpty() || CountryControllerKind[i] != kControllerComputer)
                continue;
            CAIKing* king = GetKingOf(c);
            if (CAIDiplomacyMinister* diplomacy = king ? king->GetDiplomacyMinister() : nullptr) {
                ++diplomacyCountries;
                diplomacy->OnTimer(0);
            }
        }
        diplomacyWakeup = ThreadCpuSeconds() - start;
        // Last, as it moves the clock on: a game day of the air commanders' hourly passes.
        airCommanders = qvbench::AirCommandersHourSeconds(qvbench::ActiveAirCommanders());
    };
    HeadlessSummary summary;
    const auto runStart = std::chrono::steady_clock::now();
    for (auto _ : state)
        summary = RunHeadless(options);
    const double runWall = std::chrono::duration<double>(std::chrono::steady_clock::now() - runStart).count();
    WorkObserver = nullptr;
    Shares = nullptr;
    if (keepSave && *keepSave) {
        std::error_code ec;
        for (const auto& entry : fs::recursive_directory_iterator(fs::current_path(), ec))
            if (entry.is_regular_file() && entry.path().filename() == "benchsave")
                fs::copy_file(entry.path(), keepSave, fs::copy_options::overwrite_existing, ec);
    }
    if (!summary.started || summary.provinces == 0) {
        state.SkipWithError("the scenario did not start");
        return;
    }
    if (inPlay == 0 || kings != inPlay) {
        state.SkipWithError("a country in play runs no King");
        return;
    }
    if (perHour <= 0.0 || shareDay <= 0.0) {
        state.SkipWithError("the game hours were not measured");
        return;
    }
    // Nearly every country with a King woke its ministers (at 10,000 provinces after ten days one of
    // the 100 Kings has none), and each production pass asked for a budget.
    if (ministerCountries * 10 < kings * 9 || budgetsSent != ministerCountries) {
        std::fprintf(stderr, "computer hour: %d Kings, %d woke their ministers, %d budgets asked\n", kings,
                     ministerCountries, budgetsSent);
        state.SkipWithError("a country's ministers did not wake");
        return;
    }
    if (diplomacyCountries * 10 < kings * 9) {
        state.SkipWithError("a country's diplomacy minister did not wake");
        return;
    }
    // The wars are real: countries were at war and the Kings stood on fronts when the measured
    // hours began.
    if (fronts == 0 || atWar == 0) {
        state.SkipWithError("no computer country was at war on a front");
        return;
    }
    // The shares are real: the agents and the units reported their work.
    double agents = 0.0, units = 0.0;
    for (int k = 0; k < kShareCount; ++k)
        (k < kFirstUnitShare ? agents : units) += shares.seconds[k];
    if (agents <= 0.0 || units <= 0.0) {
        state.SkipWithError("the agents' and units' work was not seen");
        return;
    }
    const double yardstickSeconds = yardstick.Median();
    ComputerHourSeconds[{daysBefore, provinces}] = perHour;
    state.counters["days_before"] = daysBefore;
    state.counters["fronts"] = fronts;
    state.counters["countries_at_war"] = atWar;
    state.counters["provinces"] = mapProvinces;
    state.counters["countries_in_play"] = inPlay;
    state.counters["kings_without_ministers"] = kings - ministerCountries;
    state.counters["load_avg"] = (loadBefore + qvbench::LoadAverage()) / 2.0;
    state.counters["run_wall_s"] = runWall;
    state.counters["cpu_ms_per_game_hour"] = perHour * 1e3;
    state.counters["share_of_budget"] = perHour / kComputerHourBudgetSeconds;
    state.counters["yardstick_ms"] = yardstickSeconds * 1e3;
    state.counters["yardsticks_per_game_hour"] = yardstickSeconds > 0.0 ? perHour / yardstickSeconds : 0.0;
    state.counters["memory_pass_share_of_budget"] = memoryPass / kComputerHourBudgetSeconds;
    state.counters["queries_1000_share_of_budget"] = queries / kComputerHourBudgetSeconds;
    state.counters["ministers_wakeup_share_of_budget"] = ministers / kComputerHourBudgetSeconds;
    state.counters["diplomacy_wakeup_share_of_budget"] = diplomacyWakeup / kComputerHourBudgetSeconds;
    state.counters["all_ministers_wakeup_share_of_budget"] = (ministers + diplomacyWakeup) / kComputerHourBudgetSeconds;
    state.counters["air_commanders_hour_share_of_budget"] = airCommanders / kComputerHourBudgetSeconds;
    state.counters["day_share_agents"] = agents / shareDay;
    state.counters["day_share_unit_hours"] = units / shareDay;
    for (int k = 0; k < kShareCount; ++k)
        state.counters[std::string("day_share_") + kShareNames[k]] = shares.seconds[k] / shareDay;
    // The three costliest kinds of agent, named in the log.
    int order[kFirstUnitShare];
    for (int k = 0; k < kFirstUnitShare; ++k)
        order[k] = k;
    std::sort(order, order + kFirstUnitShare, [&](int a, int b) { return shares.seconds[a] > shares.seconds[b]; });
    std::fprintf(stderr,
                 "computer hour, %d provinces after %d days: %.2f ms of CPU (%.1f yardsticks of %.3f ms), "
                 "load %.1f; agents %.1f %% of the day, unit hours %.1f %%; costliest: %s %.1f %%, %s %.1f %%, "
                 "%s %.1f %%\n",
                 mapProvinces, daysBefore, perHour * 1e3, yardstickSeconds > 0.0 ? perHour / yardstickSeconds : 0.0,
                 yardstickSeconds * 1e3, state.counters["load_avg"].value, 100.0 * agents / shareDay,
                 100.0 * units / shareDay, kShareNames[order[0]], 100.0 * shares.seconds[order[0]] / shareDay,
                 kShareNames[order[1]], 100.0 * shares.seconds[order[1]] / shareDay, kShareNames[order[2]],
                 100.0 * shares.seconds[order[2]] / shareDay);
    if (provinces != kBigProvinces)
        if (auto base = ComputerHourSeconds.find({daysBefore, kBigProvinces}); base != ComputerHourSeconds.end())
            state.counters["cost_per_doubling"] =
                std::pow(perHour / base->second, 1.0 / std::log2(double(provinces) / kBigProvinces));
}
// After ten days, then at war after a year (365 days). The year at 10,000 provinces plays eight
// minutes and more: it runs only with QV_BENCH_LONG set.
BENCHMARK(BM_GeneratedWorldComputerHour)
    ->ArgNames({"provinces", "days"})
    ->Args({kBigProvinces, 10})
    ->Args({1300, 10})
    ->Args({5200, 10})
    ->Args({10000, 10})
    ->Args({kBigProvinces, 365})
    ->Args({1300, 365})
    ->Args({5200, 365})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
const bool LongYearRegistered = [] {
    if (const char* longRuns = std::getenv("QV_BENCH_LONG"); longRuns && *longRuns)
        benchmark::RegisterBenchmark("BM_GeneratedWorldComputerHour", BM_GeneratedWorldComputerHour)
            ->ArgNames({"provinces", "days"})
            ->Args({10000, 365})
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

// The game's programs run with the heap in large pages, and so is the game measured here.
int main(int argc, char** argv)
{
    plat::RestartWithLargePages(argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
