// Leaders: experience, skill, ranks, traits, both blocks and the table; the leader files and the
// hand-out of ministers and leaders at game start.
#include <gtest/gtest.h>

#include <string>

#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "database/Minister.h"
#include "engine/GameTimer.h"
#include "platform/Random.h"
#include "support/ScriptBlock.h"
#include "units/Leader.h"

namespace {

// Writes text as the value of one statement to in.txt, steps the reader past the statement's head
// and hands it to read, whose result comes back. Each call overwrites the file, and the reader
// lives no longer than the call. country becomes the reader's current country, which is where a
// leader block that names no country gets its tag.
template <typename F>
int32_t ReadLeaderScript(const std::string& text, uint32_t country, F read)
{
    qvtest::WriteFile("in.txt", "block = " + text + "\n");
    CStatementReader reader("in.txt", "r");
    reader.currentCountry = country;
    EXPECT_EQ(1, reader.ReadStatement());
    return read(reader);
}

std::string Printed(CScriptNode* node) { return qvtest::Flat(qvtest::PrintedPair("leader", node), true); }

// Fixture for code that works on globals: the object registries, the game timer, the country
// table, the constants and the pools in GlobalData. SetUp fixes the date at 1941, which the rank
// years and the ministers' end years below are measured against, and TearDown puts the globals
// back for the next test.
class LeaderTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        qvtest::StartValidatedLogs();
        ResetObjectRegistries(CObjectId(), 0);
        GameTimer = new CGameTimer;
        GameTimer->date = CGameDate(0, 0, 0, 1941);
    }
    void TearDown() override
    {
        // The countries' lists only point at the pool's leaders.
        for (CCountry* country : CountryTable)
            if (country)
                country->leaders.RemoveAll();
        // Frees the leaders themselves, so one that has left the pool must be put back before a
        // test ends or it is never deleted.
        GlobalData.leaders.DeleteAll();
        GlobalData.ministers.DeleteAll();
        // The loop variable is a reference so that the table's own slots become null; with a copy,
        // the next test would find dangling pointers.
        for (CCountry*& country : CountryTable) {
            delete country;
            country = nullptr;
        }
        GameConstants = CGameConstants();
        delete GameTimer;
        GameTimer = nullptr;
        // Comes after the deletes, so the registries outlive the objects whose ids they hold.
        FreeObjectRegistries();
        qvtest::EndValidatedLogs();
        qvtest::TempDirTest::TearDown();
    }
};

