// A year of the sample world's economy: stocks and manpower move, the cut-off colony trades by convoy,
// the puppet's surplus reaches its master, the country log follows its cadence, and two runs agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Log.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "engine/GameTimer.h"
#include "engine/HeadlessRun.h"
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
        o.scenario = "scenarios\\sample.eug";
        o.days = days;
        o.saveName = save;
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

    const Look year = Run(360, "scenarios\\same.eug");
    EXPECT_GT(year.fromPuppet, 0.0f);
    // Its garrison's supplies come by another, once the garrison's need is counted.
    EXPECT_EQ(year.toColony, 1);
    const std::string save = qvtest::ReadFile("scenarios/same.eug");
    const std::string log = qvtest::ReadFile("LogCountry.csv");
    // Days 0, 30, ... 360 (months of 30 days) for the four countries of the scenario.
    size_t blocks = 0;
    for (size_t at = log.find("IC Distribution;"); at != std::string::npos; at = log.find("IC Distribution;", at + 1))
        ++blocks;
    EXPECT_EQ(blocks, 13u * 4u);
    EXPECT_NE(log.find("1936-02-01;"), std::string::npos);
    EXPECT_EQ(log.find("1936-01-02;"), std::string::npos);
    std::filesystem::remove("LogCountry.csv");

    Run(360, "scenarios\\same.eug");
    // The player's view is the screen's, kept across runs in one process: the world is compared.
    auto world = [](const std::string& text) { return text.substr(0, text.rfind("\n\ninterface = { ")); };
    EXPECT_TRUE(world(qvtest::ReadFile("scenarios/same.eug")) == world(save));
    EXPECT_TRUE(qvtest::ReadFile("LogCountry.csv") == log);
}

TEST_F(EconomyYearTest, SixtyDaysKeepEveryStockWithinItsDailyBalance)
{
    // The sample's limit switches are 0: trading opens on day 30 and nothing may be lost to a limit
    // the plan never computed. From one day's turn to the next a stock falls by no more than what
    // the ending day spent (its last hour's figures) and what the new day's start spends.
    HeadlessOptions o;
    o.days = 60;
    struct Seen {
        bool any = false;
        int32_t day = -1;
        float stock[kResourceCount] = {};
        float spentBy23[kResourceCount] = {};
    };
    std::vector<Seen> seen(static_cast<size_t>(kCountryTableSize));
    int32_t turns = 0, losses = 0, falls = 0;
    std::string first;
    o.afterFrame = [&]() {
        const CGameDate* now = GetCurrentGameDate();
        if (!now)
            return;
        const int32_t day = int32_t(now->TotalHours() / 24);
        bool turned = false;
        for (int32_t id = 0; id < kCountryTableSize; ++id) {
            const CCountry* c = GetCountry(uint32_t(id));
            Seen& s = seen[size_t(id)];
            if (!c)
                continue;
            if (now->hour != 0) {
                for (int32_t g = 0; g < kResourceCount; ++g)
                    s.spentBy23[g] = c->GetDailyExpense(g);
                continue;
            }
            if (s.day == day)
                continue;
            turned = true;
            for (int32_t g = 0; g < kResourceCount; ++g) {
                const float stock = c->GetStockpile(g);
                if (c->GetLine(CCountry::kLineOverLimitLoss, g) != 0.0f)
                    ++losses;
                const float bound = s.spentBy23[g] + c->GetDailyExpense(g) + 1.0f;
                if (g != kResourceMoney && s.any && s.stock[g] - stock > bound) {
                    if (first.empty())
                        first = std::string(GetCountryTag(uint32_t(id))) + " good " + std::to_string(g) + " day " +
                                std::to_string(day) + ": " + std::to_string(s.stock[g]) + " to " +
                                std::to_string(stock) + ", spent " + std::to_string(bound);
                    ++falls;
                }
                s.stock[g] = stock;
            }
            s.any = true;
            s.day = day;
        }
        turns += turned ? 1 : 0;
    };
    EXPECT_TRUE(RunHeadless(o).started);
    detail::ResetLogState();
    EXPECT_GE(turns, 59);
    EXPECT_EQ(losses, 0);
    EXPECT_EQ(falls, 0) << first;
}

}  // namespace
