// One row of the province definition table into its province record.
#include <cstring>

#include "core/ExcelFile.h"
#include "core/Log.h"
#include "core/TextDB.h"
#include "map/Geography.h"
#include "map/PortUnitHolder.h"
#include "map/SeaGeographyEpoch.h"
#include "map/Province.h"

namespace {

// The next free naval index. ReadDefinition resets it at row 0 and hands it out in row order, so
// the rows must be read from the first one upwards for the numbers to start at 0 and stay unique.
int32_t NavalCounter = 0;
bool gRowsInOrder = true;  // every row read so far holds its own province's id

struct TerrainKeyword {
    const char* keyword;
    int32_t terrain;
};

// Words are compared whole, so the order of the entries does not matter. Several words may stand
// for one terrain, such as lake and river.
const TerrainKeyword kTerrainKeywords[] = {
    {"plains", TERRAIN_PLAINS}, {"clear", TERRAIN_PLAINS}, {"forest", TERRAIN_FOREST}, {"mountain", TERRAIN_MOUNTAIN},
    {"desert", TERRAIN_DESERT}, {"marsh", TERRAIN_MARSH},  {"hills", TERRAIN_HILLS},   {"jungle", TERRAIN_JUNGLE},
    {"urban", TERRAIN_URBAN},   {"sea", TERRAIN_OCEAN},    {"ocean", TERRAIN_OCEAN},   {"lake", TERRAIN_RIVER},
    {"river", TERRAIN_RIVER},
};

// Folds only the letters A to Z, so the result does not depend on the locale and other bytes must
// match exactly. The difference is tested before the terminator, which stops the walk at the end
// of the shorter text.
bool EqualNoCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        char x = *a >= 'A' && *a <= 'Z' ? char(*a - 'A' + 'a') : *a;
        char y = *b >= 'A' && *b <= 'Z' ? char(*b - 'A' + 'a') : *b;
        if (x != y)
            return false;
        if (!x)
            return true;
    }
}

/** Every ERROR line raises the count of errors in external files. */
template <class... Args>
void Error(const char* format, const Args&... args)
{
    LogDebug(format, args...);
    ++ExternalErrorCount;
}

int32_t Limit(int32_t value, int32_t low, int32_t high) { return value < low ? low : (value > high ? high : value); }

// Reports contradictions and corrects nothing. It relies on the order of the indices: 0 is
// undefined, land lies below the lake index, the lake index stands for lakes, and sea lies above
// it.
void GeographyCheck(const CProvince& p, const char* file)
{
    const char* name = p.GetName();
    const int32_t id = p.defined_id;
    if (p.IsLand()) {
        // A province without continent, region and area is taken as deliberately off the map, so
        // it gets a note and does not raise the error count. If even one of the three is set, the
        // missing ones are errors.
        if (p.continent == 0 && p.region == 0 && p.area == 0) {
            if (ReportSwitch)
                LogDebug("\tINFO : Off-map land province '%s' [%d] detected in '%s'.\n", name, id, file);
            return;
        }
        if (p.area >= kLakeAreaIndex)
            Error("\tERROR : Invalid (non-land) area (%s) defined in '%s' for land province '%s' [%d]!\n",
                  GetAreaName(p.area), file, name, id);
        else if (p.area == 0)
            Error("\tERROR : Invalid or missing area definition in '%s' for land province '%s' [%d]!\n", file, name,
                  id);
        if (p.region >= kLakeRegionIndex)
            Error("\tERROR : Invalid (non-land) region (%s) defined in '%s' for land province '%s' [%d]!\n",
                  GetRegionName(p.region), file, name, id);
        else if (p.region == 0)
            Error("\tERROR : Invalid or missing region definition in '%s' for land province '%s' [%d]!\n", file,
                  name, id);
        if (p.continent == 0)
            Error("\tERROR : Invalid or missing continent definition in '%s' for land province '%s' [%d]!\n", file,
                  name, id);
        return;
    }
    const bool offMap = p.continent == 0 && p.region == 0 && p.area == 0;
    if (offMap) {
        if (ReportSwitch)
            LogDebug("\tINFO : Off-map sea province '%s' [%d] detected in '%s'.\n", name, id, file);
    } else {
        // Area and region must agree about lakes: one carrying the lake index without the other is
        // reported, from whichever side the mismatch is seen.
        if (p.area == 0)
            Error("\tERROR : Invalid or missing area definition in '%s' for sea province '%s' [%d]!\n", file, name, id);
        else if (p.area < kLakeAreaIndex)
            Error("\tERROR : Invalid (land) area (%s) defined in '%s' for sea province '%s' [%d]!\n",
                  GetAreaName(p.area), file, name, id);
        else if (p.area == kLakeAreaIndex && p.region != kLakeRegionIndex)
            Error("\tERROR : Invalid region (%s) defined in '%s' for lake province '%s' [%d]!\n",
                  GetRegionName(p.region), file, name, id);
        if (p.region == 0)
            Error("\tERROR : Invalid or missing region definition in '%s' for sea province '%s' [%d]!\n", file, name,
                  id);
        else if (p.region < kLakeRegionIndex)
            Error("\tERROR : Invalid (land) region (%s) defined in '%s' for sea province '%s' [%d]!\n",
                  GetRegionName(p.region), file, name, id);
        else if (p.region == kLakeRegionIndex && p.area != kLakeAreaIndex)
            Error("\tERROR : Invalid area (%s) defined in '%s' for lake province '%s' [%d]!\n", GetAreaName(p.area),
                  file, name, id);
        if (p.continent != 0)
            Error("\tERROR : Invalid continent (%s) defined in '%s' for sea province '%s' [%d]!\n",
                  GetContinentName(p.continent), file, name, id);
    }
    // This stands outside the off-map test, so it applies to sea provinces off the map as well.
    if (p.climate == 4)
        Error("\tERROR : Invalid climate (Muddy) defined in '%s' for sea province '%s' [%d]! 'Muddy' climate should be "
              "used for land provinces only!\n",
              file, name, id);
}

}  // namespace

