// Domestic policies, ministers, minister files and minister personalities.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "core/ScriptNode.h"
#include "core/StatementReader.h"
#include "core/TextDB.h"
#include "country/diplomacy/DiplomaticCosts.h"
#include "database/DomesticPolicy.h"
#include "database/GlobalData.h"
#include "database/Minister.h"
#include "database/MinisterPersonality.h"
#include "database/MiscConstants.h"
#include "support/ScriptBlock.h"
#include "support/TempDir.h"

namespace {

using qvtest::ReadFile;
using qvtest::WriteFile;

// TextDB.Set receives a fresh heap copy that is not deleted here, so the stored pointer does not
// depend on how long the caller's string lives.
void SetText(const char* tag, const char* text)
{
    // One extra char leaves room for the terminating zero that strcpy also writes.
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    TextDB.Set(tag, copy);
}

// Shared fixture for tests that work on global tables and pools. A test may write those globals
// directly, because TearDown puts them back; a global that TearDown does not list has to be reset
// by the test itself, as the diplomatic cost list is.
class GovernmentTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        // The base class goes first here and last in TearDown, so the logs are started and ended
        // while the temporary directory is in place.
        qvtest::TempDirTest::SetUp();
        qvtest::StartValidatedLogs();
        ResetObjectRegistries(CObjectId(), 0);
    }
    void TearDown() override
    {
        // Ministers point at personalities and are found through the object registry, so the pools
        // are emptied before either of those is freed.
        GlobalData.ClearPools();
        FreeMinisterPersonalities();
        FreeObjectRegistries();
        // Switches 33 and 34 change how many year columns a minister file has. Left on, they would
        // shift the columns of the files that later tests write.
        GameConstants.mod.on[33] = GameConstants.mod.on[34] = 0;
        // Tests poke single cells into these tables, and policy effects are summed from them, so a
        // leftover value would change the sums of the next test.
        std::memset(PolicyEffectTable, 0, sizeof PolicyEffectTable);
        std::memset(IdeologyMatrix, 0, sizeof IdeologyMatrix);
        for (auto& rule : PolicySliderRule)
            rule = PolicySliderRuleFlags();
        PolicyEffectBase32 = 0.0f;
        qvtest::EndValidatedLogs();
        qvtest::TempDirTest::TearDown();
    }
    /** Reads `text` (a block's contents and its closing brace) with `read`. */
    template <class F>
    int32_t ReadBlock(const std::string& text, F read)
    {
        // Each call overwrites the same file, which lets loops feed one case after another. The
        // text starts after the opening brace because the Read methods expect to be inside the
        // block already.
        WriteFile("block.txt", text);
        CStatementReader reader("block.txt", "r");
        return read(reader);
    }
    // Reads the file again on each call, so a string kept from an earlier call lacks whatever was
    // logged since.
    std::string Log() { return ReadFile("savedebug.txt"); }
    void LoadPersonalities(const std::string& text)
    {
        WriteFile("db/ministers/minister_personalities.txt", text);
        LoadMinisterPersonalities();
    }
};

// --- Policies ---

TEST_F(GovernmentTest, SlidersClampAndEffectsSumByKind)
{
    // A new policy has its sliders at 4, which is why the table cells below are filled at position
    // 4.
    CDomesticPolicy policy(nullptr);
    EXPECT_EQ(policy.effects[0], 0.0f);  // additive
    EXPECT_EQ(policy.effects[5], 1.0f);  // multiplier, neutral until the first change
    // Positions run from 0 to 9: -3 is raised to 0, 42 is lowered to 9, and 6 is stored as it is.
    for (auto [value, stored] : {std::pair{-3, 0u}, {42, 9u}, {6, 6u}}) {
        policy.SetSlider(2, value);
        EXPECT_EQ(policy.sliders[2], stored) << value;
    }
    // The indices are slider, effect and position. An effect adds up the cells of all sliders,
    // each at its own current position, so sliders 0 and 1 both contribute to effect 5.
    PolicyEffectTable[0][5][4] = -1.0f;
    PolicyEffectTable[1][5][4] = -1.0f;  // multiplier: 1 - 2 is raised to 0.01
    PolicyEffectTable[0][6][4] = 6.0f;
    PolicyEffectTable[3][6][4] = 6.5f;   // 1 + 12.5 is lowered to 10
    PolicyEffectTable[0][14][4] = 12.5f; // additive: unbounded
    // Effect 32 starts from this base instead of zero: -50 + 10 gives the -40 expected below.
    PolicyEffectBase32 = -50.0f;
    PolicyEffectTable[0][32][4] = 10.0f;
    // Writing to the table does not refresh a policy; the effects are recomputed when a slider is
    // set. Setting slider 2 also picks up the cells of sliders 0, 1 and 3, which did not move.
    policy.SetSlider(2, 4);
    EXPECT_FLOAT_EQ(policy.effects[5], 0.01f);
    EXPECT_FLOAT_EQ(policy.effects[6], 10.0f);
    EXPECT_FLOAT_EQ(policy.effects[14], 12.5f);
    EXPECT_FLOAT_EQ(policy.effects[32], -40.0f);
    // A keyword that names no slider gives 7, one past the last index of 6, and the name lookup
    // answers that index with null.
    EXPECT_EQ(GetPolicySliderIndex(LookupKeywordId("tag")), 7u);
    EXPECT_EQ(GetPolicySliderLeftName(7), nullptr);
}

