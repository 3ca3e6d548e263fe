// The country block's per-type tables: what the writers leave out, how the model and modifier
// readers treat a scenario and a saved game, and a write -> read -> write round trip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CountryFixture.h"
#include "country/ModelLists.h"
#include "database/UnitDatabase.h"
#include "scenario/ScenarioInfo.h"
#include "support/ScriptBlock.h"

namespace {

using qvtest::Flat;
using qvtest::PrintedPair;
using qvtest::ReadFile;
using qvtest::WriteFile;

// Each test gets a fresh country together with a small unit database held in globals. The order in
// SetUp and TearDown matters, because the country is built from that database and the globals
// outlive the test.
class CountryTablesTest : public qvtest::CountryFixture {
protected:
    void SetUp() override
    {
        CountryFixture::SetUp();
        qvtest::StartValidatedLogs();
        // Two division types (infantry a land one, cavalry a naval one here), three brigade types.
        DivisionTypeCount = 2;
        BrigadeTypeCount = 3;
        // The index is the type number the tables use: 0 goes by the keyword infantry and 1 by
        // cavalry.
        DivisionBaseTypes[0] = 0;
        DivisionBaseTypes[1] = 21;
        // A count is the first model number that is refused. Infantry takes models 0 to 2, cavalry
        // and artillery take 0 and 1.
        DivisionModelCounts[0] = 3;
        DivisionModelCounts[1] = 2;
        BrigadeModelCounts[1] = 2;
        BrigadeModelCounts[2] = 1;
        // The record's name appears in the reader's messages ("Illegal model 3 for Infantry"),
        // while the script text uses the lower-case keyword. Records are made here for the two
        // types whose messages are checked.
        DivisionTypeRecords[0] = new UnitTypeRecord;
        DivisionTypeRecords[0]->name = strdup("Infantry");
        BrigadeTypeRecords[1] = new BrigadeTypeRecord;
        BrigadeTypeRecords[1]->name = strdup("Artillery");
        // Slot 0 is clear_attack and slot 19 is clear_defense. Values other than zero let a test
        // tell a record kept from the game data from one that was zeroed.
        DivisionModifiers[0].slots[0] = 5;
        DivisionModifiers[0].slots[19] = -3;
        // The global points at the fixture's own member, so a test switches between a scenario and
        // a saved game by setting scenario.saved.
        GlobalData.scenario = &scenario;
        // The country comes last because its constructor uses the type counts: it starts every
        // known type with model 0 and sets up the per-type modifier records.
        country = new CCountry(7);
    }
    void TearDown() override
    {
        // The country goes while the scenario and the unit tables still stand, the reverse of the
        // order in SetUp.
        delete country;
        // The scenario is a member of the fixture, so the global must let go of it before the
        // fixture is destroyed.
        GlobalData.scenario = nullptr;
        ClearUnitDatabase();
        // The counts are globals too. Left as they are, they would give countries made by later
        // tests in the same program unit types they do not expect.
        DivisionTypeCount = BrigadeTypeCount = 0;
        DivisionModelCounts[0] = DivisionModelCounts[1] = BrigadeModelCounts[1] = BrigadeModelCounts[2] = 0;
        DivisionModifiers[0] = ModifierRecord();
        qvtest::EndValidatedLogs();
        CountryFixture::TearDown();
    }

