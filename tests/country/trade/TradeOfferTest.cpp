// The trade offer record: amounts by resource, the diplomatic action block, its words and its saved
// form; the policy change date and the loss records.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/TextDB.h"
#include "country/trade/TradeOffer.h"
#include "database/GlobalData.h"
#include "support/ScriptBlock.h"

namespace {

using qvtest::ReadFile;
using qvtest::WriteFile;

void OfferText(const char* tag, const char* text)
{
    // The buffer has one byte beyond strlen for the terminating zero, and it is not touched here
    // again once Set has been given it.
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    TextDB.Set(tag, copy);
}

class TradeOfferTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        qvtest::StartValidatedLogs();
        // The expected descriptions in the tests are spelled with these words. NEG_ONE and NEG_TA
        // get bracketed marks so that a description shows which of the two opened it.
        const char* const texts[][2] = {
            {"NEG_ONE", "[one]"},       {"NEG_TA", "[ta]"},           {"NEG_NOTHING", "nothing"},
            {"NEG_FOR", " for "},       {"RESOURCE_OIL", "oil"},      {"RESOURCE_MONEY", "money"},
            {"RESOURCE_SUPPLY", "sup"}, {"RESOURCE_METAL", "metal"},  {"RESOURCE_ENERGY", "energy"},
            {"RESOURCE_RARE_MATERIALS", "rare"},
        };
        for (const auto& t : texts)
            OfferText(t[0], t[1]);
    }
    // Undoes SetUp in reverse: the texts go first, the temporary directory's base class last.
    void TearDown() override
    {
        TextDB.Clear();
        qvtest::EndValidatedLogs();
        TempDirTest::TearDown();
    }
    /** The block's printed form under a key. */
    static std::string Printed(CScriptNode* node) { return qvtest::PrintedPair("free", node); }
    /** Reads the block of `free = { ... }` in the text with the reader given. */
    template <typename Record>
    static void ReadBack(const std::string& text, Record& into)
    {
        WriteFile("in.txt", text);
        CStatementReader reader("in.txt", "r");
        // This statement consumes `free = {`, so LoadFromScript starts inside the block. A failed
        // ASSERT here returns from ReadBack alone; the calling test goes on with the record
        // unfilled.
        ASSERT_EQ(reader.ReadStatement(), 1);
        into.LoadFromScript(reader);
    }
};

TEST_F(TradeOfferTest, AmountsByResourceAndTheirWords)
{
    CTradeOffer offer;
    EXPECT_EQ(offer.GetDescription(), "[one]nothing for nothing");
    for (const auto& list : offer.id_lists)
        for (int32_t id : list)
            EXPECT_EQ(id, -1);

    // A positive amount is printed before " for ", a negative one after it with its sign dropped:
    // oil 10 and money -2.5 give "10.0 oil for 2.5 money".
    offer.SetResource(0, 10.0f);
    offer.SetResource(4, -2.5f);
    EXPECT_EQ(offer.oil, 10.0f);
    EXPECT_EQ(offer.money, -2.5f);
    EXPECT_EQ(offer.GetDescription(), "[one]10.0 oil for 2.5 money");
    // Supplies have the higher index and are set later, yet print before oil, so the words do not
    // follow index order. The flag swaps the opening from NEG_ONE to NEG_TA.
    offer.SetResource(5, 1.0f);
    offer.flag = 1;
    EXPECT_EQ(offer.GetDescription(), "[ta]1.0 sup, 10.0 oil for 2.5 money");

    // Valid indices run from 0 to 5. Setting 6 or -1 is ignored and reading them gives 0; the sum
    // below shows that the write did not spill into the amounts that have no index.
    offer.SetResource(6, 7.0f);
    offer.SetResource(-1, 7.0f);
    EXPECT_EQ(offer.GetResource(6), 0.0f);
    EXPECT_EQ(offer.GetResource(-1), 0.0f);
    EXPECT_EQ(offer.transports + offer.escorts + offer.ic + offer.manpower, 0.0f);
    const int32_t order[6] = {0, 1, 2, 3, 4, 5};
    // Fields in the order of their resource index, which differs from the order of the amounts in
    // the action block.
    float* const fields[6] = {&offer.oil, &offer.energy, &offer.metal, &offer.rare_materials, &offer.money,
                              &offer.supplies};
    for (int i : order) {
        offer.SetResource(i, float(i) + 0.5f);
        EXPECT_EQ(*fields[i], float(i) + 0.5f) << i;
        EXPECT_EQ(offer.GetResource(i), float(i) + 0.5f) << i;
    }
}

