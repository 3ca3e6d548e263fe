/*
 * Checks the loading of the unit database, from the type files through the model files to the
 * derived tables. Each test writes division and brigade scripts into a temporary directory, calls
 * the loader through Load, and compares the log savedebug.txt, the error count and the global
 * arrays with what the scripts should give. Types are identified by index, with infantry at 0,
 * cavalry at 1 and motorized at 2, and those numbers are the subscripts used throughout. The
 * database and the log state are global, so they are reset around a test and, where a test loads
 * several times, between its cases.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "units/ForceSummary.h"
#include "map/Province.h"
#include "core/Log.h"
#include "core/ScriptKeywords.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "support/TempDir.h"
#include "units/UnitTypeTokens.h"

namespace {

/** A block for one division type: its class, list priority and name. */
std::string Type(const char* key, const char* base, int listPrio, const char* extra = "")
{
    // The name is the key with N_ in front, which lets a log line show whether it prints the
    // script key or the display name. Extra lines go inside the block, so they bring their own tab
    // and line end.
    return std::string(key) + " = {\n\ttype = " + base + "\n\tlist_prio = " + std::to_string(listPrio) +
           "\n\tname = \"N_" + key + "\"\n" + extra + "}\n";
}

// With nothing put inside, a model takes three lines of the file. Expected line numbers depend on
// this: after three models, the tenth line is the first one behind them.
std::string Models(int count, const char* inside = "")
{
    std::string s;
    for (int i = 0; i < count; ++i)
        s += std::string("model = {\n\tcost = 1\n") + inside + "}\n";
    return s;
}

}  // namespace

// Provides the smallest set of files the loader needs besides the division files, which the tests
// write themselves, and keeps log and error count fresh so that a count can be compared as an
// exact number.
class UnitDatabaseLoadTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        // The keyword map has to exist before parsing, since the scripts are read by keyword.
        BuildKeywordMap();
        detail::ResetLogState();
        ValidationSwitch = true;
        ExternalErrorCount = 0;
        qvtest::WriteFile("db/revolt.txt", "");
        // The order gives none index 0, artillery 1 and sp_artillery 2. Their model files differ
        // on purpose: artillery has two models and is told not to be detachable, and the single
        // sp_artillery model has the -2 entry.
        qvtest::WriteFile("db/units/brigade_types.txt",
                          "none = { type = land }\nartillery = { type = land list_prio = 1 name = \"Art\" }\n"
                          "sp_artillery = { type = naval list_prio = 0 }\n");
        qvtest::WriteFile("db/units/brigades/none.txt", Models(1));
        qvtest::WriteFile("db/units/brigades/artillery.txt", Models(2) + "detachable = no\n");
        qvtest::WriteFile("db/units/brigades/sp_artillery.txt", Models(1, "\tsp_artillery = -2\n"));
    }
    void TearDown() override
    {
        // Runs after a test that has already released the database itself, so a second release in
        // a row must do no harm.
        GlobalData.FreeUnitDatabase();
        detail::ResetLogState();
        ValidationSwitch = false;
        ExternalErrorCount = 0;
        qvtest::TempDirTest::TearDown();
    }
    // Returns the whole log file, not just the part written by this load. Tests that load
    // repeatedly therefore delete the file and reset the log state before calling this.
    std::string Load()
    {
        GlobalData.LoadUnitDatabase();
        return qvtest::ReadFile("savedebug.txt");
    }
};

