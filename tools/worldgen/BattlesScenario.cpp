// scenarios\sample_battles.kvg: the sample world with a force pool, sunk ships and battles to show.
#include <string>
#include <vector>

#include "BmpWriter.h"

std::string ForcePoolSampleCountries();
std::string ForcePoolSampleSunkShips();

bool WriteBattlesScenario()
{
    std::string text = "# The sample world with a force pool and sunk ships for the military pages.\n";
    text += "name = \"Sample battles\"\n";
    text += "panel = \"scenarios\\data\\sample_panel.bmp\"\n";
    text += "header = {\n\tname = \"Sample battles\"\n\tstartyear = 1936\n"
            "\tstartdate = { year = 1936 month = january day = 0 hour = 0 }\n\tselectable = { U01 U00 U02 U03 }\n"
            "\tU00 = { songs = \"sample_u00.txt\" }\n\tU02 = { }\n\tU01 = { bottom = yes }\n\tU03 = { bottom = yes }\n}\n";
    text += "globaldata = {\n\tstartdate = { year = 1936 month = january day = 0 hour = 0 }\n"
            "\tenddate = { year = 1948 month = december day = 29 hour = 23 }\n" +
            ForcePoolSampleSunkShips() + "}\n";
    text += "include = \"scenarios\\world.inc\"\n";
    text += ForcePoolSampleCountries();
    return bmpwriter::Save("scenarios/sample_battles.kvg", std::vector<uint8_t>(text.begin(), text.end()));
}
