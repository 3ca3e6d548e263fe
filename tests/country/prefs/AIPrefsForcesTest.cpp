// The force sections of the AI preferences over a small unit database: the military mix and its
// sum check, the upgrade flags, and the air missions with their task force types.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>

#include "AIPrefsFixture.h"

namespace {

// Reads `military`, `upgrade` and `air_marshal` blocks from text and checks the fields they fill,
// the debug log, the error count and the text written back. The preferences are built inside the
// test bodies, after the fixture has set up 31 division types and three brigade types, because the
// flags and shares under test are indexed by those types. The log and the error counter are shared
// by all reads, so the table of mixes clears them with FreshLog before each case.
class AIPrefsForcesTest : public qvtest::AIPrefsFixture {
protected:
    // Prints this one section alone, so the expected text does not depend on the rest of the
    // preferences.
    static std::string Military(CAIPrefs& prefs) { return Printed("military", prefs.military.Write()); }
};

TEST_F(AIPrefsForcesTest, TheMilitaryMixSumsToExactlyAHundred)
{
    // An empty log means no error at all; a null log means one error whose text is not compared.
    // In the logged lines the first bracket is the type's own share and the second the running
    // sum, and types with a share of 0 are not listed. Last case: 0.5 + 0.75 + 99.5 + 0.5 =
    // 101.25, so two whole steps come off motorized, the first type that holds at least 1; the
    // remaining 99.25 is topped up with 0.75 on infantry, giving 1.25.
    const struct {
        const char* name;
        const char* block;
        const char* log;
        float infantry, cavalry, armor;
    } cases[] = {
        {"exactly 100", "infantry = 50 armor = 50", "", 50, 0, 50},
        {"120: cut from the lowest type", "infantry = 60 armor = 60",
         "\tERROR : Wrong sum [120.0000] [should be exactly 100] for unit types in 'military' section in test.ai, "
         "line ~ 1\n"
         "\t[60.0000][60.0000] : Infantry\n"
         "\t[60.0000][120.0000] : Armor\n",
         40, 0, 60},
        {"1: topped up on infantry", "infantry = 0.5 cavalry = 0.5",
         "\tERROR : Wrong sum [1.0000] [should be exactly 100] for unit types in 'military' section in test.ai, "
         "line ~ 1\n"
         "\t\t[0.5000][0.5000] : Infantry\n"
         "\t\t[0.5000][1.0000] : Cavalry\n",
         99.5f, 0.5f, 0},
        {"cut past the first type", "infantry = 2.5 cavalry = 110",
         "\tERROR : Wrong sum [112.5000] [should be exactly 100] for unit types in 'military' section in test.ai, "
         "line ~ 1\n"
         "\t[2.5000][2.5000] : Infantry\n"
         "\t[110.0000][112.5000] : Cavalry\n",
         // 13 steps: two from infantry, eleven from cavalry; 99.5 is then topped up on infantry.
         1.0f, 99, 0},
        {"a share that is no number: read as 0 and reported", "infantry = 100 armor = 1e999",
         "\tERROR : (Number out of range, read as 0) '1e999' Line = 1 file = test.ai\n", 100, 0, 0},
        // The f32 sum of these overflows; the whole percents still end on armor's last 100.
        {"a sum past the f32 range", "infantry = 3e38 armor = 3e38", nullptr, 0, 0, 100},
        {"cut from a later type, then topped up", "infantry = 0.5 cavalry = 0.75 armor = 0.5 motorized = 99.5",
         nullptr, 1.25f, 0.75f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FreshLog();
        // Fresh defaults for each case: cavalry starts at 5 and still has to end at 0 where the
        // block leaves it out, because naming a division type empties the other shares.
        CAIPrefs prefs;
        ReadText(prefs, std::string("military = { ") + c.block + " }");
        // A null pointer must not reach the comparison with a std::string, so the text check is
        // skipped for it.
        if (c.log) {
            EXPECT_EQ(c.log, DebugLog());
        }
        // The condition groups as (no text given, or text not empty) ? 1 : 0, and the null test
        // comes first so that log[0] is never read through a null pointer. A wrong sum counts as
        // one error however many lines it logs.
        EXPECT_EQ(!c.log || c.log[0] ? 1 : 0, ExternalErrorCount);
        // The indices follow the order of the names in the fixture: 0 infantry, 1 cavalry, 5
        // armor.
        EXPECT_FLOAT_EQ(c.infantry, prefs.military.division_shares[0]);
        EXPECT_FLOAT_EQ(c.cavalry, prefs.military.division_shares[1]);
        EXPECT_FLOAT_EQ(c.armor, prefs.military.division_shares[5]);
    }
}

TEST_F(AIPrefsForcesTest, AHugeShareEndsQuicklyAtTheExactResult)
{
    // Near 1e9 neighbouring f32 values are 64 apart, so 1e9 - 1 rounds back to 1e9: taking single
    // percents off the f32 share would make no progress. The time limit also rules out counting
    // down step by step for long.
    CAIPrefs prefs;
    const auto start = std::chrono::steady_clock::now();
    ReadText(prefs, "military = { infantry = 1e9 }");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_FLOAT_EQ(100.0f, prefs.military.division_shares[0]);
    EXPECT_NE(std::string::npos, DebugLog().find("Wrong sum [1000000000.0000]"));
}

TEST_F(AIPrefsForcesTest, TheMilitaryBlockIsWrittenForEveryLoadedType)
{
    CAIPrefs prefs;
    const std::string written = Military(prefs);
    // Compared only up to marine, then again from destroyer on; the types between are not pinned
    // here. Whole numbers print without decimals, others with four.
    EXPECT_EQ("military = { relative_build_scheme = yes max_batch_peace = 800 max_batch_war = 500 "
              "max_batch_home_front = 190 extra_convoys_war = 0.0500 extra_convoys_peace = 0.0500 infantry = 30 "
              "cavalry = 5 motorized = 10 mechanized = 5 light_armor = 0 armor = 10 paratrooper = 0",
              written.substr(0, written.find(" marine")));
    // The brigade chances follow the last division type, transport; brigade type 0, none, has no
    // key in the text.
    EXPECT_NE(std::string::npos, written.find("destroyer = 5 carrier = 0 escort_carrier = 0 submarine = 5 "
                                              "nuclear_submarine = 0 transport = 8 artillery = 15 sp_artillery = 5 }"))
        << written;
    // Naming a brigade type empties the other chances; the division shares stay.
    ReadText(prefs, "military = { max_batch_war = 300 artillery = 2 hovercraft = 3 }");
    EXPECT_EQ(300, prefs.military.max_batch_war);
    EXPECT_FLOAT_EQ(0.0f, prefs.military.brigade_chances[2]);
    EXPECT_FLOAT_EQ(2.0f, prefs.military.brigade_chances[1]);
    EXPECT_FLOAT_EQ(30.0f, prefs.military.division_shares[0]);
    // The exact log also shows that brigade chances take no part in the sum check: 2 for artillery
    // raises no wrong sum.
    EXPECT_EQ("\tERROR : Unknown type [hovercraft] in military section in test.ai, line 1\n", DebugLog());
    EXPECT_EQ(1, ExternalErrorCount);
}

TEST_F(AIPrefsForcesTest, UpgradeFlagsStartAllowedAndAreNeverWritten)
{
    CAIPrefs prefs;
    for (int32_t t = 0; t < 6; ++t)
        EXPECT_EQ(1, prefs.upgrade.division_upgrades[t]) << t;
    // Types 0 to 30 are loaded, so 30 is the last allowed one and 31 the first beyond the count;
    // for brigades the same edge lies between 2 and 3. These numbers must move with the fixture's
    // counts.
    EXPECT_EQ(1, prefs.upgrade.division_upgrades[30]);
    EXPECT_EQ(0, prefs.upgrade.division_upgrades[31]);
    EXPECT_EQ(1, prefs.upgrade.brigade_upgrades[2]);
    EXPECT_EQ(0, prefs.upgrade.brigade_upgrades[3]);
    ReadText(prefs, "upgrade = { armor = no artillery = no ufo = yes }");
    EXPECT_EQ(0, prefs.upgrade.division_upgrades[5]);
    // Unlike the military mix, naming one type here leaves the flags of the others as they were.
    EXPECT_EQ(1, prefs.upgrade.division_upgrades[4]);
    EXPECT_EQ(0, prefs.upgrade.brigade_upgrades[1]);
    EXPECT_EQ("\tERROR : Unknown type [ufo] in upgrade section in test.ai, line 1\n", DebugLog());
    EXPECT_EQ(std::string::npos, Printed(prefs).find("upgrade"));
    // The flags belong to the object: the `no` read into the first preferences does not reach new
    // ones.
    CAIPrefs again;
    EXPECT_EQ(1, again.upgrade.division_upgrades[5]);
}

TEST_F(AIPrefsForcesTest, AirMissionsAndTheirTaskForceTypes)
{
    // The read stamps change_date from the game clock, so the clock has to exist and stand still
    // before the text is read.
    qvtest::StartStoppedClock();
    CAIPrefs prefs;
    EXPECT_EQ(6, prefs.air_marshal.types.GetCount());
    const std::string longName(80, 'n');
    ReadText(prefs,
             "air_marshal = { min_mission_strength_org = 0.35 inderdictiondesirability = 7\n"
             "taskforcetype = { name = \"Escorts\" name = \"" + longName + "\" idle = yes rebase = 1 rangeweight = 4 "
             "rangeweight = 5 }\n"
             "taskforcetype = { name = Lift air_supply = yes }\n"
             "}\n");
    const CAIAirMarshalPrefs& air = prefs.air_marshal;
    // The fraction is held as a percentage, 0.35 as 35, and written as 0.3500 again, so the round
    // trip below does not scale it twice.
    EXPECT_FLOAT_EQ(35.0f, air.min_mission_strength_org);
    EXPECT_FLOAT_EQ(7.0f, air.inderdictiondesirability);
    // Naming task force types replaces the six default ones instead of adding to them.
    ASSERT_EQ(2, air.types.GetCount());
    const CAIMissionTypePrefs* first = air.types.head->value;
    // The second name, 80 letters long, leaves the first in place, whereas the second rangeweight
    // wins.
    EXPECT_STREQ("Escorts", first->GetName());
    EXPECT_FLOAT_EQ(5.0f, first->rangeweight);
    EXPECT_TRUE(first->AllowsPlanType(68));
    EXPECT_FALSE(first->AllowsPlanType(69));
    EXPECT_FALSE(first->AllowsPlanType(77));
    EXPECT_STREQ("Lift", air.types.tail->value->GetName());
    EXPECT_TRUE(air.types.tail->value->AllowsPlanType(83));
    EXPECT_EQ(GameTimer->date.TotalHours(), air.change_date.TotalHours());
    EXPECT_EQ(1936, air.change_date.year);
    EXPECT_EQ("", DebugLog()) << "a repeated key of a task force type is not reported";
    const std::string printed = Printed("air_marshal", prefs.air_marshal.Write());
    EXPECT_NE(std::string::npos, printed.find("min_mission_strength_org = 0.3500 taskforcetype = { name = \"Escorts\" "
                                              "desiredratio = 0 rangeweight = 5"))
        << printed;
    EXPECT_EQ(Printed(prefs), RoundTrip(prefs));

    // A section without task force types keeps them; the nuclear strike has no key.
    ReadText(prefs, "air_marshal = { convoyraiddesirability = 2 taskforcetype = { nuke_strike = yes } }");
    EXPECT_NE(std::string::npos, DebugLog().find("(ai-prefs : Unexpected field) 'nuke_strike = yes'"));
    ASSERT_EQ(1, prefs.air_marshal.types.GetCount());
    EXPECT_FALSE(prefs.air_marshal.types.head->value->AllowsPlanType(77));
    qvtest::EndStoppedClock();
}

TEST_F(AIPrefsForcesTest, ATaskForceTypeScoresADivisionInItsOwnOrder)
{
    CAIPrefs prefs;
    const CAIMissionTypePrefs* superiority = prefs.air_marshal.types.head->value;
    CCombatValues v;
    v.air_attack = 3.0f;
    v.transport_capacity = 0.5f;
    v.air_vulnerability = 2.0f;
    // 3 x 2000 + 8 x 10 - 0.5 x 1000000 - 2 x 1.
    EXPECT_FLOAT_EQ(-493922.0f, superiority->Score(v, 8.0f, 123.0f));
    // Speeds 0 and 99 must give the same score, because the superiority defaults put no weight on
    // speed.
    EXPECT_EQ(superiority->Score(v, 8.0f, 0.0f), superiority->Score(v, 8.0f, 99.0f)) << "speed counts for nothing";

    // The air attack and the range are added before the hard attack takes the air attack away
    // again: in f32 the 4 of the range is lost next to 1e8.
    ReadText(prefs, "air_marshal = { taskforcetype = { name = Test airkillpowerweight = 1 rangeweight = 1 "
                    "hardkillpowerweight = -1 } }");
    // The read has replaced the default types, so the head is fetched anew and the earlier pointer
    // is not used again.
    const CAIMissionTypePrefs* test = prefs.air_marshal.types.head->value;
    CCombatValues big;
    big.air_attack = 1e8f;
    big.hard_attack = 1e8f;
    // Near 1e8 f32 values are 8 apart, so 1e8 + 4 rounds back to 1e8 and taking 1e8 away leaves 0.
    // Adding the range last would give 4, hence the exact comparison.
    EXPECT_EQ(0.0f, test->Score(big, 4.0f, 0.0f));
    CAIMissionTypePrefs unnamed;
    EXPECT_EQ(0.0f, unnamed.Score(big, 4.0f, 0.0f)) << "a type without weights scores every division 0";
}

}  // namespace
