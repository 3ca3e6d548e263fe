// The obsolete bomber block of the AI preferences: read and dropped.
#include "country/prefs/AIPrefsReading.h"
#include "country/prefs/AIPrefsSections.h"

namespace {

// A key's position in this table is also its slot in values: Read stores by it and Write emits in
// the same order, so "adjacency" belongs to values[9]. Both loops count to 18 by hand and must
// change together with the table.
const char* const kBomberKeys[18] = {"defensiveIC",  "recentlybombed", "protectoil",          "units",
                                     "protectenergy", "protectmetal",  "protectrarematerials", "areasize",
                                     "areadistance",  "adjacency",     "targetic",            "avoidaa",
                                     "targetenergy",  "targetmetal",   "targetoil",           "targetrarematerials",
                                     "occupied",      "fighter"};

}  // namespace

int32_t CAIBomberPrefs::Read(CStatementReader& reader)
{
    CLinkedList<int32_t> seen;
    for (;;) {
        const int32_t r = reader.ReadStatement();
        if (r == 0) {
            reader.Next();
            return 0;
        }
        if (r == -1)
            return 0;
        // A -2 result skips this statement and goes on with the next one, whereas an unknown key
        // further down ends the block with -2.
        if (r == -2)
            continue;
        reader.NoteSection(seen);
        int32_t index = -1;
        for (int32_t i = 0; i < 18 && index < 0; ++i)
            if (aiprefs::KeyIs(reader, kBomberKeys[i]))
                index = i;
        if (index < 0) {
            reader.ReportError("ai-prefs : Unexpected field");
            return -2;
        }
        // A key given twice keeps its last number; a key not given leaves its slot as it was.
        values[index] = aiprefs::Real(reader.rhs);
    }
}

CScriptNode* CAIBomberPrefs::Write()
{
    auto* block = new CBlockNode();
    for (int32_t i = 0; i < 18; ++i)
        aiprefs::AddFloat(block, kBomberKeys[i], values[i]);
    return block;
}
