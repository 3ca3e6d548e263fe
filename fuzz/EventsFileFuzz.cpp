// Feeds arbitrary bytes as a scripted events file: parsed into a fresh event database as a
// scenario's `event` statement parses its files, includes and all. The sample game is started once,
// so that the events' countries, provinces and technologies meet the world they name.
#include <cstdint>

#include "events/EventDatabase.h"
#include "FuzzGameFolder.h"
#include "FuzzHeadless.h"

namespace {
constexpr const char* kInput = "db/events/fuzz.txt";
constexpr const char* kInputGamePath = "db\\events\\fuzz.txt";
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qvfuzz::EnterFolder("events-fuzz", true);
    ErrorDialogSwitch = false;
    qvfuzz::StartHeadlessProcess();
    qvfuzz::StartSampleGameOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qvfuzz::TrimLogEvery(2000);
    if (!qvfuzz::WriteInput(kInput, data, size))
        return 0;
    auto* events = new CEventDatabase();
    events->Parse(kInputGamePath);
    delete events;
    return 0;
}
