// Game days per second of wall time, headless, on the sample world; the original ran at most one
// game hour per 30 ms at its fastest speed (1.39 game days per second).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/HeadlessRun.h"

namespace {

constexpr double kOriginalDaysPerSecond = 1000.0 / 30.0 / 24.0;

/** A copy of the sample world to run in: the run writes its saves into the game folder. */
class SampleWorldCopy {
public:
    SampleWorldCopy()
    {
        previous_ = std::filesystem::current_path();
        std::string templ = (std::filesystem::temp_directory_path() / "qvbench-XXXXXX").string();
        if (char* made = mkdtemp(templ.data())) {
            dir_ = made;
            std::filesystem::copy(QV_DATA_DIR, dir_, std::filesystem::copy_options::recursive);
            std::filesystem::current_path(dir_);
        }
    }
    ~SampleWorldCopy()
    {
        std::filesystem::current_path(previous_);
        std::error_code ec;
        if (!dir_.empty())
            std::filesystem::remove_all(dir_, ec);
    }

private:
    std::filesystem::path previous_, dir_;
};

void BM_SampleWorldGameDays(benchmark::State& state)
{
    SampleWorldCopy world;
    HeadlessOptions options;
    options.days = static_cast<int32_t>(state.range(0));
    double days = 0;
    for (auto _ : state) {
        HeadlessSummary summary = RunHeadless(options);
        if (!summary.started) {
            state.SkipWithError("the sample scenario did not start");
            return;
        }
        days += options.days;
    }
    state.counters["game_days_per_s"] = benchmark::Counter(days, benchmark::Counter::kIsRate);
    state.counters["x_original_speed"] =
        benchmark::Counter(days / kOriginalDaysPerSecond, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SampleWorldGameDays)->Arg(360)->Unit(benchmark::kMillisecond);

}  // namespace
