// The air commanders' hourly pass at war: the armed generated world of about 2,600 provinces (two
// camps at war, an army in every owned province) with six air units and up to three air bases for
// every country, a few hundred air units a side. After the warm-up days, in which the commanders
// give their units plans and the units fly them, one game day of every country's hourly pass is
// timed and given as a share of the budget of 0.6 ms a game hour and of the whole game hour
// measured in the same run.
//
// The world is made once by the world generator beside this program and kept in QV_BENCH_CACHE,
// else bench-cache/ beside this program.
#include <benchmark/benchmark.h>

#include "AirCommanderDay.h"
#include "BenchWorld.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ai/AICountry.h"
#include "ai/AIKing.h"
#include "ai/AIAirPlan.h"
#include "ai/air/AirCommander.h"
#include "ai/air/AirPlans.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "engine/GameTimer.h"
#include "app/headless/HeadlessRun.h"
#include "map/Province.h"
#include "units/Unit.h"

namespace fs = std::filesystem;

namespace {

constexpr int kProvinces = 2600;
constexpr int kCountries = 100;
constexpr unsigned kSeed = 1;
constexpr int kAirUnitsPerCountry = 6;
constexpr int32_t kWarmUpDays = 4;
constexpr double kGameHourBudgetSeconds = 0.6e-3;

using qvbench::ThreadCpuSeconds;

// Each country of the generated world's list with its owned provinces, in the list's order.
std::vector<std::pair<std::string, std::vector<int32_t>>> ReadCountries(const fs::path& worldInc)
{
    std::vector<std::pair<std::string, std::vector<int32_t>>> countries;
    std::ifstream in(worldInc);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key, eq;
        words >> key >> eq;
        if (key == "tag" && eq == "=") {
            std::string tag;
            words >> tag;
            countries.push_back({tag, {}});
        } else if (key == "ownedprovinces" && !countries.empty()) {
            std::string word;
            words >> word;  // {
            while (words >> word && word != "}")
                countries.back().second.push_back(std::stoi(word));
        }
    }
    return countries;
}

// The air forces the generator does not make: for every country with provinces, air bases at its
// first, middle and last province, and six air units of mixed types spread over them.
bool AddAirForces(const fs::path& world)
{
    static const char* const kTypes[] = {"interceptor", "tactical_bomber", "cas",
                                         "multi_role",  "naval_bomber",    "strategic_bomber"};
    const auto countries = ReadCountries(world / "scenarios" / "world.inc");
    std::ofstream out(world / "scenarios" / "armed.kvg", std::ios::app);
    if (countries.empty() || !out)
        return false;
    int32_t unitId = 500000, divisionId = 600000;
    std::set<int32_t> bases;
    for (const auto& [tag, owned] : countries) {
        if (owned.empty())
            continue;
        std::vector<int32_t> at = {owned.front()};
        for (int32_t p : {owned[owned.size() / 2], owned.back()})
            if (p != at.back() && p != at.front())
                at.push_back(p);
        out << "country = { tag = " << tag << "\n";
        for (int k = 0; k < kAirUnitsPerCountry; ++k) {
            const int32_t base = at[size_t(k) % at.size()];
            const int32_t id = unitId++, division = divisionId++;
            out << "\tairunit = { id = { type = 4712 id = " << id << " } name = \"Air Wing " << id
                << "\" location = " << base << " base = " << base << " division = { id = { type = 4712 id = "
                << division << " } name = \"Wing " << division << "\" type = " << kTypes[k % 6] << " model = 0 } }\n";
            bases.insert(base);
        }
        out << "}\n";
    }
    for (int32_t p : bases)
        out << "province = { id = " << p << " air_base = 2 }\n";
    return bool(out);
}

fs::path AirWarWorld()
{
    return qvbench::GenerateRandomWorld("airwar-" + std::to_string(kProvinces) + "-" + std::to_string(kCountries) +
                                            "-" + std::to_string(kSeed),
                                        kProvinces, kCountries, kSeed, " --armies", "air war benchmark world",
                                        AddAirForces);
}

// What the air war did by the end of the warm-up: the plans the units run and the units seen
// airborne (moving, or flying a mission) at any hour.
struct AirCheck {
    std::set<const CUnit*> flew;
    std::map<const void*, int32_t> unitsPerSide;
    int32_t airUnits = 0, planned = 0, missionPlans = 0, proposals = 0;

