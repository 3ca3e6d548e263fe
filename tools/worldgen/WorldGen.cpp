// Makes a world in the game's own formats: the map tables (id.tbl, boundbox.tbl, idgrid.tbl,
// adjacent.tbl, adj-defs.csv, navaldist.tbl, lightmap1.tbl to lightmap4.tbl, colorscales.csv, terrain types.csv,
// distances.csv), db\province.csv, db\country.csv, db\mission_eff.csv, the province names (config\province_names.csv,
// for rows with a name key), the unit database files (db\units) and the scenario skeleton's country lists; the
// sample world also gets its AI files (ai, and the mod folder SampleMod); a random world gets the two
// default AI files and scenarios\random.kvg, where the computer leads every country.
//
//   worldgen sample <description> <output folder> [--no-light-maps]
//   worldgen random <provinces> <countries> <seed> <output folder> [--no-naval] [--no-light-maps] [--armies]
//
// Without --no-naval the naval distances are recalculated, which takes minutes for thousands of
// sea zones; the game recalculates a missing table at its first province loading. The light maps
// cover the whole map whatever the world's size: --no-light-maps leaves them out where only the
// tables are wanted. --armies gives every owned province an army of two infantry divisions and writes
// scenarios\armed.kvg, where the countries stand in two camps at war and the armies on the front are
// ordered across it.
//
// The sample world of data/ comes from tools/worldgen/sample-world.txt; random worlds are for
// benchmarks and are never committed.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/ScriptKeywords.h"
#include "core/ScriptNode.h"
#include "core/StatementReader.h"
#include "country/CountryTags.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "core/StartupSettings.h"
#include "map/Adjacency.h"
#include "map/Building.h"
#include "map/Geography.h"
#include "map/MapTableBuilders.h"
#include "map/NavalDistances.h"
#include "map/Province.h"
#include "map/ProvinceIdRaster.h"
#include "platform/Files.h"
#include "platform/Random.h"
#include "scenario/ScriptWriter.h"
#include "AIFiles.h"
#include "EventFiles.h"
#include "TechFiles.h"
#include "UnitFiles.h"
#include "GovernmentFiles.h"
#include "LeaderFiles.h"
#include "MapPicture.h"
#include "MinimapPicture.h"

bool WritePictures();
std::vector<std::string> PeaceAndSpySampleRows();
std::vector<std::string> ProductionSampleRows();
bool WriteFrontEndFiles();
bool WriteGameSetupFiles();
bool WriteEndGameFiles();
bool WriteBattlesScenario();
bool WriteDiplomacyScenario();
bool WriteCountryPictures(const std::vector<std::pair<std::string, std::string>>& tagsAndColours);
bool WriteSounds();
bool WriteEventPicture();
bool WriteButtonFiles();
bool WriteConsoleTutorialFiles();

namespace {

struct ProvinceSpec {
    std::string name;
    std::string area = "-";
    std::string region = "-";
    std::string continent = "-";
    std::string climate = "-";
    std::string terrain = "plains";
    int32_t values[10] = {};  // infrastructure, beach, port, sea zone, industry, manpower, oil, metal, energy, rare
    std::string owner;
    /** Who holds it at the start; empty: the owner. */
    std::string controller;
    const std::string& Holder() const { return controller.empty() ? owner : controller; }
};

enum { kInfra, kBeach, kPort, kSeaZone, kIndustry, kManpower, kOil, kMetal, kEnergy, kRare };

struct Override {
    int32_t a, b;
    std::string type;
    int32_t value;
};

struct Country {
    std::string tag, colour, leader, army;
    /** The scenario's dissent; empty: none written. */
    std::string dissent;
};

/** A stored relation of one country toward another, for the country's diplomacy block. */
struct RelationSpec {
    std::string owner, other;
    int32_t value = 0;
    int32_t frustration = 0;
    bool trade = false;
    // Guarantee of independence: the year from which the owner guarantees the other; 0 none.
    int32_t guaranteed = 0;
};

/** A revolt section: the minimum provinces, and a regular id, a minimum count and the years between
 *  which the country may rise when given. */
struct RevoltSpec {
    std::string tag;
    std::vector<int32_t> minimum;
    std::string regularId;
    std::string minCount;
    std::string fromYear;
    std::string toYear;
    // Coup: the government the TAG comes with, and the dormant TAGs a coup may raise
    std::string govType;
    std::vector<std::string> coupList;
};

/** A building of one province that the scenario starts below its full size. */
struct DamageSpec {
    int32_t province = 0;
    int32_t building = 0;
    float size = 0.0f;
    float current = 0.0f;
};

/** Saved-game blocks given as script text: units keyed into a country block, and province blocks. */
struct ScriptRowSpec {
    std::string owner;
    std::string key;
    int32_t province = 0;
    std::string text;
};

struct World {
    std::vector<DamageSpec> damage;
    /** Cores of a country beyond the provinces it owns: {tag, province}. */
    std::vector<std::pair<std::string, int32_t>> extraCores;
    // Units and province blocks of the scenario, written as their rows give them.
    std::vector<ScriptRowSpec> unitRows;
    std::vector<ScriptRowSpec> provinceRows;
    // Convoy pools: number statements of a country block (countrynumber;tag;key;value).
    std::vector<ScriptRowSpec> numberRows;
    std::string name = "world";
    /** The two camps of an armed world, attackers first; empty without armies. */
    std::vector<std::string> camps[2];
    std::vector<RelationSpec> relations;
    // Message and peace-term texts of config\messages.csv, in file order: {tag, text}.
    std::vector<std::pair<std::string, std::string>> texts;
    // A random world's own texts (its country names), in config\modtext.csv: laid over the sample's
    // folder, the world keeps the sample's messages.
    std::vector<std::pair<std::string, std::string>> ownTexts;
    std::vector<RevoltSpec> revolts;
    std::string diploCosts;
    std::string spyCosts;
    /** Name tables and texts given line by line: path to the lines in file order. */
    std::map<std::string, std::string> tableLines;
    int32_t originX = 0;
    int32_t originY = 0;
    int32_t cell = 64;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<ProvinceSpec> provinces;  // index = id, 0 the null province
    std::vector<Country> countries;
    std::vector<Override> overrides;
    /** Owner of each window pixel, row by row; 0 none. */
    std::vector<int32_t> owners;
    bool seaZonesFromMap = false;
    /** The owners of the land next to each owner's provinces, by tag, sorted (made with the map). */
    std::map<std::string, std::vector<std::string>> neighbours;
};

const char* const kColours[] = {"Blue",  "Red",    "Green",     "Yellow",    "Orange",     "LightBlue",   "Gray",
                                "Brown", "Purple", "DarkGreen", "LightRed",  "DarkYellow", "LightGreen", "DarkBlue",
                                "White", "DarkRed", "LightGray", "DarkBrown", "LightOrange", "DarkOrange", "LightBrown"};

int32_t TerrainValue(const std::string& keyword)
{
    static const std::map<std::string, int32_t> kTerrain = {
        {"plains", 0}, {"forest", 1}, {"mountain", 2}, {"desert", 3}, {"marsh", 4}, {"hills", 5},
        {"jungle", 6}, {"urban", 7},  {"sea", 8},      {"lake", 9},   {"river", 9}};
    auto it = kTerrain.find(keyword);
    return it == kTerrain.end() ? 0 : it->second;
}

std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, ';'))
        fields.push_back(field);
    if (!line.empty() && line.back() == ';')
        fields.push_back("");
    return fields;
}

bool Fail(const std::string& why)
{
    std::fprintf(stderr, "worldgen: %s\n", why.c_str());
    return false;
}

