// An upgrade path that pays back: the mountain troops' model retrains as the second infantry model
// at a negative cost, by its own factors; scenarios\sample_battles.kvg gives U00 a mountain corps
// in East Prussia, so the division details page lists the path with its cost below zero.
#include <string>

/** Lines added to the model block of a division type's model. */
std::string UpgradePathSampleModelLines(int type, int model)
{
    if (type == 8 && model == 0)
        return "\tinfantry = 1\n\ton_upgrade = yes\n\tupgrade_cost_factor = -0.25\n\tupgrade_time_factor = 0.5\n";
    return "";
}

/** U00's mountain corps, in a country block of its own. */
std::string UpgradePathSampleCountries()
{
    return "country = {\n"
           "\ttag = U00\n"
           "\tlandunit = { id = { type = 4712 id = 1920 } name = \"Mountain Corps\" location = 6 home = 6 "
           "division = { id = { type = 4712 id = 2920 } name = \"1st Mountain Division\" type = bergsjaeger model = 0 } }\n"
           "}\n";
}
