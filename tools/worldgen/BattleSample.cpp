// The battles of scenarios\sample_battles.kvg: U00 at war with U02 and an army of U02's in U00's
// Brandenburg, where the land battle opens in the first hour.
#include <string>
#include <utility>

std::pair<std::string, std::string> BattleSampleContent()
{
    const std::string global = "\twar = {\n\t\tdate = { year = 1935 month = december day = 1 }\n"
                               "\t\tattackers = { participant = { U00 } }\n\t\tdefenders = { participant = { U02 } }\n\t}\n";
    std::string body = "# U02's raiders in Brandenburg, where U00's 1st Army stands.\n";
    body += "country = { tag = U02 landunit = { id = { type = 4712 id = 1290 } name = \"Raiding Corps\" location = 2 "
            "home = 8 division = { id = { type = 4712 id = 2290 } name = \"1st Raiding Division\" type = infantry "
            "model = 0 } division = { id = { type = 4712 id = 2291 } name = \"2nd Raiding Division\" type = "
            "infantry model = 0 } } }\n";
    return {global, body};
}
