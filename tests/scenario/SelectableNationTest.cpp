// Selectable nations: default description keys and picture, the block's reader and writer, the
// picture names and the moving of a nation to another country.
#include <gtest/gtest.h>

#include <string>

#include "core/ScriptNode.h"
#include "scenario/ScriptHelpers.h"
#include "scenario/ScenarioFixture.h"

namespace {

using qvtest::ReadFile;
using qvtest::WriteFile;

class SelectableNationTest : public qvtest::ScenarioFixture {
protected:
    // Member initialisers run when the fixture is constructed, before SetUp, so the tags must
    // already resolve to ids by then.
    const uint32_t ger = GetCountryIdByTag("GER");
    const uint32_t ita = GetCountryIdByTag("ITA");

    // Prints the node to a file and returns the text. The node is released here, so callers pass a
    // fresh Write() result and do not use it again.
    std::string Printed(CScriptNode* node)
    {
        {
            CStatementReader writer("node.txt", "w");
            CScriptNode::Hold(node);
            node->Print(writer, 0);
            CScriptNode::Release(node);
        }
        return ReadFile("node.txt");
    }
};

TEST_F(SelectableNationTest, DefaultDescriptionKeyFollowsStartYearAndDate)
{
    struct Case {
        const char* header;  // statements before the nation block
        const char* knownKey;
        const char* desc;
    };
    // The four-digit key takes startyear, or the year of startdate when startyear is missing, and
    // counts only if its text is known. The two-digit keys go by the year of startdate: 1942 finds
    // GER_41_DESC and 1950 finds GER_45_DESC, but 1937 does not accept GER_36_DESC. With no known
    // key the plain GER_DESC remains.
    const Case cases[] = {
        {"startyear = 1936 startdate = { year = 1938 }", nullptr, "GER_DESC"},
        {"startyear = 1936 startdate = { year = 1938 }", "GER_1936_DESC", "GER_1936_DESC"},
        {"startyear = 1936 startdate = { year = 1938 }", "GER_36_DESC", "GER_DESC"},  // 1938: no year key
        {"startdate = { year = 1942 }", "GER_1942_DESC", "GER_1942_DESC"},
        {"startdate = { year = 1942 }", "GER_41_DESC", "GER_41_DESC"},
        {"startdate = { year = 1939 }", "GER_41_DESC", "GER_DESC"},
        {"startdate = { year = 1950 }", "GER_45_DESC", "GER_45_DESC"},
        {"startdate = { year = 1944 }", "GER_44_DESC", "GER_44_DESC"},
        {"startdate = { year = 1936 }", "GER_36_DESC", "GER_36_DESC"},
        {"startdate = { year = 1937 }", "GER_36_DESC", "GER_DESC"},
        {"startdate = { year = 1935 }", "GER_36_DESC", "GER_DESC"},
        {"startyear = 1941", "GER_1941_DESC", "GER_1941_DESC"},
        {"", "GER_41_DESC", "GER_DESC"},  // read before any start date: year 0
    };
    for (const Case& c : cases) {
        // Keys of earlier rows must go: GER_1936_DESC from the second row would otherwise still be
        // known in the third, which expects GER_DESC.
        TextDB.Clear();
        if (c.knownKey)
            LoadTexts(std::string(c.knownKey) + ";text\n");
        // The second startdate comes after the nation block and must have no effect, because the
        // key is chosen while the block is read.
        ScenarioInfo* h = ReadHeader(std::string(c.header) + " GER = { } startdate = { year = 1941 }");
        ASSERT_NE(h, nullptr);
        ASSERT_TRUE(h->HasNation(ger)) << c.header;
        EXPECT_STREQ(h->nations[ger]->desc, c.desc) << c.header << " / " << (c.knownKey ? c.knownKey : "");
        EXPECT_STREQ(h->nations[ger]->countrytactics, c.desc) << c.header;
    }
}

TEST_F(SelectableNationTest, BlockIsReadAndWrittenWithTheSavedKeysOnly)
{
    ScenarioInfo* h = ReadHeader(
        "GER = { avi = \"intro.avi\" songs = \"g.txt\" playername = \"Anna\" vpcondition = 5 vpcondition = 6 "
        "countrydifficulty = 3 countryeconomy = 2.5 countrymilitary = 1 countrydiplomacy = x "
        "scenariotactics = \"T_KEY\" picture = \"own.bmp\" bottom = yes flag_ext = \"_f\" name = \"N_KEY\" "
        "vpcondition = \"7\" }");
    ASSERT_NE(h, nullptr);
    CScenarioInfoCountry* n = h->nations[ger];
    ASSERT_NE(n, nullptr);
    EXPECT_STREQ(n->avi, "intro.avi");
    EXPECT_STREQ(n->playername, "Anna");
    EXPECT_EQ(n->vpconditionCount, 2);  // a quoted value is no number
    EXPECT_EQ(n->vpcondition[1], 6);
    EXPECT_EQ(n->countrydifficulty, 3);
    EXPECT_EQ(n->countryeconomy, 2);
    EXPECT_EQ(n->countrydiplomacy, 0);
    // scenariotactics fills desc, not countrytactics, which therefore keeps its default key.
    EXPECT_STREQ(n->desc, "T_KEY");
    EXPECT_STREQ(n->countrytactics, "GER_DESC");
    EXPECT_EQ(n->readId, ger);

    // avi, playername, the victory conditions and the four country ratings are read but not
    // written. No country exists yet, so flag_ext and name come from the nation itself.
    EXPECT_EQ(Printed(n->Write()),
              "{ \n\tsongs = \"g.txt\" \n\tdesc = \"T_KEY\" \n\tpicture = \"own.bmp\" \n\tcountrytactics = \"GER_DESC\" "
              "\n\tbottom = yes \n\tflag_ext = \"_f\" \n\tname = \"N_KEY\" \n\t} ");

    // With the country in play its own flag extension and name key are written.
    CCountry* live = Make(ger);
    ASSERT_TRUE(live->SetFlagSuffix("_x"));
    live->SetNameKey("LIVE_KEY");
    const std::string written = Printed(n->Write());
    EXPECT_NE(written.find("flag_ext = \"_x\""), std::string::npos) << written;
    EXPECT_NE(written.find("name = \"LIVE_KEY\""), std::string::npos) << written;
    live->SetNameKey("");
    // An empty name key in the live country leaves the line out; the nation's own N_KEY does not
    // step in.
    EXPECT_EQ(Printed(n->Write()).find("name ="), std::string::npos);
}

TEST_F(SelectableNationTest, EighthVictoryConditionIsDropped)
{
    std::string block = "GER = { ";
    for (int i = 1; i <= 8; ++i)
        block += "vpcondition = " + std::to_string(i) + " ";
    ScenarioInfo* h = ReadHeader(block + "}");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->nations[ger]->vpconditionCount, kNationVpConditions);
    // The first seven values stay in place, and the eighth does not overwrite the last slot.
    EXPECT_EQ(h->nations[ger]->vpcondition[6], 7);
}

