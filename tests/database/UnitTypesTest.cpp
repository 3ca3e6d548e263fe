/*
 * Tests how text files turn into division, brigade and model records, and how the global type and
 * model tables are then looked up and linked. The parsing tests write a short block to a temporary
 * file, let a record read it, and check its fields, in several cases with the running error count.
 * The lookup and upgrade tests fill the global tables by hand instead. These tables, the count and
 * the validation switch outlive a single test, so the fixture resets them between tests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/Log.h"
#include "core/ScriptKeywords.h"
#include "core/StatementReader.h"
#include "database/GlobalData.h"
#include "database/UnitDatabase.h"
#include "support/TempDir.h"
#include "units/UnitTypeTokens.h"

class UnitTypesTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        BuildKeywordMap();
        ValidationSwitch = true;
        ClearUnitDatabase();
    }
    void TearDown() override
    {
        ClearUnitDatabase();
        ValidationSwitch = false;
        // Tests compare this global with absolute numbers and SetUp does not zero it, so a
        // leftover would shift the next test's count.
        ExternalErrorCount = 0;
        qvtest::TempDirTest::TearDown();
    }

    /** Reads one block (the text after its opening brace) into the record. */
    template <class Record>
    void ReadBlock(Record& record, const char* body)
    {
        std::string text = std::string("x = {\n") + body + "\n}\n";
        qvtest::WriteFile("block.txt", text.c_str());
        CStatementReader reader("block.txt", "r");
        // Consumes the opening "x = {" so that ReadSection starts at the body. A failed ASSERT
        // leaves only this helper; the calling test goes on with an unread record.
        ASSERT_EQ(1, reader.ReadStatement());
        record.ReadSection(reader);
    }
};

TEST_F(UnitTypesTest, KeywordsMapToTypesBothWays)
{
    struct Case {
        const char* word;
        uint32_t division;
        uint32_t brigade;
    };
    // 140 is the answer for a word that names no type of that kind, as "yes" shows for both.
    // "d_07" gives 47, its number plus 40, while "d_rsv_36" gives 36 unchanged.
    const Case cases[] = {{"transports", 30, 140}, {"transport", 30, 140}, {"d_07", 47, 140},
                          {"b_07", 140, 47},       {"none", 140, 0},       {"d_rsv_36", 36, 140},
                          {"b_rsv_40", 140, 40},   {"infantry", 0, 140},   {"yes", 140, 140}};
    for (const Case& c : cases) {
        const int32_t id = LookupKeywordId(c.word);
        EXPECT_EQ(c.division, DivisionTypeFromToken(id)) << c.word;
        EXPECT_EQ(c.brigade, BrigadeTypeFromToken(id)) << c.word;
    }
    // The way back is not exact: 30 has two words and returns "transport", and 140 returns
    // "infantry" for a division but "none" for a brigade.
    EXPECT_STREQ("transport", GetTokenText(DivisionTypeToken(30)));
    EXPECT_STREQ("infantry", GetTokenText(DivisionTypeToken(140)));
    EXPECT_STREQ("none", GetTokenText(BrigadeTypeToken(140)));
}

TEST_F(UnitTypesTest, NamesOnlyBelowTheCount)
{
    DivisionTypeRecords[0] = new UnitTypeRecord;
    ReadBlock(*DivisionTypeRecords[0], "name = Foot");
    // This record exists, but index 1 is not below the count of 1, so the count decides and not
    // the pointer.
    DivisionTypeRecords[1] = new UnitTypeRecord;
    DivisionTypeCount = 1;
    EXPECT_STREQ("Foot", GetDivisionTypeName(0));
    EXPECT_EQ(nullptr, GetDivisionTypeName(1));
    EXPECT_EQ(nullptr, GetDivisionTypeName(-1));
}