TEST_F(GovernmentTest, RuleCodesGiveTheirFlags)
{
    struct Row {
        double code;
        uint8_t open, influence, window;
    };
    // Any code but 0 opens the slider, -1 and 2 set influence, and 1 and 2 set window. So -1 and 1
    // differ in both of the last two flags.
    for (const Row& r : {Row{-1, 1, 1, 0}, Row{0, 0, 0, 0}, Row{1, 1, 0, 1}, Row{2, 1, 1, 1}}) {
        const PolicySliderRuleFlags f = PolicyRuleFromCode(r.code);
        EXPECT_EQ(f.open, r.open) << r.code;
        EXPECT_EQ(f.influence, r.influence) << r.code;
        EXPECT_EQ(f.window, r.window) << r.code;
    }
}

TEST_F(GovernmentTest, PolicyEffectsFileFillsSlidersEffectsRulesAndBase)
{
    std::string text;
    // One rule code per slider. The checks at the end use the first three: -1 clears window, 0
    // clears open and 1 clears influence.
    const int rules[7] = {-1, 0, 1, 2, 1, 1, 1};
    for (int s = 0; s < 7; ++s) {
        // The loader depends on row order: for each slider two comment rows, 36 effect rows of ten
        // positions and one RULE row, then a heading and the base value after the last slider.
        text += "#;heading;\n#;positions;\n";
        for (int e = 0; e < 36; ++e) {
            text += "E;";
            // Each cell holds a number built from its own indices, so a swapped or shifted index
            // shows up. Slider 6, effect 35, position 9 gives 6000 + 350 + 9 + 0.5 = 6359.5.
            for (int p = 0; p < 10; ++p)
                text += std::to_string(s * 1000 + e * 10 + p) + ".5;";
            text += "\n";
        }
        text += "RULE;" + std::to_string(rules[s]) + ";\n";
    }
    text += "#;base;\n-50;\n";
    WriteFile("db/policy_effects.csv", text);
    LoadPolicyEffects();
    EXPECT_FLOAT_EQ(PolicyEffectTable[0][0][0], 0.5f);
    EXPECT_FLOAT_EQ(PolicyEffectTable[6][35][9], 6359.5f);
    EXPECT_FLOAT_EQ(PolicyEffectTable[3][17][2], 3172.5f);
    EXPECT_EQ(PolicySliderRule[0].window, 0);
    EXPECT_EQ(PolicySliderRule[1].open, 0);
    EXPECT_EQ(PolicySliderRule[2].influence, 0);
    EXPECT_FLOAT_EQ(PolicyEffectBase32, -50.0f);
}