// Each read takes the next field of the line, so the order of the reads is the column order of the
// table and must not change. The row number, not the id in the file, decides the identity of the
// province. The function returns true for a skipped row too; faults show in the error count and in
// gRowsInOrder.
bool CProvince::ReadDefinition(CExcelFile& file, int32_t row, const char* fileName)
{
    if (row == 0)
        NavalCounter = 0;
    const int32_t line = row + 2;  // after the header line
    int32_t readId = -1;
    // The mismatch is remembered even when validation is off, because ReadProvinceDefinitions uses
    // it to mark the table as faulty.
    if (!file.ReadInt(&readId) || readId != row)
        gRowsInOrder = false;
    if (readId < 0 || readId >= ProvinceCount) {
        if (ValidationSwitch)
            Error("\tERROR : Invalid province id (%d) in '%s', line %d! The row is skipped.\n", readId, fileName, line);
        // If the id was the last field, the reader is already on the next line, and skipping here
        // would lose a whole row.
        if (!file.FieldEndedLine())
            file.SkipLines(1);
        return true;
    }
    if (readId != row && ValidationSwitch)
        Error("\tERROR : Province id (%d) in '%s', line %d, is not its row number (%d)! The row number is used.\n",
              readId, fileName, line, row);
    defined_id = row;
    SetIdentifier(static_cast<uint32_t>(row));

    char text[CExcelFile::kFieldBufferSize];
    text[0] = 0;
    file.ReadString(text);
    if (text[0]) {
        // A key without a text names the province by the key, as a saved name does.
        SetName(TextDB.TextOr(text, text));
    }
    // Fetched only after SetName, so that the messages below show the name just read.
    const char* name = GetName();
    const int32_t id = defined_id;

    char areaText[256] = {}, regionText[256] = {}, continentText[256] = {}, climateText[256] = {};
    file.ReadString(areaText);
    file.ReadString(regionText);
    file.ReadString(continentText);
    file.ReadString(climateText);
    area = GetAreaIndex(areaText);
    region = GetRegionIndex(regionText);
    continent = GetContinentIndex(continentText);
    climate = GetClimateIndex(climateText);
    // Index 0 has lists as well: a province whose area, region or continent was not recognised is
    // entered there.
    AreaProvinces[area].AddTail(this);
    RegionProvinces[region].AddTail(this);
    ContinentProvinces[continent].AddTail(this);
    if (ValidationSwitch) {
        if (area == 0 && std::strcmp(areaText, "-") != 0)
            Error("\tERROR : Invalid area (%s) defined in '%s' for province '%s' [%d]! '-' (No Area) will be used "
                  "instead.\n",
                  areaText, fileName, name, id);
        if (region == 0 && std::strcmp(regionText, "-") != 0)
            Error("\tERROR : Invalid region (%s) defined in '%s' for province '%s' [%d]! '-' (No Region) will be used "
                  "instead.\n",
                  regionText, fileName, name, id);
        // An empty continent passes without an error unless the region is 1 to 97 or the area is 1
        // to 452. The other fields accept only '-' as a silent way of saying none.
        const bool emptyAccepted =
            !continentText[0] && !(region >= 1 && region <= 97) && !(area >= 1 && area <= 452);
        if (continent == 0 && std::strcmp(continentText, "-") != 0 && !emptyAccepted)
            Error("\tERROR : Invalid continent (%s) defined in '%s' for province '%s' [%d]! '-' (No Continent) will "
                  "be used instead.\n",
                  continentText, fileName, name, id);
        if (climate == 0 && std::strcmp(climateText, "-") != 0)
            Error("\tERROR : Invalid climate (%s) defined in '%s' for province '%s' [%d]! '-' (No Climate) will be "
                  "used instead.\n",
                  climateText, fileName, name, id);
    }

    text[0] = 0;
    file.ReadString(text);
    const TerrainKeyword* match = nullptr;
    for (const TerrainKeyword& k : kTerrainKeywords)
        if (EqualNoCase(text, k.keyword)) {
            match = &k;
            break;
        }
    if (match) {
        terrain = match->terrain;
        if (EqualNoCase(text, "clear") && ReportSwitch)
            LogDebug("\tINFO : Obsolete terrain type (%s) used in '%s' for province '%s' [%d]. 'Plains' should be "
                     "used instead.\n",
                     text, fileName, name, id);
    } else {
        // An unknown word is not fatal to the row: the province becomes plains and reading goes
        // on.
        if (ReportSwitch)
            CriticalError("Invalid terrain type (%s) defined in '%s' file.", text, fileName);
        if (ValidationSwitch)
            Error("\tERROR : Invalid terrain type (%s) defined in '%s', for province '%s' [%d]! 'Plains' will be used "
                  "instead.\n",
                  text, fileName, name, id);
        terrain = TERRAIN_PLAINS;
    }

    if (ValidationSwitch)
        GeographyCheck(*this, fileName);

    // The index equals the field number counted from 1. The id, name, four geography texts and
    // terrain were fields 1 to 7, so the numbers begin at 8. Every field up to 35 is read, even
    // those not used below, to keep the later ones in place.
    int32_t f[36] = {};  // f[n] is field n
    for (int32_t n = 8; n <= 35; ++n)
        file.ReadInt(&f[n]);

    // Infrastructure is a percentage in the table and a fraction in the building: 85 becomes 0.85,
    // and 140 is first limited to 100 and becomes 1.0. Industry below has the same limits but
    // keeps whole points.
    const int32_t infrastructure = Limit(f[10], 0, 100);
    CBuilding* infra = new CBuilding(kBuildingInfrastructure);
    infra->size = infra->current_size = static_cast<float>(infrastructure) * 0.01f;
    SetBuilding(kBuildingInfrastructure, infra);
    defined_infrastructure = infra->size;
    beach = f[12];
    port_allowed = f[13];
    sea_zone = f[14];
    if (sea_zone >= ProvinceCount) {
        if (ValidationSwitch)
            Error("\tERROR : Invalid sea zone (%d) defined in '%s' for province '%s' [%d]! No sea zone will be used "
                  "instead.\n",
                  sea_zone, fileName, name, id);
        sea_zone = 0;
    }
    CBuilding* industry = new CBuilding(kBuildingIndustry);
    industry->size = industry->current_size = static_cast<float>(Limit(f[15], 0, 100));
    SetBuilding(kBuildingIndustry, industry);
    defined_industry = industry->size;
    // Current, maximum and defined values start out equal. Play changes the first two, as
    // AddOilOutput does for oil, while the defined one still holds the table's figure.
    manpower = max_manpower = defined_manpower = f[16];
    base_oil = max_oil = static_cast<float>(f[17]);
    defined_oil = f[17];
    base_metal = max_metal = static_cast<float>(f[18]);
    defined_metal = f[18];
    base_energy = max_energy = static_cast<float>(f[19]);
    defined_energy = f[19];
    base_rare_materials = max_rare_materials = static_cast<float>(f[20]);
    defined_rare_materials = f[20];

    int32_t centre[2];
    GetCenter(centre);
    // Only the pair 0, 0 counts as missing and is replaced by the centre. A point such as 0, 40
    // lies on the edge and is kept.
    auto point = [&](int32_t* out, int32_t x, int32_t y) {
        const bool missing = x == 0 && y == 0;
        out[0] = missing ? centre[0] : x;
        out[1] = missing ? centre[1] : y;
    };
    point(army_position, f[21], f[22]);
    point(center_position, f[23], f[24]);
    center_position_copy[0] = center_position[0];
    center_position_copy[1] = center_position[1];
    point(port_position, f[25], f[26]);
    point(beach_position, f[27], f[28]);
    beach_frame = f[29];
    point(fort_position, f[30], f[31]);
    point(aa_position, f[32], f[33]);
    point(view_position, f[34], f[35]);

    if (!file.FieldEndedLine())
        file.SkipLines(1);

    // -1 means that the province has no naval index. Zero and negative sea zones both count as
    // none below.
    naval_index = -1;
    if (sea_zone <= 0) {
        if (ValidationSwitch) {
            if (port_allowed != 0)
                Error("ERROR: Province %d (%s) has port, but no Sea zone! \n", id, name);
            if (beach != 0)
                Error("ERROR: Province %d (%s) has beach, but no Sea zone! \n", id, name);
        }
    } else {
        if (ValidationSwitch && port_allowed == 0 && beach == 0)
            Error("ERROR: Province %d (%s) has no beach and no port allowed, but has defined Sea zone (%d)!\n", id,
                  name, sea_zone);
        if (port_allowed != 0) {
            // Reading the table again must not leak the earlier holder; deleting a null pointer
            // does nothing. The port position has to be settled by then, including its fallback to
            // the centre, because the holder takes a copy of it.
            delete port_units;
            port_units = new CPortUnitHolder(sea_zone);
            ++SeaGeographyEpoch;
            port_units->position[0] = port_position[0];
            port_units->position[1] = port_position[1];
            port_units->province_id = id;
            port_units->SetPosition(port_position[0], port_position[1]);
        }
        // Provinces with a valid sea zone are numbered here, whether or not they have a port.
        naval_index = NavalCounter++;
    }
    // The comparison is strict, so areas beyond the lake index are numbered as sea while lakes are
    // not.
    if (area > kLakeAreaIndex)
        naval_index = NavalCounter++;
    return true;
}