TEST_F(UnitTypesTest, DivisionSectionFieldsAndRedirect)
{
    UnitTypeRecord armor;
    armor.index = 45;
    ReadBlock(armor, "type = armor\nsprite = panzer\neyr = 1\ngfx_prio = 2.5\nvalue = 2.5\ninfantry = 1");
    EXPECT_EQ(5, armor.base_type);
    EXPECT_EQ(5, armor.sprite_type);
    EXPECT_EQ(0, armor.eyr_priority);
    EXPECT_EQ(0, armor.gfx_priority);  // refused: no whole number
    EXPECT_FLOAT_EQ(2.5f, armor.military_value);
    EXPECT_EQ(45, AIProductionClasses[0]);
    EXPECT_EQ(1, ExternalErrorCount);

    UnitTypeRecord other;
    other.index = 46;
    // The first record to claim a production class keeps it: 46 also says infantry, yet the class
    // stays with 45 and no error is added. A repeated key is counted, but its last value wins.
    ReadBlock(other, "sprite = armor\ninfantry = 1\nlist_prio = 3\nlist_prio = 4");
    EXPECT_EQ(140, other.sprite_type);  // a division keyword is no sprite name
    EXPECT_EQ(45, AIProductionClasses[0]);
    EXPECT_EQ(4, other.list_priority);
    EXPECT_EQ(3, ExternalErrorCount);  // the sprite and the repeated key
}

TEST_F(UnitTypesTest, BrigadeRolesShareOneField)
{
    struct Case {
        const char* body;
        int32_t role;
    };
    // A "no" writes the shared field too: engineer sets 3, then "cag = no" puts it back to 0. With
    // two "yes" keys the later one stands, so cag's 1 becomes escort's 2.
    const Case cases[] = {{"engineer = yes\ncag = no", 0}, {"cag = yes", 1}, {"cag = yes\nescort = yes", 2},
                          {"engineer = yes", 3}};
    for (const Case& c : cases) {
        BrigadeTypeRecord record;
        ReadBlock(record, c.body);
        EXPECT_EQ(c.role, record.role) << c.body;
    }
}

TEST_F(UnitTypesTest, ModelBlocksByKind)
{
    LandDivision land;
    // A type keyword used as a key names the upgrade target, so "armor = 2" means type 5, model 2.
    ReadBlock(land, "cost = 2\nbuildtime = 90\narmor = 2\nseaattack = 3\n"
                    "equipment = { artillery = 3 trucks = 2.5 }");
    EXPECT_FLOAT_EQ(2.0f, land.cost);
    EXPECT_EQ(90, land.build_time);
    EXPECT_EQ(5, land.upgrade_target_type);
    EXPECT_EQ(2, land.upgrade_target_model);
    EXPECT_FLOAT_EQ(0.0f, land.sea_attack);
    EXPECT_EQ(3, land.equipment[2]);
    EXPECT_EQ(0, land.equipment[7]);
    EXPECT_EQ(1936, land.year);
    EXPECT_EQ(2, ExternalErrorCount);  // the naval key and the decimal count

    NavalDivision ship;
    ReadBlock(ship, "seaattack = 3\nequipment = { destroyer = 1 bogus = 2 cost = 4 }");
    EXPECT_FLOAT_EQ(3.0f, ship.sea_attack);
    EXPECT_EQ(1, ship.equipment[34]);
    EXPECT_FLOAT_EQ(4.0f, ship.cost);  // read as a model statement after the bad slot
}

TEST_F(UnitTypesTest, ModelLookups)
{
    DivisionTypeCount = 1;
    for (int i = 0; i < 3; ++i) {
        auto* m = new LandDivision;
        m->model_number = i;
        DivisionModels[0].AddTail(m);
    }
    EXPECT_EQ(2, GlobalData.GetDivisionModel(0, 2)->model_number);
    // An unknown or negative model number falls back to model 0; only a type out of range gives
    // null.
    EXPECT_EQ(0, GlobalData.GetDivisionModel(0, 7)->model_number);
    EXPECT_EQ(0, GlobalData.GetDivisionModel(0, -1)->model_number);
    EXPECT_EQ(nullptr, GlobalData.GetDivisionModel(1, 0));
    EXPECT_EQ(nullptr, GlobalData.GetBrigadeModel(140, 0));
}

