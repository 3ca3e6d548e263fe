/*
 * Runs the whole load of db/misc.txt, from text through the raw blocks in GlobalData.misc to the
 * derived GameConstants. Each test writes a small file in a temporary folder, loads it and looks
 * at the raw values, the derived ones, the error count or the log. All of these are globals, so
 * the fixture resets or saves them before a test and puts them back afterwards. The last test
 * loads the sample world instead and checks that its figures can be used by the game.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "core/Log.h"
#include "database/Difficulty.h"
#include "database/GlobalData.h"
#include "support/TempDir.h"

namespace {

/** A section list of `count` numbers: zero except the given positions. */
std::string List(const char* section, int count, std::initializer_list<std::pair<int, const char*>> values,
                 bool commas = false)
{
    // The list is always written at full length, which keeps the short-section warning out of
    // tests that are about something else.
    std::string out = std::string(section) + " = {";
    for (int p = 0; p < count; ++p) {
        const char* v = "0";
        for (auto& pv : values)
            if (pv.first == p)
                v = pv.second;
        // The first number gets only a space; a comma there would put a separator before any
        // value.
        out += (p && commas) ? ", " : " ";
        out += v;
    }
    return out + " }\n";
}

// Keeps copies of the GlobalData figures that the load sets beside the constants. A new figure set
// by the load needs a member here and a line in both SetUp and TearDown, or its value leaks into
// later tests.
class MiscLoaderTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        GameConstants = CGameConstants();
        // The raw blocks have to start at zero, because a list replaces only the positions it
        // gives and older values would otherwise show through.
        std::memset(&GlobalData.misc, 0, sizeof GlobalData.misc);
        ValidationSwitch = true;
        // Tests compare the error count with exact numbers, so each has to begin from 0.
        ExternalErrorCount = 0;
        std::memcpy(initial_, GlobalData.mission_initial_values, sizeof initial_);
        std::memcpy(reference_, GlobalData.mission_reference_values, sizeof reference_);
        noOil_ = GlobalData.no_oil_movement_factor;
        delay_ = GlobalData.send_delay_days;
        transfer_ = GlobalData.node_transfer_interval;
        slots_ = GlobalData.research_slot_limit;
        brigades_ = GlobalData.brigade_modifier_mode;
    }
    void TearDown() override
    {
        ValidationSwitch = false;
        ExternalErrorCount = 0;
        GameConstants = CGameConstants();
        std::memset(&GlobalData.misc, 0, sizeof GlobalData.misc);
        // What the load sets beside the constants goes back for the tests that follow.
        std::memcpy(GlobalData.mission_initial_values, initial_, sizeof initial_);
        std::memcpy(GlobalData.mission_reference_values, reference_, sizeof reference_);
        GlobalData.no_oil_movement_factor = noOil_;
        GlobalData.send_delay_days = delay_;
        GlobalData.node_transfer_interval = transfer_;
        GlobalData.research_slot_limit = slots_;
        GlobalData.brigade_modifier_mode = brigades_;
        qvtest::TempDirTest::TearDown();
    }
    float initial_[kMissionValueCount] = {}, reference_[kMissionValueCount] = {};
    float noOil_ = 1.0f;
    int32_t delay_ = 0, transfer_ = 0, slots_ = 0, brigades_ = 0;
    // Can be called several times in one test: the file is replaced, but neither GameConstants nor
    // the error count is reset here.
    void Load(const std::string& text)
    {
        qvtest::WriteFile("db/misc.txt", text);
        GlobalData.LoadMiscConstants();
    }
};

