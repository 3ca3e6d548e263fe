/*
 * Builds the technology data as text in memory, and separately writes the matching pictures to
 * disk. TechFileTexts walks the area table and lets AreaText return each area's file while it
 * appends the area's names to one shared string. That string becomes the last entry, because the
 * area and research type loops both add to it first. TeamFile makes one table per country from its
 * position in the tag list. WriteTechPictures must derive the same ids through TechId, since the
 * technology files name their pictures by id.
 */
#include "TechFiles.h"

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace {

// One row of the area table; the row's position is the slot from which the area's ids are
// computed. The strings are literals, so nothing here owns memory.
struct AreaSpec {
    const char* file;
    const char* category;
    const char* title;
    const char* unitType;  // the division type whose second model each area's last technology brings
    const char* types[3];  // research types of the components
};

// The order is part of the data: slot 0 yields ids from 1000, slot 8 from 9000. AreaText also
// tests for slot 4 (industry) and points at slot 6 (secret weapons) by number, so moving a row
// means changing those too.
const AreaSpec kAreas[9] = {
    {"infantry_tech.txt", "infantry", "Infantry", "infantry", {"artillery", "training", "infantry_focus"}},
    {"armor_tech.txt", "armor", "Armor", "armor", {"mechanics", "vehicle_engineering", "rt_user_12"}},
    {"naval_tech.txt", "naval", "Naval", "destroyer", {"naval_engineering", "naval_artillery", "seamanship"}},
    {"aircraft_tech.txt", "aircraft", "Aircraft", "interceptor", {"aeronautics", "fighter_design", "avionics"}},
    {"industry_tech.txt", "industry", "Industry", "motorized", {"management", "industrial_engineering", "mathematics"}},
    {"land_doctrines_tech.txt", "land_doctrines", "Land doctrines", "cavalry",
     {"small_unit_tactics", "large_unit_tactics", "blitzkrieg_tactics"}},
    {"secret_weapons_tech.txt", "secret_weapons", "Secret weapons", "flying_bomb",
     {"rocketry", "nuclear_physics", "electronics"}},
    {"naval_doctrines_tech.txt", "naval_doctrines", "Naval doctrines", "submarine",
     {"submarine_tactics", "carrier_tactics", "large_taskforce_tactics"}},
    {"air_doctrines_tech.txt", "air_doctrines", "Air doctrines", "tactical_bomber",
     {"fighter_tactics", "bomber_tactics", "piloting"}},
};

// The size 49 is repeated as a plain number in TeamFile and TechFileTexts. Adding a type means
// changing all three, and also shifts which types the teams receive.
const char* const kResearchTypes[49] = {
    "artillery", "mechanics", "electronics", "chemistry", "training", "general_equipment", "rocketry",
    "naval_engineering", "aeronautics", "nuclear_physics", "nuclear_engineering", "management",
    "industrial_engineering", "mathematics", "small_unit_tactics", "large_unit_tactics", "centralized_execution",
    "decentralized_execution", "technical_efficiency", "individual_courage", "infantry_focus",
    "combined_arms_focus", "large_unit_focus", "naval_artillery", "naval_training", "aircraft_testing",
    "fighter_tactics", "bomber_tactics", "carrier_tactics", "submarine_tactics", "large_taskforce_tactics",
    "small_taskforce_tactics", "seamanship", "piloting", "avionics", "munitions", "vehicle_engineering",
    "carrier_design", "submarine_design", "fighter_design", "bomber_design", "mountain_training",
    "airborne_training", "marine_training", "maneuver_tactics", "blitzkrieg_tactics", "static_defense_tactics",
    "medicine", "cavalry_tactics",
};

// Works on its own copy. The cast to unsigned char is needed because toupper is undefined for
// negative char values other than EOF.
std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Gives the key followed by the same text in ten language columns. Nothing is escaped, so a
// semicolon inside the text would push the later columns along.
std::string Row(const std::string& key, const std::string& text)
{
    std::string row = key;
    for (int language = 0; language < 10; ++language)
        row += ";" + text;
    return row + ";\n";
}

std::string N(int value) { return std::to_string(value); }

/** An area's ids: the area (slot + 1) x 1000, its technologies +10, +20, +30, their components next. */
int AreaId(int slot) { return (slot + 1) * 1000; }
// For example, slot 6 and tech 2 give 7000 + 30 = 7030. The step of 10 leaves nine ids after each
// technology for its components.
int TechId(int slot, int tech) { return AreaId(slot) + 10 * (tech + 1); }

// Returns the area's file and, as a side effect, appends its text rows to texts. Each key written
// into the file gets its row here, so the two must change together.
std::string AreaText(int slot, std::string& texts)
{
    const AreaSpec& a = kAreas[slot];
    const std::string key = "TECH_AREA_" + Upper(a.category);
    texts += Row(key, a.title) + Row(key + "_DESC", std::string(a.title) + " research.");
    texts += Row(key + "_LABEL", std::string(a.title) + " of the first years");
    std::string s = "# " + std::string(a.title) + ": three technologies, the later ones building on the first.\n";
    s += "technology = {\n\tid = " + N(AreaId(slot)) + "\n\tcategory = " + a.category + "\n\tname = " + key +
         "\n\tdesc = " + key + "_DESC\n";
    s += "\tlabel = { tag = " + key + "_LABEL position = { x = 10 y = 5 } }\n";
    // This event takes area id + 1 and refers to the second technology: for slot 0 it is 1001,
    // pointing at 1020.
    s += "\tevent = { id = " + N(AreaId(slot) + 1) + " technology = " + N(TechId(slot, 1)) +
         " position = { x = 200 y = 5 } }\n";
    static const char* const kNames[3] = {"Basic", "Improved", "Advanced"};
    for (int t = 0; t < 3; ++t) {
        const int id = TechId(slot, t);
        const std::string techKey = "TECH_APP_" + N(id);
        texts += Row(techKey, std::string(kNames[t]) + " " + Lower(a.title)) +
                 Row("SHORT_" + techKey, std::string(kNames[t]).substr(0, 3) + ". " + Lower(a.title)) +
                 Row(techKey + "_DESC", std::string(kNames[t]) + " " + Lower(a.title) + " research.");
        // The numbers grow with t: x is 20, 170, 320 and the year 1936, 1938, 1940. The picture
        // name has to match the file name built in WriteTechPictures.
        s += "\tapplication = {\n\t\tid = " + N(id) + "\n\t\tname = " + techKey + "\n\t\tdesc = " + techKey +
             "_DESC\n\t\tposition = { x = " + N(20 + 150 * t) + " y = 40 }\n\t\tpicture = \"tech_" + N(id) +
             "\"\n\t\tyear = " + N(1936 + 2 * t) + "\n";
        if (t == 1)
            s += "\t\trequired = { " + N(TechId(slot, 0)) + " }\n";
        if (t == 2)
            s += "\t\tOR_required = { " + N(TechId(slot, 0)) + " " + N(TechId(slot, 1)) + " }\n";
        // The middle technology has two components. With the index (t + c) % 3 below, the first
        // uses type 0, the second types 1 and 2, and the third type 2, so each type of the area
        // occurs.
        const int components = t == 1 ? 2 : 1;
        for (int c = 0; c < components; ++c) {
            const std::string componentKey = "TECH_CMP_" + N(id + c + 1);
            texts += Row(componentKey, std::string(a.title) + " study " + N(t + 1) + "." + N(c + 1));
            s += "\t\tcomponent = {\n\t\t\tid = " + N(id + c + 1) + "\n\t\t\tname = " + componentKey +
                 "\n\t\t\ttype = " + a.types[(t + c) % 3] + "\n\t\t\tdifficulty = " + N(3 + t + c) + "\n";
            if (t == 2)
                s += "\t\t\tdouble_time = yes\n";
            s += "\t\t}\n";
        }
        // Model numbers count from 0, so value 1 is the second model. The unit type must therefore
        // have at least two models in ModelCount of UnitFiles.cpp.
        if (t == 2)
            s += "\t\teffects = {\n\t\t\tcommand = { type = new_model which = " + std::string(a.unitType) +
                 " value = 1 }\n\t\t}\n";
        // U00 starts with the first industry technology: its lasting effects apply while the
        // country is read, the flag only when it is gained in play.
        if (slot == 4 && t == 0)
            s += "\t\teffects = {\n\t\t\tcommand = { type = soft_attack which = motorized value = 1 }\n"
                 "\t\t\tcommand = { type = desert_attack which = motorized value = 5 }\n"
                 "\t\t\tcommand = { type = deactivate which = " + N(TechId(6, 2)) + " }\n"
                 "\t\t\tcommand = { type = setflag which = industry_basics }\n\t\t}\n";
        s += "\t}\n";
    }
    s += "}\n";
    return s;
}

/** Three teams of a country; their skills, years and expertise differ. */
std::string TeamFile(int index, const std::string& tag)
{
    std::string s = tag + ";Name;Picture;Skill;Start;End;Research types\n";
    for (int t = 0; t < 3; ++t) {
        // The hundreds identify the country and the units the team: index 0 gives 101 to 103,
        // index 1 gives 201 to 203.
        const int id = 100 * (index + 1) + t + 1;
        s += N(id) + ";" + tag + " Works " + N(t + 1) + ";team_" + N(id) + ";" + N(3 + 2 * t) + ";" +
             N(t == 2 ? 38 : 36) + ";" + N(t == 0 ? 1960 : 50) + ";";
        // Counts the research type columns already filled. Four are named and the rest stay blank
        // up to 32, so that each team row has the same width.
        int fields = 0;
        for (int k = 0; k < 4; ++k, ++fields)
            s += std::string(kResearchTypes[(index * 7 + t * 11 + k * 5) % 49]) + ";";
        for (; fields < 32; ++fields)
            s += ";";
        s += "\n";
    }
    return s;
}

// Writes the lowest byte first, whatever the machine's byte order: 822 in four bytes becomes 36 03
// 00 00 in hex. bytes may be at most 4, as a larger shift of a 32-bit value is undefined.
void PutLE(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

/** A 16 x 16 24-bit picture in one colour with a darker frame. */
std::string Picture(uint8_t r, uint8_t g, uint8_t b)
{
    // A row is 48 bytes, already a multiple of four as BMP requires, so no padding is added.
    // Another width could need it.
    const uint32_t rowBytes = 16 * 3;
    std::string out = "BM";
    // File size: 14 bytes of file header, 40 of info header and 768 of pixels make 822. The fields
    // that follow must keep the order and widths of the BMP format.
    PutLE(out, 54 + rowBytes * 16, 4);
    PutLE(out, 0, 4);
    PutLE(out, 54, 4);
    PutLE(out, 40, 4);
    PutLE(out, 16, 4);
    PutLE(out, 16, 4);
    PutLE(out, 1, 2);
    PutLE(out, 24, 2);
    PutLE(out, 0, 4);
    PutLE(out, rowBytes * 16, 4);
    PutLE(out, 2835, 4);
    PutLE(out, 2835, 4);
    PutLE(out, 0, 4);
    PutLE(out, 0, 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool frame = x == 0 || y == 0 || x == 15 || y == 15;
            // BMP stores pixels as blue, green, red. Rows run from the bottom up, which makes no
            // difference to this symmetric picture.
            out += static_cast<char>(frame ? b / 2 : b);
            out += static_cast<char>(frame ? g / 2 : g);
            out += static_cast<char>(frame ? r / 2 : r);
        }
    return out;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> TechFileTexts(const std::vector<std::string>& countryTags)
{
    std::vector<std::pair<std::string, std::string>> files;
    std::string texts = "#TAG;Language 0;Language 1;Language 2;Language 3;Language 4;Language 5;Language 6;Language "
                        "7;Language 8;Language 9;\n";
    for (int slot = 0; slot < 9; ++slot)
        files.emplace_back(std::string("db\\tech\\") + kAreas[slot].file, AreaText(slot, texts));
    // The first 49 rounds name the listed types; rounds 49 to 108 name rt_user_1 to rt_user_60.
    // The armor area uses one of these, rt_user_12.
    for (int i = 0; i < 109; ++i) {
        const std::string keyword = i < 49 ? kResearchTypes[i] : "rt_user_" + N(i - 48);
        std::string title = keyword;
        for (char& c : title)
            if (c == '_')
                c = ' ';
        title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
        texts += Row("RT_" + Upper(keyword), title);
    }
    std::string list = "# The tech team files, one a line.\n";
    // The position in countryTags fixes the team ids, so reordering the tags renumbers the teams.
    // Tags must differ in more than letter case, because the file name is lowercased. With no tags
    // the list holds just its comment line.
    for (size_t i = 0; i < countryTags.size(); ++i) {
        const std::string name = "teams_" + Lower(countryTags[i]) + ".csv";
        files.emplace_back("db\\tech\\teams\\" + name, TeamFile(static_cast<int>(i), countryTags[i]));
        list += name + "\n";
    }
    files.emplace_back("db\\teams.txt", list);
    files.emplace_back("config\\tech_names.csv", texts + "#EOF;;;;;;;;;;;\n");
    return files;
}

bool WriteTechPictures()
{
    std::error_code error;
    // An existing directory is no error here. The paths are relative, so the pictures land under
    // the current working directory.
    std::filesystem::create_directories("gfx/interface/tech", error);
    bool ok = !error;
    for (int slot = 0; slot < 9; ++slot)
        for (int t = 0; t < 3; ++t) {
            std::ofstream out("gfx/interface/tech/tech_" + N(TechId(slot, t)) + ".bmp", std::ios::binary);
            // Red rises with the area from 60 to 220 and green with the technology from 90 to 170,
            // both within a byte.
            const std::string bytes =
                Picture(static_cast<uint8_t>(60 + 20 * slot), static_cast<uint8_t>(90 + 40 * t), 120);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            // A failure is remembered but does not stop the loop, so the remaining pictures are
            // still attempted.
            ok = ok && static_cast<bool>(out);
        }
    return ok;
}