TEST_F(GovernmentTest, IdeologyMatrixFillsFromItsEndAndIgnoresAnEleventhRow)
{
    // Eleven rows follow the comment although the matrix holds ten. The extra one leaves a warning
    // in the log but is not counted as an error.
    std::string text = "#;comment;\n";
    for (int r = 0; r < 11; ++r)
        text += r == 0 ? "NS;FA;PA;SC;ML;SL;SD;LWR;LE;ST;\n" : "ML;ML;ML;ML;ML;ML;ML;ML;ML;SD;\n";
    WriteFile("db/ideology_matrix.csv", text);
    LoadIdeologyMatrix();
    // Cells are filled from 99 downwards, so the first row takes 99 to 90 and its last code, ST
    // (9), lands in cell 90. The tenth row ends in cell 0 with SD (6).
    EXPECT_EQ(IdeologyMatrix[99], 0);  // first row, first code: democratic 9, political_left 9
    EXPECT_EQ(IdeologyMatrix[90], 9);
    EXPECT_EQ(IdeologyMatrix[0], 6);
    EXPECT_EQ(ExternalErrorCount, 0);
    EXPECT_NE(Log().find("WARNING"), std::string::npos);
    // Codes are matched without regard to case. An unknown code falls back to 4 and counts one
    // error.
    EXPECT_EQ(ParseIdeologyCode("lwr"), 7);
    EXPECT_EQ(ParseIdeologyCode("XX"), 4);
    EXPECT_EQ(ExternalErrorCount, 1);
    CDomesticPolicy policy(nullptr);
    // The cell index is democratic * 10 + political_left, so 9 and 0 select cell 90, which holds
    // 9.
    policy.SetAllSliders(9, 0, 4, 4, 4, 4, 4);
    EXPECT_EQ(policy.GetIdeology(), 9);
}

TEST_F(GovernmentTest, PolicyBlockValuesAndRoundTrip)
{
    // Files count positions from 1 to 10 while the sliders store 0 to 9, so a file value of 10 is
    // stored as 9.
    struct Case {
        const char* value;
        bool validation;
        uint32_t stored;
        int errors;
    };
    // With validation on, a value outside 1 to 10 or a word counts one error and stores 0. With it
    // off, the value is clamped silently: 11 becomes 9 and 0 stays 0.
    for (const Case& c : {Case{"0", true, 0, 1}, Case{"11", true, 0, 1}, Case{"yes", true, 0, 1},
                          Case{"11", false, 9, 0}, Case{"0", false, 0, 0}, Case{"10", true, 9, 0}}) {
        ValidationSwitch = c.validation;
        ExternalErrorCount = 0;
        CDomesticPolicy policy(nullptr);
        // A bad value does not end the block: Read still returns 0, and the freedom entry after it
        // is taken, 3 being stored as 2.
        EXPECT_EQ(ReadBlock(std::string("democratic = ") + c.value + " freedom = 3 }",
                            [&](CStatementReader& r) { return policy.Read(r); }),
                  0);
        EXPECT_EQ(policy.sliders[0], c.stored) << c.value;
        EXPECT_EQ(policy.sliders[2], 2u);
        EXPECT_EQ(policy.sliders[1], 4u);  // not named: the constructor's value
        EXPECT_EQ(ExternalErrorCount, c.errors) << c.value;
    }
    ValidationSwitch = true;
    CDomesticPolicy policy(nullptr);
    // The last three arguments are day, month and year, as the checks after the round trip show.
    policy.nextChange = CGameDate(0, 3, 4, 1937);
    policy.SetAllSliders(0, 9, 1, 2, 3, 5, 6);
    const std::string printed = qvtest::Flat(qvtest::PrintedPair("policy", policy.Write()));
    EXPECT_NE(printed.find("democratic = 1 political_left = 10 freedom = 2"), std::string::npos) << printed;
    CDomesticPolicy back(nullptr);
    // Write prints the whole pair with its opening brace, while Read starts inside the block, so
    // the text is cut just after the brace.
    const size_t open = printed.find('{');
    ReadBlock(printed.substr(open + 1), [&](CStatementReader& r) { return back.Read(r); });
    for (int s = 0; s < kPolicySliderCount; ++s)
        EXPECT_EQ(back.sliders[s], policy.sliders[s]) << s;
    EXPECT_EQ(back.nextChange.year, 1937);
    EXPECT_EQ(back.nextChange.month, 4);
    EXPECT_EQ(back.nextChange.day, 3);
}

