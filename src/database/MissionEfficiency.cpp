/*
 * Loads three floats per mission from db\mission_eff.csv into a table of 54 rows and uses them to
 * turn an efficiency into an effect. The loader fills the rows in file order without checking the
 * first field of a line, while the lookup finds a row from a category, a kind and a flag through
 * the kind lists. The two sides agree by order alone, so the lists, their first rows and the line
 * counts of the file groups must change together.
 */
#include <cstring>

#include "core/ExcelFile.h"
#include "core/Log.h"
#include "database/GlobalData.h"
#include "units/Mission.h"

namespace {
// The file's groups in order: category 1 (both flag settings), then 2 to 8.
const int32_t kCategory1[] = {MISSION_NONE,     MISSION_ATTACK,             MISSION_SUPPORT_ATTACK,
                              MISSION_SUPPORT_DEFENSE, MISSION_RESERVES, MISSION_ANTI_PARTISAN_DUTY,
                              MISSION_PLANNED_DEFENSE};
const int32_t kCategory2[] = {MISSION_NONE,           MISSION_REBASE,           MISSION_ATTACK,
                              MISSION_CONVOY_RAIDING, MISSION_ASW,              MISSION_NAVAL_INTERDICTION,
                              MISSION_SHORE_BOMBARDMENT, MISSION_AMPHIBOUS_ASSAULT, MISSION_SEA_TRANSPORT,
                              MISSION_NAVAL_COMBAT_PATROL, MISSION_NAVAL_PORT_STRIKE, MISSION_NAVAL_AIRBASE_STRIKE,
                              MISSION_SNEAK_MOVE,     MISSION_NAVAL_SCRAMBLE};
const int32_t kCategory3[] = {MISSION_REBASE,          MISSION_AIR_SUPERIORITY,  MISSION_GROUND_ATTACK,
                              MISSION_RUNWAY_CRATERING, MISSION_INSTALLATION_STRIKE, MISSION_INTERDICTION,
                              MISSION_NAVAL_STRIKE,    MISSION_PORT_STRIKE,      MISSION_LOGISTICAL_STRIKE,
                              MISSION_STRATEGIC_BOMBARDMENT, MISSION_AIR_SUPPLY, MISSION_AIRBORNE_ASSAULT,
                              MISSION_CONVOY_AIR_RAIDING, MISSION_AIR_SCRAMBLE, MISSION_NUKE};
const int32_t kCategory4[] = {MISSION_GROUND_ATTACK, MISSION_INTERDICTION};
const int32_t kCategory5[] = {MISSION_NAVAL_STRIKE, MISSION_PORT_STRIKE};
const int32_t kCategory6[] = {MISSION_RUNWAY_CRATERING, MISSION_INSTALLATION_STRIKE, MISSION_LOGISTICAL_STRIKE,
                              MISSION_STRATEGIC_BOMBARDMENT, MISSION_NUKE};
const int32_t kCategory7[] = {MISSION_NAVAL_PORT_STRIKE};
const int32_t kCategory8[] = {MISSION_NAVAL_AIRBASE_STRIKE};

// The rows of a group are consecutive: index i of `kinds` has row firstRow + i. Category 3 has 15
// kinds from row 28, so category 4 must begin at 43.
struct Group {
    const int32_t* kinds;
    int32_t count;
    int32_t firstRow;
};
// Index 0 is category 1 with the flag on; 1..8 the categories.
const Group kGroups[9] = {{kCategory1, 7, 7},  {kCategory1, 7, 0},  {kCategory2, 14, 14},
                          {kCategory3, 15, 28}, {kCategory4, 2, 43}, {kCategory5, 2, 45},
                          {kCategory6, 5, 47},  {kCategory7, 1, 52}, {kCategory8, 1, 53}};
// Lines per group in the file: category 1's two sets are one group.
const int32_t kFileGroupRows[8] = {14, 14, 15, 2, 2, 5, 1, 1};

int32_t FindRow(const Group& group, int32_t kind)
{
    for (int32_t i = 0; i < group.count; ++i)
        if (group.kinds[i] == kind)
            return group.firstRow + i;
    return -1;
}
}  // namespace

// The flag matters for category 1 alone: an attack is row 0 + 1 = 1 without it and 7 + 1 = 8 with
// it. In category 2 the same kind stands at index 2 and gives 14 + 2 = 16.
int32_t MissionEfficiencyRow(int32_t category, int32_t missionKind, bool flag)
{
    // 0 must be refused as well, since that index of kGroups holds the flagged set of category 1.
    if (category < 1 || category > 8)
        return -1;
    if (category == 1 && flag)
        return FindRow(kGroups[0], missionKind);
    const int32_t row = FindRow(kGroups[category], missionKind);
    // Category 7 flies air superiority and scrambles by category 3's rows.
    if (row < 0 && category == 7 && (missionKind == MISSION_AIR_SUPERIORITY || missionKind == MISSION_AIR_SCRAMBLE))
        return FindRow(kGroups[3], missionKind);
    return row;
}

void CGlobalData::LoadMissionEfficiency()
{
    LogDebug("Parsing db\\mission_eff.csv...");
    CExcelFile table("db\\mission_eff.csv");
    if (table.IsOpen() && table.SkipLines(17)) {
        int32_t row = 0;
        bool more = true;
        for (int32_t g = 0; g < 8 && more; ++g) {
            more = table.SkipLines(2);
            for (int32_t i = 0; i < kFileGroupRows[g] && more; ++i, ++row) {
                float values[3];
                // Read into a local array first, so a line cut in the middle never leaves a row
                // half replaced.
                more = table.SkipFields(1) && table.ReadFloat(&values[0]) && table.ReadFloat(&values[1]) &&
                       table.ReadFloat(&values[2]);
                if (!more)
                    break;  // a cut file: the rows after it keep their values
                std::memcpy(missionEfficiency[row], values, sizeof values);
                // After a line end the reader already stands at the next row, and a skip would
                // lose it.
                if (!table.FieldEndedLine())
                    table.SkipLines(1);
            }
        }
    }
    LogDebug(" done!\n");
}

// Adds r[0], raises the sum to at least r[1] and multiplies by r[2]. For a row of 0.1, 0.2 and
// 0.5, an efficiency of 0.6 gives 0.35, and one of -0.3 is raised to 0.2 and gives 0.1.
float CGlobalData::GetMissionEfficiencyEffect(int32_t category, int32_t missionKind, float efficiency, bool flag) const
{
    const int32_t row = MissionEfficiencyRow(category, missionKind, flag);
    if (row < 0)
        return 0.0f;
    const float* r = missionEfficiency[row];
    if (r[2] == 0.0f)
        return 0.0f;
    float v = efficiency + r[0];
    if (v < r[1])
        v = r[1];
    return v * r[2];
}
