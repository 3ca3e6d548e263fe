#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "CountryFixture.h"

namespace {

using qvtest::ReadFile;
using qvtest::WriteFile;

class CountryTags : public qvtest::CountryFixture {};

TEST_F(CountryTags, RegistryLookups)
{
    EXPECT_EQ(GetCountryIdByTag("ger"), 3u);
    EXPECT_EQ(GetCountryIdByTag("GeR"), 3u);
    EXPECT_EQ(GetCountryIdByTag("XYZ"), 0u);
    EXPECT_EQ(GetCountryIdByTag("---"), 0u);
    // The generated tags start with U00 at 165, and the middle character counts in tens with A as
    // 10: 165 + 10 * 10 = 265. UF9 is 165 + 159 = 324 in the same way.
    EXPECT_EQ(GetCountryIdByTag("UA0"), 265u);
    // Every slot's tag in any letter case, and its cut and lengthened forms, give the first slot
    // whose tag equals it ignoring case, as a plain walk does.
    const auto upper = [](const std::string& text) {
        std::string u = text;
        for (char& c : u)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        return u;
    };
    // The plain rule that the lookup is held to: the lowest id wins when tags repeat, and 0 stands
    // for not found.
    const auto walk = [&](const std::string& tag) {
        for (uint32_t id = 0; id < uint32_t(kCountryTagSlots); ++id)
            if (upper(CountryTagRegistry[id].Tag) == upper(tag))
                return id;
        return 0u;
    };
    for (uint32_t id = 0; id < uint32_t(kCountryTagSlots); ++id) {
        const std::string tag = CountryTagRegistry[id].Tag;
        std::string lower = tag;
        for (char& c : lower)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        // The shortened tags, the one with an X added and the empty string show that the whole
        // length has to match, not just the first letters.
        for (const std::string& asked : {tag, lower, tag.substr(0, 1), tag.substr(0, 2), tag + "X", std::string()})
            EXPECT_EQ(GetCountryIdByTag(asked.c_str()), walk(asked)) << asked;
    }
    EXPECT_STREQ(GetCountryTag(0), "---");
    EXPECT_STREQ(GetCountryTag(163), "ALI");
    EXPECT_STREQ(GetCountryTag(165), "U00");
    EXPECT_STREQ(GetCountryTag(324), "UF9");
    EXPECT_STREQ(GetCountryTag(343), "REB");
    // Id 164 has this tag and ids outside the table share it. The cast of -1 gives the largest
    // unsigned id.
    for (uint32_t id : {164u, 344u, uint32_t(-1)})
        EXPECT_STREQ(GetCountryTag(id), "MIN") << id;
    // Slots 0, 163 and 343 hold "---", "ALI" and "REB", which do not count as real countries,
    // while 164 does.
    EXPECT_FALSE(IsRealCountryId(0));
    EXPECT_FALSE(IsRealCountryId(163));
    EXPECT_FALSE(IsRealCountryId(343));
    EXPECT_TRUE(IsRealCountryId(164));
}

TEST_F(CountryTags, Names)
{
    WriteFile("config/text.csv", "TC_US;Us;;;;;;;;;;\nGER;Germany;;;;;;;;;;\nMIN;Minor;;;;;;;;;;\nKEY_X;Reich;;;;;;;;;;\n#EOF\n");
    TextDB.LoadTextFile("config\\text.csv", 0);
    // The id -1 does not go through the registry's tags: it gives the text stored under TC_US.
    EXPECT_STREQ(GetCountryName(-1), "Us");
    EXPECT_STREQ(GetCountryName(3), "Germany");  // no country object: the tag's text
    EXPECT_STREQ(GetCountryName(400), "Minor");
    CCountry* c = Make(3);
    EXPECT_STREQ(c->GetName(), "Germany");
    // A name key set on the country takes the place of its tag as the key of the text. A key that
    // has no text is shown as it stands.
    c->SetNameKey("KEY_X");
    EXPECT_STREQ(GetCountryName(3), "Reich");
    c->SetNameKey("NO_SUCH_KEY");
    EXPECT_STREQ(GetCountryName(3), "NO_SUCH_KEY");
}

TEST_F(CountryTags, ColourNames)
{
    EXPECT_EQ(GetColorByName("lightorange"), 18u);
    EXPECT_EQ(GetColorByName("Red"), 16u);
    EXPECT_EQ(GetColorByName("usercolor6"), 31u);
    EXPECT_EQ(GetColorByName("Mauve"), 18u);  // without validation: nothing logged or counted
    EXPECT_EQ(ExternalErrorCount, 0);
    // The answer for an unknown colour stays 18, which is lightorange. The switch decides whether
    // the mistake is also logged and counted.
    ValidationSwitch = true;
    EXPECT_EQ(GetColorByName("Mauve"), 18u);
    EXPECT_EQ(ExternalErrorCount, 1);
    EXPECT_EQ(ReadFile("savedebug.txt"), "\tERROR : Invalid country color (Mauve) defined in 'db\\country.csv' file! "
                                         "'LightOrange' will be used instead.\n");
}

TEST_F(CountryTags, TableRows)
{
    // The first line is a heading and is not read as a country. END stops the reading, so the SOV
    // row after it has no effect.
    WriteFile("db/country.csv", "Tag;Colour;Leaders;Army;Models;Icons;Names;\n"
                                "GER;Gray;GER;GER;;;;\n"
                                "ITA;Red;GER;SOV;ENG;---;FRA;rest of the line\n"
                                "---;Blue;GER;GER;;;;\n"
                                "XYZ;Blue;QQQ;GER;;;;\n"
                                "END;;;;;;;\n"
                                "SOV;Red;GER;GER;;;;\n");
    ASSERT_TRUE(LoadCountryTable());
    const CountryTagRecord& ger = CountryTagRegistry[3];
    EXPECT_EQ(ger.Color, 10u);
    EXPECT_EQ(ger.LeaderLanguage, 3u);
    EXPECT_EQ(ger.ArmyNationalitySprite, 3u);
    EXPECT_EQ(ger.ModelNationality, 3u);
    // An empty cell leaves the country's own id in place, here 3 for GER.
    EXPECT_EQ(ger.IconNationality, 3u);
    EXPECT_EQ(ger.ModelNames, 3u);
    const CountryTagRecord& ita = CountryTagRegistry[6];
    EXPECT_EQ(ita.Color, 16u);
    EXPECT_EQ(ita.ArmyNationalitySprite, 7u);
    EXPECT_EQ(ita.ModelNationality, 1u);
    EXPECT_EQ(ita.IconNationality, 6u);  // "---" is reported and the own id stays
    EXPECT_EQ(ita.ModelNames, 2u);
    EXPECT_STREQ(GetModelNationalityTag(6), "ENG");
    // No row (and the row after END): the defaults.
    EXPECT_EQ(CountryTagRegistry[7].Color, 0u);
    EXPECT_EQ(CountryTagRegistry[7].LeaderLanguage, 3u);
    EXPECT_STREQ(GetModelNamesTag(7), "---");
    EXPECT_STREQ(GetIconNationalityTag(7), "---");
    EXPECT_STREQ(GetModelNationalityTag(400), "MIN");
    const std::string log = ReadFile("savedebug.txt");
    EXPECT_NE(log.find("\tERROR : Invalid icon model nationality TAG (---) in db\\country.csv\n"), std::string::npos);
    EXPECT_NE(log.find("\tERROR : Invalid country TAG (---) in db\\country.csv\n"), std::string::npos);
    EXPECT_NE(log.find("\tERROR : Invalid country TAG (XYZ) in db\\country.csv\n"), std::string::npos);
    EXPECT_NE(log.find("\tERROR : Invalid leader language country TAG (QQQ) in db\\country.csv\n"), std::string::npos);
    // The four are the "---" icon in ITA's row, the tags "---" and "XYZ", and the leader language
    // "QQQ".
    EXPECT_EQ(ExternalErrorCount, 4);
    EXPECT_EQ(CountryTagRegistry[0].Color, 12u);  // bad tags land in slot 0
}

TEST_F(CountryTags, SeventhFieldEndedByTheLineEatsTheNextLine)
{
    // GER's row has six semicolons where the others have seven, so its seventh field runs to the
    // end of the line. The step that skips the rest of the row then takes ITA's line.
    WriteFile("db/country.csv", "h\nGER;Gray;GER;GER;;;\nITA;Red;GER;GER;;;;\nFRA;Blue;GER;GER;;;;\nEND;\n");
    ASSERT_TRUE(LoadCountryTable());
    EXPECT_EQ(CountryTagRegistry[3].Color, 10u);
    EXPECT_EQ(CountryTagRegistry[6].Color, 0u);  // skipped as the rest of GER's row
    EXPECT_EQ(CountryTagRegistry[2].Color, 12u);
    EXPECT_EQ(ExternalErrorCount, 0);
}

}  // namespace