TEST_F(GovernmentTest, SliderPreviewShowsTheIdeologyOnlyForTheFirstTwoSliders)
{
    SetText("DOMESTIC_DEM_DEM", "[dem]");
    SetText("DOMESTIC_DEM_ADEM", "[adem]");
    SetText("DOMESTIC_POL_GOV", "[gov]");
    SetText("DOM_IC", "%s IC %.1f;");
    SetText("DOMESTIC_CAN_ALLY", "[ally]");
    SetText("DOMESTIC_CANNOT_ALLY", "[no ally]");
    SetText("DOM_EFFECT_GOOD", "good ");
    SetText("DOM_EFFECT_BAD", "bad ");
    // This is the cell for democratic 5 and political_left 4. All other cells are 0, so a move
    // that leads here shows a different ideology from any other move.
    IdeologyMatrix[5 * 10 + 4] = 4;
    CDomesticPolicy policy(nullptr);
    // With slider 0 still at 4, moving slider 1 ends on a cell holding 0, which gives the
    // [adem][gov] text.
    EXPECT_EQ(std::string(policy.DescribeSliderMove(1, 0)), "[adem][gov]");
    // Direction 1 raises the slider: democratic goes from 4 to 5, reaching the cell that holds 4,
    // and the text becomes [dem].
    EXPECT_EQ(std::string(policy.DescribeSliderMove(0, 1)), "[dem]");
    // Slider 2 would move from 4 to 5, so effect 15 gains 0.05, which the preview prints as the
    // percentage 5.0.
    PolicyEffectTable[2][15][5] = 0.05f;
    PolicyEffectTable[2][0][9] = 1.0f;  // a permission this slider can give
    EXPECT_EQ(std::string(policy.DescribeSliderMove(2, 1)), "[no ally](100.0) good + IC 5.0;");
}

// --- Ministers ---

TEST_F(GovernmentTest, MinisterBlockReadsAndWritesInItsOrder)
{
    // The test never deletes the minister; the pool holds it until TearDown clears the pools.
    auto* m = new CMinister();
    GlobalData.ministers.AddTail(m);
    // The repeated category checks that the list keeps one entry per value in order of first
    // appearance. Loyalty 7 lies above the top value of 4 and is lowered to it.
    EXPECT_EQ(ReadBlock("name = \"Ann\" category = fascist category = nazi category = fascist loyalty = 7 "
                        "cabinet = peace cabinet = cabinet_a position = ChiefOfNavy year = 1931 a_years = { 1936 1937 } }",
                        [&](CStatementReader& r) { return m->Read(r); }),
              0);
    EXPECT_EQ(m->primary_category, 1u);
    ASSERT_EQ(m->categories.GetCount(), 2);
    EXPECT_EQ(m->categories.head->value, 1u);
    EXPECT_EQ(m->categories.tail->value, 0u);
    EXPECT_EQ(m->loyalty, 4u);
    // The keyword peace is read as cabinet 8, which Write prints as replacement, so the written
    // text need not repeat the word that was read.
    EXPECT_EQ(m->cabinets.head->value, 8u);
    EXPECT_EQ(m->GetId().kind, 9);  // no id: a fresh one of kind 9
    EXPECT_EQ(FindDynamicObject(m->GetId()), m);
    const std::string printed = qvtest::Flat(qvtest::PrintedPair("minister", m->Write()));
    // Write uses its own fixed order: position comes first here although the block named it after
    // the categories and cabinets.
    EXPECT_NE(printed.find("position = ChiefOfNavy category = fascist category = nazi cabinet = replacement "
                           "cabinet = cabinet_a trait = 0 year = 1931 a_years = { 1936 1937 }"),
              std::string::npos)
        << printed;
    EXPECT_EQ(printed.find(" ry ="), std::string::npos);
    m->SetLoyalty(-1);
    EXPECT_EQ(m->loyalty, 0u);
    // Ideologies run from 0 to 9, so 10 tests the answer for a value out of range. The next line
    // does the same with a keyword that is no category, which falls back to 4, as unknown ideology
    // codes do.
    EXPECT_EQ(GetIdeologyGroup(10), 2u);
    EXPECT_EQ(GetCategoryFromKeyword(LookupKeywordId("tag")), 4u);
}

