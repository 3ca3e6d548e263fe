// Feeds arbitrary bytes as the settings files: settings.cfg (one value a line) when the first
// byte is even, the player's config.kv otherwise.
#include <cstdint>

#include "app/Application.h"
#include "frontend/UserConfig.h"
#include "FuzzGameFolder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qvfuzz::EnterFolder("settings-fuzz", false);
    ErrorDialogSwitch = false;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qvfuzz::TrimLogEvery(1000);
    if (size < 1)
        return 0;
    const bool settings = data[0] % 2 == 0;
    if (!qvfuzz::WriteInput(settings ? "settings.cfg" : "config.kv", data + 1, size - 1))
        return 0;
    if (settings) {
        SetStartupDefaults();
        ReadSettingsFile();
    } else {
        CUserConfig config;
        config.Load();  // a good block is written back, a bad one replaced by the defaults
    }
    return 0;
}
