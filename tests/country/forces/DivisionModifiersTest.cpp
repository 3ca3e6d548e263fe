/*
 * Checks how a division turns its model and attached brigades into combat modifiers and equipment
 * counts, and how the same equipment is written out as text. The fixture fills the global unit
 * tables with small numbers, creates one country and registers it under the id the test divisions
 * carry, so that a recalculation finds its controller. Unit tables, country table, game constants
 * and list style are global state, so the fixture or the test itself puts them back.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "support/TempDir.h"
#include "units/Division.h"
#include "units/DivisionModel.h"
#include "units/EquipmentListText.h"

namespace {

constexpr uint32_t kHolder = 7;

/** Division type 0 with two models and brigade types 1 and 2, each model with some equipment. */
class DivisionModifiersTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        ClearUnitDatabase();
        DivisionTypeCount = 1;
        BrigadeTypeCount = 3;
        // The models differ in manpower alone (1000 and 1001), so a result shows which model was
        // read.
        for (int m = 0; m < 2; ++m) {
            auto* model = new LandDivision;
            model->model_number = m;
            model->type = 0;
            model->equipment[0] = 1000 + m;  // manpower
            model->equipment[2] = 3;         // artillery
            DivisionModels[0].AddTail(model);
        }
        for (int b = 1; b <= 2; ++b) {
            auto* model = new LandDivision;
            model->equipment[2] = b == 1 ? 2 : -9;  // the second takes more than the division has
            model->equipment[7] = 4;                // trucks
            BrigadeModels[b].AddTail(model);
        }
        MaxAllowedBrigades[0] = 5;
        // Slot values are percentages that add up: slot 0 gives 10 + 5 = 15, expected as 0.15, and
        // slot 50 gives -20 + 70 = 50, expected as 0.5.
        DivisionModifiers[0].slots[0] = 10;
        DivisionModifiers[0].slots[50] = -20;
        BrigadeModifiers[1].slots[0] = 5;
        BrigadeModifiers[2].slots[50] = 70;
        // The country is created after the modifier tables are filled, because no later step here
        // gives it its own copy of them.
        country = new CCountry(kHolder);
        CountryTable[kHolder] = country;
        GameConstants.mod.on2[7] = 1;
    }
    void TearDown() override
    {
        GameConstants.mod.on2[7] = 0;
        SetEquipmentListStyle(0);
        // The table entry is cleared before the delete, so the table never points to a destroyed
        // country.
        CountryTable[kHolder] = nullptr;
        delete country;
        ClearUnitDatabase();
        qvtest::TempDirTest::TearDown();
    }
    CCountry* country = nullptr;
};

TEST_F(DivisionModifiersTest, TablesOfTheControllerAndEquipmentOfModelAndBrigades)
{
    CDivision d;
    d.country_id = kHolder;
    d.type = 0;
    d.model = 1;
    d.brigade_types[0] = 1;
    d.brigade_types[1] = 2;
    d.brigade_count = 2;
    d.equipment[5] = 99;                 // replaced, not added to
    d.RecalculateModifiers();
    EXPECT_FLOAT_EQ(0.15f, d.combat_modifiers[0]);
    EXPECT_FLOAT_EQ(0.5f, d.combat_modifiers[50]);
    EXPECT_FLOAT_EQ(0.0f, d.combat_modifiers[1]);
    EXPECT_EQ(1001, d.equipment[0]);
    EXPECT_EQ(0, d.equipment[2]);  // 3 + 2 - 9 becomes 0
    // Both brigades bring 4 trucks and the model brings none.
    EXPECT_EQ(8, d.equipment[7]);
    EXPECT_EQ(0, d.equipment[5]);
    EXPECT_EQ(0, d.modifiers_stale);
    // A new model or brigade makes them stale again.
    d.SetModel(GlobalData.GetDivisionModel(0, 0), 140, 0, false, false);
    EXPECT_EQ(1, d.modifiers_stale);
    d.RecalculateModifiers();

    // The controller's own copy of the tables counts, not the database's.
    country->division_upgrade_templates[0][0] = 100;
    // Without the equipment rules the counts stay as they were.
    GameConstants.mod.on2[7] = 0;
    d.equipment[7] = 1;
    // The previous call already cleared the stale flag, yet this one works the values out again:
    // 100 from the country's table plus 5 from brigade 1 gives 1.05.
    d.RecalculateModifiers();
    EXPECT_FLOAT_EQ(1.05f, d.combat_modifiers[0]);
    EXPECT_EQ(1, d.equipment[7]);
}

