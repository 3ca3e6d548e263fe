// Feeds arbitrary bytes as a country's AI file: read into fresh preferences as a country reads its
// file, then written as a saved game writes them. The sample game is started once, so that the
// file's tags, provinces and technologies meet the world they name; reading a file changes nothing
// of that world.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "country/prefs/AIPrefs.h"
#include "core/ScriptNode.h"
#include "core/StatementReader.h"
#include "FuzzGameFolder.h"
#include "FuzzHeadless.h"

namespace {
constexpr const char* kInput = "ai/fuzz.ai";
constexpr const char* kInputGamePath = "ai\\fuzz.ai";
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qvfuzz::EnterFolder("ai-fuzz", true);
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
    auto* prefs = new CAIPrefs();
    {
        CStatementReader reader(kInputGamePath, "r");
        prefs->Read(reader);
    }
    CScriptNode* written = prefs->Write();
    CScriptNode::Hold(written);
    CScriptNode::Release(written);
    delete prefs;
    return 0;
}
