#include "LeaderFiles.h"

namespace {

const char* const kHeader =
    "Name;ID;Country;Rank 3 Year;Rank 2 Year;Rank 1 Year;Rank 0 Year;Ideal Rank;Max Skill;Traits;Skill;"
    "Experience;Loyalty;Type;Picture;Start Year;End Year;Retirement Year\n";

struct LeaderRow {
    const char* role;
    const char* years;  // ranks 3 to 0
    int maxSkill;
    int traits;
    int skill;
    int category;  // 0 land, 1 naval, 2 air
    int start;
};

// The first country's general holds traits; its reserve general enters after the sample game ends.
const LeaderRow kRows[] = {
    {"General", "1930;1936;1940;1944", 5, 0, 2, 0, 1930},
    {"Admiral", "1932;1938;1942;1946", 4, 0, 1, 1, 1930},
    {"Air Marshal", "1934;1939;1943;3000", 3, 0, 1, 2, 1930},
};

// The automatic leaders: U01 holds every category at every rank, each with traits, and one air
// leader whose potential is given as 0 (U01 has no air units to rate it for, so the warning stays
// out of the sample's log). Its rank 1 general comes in 1937.
struct RankedLeaderRow {
    const char* role;
    int id;
    const char* years;  // ranks 3 to 0
    int maxSkill;
    int traits;
    int skill;
    int category;
    int start;
};

const RankedLeaderRow kU01Ranked[] = {
    {"Field Marshal", 5950, "1920;1924;1928;1932", 6, 516, 4, 0, 1930},      // old guard, offensive doctrine
    {"Corps General", 5951, "1920;1925;1930;3000", 5, 2097154, 3, 0, 1937},  // defensive doctrine, forest
    {"Colonel", 5952, "1930;3000;3000;3000", 3, 32, 1, 0, 1930},             // engineer
    {"Grand Admiral", 5953, "1920;1924;1928;1932", 5, 5120, 3, 1, 1930},     // seawolf, superior tactician
    {"Vice Admiral", 5954, "1920;1925;1930;3000", 4, 2048, 2, 1, 1930},      // blockade runner
    {"Rear Admiral", 5955, "1925;1930;3000;3000", 4, 8192, 2, 1, 1930},      // spotter
    {"Air Chief Marshal", 5956, "1920;1924;1928;1932", 5, 98304, 3, 2, 1930}, // carpet bomber, night flyer
    {"Air General", 5957, "1920;1925;1930;3000", 4, 16384, 2, 2, 1930},      // tank buster
    {"Air Commodore", 5958, "1925;1930;3000;3000", 4, 131072, 2, 2, 1930},   // fleet destroyer
    {"Air Cadet", 5959, "1930;3000;3000;3000", 0, 8192, 1, 2, 1930},         // spotter, no potential
};

std::string U01LeaderRows(const std::string& tag)
{
    std::string text;
    for (const RankedLeaderRow& row : kU01Ranked)
        text += tag + " " + row.role + ";" + std::to_string(row.id) + ";" + tag + ";" + row.years + ";3;" +
                std::to_string(row.maxSkill) + ";" + std::to_string(row.traits) + ";" + std::to_string(row.skill) +
                ";0;100;" + std::to_string(row.category) + ";gfx\\interface\\pics\\unknown.bmp;" +
                std::to_string(row.start) + ";1970;1970\n";
    return text;
}

std::string LeaderFileText(const std::string& tag, int index)
{
    std::string text = kHeader;
    const int32_t base = LeaderIdBase(index);
    for (int r = 0; r < 3; ++r) {
        const LeaderRow& row = kRows[r];
        // Logistics wizard and panzer leader: bits 0 and 7.
        const int traits = index == 0 && r == 0 ? 129 : row.traits;
        text += tag + " " + row.role + ";" + std::to_string(base + r) + ";" + tag + ";" + row.years + ";3;" +
                std::to_string(row.maxSkill) + ";" + std::to_string(traits) + ";" + std::to_string(row.skill) +
                ";0;100;" + std::to_string(row.category) + ";gfx\\interface\\pics\\unknown.bmp;" +
                std::to_string(row.start) + ";1970;1970\n";
    }
    if (index == 1)
        text += U01LeaderRows(tag);
    if (index == 0)
        text += tag + " Reserve General;" + std::to_string(base + 3) + ";" + tag +
                ";1950;3000;3000;3000;3;2;0;1;0;100;0;gfx\\interface\\pics\\unknown.bmp;1950;1970;1970\n";
    return text;
}

}  // namespace

int32_t LeaderIdBase(int32_t index)
{
    const int32_t base = 5000 + index * 10;
    return base < kU01Ranked[0].id ? base : base + 10;
}

std::vector<std::pair<std::string, std::string>> LeaderFileTexts(const std::vector<std::string>& tags)
{
    std::vector<std::pair<std::string, std::string>> files;
    std::string list = "# The leader files of the sample world, one a line.\n";
    for (size_t i = 0; i < tags.size(); ++i) {
        list += tags[i] + ".csv\n";
        files.emplace_back("db\\leaders\\" + tags[i] + ".csv", LeaderFileText(tags[i], static_cast<int>(i)));
    }
    files.emplace_back("db\\leaders.txt", list);
    return files;
}
