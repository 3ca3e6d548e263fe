// scenarios\sample_battles.kvg: the sample world with the battle pages' battles under way.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "BmpWriter.h"

std::pair<std::string, std::string> BattleSampleContent();

bool WriteBattlesScenario()
{
    const auto [global, body] = BattleSampleContent();
    const std::string dates = "\tstartdate = { year = 1936 month = january day = 0 hour = 0 }\n";
    std::string text = "# The sample world at war: battles under way for the battle pages.\n";
    text += "name = \"Sample world, battles\"\n";
    text += "panel = \"scenarios\\data\\sample_panel.bmp\"\n";
    text += "header = {\n\tname = \"Sample world, battles\"\n\tstartyear = 1936\n" + dates;
    text += "\tselectable = { U00 U02 }\n\tU00 = { }\n\tU02 = { }\n}\n";
    text += "globaldata = {\n" + dates + "\tenddate = { year = 1948 month = december day = 29 hour = 23 }\n" + global + "}\n";
    text += "include = \"scenarios\\world.inc\"\n";
    text += body;
    return bmpwriter::Save("scenarios/sample_battles.kvg", std::vector<uint8_t>(text.begin(), text.end()));
}