TEST_F(TradeOfferTest, TheActionBlockFillsAmountsFlagValueAndLists)
{
    // 232 bytes: lists from 40, six amounts from 200, flags at 224 and 225, a u32 at 226, a byte at 230.
    std::vector<uint8_t> block(232, 0);
    // Writes the low byte first, one byte at a time, so it also serves offset 226, which is not a
    // multiple of four.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            block[at + i] = uint8_t(v >> (8 * i));
    };
    // Forty ids make eight lists of five, each ending in -1. List 7, entry 3 is word 7 * 5 + 3 =
    // 38 and so holds 138.
    for (int i = 0; i < 40; ++i)
        put32(40 + 4 * size_t(i), i % 5 == 4 ? 0xFFFFFFFFu : uint32_t(100 + i));
    // Bit patterns of floats, in block order: supplies, oil, energy, rare materials, metal, money.
    const uint32_t amounts[6] = {0x40A00000u /* 5 */, 0x3F800000u /* 1 */, 0x40000000u /* 2 */,
                                 0x40400000u /* 3 */, 0x40800000u /* 4 */, 0xC1200000u /* -10 */};
    for (int i = 0; i < 6; ++i)
        put32(200 + 4 * size_t(i), amounts[i]);
    // Any non-zero byte should come out as flag 1, hence 7 here.
    block[225] = 7;
    put32(226, 0x01020304u);
    block[230] = 9;

    CTradeOffer offer;
    offer.transports = 3.0f;
    offer.SetFromActionData(block.data() + 0);
    EXPECT_EQ(offer.supplies, 5.0f);
    EXPECT_EQ(offer.oil, 1.0f);
    EXPECT_EQ(offer.energy, 2.0f);
    EXPECT_EQ(offer.rare_materials, 3.0f);
    EXPECT_EQ(offer.metal, 4.0f);
    EXPECT_EQ(offer.money, -10.0f);
    EXPECT_EQ(offer.flag, 1);
    EXPECT_EQ(offer.value, 0x01020304u);
    EXPECT_EQ(offer.value_flag, 9);
    EXPECT_EQ(offer.id_lists[0][0], 100);
    EXPECT_EQ(offer.id_lists[0][4], -1);
    EXPECT_EQ(offer.id_lists[7][3], 138);
    EXPECT_EQ(offer.transports, 3.0f);  // not in the block

    // Filling the same offer again must clear the flag, not merely leave it set from the first
    // block.
    block[225] = 0;
    offer.SetFromActionData(block.data());
    EXPECT_EQ(offer.flag, 0);
}

TEST_F(TradeOfferTest, SavedFormsReadBackAsTheyWereWritten)
{
    CTradeOffer transportsOnly;
    transportsOnly.transports = 4.0f;
    // Amounts of zero are left out of the text, so a single key remains.
    const std::string written = Printed(transportsOnly.Write());
    EXPECT_EQ(qvtest::Flat(written, true), "free = { transport = 4 }");
    CTradeOffer back;
    back.oil = 0.0f;
    ReadBack(written, back);
    EXPECT_EQ(back.transports, 4.0f);
    EXPECT_EQ(back.oil + back.supplies + back.escorts + back.ic, 0.0f);

    CTradeOffer full;
    // Gives the ten fields distinct values from 2.5 to 16, so two fields swapped between writing
    // and reading would change the text.
    float v = 1.0f;
    for (float* f : {&full.oil, &full.supplies, &full.rare_materials, &full.metal, &full.energy, &full.money,
                     &full.transports, &full.escorts, &full.ic, &full.manpower})
        *f = (v += 1.5f);
    const std::string first = Printed(full.Write());
    CTradeOffer again;
    ReadBack(first, again);
    EXPECT_EQ(Printed(again.Write()), first);

    // A key outside the ten, and a block under it, are skipped.
    CTradeOffer skipping;
    // Money stands after the unknown block, so it is read correctly only if the skip ends exactly
    // at that block's closing brace.
    ReadBack("free = { oil = 2 unknown_thing = 5 province = { x = 1 } money = -1 }\n", skipping);
    EXPECT_EQ(skipping.oil, 2.0f);
    EXPECT_EQ(skipping.money, -1.0f);

    CPolicyChangeDate date(CGameDate(0, 4, 2, 1937));
    const std::string dateText = Printed(date.WriteRecord());
    WriteFile("in.txt", dateText);
    CPolicyChangeDate dateBack;
    {
        CStatementReader reader("in.txt", "r");
        ASSERT_EQ(reader.ReadStatement(), 1);
        ASSERT_EQ(reader.ReadStatement(), 1);  // date = {
        dateBack.Read(reader);
    }
    EXPECT_EQ(Printed(dateBack.WriteRecord()), dateText);

    CLossRecord losses;
    const std::string lossText = Printed(losses.Write());
    CLossRecord lossBack;
    // None of these keys belongs to the record, so it must still print like a fresh one.
    ReadBack("free = { a = 1 b = { c = 2 } }\nafter = 3\n", lossBack);
    EXPECT_EQ(Printed(lossBack.Write()), lossText);
}

TEST_F(TradeOfferTest, ThePolicyDateLiesWholeDaysAhead)
{
    qvtest::StartStoppedClock();
    const CMiscBlocks saved = GlobalData.misc;
    // The fraction is cut: 30.7 counts as 30 days, since the date has passed after exactly 30.
    // Rounding up to 31 would fail below.
    GlobalData.misc.diplomacy[1] = 30.7f;
    CPolicyChangeDate date;
    date.SetFromNow();
    const int32_t year = date.year, month = date.month, day = date.day;
    EXPECT_EQ(year, 1936);
    EXPECT_EQ(month, 1);
    // Days count from 0, so this is the first day of its month.
    EXPECT_EQ(day, 0);
    EXPECT_FALSE(date.HasPassed());
    GameTimer->date.AddDays(30);
    EXPECT_TRUE(date.HasPassed());
    // GlobalData outlives the test, so the changed constants are put back for the tests that
    // follow.
    GlobalData.misc = saved;
    qvtest::EndStoppedClock();
}

}  // namespace
