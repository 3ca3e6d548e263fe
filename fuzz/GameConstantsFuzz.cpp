// Feeds arbitrary bytes as db\misc.txt to the game constants' loader and the start-up's map
// choice, which reads the same file on its own.
#include <cstdint>

#include "core/ScriptKeywords.h"
#include "database/GlobalData.h"
#include "app/Application.h"
#include "FuzzGameFolder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qvfuzz::EnterFolder("misc-fuzz", true);
    BuildKeywordMap();
    SetStartupDefaults();
    ValidationSwitch = true;  // report and go on; without it a report ends the process
    ErrorDialogSwitch = false;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qvfuzz::TrimLogEvery(1000);
    if (!qvfuzz::WriteInput("db/misc.txt", data, size))
        return 0;
    ReadMapChoice();
    GlobalData.misc = CMiscBlocks();
    GlobalData.LoadMiscConstants();
    return 0;
}
