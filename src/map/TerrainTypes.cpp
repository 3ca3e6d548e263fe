/*
 * Fills a table of names and movement costs, one row per terrain kind, from a CSV file whose lines
 * follow the order of the kinds. EnsureTerrainTypesLoaded runs the load once, and
 * GetTerrainMovementCost reads the result. Bad lines are logged and added to ExternalErrorCount,
 * and the load goes on with the next kind.
 */
#include "map/TerrainTypes.h"

#include "core/ExcelFile.h"
#include "core/Log.h"
#include "core/TextDB.h"
#include "map/MapTableBuilders.h"

TerrainTypeRow TerrainTypesTable[kTerrainKindCount];
uint8_t TerrainTypesLoaded = 0;

namespace {
// In the order of TerrainKind, since the kind is the index.
const char* const kNameKeys[kTerrainKindCount] = {
    "TERRAIN_PLAINS", "TERRAIN_FOREST", "TERRAIN_MOUNTAIN", "TERRAIN_DESERT", "TERRAIN_MARSH", "TERRAIN_HILLS",
    "TERRAIN_JUNGLE", "TERRAIN_URBAN",  "TERRAIN_OCEAN",    "TERRAIN_RIVER",  "TERRAIN_NONE"};
}  // namespace

const char* TerrainNameKey(int32_t kind)
{
    return kind >= 0 && kind < kTerrainKindCount ? kNameKeys[kind] : nullptr;
}

void LoadTerrainTypes()
{
    const std::string path = MapFolderPath("terrain types.csv");
    CExcelFile table(path.c_str());
    if (!table.IsOpen())
        return;
    table.SkipLines(1);
    for (int32_t i = 0; i < kTerrainKindCount; ++i) {
        const int32_t line = i + 2;
        char name[256];
        double cost = 0.0;
        // Every field must end where the line does: the first two must not, the cost must.
        if (!table.SkipFields(1))
            return;
        bool shortLine = table.FieldEndedLine();
        if (!shortLine && !table.ReadString(name))
            return;
        shortLine = shortLine || table.FieldEndedLine();
        if (!shortLine && !table.ReadDouble(&cost))
            return;
        if (shortLine || !table.FieldEndedLine()) {
            LogDebug("\tERROR : Wrong number of fields in %s, line %d (3 expected).\n", path.c_str(), line);
            ++ExternalErrorCount;
            // A long line still has unread fields; a short one is already at its end, and skipping
            // there would lose the next row.
            if (!table.FieldEndedLine())
                table.SkipLines(1);
            continue;
        }
        TerrainTypesTable[i].name = TextDB.GetText(kNameKeys[i]);
        // Written this way round so that a NaN is caught too.
        if (!(cost > 0.0)) {
            LogDebug("\tERROR : Movement cost %.3f of terrain %d in %s, line %d is not positive; 1 is used.\n", cost,
                     i, path.c_str(), line);
            ++ExternalErrorCount;
            cost = 1.0;
        }
        TerrainTypesTable[i].cost = cost;
    }
}

void EnsureTerrainTypesLoaded()
{
    if (!TerrainTypesLoaded)
        LoadTerrainTypes();
    // Set even if the file was missing, so the load is tried only once.
    TerrainTypesLoaded = 1;
}