// Tells whether the last load can be relied on, apart from the return value of
// ReadProvinceDefinitions: that is false only if the file could not be opened.
bool ProvinceDefinitionsFaulty = false;

// Fills the province records in id order from one file. Short tables, misplaced ids and bad
// numbers still return true, so a caller that cares must look at ProvinceDefinitionsFaulty as
// well.
bool ReadProvinceDefinitions(const char* path)
{
    CExcelFile file(path);
    // Set before the file is tested, so that a failed opening leaves the flag raised.
    ProvinceDefinitionsFaulty = true;
    if (!file.IsOpen())
        return false;
    const int32_t lines = file.CountLines();
    file.SkipLines(1);
    gRowsInOrder = true;
    for (int32_t i = 0; i < ProvinceCount; ++i) {
        // Reset comes first because ReadDefinition leaves the record untouched when it skips a
        // row. The loop runs over all provinces even if the file is shorter.
        GetProvince(uint32_t(i))->Reset();
        GetProvince(uint32_t(i))->ReadDefinition(file, i, path);
    }
    // The header is one of the counted lines: a file of 3 lines for 5 provinces is reported as
    // defining 2 of 5. An empty file gives 0, not -1.
    if (lines - 1 < ProvinceCount) {
        Error("\tERROR : '%s' defines %d of %d provinces!\n", path, lines > 0 ? lines - 1 : 0, ProvinceCount);
        gRowsInOrder = false;
    }
    // Either cause is enough: a row whose id was not its row number or was absent, or a number the
    // reader could not accept.
    ProvinceDefinitionsFaulty = !gRowsInOrder || file.BadNumbers() > 0;
    return true;
}