TEST_F(MiscLoaderTest, ExamplesReadTheSameWithAndWithoutCommas)
{
    for (bool commas : {false, true}) {
        // Without this reset the pass with commas could succeed on results left by the pass
        // without them.
        GameConstants = CGameConstants();
        Load(List("combat", 263, {{54, "42.9"}, {52, "-2.5"}}, commas) +
             List("research", 15, {{7, "80"}, {8, "60"}}, commas) + List("ai", 37, {{7, "-0.2"}, {24, "-1"}}, commas) +
             List("mod", 51, {{5, "-3"}}, commas) + List("trade", 25, {{21, "-4"}}, commas) +
             List("map", 5, {{0, "3"}, {1, "12000"}}, commas));
        EXPECT_EQ(GameConstants.combat.integer[54], 42) << commas;
        EXPECT_EQ(GameConstants.combat.integer[52], -2) << commas;
        EXPECT_EQ(GameConstants.research.integer[7], 50) << commas;
        // The limit comes from the derived position 7: 80 is first capped at 50, and then 60 is
        // lowered to that 50.
        EXPECT_EQ(GameConstants.research.integer[8], 50) << commas;
        EXPECT_EQ(GameConstants.research.on[5], 1) << commas;
        EXPECT_EQ(GameConstants.ai.value[7], 1.0f) << commas;
        EXPECT_EQ(GameConstants.ai.integer[24], 10000000) << commas;
        EXPECT_EQ(GameConstants.mod.integer[5], 3) << commas;
        EXPECT_EQ(GameConstants.mod.on[5], 0) << commas;
        EXPECT_EQ(GameConstants.trade.value[21], 4.0f) << commas;
        EXPECT_EQ(GameConstants.trade.on[21], 1) << commas;
        EXPECT_EQ(GameConstants.map.integer[1], 10000) << commas;
        // The raw block keeps 42.9 as read; only the derived integer is cut to 42.
        EXPECT_EQ(GlobalData.misc.combat[54], 42.9f) << commas;
    }
    EXPECT_EQ(ExternalErrorCount, 0);
}

TEST_F(MiscLoaderTest, RepeatedSectionOverwritesOnlyItsLength)
{
    // The second list has two values, so it replaces positions 0 and 1 and leaves the 3 and 4 of
    // the first list in place.
    Load("economy = { 1 2 3 4 }\neconomy = { 9 8 }\n");
    EXPECT_EQ(GlobalData.misc.economy[0], 9.0f);
    EXPECT_EQ(GlobalData.misc.economy[1], 8.0f);
    EXPECT_EQ(GlobalData.misc.economy[2], 3.0f);
    EXPECT_EQ(GlobalData.misc.economy[3], 4.0f);
}

TEST_F(MiscLoaderTest, MissingSectionKeepsDefaultsAndLongListNeverSpills)
{
    std::string longDiplomacy = "diplomacy = {";
    // Twenty values go into a section of 16, which leaves four that must be dropped and not
    // written past its end.
    for (int i = 0; i < 20; ++i)
        longDiplomacy += " 7";
    longDiplomacy += " }\n";
    Load(longDiplomacy + "combat = { 5 }\n");
    for (int p = 0; p < 16; ++p)
        EXPECT_EQ(GlobalData.misc.diplomacy[p], 7.0f);
    EXPECT_EQ(GlobalData.misc.combat[0], 5.0f);  // the four extra values did not reach combat
    EXPECT_EQ(GlobalData.misc.combat[1], 0.0f);
    EXPECT_EQ(ExternalErrorCount, 1);  // the surplus is reported
    // no trade section: position 19 keeps its built-in value, its switches stay off
    EXPECT_EQ(GameConstants.trade.value[19], 9999999.0f);
    EXPECT_EQ(GameConstants.trade.on[19], 0);
    EXPECT_EQ(GameConstants.trade.on2[19], 0);
    EXPECT_EQ(GameConstants.trade.integer[1], 0);
}

