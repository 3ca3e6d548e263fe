// Country cells in a started game: the player's own country in its colour and first, the others by
// their names, bytes above 127 after the ASCII letters; a division's upgrade cell by what the player knows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "database/GlobalData.h"
#include "database/UnitDatabase.h"
#include "gamescreen/HumanCountry.h"
#include "ledger/table/LedgerCells.h"
#include "ledger/table/LedgerTablePage.h"
#include "units/Division.h"
#include "windows/WindowsFixture.h"

namespace {

class LedgerCountryCellTest : public qvtest::WindowsFixture {};

// A page with a single column of country cells, filled from a list of ids in the order given, so
// that any other order seen afterwards comes from the table's sorting.
class CCountryTable : public CLedgerTablePage {
public:
    explicit CCountryTable(std::vector<uint32_t> ids) : CLedgerTablePage("countries", 520), countries(std::move(ids))
    {
        AddColumn("Country", false, 200, nullptr);
    }
    void Fill() override
    {
        for (uint32_t id : countries) {
            CLedgerRow* row = NewRow();
            row->SetKey(id);
            row->cells.Append(new CLedgerCountryCell(id));
            AddRow(row);
        }
        // Called last, when all rows have been added, so that the base class works on the complete
        // table.
        CLedgerTablePage::Fill();
    }
    // Returns the whole texts with their colour marks, because the marks are part of what is
    // checked: the own country carries a different one from the others.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (auto* n = list->head; n; n = n->next)
            texts.emplace_back(static_cast<CLedgerRow*>(n->value)->cells.Get(0)->text);
        return texts;
    }
    std::vector<uint32_t> countries;
};

TEST_F(LedgerCountryCellTest, TheOwnCountryComesFirstAndNamesSortByTheirBytes)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    std::vector<uint32_t> others;
    // Countries at war or allied with the player are passed over, so the three cells are marked
    // alike and only their names decide the order.
    for (uint32_t id = 1; id < uint32_t(kCountryTableSize) && others.size() < 3; ++id)
        if (CCountry* c = GetCountry(id); c && c != human && !c->IsAtWarWith(human->GetIndex()) &&
                                          !c->IsAlliedWith(human->GetIndex()))
            others.push_back(id);
    ASSERT_EQ(others.size(), 3u) << "three countries at peace with the player";
    // Byte 0xC9 is 201 and must sort after z, which is 122; compared as a signed char it would be
    // negative and come first. Upper case precedes lower case, so Abel stands before zora.
    GetCountry(others[0])->SetName("\xC9lan");
    GetCountry(others[1])->SetName("zora");
    GetCountry(others[2])->SetName("Abel");
    // By its bytes Zulu would fall between Abel and zora. Its place at the top can only come from
    // being the player's own country.
    human->SetName("Zulu");

    CCountryTable page({others[0], human->GetIndex(), others[1], others[2]});
    page.Fill();
    EXPECT_EQ(page.Texts(), (std::vector<std::string>{"%024Zulu", "\xA7Z\xA7Z" "Abel", "\xA7Z\xA7Z" "zora",
                                                      "\xA7Z\xA7Z" "\xC9lan"}));
    const auto* cell = static_cast<CLedgerRow*>(page.list->head->value)->cells.Get(0);
    EXPECT_NE(cell->GetPicture(), nullptr) << "the flag";

    CLedgerCountryCell none(0);
    EXPECT_EQ(std::string(none.text).substr(0, 4), "%000") << "no country object: black, the name kept";
    EXPECT_NE(none.GetPicture(), nullptr);

    CLedgerUpgradeCell gone(CObjectId(1, 987654321u));
    gone.Refresh();
    EXPECT_STREQ(gone.text, "%000---");
}

