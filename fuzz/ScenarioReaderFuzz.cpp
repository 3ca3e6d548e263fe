// Feeds arbitrary bytes as a scenario or saved-game file to the game session: the top-level reader
// and every block reader it reaches, then the saved-game writer on what was read. The sample
// world's databases (a copy of data/) are loaded once; each input starts and ends one game.
//
// Build with clang and coverage in the library too, e.g.
//   CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DQV_FUZZ=ON -DQV_SANITIZE=ON \
//     -DQV_TESTS=OFF -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link
//   build/fuzz/fuzz_ScenarioReaderFuzz -max_total_time=240 corpus/ data/scenarios/
// QV_FUZZ_DATA names another game folder to copy in place of data/.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "core/Log.h"
#include "core/ScriptKeywords.h"
#include "core/StatementReader.h"
#include "engine/Application.h"
#include "engine/GameTimer.h"
#include "engine/Scheduler.h"
#include "frontend/UserConfig.h"
#include "gamescreen/HumanCountry.h"
#include "platform/Random.h"
#include "platform/Timer.h"
#include "scenario/GameSession.h"
#include "scenario/GameVersion.h"
#include "scenario/ScenarioReader.h"

#ifndef QV_DATA_DIR
// This file lies in fuzz/ beside data/.
#define QV_DATA_DIR (std::filesystem::path(__FILE__).parent_path().parent_path() / "data").string()
#endif

namespace {
constexpr const char* kInput = "scenarios/fuzz.eug";
constexpr const char* kInputGamePath = "scenarios\\fuzz.eug";
constexpr const char* kSavePath = "scenarios\\fuzzsave.eug";
char folder[] = "/tmp/qv-scenario-fuzz-XXXXXX";

// The copied game and its logs go at exit; the job logs of -jobs (fuzz-N.log) stay.
void RemoveGameCopy()
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("fuzz-", 0) != 0 || entry.path().extension() != ".log")
            std::filesystem::remove_all(entry.path(), error);
    }
    std::filesystem::remove(folder, error);  // only when empty
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!mkdtemp(folder))
        std::abort();
    std::atexit(RemoveGameCopy);
    const char* source = std::getenv("QV_FUZZ_DATA");
    std::error_code error;
    std::filesystem::copy(source ? std::string(source) : std::string(QV_DATA_DIR), folder,
                          std::filesystem::copy_options::recursive, error);
    if (error || chdir(folder) != 0) {
        std::fprintf(stderr, "cannot set up the game folder %s\n", folder);
        std::abort();
    }
    // As the headless driver starts a game: no window, no player, the fastest speed.
    BuildKeywordMap();
    SetStartupDefaults();
    ReadSettingsFile();
    ReadMapChoice();
    ComputeDatabaseChecksum();
    plat::SeedRandom(1);
    plat::UseVirtualTimers(true);
    static CUserConfig config;
    UserConfig = &config;
    static CHumanCountry observer;
    HumanCountry = &observer;
    CreateGameTimer(15);
    ValidationSwitch = true;  // report and go on; without it a report ends the process
    ErrorDialogSwitch = false;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static unsigned runs = 0;
    if (++runs % 200 == 0) {  // keep the debug log small
        detail::ResetLogState();
        std::remove("savedebug.txt");
    }
    FILE* f = std::fopen(kInput, "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    GameSession = new CGameSession(kInputGamePath, 0);
    {
        CStatementReader writer(kSavePath, "w");
        if (writer.lexer && writer.lexer->file)
            WriteSavedGame(writer);
    }
    delete GameSession;
    GameSession = nullptr;
    Scheduler.DeleteAll();
    return 0;
}