TEST_F(MiscLoaderTest, ShortAndEmptySectionsAreLoggedWithTheirCounts)
{
    detail::ResetLogState();
    // Covers a repeated section, an empty one, sections that are absent and a complete one. Combat
    // is reported with 3 values, neither the 2 of its first list nor the 5 of both together.
    Load("combat = { 5 6 }\neconomy = { }\ncombat = { 1 2 3 }\n" + List("map", 5, {}));
    const std::string log = qvtest::ReadFile("savedebug.txt");
    EXPECT_NE(log.find("WARNING : Section 'combat' of db\\misc.txt gives 3 of its 263 values; the others are 0."),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Section 'economy' of db\\misc.txt gives 0 of its 87 values"), std::string::npos);
    // A section that is absent from the text is reported like an empty one, with a count of 0.
    EXPECT_NE(log.find("Section 'country' of db\\misc.txt gives 0 of its 45 values"), std::string::npos);
    EXPECT_EQ(log.find("Section 'map'"), std::string::npos);
    EXPECT_EQ(GlobalData.misc.combat[3], 0.0f);
    EXPECT_EQ(ExternalErrorCount, 0);  // a warning, not an error of the file
}

TEST_F(MiscLoaderTest, TargetChanceSumOfHugeValuesIsClampedNotOverflowed)
{
    struct Case {
        const char *a, *b;
        int32_t sum;
        bool logged;
    };
    // The sum has to be limited at both ends. In the third pair -2147483648 is already INT32_MIN,
    // so adding -5 would overflow downward. The last pair shows that an ordinary sum, 30 + 12 =
    // 42, brings no message.
    const Case cases[] = {
        {"2147483648", "2147483648", INT32_MAX, true},
        {"2147483647", "1", INT32_MAX, true},
        {"-2147483648", "-5", INT32_MIN, true},
        {"30", "12", 42, false},
    };
    for (const Case& c : cases) {
        detail::ResetLogState();
        // The old log is deleted in each round, since a message left by an earlier pair would
        // satisfy the search and spoil the case that expects none.
        std::filesystem::remove("savedebug.txt");
        Load(List("combat", 263, {{155, c.a}, {156, c.b}}));
        EXPECT_EQ(GameConstants.combatTargetChanceSum, c.sum) << c.a << " " << c.b;
        const std::string log = qvtest::ReadFile("savedebug.txt");
        EXPECT_EQ(log.find("combat values 155 and 156 of db\\misc.txt sum to") != std::string::npos, c.logged)
            << c.a << " " << c.b << log;
    }
}

TEST_F(MiscLoaderTest, UnknownSectionIsReportedAndSkipped)
{
    // The unknown section holds a nested block and is followed by a stray closing brace. Skipping
    // has to match the inner braces and get past the extra one, so that country is still read and
    // only one error is counted.
    Load("weather = { 1 2 { 3 } 4 }\n}\ncountry = { 2.5 }\n");
    EXPECT_EQ(ExternalErrorCount, 1);
    EXPECT_EQ(GlobalData.misc.country[0], 2.5f);
}

TEST_F(MiscLoaderTest, TheGameDataFiguresComeFromTheirPositions)
{
    const CGlobalData& g = GlobalData;
    // The mission figures come in pairs of neighbouring positions, the initial value first and its
    // reference value next: 1 and 2, 11 and 12, 14 and 15, 17 and 18, 88 and 89. The other
    // sections give one figure or switch per position.
    Load(List("mission", 90,
              {{1, "0.5"}, {2, "2"}, {11, "0.6"}, {12, "3"}, {14, "0.7"}, {15, "0.25"}, {17, "0.8"}, {18, "0.125"},
               {88, "0.9"}, {89, "4"}}) +
         List("combat", 263, {{148, "1"}, {201, "2.5"}, {209, "1.5"}, {212, "-1"}, {214, "2"}}) +
         List("diplomacy", 16, {{0, "30.7"}, {14, "3"}, {15, "12"}}) + List("mod", 51, {{6, "10"}, {35, "1"}}) +
         List("research", 15, {{3, "4.5"}, {7, "5"}}) + List("economy", 87, {{83, "7.5"}}) +
         List("intelligence", 16, {{1, "45"}}) + List("ai", 37, {{19, "2"}, {25, "12.9"}, {28, "0.5"}}));
    // Slot n takes the first number of the nth pair here and the second number in the array below.
    // All ten differ, so a swapped position would show up.
    const float wantInitial[kMissionValueCount] = {0.5f, 0.6f, 0.7f, 0.8f, 0.9f};
    const float wantReference[kMissionValueCount] = {2.0f, 3.0f, 0.25f, 0.125f, 4.0f};
    for (int32_t slot = 0; slot < kMissionValueCount; ++slot) {
        EXPECT_EQ(g.mission_initial_values[slot], wantInitial[slot]) << slot;
        EXPECT_EQ(g.mission_reference_values[slot], wantReference[slot]) << slot;
    }
    EXPECT_EQ(g.no_oil_movement_factor, 1.5f);
    // Diplomacy position 0 is given as 30.7, and the whole number of days drops the fraction.
    EXPECT_EQ(g.send_delay_days, 30);
    EXPECT_EQ(g.node_transfer_interval, 10);
    EXPECT_EQ(g.research_slot_limit, 4) << "five slots, 0 to 4";
    EXPECT_EQ(g.brigade_modifier_mode, 4);
    // Positions the game reads as their own value, and the switches read in their stead.
    EXPECT_EQ(GameConstants.combat.value[201], 2.5f);
    EXPECT_EQ(GameConstants.economy.value[83], 7.5f);
    EXPECT_EQ(GameConstants.intelligence.value[1], 45.0f);
    EXPECT_EQ(GameConstants.diplomacy.value[14], 3.0f);
    EXPECT_EQ(GameConstants.diplomacy.integer[15], 12);
    EXPECT_EQ(GameConstants.combat.on[148], 1);
    // -1 leaves this switch off, whereas the 2 at position 214 turns on both of its switches.
    EXPECT_EQ(GameConstants.combat.on[212], 0);
    EXPECT_EQ(GameConstants.combat.on[214], 1);
    EXPECT_EQ(GameConstants.combat.on2[214], 1);
    EXPECT_EQ(GameConstants.mod.on[35], 1);
    EXPECT_EQ(GameConstants.ai.on[19], 1);
    EXPECT_EQ(GameConstants.ai.on2[19], 1);
    EXPECT_EQ(GameConstants.ai.integer[25], 12);
    EXPECT_EQ(GameConstants.ai.on[28], 0) << "on only at exactly 1";

}

TEST_F(MiscLoaderTest, MissingFileLeavesZeros)
{
    // No file is written first. The derivation still runs over the zeroed blocks, so the constants
    // get their rule results and not plain zeros.
    GlobalData.LoadMiscConstants();
    EXPECT_EQ(GameConstants.combat.integer[90], 1);  // integer + 1 of 0.0
    EXPECT_EQ(GameConstants.trade.value[19], 9999999.0f);
}

TEST_F(MiscLoaderTest, SampleWorldLoadsCleanly)
{
    // The loaders use paths relative to the working folder, so the sample is copied under the same
    // name, db, and the original is not touched.
    std::filesystem::copy(std::filesystem::path(QV_DATA_DIR) / "db", "db", std::filesystem::copy_options::recursive);
    GlobalData.LoadMiscConstants();
    LoadDifficultyTable();
    GlobalData.LoadResourceValues();
    EXPECT_EQ(ExternalErrorCount, 0);

    // every position is given
    std::string text = qvtest::ReadFile("db/misc.txt");
    for (int s = 0; s < kMiscSectionCount; ++s) {
        std::string name = std::string(MiscSectionName(static_cast<MiscSection>(s))) + " = {";
        // The search is for the exact text "name = {", so the spacing of the sample file matters
        // here even if the loader would accept another.
        size_t at = text.find(name);
        ASSERT_NE(at, std::string::npos) << name;
        size_t end = text.find('}', at);
        int numbers = 0;
        bool inNumber = false;
        // Counts runs of digits, dots and minus signs, so "-2.5 3" counts as two numbers. A digit
        // inside a comment between the braces would be counted as well.
        for (size_t i = at + name.size(); i < end; ++i) {
            const char c = text[i];
            const bool part = (c >= '0' && c <= '9') || c == '.' || c == '-';
            if (part && !inNumber)
                ++numbers;
            inNumber = part;
        }
        // The load alone would not reveal a short list, because that brings only a warning and
        // leaves the error count at 0.
        EXPECT_EQ(numbers, kMiscSectionSize[s]) << name;
    }
    // divisors and moduli are not 0
    for (int p : {90, 91, 93, 94, 96, 98, 101, 103, 142, 144, 201})
        EXPECT_GT(GameConstants.combat.integer[p], 0) << p;
    EXPECT_GE(GameConstants.intelligence.value[9], 1.0f);
    EXPECT_NE(GameConstants.combat.value[99], 0.0f);
    EXPECT_NE(GameConstants.combat.value[208], 0.0f);
    EXPECT_GT(GameConstants.map.integer[1], 0);
    EXPECT_GT(GameConstants.research.integer[7], 0);
    EXPECT_EQ(GameConstants.mod.on[15], 1) << "the sample's events offer a decision";
    EXPECT_EQ(GlobalData.resourceValues[0], 1.5f);
    EXPECT_EQ(GlobalData.resourceValues[5], 0.8f);
    // The index works out to 29: row 5 of the first block of 11 rows, five entries to a row, last
    // entry.
    EXPECT_EQ(DifficultyTable[((0 * 11) + 5) * 5 + 4], -20);  // HUMAN COMBAT, level 4
    // TearDown does not cover the difficulty table or the resource values, so they are zeroed here
    // by hand. A failed ASSERT above leaves the test before this point.
    std::memset(DifficultyTable, 0, sizeof DifficultyTable);
    for (float& v : GlobalData.resourceValues)
        v = 0.0f;
}

}  // namespace