TEST_F(LeaderTest, ExperienceSkillRanksAndTraits)
{
    CLeader a;
    a.skill = 3;
    a.max_skill = 5;
    a.experience = 79.0f;
    a.GainExperience(1.0f);
    EXPECT_NEAR(a.experience, 80.8f, 1e-4f);
    EXPECT_EQ(a.skill, 4);

    // At rank 0 the same gain of 1 adds 0.18, a tenth of the 1.8 above. 79.18 stays short of the
    // 80 where skill 4 begins, so the skill does not move.
    CLeader high;
    high.skill = 3;
    high.max_skill = 5;
    high.rank = 0;
    high.experience = 79.0f;
    high.GainExperience(1.0f);
    EXPECT_NEAR(high.experience, 79.18f, 1e-4f);
    EXPECT_EQ(high.skill, 3);

    CLeader clamp;
    // SetSkill holds the level within 0 to 10 and moves experience to the start of that level, 600
    // for level 10.
    clamp.SetSkill(12);
    EXPECT_EQ(clamp.skill, 10);
    EXPECT_EQ(clamp.experience, 600.0f);
    clamp.SetSkill(-1);
    EXPECT_EQ(clamp.skill, 0);

    // A quarter of the way from 80 to 120 stays a quarter of the way from 40 to 80.
    CLeader promoted;
    promoted.rank = 2;
    promoted.max_skill = 6;
    // SetSkill overwrites experience, so the 90 has to be set after it. Promotion lowers the rank
    // number and costs one skill level: (90 - 80) / 40 is 0.25, and 40 + 0.25 * 40 gives the 50
    // expected below.
    promoted.SetSkill(4);
    promoted.experience = 90.0f;
    promoted.Promote(false);
    EXPECT_EQ(promoted.rank, 1);
    EXPECT_EQ(promoted.skill, 3);
    EXPECT_NEAR(promoted.experience, 50.0f, 1e-4f);
    CLeader top;
    // Rank 0 is the highest, so there is nothing left to promote to and the number must not go
    // negative.
    top.rank = 0;
    top.Promote(false);
    EXPECT_EQ(top.rank, 0);

    // In 1941 the years 1936, 1939, 1941, 1945 of ranks 3..0 give rank 1.
    CLeader byYear;
    // The array is indexed by rank, so the latest year stands first. A year equal to the current
    // one counts as reached.
    const int32_t years[4] = {1945, 1941, 1939, 1936};
    std::copy(years, years + 4, byYear.rank_year);
    byYear.UpdateRankByYear();
    EXPECT_EQ(byYear.rank, 1);

    // One draw of the game's generator; the first weight that takes the draw below 0 wins.
    plat::SeedRandom(7);
    // The draw is taken once to learn its value, then the same seed is set again so that
    // PickWeightedIndex meets the same number.
    const int32_t draw = plat::Random() % 100;
    plat::SeedRandom(7);
    // With a draw of 42 the first weight leaves 42 - 42 = 0, which is not below 0, and the second
    // leaves -1, so index 1 wins. This holds for a draw of 0 too.
    const int32_t weights[6] = {draw, 1, 0, 0, 0, 0};
    EXPECT_EQ(PickWeightedIndex(weights), 1);
    // Zero weights never take the draw below 0, so the answer falls back to index 0.
    const int32_t none[6] = {0, 0, 0, 0, 0, 0};
    EXPECT_EQ(PickWeightedIndex(none), 0);

    EXPECT_EQ(TraitFromToken(LookupKeywordId("banana")), 13);
    EXPECT_EQ(TraitToToken(40), LookupKeywordId("engineer"));
}

