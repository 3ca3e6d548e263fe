// The units' hourly pass on a generated world of about 2,600 provinces with about 1,500 armies
// placed in it: wall time per game hour as a share of the 30 ms a game hour lasts at the fastest
// speed.
//
// The world is the one the game-days benchmark generates (same cache folder and scenario), made once
// by the world generator beside this program and kept in QV_BENCH_CACHE, else bench-cache/.
#include <benchmark/benchmark.h>

#include "BenchWorld.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "country/Country.h"
#include "country/CountryTable.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "app/headless/HeadlessRun.h"
#include "engine/Scheduler.h"
#include "map/Geography.h"
#include "map/Province.h"
#include "units/Division.h"
#include "units/DivisionModel.h"
#include "units/Unit.h"

namespace fs = std::filesystem;

namespace {

constexpr double kGameHourMs = 30.0;
constexpr int kUnits = 1500;

/** The game-days benchmark's world: random 2600 100 1 with its two-war scenario. */
fs::path UnitHourWorld() { return qvbench::GeneratedScenarioWorld(2600, 100, 1); }

using qvbench::GameFolder;

/** An army of two infantry divisions in the province, in its owner's unit list. */
CLandUnit* PlaceArmy(CCountry* owner, uint32_t province)
{
    auto* army = new CLandUnit(owner);
    army->AssignNewId();
    army->FinishSetUp();
    owner->units.AddTail(army);
    for (int i = 0; i < 2; ++i) {
        auto* d = new CLandDivision;
        d->AssignNewId();
        d->owner = owner;
        d->unit = army;
        const int32_t model = owner->GetLatestDivisionModel(0);
        if (const CDivisionModel* m = owner->GetDivisionModelRecord(0, static_cast<int16_t>(model < 0 ? 0 : model)))
            d->SetModel(m, 0, 0, false, false);
        d->organisation = d->GetMaxOrganisation() * 0.5f;
        army->divisions.AddTail(d);
    }
    army->SetLocation(province);
    return army;
}

void BM_GeneratedWorldUnitHour(benchmark::State& state)
{
    static const fs::path world = UnitHourWorld();
    const auto folder = qvbench::EnterWorld(state, world);
    if (!folder)
        return;
    HeadlessOptions options;
    options.scenario = "scenarios\\random.kvg";
    options.days = 1;
    std::vector<CUnit*> units;
    options.beforeDays = [&](const HeadlessSummary&) {
        // Armies round the countries, one province of each in turn, until there are enough.
        std::vector<CLinkedListNode<uint32_t>*> next(kCountryTableSize, nullptr);
        for (int32_t c = 0; c < kCountryTableSize; ++c)
            if (CountryTable[c])
                next[c] = CountryTable[c]->controlled_provinces.head;
        // Provinces run out before the armies do: then a second army for each, from the first.
        bool placedAny = true;
        int rounds = 0;
        while (static_cast<int>(units.size()) < kUnits && (placedAny || rounds++ < 1)) {
            if (!placedAny)
                for (int32_t c = 0; c < kCountryTableSize; ++c)
                    if (CountryTable[c])
                        next[c] = CountryTable[c]->controlled_provinces.head;
            placedAny = false;
            for (int32_t c = 0; c < kCountryTableSize && static_cast<int>(units.size()) < kUnits; ++c) {
                for (; next[c]; next[c] = next[c]->next) {
                    const uint32_t id = next[c]->value;
                    if (IsProvinceIdInMap(static_cast<int32_t>(id)) && GetProvince(id)->IsLand())
                        break;
                }
                if (!next[c])
                    continue;
                units.push_back(PlaceArmy(CountryTable[c], next[c]->value));
                next[c] = next[c]->next;
                placedAny = true;
            }
        }
    };
    double hours = 0.0, seconds = 0.0;
    int32_t changed = 0;
    options.afterDays = [&](const HeadlessSummary&) {
        // The work is real: the armies are still there, and the hour changes their organisation.
        std::vector<float> before;
        for (CUnit* u : units)
            before.push_back(u->divisions.head ? u->divisions.head->value->organisation : 0.0f);
        CCatalogueEvent hour(_CKVEVT_TIMER_HOUR_, kNullId);
        for (auto _ : state) {
            GameTimer->date.AddHours(1);
            const auto start = std::chrono::steady_clock::now();
            for (CCountry* c : CountryTable) {
                if (!c)
                    continue;
                std::vector<CUnit*> own;
                for (auto* n = c->units.head; n; n = n->next)
                    if (n->value && !n->value->deleting)
                        own.push_back(n->value);
                for (CUnit* u : own)
                    u->HandleEvent(&hour);
            }
            Scheduler.RunDue();
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            hours += 1.0;
        }
        for (size_t i = 0; i < units.size(); ++i)
            if (units[i]->divisions.head && units[i]->divisions.head->value->organisation != before[i])
                ++changed;
    };
    const HeadlessSummary summary = RunHeadless(options);
    if (!summary.started) {
        state.SkipWithError("the scenario did not start");
        return;
    }
    if (static_cast<int>(units.size()) < kUnits * 9 / 10 || changed == 0) {
        const std::string why = "too few armies (" + std::to_string(units.size()) +
                                ") or the hour changed none of them (" + std::to_string(changed) + ")";
        state.SkipWithError(why.c_str());
        return;
    }
    const double msPerHour = hours > 0.0 ? seconds * 1000.0 / hours : 0.0;
    state.counters["units"] = static_cast<double>(units.size());
    state.counters["units_changed"] = changed;
    state.counters["ms_per_game_hour"] = msPerHour;
    state.counters["share_of_30ms"] = msPerHour / kGameHourMs;
}
BENCHMARK(BM_GeneratedWorldUnitHour)->Unit(benchmark::kMillisecond);

}  // namespace