TEST_F(GovernmentTest, MinisterWithATakenIdIsReportedAndNotRegisteredTwice)
{
    auto* first = new CMinister();
    first->SetId(CObjectId(9, 5));
    GlobalData.ministers.AddTail(first);
    auto* second = new CMinister();
    GlobalData.ministers.AddTail(second);
    // The id is already registered to the first minister, so the conflict is logged, the registry
    // entry stays with the first, and the second ends up with a different id.
    ReadBlock("id = { type = 9 id = 5 } }", [&](CStatementReader& r) { return second->Read(r); });
    EXPECT_EQ(FindDynamicObject(CObjectId(9, 5)), first);
    EXPECT_NE(second->GetId(), CObjectId(9, 5));
    EXPECT_EQ(ExternalErrorCount, 1);
    EXPECT_NE(Log().find("Minister ID conflict (type = 9 id =5)"), std::string::npos);
}

// Puts the country and opening cabinet heading in front of the rows, so that the rows that follow
// belong to the ruling cabinet.
std::string MinisterFile(const std::string& rows)
{
    return "U00;Ruling Cabinet - Start;\n" + rows;
}

TEST_F(GovernmentTest, MinisterFileYearsFollowTheSwitches)
{
    struct Case {
        uint8_t endYears, retirement;
        const char* years;
        int32_t start, end, retire;
        int errors;
    };
    // Without the end-year column a start year is an offset from 1900: 38 becomes 1938, and 0 or
    // an unreadable word becomes 1900. With that column on, the number is taken as written, so 38
    // stays 38. End and retirement years default to 3000.
    const Case cases[] = {
        {0, 0, "38;", 1938, 3000, 3000, 0},
        {1, 0, "38;1950;", 38, 1950, 3000, 0},
        {0, 1, "38;1945;", 1938, 3000, 3000, 1},  // below the end year of 3000: refused
        {1, 1, "38;1950;1960;", 38, 1950, 1960, 0},
        {0, 0, "0;", 1900, 3000, 3000, 0},
        {0, 0, "abc;", 1900, 3000, 3000, 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        GameConstants.mod.on[33] = c.endYears;
        GameConstants.mod.on[34] = c.retirement;
        ExternalErrorCount = 0;
        // Every case gets its own file and minister id, because ministers from earlier cases stay
        // registered and a repeated id would only update the old one.
        const std::string path = "db/ministers/m" + std::to_string(n) + ".csv";
        WriteFile(path, MinisterFile(std::to_string(100 + n) + ";Chief of Air;Bo;" + c.years + "ML;x;High;pic;\n"));
        LoadMinisterFile(("db\\ministers\\m" + std::to_string(n) + ".csv").c_str(), -1);
        auto* m = dynamic_cast<CMinister*>(FindDynamicObject(CObjectId(9, static_cast<uint32_t>(100 + n))));
        ASSERT_NE(m, nullptr) << c.years;
        EXPECT_EQ(m->start_year, c.start) << c.years;
        EXPECT_EQ(m->end_year, c.end) << c.years;
        EXPECT_EQ(m->last_year, c.retire) << c.years;
        EXPECT_EQ(m->position, 9u);
        // The unknown personality "x" counts once more.
        EXPECT_EQ(ExternalErrorCount, c.errors + 1) << c.years;
        ++n;
    }
}

TEST_F(GovernmentTest, MinisterFilesReadCabinetsAndASecondFileUpdatesOnly)
{
    LoadPersonalities("minister = { id = 1 trait = \"iron fisted brute\" position = MinisterOfSecurity }\n");
    // A row starting with 0 is a heading that decides what happens to the rows below it. Ministers
    // 2 and 3, under the dated and shadow cabinets, are not created; minister 4, under
    // Replacements, is.
    WriteFile("db/ministers/a.csv", MinisterFile("1;Minister of Security;Ann;1936;FA;Iron-Fisted Brute;Very High;pa;\n"
                                                 "0;a cabinet - 1940;\n"
                                                 "0;A Cabinet - 1940;\n"
                                                 "2;Head of State;Skipped;1940;FA;;Low;;\n"
                                                 "0;SHADOW RS CABINET;\n"
                                                 "3;Head of State;Shadowed;1940;FA;;Low;;\n"
                                                 "0;Replacements;\n"
                                                 "4;Chief of Air;Rep;1937;ST;;NA;;\n"));
    // A known id changes only the post and start year. Name, category, loyalty and picture keep
    // the values of the first file.
    WriteFile("db/ministers/b.csv", MinisterFile("1;Chief of Army;Other;1939;ST;x;Low;pb;\n"));
    // There is no list file here, so the files of the folder are read. The expectations need a.csv
    // to be read before b.csv.
    LoadMinisters();
    ASSERT_EQ(GlobalData.ministers.GetCount(), 2);
    auto* ann = dynamic_cast<CMinister*>(FindDynamicObject(CObjectId(9, 1)));
    ASSERT_NE(ann, nullptr);
    EXPECT_STREQ(ann->GetName(), "Ann");
    EXPECT_EQ(ann->primary_category, 1u);
    EXPECT_EQ(ann->loyalty, 4u);
    EXPECT_STREQ(ann->picture, "pa");
    EXPECT_EQ(ann->position, 7u);  // the second file's post
    EXPECT_EQ(ann->start_year, 1939);
    EXPECT_NE(ann->personality, GetGenericPersonality());
    auto* rep = dynamic_cast<CMinister*>(FindDynamicObject(CObjectId(9, 4)));
    ASSERT_NE(rep, nullptr);
    EXPECT_EQ(rep->cabinets.head->value, 8u);
    EXPECT_EQ(FindDynamicObject(CObjectId(9, 2)), nullptr);
    EXPECT_EQ(FindDynamicObject(CObjectId(9, 3)), nullptr);
    const std::string log = Log();
    EXPECT_NE(log.find("Corrupted minister file : db\\ministers\\a.csv"), std::string::npos) << log;
    EXPECT_NE(log.find("Already loaded minister ID1! (db\\ministers\\b.csv)"), std::string::npos) << log;
    EXPECT_NE(log.find("'Iron-Fisted Brute' personality has been substituted with 'iron fisted brute'"),
              std::string::npos);
    // Corrupt heading, the repeated id, the empty personality of row 4: the second file's "x" is never looked up.
    EXPECT_EQ(ExternalErrorCount, 3) << log;
}

TEST_F(GovernmentTest, ListFileNamesTheFilesAndACountryFilterSkipsOthers)
{
    // A list line that would leave the folder is refused before it becomes a path.
    WriteFile("db/ministers.txt", "# not this\r\nx\n\na.csv\r\n..\\b.csv\n");
    WriteFile("db/ministers/a.csv", MinisterFile("7;Chief of Air;Al;1936;ML;;NA;;\n"));
    // This file exists in the folder, so its minister's absence shows that the list decides what
    // is read, not the folder's contents.
    WriteFile("db/ministers/b.csv", MinisterFile("8;Chief of Air;Bo;1936;ML;;NA;;\n"));
    LoadMinistersOfCountry(5);  // no file names country 5
    EXPECT_TRUE(GlobalData.ministers.IsEmpty());
    LoadMinisters();
    ASSERT_EQ(GlobalData.ministers.GetCount(), 1);
    EXPECT_STREQ(GlobalData.ministers.head->value->GetName(), "Al");
    EXPECT_NE(Log().find("\n\nLoading Ministers (db\\ministers.txt)\n{\n"), std::string::npos) << Log();
    EXPECT_NE(Log().find("Minister list names no plain file [..\\b.csv] in db\\ministers.txt"), std::string::npos)
        << Log();
}

// --- Personalities ---

TEST_F(GovernmentTest, CommandChecksAfterTheDefaults)
{
    struct Case {
        const char* body;
        bool valid;
    };
    // The value limits depend on the type: a report accepts -10 but not 11, and research accepts a
    // negative value but not zero. For units, speed is valid with the default which but not with
    // land.
    const Case cases[] = {
        {"type = unit when = speed value = 0.1", true},
        {"type = unit which = land when = speed value = 0.1", false},
        {"type = intelligence_report value = 11", false},
        {"type = intelligence_report value = -10", true},
        {"type = research value = 0", false},
        {"type = research value = -0.1", true},
        {"type = production value = 0.1", true},
    };
    for (const Case& c : cases) {
        MinisterCommand command;
        ReadBlock(std::string(c.body) + " }", [&](CStatementReader& r) { return command.Read(r); });
        // Defaults must be filled in before IsValid, since several of these bodies leave out which
        // or when.
        command.ApplyDefaults();
        EXPECT_EQ(command.IsValid(), c.valid) << c.body;
    }
    MinisterCommand research;
    research.type = 0;
    research.ApplyDefaults();
    EXPECT_EQ(research.which, 0);
    EXPECT_EQ(research.when, 9);
    MinisterCommand production;
    production.type = 2;
    production.ApplyDefaults();
    EXPECT_EQ(production.which, 21);
    EXPECT_EQ(production.when, 7);
    EXPECT_EQ(GetMinisterCommandWhich("d_99"), 174);
    EXPECT_EQ(GetMinisterCommandWhich("b_01"), 215);
    EXPECT_STREQ(GetMinisterCommandWhichKeyword(352), "daily_maintenance");
    // The count is one past the last keyword index, and that index yields null.
    EXPECT_EQ(GetMinisterCommandWhichKeyword(kMinisterWhichCount), nullptr);
    MinisterCommand number;
    // A number where a keyword is expected is logged and leaves which unset.
    ReadBlock("which = 5 }", [&](CStatementReader& r) { return number.Read(r); });
    EXPECT_EQ(number.which, kMinisterCommandWhichUnset);
    EXPECT_NE(Log().find("Unknown minister command (which)."), std::string::npos);
}

TEST_F(GovernmentTest, PersonalityFileKeepsWhatItReadAndNamesTheGenericOne)
{
    // Five blocks with different faults, all of which are kept. The bad command ends the reading
    // of its own block, so the name after it is lost, but the next block is still read.
    LoadPersonalities("minister = { id = 1 trait = \"plain\" position = generic }\n"
                      "minister = { id = 2 trait = \"bad\" command = { type = research value = 0 } name = never }\n"
                      "minister = { id = 1 trait = \"again\" }\n"
                      "minister = { id = 4 trait = \"cap\" position = All }\n"
                      "minister = { id = 5 trait = \"any\" position = all value = 7 }\n");
    ASSERT_EQ(GlobalData.personalities.GetCount(), 5);
    // Two entries share id 1, and the lookup returns the first, the one with position generic.
    EXPECT_EQ(GetGenericPersonality(), FindPersonalityById(1));
    MinisterPersonality* bad = FindPersonalityById(2);
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->commands.GetCount(), 1);  // the failed command stays
    EXPECT_STREQ(bad->GetName(), "");
    // Position keywords are case sensitive: all gives post 10, while All in the block before it is
    // reported as unknown.
    EXPECT_EQ(FindPersonalityById(5)->post, 10);
    EXPECT_EQ(FindPersonalityById(5)->value, 7);
    const std::string log = Log();
    EXPECT_NE(log.find("Duplicated minister personality ID."), std::string::npos);
    EXPECT_NE(log.find("Unknown government position in minister_personalities.txt"), std::string::npos);
    EXPECT_NE(log.find("Loading minister personalities DONE. 5 personalities loaded."), std::string::npos);
    // A new minister starts with the generic personality, so the personality file has to be loaded
    // before this one is built.
    CMinister fresh;
    EXPECT_EQ(fresh.personality, FindPersonalityById(1));
}