// The log tells the steps in their order, with the model counts, the clamp and the chains.
TEST_F(UnitDatabaseLoadTest, StepsAreLoggedInOrder)
{
    // The three types differ in what they trigger: infantry may be produced at the start, cavalry
    // comes first in the land list through its priority 0, and motorized with -1 stays out of the
    // sorted lists, which is why 3 types are defined but 2 are valid.
    qvtest::WriteFile("db/units/division_types.txt",
                      "eyr = {\n\tarmy = \"Foot\"\n\tarmy = \"Tanks\"\n\tnavy = \"Ships\"\n}\n" +
                          Type("infantry", "infantry", 1, "\tproduction = yes\n") + Type("cavalry", "infantry", 0) +
                          Type("motorized", "motorized", -1));
    qvtest::WriteFile("db/units/divisions/infantry.txt",
                      Models(3) + "max_allowed_brigades = 9\nallowed_brigades = artillery\nallowed_brigades = bogus\n");
    qvtest::WriteFile("db/units/divisions/cavalry.txt", Models(1) + "max_allowed_brigades = -1\n");
    // An empty model file is no counted error: the log warns that no models were found, and the
    // type stays defined.
    qvtest::WriteFile("db/units/divisions/motorized.txt", "");
    const std::string log = Load();
    const char* const steps[] = {
        "\nParsing division_types.txt{\n\tReading infantry... Done!\n",
        "} Done!\n",
        "\nStat. Page Columns{\n\tArmy types columns on statistics page: 2\n"
        "\tNaval types columns on statistics page: 1\n\tAir types columns on statistics page: 0\n}\n",
        "\nAI Production Classes Redefinition{\n\tN_infantry -> N_infantry\n\tN_cavalry -> NOT DEFINED!\n"
        "\tN_motorized -> N_motorized\n}\n",
        "\nStarting Unit Production Availability{\n\tN_infantry -> Yes\n}\n",
        "\nDefined Total Unit Types : 3\nValid Land Unit Types    : 2\nValid Air Unit Types     : 0\n"
        "Valid Naval Unit Types   : 0\nValid Total Unit Types   : 2\n",
        "\tLand{\n\t\tN_cavalry = 0\n\t\tN_infantry = 1\n\t}\n\n\tAir{\n\t}\n\n\tNaval{\n\t}\n\n\tAll{\n",
        "\tINFO: [N_motorized] ui_list priority is not defined. Setting to [2].\n",
        "\nSorted Units by [ui_list] Priority{\n\tN_motorized = 2\n\tN_cavalry = 1\n\tN_infantry = 0\n\t}\n",
        "\nParsing brigade_types.txt{\n",
        "\nBrigade Sub Types{\n}\n",
        "\nDefined Total Brigade Types : 3\nValid Land Brigade Types    : 1\n",
        "\nReading unit model files...{\n",
        "infantry ('db\\units\\divisions\\infantry.txt'): (max brigades set to 9)"
        "\tERROR : Invalid brigade type [bogus] in db\\units\\divisions\\infantry.txt, line 12!\n"
        " 3 model(s) loaded (0 to 2).\n",
        "motorized ('db\\units\\divisions\\motorized.txt'): WARNING!!! No valid models found!!!\n",
        "Units models read is complete. 4 models loaded in total.\n",
        "\nUPGRADE PATHS\n\ninfantry (3 models)\n\tinfantry-0 upgrades to infantry-1\n",
        "\tinfantry-2 does not upgrade\n",
        "\tERROR : Invalid max_allowed_brigades for infantry (9). Set to 5.\n",
        "\tERROR : Invalid max_allowed_brigades for cavalry (-1). Set to 0.\n",
        "\nReading brigade model files...{\n",
        "artillery ('db\\units\\brigades\\artillery.txt'): 2 model(s) loaded (0 to 1).\n",
        "\tartillery-0 upgrades to artillery-1\n",
        "\tsp_artillery-0 does not upgrade\n",
    };
    size_t at = 0;
    for (const char* step : steps) {
        // The search resumes behind the previous match, so a text that appears too early counts as
        // missing. The loop asserts, because after one lost step the position for the following
        // ones would mean nothing.
        const size_t found = log.find(step, at);
        ASSERT_NE(std::string::npos, found) << "missing or out of order: " << step << "\n--- log ---\n" << log;
        at = found + std::strlen(step);
    }
    EXPECT_EQ(3, ExternalErrorCount);  // the bad brigade keyword and the two clamps
    // The values 9 and -1 from the files end at the limits 5 and 0; motorized sets nothing and
    // gets the default of 1.
    EXPECT_EQ(5, GlobalData.GetMaxBrigades(0));
    EXPECT_EQ(0, GlobalData.GetMaxBrigades(1));
    EXPECT_EQ(1, GlobalData.GetMaxBrigades(2));
    // The brigade comes first and the division type second: artillery is allowed for infantry,
    // which lists it, and not for cavalry, which does not.
    EXPECT_TRUE(IsBrigadeAllowedForDivisionType(1, 0));
    EXPECT_TRUE(IsBrigadeAllowedForDivisionType(0, 1));  // brigade 0 for every type
    EXPECT_FALSE(IsBrigadeAllowedForDivisionType(1, 1));
    EXPECT_EQ(2, EyrGroupCounts[0]);
    EXPECT_STREQ("Tanks", EyrGroupTexts[0][1]);
    EXPECT_EQ(0, DivisionFirstModels[0]);
    // Models of the division types are numbered in one run, so cavalry starts at 3, behind
    // infantry's models 0 to 2.
    EXPECT_EQ(3, DivisionFirstModels[1]);
    // Brigades: land detachable unless told, naval never by default; -2 keeps the own type.
    EXPECT_EQ(0, BrigadeDetachable[1]);
    EXPECT_EQ(0, BrigadeDetachable[2]);
    EXPECT_EQ(1, BrigadeDetachable[0]);
    const CDivisionModel* sp = GlobalData.GetBrigadeModel(2, 0);
    ASSERT_NE(nullptr, sp);
    // The target type is the brigade's own index, and model -1 means there is nothing to upgrade
    // to, as this is the type's last model.
    EXPECT_EQ(2, sp->upgrade_target_type);
    EXPECT_EQ(-1, sp->upgrade_target_model);
    EXPECT_EQ(1, GlobalData.GetBrigadeModel(1, 0)->upgrade_target_model);
    EXPECT_EQ(1, GlobalData.GetBrigadeModel(1, 1)->type);
    EXPECT_EQ(1, GlobalData.GetBrigadeModel(1, 1)->model_number);
}

