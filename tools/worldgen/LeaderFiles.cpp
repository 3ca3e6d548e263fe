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

std::string LeaderFileText(const std::string& tag, int index)
{
    std::string text = kHeader;
    const int base = 5000 + index * 10;
    for (int r = 0; r < 3; ++r) {
        const LeaderRow& row = kRows[r];
        // Logistics wizard and panzer leader: bits 0 and 7.
        const int traits = index == 0 && r == 0 ? 129 : row.traits;
        text += tag + " " + row.role + ";" + std::to_string(base + r) + ";" + tag + ";" + row.years + ";3;" +
                std::to_string(row.maxSkill) + ";" + std::to_string(traits) + ";" + std::to_string(row.skill) +
                ";0;100;" + std::to_string(row.category) + ";gfx\\interface\\pics\\unknown.bmp;" +
                std::to_string(row.start) + ";1970;1970\n";
    }
    if (index == 0)
        text += tag + " Reserve General;" + std::to_string(base + 3) + ";" + tag +
                ";1950;3000;3000;3000;3;2;0;1;0;100;0;gfx\\interface\\pics\\unknown.bmp;1950;1970;1970\n";
    return text;
}

}  // namespace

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