TEST_F(GovernmentTest, LookupByNameSubstitutesOnce)
{
    LoadPersonalities("minister = { id = 1 trait = \"iron fisted brute\" }\n");
    EXPECT_EQ(FindPersonalityByName("Iron-Fisted Brute"), FindPersonalityById(1));
    EXPECT_EQ(FindPersonalityByName("army aviation doctrine"), nullptr);
    EXPECT_EQ(FindPersonalityByName("nobody"), nullptr);
    const std::string log = Log();
    EXPECT_NE(log.find("'Iron-Fisted Brute' personality has been substituted with 'iron fisted brute'. Please correct "
                       "it in all minister files!\n"),
              std::string::npos);
    // The substitute for this name is the name itself. Since it is not loaded, the lookup must
    // give up after one substitution instead of trying again; a second log line would show a
    // repeat.
    const std::string self = "'army aviation doctrine' personality has been substituted with 'army aviation doctrine'.";
    const size_t at = log.find(self);
    EXPECT_NE(at, std::string::npos);
    EXPECT_EQ(log.find(self, at + 1), std::string::npos);
    EXPECT_NE(log.find("Unable to find personality substitute for 'army aviation doctrine'."), std::string::npos);
    EXPECT_NE(log.find("Unable to find personality substitute for 'nobody'."), std::string::npos);
}

