// The relation statements: the wrap at 326 pixels into one row per line, the name joiners, and
// a long embargo list that stays within its bound without cutting a colour code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "graphics/BitmapFont.h"
#include "windows/WindowsFixture.h"
#include "windows/diplomacy/RelationRows.h"

namespace {

class RelationRowsTest : public qvtest::WindowsFixture {};

TEST_F(RelationRowsTest, RowsWrapIntoOneRowPerLineAndNamesJoin)
{
    CHumanCountry* human = StartSampleAs("U00", nullptr, false);
    ASSERT_NE(human, nullptr);
    CBitmapFont* font = CFontRegistry::GetFont("eurostilecond14.bmp");
    ASSERT_NE(font, nullptr);
    {
        CRelationList list(344, 166, 0, 0);
        new CRelationIconRow(font, "a b\nc", 3, &list);
        ASSERT_EQ(list.count, 2);
        auto* first = static_cast<CRelationIconRow*>(list.head->value);
        auto* second = static_cast<CRelationIconRow*>(list.head->next->value);
        EXPECT_EQ(first->lines, std::vector<std::string>{"a b"});
        EXPECT_EQ(second->lines, std::vector<std::string>{"c"});
        EXPECT_EQ(second->icon->current_frame, 0) << "a continuation row shows frame 0";
        EXPECT_EQ(first->icon->current_frame, 3);
    }
    EXPECT_EQ(CRelationIconRow::Wrap(font, "\n\n"), (std::vector<std::string>{"", ""})) << "empty lines stay";
    // A long text breaks between words, never inside one, each line under the limit.
    std::string longText;
    for (int i = 0; i < 40; ++i)
        longText += "word ";
    for (const std::string& line : CRelationIconRow::Wrap(font, longText.c_str()))
        EXPECT_LT(font->GetTextWidth(line.c_str()), 326 + font->GetTextWidth("word ")) << line;

    // Joiners: ", §Y" between, "DIAND" before the last, the excluded left out.
    CLinkedList<uint32_t> ids;
    std::vector<uint32_t> present;
    for (uint32_t id = 1; id < uint32_t(kCountryTableSize) && present.size() < 3; ++id)
        if (CountryTable[id] && IsRealCountryId(id))
            present.push_back(id);
    ASSERT_EQ(present.size(), 3u);
    for (uint32_t id : present)
        ids.AddTail(id);
    std::string two;
    AppendCountryNames(two, ids, present[1], 99999);
    EXPECT_EQ(two, std::string(CountryTable[present[0]]->GetName()) + TextDB.GetText("DIAND") +
                       CountryTable[present[2]]->GetName());
    std::string three;
    AppendCountryNames(three, ids, 0, 99999);
    EXPECT_EQ(three, std::string(CountryTable[present[0]]->GetName()) + ", \xA7Y" + CountryTable[present[1]]->GetName() +
                         TextDB.GetText("DIAND") + CountryTable[present[2]]->GetName());

    // Three hundred names: the text stays bounded and ends on a whole name, no half colour code.
    CLinkedList<uint32_t> many;
    for (int i = 0; i < 300; ++i)
        many.AddTail(present[size_t(i) % 3]);
    std::string text(8000, 'x');
    AppendCountryNames(text, many, 0, 99999);
    EXPECT_LT(text.size(), 8192u);
    EXPECT_NE(text.back(), '\xA7') << "a colour code is never cut";
    EXPECT_GT(text.size(), 8000u) << "whole names went in while they fitted";
}

TEST_F(RelationRowsTest, TheSummaryOfTheShownCountryIsBuiltFromTheWorld)
{
    CHumanCountry* human = StartSampleAs("U00", nullptr, false);
    ASSERT_NE(human, nullptr);
    const uint32_t u01 = GetCountryIdByTag("U01");
    // U01 is the puppet of U00 in the sample: its summary starts with the puppet row, U00's names it.
    CRelationList* puppet = BuildRelationSummary(u01);
    CRelationList* master = BuildRelationSummary(human->GetIndex());
    if (MasterIdOf(CountryTable[u01]) == human->GetIndex()) {
        ASSERT_NE(puppet->head, nullptr);
        EXPECT_EQ(static_cast<CRelationIconRow*>(puppet->head->value)->icon->current_frame, 5);
        ASSERT_NE(master->head, nullptr);
        EXPECT_NE(static_cast<CRelationIconRow*>(master->head->value)->lines.at(0).find(CountryTable[u01]->GetName()),
                  std::string::npos);
    }
    delete puppet;
    delete master;
    CRelationList* none = BuildRelationSummary(0);
    EXPECT_EQ(none->head, nullptr) << "an empty slot gives an empty list";
    delete none;
}

}  // namespace