TEST_F(SelectableNationTest, PictureNamesAndShownName)
{
    // The file must exist before the header is read, since the default picture depends on it: GER
    // gets its own, while ITA, without a file, gets propaganda_min.bmp.
    WriteFile("scenarios/data/propaganda_GER.bmp", "x");
    LoadTexts("N_KEY;Greater Realm\nGER;Germany\n");
    ScenarioInfo* h = ReadHeader("GER = { flag_ext = \"_f\" } ITA = { name = N_KEY } ENG = { name = OTHER_KEY }");
    ASSERT_NE(h, nullptr);
    CScenarioInfoCountry* g = h->nations[ger];
    EXPECT_STREQ(g->picture, "scenarios\\data\\propaganda_GER.bmp");
    EXPECT_STREQ(h->nations[ita]->picture, "scenarios\\data\\propaganda_min.bmp");
    const char* shield = g->GetShieldPicturePath();
    EXPECT_STREQ(shield, "gfx\\map\\shields\\shield_GER_f.bmp");
    const char* flag = h->nations[ita]->GetFlagPicturePath();
    EXPECT_STREQ(flag, "gfx\\map\\flags\\flag_ITA.bmp");
    // This compares pointers, not text, so the shield path had to be checked before
    // GetFlagPicturePath was called.
    EXPECT_EQ(shield, flag);  // one buffer: the first result is overwritten
    // Without a name key the country tag's text is shown, with one its text, and a key that has no
    // text is shown as it stands.
    EXPECT_STREQ(g->GetDisplayName(), "Germany");
    EXPECT_STREQ(h->nations[ita]->GetDisplayName(), "Greater Realm");
    EXPECT_STREQ(h->nations[GetCountryIdByTag("ENG")]->GetDisplayName(), "OTHER_KEY");
}

TEST_F(SelectableNationTest, ReplacedNationTakesTheNewCountrysDefaults)
{
    WriteFile("scenarios/data/propaganda_ITA.bmp", "x");
    CCountry* italy = Make(ita);
    ASSERT_TRUE(italy->SetFlagSuffix("_fas"));
    ScenarioInfo* h = ReadHeader("GER = { songs = \"g.txt\" picture = \"own.bmp\" bottom = yes desc = D countrydifficulty = 4 }");
    ASSERT_NE(h, nullptr);
    // The new id comes first, the old one second. Picture, description and flag extension are
    // taken anew for ITA, even where the block had set its own, while songs, bottom and
    // countrydifficulty move along. readId still names GER, the tag the block was read under.
    h->ReplaceNation(ita, ger);
    EXPECT_FALSE(h->HasNation(ger));
    ASSERT_TRUE(h->HasNation(ita));
    CScenarioInfoCountry* n = h->nations[ita];
    EXPECT_EQ(n->GetIndex(), ita);
    EXPECT_EQ(n->readId, ger);
    EXPECT_STREQ(n->picture, "scenarios\\data\\propaganda_ITA.bmp");
    EXPECT_STREQ(n->desc, "ITA_DESC");
    EXPECT_STREQ(n->nation_flag_ext, "_fas");
    EXPECT_STREQ(n->songs, "g.txt");
    EXPECT_EQ(n->bottom, 1);
    EXPECT_EQ(n->countrydifficulty, 4);
    EXPECT_EQ(h->nationOrder[0], ita);
    h->ReplaceNation(ita, ita);  // nothing happens
    h->ReplaceNation(ger, 100);  // no nation at the old id
    EXPECT_TRUE(h->HasNation(ita));
    EXPECT_FALSE(h->HasNation(ger));

    // The set-up screen's replacement table moves the nation while the header is read.
    NationReplacementTable[1] = ger;
    ScenarioInfo* r = ReadHeader("ENG = { } ITA = { songs = \"i.txt\" } ITA = { songs = \"later.txt\" }");
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->HasNation(ger));
    EXPECT_STREQ(r->nations[ger]->songs, "i.txt");
    EXPECT_STREQ(r->nations[ita]->songs, "later.txt");  // a tag given twice: the later block
    ASSERT_EQ(r->nationCount, 3);
    EXPECT_EQ(r->nationOrder[1], ger);
    EXPECT_EQ(r->nationOrder[2], ita);
}

}  // namespace
