// A year of the sample world's economy: stocks and manpower move, the cut-off colony trades by convoy,
// the puppet's surplus reaches its master, the country log follows its cadence, and two runs agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "core/Log.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "database/GlobalData.h"
#include "engine/GameTimer.h"
#include "app/headless/HeadlessRun.h"
#include "map/Convoy.h"
#include "map/Province.h"
#include "support/TempDir.h"

namespace {

class EconomyYearTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        std::filesystem::copy(QV_DATA_DIR, ".", std::filesystem::copy_options::recursive);
    }
    struct Look {
        float oil = 0.0f, money = 0.0f, manpower = 0.0f, fromPuppet = 0.0f;
        int32_t ic = 0;
        int32_t toColony = 0, fromColony = 0;
    };
    Look Run(int32_t days, const char* save = "")
    {
        HeadlessOptions o;
        o.scenario = "scenarios\\sample.kvg";
        o.days = days;
        o.saveName = save;
        // The economy of the sample at peace with its neighbours: the computer's diplomacy would
        // take U00 and its puppet into U03's war.
        o.beforeDays = [](const HeadlessSummary&) { GameRuleSwitches[kRuleDiplomacy] = 0; };
        Look look;
        o.afterDays = [&look](const HeadlessSummary&) {
            const CCountry* master = GetCountry(GetCountryIdByTag("U00"));
            ASSERT_NE(master, nullptr);
            look.oil = master->GetStockpile(kResourceSupplies);
            look.money = master->GetStockpile(kResourceMoney);
            look.manpower = master->manpower;
            look.ic = master->GetIC();
            for (auto* n = master->convoys.head; n; n = n->next) {
                look.toColony += n->value->end_province == 12 ? 1 : 0;
                look.fromColony += n->value->start_province == 12 ? 1 : 0;
            }
            for (int32_t g = 0; g < kResourceCount; ++g)
                look.fromPuppet += master->GetLine(CCountry::kLineFromPuppets, g);
        };
        EXPECT_TRUE(RunHeadless(o).started);
        detail::ResetLogState();
        return look;
    }
};

TEST_F(EconomyYearTest, TheSampleWorldsEconomyRunsAYearAlikeTwice)
{
    const Look one = Run(1), two = Run(2), three = Run(3);
    EXPECT_GT(one.ic, 0);
    EXPECT_NE(one.money, two.money);
    EXPECT_NE(two.money, three.money);
    EXPECT_NE(one.manpower, two.manpower);
    EXPECT_NE(two.manpower, three.manpower);
    // The sample's armies, placed from the country blocks, take each day's new supplies: the
    // stock moves on the first day and then holds.
    EXPECT_NE(one.oil, two.oil);
    // Albania is joined to no land of its owner: what it makes goes home by convoy.
    EXPECT_EQ(two.fromColony, 1);
    std::filesystem::remove("LogCountry.csv");

    const Look year = Run(360, "scenarios\\same.kvg");
    EXPECT_GT(year.fromPuppet, 0.0f);
    // Its garrison's supplies come by another, once the garrison's need is counted.
    EXPECT_EQ(year.toColony, 1);
    const std::string save = qvtest::ReadFile("scenarios/same.kvg");
    const std::string log = qvtest::ReadFile("LogCountry.csv");
    // Days 0, 30, ... 360 (months of 30 days) for the six countries of the scenario (the four, the
    // endless-war country and U07).
    size_t blocks = 0;
    for (size_t at = log.find("IC Distribution;"); at != std::string::npos; at = log.find("IC Distribution;", at + 1))
        ++blocks;
    EXPECT_EQ(blocks, 13u * 6u);
    EXPECT_NE(log.find("1936-02-01;"), std::string::npos);
    EXPECT_EQ(log.find("1936-01-02;"), std::string::npos);
    std::filesystem::remove("LogCountry.csv");

    Run(360, "scenarios\\same.kvg");
    // The player's view is the screen's, kept across runs in one process: the world is compared.
    auto world = [](const std::string& text) { return text.substr(0, text.rfind("\n\ninterface = { ")); };
    EXPECT_TRUE(world(qvtest::ReadFile("scenarios/same.kvg")) == world(save));
    EXPECT_TRUE(qvtest::ReadFile("LogCountry.csv") == log);
}

TEST_F(EconomyYearTest, SixtyDaysKeepEveryStockWithinItsDailyBalance)
{
    // The sample's limit switches are 0: trading opens on day 30 and nothing may be lost to a limit
    // the plan never computed, on any day's turn, for any country or good.
    HeadlessOptions o;
    o.days = 60;
    int32_t turns = 0, losses = 0, lastDay = -1;
    std::string first;
    o.afterFrame = [&]() {
        const CGameDate* now = GetCurrentGameDate();
        if (!now || now->hour != 0)
            return;
        const int32_t day = int32_t(now->TotalHours() / 24);
        if (day == lastDay)
            return;
        lastDay = day;
        ++turns;
        for (int32_t id = 0; id < kCountryTableSize; ++id)
            if (const CCountry* c = GetCountry(uint32_t(id)))
                for (int32_t g = 0; g < kResourceCount; ++g)
                    if (c->GetLine(CCountry::kLineOverLimitLoss, g) != 0.0f) {
                        if (first.empty())
                            first = std::string(GetCountryTag(uint32_t(id))) + " good " + std::to_string(g);
                        ++losses;
                    }
    };
    EXPECT_TRUE(RunHeadless(o).started);
    detail::ResetLogState();
    EXPECT_GE(turns, 59);
    EXPECT_EQ(losses, 0) << first;
}

}  // namespace
