// The sample's additions for the unit pages: the division types' order of the plates, and the
// battles sample's unassigned U00 generals, one of each rank, for the leader page's replacements.
// The generals stay out of the plain sample: there the computer gave them armies and its year
// went another way.
#include <string>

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

namespace {

struct FreeGeneral {
    const char* name;
    int id;  // after U00's general, admiral, air marshal and reserve general
    int rank;
    const char* years;  // the years of ranks 3 to 0, which agree with the rank in 1936
    int maxSkill;
    int skill;
    const char* traits;
};

const FreeGeneral kFreeGenerals[] = {
    {"U00 Arden", 5004, 0, "y = 1920 y = 1924 y = 1928 y = 1932", 6, 4, "trait = offensive_doctrine trait = old_guard"},
    {"U00 Brask", 5005, 1, "y = 1922 y = 1926 y = 1930 y = 3000", 5, 3, "trait = defensive_doctrine trait = forest_fighter"},
    {"U00 Corvin", 5006, 2, "y = 1926 y = 1932 y = 3000 y = 3000", 4, 2, "trait = engineer"},
    {"U00 Dorn", 5007, 3, "y = 1934 y = 3000 y = 3000 y = 3000", 3, 1, "trait = logistics_wizard trait = panzer_leader"},
};

}  // namespace

/** U00's block of the battles sample with the four generals who command nothing. */
std::string UnitPageSampleLeaders()
{
    std::string text = "country = {\n\ttag = U00\n";
    for (const FreeGeneral& g : kFreeGenerals)
        text += "\tleader = { id = { type = 6 id = " + std::to_string(g.id) + " } name = \"" + g.name +
                "\" picture = \"gfx\\interface\\pics\\unknown.bmp\" category = general rank = " + std::to_string(g.rank) +
                " " + g.years + " max_skill = " + std::to_string(g.maxSkill) + " skill = " + std::to_string(g.skill) +
                " startyear = 1930 endyear = 1970 " + g.traits + " }\n";
    return text + "}\n";
}
