// The sample unit database: type lists, one model file per type and the two modifier tables.
#include "UnitFiles.h"

#include <cctype>
#include <string>

namespace {

const char* const kDivisions[] = {
    "infantry",       "cavalry",        "motorized",       "mechanized",      "light_armor",
    "armor",          "paratrooper",    "marine",          "bergsjaeger",     "garrison",
    "hq",             "militia",        "multi_role",      "interceptor",     "strategic_bomber",
    "tactical_bomber", "naval_bomber",  "cas",             "transport_plane", "flying_bomb",
    "flying_rocket",  "battleship",     "light_cruiser",   "heavy_cruiser",   "battlecruiser",
    "destroyer",      "carrier",        "escort_carrier",  "submarine",       "nuclear_submarine",
    "transport",      "light_carrier",  "rocket_interceptor"};

// The map's unit pictures by division type.
const char* const kSprites[] = {
    "infantry",   "cavalry",       "motorized",     "mechanized",    "l_panzer",
    "panzer",     "paratrooper",   "marine",        "bergsjaeger",   "garrison",
    "hq",         "militia",       "fighter",       "interceptor",   "bomber",
    "tactical",   "naval",         "cas",           "transportplane", "flying_bomb",
    "rocket",     "battleship",    "light_cruiser", "heavy_cruiser", "battlecruiser",
    "destroyer",  "carrier",       "escort_carrier", "submarine",    "nuclear_submarine",
    "transport",  "light_carrier", "rocket_interceptor"};

const char* const kBrigades[] = {
    "none",                  "artillery",             "sp_artillery",          "rocket_artillery",
    "sp_rct_artillery",      "anti_tank",             "tank_destroyer",        "light_armor_brigade",
    "heavy_armor",           "super_heavy_armor",     "armored_car",           "anti_air",
    "police",                "engineer",              "cag",                   "escort",
    "naval_asw",             "naval_anti_air_s",      "naval_radar_s",         "naval_fire_controll_s",
    "naval_improved_hull_s", "naval_torpedoes_s",     "naval_anti_air_l",      "naval_radar_l",
    "naval_fire_controll_l", "naval_improved_hull_l", "naval_torpedoes_l",     "cavalry_brigade",
    "sp_anti_air",           "medium_armor",          "floatplane",            "light_cag",
    "amph_armor",            "glider_armor",          "glider_artillery",      "super_heavy_artillery"};

// The military value of each type, what a country's strength counts (and so its war confidence).
const char* const kValues[] = {
    "10", "8",  "12", "14", "14", "20", "10", "10", "11", "4",  "2",  "4",  "8",  "8",  "10", "8",  "8",
    "8",  "1",  "4",  "5",  "20", "8",  "12", "18", "5",  "20", "8",  "5",  "10", "1",  "12", "9"};

constexpr int kDivisionCount = sizeof kDivisions / sizeof kDivisions[0];
static_assert(sizeof kValues / sizeof kValues[0] == kDivisionCount);
constexpr int kBrigadeCount = sizeof kBrigades / sizeof kBrigades[0];

/** "light_armor" reads "Light armor". */
std::string Title(const char* keyword)
{
    std::string s = keyword;
    for (char& c : s)
        if (c == '_')
            c = ' ';
    s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

// The class is taken from the base type: the last two types belong to the carrier and interceptor classes.
int BaseType(int type) { return type == 31 ? 26 : type == 32 ? 13 : type; }
bool IsLand(int type) { return BaseType(type) < 12; }
bool IsNaval(int type) { return BaseType(type) >= 21; }

// What the computer builds in place of a type it may not build: a chain that ends in a type produced
// from the start (infantry 0, armor 5, interceptor 13, destroyer 25, transport 30) or at militia.
int Transmute(int type)
{
    switch (type) {
    case 1: case 2: case 6: case 7: case 8: return 0;
    case 3: return 2;
    case 4: return 5;
    case 9: return 11;
    case 12: case 32: return 13;
    case 14: case 16: case 17: return 15;
    case 15: return 12;
    case 22: case 23: case 28: return 25;
    case 24: return 21;
    case 21: return 23;
    case 27: case 31: return 26;
    case 26: return 22;
    case 29: return 28;
    default: return -1;
    }
}

// Every type a technology area's last application brings a second model of has one
// (TechFiles.cpp: infantry, armor, destroyer, interceptor, motorized, cavalry, flying bomb, submarine,
// tactical bomber).
int ModelCount(int type)
{
    switch (type) {
    case 0: case 1: case 2: case 5: case 13: case 15: case 19: case 25: case 28: return 2;
    case 4: return 3;
    default: return 1;
    }
}

// 0 land, 1 air, 2 naval.
int BrigadeKind(int type)
{
    if (type == 14 || type == 15 || type == 31)
        return 1;
    if ((type >= 16 && type <= 26) || type == 30)
        return 2;
    return 0;
}

std::string Num(int v) { return std::to_string(v); }

std::string Upper(const char* keyword)
{
    std::string s = keyword;
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

/** One text row: the key, then the same English text in all ten language columns. */
std::string TextRow(const std::string& key, const std::string& text)
{
    std::string row = key;
    for (int language = 0; language < 10; ++language)
        row += ";" + text;
    return row + ";\n";
}

std::string ModelBlock(int kind, int type, int model)
{
    const int step = model + 1;
    std::string s = "model = {\n";
    s += "\tcost = " + Num(2 + type % 5 + step) + "\n\tbuildtime = " + Num(60 + 10 * step) + "\n";
    s += "\tmanpower = " + Num(kind == 2 ? 1 : 2 + step) + "\n\tmaxspeed = " + Num(kind == 1 ? 300 + 20 * step : kind == 2 ? 25 : 4 + step) + "\n";
    // Crews hold together longer than the land and air models: a naval battle lasts beyond its first
    // rounds, when the sides weigh a retreat.
    s += "\tdefaultorganisation = " + Num((kind == 2 ? 50 : 20) + 5 * step) + "\n\tmorale = " + Num(30 + 5 * step) + "\n";
    s += "\tsupplyconsumption = 1\n\tfuelconsumption = " + Num(kind == 0 ? 0 : 1) + "\n";
    if (kind == 0)
        s += "\tdefensiveness = " + Num(4 + step) + "\n\ttoughness = " + Num(3 + step) + "\n\tsoftness = 80\n"
             "\tsoftattack = " + Num(3 + step) + "\n\thardattack = " + Num(step) + "\n\tairdefence = 2\n"
             "\ttransportweight = 10\n\tspeed_cap_art = 4\n";
    else if (kind == 1)
        s += "\tairattack = " + Num(4 + step) + "\n\tairdefence = " + Num(5 + step) + "\n\tsurfacedefence = 3\n"
             "\tsoftattack = 1\n\trange = " + Num(600 + 100 * step) + "\n\tairdetectioncapability = 2\n";
    else
        s += "\tseaattack = " + Num(4 + step) + "\n\tseadefence = " + Num(5 + step) + "\n\tairdefence = 2\n"
             "\tvisibility = 40\n\trange = " + Num(2000 + 500 * step) + "\n\tdistance = 1\n"
             // Ships find one another at sea: without detection a fleet would spot none by chance.
             "\tsurfacedetectioncapability = 10\n\tsubdetectioncapability = 5\n";
    if (kind == 0)
        s += "\tequipment = {\n\t\tmanpower = " + Num(100 * step) + "\n\t\tequipment = " + Num(50 * step) +
             "\n\t\tartillery = " + Num(step) + "\n\t}\n";
    // The only default chain that crosses types would reach a third armor model, which there is not.
    if (type == 4 && model == 2)
        s += "\tarmor = 1\n";
    return s + "}\n";
}

// A brigade's record holds what it adds to its division: no speed or organisation of its own, and the
// values of its role (artillery fire, anti-tank fire, armour, flak, police, engineers, ship fittings).
std::string BrigadeBlock(int b)
{
    const int kind = BrigadeKind(b);
    std::string s = "model = {\n\tcost = " + Num(1 + b % 3) + "\n\tbuildtime = " + Num(40 + 5 * (b % 4)) +
                    "\n\tmanpower = " + Num(kind == 0 ? 1 : 0) + "\n";
    const bool motor = b == 2 || b == 4 || b == 6 || b == 7 || b == 8 || b == 9 || b == 10 || b == 28 || b == 29 ||
                       b == 32 || b == 33;
    std::string values;
    switch (b) {
    case 1: case 2: case 3: case 4: case 34: case 35:
        values = "\tsoftattack = 3\n\thardattack = 1\n\tdefensiveness = 1\n";
        break;
    case 5: case 6:
        values = "\thardattack = 3\n\tsoftattack = 1\n\tdefensiveness = 1\n";
        break;
    case 7: case 8: case 9: case 10: case 29: case 32: case 33:
        values = "\tsoftattack = 2\n\thardattack = 2\n\ttoughness = 2\n";
        break;
    case 11: case 28:
        values = "\tairdefence = 3\n\tairattack = 2\n";
        break;
    case 12:
        values = "\tsuppression = 2\n\tdefensiveness = 1\n";
        break;
    case 13:
        values = "\tdefensiveness = 2\n\ttoughness = 1\n";
        break;
    case 27:
        values = "\tsoftattack = 1\n\tdefensiveness = 1\n";
        break;
    case 14: case 15: case 31:
        values = "\tairattack = 2\n\tairdefence = 1\n";
        break;
    case 16:
        values = "\tsubattack = 2\n";
        break;
    case 17: case 22:
        values = "\tairdefence = 2\n";
        break;
    case 18: case 23: case 30:
        values = "\tvisibility = 10\n";
        break;
    case 19: case 21: case 24: case 26:
        values = "\tseaattack = 1\n";
        break;
    case 20: case 25:
        values = "\tseadefence = 1\n";
        break;
    default:
        break;
    }
    if (b != 0)
        s += "\tsupplyconsumption = " + std::string(kind == 0 ? "0.2" : "0") + "\n\tfuelconsumption = " +
             std::string(motor ? "0.5" : "0") + "\n" + values;
    return s + "}\n";
}

}  // namespace

std::vector<std::pair<std::string, std::string>> UnitFileTexts()
{
    std::vector<std::pair<std::string, std::string>> files;
    std::string types = "# Division types: class, picture, list order, production at the start and names.\n";
    types += "eyr = {\n\tarmy = \"EYR_INFANTRY\"\n\tarmy = \"EYR_ARMOR\"\n\tnavy = \"EYR_SHIPS\"\n\tair = \"EYR_AIRCRAFT\"\n}\n";
    // The names are keys of the text table written below.
    std::string texts = "#TAG;Language 0;Language 1;Language 2;Language 3;Language 4;Language 5;Language 6;Language "
                        "7;Language 8;Language 9;\n";
    texts += TextRow("EYR_INFANTRY", "Infantry") + TextRow("EYR_ARMOR", "Armor") + TextRow("EYR_SHIPS", "Ships") +
             TextRow("EYR_AIRCRAFT", "Aircraft");
    for (int t = 0; t < kDivisionCount; ++t) {
        const bool produced = t == 0 || t == 5 || t == 13 || t == 25 || t == 30;
        types += std::string(kDivisions[t]) + " = {\n\ttype = " + kDivisions[BaseType(t)] + "\n\tsprite = " + kSprites[t] +
                 "\n\tlist_prio = " + Num(t) + "\n\tgfx_prio = " + Num(t) + "\n\tvalue = " + kValues[t] +
                 "\n\tproduction = " + (produced ? "yes" : "no") +
                 (Transmute(t) >= 0 ? std::string("\n\ttransmute = ") + kDivisions[Transmute(t)] : std::string()) +
                 // The garrison names itself its class's representative: the type built for the class.
                 (t == 9 ? "\n\tgarrison = yes" : "") +
                 "\n\tname = \"NAME_" + Upper(kDivisions[t]) + "\"\n\tshort_name = \"SHORT_NAME_" + Upper(kDivisions[t]) +
                 "\"\n}\n";
        texts += TextRow("NAME_" + Upper(kDivisions[t]), Title(kDivisions[t])) +
                 TextRow("SHORT_NAME_" + Upper(kDivisions[t]), Title(kDivisions[t]));
        for (int m = 0; m < ModelCount(t); ++m)
            texts += TextRow("MODEL_" + Num(t) + "_" + Num(m), Title(kDivisions[t]) + " " + Num(m + 1));
    }
    files.emplace_back("db\\units\\division_types.txt", types);

    std::string brigades = "# Brigade types: kind, list order, role and names.\n";
    static const char* const kKinds[] = {"land", "air", "naval"};
    for (int b = 0; b < kBrigadeCount; ++b) {
        brigades += std::string(kBrigades[b]) + " = {\n\ttype = " + kKinds[BrigadeKind(b)] + "\n\tlist_prio = " +
                    Num(b == 0 ? -1 : b) + "\n";
        if (b == 13)
            brigades += "\tengineer = yes\n";
        if (b == 14)
            brigades += "\tcag = yes\n";
        if (b == 15)
            brigades += "\tescort = yes\n";
        brigades += "\tname = \"BRIG_NAME_" + Upper(kBrigades[b]) + "\"\n}\n";
        texts += TextRow("BRIG_NAME_" + Upper(kBrigades[b]), Title(kBrigades[b])) +
                 TextRow("BRIG_MODEL_" + Num(b) + "_0", Title(kBrigades[b]) + " 1");
    }
    files.emplace_back("db\\units\\brigade_types.txt", brigades);

    for (int t = 0; t < kDivisionCount; ++t) {
        const int kind = IsLand(t) ? 0 : IsNaval(t) ? 2 : 1;
        std::string text;
        for (int m = 0; m < ModelCount(t); ++m)
            text += ModelBlock(kind, t, m);
        if (kind == 0) {
            text += "allowed_brigades = artillery\nallowed_brigades = engineer\n";
            text += "max_allowed_brigades = " + Num(t == 0 ? 2 : 1) + "\n";
        } else if (t == 21) {
            text += "allowed_brigades = naval_radar_l\n";
        }
        if (t == 0)
            text += "upgrade = {\n\ttype = motorized\n\tupgrade_cost_factor = 0.5\n\tupgrade_time_factor = 0.8\n}\n";
        files.emplace_back(std::string("db\\units\\divisions\\") + kDivisions[t] + ".txt", text);
    }
    for (int b = 0; b < kBrigadeCount; ++b) {
        std::string text = BrigadeBlock(b);
        if (b == 1)
            text += "detachable = yes\n";
        files.emplace_back(std::string("db\\units\\brigades\\") + kBrigades[b] + ".txt", text);
    }

    // 51 rows of modifiers, one column per type; all start at 0 but the first.
    for (int table = 0; table < 2; ++table) {
        const int columns = table == 0 ? kDivisionCount : kBrigadeCount;
        std::string csv = "Modifier;";
        for (int c = 0; c < columns; ++c)
            csv += std::string(table == 0 ? kDivisions[c] : kBrigades[c]) + ";";
        csv += "\n";
        for (int row = 0; row < 51; ++row) {
            csv += "slot_" + Num(row) + ";";
            for (int c = 0; c < columns; ++c)
                csv += Num(row == 0 ? 1 : 0) + ";";
            csv += "\n";
        }
        files.emplace_back(table == 0 ? "db\\units\\modifiers.csv" : "db\\units\\brigade_modifiers.csv", csv);
    }
    files.emplace_back("config\\models.csv", texts + "#EOF;;;;;;;;;;;\n");
    // The convoy kinds' production figures: one block per kind.
    files.emplace_back("db\\convoy_costs.txt",
                       "# Manpower, build time in days, daily cost and ships per order of each convoy kind.\n"
                       "transports = {\n\tmanpower = 0.5\n\tbuildtime = 60\n\tcost = 1.5\n\tsize = 10\n}\n"
                       "escorts = {\n\tmanpower = 1\n\tbuildtime = 90\n\tcost = 2\n\tsize = 5\n}\n");
    return files;
}
