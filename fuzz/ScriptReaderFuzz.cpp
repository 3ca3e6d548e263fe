// Feeds arbitrary bytes to the script lexer, the statement reader and every list and block reader.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "core/LinkedList.h"
#include "core/Log.h"
#include "core/ObjectId.h"
#include "core/Point.h"
#include "core/ScriptKeywords.h"
#include "core/StatementReader.h"
#include "country/CountryTags.h"
#include "core/GameDate.h"
#include "frontend/UserConfig.h"
#include "FuzzGameFolder.h"

namespace {
// Inside the process's own folder, which goes at exit.
std::string InputPath() { return "input.txt"; }

void ReadBlock(CStatementReader& r, unsigned choice)
{
    switch (choice % 12) {
    case 0: { CLinkedList<int32_t> l; r.ReadIntList(l); break; }
    case 1: { CLinkedList<uint16_t> l; r.ReadShortList(l); break; }
    case 2: { int32_t a[4]; r.ReadIntArray(a, 4); break; }
    case 3: { float a[3]; r.ReadFloatList(a, 3); break; }
    case 4: { CLinkedList<float> l; r.CollectFloatList(l); break; }
    case 5: { CLinkedList<uint32_t> l; r.ReadTagList(l); break; }
    case 6: { CLinkedList<CObjectId> l; r.ReadIdList(4, l); break; }
    case 7: { CLinkedList<CDatedObjectId> l; r.ReadDatedIdList(6, l); break; }
    case 8: { CObjectId id; ReadObjectId(id, r); break; }
    case 9: { CPoint p; p.Read(r); break; }
    case 10: { CGameDate d; d.Read(r); break; }
    default: break;  // the block's statements are read as the outer block's
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qvfuzz::EnterFolder("script-fuzz", false);  // the debug log goes here
    BuildKeywordMap();
    static CUserConfig config;
    config.AddScenarioOption("on", "OPT", 1);
    UserConfig = &config;
    ValidationSwitch = true;  // report and go on; without it a report ends the process
    ErrorDialogSwitch = false;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static unsigned runs = 0;
    if (++runs % 1000 == 0) {  // keep the debug log small
        detail::ResetLogState();
        std::remove("savedebug.txt");
    }
    FILE* f = std::fopen(InputPath().c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    CStatementReader r(InputPath().c_str(), "r");
    for (int steps = 0; steps < 1000000; ++steps) {
        const int32_t s = r.ReadStatement();
        if (s == -1)
            break;
        if (s == 0) {
            r.Next();
            continue;
        }
        if (s == 1 && r.rhs.kind == kTokenOpenBrace)
            ReadBlock(r, static_cast<unsigned char>(r.lhs.text[0]) + unsigned(r.lhs.kind));
    }
    return 0;
}