// Type 140 stands for no division here, so the manpower of 5 set beforehand is replaced by 0, and
// what remains is brigade 1 with 5 % and 2 guns.
TEST_F(DivisionModifiersTest, LoneBrigadeHasOnlyItsBrigadeValues)
{
    CDivision d;
    d.country_id = kHolder;
    d.type = 140;
    d.brigade_types[0] = 1;
    d.brigade_count = 1;
    d.equipment[0] = 5;
    d.RecalculateModifiers();
    EXPECT_FLOAT_EQ(0.05f, d.combat_modifiers[0]);
    EXPECT_FLOAT_EQ(0.0f, d.combat_modifiers[50]);
    EXPECT_EQ(0, d.equipment[0]);
    EXPECT_EQ(2, d.equipment[2]);
    EXPECT_EQ(kHolder, d.GetController()->GetIndex());
}

TEST_F(DivisionModifiersTest, EquipmentListTextByStyle)
{
    // The bar that ends each text makes the row boundaries visible in the expected strings.
    std::string rows;
    for (const char* row : {"EQUIPMENT_LIST_HEADER_STYLE_0;H0|", "EQUIPMENT_LIST_HEADER_STYLE_2;H2|",
                            "EQUIPMENT_LIST_TEXT_STYLE_0;%s %d|", "EQUIPMENT_LIST_TEXT_STYLE_2;%s %d/%d -%d|",
                            "EQ_MANPOWER;Men", "EQ_ARTILLERY;Guns", "EQ_TRUCKS;Trucks"})
        rows += std::string(row) + ";;;;;;;;;;\n";
    qvtest::WriteFile("texts.csv", rows);
    TextDB.Clear();
    TextDB.LoadTextFile("texts.csv", 0);
    const EquipmentListBrigade none[5] = {};
    // The pairs are brigade type and model. The empty pair in the middle shows that a gap does not
    // end the list, since brigade 2's trucks must still be counted.
    const EquipmentListBrigade one[5] = {{1, 0}, {0, 0}, {2, 0}};
    struct Case {
        int32_t style;
        int32_t type;
        float strength;
        const EquipmentListBrigade (*brigades)[5];
        const char* text;
    };
    // Guns come to 3 + 2 = 5, because the text leaves out the -9 that a recalculation would
    // subtract. In style 2 the columns are current, full and difference: 501 - 1000 = -499, and
    // half of 3 guns is shown as 2.
    const Case cases[] = {
        {0, 0, 100.0f, &none, "\n--------------------------\nH0|Men 1000|Guns 3|"},
        // Brigade 2's negative count adds nothing; type 0 in a pair is none.
        {0, 0, 100.0f, &one, "\n--------------------------\nH0|Men 1000|Guns 5|Trucks 8|"},
        // Half of 1000 in single precision, plus the offset, rounds up to 501.
        {2, 0, 50.0f, &none, "\n--------------------------\nH2|Men 501/1000 -499|Guns 2/3 -1|"},
        {0, 140, 100.0f, &one, "\n--------------------------\nH0|Guns 2|Trucks 8|"},
        {3, 0, 100.0f, &none, ""},
    };
    for (const Case& c : cases) {
        SetEquipmentListStyle(c.style);
        EXPECT_EQ(std::string(c.text), GetModelEquipmentListText(c.type, 0, c.strength, *c.brigades))
            << c.style << " " << c.type;
    }
    GameConstants.mod.on2[7] = 0;
    // Going back to style 0 leaves the equipment switch as the one difference from the first case.
    SetEquipmentListStyle(0);
    EXPECT_STREQ("", GetModelEquipmentListText(0, 0, 100.0f, none));
    TextDB.Clear();
}

}  // namespace
