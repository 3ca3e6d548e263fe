// The generated worlds the benchmarks share: made once by the world generator beside the benchmark
// programs (or under QV_BENCH_CACHE) and reused by later runs.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace qvbench {

inline std::filesystem::path ProgramFolder()
{
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : self.parent_path();
}

inline std::filesystem::path CacheRoot()
{
    const char* cache = std::getenv("QV_BENCH_CACHE");
    return cache && *cache ? std::filesystem::path(cache) : ProgramFolder() / "bench-cache";
}

/** The 2,600-province world of seed 1 under `name`, generated with `option`; empty when it cannot be made. */
inline std::filesystem::path GeneratedMapWorld(const char* name, const char* option, const char* what)
{
    const std::filesystem::path world = CacheRoot() / name;
    if (std::filesystem::exists(world / "complete"))
        return world;
    std::error_code ec;
    std::filesystem::remove_all(world, ec);
    std::filesystem::create_directories(world, ec);
    const std::string command = "\"" + (ProgramFolder() / "worldgen").string() + "\" random 2600 100 1 \"" +
                                world.string() + "\" " + option + " > /dev/null";
    std::fprintf(stderr, "Generating the %s benchmark world in %s (once)...\n", what, world.c_str());
    if (std::system(command.c_str()) != 0)
        return {};
    std::ofstream(world / "complete") << "done\n";
    return world;
}

}  // namespace qvbench
