// The sample's additions for the unit and leader pages: U00's leaders without a unit, one of each
// rank, and the division types' order on the unit page.
#include <string>

namespace {

struct FreeLeader {
    const char* role;
    int id;  // U00's own ids, after its general, admiral, air marshal and reserve general
    const char* years;  // ranks 3 to 0: the rank each reaches in that year
    int maxSkill;
    int traits;
    int skill;
};

// Their years of rank reach every rank by 1936 among them and the country's other leaders.
const FreeLeader kFreeLeaders[] = {
    {"Arden", 5004, "1920;1924;1928;1932", 6, 516, 4},    // old guard, offensive doctrine
    {"Brask", 5005, "1922;1926;1930;3000", 5, 2097154, 3},  // defensive doctrine, forest
    {"Corvin", 5006, "1926;1932;3000;3000", 4, 32, 2},      // engineer
    {"Dorn", 5007, "1934;3000;3000;3000", 3, 129, 1},          // logistics wizard, panzer leader
};

}  // namespace

std::string UnitPageLeaderRows(const std::string& tag)
{
    std::string text;
    for (const FreeLeader& row : kFreeLeaders)
        text += tag + " " + row.role + ";" + std::to_string(row.id) + ";" + tag + ";" + row.years + ";3;" +
                std::to_string(row.maxSkill) + ";" + std::to_string(row.traits) + ";" + std::to_string(row.skill) +
                ";0;100;0;gfx\\interface\\pics\\unknown.bmp;1930;1970;1970\n";
    return text;
}

std::string UnitPageUiPriority(const std::string& type)
{
    // Headquarters and infantry head a unit's plates, armour follows; the other types keep their
    // defaults (their place in the type list).
    if (type == "hq")
        return "\n\tui_prio = 40";
    if (type == "infantry")
        return "\n\tui_prio = 30";
    if (type == "armor")
        return "\n\tui_prio = 20";
    return "";
}