TEST_F(UnitTypesTest, ModifierRowsBySlot)
{
    // Each row after the header is one slot and each column one record. The "#" and "EOF" rows
    // store nothing but still use up slots 1 and 3, and "EOF" does not stop the reading. 70000
    // wraps to 16 bits: 70000 - 65536 = 4464.
    qvtest::WriteFile("mods.csv", "label;infantry;cavalry;\nsoft;1;2;\n#;9;9;\nhard;70000;-5;x\nEOF;7;7;\nlast;3;\n");
    ModifierRecord records[3];
    LoadModifierTable("mods.csv", records, 2);
    const int16_t expected[2][5] = {{1, 0, 4464, 0, 3}, {2, 0, -5, 0, 0}};
    for (int t = 0; t < 2; ++t)
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(expected[t][k], records[t].slots[k]) << t << " " << k;
    EXPECT_EQ(0, records[2].slots[0]);  // past the column count

    // Row k holds k + 1, so slot 50 must hold 51; the two rows after it must change neither that
    // slot nor slot 0.
    std::string many = "header;\n";
    for (int k = 0; k < 53; ++k)
        many += "row;" + std::to_string(k + 1) + ";\n";
    qvtest::WriteFile("many.csv", many.c_str());
    ModifierRecord one[1];
    LoadModifierTable("many.csv", one, 1);
    EXPECT_EQ(51, one[0].slots[50]);
    EXPECT_EQ(1, one[0].slots[0]);
}

TEST_F(UnitTypesTest, UpgradeChains)
{
    DivisionTypeCount = 26;
    for (int t = 0; t < 26; ++t)
        DivisionBaseTypes[t] = t;
    auto add = [](int type, int count) {
        for (int i = 0; i < count; ++i) {
            // The cast gives both arms of the conditional a common pointer type.
            CDivisionModel* m = type >= 21 ? static_cast<CDivisionModel*>(new NavalDivision) : new LandDivision;
            m->type = type;
            m->model_number = i;
            DivisionModels[type].AddTail(m);
        }
        // Overwrites the count instead of adding to it, so call this once per type.
        DivisionModelCounts[type] = count;
    };
    add(0, 3);
    add(4, 3);
    add(5, 3);
    add(25, 2);
    add(1, 1);
    DivisionModels[25].tail->value->upgrade_target_type = 25;
    DivisionModels[25].tail->value->upgrade_target_model = 3;  // destroyer has two models only
    DivisionModels[1].head->value->upgrade_target_type = 13;
    DivisionModels[1].head->value->upgrade_target_model = 0;  // a land model to an air type
    ResolveDivisionUpgrades();

    struct Case {
        int type, model, target_type, target_model;
    };
    // Land models without a target step to the next number, and the last of type 4 crosses to type
    // 5 at the same number. Model 25-0 gets no target although 25-1 exists. Targets set by hand
    // stay even when they are reported as errors.
    const Case cases[] = {{0, 0, 0, 1}, {0, 1, 0, 2}, {0, 2, 140, -1}, {4, 1, 4, 2}, {4, 2, 5, 2},
                          {25, 0, 140, -1}, {25, 1, 25, 3}, {1, 0, 13, 0}};
    for (const Case& c : cases) {
        // The lookup falls back to model 0, so a case naming a missing model would silently check
        // the wrong one.
        const CDivisionModel* m = GlobalData.GetDivisionModel(uint32_t(c.type), c.model);
        EXPECT_EQ(c.target_type, m->upgrade_target_type) << c.type << "-" << c.model;
        EXPECT_EQ(c.target_model, m->upgrade_target_model) << c.type << "-" << c.model;
    }
    // destroyer 3 missing; the class change, then interceptor without models.
    EXPECT_EQ(3, ExternalErrorCount);
}
