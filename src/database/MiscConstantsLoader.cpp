// Reading db\misc.txt: eleven sections of numbers, each into its own block.
#include "core/Log.h"
#include "core/ScriptKeywords.h"
#include "core/StatementReader.h"
#include "database/GlobalData.h"
#include "map/ScriptBlocks.h"


void CGlobalData::LoadMiscConstants()
{
    BuildKeywordMap();
    int32_t sectionKeyword[kMiscSectionCount];
    for (int s = 0; s < kMiscSectionCount; ++s)
        sectionKeyword[s] = LookupKeywordId(MiscSectionName(static_cast<MiscSection>(s)));

    // The most values any list of each section gave: a short section is told of, not silent.
    int32_t given[kMiscSectionCount] = {};
    CStatementReader reader("db\\misc.txt", "r");
    for (;;) {
        const int32_t result = reader.ReadStatement();
        if (result == -1)
            break;
        if (result == 0) {
            reader.Next();  // a stray closing brace at the top level
            continue;
        }
        if (result != 1)
            continue;
        int section = -1;
        for (int s = 0; s < kMiscSectionCount; ++s)
            if (reader.lhs.kind == sectionKeyword[s])
                section = s;
        const bool block = reader.rhs.kind == kTokenOpenBrace;
        if (section < 0) {
            reader.ReportError("Unknown Type 'misc.txt'");
            if (block)
                SkipBlockValue(reader);
            continue;
        }
        if (block) {
            // A second list of one section overwrites from position 0; surplus values never reach
            // the next block.
            int32_t stored = 0;
            reader.ReadFloatList(misc.Section(static_cast<MiscSection>(section)), kMiscSectionSize[section], &stored);
            if (stored > given[section])
                given[section] = stored;
        }
    }
    if (reader.lexer && reader.lexer->file)
        for (int s = 0; s < kMiscSectionCount; ++s)
            if (given[s] < kMiscSectionSize[s])
                LogDebug("\tWARNING : Section '%s' of db\\misc.txt gives %d of its %d values; the others are 0.\n",
                         MiscSectionName(static_cast<MiscSection>(s)), given[s], kMiscSectionSize[s]);
    DeriveGameConstants(misc, GameConstants);
}
