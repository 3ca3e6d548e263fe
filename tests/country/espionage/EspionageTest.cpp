#include <gtest/gtest.h>

#include "country/CountryFixture.h"
#include "country/diplomacy/DiplomaticCosts.h"
#include "country/espionage/Espionage.h"
#include "database/DomesticPolicy.h"
#include "database/MiscConstants.h"

using qvtest::CountryFixture;

namespace {

class EspionageTest : public CountryFixture {
protected:
    void SetUp() override
    {
        CountryFixture::SetUp();
        saved = GameConstants.intelligence;
        GameConstants.intelligence = {};
        GameConstants.intelligence.value[4] = -1000.0f;  // the range rule off
        SpyCostList.RemoveAll();
        // Costs 0..11, then the base chances of the actions.
        for (int i = 0; i < 24; ++i)
            SpyCostList.AddTail(i < 12 ? 10.0f : 30.0f);
        MakeProvinces(4);
        a = Make(1);
        t = Make(2);
        ASSERT_TRUE(a && t);
    }
    void TearDown() override
    {
        GameConstants.intelligence = saved;
        SpyCostList.RemoveAll();
        EspionageAcceptAll = 0;
        FogOfWar = true;
        CountryFixture::TearDown();
    }
    // The 24 of the offensive edge case and the 18 of the defensive one.
    void SetUpPair()
    {
        a->spies[1] = 4;
        a->intelligence = 80.0f;
        t->spies[2] = 2;
        t->enemy_intelligence = 20.0f;
        t->dissent = 10.0f;
    }
    CMiscDerived<16> saved;
    CCountry* a = nullptr;
    CCountry* t = nullptr;
};

}  // namespace

TEST_F(EspionageTest, OffensiveAndDefensiveValues)
{
    SetUpPair();
    EXPECT_FLOAT_EQ(a->GetEspionageStrength(), 24.0f);
    a->intelligence = 200.0f;
    EXPECT_FLOAT_EQ(a->GetEspionageStrength(), 39.0f);  // the second term stops at 25
    a->spies[1] = 0;
    EXPECT_FLOAT_EQ(a->GetEspionageStrength(), 0.0f);
    a->spies[1] = 30;
    a->foreign_network_bonus = 10.0f;
    EXPECT_FLOAT_EQ(a->GetEspionageStrength(), 100.0f);

    EXPECT_FLOAT_EQ(t->GetCounterEspionage(), 18.0f);
    // A player-led country whose upkeep was not paid today loses the spy term.
    CountryControllerKind[2] = kControllerRemoteHuman;
    EXPECT_FLOAT_EQ(t->GetCounterEspionage(), 4.0f);
    t->spies_paid = 1;
    EXPECT_FLOAT_EQ(t->GetCounterEspionage(), 18.0f);
    CountryControllerKind[1] = kControllerLocalHuman;
    EXPECT_FLOAT_EQ(a->GetEspionageStrength(), 0.0f);  // not paid
}

TEST_F(EspionageTest, ChancesOfTheActions)
{
    SetUpPair();
    // base = (24 + 100 - 18) x 0.005 = 0.53.
    EXPECT_EQ(a->GetEspionageChance(12, 2), 53);
    EXPECT_EQ(a->GetEspionageChance(2, 2), 16);  // 30 x 0.53 = 15.9
    EXPECT_EQ(a->GetEspionageChance(2, 5), 0);   // no such country
    // A coup needs dissent in the target.
    t->dissent = 0.0f;
    EXPECT_EQ(a->GetEspionageChance(3, 2), 0);
    // A chance bonus of the actor counts in whole points.
    a->espionage_factors[2][2] = 4.7f;
    EXPECT_EQ(a->GetEspionageChance(2, 2), 16 + 4 + 0);
    // No spies at home: nothing, until the console accepts everything.
    a->spies[1] = 0;
    EXPECT_EQ(a->GetEspionageChance(12, 2), 0);
    EXPECT_EQ(a->GetEspionageChance(2, 2), 0);
    EspionageAcceptAll = 1;
    EXPECT_EQ(a->GetEspionageChance(12, 2), 100);
    EXPECT_EQ(a->GetEspionageChance(12, 9), 0);  // still none for an absent target
}

TEST_F(EspionageTest, RangeOfTheSpies)
{
    GameConstants.intelligence.value[4] = 100.0f;
    GameConstants.intelligence.value[5] = 0.5f;
    GameConstants.intelligence.value[6] = 10.0f;
    GameConstants.intelligence.value[7] = 5.0f;
    // An offensive value of 100 against none: base 1.
    a->spies[1] = 12;
    a->intelligence = 200.0f;
    a->foreign_network_bonus = 33.0f;
    t->enemy_intelligence = 50.0f;
    ASSERT_FLOAT_EQ(a->GetEspionageStrength(), 100.0f);
    ASSERT_FLOAT_EQ(t->GetCounterEspionage(), 0.0f);
    // Without capitals there is no range at all.
    EXPECT_EQ(a->GetEspionageChance(12, 2), 0);
    a->fallback_capital = 1;
    t->fallback_capital = 2;
    // 12 spies: range 100 + 2 x 5 + 10 x 10 = 210; 15000 pixels are 99 units.
    ProvinceArray[2].center_position[1] = 15000;
    EXPECT_EQ(a->GetEspionageChance(12, 2), 53);  // (210 - 99) / 210
    a->border_countries[2] = 1;
    EXPECT_EQ(a->GetEspionageChance(12, 2), 76);  // half of it, plus 0.5
    ProvinceArray[2].center_position[1] = 31900;  // beyond the range
    EXPECT_EQ(a->GetEspionageChance(12, 2), 50);
    a->border_countries[2] = 0;
    EXPECT_EQ(a->GetEspionageChance(12, 2), 0);
}