// The sample world: a picture of letters, each a square cell of pixels.
bool ReadDescription(const char* path, World& world)
{
    std::ifstream in(path);
    if (!in)
        return Fail(std::string("cannot read ") + path);
    std::map<char, int32_t> letters;
    std::vector<std::string> picture;
    world.provinces.resize(1);
    auto take = [&](std::string line) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            return true;
        std::vector<std::string> f = Split(line);
        // "replace;kind;tag;key;...": the first row of that kind, country and key takes the new text.
        if (f[0] == "replace" && f.size() >= 5) {
            std::vector<ScriptRowSpec>& rows = f[1] == "countrynumber" ? world.numberRows : world.unitRows;
            for (ScriptRowSpec& row : rows)
                if (row.owner == f[2] && row.key == f[3]) {
                    row.text = f[4];
                    return true;
                }
            return Fail("no row to replace: " + line);
        }
        if (f[0] == "origin" && f.size() >= 3) {
            world.originX = std::atoi(f[1].c_str());
            world.originY = std::atoi(f[2].c_str());
        } else if (f[0] == "cell" && f.size() >= 2) {
            world.cell = std::max(8, std::atoi(f[1].c_str()));
        } else if (f[0] == "country" && f.size() >= 5) {
            world.countries.push_back({f[1], f[2], f[3], f[4], f.size() > 5 ? f[5] : ""});
        } else if (f[0] == "province" && f.size() >= 20) {
            const int32_t id = std::atoi(f[1].c_str());
            if (id != static_cast<int32_t>(world.provinces.size()))
                return Fail("province ids must follow their rows: " + f[1]);
            ProvinceSpec p;
            p.name = f[3];
            p.area = f[4];
            p.region = f[5];
            p.continent = f[6];
            p.climate = f[7];
            p.terrain = f[8];
            for (int32_t k = 0; k < 10; ++k)
                p.values[k] = std::atoi(f[9 + static_cast<size_t>(k)].c_str());
            p.owner = f.size() > 19 ? f[19] : "";
            p.controller = f.size() > 20 ? f[20] : "";
            letters[f[2][0]] = id;
            world.provinces.push_back(p);
        } else if (f[0] == "override" && f.size() >= 5) {
            world.overrides.push_back({std::atoi(f[1].c_str()), std::atoi(f[2].c_str()), f[3], std::atoi(f[4].c_str())});
        } else if (f[0] == "relation" && f.size() >= 6) {
            world.relations.push_back(
                {f[1], f[2], std::atoi(f[3].c_str()), std::atoi(f[4].c_str()), f[5] == "yes"});
            if (f.size() >= 7)
                world.relations.back().guaranteed = std::atoi(f[6].c_str());
        } else if (f[0] == "text" && f.size() >= 3) {
            world.texts.emplace_back(f[1], f[2]);
        } else if (f[0] == "revolt" && f.size() >= 5) {
            RevoltSpec r{f[1], {}, f[3], f[4], f.size() >= 7 ? f[5] : "", f.size() >= 7 ? f[6] : ""};
            std::istringstream ids(f[2]);
            for (int32_t id; ids >> id;)
                r.minimum.push_back(id);
            world.revolts.push_back(r);
        } else if ((f[0] == "revoltgov" || f[0] == "revoltcoup") && f.size() >= 3) {
            // Coup: a section of its own for a TAG that has no revolt row.
            auto it = std::find_if(world.revolts.begin(), world.revolts.end(),
                                   [&](const RevoltSpec& r) { return r.tag == f[1]; });
            if (it == world.revolts.end()) {
                world.revolts.push_back(RevoltSpec{f[1], {}, "", "", "", "", "", {}});
                it = world.revolts.end() - 1;
            }
            if (f[0] == "revoltgov")
                it->govType = f[2];
            else
                it->coupList.assign(f.begin() + 2, f.end());
        } else if (f[0] == "core" && f.size() >= 3) {
            world.extraCores.emplace_back(f[1], std::atoi(f[2].c_str()));
        } else if (f[0] == "damage" && f.size() >= 5) {
            world.damage.push_back({std::atoi(f[1].c_str()), std::atoi(f[2].c_str()), std::strtof(f[3].c_str(), nullptr),
                                    std::strtof(f[4].c_str(), nullptr)});
        } else if (f[0] == "countrytable" && f.size() >= 4) {
            // A per-type table of a country block: its statements go into the owner's block as they stand.
            world.unitRows.push_back({f[1], f[2], 0, f[3]});
        } else if ((f[0] == "unit" && f.size() >= 4) || (f[0] == "provinceblock" && f.size() >= 3)) {
            // The script text may not hold the separator: whatever follows the fields is the text.
            const bool unit = f[0] == "unit";
            const size_t first = unit ? 3 : 2;
            std::string text;
            for (size_t i = first; i < f.size(); ++i)
                text += (i > first ? ";" : "") + f[i];
            if (unit)
                world.unitRows.push_back({f[1], f[2], 0, text});
            else
                world.provinceRows.push_back({"", "", std::atoi(f[1].c_str()), text});
        } else if (f[0] == "diplocosts" && f.size() >= 2) {
            world.diploCosts = f[1];
        } else if (f[0] == "spycosts" && f.size() >= 2) {
            world.spyCosts = f[1];
        } else if (f[0] == "table" && f.size() >= 3) {
            // table;path;fields...: the fields as one line of the table at path.
            std::string row;
            for (size_t k = 2; k < f.size(); ++k)
                row += (k > 2 ? ";" : "") + f[k];
            world.tableLines[f[1]] += row + "\n";
        } else if (f[0] == "picture" && f.size() >= 2) {
            picture.push_back(f[1]);
        } else if (f[0] == "countrynumber" && f.size() >= 4) {
            // Convoy pools: a plain number statement of the country block.
            world.numberRows.push_back({f[1], f[2], 0, f[3]});
        } else {
            return Fail("bad line: " + line);
        }
        return true;
    };
    for (std::string line; std::getline(in, line);)
        if (!take(line))
            return false;
    for (const std::string& line : PeaceAndSpySampleRows())
        if (!take(line))
            return false;
    for (const std::string& line : ProductionSampleRows())
        if (!take(line))
            return false;
    const int32_t kCell = world.cell;
    size_t columns = 0;
    for (const std::string& row : picture)
        columns = std::max(columns, row.size());
    world.width = static_cast<int32_t>(columns) * kCell;
    world.height = static_cast<int32_t>(picture.size()) * kCell;
    world.owners.assign(static_cast<size_t>(world.width) * static_cast<size_t>(world.height), 0);
    for (int32_t y = 0; y < world.height; ++y)
        for (int32_t x = 0; x < world.width; ++x) {
            const std::string& row = picture[static_cast<size_t>(y / kCell)];
            const size_t c = static_cast<size_t>(x / kCell);
            auto it = c < row.size() ? letters.find(row[c]) : letters.end();
            world.owners[static_cast<size_t>(y) * static_cast<size_t>(world.width) + static_cast<size_t>(x)] =
                it == letters.end() ? 0 : it->second;
        }
    return true;
}

// Random worlds: one province per cell of a jittered grid, land in blobs around a few centres,
// owners by the nearest capital.
// A random world's country name: a stem and an ending by the tag's number, so up to 160 tags get
// 160 different names, none of them one of the sample's.
std::string RandomCountryName(int32_t k)
{
    static const char* const kStems[] = {"Ost", "Vel", "Kar", "Lun", "Tor", "Sar", "Mir", "Hal",
                                         "Bor", "Zen", "Gal", "Nor", "Ael", "Rav", "Tess", "Quel"};
    static const char* const kEndings[] = {"avia", "mark", "onia", "heim", "ara", "istan", "oria", "land", "essa", "burg"};
    constexpr int32_t stems = int32_t(sizeof kStems / sizeof kStems[0]);
    constexpr int32_t endings = int32_t(sizeof kEndings / sizeof kEndings[0]);
    return std::string(kStems[k % stems]) + kEndings[(k / stems) % endings];
}