TEST_F(LeaderTest, FullBlockShortFormAndTable)
{
    CountryTable[3] = new CCountry(3);
    CLeader leader(CObjectId(kKindLeader, 501));
    leader.name = "Hans Muster";
    leader.countryId = 3;
    leader.tagCountryId = 3;
    leader.category = 2;
    leader.rank = 1;
    const int32_t years[4] = {1940, 1938, 1936, 1930};
    std::copy(years, years + 4, leader.rank_year);
    leader.max_skill = 5;
    leader.SetSkill(2);
    // Traits are kept as bits: 0 and 7 give 1 + 128 = 129, the number in the short form, while the
    // full block spells them out as words.
    leader.AddTrait(0, false);
    leader.AddTrait(7, false);
    const std::string golden =
        "leader = { id = { type = 6 id = 501 } name = \"Hans Muster\" picture = \"gfx\\interface\\pics\\unknown.bmp\" "
        "category = commander rank = 1 y = 1930 y = 1936 y = 1938 y = 1940 max_skill = 5 skill = 2 "
        "trait = logistics_wizard trait = panzer_leader }";
    const std::string first = Printed(leader.Write());
    EXPECT_EQ(first, golden);
    EXPECT_EQ(Printed(leader.WriteChanges()), "leader = { id = { type = 6 id = 501 } rank = 1 skill = 2 trait = 129 }");

    // Written, read into a fresh leader of another id, written again: the same block.
    leader.Unregister();
    CLeader copy;
    // Cuts off the leading "leader =", because ReadLeaderScript puts its own key before the block.
    const std::string body = first.substr(first.find('{'));
    ASSERT_EQ(ReadLeaderScript(body, 3, [&](CStatementReader& r) { return copy.LoadFromScript(r); }), 0);
    EXPECT_EQ(Printed(copy.Write()), golden);
    EXPECT_EQ(copy.category, 2);
    EXPECT_EQ(copy.tagCountryId, 3);
    EXPECT_EQ(copy.GetCountry(), CountryTable[3]);

    // Three years leave rank 0's year; an id that exists sends the values there and answers -3.
    CLeader three;
    // The y entries fill the ranks from 3 downwards, so 1931 goes to rank 3 and 1933 to rank 1,
    // while rank 0 keeps 3000. Experience 50 lies below the 80 where skill 4 starts and ends up as
    // 80. Without an id in the block the leader has one of the dynamic kind.
    ASSERT_EQ(ReadLeaderScript("{ name = \"T\" y = 1931 y = 1932 y = 1933 skill = 4 experience = 50 }", 3,
                               [&](CStatementReader& r) { return three.LoadFromScript(r); }),
              0);
    EXPECT_EQ(three.rank_year[3], 1931);
    EXPECT_EQ(three.rank_year[1], 1933);
    EXPECT_EQ(three.rank_year[0], 3000);
    EXPECT_EQ(three.experience, 80.0f);
    EXPECT_EQ(three.GetId().kind, kKindDynamicBase);

    LeaderTable table;
    // Id 501 now belongs to copy, so the first entry changes that leader's name and skill and adds
    // nothing to the table. The one leader counted is the new one from the historicalleader entry.
    ASSERT_EQ(ReadLeaderScript("{ leader = { id = { type = 6 id = 501 } name = \"Renamed\" skill = 6 y = 1901 } "
                               "historicalleader = { name = \"New\" } }",
                               3, [&](CStatementReader& r) { return table.Read(r); }),
              0);
    EXPECT_EQ(table.GetCount(), 1);
    EXPECT_EQ(copy.name, "Renamed");
    EXPECT_EQ(copy.skill, 6);
    EXPECT_EQ(copy.rank_year[3], 1930);  // the year went to the discarded object
    ASSERT_NE(table.FindByName("New"), nullptr);

    // A picture or location a file may not name is refused, reported and repaired.
    const int32_t errors = ExternalErrorCount;
    EXPECT_FALSE(copy.SetPicture("..\\..\\secret.bmp"));
    EXPECT_FALSE(copy.SetPicture("C:\\x.bmp"));
    EXPECT_EQ(copy.picture, "gfx\\interface\\pics\\unknown.bmp");
    EXPECT_EQ(ExternalErrorCount, errors + 2);
}