    /** Reads `text` (one `key = { ... }`) through the country block's table dispatch. */
    bool ReadTable(CCountry* into, const std::string& text)
    {
        // The reader takes a file name, so the text goes through a file in the test's folder.
        WriteFile("table.txt", text);
        CStatementReader reader("table.txt", "r");
        if (reader.ReadStatement() != 1)
            return false;
        // ReadStatement has already taken the key, and its kind picks the table. False means that
        // the key names no table; a fault inside a known table still gives true and is seen in
        // ExternalErrorCount.
        return ReadCountryTable(into, reader, reader.lhs.kind);
    }
    // Calls the model reader without the dispatch, so a test can see its own result code, such as
    // -2 for an illegal model. The 0 asks for the current models, where 1 would mean the obsolete
    // ones.
    int32_t ReadModels(const std::string& text)
    {
        WriteFile("table.txt", text);
        CStatementReader reader("table.txt", "r");
        // An ASSERT_ macro returns without a value and so cannot be used in a function that
        // returns a number, hence EXPECT_.
        EXPECT_EQ(reader.ReadStatement(), 1);
        return country->ReadUnitModels(reader, 0);
    }
    // Each number is followed by a space, the last one included: 0 and 2 give "0 2 " and an empty
    // list gives an empty string.
    static std::string ListOf(const CLinkedList<uint16_t>& list)
    {
        std::string s;
        for (auto* n = list.head; n; n = n->next)
            s += std::to_string(n->value) + " ";
        return s;
    }

