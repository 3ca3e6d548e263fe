/*
 * Follows technology teams from their csv files or script blocks into the object registry and the
 * global pool, and from there to their countries. The registry finds a team by id, which is how
 * the tests look up what a load created and how a second team with a taken id is noticed.
 * Assigning to countries is a separate step after reading, since a team file can be read before
 * its country exists. The registries, pools, clock and log are shared globals, so the fixture
 * builds them in order and takes them down afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/ObjectRegistry.h"
#include "core/StatementReader.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "database/TechTeam.h"
#include "support/ScriptBlock.h"
#include "support/TempDir.h"

namespace {

class TechTeamTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        qvtest::StartValidatedLogs();
        qvtest::StartStoppedClock();
        ResetObjectRegistries(kNullId, 0);
        GlobalData.CreateDormantLists();
        GameConstants = CGameConstants();
        // The raw value serves as the upper limit of a team's skill, which is why the skill 12 in
        // the first test ends as 9.
        GlobalData.misc.research[14] = 9.0f;
        tag = GetCountryTag(3);
    }
    void TearDown() override
    {
        // The table only borrows its pointers from the countries vector, so it is emptied before
        // the vector frees the objects.
        for (CCountry*& c : CountryTable)
            c = nullptr;
        countries.clear();
        // The pools and dormant lists go before the registries, the reverse of the order in SetUp.
        GlobalData.ClearPools();
        GlobalData.DestroyDormantLists();
        FreeObjectRegistries();
        GameConstants = CGameConstants();
        GlobalData.misc.research[14] = 0.0f;
        qvtest::EndStoppedClock();
        qvtest::EndValidatedLogs();
        qvtest::TempDirTest::TearDown();
    }
    // The cast gives null for an object of another class. Most callers use the result directly, so
    // a wrong id would crash the test and not merely fail it.
    CTechTeam* Team(uint32_t number) { return dynamic_cast<CTechTeam*>(FindDynamicObject(CObjectId(kKindTechTeam, number))); }
    /** A team line of 38 fields: id, name, picture, skill, years, then the types and empty fields. */
    static std::string Line(const std::string& head, int types, const char* type = "artillery")
    {
        std::string s = head;
        for (int f = 0; f < 32; ++f)
            s += std::string(f < types ? type : "") + ";";
        return s + "\n";
    }

    std::string tag;
    // Owns the countries that a test places in CountryTable.
    std::vector<std::unique_ptr<CCountry>> countries;
};

TEST_F(TechTeamTest, TeamFileLines)
{
    // The team lines try the limits of the format: two-digit and longer years, skills above and
    // below the range, more types than a team can hold, a line that is too short, an unknown type
    // and a repeated id.
    qvtest::WriteFile("db/tech/teams/a.csv",
                      tag + ";header\n" + Line("1;Years;pic;5;36;45;", 1) + Line("2;Late;pic;12;100;1950;", 0) +
                          Line("3;Zero;;0;36;50;", 0) +
                          "4;Eight;;5;36;50;artillery;mechanics;electronics;chemistry;training;rocketry;medicine;"
                          "piloting;\n"
                          "5;Short;;5;36;50;artillery;;;;;;;;;;;;;;\n" +
                          Line("6;Next;;5;36;50;", 1, "foo") + Line("1;Again;;5;36;50;", 0));
    ReadTechTeamFile("db\\tech\\teams\\a.csv", -1);
    // Seven team lines give six teams, because the repeated id 1 adds none.
    ASSERT_EQ(GlobalData.techTeams.GetCount(), 6);
    // A two-digit year counts from 1900, so 36 becomes 1936, while the 100 of team 2 is kept as it
    // is.
    EXPECT_EQ(Team(1)->startYear, 1936);
    EXPECT_EQ(Team(1)->endYear, 1945);
    EXPECT_EQ(Team(1)->country, 3);
    EXPECT_STREQ(Team(1)->GetName(), "Years");  // the second line with id 1 is skipped
    EXPECT_EQ(Team(2)->startYear, 100);
    EXPECT_FLOAT_EQ(Team(2)->skill, 9.0f);
    // A skill of 0 is raised to 1, and it is also reported.
    EXPECT_FLOAT_EQ(Team(3)->skill, 1.0f);
    int32_t types = 0;
    for (uint8_t flag : Team(4)->researchTypes)
        types += flag;
    // Eight types are given, but only the first six are kept.
    EXPECT_EQ(types, 6);
    EXPECT_FALSE(Team(4)->HasResearchType(47));  // medicine came seventh
    // A line of 20 fields ends at its own line end; the next team is read whole.
    ASSERT_NE(Team(6), nullptr);
    EXPECT_STREQ(Team(6)->GetName(), "Next");
    EXPECT_TRUE(Team(6)->HasResearchType(kResearchGeneralEquipment));
    // Skills 12 and 0, and foo: the component message and the research-type error.
    EXPECT_EQ(ExternalErrorCount, 4);
    const std::string log = qvtest::ReadFile("savedebug.txt");
    EXPECT_NE(log.find("Missing or invalid  skill level [0] for 'Zero' [3]"), std::string::npos);
    EXPECT_NE(log.find("Invalid research type [foo] for 'Next' [6]"), std::string::npos);

    // Teams go to their existing countries once; a listed dormant one sleeps.
    countries.push_back(std::make_unique<CCountry>(3));
    CountryTable[3] = countries.back().get();
    GlobalData.GetDormantTeams()->AddTail(CObjectId(kKindTechTeam, 2));
    GlobalData.AssignTechTeams();
    // Assigning again must not add the same teams a second time; the count stays at 6.
    GlobalData.AssignTechTeamsOfCountry(3);
    EXPECT_EQ(CountryTable[3]->tech_teams.GetCount(), 6);
    EXPECT_EQ(Team(2)->dormant, 1);
    GameTimer->date = CGameDate(0, 0, 0, 1944);
    EXPECT_TRUE(Team(1)->IsAvailable());
    // The end year is exclusive: a team that ends in 1945 can be used in 1944 but no longer in
    // 1945.
    GameTimer->date = CGameDate(0, 0, 0, 1945);
    EXPECT_FALSE(Team(1)->IsAvailable());
}