TEST_F(EspionageTest, IntelligenceLevels)
{
    // Chance 60: an offensive value of 20 against none.
    a->spies[1] = 4;
    a->intelligence = 68.0f;
    t->enemy_intelligence = 50.0f;
    ASSERT_EQ(a->GetEspionageChance(12, 2), 60);
    if (!a->policy)
        a->policy = new CDomesticPolicy(a);
    a->policy->sliders[6] = 9;
    EXPECT_EQ(a->GetIntelligenceLevel(2, 1, 0), 8);  // round(6.8 + 1.0)
    EXPECT_EQ(a->GetIntelligenceLevel(2, 0, 0), 7);  // round(6.0 + 1.0)
    a->naval_report = 2.4f;
    EXPECT_EQ(a->GetIntelligenceLevel(2, 0, 1), 10);
    EXPECT_EQ(a->GetIntelligenceLevel(2, 1, 0), 8);  // the land rows ignore the naval bonus
    // Chance 0 gives 0 whatever intelligence[8] adds; an absent target gives intelligence[8].
    GameConstants.intelligence.value[8] = 3.5f;
    a->spies[1] = 0;
    EXPECT_EQ(a->GetIntelligenceLevel(2, 1, 0), 0);
    EXPECT_EQ(a->GetIntelligenceLevel(9, 1, 0), 4);
    GameConstants.intelligence.value[8] = 30.0f;
    EXPECT_EQ(a->GetIntelligenceLevel(9, 0, 0), 10);
    // Those who hide nothing are known fully, spies or not.
    t->military_control[1] = 1;
    EXPECT_EQ(a->GetIntelligenceLevel(2, 0, 0), 100);
    t->military_control[1] = 0;
    FogOfWar = false;
    EXPECT_EQ(a->GetIntelligenceLevel(2, 0, 0), 100);
}

TEST_F(EspionageTest, WhichActionsMayStart)
{
    SetUpPair();
    a->stockpile[kResourceMoney] = 1000.0f;
    t->base_ic = 10.0f;
    struct Case {
        const char* what;
        int32_t action;
        uint32_t target;
        bool expected;
    };
    const CGameDate today;  // no clock: the zero date
    // The next date is today: sending a spy abroad waits, every other action may go.
    const Case onTheDate[] = {
        {"send a spy abroad", 9, 2, false},
        {"smear campaign", 2, 2, true},
        {"steal technology", 0, 2, true},
        {"withdraw a spy", 10, 2, true},
        {"found partisans without provinces", 6, 2, false},
        {"nuclear sabotage without bombs", 5, 2, false},
        {"unknown action", 11, 2, false},
        {"send a spy home", 9, 1, true},
        {"withdraw a spy at home", 10, 1, true},
        {"another action at home", 2, 1, false},
    };
    for (const Case& c : onTheDate)
        EXPECT_EQ(a->CanStartSpyAction(c.action, 0, c.target, a), c.expected) << c.what;
    t->controlled_provinces.AddTail(3);
    t->nuke = 1;
    EXPECT_TRUE(a->CanStartSpyAction(6, 0, 2, a));
    EXPECT_TRUE(a->CanStartSpyAction(5, 0, 2, a));
    // A day later the spy may go, unless ten are there already or an alliance marked the country.
    a->country_dates[2] = CGameDate(0, -1, 0, 0);
    EXPECT_TRUE(a->CanStartSpyAction(9, 0, 2, a));
    a->spies[2] = 10;
    EXPECT_FALSE(a->CanStartSpyAction(9, 0, 2, a));
    a->spies[2] = 0;
    a->country_marks[2] = 1;
    EXPECT_FALSE(a->CanStartSpyAction(9, 0, 2, a));
    // Twenty spies at home are the most.
    a->spies[1] = 20;
    EXPECT_FALSE(a->CanStartSpyAction(9, 0, 1, a));
    // A date ahead stops all but the withdrawal at home; no intelligence stops the foreign ones.
    a->spies[1] = 4;
    a->country_dates[1] = CGameDate(0, 5, 0, 0);
    EXPECT_FALSE(a->CanStartSpyAction(9, 0, 1, a));
    EXPECT_TRUE(a->CanStartSpyAction(10, 0, 1, a));
    a->country_dates[2] = CGameDate(0, 5, 0, 0);
    EXPECT_FALSE(a->CanStartSpyAction(2, 0, 2, a));
    a->country_dates[2] = today;
    a->spies[1] = 0;
    EXPECT_FALSE(a->CanStartSpyAction(2, 0, 2, a));
    // Not enough money.
    a->spies[1] = 4;
    a->stockpile[kResourceMoney] = 0.0f;
    EXPECT_FALSE(a->CanStartSpyAction(2, 0, 2, a));
    // Without a local player and no player named, nothing may start.
    EXPECT_FALSE(a->CanStartSpyAction(2, 0, 2));
}
