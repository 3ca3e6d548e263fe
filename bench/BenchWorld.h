// The generated worlds the benchmarks share: made once by the world generator beside the benchmark
// programs (or under QV_BENCH_CACHE) and reused by later runs.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <ctime>
#include <unistd.h>

#include "app/Application.h"
#include "graphics/Screen.h"
#include "map/Geography.h"
#include "map/Province.h"
#include "map/ProvinceLoader.h"
#include "map/WorldMap.h"

namespace qvbench {

inline std::filesystem::path ProgramFolder()
{
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : self.parent_path();
}

/** A short run (QV_BENCH_SHORT=1, as the test suite runs each benchmark): small worlds and few
    game days, so that every benchmark shows in seconds that it runs and that its checks hold. */
inline bool ShortRun()
{
    const char* value = std::getenv("QV_BENCH_SHORT");
    return value && *value && *value != '0';
}

/** A short run's generated worlds: whatever size a benchmark asks for, at most these. */
constexpr int kShortProvinces = 400;
constexpr int kShortCountries = 20;

/** A count a check wants of the full world of 2,600 provinces, in proportion on a short run's. */
inline int ScaledToWorld(int full) { return ShortRun() ? full * kShortProvinces / 2600 : full; }

inline std::filesystem::path CacheRoot()
{
    // One folder per generator output: raised when the generator writes other worlds (2: the leader
    // ids of countries past the 95th), so a world made by an older generator is not taken.
    const char* cache = std::getenv("QV_BENCH_CACHE");
    return (cache && *cache ? std::filesystem::path(cache) : ProgramFolder() / "bench-cache") / "generator-2";
}

/** The 2,600-province world of seed 1 under `name`, generated with `option`; empty when it cannot be made. */
inline std::filesystem::path GeneratedMapWorld(const char* name, const char* option, const char* what)
{
    const std::filesystem::path world = CacheRoot() / (ShortRun() ? std::string(name) + "-short" : std::string(name));
    if (std::filesystem::exists(world / "complete"))
        return world;
    std::error_code ec;
    std::filesystem::remove_all(world, ec);
    std::filesystem::create_directories(world, ec);
    // Appended piece by piece: the optimiser of GCC 12 warns falsely about a "literal" + string.
    std::string command = "\"";
    command += (ProgramFolder() / "worldgen").string();
    command += ShortRun() ? "\" random 400 20 1 \"" : "\" random 2600 100 1 \"";
    command += world.string();
    command += "\" ";
    command += option;
    command += " > /dev/null";
    std::fprintf(stderr, "Generating the %s benchmark world in %s (once)...\n", what, world.c_str());
    if (std::system(command.c_str()) != 0)
        return {};
    std::ofstream(world / "complete") << "done\n";
    return world;
}

/** The map benchmarks' world entered and its map and provinces loaded (no scenario), for a 5-6-5
    screen's colours; false when the folder cannot be entered. */
inline bool LoadGeneratedMap(const std::filesystem::path& world)
{
    std::error_code ec;
    if (world.empty() || (std::filesystem::current_path(world, ec), ec))
        return false;
    // Without a display mode every colour is 0.
    CScreen::pixelFormat = 0;
    CScreen::colorKey = 0x07E0;
    SetStartupDefaults();
    ReadMapChoice();
    WorldMap = new CWorldMap();
    LoadWorldMap();
    // The terrain map of the definitions.
    LoadProvinces();
    return true;
}

/** Runs `worldgen random` into a folder beside the cache entry, lets `finish` add to it, and moves it into
    place whole; empty when any step fails, so a half-made world is never taken from the cache. */
inline std::filesystem::path GenerateRandomWorld(const std::string& name, int provinces, int countries,
                                                 unsigned seed, const char* options, const char* what,
                                                 const std::function<bool(const std::filesystem::path&)>& finish)
{
    if (ShortRun()) {
        provinces = std::min(provinces, kShortProvinces);
        countries = std::min(countries, kShortCountries);
    }
    const std::filesystem::path root = CacheRoot();
    const std::string entry = ShortRun() ? name + "-short" : name;
    const std::filesystem::path world = root / entry;
    if (std::filesystem::exists(world / "complete"))
        return world;
    std::error_code ec;
    const std::filesystem::path making = root / (entry + ".making");
    std::filesystem::remove_all(making, ec);
    std::filesystem::create_directories(making, ec);
    // A short run's game draws nothing: the light maps, most of a small world's making, are left out.
    const std::string command = "\"" + (ProgramFolder() / "worldgen").string() + "\" random " +
                                std::to_string(provinces) + " " + std::to_string(countries) + " " +
                                std::to_string(seed) + " \"" + making.string() + "\"" + options +
                                (ShortRun() ? " --no-light-maps" : "") + " > /dev/null";
    std::fprintf(stderr, "Generating the %s in %s (once; minutes)...\n", what, world.c_str());
    if (std::system(command.c_str()) != 0)
        return {};
    std::filesystem::remove(making / "savedebug.txt", ec);
    if (finish && !finish(making))
        return {};
    std::filesystem::remove_all(world, ec);
    std::filesystem::rename(making, world, ec);
    if (ec)
        return {};
    std::ofstream(world / "complete") << "done\n";
    return world;
}

/** A random world made on first use with the generator's own scenario, scenarios\\random.kvg (the sample's
    dates, one alliance and one war, every country led by the computer with its armies, a fleet, an air
    unit and leaders); empty when it cannot be made. */
inline std::filesystem::path GeneratedScenarioWorld(int provinces, int countries, unsigned seed)
{
    // The name changed with the scenario's units: a world cached before them is not taken.
    const std::string name = "played-" + std::to_string(provinces) + "-" + std::to_string(countries) + "-" +
                             std::to_string(seed);
    return GenerateRandomWorld(name, provinces, countries, seed, "", "benchmark world", nullptr);
}

/** A random world at war made on first use with the generator's --armies (an army of two infantry
    divisions in every owned province, two camps at war, the front's armies ordered across it; its
    scenario is scenarios\\armed.kvg); empty when it cannot be made. */
inline std::filesystem::path GeneratedArmedWorld(int provinces, int countries, unsigned seed)
{
    const std::string name = "armed-" + std::to_string(provinces) + "-" + std::to_string(countries) + "-" +
                             std::to_string(seed);
    return GenerateRandomWorld(name, provinces, countries, seed, " --armies", "armed benchmark world", nullptr);
}

/** An empty folder of its own in the temporary folder, entered while it lives; it goes afterwards
    with all a run wrote into it. */
class ScratchFolder {
public:
    explicit ScratchFolder(const char* tag)
    {
        namespace fs = std::filesystem;
        std::error_code ec;
        previous_ = fs::current_path(ec);
        std::string templ = (fs::temp_directory_path(ec) / (std::string(tag) + "-XXXXXX")).string();
        if (ec || !mkdtemp(templ.data()))
            std::abort();
        dir_ = templ;
        fs::current_path(dir_);
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
        std::filesystem::remove_all(dir_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return dir_; }

private:
    std::filesystem::path previous_, dir_;
};

/** A copy of the sample world to run in (a run writes its saves into the game folder), with the
    files of a generated world over it when one is given; entered while it lives. */
class GameFolder {
public:
    explicit GameFolder(const std::filesystem::path& world = {}) : world_(world)
    {
        namespace fs = std::filesystem;
        previous_ = fs::current_path();
        std::string templ = (fs::temp_directory_path() / "qvbench-XXXXXX").string();
        char* made = mkdtemp(templ.data());
        if (!made)
            return;
        dir_ = made;
        std::error_code ec;
        fs::copy(QV_DATA_DIR, dir_, fs::copy_options::recursive, ec);
        // A table a game left in data/ is the sample's: a generated world makes its own.
        if (!ec)
            fs::remove(dir_ / "map" / "airdist.tbl", ec);
        if (!ec && !world.empty())
            fs::copy(world, dir_, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
        if (!ec)
            fs::current_path(dir_, ec);
        ready_ = !ec;
    }
    ~GameFolder()
    {
        // The provinces stay from a game's start on, as for the program's one map: the next folder
        // may hold another world.
        ClearGeographyLists();
        DestroyProvinceArray();
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
        KeepAirTable();
        if (!dir_.empty())
            std::filesystem::remove_all(dir_, ec);
    }
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    bool ready() const { return ready_; }

private:
    /** The air table the game made for a generated world goes into the world's cached folder, so
        that later starts read it, not make it again (put in place by a rename: whole or not at all). */
    void KeepAirTable() const
    {
        namespace fs = std::filesystem;
        std::error_code ec;
        if (world_.empty() || dir_.empty() || fs::exists(world_ / "map" / "airdist.tbl", ec) ||
            !fs::exists(dir_ / "map" / "airdist.tbl", ec))
            return;
        const fs::path kept = world_ / "map" / ("airdist.tbl." + std::to_string(getpid()));
        if (fs::copy_file(dir_ / "map" / "airdist.tbl", kept, fs::copy_options::overwrite_existing, ec))
            fs::rename(kept, world_ / "map" / "airdist.tbl", ec);
        if (ec)
            fs::remove(kept, ec);
    }

    std::filesystem::path world_, previous_, dir_;
    bool ready_ = false;
};

/** The game folder of a generated world, entered; null, with the benchmark skipped and the reason
    given, when the generator or the copy failed. */
inline std::unique_ptr<GameFolder> EnterWorld(benchmark::State& state, const std::filesystem::path& world)
{
    if (world.empty()) {
        state.SkipWithError("the world generator failed");
        return nullptr;
    }
    auto folder = std::make_unique<GameFolder>(world);
    if (!folder->ready()) {
        state.SkipWithError("the game folder could not be made");
        return nullptr;
    }
    return folder;
}

// This thread's CPU time: a short measurement on a loaded machine is not stretched by waits.
inline double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

/** The machine's load average over the last minute, or -1 where it cannot be read. */
inline double LoadAverage()
{
    double load = -1.0;
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1)
            load = -1.0;
        std::fclose(f);
    }
    return load;
}

}  // namespace qvbench
