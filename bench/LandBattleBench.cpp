// One game hour of 200 land battles of 20 divisions a side on a generated world of about 2,600
// provinces: wall time per game hour as a share of the 30 ms a game hour lasts at the fastest speed.
//
// The world is the one the game-days benchmark generates (same cache folder and scenario), made once
// by the world generator beside this program and kept in QV_BENCH_CACHE, else bench-cache/.
#include <benchmark/benchmark.h>

#include "BenchWorld.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "combat/Battles.h"
#include "combat/CombatServer.h"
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

constexpr double kBattleHourMs = 30.0;
constexpr int kBattles = 200;
constexpr int kArmiesPerSide = 2;
constexpr int kDivisionsPerArmy = 10;

using qvbench::GameFolder;

/** An army of infantry divisions standing in the province (not on the map's lists), in its owner's units. */
CLandUnit* BattleBenchArmy(CCountry* owner, uint32_t province, std::vector<CDivision*>& all)
{
    auto* army = new CLandUnit(owner);
    army->AssignNewId();
    army->FinishSetUp();
    owner->units.AddTail(army);
    army->province = province;
    for (int i = 0; i < kDivisionsPerArmy; ++i) {
        auto* d = new CLandDivision;
        d->AssignNewId();
        d->owner = owner;
        d->unit = army;
        const int32_t model = owner->GetLatestDivisionModel(0);
        if (const CDivisionModel* m = owner->GetDivisionModelRecord(0, static_cast<int16_t>(model < 0 ? 0 : model)))
            d->SetModel(m, 0, 0, false, false);
        d->organisation = d->GetMaxOrganisation();
        army->divisions.AddTail(d);
        all.push_back(d);
    }
    return army;
}

/** Two countries at war with each other; false when the scenario has none. */
bool BattleBenchFoes(CCountry*& a, CCountry*& d)
{
    for (CCountry* x : CountryTable)
        for (CCountry* y : CountryTable)
            if (x && y && x != y && x->IsAtWarWith(y->GetIndex())) {
                a = x;
                d = y;
                return true;
            }
    return false;
}

void BM_LandBattleHour(benchmark::State& state)
{
    static const fs::path world = qvbench::GeneratedScenarioWorld(2600, 100, 1);
    const auto folder = qvbench::EnterWorld(state, world);
    if (!folder)
        return;
    HeadlessOptions options;
    options.scenario = "scenarios\\random.kvg";
    options.days = 1;
    std::string failure;
    double hours = 0.0, seconds = 0.0, strengthLost = 0.0, organisationLost = 0.0;
    int battles = 0;
    options.afterDays = [&](const HeadlessSummary&) {
        CCountry* attacker = nullptr;
        CCountry* defender = nullptr;
        if (!BattleBenchFoes(attacker, defender)) {
            failure = "no war in the scenario";
            return;
        }
        std::vector<CDivision*> divisions;
        std::vector<CUnit*> armies;
        std::vector<Combat*> fights;
        uint32_t nextId = 1;
        for (int32_t id = 1; id < GetProvinceCount() && static_cast<int>(fights.size()) < kBattles; ++id) {
            CProvince* p = GetProvince(static_cast<uint32_t>(id));
            if (!p->IsLand() || p->HasCombat() || p->GetNeighbourCount() == 0)
                continue;
            const uint32_t from = static_cast<uint32_t>(p->GetNeighbourRecord(0).id);
            // The province builds the battle from its creation event, as on every machine.
            const CObjectId battleId(4713, 900000 + nextId++);
            CKVEvent30 create(_CKVEVT_COMBAT_CREATE_, p->GetId());
            create.SetU32(14, kCombatLand);
            create.SetId(18, battleId);
            create.SetDate(24, GameTimer->date);
            p->HandleEvent(&create);
            Combat* battle = FindCombat(battleId);
            if (!battle)
                continue;
            for (int s = 0; s < kArmiesPerSide; ++s) {
                armies.push_back(BattleBenchArmy(attacker, from, divisions));
                battle->AddUnit(armies.back(), true);
                armies.push_back(BattleBenchArmy(defender, p->identifier, divisions));
                battle->AddUnit(armies.back(), false);
            }
            CKVEvent30 started(_CKVEVT_COMBAT_STARTED_, battle->GetId());
            started.SetU32(14, kCombatLand);
            started.SetId(18, battle->GetId());
            battle->HandleEvent(&started);
            fights.push_back(battle);
        }
        battles = static_cast<int>(fights.size());
        for (auto _ : state) {
            // Fresh troops each hour, so that every hour fights the same battles.
            for (CDivision* d : divisions) {
                d->strength = d->max_strength;
                d->organisation = d->GetMaxOrganisation();
            }
            GameTimer->date.AddHours(1);
            const auto start = std::chrono::steady_clock::now();
            Scheduler.RunDue();
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            hours += 1.0;
            for (CDivision* d : divisions) {
                strengthLost += d->max_strength - d->strength;
                organisationLost += d->GetMaxOrganisation() - d->organisation;
            }
        }
        // Out of the battles before the game ends: the provinces delete the battles before the
        // countries delete the armies.
        for (CUnit* u : armies)
            CCombatServer::RemoveFromAllBattles(u);
    };
    const HeadlessSummary summary = RunHeadless(options);
    if (!summary.started) {
        state.SkipWithError("the scenario did not start");
        return;
    }
    if (!failure.empty()) {
        state.SkipWithError(failure.c_str());
        return;
    }
    // The work is real: there were the battles, and their hours cost the divisions something.
    if (battles < kBattles || strengthLost + organisationLost <= 0.0) {
        const std::string why = "too few battles (" + std::to_string(battles) + ") or no losses";
        state.SkipWithError(why.c_str());
        return;
    }
    const double msPerHour = hours > 0.0 ? seconds * 1000.0 / hours : 0.0;
    state.counters["battles"] = battles;
    state.counters["strength_lost_per_hour"] = hours > 0.0 ? strengthLost / hours : 0.0;
    state.counters["ms_per_game_hour"] = msPerHour;
    state.counters["share_of_30ms"] = msPerHour / kBattleHourMs;
}
BENCHMARK(BM_LandBattleHour)->Unit(benchmark::kMillisecond);

}  // namespace