// Wrong top-level keys: logged and counted, their blocks read as top-level statements.
TEST_F(UnitDatabaseLoadTest, TypeFileErrors)
{
    struct Case {
        const char* name;
        std::string file;
        int count;
        int errors;
        std::vector<std::string> lines;
    };
    // Ten types in an unbroken row and then interceptor, whose index lies further on. The count
    // stops at the gap, so the expected result is 10 and interceptor is not counted.
    std::string gapFile;
    for (const char* k : {"infantry", "cavalry", "motorized", "mechanized", "light_armor", "armor", "paratrooper",
                          "marine", "bergsjaeger", "garrison", "interceptor"})
        gapFile += Type(k, "infantry", 0);
    // In the last case the gap is at the very start: infantry is missing, so the count is 0 and
    // there is no last valid name. The message then has an empty place for it, which explains the
    // two blanks after the exclamation mark.
    const Case cases[] = {
        {"gap", gapFile, 10, 1,
         {"\tERROR : Gap found into unit types! N_garrison is the last valid division type, but N_interceptor is "
          "defined after it.\n"}},
        // The second block's `cavalry` is a type keyword: it defines cavalry.
        {"redefinition", Type("infantry", "infantry", 0) + "infantry = {\n\tcavalry = { }\n\tlist_prio = 4\n}\n", 2, 2,
         {"\tERROR : Redefinition of unit type (infantry)\n", "\tERROR : Invalid unit type (list_prio)\n"}},
        {"unknown key", "foo = {\n\tname = x\n}\n" + Type("infantry", "infantry", 0), 1, 2,
         {"\tERROR : Invalid unit type (foo)\n", "\tERROR : Invalid unit type (name)\n", "\tReading infantry..."}},
        {"first type missing", Type("cavalry", "infantry", 0), 0, 1,
         {"\tERROR : Gap found into unit types!  is the last valid division type, but N_cavalry is defined after "
          "it.\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the log of an earlier case could satisfy the search for a line that the
        // present case failed to write.
        std::filesystem::remove("savedebug.txt");
        detail::ResetLogState();
        ExternalErrorCount = 0;
        qvtest::WriteFile("db/units/division_types.txt", c.file);
        for (const char* k : {"infantry", "cavalry", "motorized", "mechanized", "light_armor", "armor",
                              "paratrooper", "marine", "bergsjaeger", "garrison"})
            qvtest::WriteFile(std::string("db/units/divisions/") + k + ".txt", Models(1));
        const std::string log = Load();
        EXPECT_EQ(c.count, DivisionTypeCount);
        // Model-file errors are none here: every type below the count has its file.
        EXPECT_EQ(c.errors, ExternalErrorCount) << log;
        for (const std::string& line : c.lines)
            EXPECT_NE(std::string::npos, log.find(line)) << line << "\n--- log ---\n" << log;
    }
}

// Sorting swaps neighbours on strict order only; the interface order falls back on the class.
TEST_F(UnitDatabaseLoadTest, ListsAndInterfaceOrder)
{
    // The land priorities are 5, 2, 2 and 0, with cavalry and motorized tied to show that equal
    // entries keep their order. Motorized also has its own ui_prio, which must win over the value
    // derived from the class.
    qvtest::WriteFile("db/units/division_types.txt",
                      Type("infantry", "infantry", 5) + Type("cavalry", "infantry", 2) +
                          Type("motorized", "infantry", 2, "\tui_prio = 9\n") + Type("mechanized", "submarine", 1) +
                          Type("light_armor", "destroyer", 1) + Type("armor", "armor", 0) +
                          Type("paratrooper", "cas", 3));
    const std::string log = Load();
    struct ListCase {
        const int32_t* list;
        int32_t valid;
        std::vector<int32_t> types;
    };
    // The table is built after the load, because it copies the three counts of valid types; built
    // earlier, it would hold the old numbers.
    const ListCase lists[] = {
        {SortedLandDivisionTypes, ValidLandDivisionTypes, {5, 1, 2, 0}},
        // The base type's base type decides: submarine, destroyer and cas are not defined here, so the three
        // are air types.
        {SortedAirDivisionTypes, ValidAirDivisionTypes, {3, 4, 6}},
        {SortedNavalDivisionTypes, ValidNavalDivisionTypes, {}},
    };
    for (const ListCase& c : lists) {
        ASSERT_EQ(int32_t(c.types.size()), c.valid);
        for (size_t i = 0; i < c.types.size(); ++i)
            EXPECT_EQ(c.types[i], c.list[i]) << i;
        // The entry behind the last valid type is 140, which marks the end of the list.
        EXPECT_EQ(140, c.list[c.types.size()]);
    }
    // Land classes take their own index, submarine 2, destroyer 3, an air class 1; equal ones keep index order.
    const int32_t priorities[] = {0, 1, 9, 2, 3, 5, 1};
    for (int t = 0; t < 7; ++t)
        EXPECT_EQ(priorities[t], DivisionUiPriorities[t]) << t;
    // The highest priority comes first: 9, 5, 3, 2, then the two ones and the 0. Cavalry (1)
    // precedes paratrooper (6) among the equal ones because of its lower index.
    const int32_t ui[] = {2, 5, 4, 3, 1, 6, 0};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(ui[i], UiSortedDivisionTypes[i]) << i;
    EXPECT_EQ(std::string::npos, log.find("ERROR : Invalid entry")) << log;
}

// `upgrade` blocks of a model file: one entry each, stored even after a class error, never without a type.
TEST_F(UnitDatabaseLoadTest, UpgradeBlocks)
{
    std::string types;
    // Defining the types 0 to 25 without a gap makes destroyer, number 25, a valid target, so the
    // first case tests the change of class and not an unknown type. Each type is its own base type
    // here.
    for (uint32_t t = 0; t <= 25; ++t) {
        const char* key = GetTokenText(DivisionTypeToken(t));
        types += Type(key, key, int(t));
    }
    qvtest::WriteFile("db/units/division_types.txt", types);
    struct Case {
        const char* block;
        // A target of -1 means that no entry may be stored at all.
        int target;
        float cost, time;
        int errors;
        const char* line;
    };
    // A factor the block leaves out is stored as 0. In the third case the factors stand before and
    // between two types and still reach the later one, cavalry: they are collected over the whole
    // block and stored for the last type named, with nothing left under armor.
    const Case cases[] = {
        {"type = destroyer\n\tupgrade_cost_factor = 0.5", 25, 0.5f, 0.0f, 2,
         "\n\tERROR : Invalid upgrade path - change of unit class (land/air/naval): infantry -> destroyer\n"},
        {"type = cavalry", 1, 0.0f, 0.0f, 0, nullptr},
        {"upgrade_time_factor = 0.7\n\ttype = armor\n\tupgrade_cost_factor = 0.25\n\ttype = cavalry", 1, 0.25f,
         0.7f, 0, nullptr},
        {"upgrade_cost_factor = 0.5", -1, 0, 0, 1, "\tERROR : upgrade block of infantry names no valid type"},
        {"type = bogus", -1, 0, 0, 1, "Unknown Unit Type in upgrade path!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        std::filesystem::remove("savedebug.txt");
        detail::ResetLogState();
        ExternalErrorCount = 0;
        // The block stands between two models, so that reading it too far or stopping too soon
        // would spoil the second model and change the count of 2.
        qvtest::WriteFile("db/units/divisions/infantry.txt",
                          Models(1) + "upgrade = {\n\t" + c.block + "\n}\n" + Models(1));
        const std::string log = Load();
        EXPECT_EQ(2, DivisionModelCounts[0]);  // the model after the block is read too
        EXPECT_EQ(c.errors, ExternalErrorCount) << log;
        int stored = 0;
        // A slot no block has touched holds -1 in both fields. Scanning the full row shows that an
        // entry was not also written under another type, which a look at the target alone would
        // miss.
        for (int t = 0; t < kUnitTypeSlots; ++t)
            if (CustomUpgradeFactors[0][t][0] != -1.0f || CustomUpgradeFactors[0][t][1] != -1.0f)
                ++stored;
        EXPECT_EQ(c.target >= 0 ? 1 : 0, stored);
        if (c.target >= 0) {
            EXPECT_EQ(c.cost, CustomUpgradeFactors[0][c.target][0]);
            EXPECT_EQ(c.time, CustomUpgradeFactors[0][c.target][1]);
        }
        if (c.line) {
            EXPECT_NE(std::string::npos, log.find(c.line)) << log;
        }
    }
}

// The statistics groups: at most 140 names, the error once; the release frees what the load made.
TEST_F(UnitDatabaseLoadTest, EyrGroupsAndRelease)
{
    // The unknown word is on the third line, behind the opening and the navy name, which is the
    // line number the message must give.
    std::string eyr = "eyr = {\n\tnavy = \"Ships\"\n\tfoo = bar\n";
    for (int i = 0; i < 141; ++i)
        eyr += "\tarmy = \"A" + std::to_string(i) + "\"\n";
    eyr += "\tair = \"Late\"\n}\n";
    qvtest::WriteFile("db/units/division_types.txt", eyr + Type("infantry", "infantry", 0));
    qvtest::WriteFile("db/units/divisions/infantry.txt", Models(2));
    const std::string log = Load();
    // The limit applies to the groups together: one navy name and A0 to A138 make 140. A139, A140
    // and the air name are turned away, yet the error is logged once, so with the unknown word the
    // count is 2.
    EXPECT_EQ(139, EyrGroupCounts[0]);  // 140 together: the navy name came first
    EXPECT_EQ(1, EyrGroupCounts[1]);
    EXPECT_EQ(0, EyrGroupCounts[2]);
    EXPECT_STREQ("A138", EyrGroupTexts[0][138]);
    EXPECT_EQ(2, ExternalErrorCount) << log;
    EXPECT_NE(std::string::npos, log.find("\tERROR : Unknown string (foo) in EYR definition (db\\units\\division_types.txt), line 3!\n"))
        << log;
    EXPECT_NE(std::string::npos, log.find("\tERROR: Too many unit types defined in EYR section of db\\units\\division_types.txt!\n"));
    ASSERT_NE(nullptr, GlobalData.scenario);
    // The opponent's memory has an entry for every province of the map read before, and no more.
    CForceMemory* memory = GlobalData.GetForceMemory();
    ASSERT_NE(nullptr, memory);
    EXPECT_EQ(GetProvinceCount(), memory->GetSize());
    // Entries are numbered from zero, so asking for the size itself is one too far and must give
    // null.
    EXPECT_EQ(nullptr, memory->GetEntry(memory->GetSize()));
    // Released here by hand to look at the result: pointers must be null and the count 0, so that
    // nothing can reach freed records and a later load starts clean.
    GlobalData.FreeUnitDatabase();
    EXPECT_EQ(nullptr, GlobalData.scenario);
    EXPECT_EQ(nullptr, GlobalData.GetForceMemory());
    EXPECT_EQ(nullptr, DivisionTypeRecords[0]);
    EXPECT_EQ(nullptr, EyrGroupTexts[1][0]);
    EXPECT_EQ(nullptr, GlobalData.GetDivisionModel(0, 0));
    EXPECT_EQ(0, DivisionTypeCount);
}

// With the error dialogs on, every model's attributes are listed: a land type of two models gives a header
// and 34 rows of two fields; the upgrade cost follows the target's factors.
TEST_F(UnitDatabaseLoadTest, AttributeListing)
{
    // The short name is what the upgrade row prints, together with the model number.
    qvtest::WriteFile("db/units/division_types.txt", Type("infantry", "infantry", 0, "\tshort_name = \"Inf\"\n"));
    qvtest::WriteFile("db/units/divisions/infantry.txt",
                      "model = {\n\tcost = 2\n\tbuildtime = 10\n}\n"
                      "model = {\n\tcost = 3\n\tbuildtime = 20\n\tupgrade_cost_factor = 0.5\n}\n");
    // The switch and the two economy factors must be set before the load, since the listing is
    // written during it.
    ErrorDialogSwitch = true;
    GameConstants.economy.value[37] = 2.0f;
    GameConstants.economy.value[38] = 0.5f;
    const std::string log = Load();
    // Global settings are put back before the first ASSERT, because a failing ASSERT leaves the
    // function at once and would carry them into the next test.
    ErrorDialogSwitch = false;
    GameConstants.economy.value[37] = GameConstants.economy.value[38] = 0.0f;
    const size_t begin = log.find("\nList all unit and brigade attributes...{\n\nN_infantry;");
    ASSERT_NE(std::string::npos, begin) << log;
    // Art is the display name of the artillery brigade. Cutting there keeps the brigade rows,
    // which have their own number of fields, out of the count.
    const size_t end = log.find("\nArt;", begin);  // the land brigade table follows
    ASSERT_NE(std::string::npos, end) << log;
    std::istringstream in(log.substr(begin, end - begin));
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            rows.push_back(line);
    // Model names the text database lacks come as its unknown-text marker, line end included.
    ASSERT_EQ("N_infantry;UNKNOWN STRING WANTED", rows[1]);
    ASSERT_EQ(";UNKNOWN STRING WANTED", rows[2]);
    // The three rows removed are the title of the listing and the header, which is split in two by
    // the line end inside the marker. What remains are attribute rows, a label and one value for
    // each of the two models.
    rows.erase(rows.begin(), rows.begin() + 3);
    ASSERT_EQ(34u, rows.size()) << log.substr(begin, end - begin);
    for (const std::string& row : rows)
        EXPECT_EQ(2, std::count(row.begin(), row.end(), ';')) << row;
    // The cost per day times the build time: 2 x 10 = 20 and 3 x 20 = 60.
    EXPECT_EQ("Build cost (ICdays);20.00;60.00", rows[0]);
    EXPECT_EQ("buildtime;10;20", rows[2]);
    EXPECT_EQ("upgrade_time_boost;YES;YES", rows[rows.size() - 4]);
    // The first model upgrades to the second, printed as number 1 because models count from zero.
    // The last model has no successor, so this row and the cost row show a dash for it.
    EXPECT_EQ("Upgrades to;Inf-1;-", rows[rows.size() - 2]);
    // The target's 20 days x its time factor 1.0 x its cost factor 0.5 x its cost 3 x the economy's 2 and 0.5.
    EXPECT_EQ("Upgrade cost (ICdays);30.00;-", rows[rows.size() - 1]);
    EXPECT_NE(std::string::npos, log.find("}Done\n", end));
}