TEST_F(TechTeamTest, FolderSearchListFileAndCountryFilter)
{
    qvtest::WriteFile("db/tech/teams/a.csv", tag + ";\n" + Line("1;A;;5;36;45;", 1));
    qvtest::WriteFile("db/tech/teams/b.csv", std::string(GetCountryTag(4)) + ";\n" + Line("2;B;;5;36;45;", 1));
    // Without a list file the folder is searched.
    LoadTechTeamsForCountry(3);
    // Both files are in the folder, but b.csv belongs to country 4 and is filtered out.
    EXPECT_EQ(GlobalData.techTeams.GetCount(), 1);
    LoadTechTeams();
    LoadTechTeamsForCountry(3);
    // Three loads leave two teams, so reading the same file again adds no duplicates.
    ASSERT_EQ(GlobalData.techTeams.GetCount(), 2);
    EXPECT_EQ(GlobalData.techTeams.head->value, Team(1));
    // The list file names the files; comments, short lines and line ends are passed over.
    qvtest::WriteFile("db/tech/teams/c.txt", tag + ";\n" + Line("3;C;;5;36;45;", 1));
    qvtest::WriteFile("db/teams.txt", "# the teams\nb.csv\r\n\nx\nc.txt\n");
    LoadTechTeams();
    // The list names only b.csv and c.txt, so the count of 3 includes team 1 from the earlier
    // load: loading adds to the pool and does not empty it. The listed c.txt also shows that a
    // named file need not end in csv.
    ASSERT_EQ(GlobalData.techTeams.GetCount(), 3);
    EXPECT_EQ(Team(3)->country, 3);
}

TEST_F(TechTeamTest, TeamBlockRoundTripsAndRefusesATakenId)
{
    CTechTeam team;
    team.SetId(CObjectId(kKindTechTeam, 77));
    team.SetName("Works");
    team.skill = 12.5f;
    team.researchTypes[0] = team.researchTypes[60] = 1;
    team.startYear = 1937;
    team.endYear = 1950;
    const std::string text = qvtest::PrintedPair("tech_team", team.Write());
    EXPECT_NE(text.find("rt_user_12"), std::string::npos);
    // Gives up id 77 so that the block read below can take it; otherwise the first read would
    // already meet a conflict.
    team.Unregister();

    qvtest::WriteFile("team.txt", text + "tech_team = { dormant = yes id = { type = 10 id = 77 } colour = red }\n");
    CStatementReader reader("team.txt", "r");
    // The test never gives the team a country, so the 3 found after reading comes from the reader.
    reader.currentCountry = 3;
    // ReadStatement has to take the key first; LoadFromScript then reads the block that belongs to
    // it.
    ASSERT_EQ(reader.ReadStatement(), 1);
    CTechTeam read;
    EXPECT_EQ(read.LoadFromScript(reader), 0);
    EXPECT_EQ(read.country, 3);
    EXPECT_FLOAT_EQ(read.skill, 12.5f);  // a saved skill is not clamped
    EXPECT_EQ(qvtest::PrintedPair("tech_team", read.Write()), text);

    // The taken id is reported and not shared; the dormant flag came before any id.
    ASSERT_EQ(reader.ReadStatement(), 1);
    CTechTeam second;
    EXPECT_EQ(second.LoadFromScript(reader), -2);
    EXPECT_TRUE(GlobalData.GetDormantTeams()->Contains(kNullId));
    // The registry still leads to the first team, so the refused one has not replaced it.
    EXPECT_EQ(FindDynamicObject(CObjectId(kKindTechTeam, 77)), &read);
    EXPECT_EQ(ExternalErrorCount, 2);  // the conflict and the unknown key
    EXPECT_NE(qvtest::ReadFile("savedebug.txt").find("Tech Team ID conflict (type = 10 id =77)"), std::string::npos);
}

}  // namespace
