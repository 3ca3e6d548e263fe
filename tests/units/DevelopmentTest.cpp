// Production items: the daily arithmetic, gearing, dates and texts, and the saved blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/ConvoyCosts.h"
#include "database/DomesticPolicy.h"
#include "database/MiscConstants.h"
#include "engine/GameTimer.h"
#include "map/Building.h"
#include "scenario/ScenarioInfo.h"
#include "support/ScriptBlock.h"
#include "units/Development.h"

namespace {

class DevelopmentTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        qvtest::StartValidatedLogs();
        ResetObjectRegistries(CObjectId(), 0);
        GameTimer = new CGameTimer;
        GameTimer->date = CGameDate(0, 0, 0, 1936);
        owner = new CCountry(1);
        CountryControllerKind[1] = 0;
        ScenarioOptionFlag = false;
    }
    void TearDown() override
    {
        delete owner;
        CountryControllerKind[1] = 0;
        ConvoyCosts = CConvoyCostTables();
        BuildingCosts = CBuildingCostTables();
        GameConstants = CGameConstants();
        ScenarioOptionFlag = false;
        delete GameTimer;
        GameTimer = nullptr;
        FreeObjectRegistries();
        qvtest::EndValidatedLogs();
        qvtest::TempDirTest::TearDown();
    }

    // Reads `text` as the item's block.
    int32_t ReadBlock(CDevelopment& item, const std::string& text)
    {
        qvtest::WriteFile("in.txt", "item = " + text + "\n");
        CStatementReader reader("in.txt", "r");
        EXPECT_EQ(1, reader.ReadStatement());
        item.owner = owner;
        return item.LoadFromScript(reader);
    }

    static std::string Printed(CDevelopment& item)
    {
        return qvtest::Flat(qvtest::PrintedPair("convoy_development", item.Write()), true);
    }

    CCountry* owner = nullptr;
};

TEST_F(DevelopmentTest, DailyProductionBanksSupplyAndHumanItemsLoseGearing)
{
    struct Case {
        float share;
        int32_t controller;
        float gearing;
        bool banked;
        float progress;
        float total;
        float gearingAfter;
    };
    const Case cases[] = {
        {1.0f, 0, 0.0f, true, 0.2f, 0.1f, 0.0f},
        {0.5f, 1, 0.2f, false, 0.6f, 0.5f / (10.0f * 0.8f), 0.0f},
        {0.5f, 0, 0.2f, false, 0.6f, 0.5f / (10.0f * 0.8f), 0.2f},
    };
    for (const Case& c : cases) {
        CDivisionDevelopment item("d");
        item.owner = owner;
        item.days_for_first = 10;
        item.gearing_bonus = c.gearing;
        CountryControllerKind[1] = c.controller;
        EXPECT_EQ(item.AddDailyProduction(c.share), c.banked);
        EXPECT_NEAR(item.progress, c.progress, 1e-6f);
        EXPECT_NEAR(item.total_progress, c.total, 1e-6f);
        EXPECT_FLOAT_EQ(item.gearing_bonus, c.gearingAfter);
        EXPECT_FLOAT_EQ(item.rate, c.share);
    }
    // The bank never holds more than 3 days; the unit in work stops at 1.
    CDivisionDevelopment item("d");
    item.days_for_first = 2;
    for (int i = 0; i < 5; ++i) {
        item.progress += 2.0f;  // a bank already full
        item.AddDailyProduction(1.0f);
        EXPECT_LE(item.progress, 3.0f);
    }
    EXPECT_FLOAT_EQ(item.total_progress, 1.0f);
    EXPECT_TRUE(item.IsCurrentUnitDone());
    EXPECT_TRUE(item.IsUnitReady());
}

