// The battles at sea of scenarios\sample_battles.kvg, under way from the first hour as a saved game
// holds them (a spotting roll or a strike mission would leave their start to chance): U00's strike
// group against U02's raiders in the Southern Baltic, and U00's carrier group striking U02's
// transports in the harbour of Croatia.
#include <string>

/** U00's and U02's ships at sea, in country blocks of their own. */
std::string SeaBattleSampleCountries()
{
    return "country = {\n"
           "\ttag = U00\n"
           "\tnavalunit = { id = { type = 4712 id = 1930 } name = \"Baltic Strike Group\" location = 17 base = 3 "
           "division = { id = { type = 4712 id = 2930 } name = \"3rd Cruiser Squadron\" type = light_cruiser model = 0 } "
           "division = { id = { type = 4712 id = 2931 } name = \"11th Destroyer Flotilla\" type = destroyer model = 0 } }\n"
           "\tnavalunit = { id = { type = 4712 id = 1932 } name = \"Adriatic Carrier Group\" location = 19 base = 12 "
           "division = { id = { type = 4712 id = 2934 } name = \"1st Carrier Division\" type = carrier model = 0 "
           "extra = cag brigade_model = 0 } "
           "division = { id = { type = 4712 id = 2935 } name = \"12th Destroyer Flotilla\" type = destroyer model = 0 } }\n"
           "}\n"
           "country = {\n"
           "\ttag = U02\n"
           "\tnavalunit = { id = { type = 4712 id = 1931 } name = \"Baltic Raiders\" location = 17 base = 11 "
           "division = { id = { type = 4712 id = 2932 } name = \"4th Croatian Destroyers\" type = destroyer model = 0 } "
           "division = { id = { type = 4712 id = 2933 } name = \"5th Croatian Destroyers\" type = destroyer model = 0 } }\n"
           "}\n";
}

/** The two battles; they name the units above and the world's, so they come after every country. */
std::string SeaBattleSampleCombats()
{
    const std::string date = "date = { year = 1936 month = january day = 0 hour = 0 }";
    return "combat = { id = { type = 4712 id = 4930 } type = naval province = 17 " + date +
           " attackers = { id = { type = 4712 id = 1930 } } defenders = { id = { type = 4712 id = 1931 } } "
           "distance = 0.8 attacker_position = 0.5 defender_position = 0.5 }\n"
           "combat = { id = { type = 4712 id = 4931 } type = naval_port_strike province = 11 " + date +
           " attackers = { id = { type = 4712 id = 1932 } } defenders = { id = { type = 4712 id = 1205 } } }\n";
}