    ScenarioInfo scenario;
    CCountry* country = nullptr;
};

// A positioning of 0.2 (max) or 0.1 (min) and a cap of 100 are left out, but the table's key is
// still written with an empty block. Positionings print with four decimals, and a cap of 80 prints
// as a whole number.
TEST_F(CountryTablesTest, WritersLeaveOutTheDefaults)
{
    struct Case {
        const char* key;
        // Points straight into the fixture's country, at index 0 for infantry or 1 for cavalry,
        // which decides the keyword expected in the text.
        float* field;
        float value;
        const char* written;
    };
    const Case cases[] = {
        {"max_positioning", &country->max_positioning[0], 0.2f, "max_positioning = { }"},
        {"max_positioning", &country->max_positioning[0], 0.25f, "max_positioning = { infantry = 0.2500 }"},
        {"min_positioning", &country->min_positioning[1], 0.1f, "min_positioning = { }"},
        {"min_positioning", &country->min_positioning[1], 0.5f, "min_positioning = { cavalry = 0.5000 }"},
        {"strength_cap", &country->strength_cap[0], 100.0f, "strength_cap = { }"},
        {"strength_cap", &country->strength_cap[0], 80.0f, "strength_cap = { infantry = 80 }"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.written);
        // Both types go back to the values that are left out before one field is changed, so the
        // block can hold at most the entry under test.
        for (int t = 0; t < 2; ++t) {
            country->max_positioning[t] = 0.2f;
            country->min_positioning[t] = 0.1f;
            country->strength_cap[t] = 100.0f;
        }
        *c.field = c.value;
        // The key picks the writer, and any key other than the two positioning ones falls through
        // to the strength caps. A case for a further table needs a branch of its own here.
        CScriptNode* node = std::strcmp(c.key, "max_positioning") == 0   ? country->WriteMaxPositioning()
                            : std::strcmp(c.key, "min_positioning") == 0 ? country->WriteMinPositioning()
                                                                         : country->WriteStrengthCaps();
        EXPECT_EQ(Flat(PrintedPair(c.key, node), true), c.written);
    }
}

// For a scenario the reader changes just the slots named in the text and keeps the rest of the
// record. For a saved game the record is cleared first, so clear_attack goes from 5 to 0 when the
// text does not name it.
TEST_F(CountryTablesTest, ModifierRecordsInScenarioAndSavedGame)
{
    struct Case {
        uint8_t saved;
        const char* text;
        // Expected values after the number is cut to 16 bits: 70000 - 65536 = 4464, and -40000 +
        // 65536 = 25536.
        int16_t clear_attack, clear_defense, night_move;
    };
    // The record starts as the game data's copy: clear_attack 5, clear_defense -3.
    const Case cases[] = {
        {0, "modifiers = { infantry = { night_move = 70000 } }", 5, -3, 4464},
        {1, "modifiers = { infantry = { night_move = 70000 } }", 0, 0, 4464},
        {0, "modifiers = { infantry = { paradrop_attack = 9 clear_attack = -40000 } }", 25536, -3, 0},
        {1, "modifiers = { infantry = { } }", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The row is put back for each case, as the case before may have zeroed or changed it.
        std::memcpy(country->division_upgrade_templates[0], DivisionModifiers[0].slots,
                    sizeof country->division_upgrade_templates[0]);
        scenario.saved = c.saved;
        ExternalErrorCount = 0;
        ASSERT_TRUE(ReadTable(country, c.text));
        EXPECT_EQ(country->division_upgrade_templates[0][0], c.clear_attack);
        EXPECT_EQ(country->division_upgrade_templates[0][19], c.clear_defense);
        EXPECT_EQ(country->division_upgrade_templates[0][42], c.night_move);
        // A number too large for its slot wraps without being counted as an error.
        EXPECT_EQ(ExternalErrorCount, 0);
    }
    // An empty record is an empty block under its type's keyword.
    EXPECT_EQ(Flat(PrintedPair("modifiers", country->WriteUnitModifiers()), true),
              "modifiers = { infantry = { } cavalry = { } }");
    // Slot 42 is the one checked as night_move above, so the token table and the reader agree on
    // the number. An index below zero has no name and gives null.
    EXPECT_STREQ(GetUnitModifierToken(42), "night_move");
    EXPECT_STREQ(GetUnitModifierToken(51), "blizzard_attack");
    EXPECT_EQ(GetUnitModifierName(-1), nullptr);
}

TEST_F(CountryTablesTest, ModelListsAndTheirErrors)
{
    // Numbers above 0 are written; brigade type 0 never, brigades before divisions.
    country->brigade_models[0].AddTail(1);
    // The country already holds model 0 of this type, so the list is 0, 1 and the text shows just
    // the 1.
    country->brigade_models[1].AddTail(1);
    country->division_models[0].AddTail(2);
    EXPECT_EQ(Flat(PrintedPair("models", country->WriteUnitModels(0)), true),
              "models = { artillery = { 1 } infantry = { 2 } }");
    // Obsolete lists start empty, so a 0 in them carries information and is written, unlike a 0
    // among the current models.
    country->obsolete_division_models[1].AddTail(0);
    EXPECT_EQ(Flat(PrintedPair("obsolete_models", country->WriteUnitModels(1)), true),
              "obsolete_models = { cavalry = { 0 } }");

    // A number equal to the type's model count stops the reader; what was read stays.
    EXPECT_EQ(ReadModels("models = { infantry = { 1 3 } cavalry = { 1 } }"), -2);
    // The 0 comes from the constructor, the 2 from the line added above, and 1 and 3 from the
    // text. The refused 3 is itself in the list, since the reader stops after adding it.
    EXPECT_EQ(ListOf(country->division_models[0]), "0 2 1 3 ");
    // Cavalry comes after the illegal number, so its block is not reached and the list keeps its
    // starting 0.
    EXPECT_EQ(ListOf(country->division_models[1]), "0 ");
    EXPECT_NE(std::strstr(ReportBuffer, "Illegal model 3 for Infantry"), nullptr);
    // Numbers below zero are refused in the same way, for brigades as for divisions.
    EXPECT_EQ(ReadModels("models = { artillery = { -1 } }"), -2);
    EXPECT_NE(std::strstr(ReportBuffer, "Illegal model -1 for Artillery"), nullptr);

    // Through the country block the rest of the broken block is passed over.
    ExternalErrorCount = 0;
    // A second table follows the broken one, to show that reading resumes at the right place.
    WriteFile("block.txt", "models = { infantry = { 7 } cavalry = { 1 } } strength_cap = { infantry = 50 }");
    CStatementReader reader("block.txt", "r");
    ASSERT_EQ(reader.ReadStatement(), 1);
    // True although the models are faulty: the key was known and the fault was dealt with inside
    // the table.
    EXPECT_TRUE(ReadCountryTable(country, reader, reader.lhs.kind));
    ASSERT_EQ(reader.ReadStatement(), 1);
    EXPECT_TRUE(ReadCountryTable(country, reader, reader.lhs.kind));
    EXPECT_EQ(country->strength_cap[0], 50.0f);
    EXPECT_EQ(ListOf(country->division_models[1]), "0 ");
    // One illegal model counts as one error, and skipping the rest of the block adds none.
    EXPECT_EQ(ExternalErrorCount, 1);
}

// A key can be a good word elsewhere and still be refused: infantry is a division type, so
// allowed_brigades does not take it. The table's key is known, so the dispatch returns true, and
// the fault shows as a single counted error with that table's message.
TEST_F(CountryTablesTest, KeysThatNameNoElement)
{
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"mission_efficiency = { no_mission = 2 }", "Error in mission efficiencies"},
        {"allowed_buildings = { infantry = yes }", "Error in building types allowed"},
        {"convoy_prod_mod = { ic = 2 }", "Error in convoy production modifiers"},
        {"max_positioning = { artillery = 2 }", "Error in max positioning values"},
        {"allowed_brigades = { infantry = yes }", "Error in brigade types allowed"},
        {"upgrade = { nothing_here = { cost = 1 } }", "Parse error in country division upgrade templates!"},
        {"brig_modifiers = { infantry = { clear_attack = 1 } }", "Parse error in country brigade modifiers."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Back to zero in each round, so the check for exactly one error belongs to this text
        // alone.
        ExternalErrorCount = 0;
        EXPECT_TRUE(ReadTable(country, c.text));
        EXPECT_EQ(ExternalErrorCount, 1);
        EXPECT_NE(std::strstr(ReportBuffer, c.message), nullptr) << ReportBuffer;
    }
    // The refused 2 has not landed on another mission: the kinds from 1 up keep their starting
    // 1.0.
    for (int m = 1; m < kMissionKindCount; ++m)
        EXPECT_EQ(country->mission_efficiency[m], 1.0f);
    // An unknown table is the caller's to handle and gives false, unlike an unknown element in a
    // known table.
    EXPECT_FALSE(ReadTable(country, "no_table = { }"));
}

// Writes the tables, reads the text into a second country and writes them again. Equal texts show
// that the reader takes back what the writer puts out, including what is left out.
TEST_F(CountryTablesTest, WriteReadWriteIsIdentical)
{
    // Paired by index with the nodes in printAll. A new table needs its key and its writer at the
    // same place in both arrays, or its text would be read back as another table.
    const char* const keys[] = {"upgrade",           "models",           "obsolete_models", "allowed_divisions",
                                "allowed_brigades",  "allowed_buildings", "building_prod_mod", "convoy_prod_mod",
                                "mission_efficiency", "max_positioning", "min_positioning", "modifiers",
                                "brig_modifiers",    "strength_cap"};
    auto printAll = [&](CCountry* c) {
        CScriptNode* nodes[] = {c->WriteDivisionUpgradeTemplates(), c->WriteUnitModels(0), c->WriteUnitModels(1),
                                c->WriteDivisionTypesAllowed(), c->WriteBrigadeTypesAllowed(),
                                c->WriteBuildingTypesAllowed(), c->WriteBuildingProductionModifiers(),
                                c->WriteConvoyProductionModifiers(), c->WriteMissionEfficiencies(),
                                c->WriteMaxPositioning(), c->WriteMinPositioning(), c->WriteUnitModifiers(),
                                c->WriteBrigadeModifiers(), c->WriteStrengthCaps()};
        std::string all;
        for (size_t i = 0; i < std::size(keys); ++i)
            all += PrintedPair(keys[i], nodes[i]);
        return all;
    };
    // Equal to the value that is left out, so max_positioning holds just the cavalry entry, which
    // the last check of the loop looks for.
    country->max_positioning[0] = 0.2f;
    country->max_positioning[1] = 0.35f;
    country->min_positioning[0] = 0.05f;
    country->strength_cap[1] = 75.0f;
    country->allowed_divisions[1] = 1;
    country->allowed_brigades[2] = 1;
    country->allowed_buildings[6] = 1;
    country->building_prod_mod[3] = 0.75f;
    country->convoy_prod_mod[1] = 1.5f;
    country->mission_efficiency[9] = 1.25f;
    country->division_models[0].AddTail(2);
    // A current model 0 is not written. The copy has a 0 of its own from the constructor, so the
    // texts still match.
    country->brigade_models[2].AddTail(0);
    country->brigade_models[1].AddTail(1);
    // An obsolete 0 is written, so this one travels through the text.
    country->obsolete_brigade_models[1].AddTail(0);
    country->division_upgrade_templates[1][50] = -7;
    country->brigade_upgrade_templates[2][3] = 12;
    // The record exists because the unit types were set up before the country. In a country made
    // with no types loaded this pointer is null.
    country->division_type_modifiers[0]->cost = 2.5f;
    country->division_type_modifiers[0]->equipment[2] = 4;
    country->division_type_modifiers[0]->upgrade_target_type = 0;
    country->division_type_modifiers[0]->upgrade_target_model = 2;
    country->brigade_type_modifiers[1]->manpower = 0.5f;

    // Both flags are tried because the modifier reader starts from the copy's own record for a
    // scenario and from zeros for a saved game. The text has to lead to the same tables either
    // way.
    for (uint8_t saved : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(int(saved));
        scenario.saved = saved;
        const std::string first = printAll(country);
        WriteFile("tables.txt", first);
        auto* copy = new CCountry(8);
        // What the writer leaves out reads back as the country's starting values.
        for (int t = 0; t < 2; ++t) {
            copy->max_positioning[t] = 0.2f;
            copy->min_positioning[t] = 0.1f;
        }
        {
            // The inner block ends the reader before the next round writes tables.txt again.
            CStatementReader reader("tables.txt", "r");
            ExternalErrorCount = 0;
            while (reader.ReadStatement() == 1)
                EXPECT_TRUE(ReadCountryTable(copy, reader, reader.lhs.kind)) << reader.lhs.text;
            EXPECT_EQ(ExternalErrorCount, 0);
        }
        EXPECT_EQ(printAll(copy), first);
        // Checked by value as well, because a field that both the writer and the reader passed
        // over would still give equal texts.
        EXPECT_EQ(copy->division_type_modifiers[0]->equipment[2], 4);
        EXPECT_EQ(copy->division_type_modifiers[0]->upgrade_target_model, 2);
        EXPECT_NE(Flat(first).find("max_positioning = { cavalry = 0.3500 }"), std::string::npos) << first;
        delete copy;
    }
}

// Rows are kept only up to the highest type written; the others read as zeros, and a type past
// the slots is never kept.
TEST(UpgradeTemplates, RowsPastTheKeptOnesReadAsZeros)
{
    CUpgradeTemplates t;
    // Reading goes through a const reference on purpose. Indexing the non-const object makes the
    // missing rows, which would spoil the checks of KeptRows.
    const CUpgradeTemplates& read = t;
    EXPECT_EQ(read[0][0], 0);
    EXPECT_EQ(read[kUnitTypeSlots - 1][kModifierSlots - 1], 0);
    EXPECT_EQ(t.KeptRows(), 0u) << "reading keeps nothing";
    // Writing type 3 makes rows 0 to 3, which is why four are kept.
    t[3][50] = -7;
    EXPECT_EQ(t.KeptRows(), 4u);
    EXPECT_EQ(read[3][50], -7);
    // Row 2 was made on the way to row 3 and row 4 was not made at all, yet both read as zero.
    EXPECT_EQ(read[2][50], 0);
    EXPECT_EQ(read[4][50], 0);
    t[kUnitTypeSlots - 1][0] = 9;
    EXPECT_EQ(read[kUnitTypeSlots - 1][0], 9);
    EXPECT_EQ(read[3][50], -7) << "growing keeps the rows written";
    // One past the last slot: the write is accepted but lost, so the number of rows stays the same
    // and the value reads back as 0.
    t[kUnitTypeSlots][1] = 5;
    EXPECT_EQ(t.KeptRows(), size_t(kUnitTypeSlots));
    EXPECT_EQ(read[kUnitTypeSlots][1], 0);
    t.Clear();
    EXPECT_EQ(read[3][50], 0);
}

// Model lists likewise: every type reads the same as from a full table, the ones never written
// as empty lists, and a list keeps its place (and its nodes) while later types are made.
TEST(ModelLists, ListsPastTheKeptOnesReadAsEmpty)
{
    CModelLists m;
    // The const view again, since indexing the non-const object is what makes lists.
    const CModelLists& read = m;
    for (size_t type : {size_t(0), size_t(kUnitTypeSlots - 1), size_t(kUnitTypeSlots), size_t(100000)})
        EXPECT_TRUE(read[type].IsEmpty()) << type;
    EXPECT_EQ(m.KeptLists(), 0u) << "reading keeps nothing";
    // Making list 5 also makes the empty lists 0 to 4, six in all. Number 0 is a real entry and
    // does not count as empty.
    m[5].AddTail(0);
    m[5].AddTail(3);
    // Held while the table grows below. Code that keeps such a reference relies on the list not
    // moving.
    const CModelLists::List& five = read[5];
    EXPECT_EQ(m.KeptLists(), 6u);
    EXPECT_TRUE(read[4].IsEmpty());
    EXPECT_TRUE(read[6].IsEmpty());
    m[kUnitTypeSlots - 1].AddTail(7);
    EXPECT_EQ(&read[5], &five) << "a list stays where it was";
    ASSERT_EQ(five.GetCount(), 2);
    EXPECT_EQ(five.head->value, 0);
    EXPECT_EQ(five.tail->value, 3);
    EXPECT_EQ(read[kUnitTypeSlots - 1].head->value, 7);
    // Past the slots, the number goes nowhere that can be read back, and the number of lists does
    // not grow.
    m[kUnitTypeSlots].AddTail(9);
    EXPECT_EQ(m.KeptLists(), size_t(kUnitTypeSlots));
    EXPECT_TRUE(read[kUnitTypeSlots].IsEmpty());
}

TEST_F(CountryTablesTest, ACountryKeepsModelListsForTheDatabasesTypes)
{
    auto* fresh = new CCountry(9);
    // The smaller of the two, since a database may have more types than there are slots.
    EXPECT_EQ(fresh->division_models.KeptLists(), size_t(std::min(DivisionTypeCount, kUnitTypeSlots)));
    EXPECT_EQ(fresh->brigade_models.KeptLists(), size_t(std::min(BrigadeTypeCount, kUnitTypeSlots)));
    for (int32_t t = 0; t < kUnitTypeSlots; ++t) {
        // Taken as const so that looking at a slot does not make a list for it.
        const CCountry& c = *fresh;
        // Model 0 of every type the database has, nothing for the slots past them.
        EXPECT_EQ(c.division_models[size_t(t)].IsEmpty(), t >= DivisionTypeCount) << t;
        EXPECT_EQ(c.brigade_models[size_t(t)].IsEmpty(), t >= BrigadeTypeCount) << t;
        EXPECT_TRUE(c.obsolete_division_models[size_t(t)].IsEmpty()) << t;
    }
    // Obsolete lists are not made in advance; they come into being on the first write.
    EXPECT_EQ(fresh->obsolete_brigade_models.KeptLists(), 0u);
    delete fresh;
}

}  // namespace