TEST_F(DevelopmentTest, CompletionGearingDatesAndTexts)
{
    GameConstants.economy.value[8] = 0.1f;  // gearing step
    GameConstants.economy.value[7] = 0.0f;  // gearing allowance
    // A bonus above the cap (the policy changed) falls to the cap at the next unit.
    if (owner->policy)
        owner->policy->effects[6] = 0.2f;
    CDivisionDevelopment division("d");
    division.owner = owner;
    division.gearing_bonus = 0.3f;
    division.total_progress = 1.0f;
    ASSERT_LT(division.GetGearingCap(), 0.35f);
    division.CompleteUnit();
    EXPECT_FLOAT_EQ(division.total_progress, 0.0f);
    EXPECT_EQ(division.halted, 1);
    EXPECT_FLOAT_EQ(division.gearing_bonus, division.GetGearingCap());

    // An ic series: no gearing at completion, factor 1 for every later unit.
    CProvinceDevelopment ic;
    ic.owner = owner;
    ic.building_type = 1;
    ic.gearing_bonus = -1.0f;  // so that a raise would show
    ic.CompleteUnit();
    EXPECT_FLOAT_EQ(ic.gearing_bonus, -1.0f);
    ic.gearing_bonus = 0.0f;
    ic.days_for_first = 10;
    ic.size = 3;
    ic.rate = 0.0f;  // undivided
    ic.RecalculateCompletionDate();
    CGameDate expected(0, 0, 0, 1936);
    expected.AddDays(30);
    EXPECT_EQ(ic.date.TotalHours(), expected.TotalHours());

    ic.rate = 0.5f;
    CGameDate first;
    ic.GetFirstUnitDate(first);
    CGameDate twenty(0, 0, 0, 1936);
    twenty.AddDays(20);
    EXPECT_EQ(first.TotalHours(), twenty.TotalHours());

    // Series texts: empty without supply, the date alone for a single unit.
    ic.rate = 0.0f;
    EXPECT_STREQ(ic.GetSeriesText(), "");
    CConvoyDevelopment one;
    one.date = expected;
    char when[kGameDateTextSize];
    FormatGameDate(when, expected);
    EXPECT_STREQ(one.GetSeriesText(), when);
    EXPECT_FALSE(one.IsFinished());
    one.done = 1;
    EXPECT_TRUE(one.IsFinished());

    EXPECT_EQ(ConvoyKindFromToken(LookupKeywordId("transports")), 0);
    EXPECT_EQ(ConvoyKindFromToken(LookupKeywordId("escorts")), 1);
    EXPECT_EQ(ConvoyKindFromToken(LookupKeywordId("lorries")), 2);
    EXPECT_STREQ(GetConvoyKindText(2), "");
    EXPECT_STREQ(GetProvinceBuildingText(11), "");
}

// A series' text: the next unit's date, the series' end and the gearing, each part after the one
// before; a translation longer than the text is cut at its end.
TEST_F(DevelopmentTest, SeriesTextKeepsEveryPartInOrderAndCutsALongTranslation)
{
    const char* tags[] = {"NEXTPART", "SERIESFINISHED", "CURR_GEARINGBONUS"};
    std::string kept[3];
    for (int i = 0; i < 3; ++i)
        kept[i] = TextDB.GetText(tags[i]);
    auto set = [](const char* tag, const std::string& text) {
        char* copy = new char[text.size() + 1];
        std::memcpy(copy, text.c_str(), text.size() + 1);
        TextDB.Set(tag, copy);
    };
    set("NEXTPART", "next %s\n");
    set("SERIESFINISHED", "done %s");
    set("CURR_GEARINGBONUS", "bonus %.0f of %.0f");
    CConvoyDevelopment series;
    series.size = 3;
    series.days_for_first = 10;
    series.rate = 0.5f;
    series.date = CGameDate(0, 3, 0, 1936);
    char next[kGameDateTextSize], end[kGameDateTextSize];
    CGameDate nextDate(0, 0, 0, 1936);
    nextDate.AddDays(20);
    FormatGameDate(next, nextDate);
    FormatGameDate(end, series.date);
    EXPECT_EQ(std::string(series.GetSeriesText()),
              std::string("next ") + next + "\ndone " + end + "\nbonus 0 of " +
                  std::to_string(int(std::lround(series.GetGearingCap() * 100.0f))));

    set("NEXTPART", std::string(2000, 'x') + "%s");
    const std::string cut = series.GetSeriesText();
    EXPECT_EQ(cut, std::string(1023, 'x'));
    for (int i = 0; i < 3; ++i)
        set(tags[i], kept[i]);
}