TEST_F(GovernmentTest, PersonalityValues)
{
    struct Case {
        const char* commands;
        int32_t value;
    };
    // The values of several commands add up: oil at 0.05 gives 10 and the production command 80,
    // together 90. All resources at 0.05 give 50, five times the value of oil alone.
    const Case cases[] = {
        {"command = { type = research which = all when = time value = -0.1 }", 180},
        {"command = { type = resource which = all value = 0.05 }", 50},
        {"command = { type = resource which = oil value = 0.05 }", 10},
        {"command = { type = stockpile value = 1.0 }", 0},
        {"command = { type = resource which = oil value = 0.05 } "
         "command = { type = production which = production when = national value = 0.1 }", 90},
        {"command = { type = leader_skill value = 24.69 }", 10000},
        {"command = { type = dissent value = 0.25 }", -1},
    };
    std::string text;
    int id = 1;
    // Ids follow the case order from 1, so id 6 below is the leader_skill case.
    for (const Case& c : cases)
        text += "minister = { id = " + std::to_string(id++) + " " + c.commands + " }\n";
    text += "minister = { id = 99 value = 5 command = { type = dissent value = 0.25 } }\n";
    LoadPersonalities(text);
    ComputePersonalityValues();
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
        EXPECT_EQ(FindPersonalityById(i + 1)->value, cases[i].value) << cases[i].commands;
    // The single computation returns the raw figure, 24.69 * 500 = 12345; the pass over all
    // personalities stores at most 10000.
    EXPECT_EQ(ComputePersonalityValue(*FindPersonalityById(6)), 12345);
    // A value given in the file wins over the one its commands would produce, and the log marks it
    // as user specified.
    EXPECT_EQ(FindPersonalityById(99)->value, 5);
    EXPECT_NE(Log().find("'' (ID 99): 5 (user specified)\n"), std::string::npos);
    EXPECT_NE(Log().find("'' (ID 1): 180 \n"), std::string::npos);
}