bool MakeRandomWorld(int32_t provinceCount, int32_t countryCount, uint32_t seed, World& world)
{
    if (provinceCount < 16 || countryCount < 1 || countryCount > 160)
        return Fail("random worlds need 16 or more provinces and 1 to 160 countries");
    plat::SeedRandom(seed);
    auto rnd = [](int32_t m) { return static_cast<int32_t>(plat::Random()) % m; };
    constexpr int32_t kCell = 48;
    const int32_t columns = std::max(4, static_cast<int32_t>(std::lround(std::sqrt(provinceCount * 1.6))));
    const int32_t rows = std::max(4, (provinceCount + columns - 1) / columns);
    world.name = "random";
    world.width = columns * kCell;
    world.height = rows * kCell;
    if (world.width > kMapPixelWidth - 64 || world.height > kMapPixelHeight - 64)
        return Fail("the world does not fit the map");
    world.originX = (kMapPixelWidth - world.width) / 2;
    world.originY = (kMapPixelHeight - world.height) / 2;
    const int32_t cells = columns * rows;
    std::vector<int32_t> seedX(static_cast<size_t>(cells));
    std::vector<int32_t> seedY(static_cast<size_t>(cells));
    for (int32_t c = 0; c < cells; ++c) {
        seedX[static_cast<size_t>(c)] = (c % columns) * kCell + 8 + rnd(kCell - 16);
        seedY[static_cast<size_t>(c)] = (c / columns) * kCell + 8 + rnd(kCell - 16);
    }
    // Land: within the radius of one of the centres, never on the outer ring.
    const int32_t centres = std::max(2, cells / 300);
    std::vector<int32_t> cx(static_cast<size_t>(centres)), cy(static_cast<size_t>(centres)), cr(static_cast<size_t>(centres));
    for (int32_t k = 0; k < centres; ++k) {
        cx[static_cast<size_t>(k)] = 1 + rnd(std::max(1, columns - 2));
        cy[static_cast<size_t>(k)] = 1 + rnd(std::max(1, rows - 2));
        cr[static_cast<size_t>(k)] = 3 + rnd(std::max(2, std::min(columns, rows) / 3));
    }
    std::vector<uint8_t> land(static_cast<size_t>(cells), 0);
    for (int32_t c = 0; c < cells; ++c) {
        const int32_t x = c % columns;
        const int32_t y = c / columns;
        if (x == 0 || y == 0 || x == columns - 1 || y == rows - 1)
            continue;
        for (int32_t k = 0; k < centres; ++k) {
            const int32_t dx = x - cx[static_cast<size_t>(k)];
            const int32_t dy = y - cy[static_cast<size_t>(k)];
            if (dx * dx + dy * dy <= cr[static_cast<size_t>(k)] * cr[static_cast<size_t>(k)])
                land[static_cast<size_t>(c)] = 1;
        }
    }
    static const char* const kLand[] = {"plains", "plains", "forest", "hills", "mountain", "desert", "marsh", "jungle", "urban"};
    static const char* const kContinents[] = {"North America", "South America", "Europe", "Asia", "Oceania", "Africa"};
    static const char* const kClimates[] = {"Arctic", "Subarctic", "Temperate", "Muddy", "Mediterranean", "Subtropical", "Tropical", "Arid"};
    world.provinces.resize(1);
    for (int32_t c = 0; c < cells; ++c) {
        ProvinceSpec p;
        const int32_t x = c % columns;
        const int32_t y = c / columns;
        p.name = "PROV" + std::to_string(c + 1);
        bool isLand = land[static_cast<size_t>(c)] != 0;
        // An inland cell now and then is a lake.
        bool lake = false;
        if (isLand && x > 1 && y > 1 && x < columns - 2 && y < rows - 2 && rnd(60) == 0) {
            lake = true;
            for (int32_t dy = -1; dy <= 1; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx)
                    lake = lake && land[static_cast<size_t>((y + dy) * columns + x + dx)] != 0;
        }
        if (lake) {
            p.area = "Lake";
            p.region = "Lake";
            p.climate = "Temperate";
            p.terrain = "lake";
        } else if (isLand) {
            p.area = GetAreaRawName(1 + (c / 3) % 452);
            p.region = kRegionTable[1 + (c / 40) % 97].name;
            p.continent = kContinents[std::min(5, x * 6 / columns)];
            p.climate = kClimates[rnd(8)];
            p.terrain = kLand[rnd(9)];
            p.values[kInfra] = 20 + rnd(60);
            p.values[kIndustry] = rnd(4);
            p.values[kManpower] = 1 + rnd(10);
            p.values[kOil] = rnd(3);
            p.values[kMetal] = rnd(4);
            p.values[kEnergy] = rnd(5);
            p.values[kRare] = rnd(2);
        } else {
            p.area = GetAreaRawName(454 + (c / 3) % 152);
            p.region = kRegionTable[104 + (c / 30) % 48].name;
            p.climate = "Temperate";
            p.terrain = "sea";
        }
        world.provinces.push_back(p);
    }
    // Countries: user slots U00.. with capitals on land cells.
    std::vector<int32_t> capitals;
    for (int32_t k = 0; k < countryCount; ++k) {
        char tag[4] = {'U', "0123456789ABCDEF"[k / 10], static_cast<char>('0' + k % 10), 0};
        world.countries.push_back({tag, kColours[k % (sizeof kColours / sizeof kColours[0])], tag, tag});
        // The tags the sample names keep its names (config\text.csv); the others get their own.
        static const char* const kSampleNamed[] = {"U00", "U01", "U02", "U03", "U06", "U07"};
        if (std::none_of(std::begin(kSampleNamed), std::end(kSampleNamed),
                         [&tag](const char* named) { return std::strcmp(named, tag) == 0; }))
            world.ownTexts.emplace_back(tag, RandomCountryName(k));
        for (int32_t tries = 0; tries < 1000; ++tries) {
            const int32_t c = rnd(cells);
            if (world.provinces[static_cast<size_t>(c) + 1].terrain != "sea" &&
                world.provinces[static_cast<size_t>(c) + 1].terrain != "lake") {
                capitals.push_back(c);
                break;
            }
        }
    }
    for (int32_t c = 0; c < cells; ++c) {
        ProvinceSpec& p = world.provinces[static_cast<size_t>(c) + 1];
        if (p.terrain == "sea" || p.terrain == "lake" || capitals.empty())
            continue;
        size_t best = 0;
        int64_t bestD = -1;
        for (size_t k = 0; k < capitals.size(); ++k) {
            const int64_t dx = c % columns - capitals[k] % columns;
            const int64_t dy = c / columns - capitals[k] / columns;
            const int64_t d = dx * dx + dy * dy;
            if (bestD < 0 || d < bestD) {
                bestD = d;
                best = k;
            }
        }
        p.owner = world.countries[best].tag;
    }
    // Pixels: the nearest seed among the neighbouring cells.
    world.owners.assign(static_cast<size_t>(world.width) * static_cast<size_t>(world.height), 0);
    for (int32_t y = 0; y < world.height; ++y)
        for (int32_t x = 0; x < world.width; ++x) {
            const int32_t gx = x / kCell;
            const int32_t gy = y / kCell;
            int32_t best = 0;
            int64_t bestD = -1;
            for (int32_t ny = std::max(0, gy - 1); ny <= std::min(rows - 1, gy + 1); ++ny)
                for (int32_t nx = std::max(0, gx - 1); nx <= std::min(columns - 1, gx + 1); ++nx) {
                    const int32_t c = ny * columns + nx;
                    const int64_t dx = x - seedX[static_cast<size_t>(c)];
                    const int64_t dy = y - seedY[static_cast<size_t>(c)];
                    const int64_t d = dx * dx + dy * dy;
                    if (bestD < 0 || d < bestD) {
                        bestD = d;
                        best = c + 1;
                    }
                }
            world.owners[static_cast<size_t>(y) * static_cast<size_t>(world.width) + static_cast<size_t>(x)] = best;
        }
    world.seaZonesFromMap = true;
    return true;
}

// Borders: a pixel whose right or lower neighbour lies in another province is a border pixel (0).
void MakeRaster(const World& world, CProvinceIdRaster& raster)
{
    std::vector<std::vector<uint32_t>> rows(kMapPixelHeight);
    auto owner = [&world](int32_t x, int32_t y) {
        if (x < 0 || y < 0 || x >= world.width || y >= world.height)
            return 0;
        return world.owners[static_cast<size_t>(y) * static_cast<size_t>(world.width) + static_cast<size_t>(x)];
    };
    for (int32_t y = 0; y < world.height; ++y) {
        std::vector<uint32_t>& row = rows[static_cast<size_t>(world.originY + y)];
        row.push_back(MakeRun(0, 0));
        int32_t last = 0;
        for (int32_t x = 0; x < world.width; ++x) {
            int32_t id = owner(x, y);
            if (id != owner(x + 1, y) || id != owner(x, y + 1))
                id = 0;
            if (id != last) {
                row.push_back(MakeRun(world.originX + x, id));
                last = id;
            }
        }
        if (last != 0)
            row.push_back(MakeRun(world.originX + world.width, 0));
    }
    raster.SetRows(rows);
}

