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

    // The step times' figures. Per mission kind 1, 4, 5, 6 and 33: the kind's initial efficiency,
    // which every new country takes, and the further position after it, against which the
    // country's value scales a step.
    constexpr int kInitialPosition[kMissionValueCount] = {1, 11, 14, 17, 88};
    for (int32_t slot = 0; slot < kMissionValueCount; ++slot) {
        mission_initial_values[slot] = GameConstants.mission.value[kInitialPosition[slot]];
        mission_reference_values[slot] = GameConstants.mission.value[kInitialPosition[slot] + 1];
    }
    // A unit with a division short of what its owner refused it moves this much slower.
    no_oil_movement_factor = GameConstants.combat.value[209];
    // The days before a country may propose to the same country again.
    send_delay_days = GameConstants.diplomacy.integer[0];
    // Above 0 the gathering's per-node step runs every that many days and main ports score by it.
    node_transfer_interval = GameConstants.mod.integer[6];
    // Research 7 slots, 0 .. research 7 - 1.
    research_slot_limit = GameConstants.research.integer[7] - 1;
    brigade_modifier_mode = MiscTruncate(GameConstants.research.value[3]);
}
