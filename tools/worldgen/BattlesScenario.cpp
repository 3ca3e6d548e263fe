// scenarios\sample_battles.kvg: the sample world with a force pool, sunk ships and battles under way,
// for the military pages.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "BmpWriter.h"

std::pair<std::string, std::string> BattleSampleContent();
std::string ForcePoolSampleCountries();
std::string ForcePoolSampleSunkShips();
std::string UpgradePathSampleCountries();
std::string SeaBattleSampleCountries();
std::string SeaBattleSampleCombats();
std::string DeploySampleCountries();
std::string LedgerSampleGlobalData();
std::string LedgerSampleWorld();
std::string LedgerForcesSampleGlobalData();
std::string LedgerForcesSampleCountries();
std::string UnitPageSampleLeaders();

bool WriteBattlesScenario()
{
    const auto [war, battles] = BattleSampleContent();
    const std::string dates = "\tstartdate = { year = 1936 month = january day = 0 hour = 0 }\n";
    std::string text = "# The sample world at war: a force pool, sunk ships and battles under way for the military pages.\n";
    text += "name = \"Sample world, battles\"\n";
    text += "panel = \"scenarios\\data\\sample_panel.bmp\"\n";
    text += "header = {\n\tname = \"Sample world, battles\"\n\tstartyear = 1936\n" + dates;
    text += "\tselectable = { U00 U02 U01 U03 }\n"
            "\tU00 = { songs = \"sample_u00.txt\" }\n\tU02 = { }\n\tU01 = { bottom = yes }\n\tU03 = { bottom = yes }\n}\n";
    text += "globaldata = {\n" + dates + "\tenddate = { year = 1948 month = december day = 29 hour = 23 }\n" + war +
            ForcePoolSampleSunkShips() + LedgerSampleGlobalData() + LedgerForcesSampleGlobalData();
    // The production page's agreements: U01's energy runs; U00 holds no metal and U03 no rare
    // materials, so the second stops on the first day and its row turns inactive.
    text += "\ttreaty = { type = trade country = U01 country = U00 expirydate = { year = 2036 } energy = -3 }\n"
            "\ttreaty = { type = trade country = U00 country = U03 expirydate = { year = 1938 } metal = -12 "
            "rare_materials = 20 }\n}\n";
    text += "include = \"scenarios\\world.inc\"\n";
    text += ForcePoolSampleCountries();
    text += UpgradePathSampleCountries();
    text += SeaBattleSampleCountries();
    text += DeploySampleCountries();
    text += LedgerSampleWorld();
    text += LedgerForcesSampleCountries();
    text += UnitPageSampleLeaders();
    text += battles;
    text += SeaBattleSampleCombats();
    return bmpwriter::Save("scenarios/sample_battles.kvg", std::vector<uint8_t>(text.begin(), text.end()));
}