TEST_F(GovernmentTest, EffectsTextLinesAndCosts)
{
    WriteFile("db/diplo_costs.txt", "diplomacy = { 100 }\n");
    // The cost list is global and outside TearDown's reach, so it is emptied before loading and
    // again at the end of the test.
    DiploCostList.RemoveAll();
    LoadDiploCosts();
    SetText("MIN_EFFECT_GOOD", "+");
    SetText("MIN_EFFECT_BAD", "-");
    SetText("DIP_DECLARE_WAR", "War");
    SetText("DIP_TRADE", "Trade");
    SetText("T_CHANCE", "chance");
    SetText("MIN_DIPLO_DEMOCRACIES", "Democracies:");
    // The arguments are action name, sign, change and base cost: -0.5 of 100 prints 50/100, with
    // the good sign because a lower cost helps.
    SetText("MIN_DIPLO_COST", "%s %s%d/%d|");
    SetText("MIN_DIPLO_CHANCES", "%s %s %s%.0f|");
    // The %n must come out as plain text. The C printf functions would treat it as a request to
    // store a count through a pointer.
    SetText("MIN_DISSENT_GROWTH", "%s%n|");
    // Only the sign and the number are supplied, so the last %s stays in the result: 0.1 becomes
    // +10%s.
    SetText("MIN_LEADER_SKILL_EFF", "%s%.0f%s|");
    LoadPersonalities(
        "minister = { id = 1\n"
        "command = { type = diplomacy_cost which = declare_war value = -0.5 }\n"
        "command = { type = diplomacy_chances which = trade when = democracies value = 10 }\n"
        "command = { type = dissent value = 0.1 }\n"
        "command = { type = leader_skill value = 0.1 } }\n"
        "minister = { id = 2 }\n");
    // The text is built once and stored; GetEffectsText only returns it. A personality without
    // commands gets an empty string, not null.
    for (auto* n = GlobalData.personalities.head; n; n = n->next)
        BuildPersonalityEffectsText(*n->value);
    EXPECT_EQ(std::string(FindPersonalityById(1)->GetEffectsText()),
              "War +50/100|Democracies:\nTrade chance +10|-%n|+10%s|");
    EXPECT_STREQ(FindPersonalityById(2)->GetEffectsText(), "");
    // The action index does not follow the order of the which codes: 322 gives 8, but the lower
    // 314 gives 28.
    EXPECT_EQ(GetDiplomaticActionIndex(322), 8);
    EXPECT_EQ(GetDiplomaticActionIndex(314), 28);
    DiploCostList.RemoveAll();
}

}  // namespace
