// What the force pool, the ships sunk page and the division details page show in
// scenarios\sample_battles.kvg: U00's pool (divisions available, on their way and redeploying, a lone
// brigade still on its way, so that no division takes it before a player sees it), a finished order
// and a series of three, an order of transports, a lone brigade and a division with its brigade, and
// a destroyer U00's flotilla sank.
#include <string>

/** The blocks to add after the world: U00's pool and orders. */
std::string ForcePoolSampleCountries()
{
    return "country = {\n"
           "\ttag = U00\n"
           "\tlanddivision = { id = { type = 4712 id = 2901 } name = \"1st Reserve Division\" type = infantry model = 0 "
           "extra = artillery brigade_model = 0 date = { year = 1935 month = december day = 1 } }\n"
           "\tlanddivision = { id = { type = 4712 id = 2902 } name = \"2nd Reserve Division\" type = infantry model = 0 "
           "date = { year = 1935 month = december day = 1 } }\n"
           "\tlanddivision = { id = { type = 4712 id = 2903 } name = \"Eastern Panzer Division\" type = armor model = 0 "
           "date = { year = 1936 month = march day = 10 } }\n"
           "\tlanddivision = { id = { type = 4712 id = 2904 } name = \"Moving Infantry Division\" type = infantry model = 0 "
           "redep_target = 2 date = { year = 1935 month = december day = 1 } }\n"
           "\tlanddivision = { id = { type = 4712 id = 2905 } name = \"Spare Artillery\" extra = artillery brigade_model = 0 "
           "date = { year = 1936 month = june day = 1 } }\n"
           "\tdivision_development = { id = { type = 4712 id = 4901 } name = \"Ready Infantry\" type = infantry model = 0 "
           "cost = 1 size = 1 done = 1 date = { year = 1935 month = december day = 1 } }\n"
           "\tprovince_development = { id = { type = 4712 id = 4902 } location = 2 type = ic cost = 1 size = 3 done = 1 "
           "date = { year = 1936 month = february day = 15 } }\n"
           // Each other kind of order, for the production page's rows.
           "\tconvoy_development = { id = { type = 4712 id = 4903 } type = transports cost = 0.5 size = 2 "
           "date = { year = 1936 month = march day = 20 } }\n"
           "\tbrigade_development = { id = { type = 4712 id = 4904 } type = artillery cost = 0.5 "
           "date = { year = 1936 month = april day = 1 } }\n"
           "\tdivision_development = { id = { type = 4712 id = 4905 } name = \"Grossdeutschland\" type = infantry "
           "model = 0 extra = artillery cost = 2 date = { year = 1936 month = may day = 1 } }\n"
           "}\n";
}

/** The sunk ships of the global data block. */
std::string ForcePoolSampleSunkShips()
{
    return "\tsunk = { id = { type = 4712 id = 2911 } name = \"Red Destroyer Flotilla\" type = destroyer country = U02 "
           "sunk = { type = 4712 id = 2004 } }\n";
}