TEST_F(DevelopmentTest, MissingFiguresComeFromTheOwner)
{
    ConvoyCosts.manpower[1] = 0.5f;
    ConvoyCosts.buildtime[1] = 30;
    ConvoyCosts.cost[1] = 1.5f;
    struct Case {
        const char* block;
        float total;
    };
    // Today is day 0 of 1936: a date 12 days ahead leaves 12 of 30 days, a date 30 ahead none done.
    const Case cases[] = {
        {"{ type = escorts date = { year = 1936 month = january day = 12 hour = 0 } }", 0.6f},
        {"{ type = escorts total_progress = 15 date = { year = 1936 month = february day = 0 hour = 0 } }", 0.5f},
    };
    for (const Case& c : cases) {
        CConvoyDevelopment item;
        EXPECT_EQ(ReadBlock(item, c.block), 0);
        EXPECT_EQ(item.days_for_first, 30);
        EXPECT_FLOAT_EQ(item.cost, 1.5f);
        EXPECT_FLOAT_EQ(item.manpower, 0.5f);
        EXPECT_NEAR(item.total_progress, c.total, 1e-6f) << c.block;
        EXPECT_EQ(item.GetId().kind, 4712);
        EXPECT_EQ(ExternalErrorCount, 0);
    }
    // A province block: the building table's figures.
    BuildingCosts.buildtime[2] = 120;
    BuildingCosts.cost[2] = 0.6f;
    BuildingCosts.manpower[2] = 0.25f;
    CProvinceDevelopment fort;
    EXPECT_EQ(ReadBlock(fort, "{ type = coastal_fort location = 5 }"), 0);
    EXPECT_EQ(fort.building_type, 2);
    EXPECT_EQ(fort.days_for_first, 120);
    EXPECT_FLOAT_EQ(fort.cost, 0.6f);
    EXPECT_FLOAT_EQ(fort.manpower, 0.25f);
    fort.location = 0;  // no province to leave
}

TEST_F(DevelopmentTest, BadValuesAreReportedAndTheItemStaysSane)
{
    ScenarioOptionFlag = true;  // the file's own build time stands
    ConvoyCosts.cost[0] = 2.0f;
    CConvoyDevelopment item;
    EXPECT_EQ(ReadBlock(item, "{ type = lorries gearing_bonus = 1.0 days_for_first = 0 cost = 3 }"), 0);
    EXPECT_EQ(ExternalErrorCount, 3);
    EXPECT_EQ(item.convoy_kind, 2u);
    EXPECT_EQ(item.days_for_first, 1);
    EXPECT_GE(item.gearing_bonus, 0.0f);
    EXPECT_LT(item.gearing_bonus, 1.0f);
    EXPECT_NE(Printed(item).find("type = transports"), std::string::npos);

    // The same key twice: one error, the later value counts; an invalid cost is recomputed.
    ExternalErrorCount = 0;
    CConvoyDevelopment twice;
    EXPECT_EQ(ReadBlock(twice, "{ size = 2 size = 4 cost = 0 }"), 0);
    EXPECT_EQ(ExternalErrorCount, 2);
    EXPECT_EQ(twice.size, 4);
    EXPECT_FLOAT_EQ(twice.cost, 2.0f);

    // An id in use stays with its holder; the newcomer takes a fresh one.
    CConvoyDevelopment first;
    ASSERT_TRUE(first.SetId(CObjectId(4712, 77)));
    CConvoyDevelopment second;
    ExternalErrorCount = 0;
    EXPECT_EQ(ReadBlock(second, "{ id = { type = 4712 id = 77 } cost = 1 }"), 0);
    EXPECT_EQ(ExternalErrorCount, 1);
    EXPECT_NE(second.GetId(), CObjectId(4712, 77));
    EXPECT_EQ(second.GetId().kind, 4712);
    EXPECT_EQ(FindDynamicObject(CObjectId(4712, 77)), &first);

    // A file that ends inside the block ends the reader.
    CConvoyDevelopment cut;
    qvtest::WriteFile("cut.txt", "item = { type = escorts size = 3\n");
    CStatementReader reader("cut.txt", "r");
    ASSERT_EQ(1, reader.ReadStatement());
    cut.owner = owner;
    EXPECT_EQ(cut.LoadFromScript(reader), -1);
    EXPECT_EQ(cut.size, 3);
}