TEST_F(LedgerCountryCellTest, AnUpgradeCellShowsWhatThePlayerKnowsOfTheDivisionAndItsBrigades)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    // A brigade type of the sample with a model record, and a division type of the player's.
    int32_t brigadeType = 0;
    // Takes the first brigade type that has a model 0, so the test does not depend on a fixed type
    // number in the sample data.
    for (int32_t t = 1; t < kUnitTypeSlots && !brigadeType; ++t)
        if (GlobalData.GetBrigadeModel(uint32_t(t), 0))
            brigadeType = t;
    ASSERT_GT(brigadeType, 0);
    constexpr int32_t kType = 0;
    human->allowed_divisions[kType] = 1;
    // The lists are emptied first so that exactly one model is known for each type: 2 for the
    // division, 0 for the brigade. In the cases below, division model 5 and brigade model 3 are
    // therefore unknown.
    human->division_models[kType].RemoveAll();
    human->division_models[kType].AddTail(2);
    human->allowed_brigades[brigadeType] = 1;
    human->brigade_models[brigadeType].RemoveAll();
    human->brigade_models[brigadeType].AddTail(0);

    CDivision division;
    // The cell is given only an id and finds the division through it, so the division needs a
    // registered id before the first Refresh.
    division.SetId(NewDynamicId());
    division.type = kType;
    division.upgrade_progress = 0.5f;
    division.brigade_progress[0] = 0.25f;
    division.brigade_progress[1] = 0.75f;
    // An unknown model shows "-", brigade model -1 shows "=", and division model 0xFF drops the
    // division's part. If no part is left to show, the text is "---". Decimals shrink as parts are
    // added: 50.00 and 25.00 with one brigade, 50.0 and 25 with two.
    const struct {
        uint8_t model;
        int32_t brigades;
        int32_t firstModel, secondModel;
        const char* text;
    } kCases[] = {
        {2, 0, 0, 0, "%00050.00\\%"},
        {2, 1, 0, 0, "%00050.00\\%/25.00\\%"},
        {5, 1, 0, 0, "%000-/25.00\\%"},
        {5, 1, 3, 0, "%000---"},
        {0xFF, 0, 0, 0, "%000---"},
        {2, 2, 0, -1, "%00050.0\\%/25\\%/="},
        {5, 2, 0, 3, "%000-/25\\%/-"},
        {0xFF, 2, 0, 0, "%00025\\%/75\\%"},
    };
    for (const auto& c : kCases) {
        division.model = c.model;
        division.brigade_count = c.brigades;
        for (int32_t k = 0; k < 2; ++k)
            division.brigade_types[k] = k < c.brigades ? brigadeType : 0;
        division.brigade_models[0] = c.firstModel;
        division.brigade_models[1] = c.secondModel;
        CLedgerUpgradeCell cell(division.GetId());
        cell.Refresh();
        EXPECT_STREQ(cell.text, c.text) << int(c.model) << " " << c.brigades << " " << c.firstModel;
    }
}

TEST_F(LedgerCountryCellTest, AUnitPairCellCountsShipsAndTheCarriersApart)
{
    ASSERT_NE(StartSampleAs("U00"), nullptr);
    CDivision ships[4];
    // Two of these types fall into each count, giving 2+2. Leaving out the ship of type 25 lowers
    // only the second count, which is how the other cell gets 2+1.
    const int32_t kBaseTypes[4] = {21, 22, 25, 24};
    CLedgerUnitPairCell pair, empty, fewer;
    for (int32_t i = 0; i < 4; ++i) {
        ships[i].SetId(NewDynamicId());
        ships[i].base_type = kBaseTypes[i];
        pair.AddUnit(ships[i].GetId());
    }
    // An id that leads to no object adds to neither count.
    pair.AddUnit(CObjectId(1, 987654321u));  // nothing under that id
    pair.Refresh();
    EXPECT_STREQ(pair.text, "2+2");
    empty.Refresh();
    EXPECT_STREQ(empty.text, "");
    for (int32_t i : {0, 3, 1})
        fewer.AddUnit(ships[i].GetId());
    fewer.Refresh();
    EXPECT_STREQ(fewer.text, "2+1");
    EXPECT_TRUE(pair.IsBefore(fewer)) << "equal first counts: the second decides";
    EXPECT_FALSE(fewer.IsBefore(pair));
    EXPECT_TRUE(fewer.IsBefore(empty));
    // A cell must not come before itself; sorting needs a strict order, or equal rows could change
    // places.
    EXPECT_FALSE(pair.IsBefore(pair));
}

}  // namespace