// A point of the province near the target: the nearest of its pixels (row order on ties).
void NearestPixelOf(const CProvinceIdRaster& raster, int32_t id, const int32_t* box, double tx, double ty, int32_t* out)
{
    double best = -1;
    out[0] = out[1] = 0;
    for (int32_t y = box[1]; y <= box[3]; ++y) {
        uint32_t first = 0;
        uint32_t last = 0;
        raster.GetRowRuns(y, &first, &last);
        for (uint32_t r = first; r < last; ++r) {
            if (RunId(raster.runs[r]) != id)
                continue;
            const int32_t s = RunStart(raster.runs[r]);
            const int32_t e = RunStart(raster.runs[r + 1]) - 1;
            const double x = std::clamp(tx, static_cast<double>(s), static_cast<double>(e));
            const double d = (x - tx) * (x - tx) + (y - ty) * (y - ty);
            if (best < 0 || d < best) {
                best = d;
                out[0] = static_cast<int32_t>(std::lround(x));
                out[1] = y;
            }
        }
    }
}

// The game's tables end their lines with CR LF.
bool WriteText(const char* path, const std::string& lines)
{
    std::string text;
    for (char c : lines) {
        if (c == '\n')
            text += '\r';
        text += c;
    }
    FILE* f = plat::OpenFile(path, "wb");
    if (!f)
        return Fail(std::string("cannot write ") + path);
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

std::string Points(const int32_t* p) { return std::to_string(p[0]) + ";" + std::to_string(p[1]) + ";"; }

/** map\terrain types.csv: a header, then per terrain kind an index, a name and a positive cost. */
bool WriteTerrainTypes()
{
    static const char* const kNames[11] = {"Plains", "Forest", "Mountain", "Desert", "Marsh", "Hills",
                                           "Jungle", "Urban",  "Ocean",    "River",  "None"};
    static const char* const kCosts[11] = {"1", "1.5", "2.5", "1.25", "2", "1.5", "2", "1", "1", "1.5", "1"};
    std::string text = "Id;Name;Movement cost\n";
    for (int32_t i = 0; i < 11; ++i)
        text += std::to_string(i) + ";" + kNames[i] + ";" + kCosts[i] + "\n";
    return WriteText("map\\terrain types.csv", text);
}

/** db\mission_eff.csv: 17 lines of introduction, then eight groups of two heading lines and their
 *  rows of name, add, floor and factor. */
bool WriteMissionEfficiency()
{
    struct Group {
        const char* title;
        std::vector<const char*> rows;
    };
    const std::vector<const char*> land = {"None", "Attack", "Support attack", "Support defense", "Reserves",
                                           "Anti-partisan duty", "Planned defense"};
    std::vector<const char*> category1 = land;
    category1.insert(category1.end(), land.begin(), land.end());
    const Group groups[8] = {
        {"Land units", category1},
        {"Naval units", {"None", "Rebase", "Attack", "Convoy raiding", "ASW", "Naval interdiction",
                         "Shore bombardment", "Amphibious assault", "Sea transport", "Naval combat patrol",
                         "Naval port strike", "Naval airbase strike", "Sneak move", "Naval scramble"}},
        {"Fighters", {"Rebase", "Air superiority", "Ground attack", "Runway cratering", "Installation strike",
                      "Interdiction", "Naval strike", "Port strike", "Logistical strike", "Strategic bombardment",
                      "Air supply", "Airborne assault", "Convoy air raiding", "Air scramble", "Nuke"}},
        {"Tactical bombers", {"Ground attack", "Interdiction"}},
        {"Naval bombers", {"Naval strike", "Port strike"}},
        {"Strategic bombers", {"Runway cratering", "Installation strike", "Logistical strike",
                               "Strategic bombardment", "Nuke"}},
        {"Carrier groups, port strikes", {"Naval port strike"}},
        {"Carrier groups, airbase strikes", {"Naval airbase strike"}},
    };
    std::string text = "Mission efficiency;;;;\n";
    for (int32_t i = 1; i < 17; ++i)
        text += ";;;;\n";
    for (const Group& g : groups) {
        text += std::string(g.title) + ";;;;\n";
        text += "Mission;Add;Floor;Factor;\n";
        for (const char* row : g.rows)
            text += std::string(row) + ";-0.2;0.1;1;\n";
    }
    return WriteText("db\\mission_eff.csv", text);
}

/** map\distances.csv: the province count with identifier 0, two ignored lines, then each province's
 *  centre as latitude and longitude. The map spans the whole longitude and 80 degrees either side of
 *  the equator. */
bool WriteDistances(int32_t count, const std::vector<int32_t>& centre)
{
    std::string text = std::to_string(count) + ";Provinces;\nLatitude;Longitude;\n;;\n";
    for (int32_t i = 1; i < count; ++i) {
        const double x = centre[static_cast<size_t>(i) * 2];
        const double y = centre[static_cast<size_t>(i) * 2 + 1];
        char line[96];
        std::snprintf(line, sizeof line, "%.6f;%.6f;%d;\n", 80.0 - y * 160.0 / kMapPixelHeight,
                      x * 360.0 / kMapPixelWidth - 180.0, i);
        text += line;
    }
    return WriteText("map\\distances.csv", text);
}

/** db\diplo_costs.txt, db\spy_costs.txt and db\revolt.txt, when the description gives them. */
bool WriteDiplomaticFiles(const World& world)
{
    if (!world.diploCosts.empty() &&
        !WriteText("db\\diplo_costs.txt", "# Base costs of the diplomatic actions 0 to 27.\ndiplomacy = { " +
                                               world.diploCosts + " }\n"))
        return false;
    if (!world.spyCosts.empty() &&
        !WriteText("db\\spy_costs.txt", "# Costs of the espionage actions 0 to 11, then their base chances.\n"
                                          "intelligence = { " + world.spyCosts + " }\n"))
        return false;
    if (world.revolts.empty())
        return true;
    std::string text = "# What the countries absent at the start are made of when they come into being.\n";
    for (const RevoltSpec& r : world.revolts) {
        text += r.tag + " = {\n\tminimum = {";
        // Two appends: GCC 12 at -O3 warns falsely (restrict) on a literal plus a temporary.
        for (int32_t id : r.minimum) {
            text += ' ';
            text += std::to_string(id);
        }
        text += " }\n";
        if (!r.regularId.empty())
            text += "\tregular_id = " + r.regularId + "\n";
        if (!r.minCount.empty())
            text += "\tmin = " + r.minCount + "\n";
        if (!r.fromYear.empty())
            text += "\tdate = { year = " + r.fromYear + " }\n";
        if (!r.toYear.empty())
            text += "\texpirydate = { year = " + r.toYear + " }\n";
        if (!r.govType.empty())
            text += "\tintrinsic_gov_type = " + r.govType + "\n";
        if (!r.coupList.empty()) {
            text += "\tcoup = {";
            for (const std::string& t : r.coupList) {
                text += ' ';
                text += t;
            }
            text += " }\n";
        }
        text += "}\n";
    }
    return WriteText("db\\revolt.txt", text);
}

/** The country's diplomacy block of the description's relations, or null without any. */
CBlockNode* DiplomacyNode(const World& world, const std::string& tag)
{
    CBlockNode* block = nullptr;
    for (const RelationSpec& r : world.relations) {
        if (r.owner != tag)
            continue;
        if (!block)
            block = new CBlockNode;
        CBlockNode* relation = new CBlockNode;
        relation->AddChild(new CPairNode(LookupKeywordId("tag"), new CTokenNode(r.other.c_str())));
        if (r.value != 0)
            relation->AddChild(new CPairNode(LookupKeywordId("value"), new CIntNode(r.value)));
        if (r.frustration != 0)
            relation->AddChild(new CPairNode(LookupKeywordId("frustration"), new CIntNode(r.frustration)));
        if (r.trade)
            relation->AddChild(new CPairNode(LookupKeywordId("trade"), new CTokenNode(LookupKeywordId("yes"))));
        if (r.guaranteed != 0) {
            CBlockNode* since = new CBlockNode;
            since->AddChild(new CPairNode(LookupKeywordId("year"), new CIntNode(r.guaranteed)));
            relation->AddChild(new CPairNode(LookupKeywordId("guaranteed"), since));
        }
        block->AddChild(new CPairNode(LookupKeywordId("relation"), relation));
    }
    return block;
}

// A world at war: an army of two infantry divisions in every owned province, the countries in two
// camps by where their land lies (west against east), and every army beside an enemy province
// ordered into it. Takes no draws, so the map is the unarmed world's.
void ArmWorld(World& world)
{
    const int32_t count = static_cast<int32_t>(world.provinces.size());
    std::map<std::string, std::pair<int64_t, int64_t>> where;  // tag: sum of centre x, provinces
    for (int32_t i = 1; i < count; ++i) {
        const ProvinceSpec& s = world.provinces[static_cast<size_t>(i)];
        if (s.owner.empty())
            continue;
        auto& w = where[s.owner];
        w.first += GetProvince(static_cast<uint32_t>(i))->center_position[0];
        ++w.second;
    }
    std::vector<std::pair<int64_t, std::string>> order;  // mean x (scaled), tag
    for (const Country& c : world.countries)
        if (auto it = where.find(c.tag); it != where.end())
            order.push_back({it->second.first * 1024 / it->second.second, c.tag});
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::map<std::string, int32_t> campOf;
    for (size_t k = 0; k < order.size(); ++k) {
        const int32_t camp = k < (order.size() + 1) / 2 ? 0 : 1;
        campOf[order[k].second] = camp;
        world.camps[camp].push_back(order[k].second);
    }
    int32_t armies = 0;
    for (int32_t i = 1; i < count; ++i) {
        const ProvinceSpec& s = world.provinces[static_cast<size_t>(i)];
        if (s.owner.empty())
            continue;
        const int32_t unitId = 100000 + armies;
        const int32_t divisionId = 200000 + 2 * armies;
        ++armies;
        std::string text = "id = { type = 4712 id = " + std::to_string(unitId) + " } name = \"Army " +
                           std::to_string(armies) + "\" location = " + std::to_string(i) + " home = " + std::to_string(i);
        for (const CNeighbourRecord& r : GetProvince(static_cast<uint32_t>(i))->neighbours) {
            const ProvinceSpec& q = world.provinces[static_cast<size_t>(r.id)];
            if (!q.owner.empty() && campOf[q.owner] != campOf[s.owner]) {
                text += " movement = { " + std::to_string(r.id) +
                        " } movetime = { year = 1936 month = january day = 2 hour = 0 }";
                break;
            }
        }
        for (int32_t d = 0; d < 2; ++d)
            text += " division = { id = { type = 4712 id = " + std::to_string(divisionId + d) + " } name = \"Division " +
                    std::to_string(divisionId + d) + "\" type = infantry model = 0 }";
        world.unitRows.push_back({s.owner, "landunit", i, text});
    }
}

// The armed world's scenario: the sample's dates, each camp an alliance, one war between them.
bool WriteArmedScenario(const World& world)
{
    auto list = [](const std::vector<std::string>& tags) {
        std::string out;
        for (const std::string& t : tags)
            out += t + " ";
        return out;
    };
    return WriteText("scenarios\\armed.kvg",
                     "name = \"Armed world\"\n"
                     "header = {\n"
                     "\tname = \"Armed world\"\n"
                     "\tstartyear = 1936\n"
                     "\tstartdate = { year = 1936 month = january day = 0 hour = 0 }\n"
                     "}\n"
                     "globaldata = {\n"
                     "\tstartdate = { year = 1936 month = january day = 0 hour = 0 }\n"
                     "\tenddate = { year = 1948 month = december day = 29 hour = 23 }\n"
                     "\talliance = { participant = { " + list(world.camps[0]) + "} }\n"
                     "\talliance = { participant = { " + list(world.camps[1]) + "} }\n"
                     "\twar = { attackers = { participant = { " + list(world.camps[0]) + "} } defenders = { participant = { " +
                     list(world.camps[1]) + "} } }\n"
                     "}\n"
                     "include = \"scenarios\\world.inc\"\n");
}

// A random world's playable scenario: the sample's dates, U00 and U01 allied, U02 at war with U03,
// and every country led by the computer with an infantry army for each three of its provinces, a
// fleet of a destroyer and a transport at its first port, an air unit at its first province (an
// air base there) and its own leaders in command. Takes no draws.
bool WriteRandomScenario(const World& world)
{
    const int32_t count = static_cast<int32_t>(world.provinces.size());
    std::string units;
    int32_t unitId = 300000;
    int32_t divisionId = 400000;
    auto division = [&](const char* type, const std::string& name) {
        const int32_t id = divisionId++;
        return " division = { id = { type = 4712 id = " + std::to_string(id) + " } name = \"" + name + " " +
               std::to_string(id) + "\" type = " + type + " model = 0 }";
    };
    auto header = [&](const char* name, int32_t at, bool base) {
        const int32_t id = unitId++;
        return "id = { type = 4712 id = " + std::to_string(id) + " } name = \"" + name + " " + std::to_string(id) +
               "\" location = " + std::to_string(at) + (base ? " base = " : " home = ") + std::to_string(at);
    };
    std::string bases;
    std::vector<std::string> inPlay;
    for (size_t k = 0; k < world.countries.size(); ++k) {
        const std::string& tag = world.countries[k].tag;
        std::vector<int32_t> own;
        int32_t port = 0;
        for (int32_t i = 1; i < count; ++i)
            if (world.provinces[static_cast<size_t>(i)].owner == tag) {
                own.push_back(i);
                if (port == 0 && world.provinces[static_cast<size_t>(i)].values[kPort] > 0)
                    port = i;
            }
        if (own.empty())
            continue;
        inPlay.push_back(tag);
        const int32_t leaders = LeaderIdBase(static_cast<int32_t>(k));
        auto leader = [&](int32_t r) { return " leader = " + std::to_string(leaders + r); };
        std::string block = "country = { tag = " + tag + "\n";
        // One statement a part, so that the ids follow the text.
        for (size_t a = 0; a < own.size(); a += 3) {
            block += "\tlandunit = { " + header("Army", own[a], false);
            if (a == 0)
                block += leader(0);
            block += division("infantry", "Infantry Division");
            block += division("infantry", "Infantry Division");
            block += " }\n";
        }
        if (port > 0) {
            block += "\tnavalunit = { " + header("Fleet", port, true) + leader(1);
            block += division("destroyer", "Destroyer Flotilla");
            block += division("transport", "Transport Flotilla");
            block += " }\n";
            bases += "province = { id = " + std::to_string(port) + " naval_base = 2 }\n";
        }
        block += "\tairunit = { " + header("Air Fleet", own[0], true) + leader(2);
        block += division("interceptor", "Fighter Wing");
        block += " }\n";
        // Neighbours start on bad terms: a relation above the policy's war limit (0 by default) forbids
        // the computer's war declarations, and the game's neutral 25 is above it.
        const auto found = world.neighbours.find(tag);
        if (found != world.neighbours.end() && !found->second.empty()) {
            const std::vector<std::string>& rivals = found->second;
            block += "\tdiplomacy = {";
            for (const std::string& other : rivals)
                block += " relation = { tag = " + other + " value = -30 }";
            block += " }\n";
        }
        block += "}\n";
        bases += "province = { id = " + std::to_string(own[0]) + " air_base = 2 }\n";
        units += block;
    }
    auto plays = [&](const char* tag) { return std::find(inPlay.begin(), inPlay.end(), tag) != inPlay.end(); };
    std::string relations;
    if (plays("U00") && plays("U01"))
        relations += "\talliance = { participant = { U00 U01 } }\n";
    if (plays("U02") && plays("U03"))
        relations += "\twar = { attackers = { participant = { U02 } } defenders = { participant = { U03 } } }\n";
    return WriteText("scenarios\\random.kvg",
                     "name = \"Random world\"\n"
                     "header = {\n"
                     "\tname = \"Random world\"\n"
                     "\tstartyear = 1936\n"
                     "\tstartdate = { year = 1936 month = january day = 0 hour = 0 }\n"
                     "}\n"
                     "globaldata = {\n"
                     "\tstartdate = { year = 1936 month = january day = 0 hour = 0 }\n"
                     "\tenddate = { year = 1948 month = december day = 29 hour = 23 }\n" +
                         relations +
                         "}\n"
                         "include = \"scenarios\\world.inc\"\n" +
                         units + bases);
}

// The minimap from the provinces of map\id.tbl, in the main map's colours: the sea's scale, the
// colour of the country that holds the land, and the land without an owner grey.
bool WriteWorldMinimap(const World& world)
{
    constexpr int32_t kSeaScale = 23;
    std::map<std::string, uint32_t> colourOf;
    for (const Country& c : world.countries)
        colourOf[c.tag] = GetColorByName(c.colour.c_str());
    std::vector<MinimapProvince> shown(world.provinces.size());
    for (size_t i = 1; i < world.provinces.size(); ++i) {
        const ProvinceSpec& p = world.provinces[i];
        const int32_t terrain = TerrainValue(p.terrain);
        // The main map colours a province by who holds it.
        const auto owner = colourOf.find(p.Holder());
        const bool sea = terrain == 8 || terrain == 9;
        uint8_t rgb[3] = {110, 110, 90};
        if (sea || owner != colourOf.end())
            ScaleColour(sea ? kSeaScale : static_cast<int32_t>(owner->second), rgb);
        shown[i].shown = true;
        shown[i].colour = bmpwriter::Rgb{rgb[0], rgb[1], rgb[2]};
    }
    return WriteMinimapPicture("map\\id.tbl", shown);
}

bool Generate(World& world, bool naval, bool lightMaps, bool armies)
{
    const int32_t count = static_cast<int32_t>(world.provinces.size());
    for (const char* folder : {"map", "db", "scenarios"})
        std::filesystem::create_directories(folder);
    std::snprintf(MapFolder, sizeof MapFolder, "map\\");
    std::snprintf(AdjacencyTableFile, sizeof AdjacencyTableFile, "map\\adjacent.tbl");
    std::snprintf(AdjacencyDefinitionsFile, sizeof AdjacencyDefinitionsFile, "map\\adj-defs.csv");

    // 1. The raster, through its writer; everything after it reads the file back.
    {
        CProvinceIdRaster made;
        MakeRaster(world, made);
        if (!made.Save("map\\id.tbl"))
            return Fail("cannot write map\\id.tbl");
    }
    CProvinceIdRaster raster("map\\id.tbl");
    if (!raster.IsValid())
        return Fail("map\\id.tbl does not read back");

    // 2. Bounding boxes and id grid by the builders.
    const std::vector<int32_t> boxes = MakeBoundingBoxes(raster, count);
    const std::vector<uint32_t> grid = MakeIdGrid(raster, count);
    std::vector<uint32_t> boxWords(boxes.begin(), boxes.end());
    if (!WriteWords("map\\boundbox.tbl", boxWords.data(), boxWords.size()) ||
        !WriteWords("map\\idgrid.tbl", grid.data(), grid.size()))
        return Fail("cannot write the boxes or the id grid");

    // 3. The adjacency table as the game rebuilds it when the file is missing: at map load, from
    //    records the province constructor has just made (no terrain read yet), so that the table
    //    made here and the game's own rebuild agree byte for byte.
    CreateProvinceArray(count);
    if (!BuildAdjacencyTable(raster, ProvinceArray, count, AdjacencyTableFile))
        return Fail("cannot build the adjacency table");

    // The records the naval distances and the sea zones need.
    std::vector<int32_t> centre(static_cast<size_t>(count) * 2, 0);
    for (int32_t i = 1; i < count; ++i) {
        const ProvinceSpec& s = world.provinces[static_cast<size_t>(i)];
        CProvince* p = GetProvince(static_cast<uint32_t>(i));
        p->terrain = TerrainValue(s.terrain);
        p->area = GetAreaIndex(s.area.c_str());
        p->region = GetRegionIndex(s.region.c_str());
        if (p->area == 0 || p->region == 0)
            return Fail("unknown area or region of province " + std::to_string(i));
        const int32_t* box = boxes.data() + static_cast<size_t>(i) * 4;
        if (box[2] <= box[0])
            return Fail("province " + std::to_string(i) + " has no pixel");
        // The centre of the province's pixels, moved onto the province when it falls outside.
        double sx = 0;
        double sy = 0;
        double n = 0;
        for (int32_t y = box[1]; y <= box[3]; ++y) {
            uint32_t first = 0;
            uint32_t last = 0;
            raster.GetRowRuns(y, &first, &last);
            for (uint32_t r = first; r < last; ++r)
                if (RunId(raster.runs[r]) == i) {
                    const double s0 = RunStart(raster.runs[r]);
                    const double len = RunStart(raster.runs[r + 1]) - s0;
                    sx += len * (s0 + (len - 1) / 2);
                    sy += len * y;
                    n += len;
                }
        }
        NearestPixelOf(raster, i, box, sx / n, sy / n, centre.data() + static_cast<size_t>(i) * 2);
        p->center_position[0] = centre[static_cast<size_t>(i) * 2];
        p->center_position[1] = centre[static_cast<size_t>(i) * 2 + 1];
    }
    if (!ReadAdjacencyTable(AdjacencyTableFile))
        return Fail("cannot read the adjacency table");

    // 4. Sea zones: chosen from the map for random worlds, checked against it for described ones.
    for (int32_t i = 1; i < count; ++i) {
        ProvinceSpec& s = world.provinces[static_cast<size_t>(i)];
        CProvince* p = GetProvince(static_cast<uint32_t>(i));
        if (p->IsWater())
            continue;
        int32_t sea = 0;
        for (const CNeighbourRecord& r : p->neighbours)
            if (GetProvince(static_cast<uint32_t>(r.id))->terrain == 8 && GetProvince(static_cast<uint32_t>(r.id))->area != kLakeArea) {
                sea = r.id;
                break;
            }
        if (world.seaZonesFromMap && sea > 0) {
            s.values[kSeaZone] = sea;
            s.values[kPort] = plat::Random() % 3 == 0 ? 1 : 0;
            s.values[kBeach] = s.values[kPort] ? static_cast<int32_t>(plat::Random() % 2) : 1;
        }
        const int32_t zone = s.values[kSeaZone];
        if (zone > 0 && !p->HasNeighbour(zone))
            return Fail("province " + std::to_string(i) + " does not touch its sea zone " + std::to_string(zone));
        p->sea_zone = zone;
    }

    for (int32_t i = 1; i < count; ++i) {
        const std::string& owner = world.provinces[static_cast<size_t>(i)].owner;
        if (owner.empty())
            continue;
        std::vector<std::string>& list = world.neighbours[owner];
        for (const CNeighbourRecord& r : GetProvince(static_cast<uint32_t>(i))->neighbours) {
            const std::string& other = world.provinces[static_cast<size_t>(r.id)].owner;
            if (!other.empty() && other != owner && std::find(list.begin(), list.end(), other) == list.end())
                list.push_back(other);
        }
    }
    for (auto& entry : world.neighbours)
        std::sort(entry.second.begin(), entry.second.end());

    if (armies)
        ArmWorld(world);

    // 5. The overrides, then the naval numbering and distances on the overridden records.
    std::string defs = "From;To;Type;Value;\n";
    for (const Override& o : world.overrides)
        defs += std::to_string(o.a) + ";" + std::to_string(o.b) + ";" + o.type + ";" + std::to_string(o.value) + ";\n";
    defs += "-1;-1;;;\n";
    if (!WriteText("map\\adj-defs.csv", defs))
        return false;
    LoadAdjacencyOverrides(AdjacencyDefinitionsFile);
    // The map picture: light maps over the neighbour records as the game reads them.
    if ((lightMaps && !WriteLightMaps()) || !WriteText("map\\colorscales.csv", ColorScalesText()))
        return Fail("cannot write the light maps or the colour scales");
    NavalIndexCounter = 0;
    for (int32_t i = 0; i < count; ++i) {
        CProvince* p = GetProvince(static_cast<uint32_t>(i));
        p->naval_index = -1;
        if (p->sea_zone > 0 || p->area > kLakeArea)
            p->naval_index = NavalIndexCounter++;
    }
    // The game measures sea routes with the air distance table while db\\misc.txt's switch (map 2)
    // is on, as the sample's is: the naval table is made from the same distances, through the
    // game's own rebuild of the air table, which is left for the game to make again.
    if (!WriteDistances(count, centre))
        return false;
    GameConstants.map.integer[2] = 1;
    GlobalData.LoadAirDistances();
    if (!GlobalData.HasAirDistances())
        return Fail("cannot make the air distance table from map\\distances.csv");
    if (naval)
        RecalculateNavalDistances("map\\navaldist.tbl");
    GlobalData.FreeAirDistances();
    GameConstants.map.integer[2] = 0;
    std::filesystem::remove("map/airdist.tbl");

    // 6. The text tables.
    std::string rows =
        "Id;Name;Area;Region;Continent;Climate;Terrain;Unused1;Unused2;Infrastructure;Unused3;Beach;Port;Sea "
        "zone;Industry;Manpower;Oil;Metal;Energy;Rare materials;Army x;Army y;Centre x;Centre y;Port x;Port y;Beach "
        "x;Beach y;Beach frame;Fort x;Fort y;AA x;AA y;View x;View y;\n";
    rows += "0;;-;-;-;-;plains;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;\n";
    bool hasNames = false;
    std::string names = "#TAG;Language 0;Language 1;Language 2;Language 3;Language 4;Language 5;Language 6;Language "
                        "7;Language 8;Language 9;\n";
    for (int32_t i = 1; i < count; ++i) {
        const ProvinceSpec& s = world.provinces[static_cast<size_t>(i)];
        const int32_t* c = centre.data() + static_cast<size_t>(i) * 2;
        int32_t coast[2] = {c[0], c[1]};
        if (s.values[kSeaZone] > 0) {
            const int32_t* z = centre.data() + static_cast<size_t>(s.values[kSeaZone]) * 2;
            NearestPixelOf(raster, i, boxes.data() + static_cast<size_t>(i) * 4, z[0], z[1], coast);
        }
        const std::string& key = s.name;
        rows += std::to_string(i) + ";" + key + ";" + s.area + ";" + s.region + ";" + s.continent + ";" + s.climate +
                ";" + s.terrain + ";0;0;" + std::to_string(s.values[kInfra]) + ";0;";
        for (int32_t k = kBeach; k <= kRare; ++k)
            rows += std::to_string(s.values[k]) + ";";
        rows += Points(c) + Points(c) + Points(coast) + Points(coast) + "0;" + Points(c) + Points(c) + Points(c) + "\n";
        if (!key.empty()) {
            // A text row of the same key names the province; without one it is "Province N".
            std::string text = "Province " + std::to_string(i);
            for (const auto& [tag, given] : world.texts)
                if (tag == key)
                    text = given;
            names += key;
            for (int32_t l = 0; l < 10; ++l)
                names += ";" + text;
            names += ";\n";
            hasNames = true;
        }
    }
    // The terrain decorations: one beside each land province's centre, right of its army.
    static const char* const kDecorated[] = {"plains", "forest", "mountain", "desert", "marsh", "hills", "jungle"};
    std::string decorations = "Name;X;Y;Province;Note;\n";
    for (int32_t i = 1; i < count; ++i) {
        const std::string& terrain = world.provinces[static_cast<size_t>(i)].terrain;
        if (std::find(std::begin(kDecorated), std::end(kDecorated), terrain) == std::end(kDecorated))
            continue;
        const int32_t* c = centre.data() + static_cast<size_t>(i) * 2;
        decorations += terrain + ";" + std::to_string(c[0] + 28) + ";" + std::to_string(c[1] - 18) + ";" +
                       std::to_string(i) + ";-;\n";
    }
    if (!WriteText("map\\SpriteDB.csv", decorations))
        return false;
    std::string countries = "Tag;Colour;Leader language;Army sprites;Model nationality;Model icons;Model names;\n";
    for (const Country& c : world.countries)
        countries += c.tag + ";" + c.colour + ";" + c.leader + ";" + c.army + ";;;;\n";
    countries += "END;;;;;;;\n";
    if (hasNames)
        std::filesystem::create_directories("config");
    // The message texts: one column per language, all alike, ended by the end marker.
    const auto writeTexts = [&world](const char* path, const std::vector<std::pair<std::string, std::string>>& texts) {
        if (texts.empty())
            return true;
        std::filesystem::create_directories("config");
        std::string messages = "#TAG;Language 0;Language 1;Language 2;Language 3;Language 4;Language 5;Language 6;"
                               "Language 7;Language 8;Language 9;\n";
        for (const auto& [tag, text] : texts) {
            const std::string& key = tag;
            if (std::any_of(world.provinces.begin(), world.provinces.end(),
                            [&key](const ProvinceSpec& p) { return !p.name.empty() && p.name == key; }))
                continue;
            messages += tag;
            for (int32_t l = 0; l < 10; ++l)
                messages += ";" + text;
            messages += ";\n";
        }
        messages += "#EOF;;;;;;;;;;;\n";
        return WriteText(path, messages);
    };
    if (!writeTexts("config\\messages.csv", world.texts) || !writeTexts("config\\modtext.csv", world.ownTexts))
        return false;
    if (!WriteText("db\\province.csv", rows) || !WriteText("db\\country.csv", countries) ||
        (hasNames && !WriteText("config\\province_names.csv", names)) || !WriteDiplomaticFiles(world) ||
        !WriteTerrainTypes() || !WriteMissionEfficiency())
        return false;
    std::filesystem::create_directories("db/units/divisions");
    std::filesystem::create_directories("db/units/brigades");
    std::filesystem::create_directories("config");
    for (const auto& [path, text] : UnitFileTexts())
        if (!WriteText(path.c_str(), text))
            return false;
    std::filesystem::create_directories("db/tech/teams");
    std::vector<std::string> teamTags;
    for (const Country& c : world.countries)
        if (c.tag != "REB")
            teamTags.push_back(c.tag);
    for (const auto& [path, text] : TechFileTexts(teamTags))
        if (!WriteText(path.c_str(), text))
            return false;
    if (!WriteTechPictures())
        return Fail("cannot write the technology pictures");
    for (const auto& [path, lines] : world.tableLines)
        // A text file ends with its end marker.
        if (!WriteText(path.c_str(), path.rfind("config", 0) == 0 ? lines + "#EOF;;;;;;;;;;;\n" : lines))
            return false;
    std::filesystem::create_directories("db/ministers");
    {
        std::vector<std::string> tags;
        for (const Country& c : world.countries)
            tags.push_back(c.tag);
        for (const auto& [path, text] : GovernmentFileTexts(tags))
            if (!WriteText(path.c_str(), text))
                return false;
        std::filesystem::create_directories("db/leaders");
        for (const auto& [path, text] : LeaderFileTexts(tags))
            if (!WriteText(path.c_str(), text))
                return false;
        std::vector<std::pair<std::string, std::string>> shields;
        for (const Country& c : world.countries)
            shields.push_back({c.tag, c.colour});
        if (!WriteCountryPictures(shields))
            return Fail("cannot write the shields and flags");
    }
    if (!WriteWorldMinimap(world))
        return Fail("cannot write the minimap picture");

    // 7. The scenario skeleton: each country's provinces, through the script writer.
    {
        CStatementReader writer("scenarios\\world.inc", "w");
        if (!writer.lexer || !writer.lexer->file)
            return Fail("cannot write scenarios\\world.inc");
        constexpr int32_t kKeyCountry = 236;
        constexpr int32_t kKeyTag = 266;
        constexpr int32_t kKeyOwned = 294;
        constexpr int32_t kKeyControlled = 292;
        constexpr int32_t kKeyNational = 295;
        for (const Country& c : world.countries) {
            bool owns = false;
            for (int32_t i = 1; i < count; ++i)
                owns = owns || world.provinces[static_cast<size_t>(i)].owner == c.tag ||
                       world.provinces[static_cast<size_t>(i)].Holder() == c.tag;
            if (!owns)
                continue;
            CBlockNode* block = new CBlockNode;
            block->AddChild(new CPairNode(kKeyTag, new CTokenNode(c.tag.c_str())));
            for (int32_t key : {kKeyOwned, kKeyControlled, kKeyNational}) {
                CBlockNode* list = new CBlockNode;
                for (int32_t i = 1; i < count; ++i) {
                    const ProvinceSpec& s = world.provinces[static_cast<size_t>(i)];
                    bool listed = (key == kKeyControlled ? s.Holder() : s.owner) == c.tag;
                    if (key == kKeyNational)
                        for (const auto& [tag, province] : world.extraCores)
                            listed = listed || (tag == c.tag && province == i);
                    if (listed)
                        list->AppendChild(new CIntNode(i));
                }
                block->AddChild(new CPairNode(key, list));
            }
            if (!c.dissent.empty())
                block->AddChild(
                    new CPairNode(LookupKeywordId("dissent"), new CFloatNode(std::strtof(c.dissent.c_str(), nullptr))));
            if (CBlockNode* diplomacy = DiplomacyNode(world, c.tag))
                block->AddChild(new CPairNode(LookupKeywordId("diplomacy"), diplomacy));
            // The country's units: their block text stands as the row gives it.
            for (const ScriptRowSpec& u : world.unitRows)
                if (u.owner == c.tag)
                    block->AddChild(new CPairNode(LookupKeywordId(u.key.c_str()),
                                                  new CTokenNode(("{ " + u.text + " }").c_str())));
            // Convoy pools: the number statements.
            for (const ScriptRowSpec& u : world.numberRows)
                if (u.owner == c.tag)
                    block->AddChild(new CPairNode(LookupKeywordId(u.key.c_str()), new CTokenNode(u.text.c_str())));
            CPairNode* entry = new CPairNode(kKeyCountry, block);
            CScriptNode::Hold(entry);
            PrintNodeTree(writer, entry);
            CScriptNode::Release(entry);
            WriteToken(writer, ScriptToken::FromTokenId(kTokenNewline));
        }
        // Buildings that start damaged: a province block each, its buildings' full and current sizes.
        std::map<int32_t, CBlockNode*> damaged;
        for (const DamageSpec& d : world.damage) {
            const int32_t token = BuildingCostsToken(d.building);
            if (d.province < 1 || d.province >= count || d.building < 1 || d.building >= kBuildingSlotCount)
                return Fail("bad damage line for province " + std::to_string(d.province));
            CBlockNode*& block = damaged[d.province];
            if (!block) {
                block = new CBlockNode;
                block->AddChild(new CPairNode(LookupKeywordId("id"), new CIntNode(d.province)));
            }
            CBlockNode* sizes = new CBlockNode;
            sizes->AddChild(new CPairNode(LookupKeywordId("size"), new CFloatNode(d.size)));
            sizes->AddChild(new CPairNode(LookupKeywordId("current_size"), new CFloatNode(d.current)));
            block->AddChild(new CPairNode(token, sizes));
        }
        // Province blocks of the rows: after the damaged buildings of the same province.
        for (const ScriptRowSpec& p : world.provinceRows) {
            if (p.province < 1 || p.province >= count)
                return Fail("bad provinceblock line for province " + std::to_string(p.province));
            CBlockNode*& block = damaged[p.province];
            if (!block) {
                block = new CBlockNode;
                block->AddChild(new CPairNode(LookupKeywordId("id"), new CIntNode(p.province)));
            }
            if (!p.text.empty())
                block->AddChild(new CTokenNode(p.text.c_str()));
        }
        for (const auto& [id, block] : damaged) {
            CPairNode* entry = new CPairNode(LookupKeywordId("province"), block);
            CScriptNode::Hold(entry);
            PrintNodeTree(writer, entry);
            CScriptNode::Release(entry);
            WriteToken(writer, ScriptToken::FromTokenId(kTokenNewline));
        }
    }
    DestroyProvinceArray();
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    World world;
    const char* out = nullptr;
    bool ok = false;
    bool naval = true;
    bool lightMaps = true;
    bool armies = false;
    bool optionsKnown = true;
    const bool sample = argc >= 4 && std::strcmp(argv[1], "sample") == 0;
    for (int i = sample ? 4 : 6; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-naval") == 0 && !sample)
            naval = false;
        else if (std::strcmp(argv[i], "--no-light-maps") == 0)
            lightMaps = false;
        else if (std::strcmp(argv[i], "--armies") == 0 && !sample)
            armies = true;
        else
            optionsKnown = false;
    }
    BuildKeywordMap();
    if (sample && argc <= 5 && optionsKnown) {
        ok = ReadDescription(argv[2], world);
        out = argv[3];
    } else if (argc >= 6 && argc <= 9 && optionsKnown && std::strcmp(argv[1], "random") == 0) {
        ok = MakeRandomWorld(std::atoi(argv[2]), std::atoi(argv[3]), static_cast<uint32_t>(std::strtoul(argv[4], nullptr, 10)),
                             world);
        out = argv[5];
    } else {
        std::fprintf(stderr, "usage: worldgen sample <description> <folder> [--no-light-maps]\n"
                             "       worldgen random <provinces> <countries> <seed> <folder> [--no-naval] [--no-light-maps] [--armies]\n");
        return 2;
    }
    if (!ok)
        return 1;
    std::error_code error;
    std::filesystem::create_directories(out, error);
    std::filesystem::current_path(out, error);
    if (error)
        return Fail(std::string("cannot enter ") + out) ? 0 : 1;
    // The pictures first: the provinces made while generating ask for their palettes.
    ok = WritePictures() && Generate(world, naval, lightMaps, armies) && (!armies || WriteArmedScenario(world));
    // The sample's AI files name its provinces, areas and tags: a random world gets its own, beside its
    // playable scenario.
    if (ok && std::strcmp(argv[1], "random") == 0) {
        std::filesystem::create_directories("ai", error);
        std::vector<std::string> tags;
        for (const Country& c : world.countries)
            tags.push_back(c.tag);
        // An armed world keeps the sample's two defaults: its camps are at war from the start, and its
        // saves and costs are measured as they were.
        for (const auto& [path, text] : armies ? DefaultAIFileTexts() : RandomAIFileTexts(tags))
            ok = ok && WriteText(path.c_str(), text);
        ok = ok && WriteRandomScenario(world);
    }
    if (ok && std::strcmp(argv[1], "sample") == 0) {
        std::filesystem::create_directories("ai", error);
        std::filesystem::create_directories("SampleMod/ai", error);
        for (const auto& [path, text] : AIFileTexts())
            ok = ok && WriteText(path.c_str(), text);
        ok = ok && WriteSounds();
        std::filesystem::create_directories("db/events", error);
        for (const auto& [path, text] : EventFileTexts())
            ok = ok && WriteText(path.c_str(), text);
        ok = ok && WriteEventPicture();
        ok = ok && WriteFrontEndFiles();
        ok = ok && WriteGameSetupFiles();
        ok = ok && WriteEndGameFiles();
        ok = ok && WriteBattlesScenario();
        ok = ok && WriteDiplomacyScenario();
        ok = ok && WriteButtonFiles();
        ok = ok && WriteConsoleTutorialFiles();
    }
    detail::ResetLogState();
    // A made world carries no run log: the recalculation's lines are of no use beside it, and an older
    // log describes the world just replaced. Tests copy the folder and read the log their run writes.
    std::filesystem::remove("savedebug.txt", error);
    return ok ? 0 : 1;
}
