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

#include "core/StatementReader.h"
#include "engine/Scheduler.h"
#include "scenario/GameSession.h"
#include "scenario/ScenarioReader.h"
#include "FuzzGameFolder.h"
#include "FuzzHeadless.h"

namespace {
constexpr const char* kInput = "scenarios/fuzz.kvg";
constexpr const char* kInputGamePath = "scenarios\\fuzz.kvg";
constexpr const char* kSavePath = "scenarios\\fuzzsave.kvg";
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qvfuzz::EnterFolder("scenario-fuzz", true);
    // As the headless driver starts a game: no window, no player, the fastest speed.
    qvfuzz::StartHeadlessProcess();
    qvfuzz::EnterHeadlessGameState();
    ErrorDialogSwitch = false;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qvfuzz::TrimLogEvery(200);
    if (!qvfuzz::WriteInput(kInput, data, size))
        return 0;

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