TEST_F(DevelopmentTest, BlocksWriteTheirKeysAndReadBackAlike)
{
    ScenarioOptionFlag = true;
    struct Case {
        const char* block;
        const char* present;
        const char* absent;
    };
    const Case cases[] = {
        {"{ cost = 2 type = escorts }", "type = escorts", "speed"},
        {"{ cost = 2 type = transports new_model = no unitcost = no }", "new_model = no unitcost = no", "upgrade"},
        {"{ cost = 2 type = escorts halted = yes upgrade = yes speed = 3 done = 1 size = 2 }",
         "halted = yes", "new_model"},
    };
    for (const Case& c : cases) {
        CConvoyDevelopment item;
        ASSERT_EQ(ReadBlock(item, c.block), 0);
        const std::string once = Printed(item);
        EXPECT_NE(once.find(c.present), std::string::npos) << once;
        EXPECT_EQ(once.find(c.absent), std::string::npos) << once;
        // Save, read, save: the same text (the id included).
        const std::string body = once.substr(once.find('{'));
        CConvoyDevelopment copy;
        copy.Unregister();
        item.Unregister();
        ASSERT_EQ(ReadBlock(copy, body), 0);
        EXPECT_EQ(Printed(copy), once);
        EXPECT_EQ(copy.new_model, item.new_model);
        EXPECT_EQ(copy.unitcost, item.unitcost);
    }
    // A progress too small for the save's four decimals is written as none, as it reads back, and
    // a loaded game saves the same block again; one that shows is kept.
    for (const float tiny : {0.00001f, 0.0002f}) {
        CProvinceDevelopment item;
        ASSERT_EQ(ReadBlock(item, "{ cost = 1 type = ic }"), 0);
        item.progress = item.total_progress = tiny;
        const std::string once = Printed(item);
        EXPECT_EQ(once.find("progress") == std::string::npos, tiny < 0.0001f) << once;
        CProvinceDevelopment copy;
        copy.Unregister();
        item.Unregister();
        ASSERT_EQ(ReadBlock(copy, once.substr(once.find('{'))), 0);
        EXPECT_EQ(Printed(copy), once);
    }
    // Building kinds: a known keyword goes back as itself, any other as ic.
    CProvinceDevelopment fort;
    ASSERT_EQ(ReadBlock(fort, "{ cost = 1 type = coastal_fort }"), 0);
    EXPECT_NE(qvtest::Flat(qvtest::PrintedPair("province_development", fort.Write())).find("type = coastal_fort"),
              std::string::npos);
    CProvinceDevelopment other;
    ASSERT_EQ(ReadBlock(other, "{ cost = 1 type = escorts }"), 0);
    EXPECT_EQ(other.building_type, 0);
    EXPECT_NE(qvtest::Flat(qvtest::PrintedPair("province_development", other.Write())).find("type = ic"),
              std::string::npos);
}

}  // namespace
