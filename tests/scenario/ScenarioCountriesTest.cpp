// The countries a scenario makes, as the network game's host reads them before any game starts: the
// country blocks of the file and of what it includes, and nothing else that names a country.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "country/CountryTags.h"
#include "scenario/ScenarioReader.h"
#include "support/TempDir.h"

namespace {

using qvtest::WriteFile;

class ScenarioCountriesTest : public qvtest::TempDirTest {};

TEST_F(ScenarioCountriesTest, CountryBlocksOfTheFileAndItsIncludesInTheOrderMet)
{
    WriteFile("scenarios/world.inc",
              "country = { tag = FRA money = 5 diplomacy = { relation = { tag = SWE value = 3 } } }\n"
              "province = { id = 1 owner = HOL }\n");
    WriteFile("scenarios/main.kvg",
              "header = { selectable = { ENG } ENG = { bottom = yes } }\n"
              "globaldata = { alliance = { participant = { POR } } }\n"
              "include = \"scenarios\\world.inc\"\n"
              "country = { tag = GER }\n"
              "country = { tag = FRA puppet = GER }\n"
              "country = { }\n");
    std::vector<uint32_t> ids;
    ASSERT_TRUE(ListScenarioCountries("scenarios\\main.kvg", ids));
    EXPECT_EQ(ids, (std::vector<uint32_t>{GetCountryIdByTag("FRA"), GetCountryIdByTag("GER")}));
}

TEST_F(ScenarioCountriesTest, AFileThatCannotBeReadWholeListsNothingTrusted)
{
    struct Case {
        const char* what;
        const char* text;
    };
    const Case cases[] = {
        {"a missing include", "country = { tag = GER }\ninclude = \"scenarios\\none.inc\"\n"},
        {"an include out of the game folder", "include = \"..\\main.kvg\"\n"},
        {"a file cut inside a country", "country = { tag = GER money = { 1 \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("scenarios/main.kvg", c.text);
        std::vector<uint32_t> ids;
        EXPECT_FALSE(ListScenarioCountries("scenarios\\main.kvg", ids));
    }
    std::vector<uint32_t> ids{1};
    EXPECT_FALSE(ListScenarioCountries("scenarios\\absent.kvg", ids));
    EXPECT_TRUE(ids.empty());
    // A file that includes itself is refused, as the game refuses to start it.
    WriteFile("scenarios/main.kvg", "country = { tag = GER }\ninclude = \"scenarios\\main.kvg\"\n");
    EXPECT_FALSE(ListScenarioCountries("scenarios\\main.kvg", ids));
}

}  // namespace