TEST_F(LeaderTest, LeaderFilesAndHandOut)
{
    const std::string header =
        "Name;ID;Country;R3;R2;R1;R0;Ideal;Max;Traits;Skill;Exp;Loyalty;Type;Picture;Start;End;Retire\n";
    // The rank years fall from R3 to R0 and the type is 7. The row is reported three times, yet
    // the leader is still made, with category 0 in place of the 7.
    qvtest::WriteFile("decreasing.csv", header + "Back;901;GER;1942;1941;1940;1939;3;3;0;1;0;100;7;;1930;1970;1970\n");
    const int32_t before = ExternalErrorCount;
    ReadLeaderFile("decreasing.csv", -1);
    EXPECT_EQ(ExternalErrorCount, before + 3);
    CLeader* back = FindLeaderById(CObjectId(kKindLeader, 901));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->category, 0);  // 7 is no category
    EXPECT_EQ(back->countryId, 3);

    qvtest::WriteFile("mixed.csv", header + "Chinese;902;CHI;1930;1936;1939;1941;3;3;0;1;0;100;1;;1930;1970;1970\n" +
                                       "Polish;903;POL;1930;1936;1939;1941;3;3;0;1;0;100;1;;1930;1970;1970\n");
    // The second argument limits the file to one country: 12 takes the CHI row and skips the POL
    // row, whereas the -1 above let the GER row in.
    ReadLeaderFile("mixed.csv", 12);
    EXPECT_NE(FindLeaderById(CObjectId(kKindLeader, 902)), nullptr);
    EXPECT_EQ(FindLeaderById(CObjectId(kKindLeader, 903)), nullptr);
    // The years 1930 to 1941 have all been reached by 1941, so the leader starts at the highest
    // rank.
    EXPECT_EQ(FindLeaderById(CObjectId(kKindLeader, 902))->rank, 0);

    // A dormant known leader only loses the flag.
    back->dormant = 1;
    back->name = "Kept";
    ValidationSwitch = false;
    // Id 901 is already known, so reading the row again neither replaces the name nor adds a
    // second leader to the pool.
    ReadLeaderFile("decreasing.csv", -1);
    EXPECT_EQ(back->dormant, 0);
    EXPECT_EQ(back->name, "Kept");
    EXPECT_EQ(GlobalData.leaders.GetCount(), 2);

    // The hand-out: a fitting leader goes to its country, an unfit one is excluded.
    CountryTable[3] = new CCountry(3);
    CountryTable[12] = new CCountry(12);
    GlobalData.endDate = CGameDate(0, 0, 0, 1948);
    auto* late = new CLeader(CObjectId(kKindLeader, 904));
    late->countryId = 12;
    // A start in 1950 lies after the end date of 1948, which makes this leader unfit. It stays in
    // the pool, so TearDown frees it.
    late->startyear = 1950;
    GlobalData.leaders.AddTail(late);
    GlobalData.DistributeLeadersOfCountry(12);
    EXPECT_TRUE(CountryTable[12]->leaders.Contains(FindLeaderById(CObjectId(kKindLeader, 902))));
    EXPECT_FALSE(CountryTable[12]->leaders.Contains(late));
    EXPECT_TRUE(late->IsExcluded());
    EXPECT_TRUE(GlobalData.leaders.Contains(late));
    EXPECT_FALSE(GlobalData.leaders.Contains(FindLeaderById(CObjectId(kKindLeader, 902))));
    GlobalData.DistributeLeaders();
    EXPECT_TRUE(CountryTable[3]->leaders.Contains(back));
    EXPECT_EQ(back->GetCountry(), CountryTable[3]);
    // Handing out again must not list a leader twice: country 3 still has one.
    GlobalData.DistributeLeaders();
    EXPECT_EQ(CountryTable[3]->leaders.GetCount(), 1);
    // The one that left the pool belongs to nobody's list now but its country's.
    GlobalData.leaders.AddTail(FindLeaderById(CObjectId(kKindLeader, 902)));

    // Ministers: with the end-year switch on, one ending this year is deleted.
    GameConstants.mod.on[33] = 1;
    auto* ending = new CMinister();
    ending->country = 3;
    ending->end_year = 1941;
    auto* staying = new CMinister();
    staying->country = 3;
    staying->start_year = 1947;
    GlobalData.ministers.AddTail(ending);
    GlobalData.ministers.AddTail(staying);
    // Receives pointers to the ministers handed out. The one that stays is still in the pool and
    // is freed from there; ending must not be touched after the call.
    CLinkedList<CMinister*> handed;
    GlobalData.DistributeMinisters(3, handed);
    EXPECT_EQ(handed.GetCount(), 1);
    EXPECT_TRUE(handed.Contains(staying));
    EXPECT_EQ(GlobalData.ministers.GetCount(), 1);
}

}  // namespace

TEST_F(LeaderTest, CommandLimitByCategoryAndRank)
{
    // Every constant holds its own index, so the limit returned tells which entry was read.
    for (int i = 38; i <= 49; ++i)
        GameConstants.combat.integer[i] = i;
    struct Case {
        int32_t category, rank, limit;
    };
    // Each category has four entries, one per rank: category 0 starts at 38, category 2 at 42 and
    // category 1 at 46. A rank above 3 counts as 3, so category 2 with rank 25 gives 42 + 3 = 45.
    // Category 3 and a negative rank have no entry and give 1.
    for (const Case& c : {Case{0, 0, 38}, Case{0, 3, 41}, Case{0, 25, 41}, Case{2, 1, 43}, Case{2, 25, 45},
                          Case{1, 2, 48}, Case{1, 4, 49}, Case{3, 0, 1}, Case{0, -1, 1}}) {
        CLeader l;
        l.category = c.category;
        l.rank = c.rank;
        EXPECT_EQ(l.GetCommandLimit(), c.limit) << c.category << " " << c.rank;
    }
    GameConstants = CGameConstants();
}