    void Sample()
    {
        for (CCountry* c : CountryTable)
            if (c)
                for (CLinkedListNode<CUnit*>* n = c->GetUnitList()->head; n; n = n->next)
                    if (n->value && !n->removed && n->value->IsAirUnit() &&
                        (n->value->IsMoving() || n->value->mission.GetKind() >= 10))
                        flew.insert(n->value);
    }
    void End()
    {
        for (CCountry* c : CountryTable) {
            if (!c)
                continue;
            for (CLinkedListNode<CUnit*>* n = c->GetUnitList()->head; n; n = n->next) {
                CAirUnit* air = n->removed || !n->value ? nullptr : n->value->AsAirUnit();
                if (!air || air->divisions.IsEmpty())
                    continue;
                ++airUnits;
                ++unitsPerSide[c->GetAlliance()];
                if (CAIAirPlan* plan = air->GetActiveAirPlan()) {
                    ++planned;
                    const int32_t type = plan->GetPlanType();
                    missionPlans += type != kAirPlanIdle && type != kAirPlanReorganize;
                }
                proposals += air->GetMissionAgent() != nullptr;
            }
        }
    }
};

void BM_AirWarCommanderHour(benchmark::State& state)
{
    const auto folder = qvbench::EnterWorld(state, AirWarWorld());
    if (!folder)
        return;
    HeadlessOptions options;
    options.scenario = "scenarios\\armed.kvg";
    options.days = kWarmUpDays;
    AirCheck check;
    int32_t startHour = 0, lastDayFrom = -1, commanders = 0, atWar = 0, mapProvinces = 0;
    double lastDayCpu = 0.0, gameHour = 0.0, pass = 0.0;
    const double loadBefore = qvbench::LoadAverage();
    options.beforeDays = [&](const HeadlessSummary& summary) { startHour = summary.startDate.TotalHours(); };
    options.afterFrame = [&] {
        check.Sample();
        // The yardstick: the whole game's hours of the last warm-up day.
        if (lastDayFrom < 0 && GameTimer && GameTimer->date.TotalHours() >= startHour + 24 * (kWarmUpDays - 1)) {
            lastDayFrom = GameTimer->date.TotalHours();
            lastDayCpu = ThreadCpuSeconds();
        }
    };
    options.afterDays = [&](const HeadlessSummary& summary) {
        const int32_t hours = summary.dateReached.TotalHours() - lastDayFrom;
        if (lastDayFrom < 0 || hours <= 0 || !GameTimer)
            return;
        gameHour = (ThreadCpuSeconds() - lastDayCpu) / hours;
        mapProvinces = ProvinceCount;
        check.End();
        const std::vector<CAIAirCommander*> all = qvbench::ActiveAirCommanders();
        for (CAIAirCommander* commander : all)
            atWar += commander->GetCountry() && commander->GetCountry()->IsAtWar();
        commanders = int32_t(all.size());
        double total = 0.0;
        for (auto _ : state)
            total += qvbench::AirCommandersHourSeconds(all);
        if (state.iterations() > 0)
            pass = total / double(state.iterations());
    };
    const HeadlessSummary summary = RunHeadless(options);
    if (!summary.started || summary.provinces == 0) {
        state.SkipWithError("the scenario did not start");
        return;
    }
    if (gameHour <= 0.0 || commanders == 0) {
        state.SkipWithError("no air commander was measured");
        return;
    }
    // The work is real: every commander leads a country at war, a few hundred air units a side,
    // strike or support plans running and a quarter of the units seen flying. (Many running plans
    // have given way to a waiting proposal and their units wait in the reserve for their hour.)
    int32_t fewest = check.airUnits, most = 0;
    for (const auto& [side, units] : check.unitsPerSide) {
        fewest = std::min(fewest, units);
        most = std::max(most, units);
    }
    if (atWar != commanders || check.unitsPerSide.size() < 2 || fewest < 200) {
        state.SkipWithError("the air war lacks its two sides of a few hundred air units");
        return;
    }
    if (check.missionPlans == 0 || int32_t(check.flew.size()) * 4 < check.airUnits) {
        state.SkipWithError("the commanders made no strike or support plans, or no unit flew");
        return;
    }
    state.counters["load_avg"] = (loadBefore + qvbench::LoadAverage()) / 2.0;
    state.counters["provinces"] = mapProvinces;
    state.counters["commanders"] = commanders;
    state.counters["air_units"] = check.airUnits;
    state.counters["fewest_a_side"] = fewest;
    state.counters["most_a_side"] = most;
    state.counters["planned"] = check.planned;
    state.counters["mission_plans"] = check.missionPlans;
    state.counters["proposals_waiting"] = check.proposals;
    state.counters["units_flew"] = double(check.flew.size());
    state.counters["pass_ms_per_game_hour"] = pass * 1e3;
    state.counters["game_hour_ms"] = gameHour * 1e3;
    state.counters["share_of_budget"] = pass / kGameHourBudgetSeconds;
    state.counters["share_of_game_hour"] = pass / gameHour;
}
BENCHMARK(BM_AirWarCommanderHour)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
