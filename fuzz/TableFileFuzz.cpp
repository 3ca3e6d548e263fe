// Feeds arbitrary bytes to the ';'-separated table reader, field by field as the input's first
// bytes choose, and as each of the game's tables to its loader.
#include <cstdint>
#include <cstring>

#include "core/ExcelFile.h"
#include "core/ScriptKeywords.h"
#include "database/Difficulty.h"
#include "database/GlobalData.h"
#include "app/Application.h"
#include "map/Building.h"
#include "FuzzGameFolder.h"

// Setup runs once per process, and each input then takes one path. Its first four bytes are a mode
// and three reading choices; the rest is written under the name the chosen reader opens. Mode 0
// mixes calls on one table object, while the others run a game loader and leave the choices
// unused.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qvfuzz::EnterFolder("table-fuzz", true);
    BuildKeywordMap();
    SetStartupDefaults();
    // A report then lets reading go on instead of ending the process.
    ValidationSwitch = true;
    ErrorDialogSwitch = false;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qvfuzz::TrimLogEvery(1000);
    // Exactly four bytes pass and give an empty table.
    if (size < 4)
        return 0;
    const uint8_t mode = data[0];
    const uint8_t* ops = data + 1;  // three bytes of reading choices
    data += 4;
    size -= 4;
    switch (mode % 4) {
    case 0: {
        if (!qvfuzz::WriteInput("fuzz.csv", data, size))
            return 0;
        CExcelFile table("fuzz.csv");
        char text[4096];
        int32_t i = 0;
        int16_t s = 0;
        double d = 0;
        float f = 0;
        // CountLines never clears the flag, so choices that keep picking it end only at this
        // bound.
        for (int step = 0; step < 4096; ++step) {
            bool more = true;
            // The choices repeat every 12 steps: with ops[0] = 0x1A, step 0 gives 2 (ReadDouble)
            // and step 3 gives 3 (ReadFloat).
            switch ((ops[step % 3] >> (step % 4)) % 8) {
            case 0: more = table.ReadInt(&i); break;
            case 1: more = table.ReadShort(&s); break;
            case 2: more = table.ReadDouble(&d); break;
            case 3: more = table.ReadFloat(&f); break;
            case 4: more = table.SkipFields(ops[1] % 5); break;
            case 5: more = table.SkipLines(ops[2] % 3); break;
            case 6: table.CountLines(); break;
            default: more = table.ReadString(text, sizeof text); break;
            }
            if (!more)
                break;
        }
        break;
    }
    case 1:
        if (qvfuzz::WriteInput("db/difficulty.csv", data, size))
            LoadDifficultyTable();
        break;
    case 2:
        if (qvfuzz::WriteInput("db/resource_values.csv", data, size))
            GlobalData.LoadResourceValues();
        break;
    default:
        if (qvfuzz::WriteInput("db/building_costs.txt", data, size))
            LoadBuildingCosts();
        break;
    }
    return 0;
}
