#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CountryFixture.h"
#include "core/ObjectRegistry.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/Minister.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "map/WorldMap.h"
#include "units/Leader.h"
#include "units/Unit.h"

namespace {

using qvtest::CAnsweringUnit;
using qvtest::Heard;

// Replaces the country's diplomacy object and notes in Heard that an event reached it, without
// handling the event in any other way.
struct CListeningDiplomacy : CDiplomacy {
    using CDiplomacy::CDiplomacy;
    int32_t HandleEvent(CKVEvent*) override
    {
        Heard.push_back("diplomacy");
        return 0;
    }
};

class CountryPasses : public qvtest::CountryFixture {
protected:
    void SetUp() override
    {
        CountryFixture::SetUp();
        Heard.clear();
        ResetObjectRegistries(CObjectId(), 0);
        GameTimer = new CGameTimer;
        SetYear(1940);
    }
    void TearDown() override
    {
        GameConstants = CGameConstants();
        CountryFixture::TearDown();
        // Ministers and leaders handed to the game data outlive the countries, so they are freed
        // here, after the base TearDown.
        GlobalData.ministers.DeleteAll();
        GlobalData.leaders.DeleteAll();
        delete GameTimer;
        GameTimer = nullptr;
    }

    static void SetYear(int32_t year) { GameTimer->date = CGameDate(0, 0, 0, static_cast<uint16_t>(year)); }

    CCountry* Add(uint32_t id, int32_t controller = kControllerComputer)
    {
        // The controller kind is set before the country is enlisted. It is kept per country number
        // in a global table, not in the country.
        CountryControllerKind[id] = controller;
        return Enlist<CListeningDiplomacy>(id, new CCountry(id));
    }
    static void AddUnits(CCountry* country)
    {
        country->units.AddTail(new CAnsweringUnit(country, "unit 1", 0));
        // The only one of the three that answers with 1, so the walk should stop at it and unit 3
        // should never be heard.
        country->units.AddTail(new CAnsweringUnit(country, "unit 2", 1));
        country->units.AddTail(new CAnsweringUnit(country, "unit 3", 0));
    }
    // The caller keeps the event: tests pass the bare pointer, so one event can be sent several
    // times.
    static std::unique_ptr<CKVEvent> Event(uint16_t type)
    {
        return std::make_unique<CKVEventBlock>(14, type, kSystemReceiver);
    }
    static CLeader* Leader(uint32_t number, CCountry* country)
    {
        auto* leader = new CLeader(CObjectId(kKindLeader, number));
        leader->SetCountry(country);
        country->leaders.AddTail(leader);
        return leader;
    }
    static void SetRetirementSwitches(float ministers, float leaders)
    {
        // Starts from zeroed blocks and goes through the normal derivation, so the tests cover how
        // a file value becomes a constant as well as its use.
        CMiscBlocks blocks{};
        blocks.mod[34] = ministers;
        blocks.mod[35] = leaders;
        DeriveGameConstants(blocks, GameConstants);
    }
};

TEST_F(CountryPasses, HandOnRules)
{
    CCountry* c = Add(5);
    AddUnits(c);
    struct Case {
        uint16_t type;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {_CKVEVT_TIMER_MONTH_, {"diplomacy"}},
        {_CKVEVT_TIMER_YEAR_, {"diplomacy"}},
        {_CKVEVT_GAME_STARTED_, {"diplomacy"}},
        {_CKVEVT_REFRESHWINDOWS_, {}},
        // The first unit that answers (here with 1) ends the walk; the answer is not acted on.
        {_CKVEVT_CLOSEALLWINDOWS_, {"unit 1", "unit 2", "diplomacy"}},
        {_CKVEVT_TIMER_DAY_, {"unit 1", "unit 2", "diplomacy"}},
    };
    for (const Case& k : cases) {
        Heard.clear();
        auto event = Event(k.type);
        c->PassToUnitsAndDiplomacy(event.get());
        EXPECT_EQ(Heard, k.heard) << k.type;
    }
    EXPECT_EQ(c->units.GetCount(), 3);

    // Through the dispatch, the month and year events reach only the diplomacy object as well.
    for (uint16_t type : {_CKVEVT_TIMER_MONTH_, _CKVEVT_TIMER_YEAR_}) {
        Heard.clear();
        auto event = Event(type);
        EXPECT_EQ(c->HandleEvent(event.get()), 0);
        EXPECT_EQ(Heard, std::vector<std::string>{"diplomacy"}) << type;
    }
}

// The rate is chosen by the war state and the sum does not fall below 0. At peace 0.5 - 1 gives 0,
// not -0.5; at war 2 + 1.5 gives 3.5. The month also sets the tally back to 0 and the three unit
// factors to 1.
TEST_F(CountryPasses, MonthlyBelligerenceAndStartValues)
{
    CCountry* peace = Add(5);
    peace->belligerence = 0.5f;
    peace->monthly_belligerence_at_peace = -1.0f;
    peace->monthly_belligerence_at_war = 4.0f;
    peace->monthly_tally = 12.0f;
    peace->unit_factor_a = peace->unit_factor_b = peace->unit_factor_c = 0.25f;
    CCountry* war = Add(7);
    war->diplomacy->at_war = 1;
    war->belligerence = 2.0f;
    war->monthly_belligerence_at_peace = -1.0f;
    war->monthly_belligerence_at_war = 1.5f;

    auto month = Event(_CKVEVT_TIMER_MONTH_);
    EXPECT_EQ(CountryList.BroadcastEvent(month.get()), 0);
    EXPECT_EQ(peace->belligerence, 0.0f);
    EXPECT_EQ(war->belligerence, 3.5f);
    EXPECT_EQ(peace->monthly_tally, 0.0f);
    EXPECT_EQ(peace->unit_factor_a, 1.0f);
    EXPECT_EQ(peace->unit_factor_b, 1.0f);
    EXPECT_EQ(peace->unit_factor_c, 1.0f);
}

// A rank is one more than the number of countries with more points. Points of 10, 10 and 5 give
// ranks 1, 1 and 3; once the third has 11, the ranks are 1 for it and 2 for both others.
TEST_F(CountryPasses, VictoryPointRanksShareTies)
{
    CCountry* a = Add(2);
    CCountry* b = Add(5);
    CCountry* c = Add(9);
    a->victory_points = 10.0f;
    b->victory_points = 10.0f;
    c->victory_points = 5.0f;
    auto month = Event(_CKVEVT_TIMER_MONTH_);
    EXPECT_EQ(CountryList.BroadcastEvent(month.get()), 0);
    EXPECT_EQ(a->victory_point_rank, 1);
    EXPECT_EQ(b->victory_point_rank, 1);
    EXPECT_EQ(c->victory_point_rank, 3);

    c->victory_points = 11.0f;
    CountryList.BroadcastEvent(month.get());
    EXPECT_EQ(c->victory_point_rank, 1);
    EXPECT_EQ(a->victory_point_rank, 2);
    EXPECT_EQ(b->victory_point_rank, 2);
}

TEST_F(CountryPasses, YearlyPromotionOnlyForComputerCountries)
{
    CCountry* computer = Add(5);
    CCountry* human = Add(7, kControllerLocalHuman);
    CLeader* listed = Leader(1, computer);
    CLeader* commanding = new CLeader(CObjectId(kKindLeader, 2));
    // This leader is not in the country's leader list and can be reached only through the unit he
    // commands, so promotion has to look there as well.
    GlobalData.leaders.AddTail(commanding);  // the game data deletes it
    commanding->SetCountry(computer);
    auto* unit = new CLandUnit(computer);
    unit->SetLeader(commanding);
    computer->units.AddTail(unit);
    CLeader* humans = Leader(3, human);
    for (CLeader* l : {listed, commanding, humans}) {
        // Indexed by rank, where a lower number is better. In 1940 the best rank whose year has
        // come is 2, and in 1944 it is 0.
        const int32_t years[4] = {1944, 1942, 1940, 1936};
        std::copy(years, years + 4, l->rank_year);
    }

    const uint32_t generation = MapGeneration;
    auto year = Event(_CKVEVT_TIMER_YEAR_);
    EXPECT_EQ(CountryList.BroadcastEvent(year.get()), 0);
    EXPECT_GT(MapGeneration, generation);
    EXPECT_EQ(listed->rank, 2);
    EXPECT_EQ(commanding->rank, 2);
    EXPECT_EQ(humans->rank, 3);

    SetYear(1944);
    CountryList.BroadcastEvent(year.get());
    EXPECT_EQ(listed->rank, 0);
    EXPECT_EQ(commanding->rank, 0);
    EXPECT_EQ(humans->rank, 3);

    // A rank never gets worse, even when its year lies ahead.
    listed->rank_year[0] = 1950;
    CountryList.BroadcastEvent(year.get());
    EXPECT_EQ(listed->rank, 0);
}

TEST_F(CountryPasses, YearlyRetirementFollowsTheSwitches)
{
    struct Case {
        float ministers, leaders;
        bool retire;
    };
    // Only a switch of exactly 1 retires anyone; 2 acts like 0. Minister and leader both end in
    // 1940, the clock's year, so the final year itself already counts.
    const Case cases[] = {{1.0f, 1.0f, true}, {0.0f, 0.0f, false}, {2.0f, 2.0f, false}};
    // Gives each case new ids, because ministers and leaders from earlier cases may still be held
    // by the game data.
    uint32_t number = 0;
    for (const Case& k : cases) {
        ++number;
        CCountry* c = Add(5);
        auto* minister = new CMinister;
        minister->SetId(CObjectId(9, 100 + number));
        minister->position = 3;
        minister->last_year = 1940;
        GlobalData.ministers.AddTail(minister);
        c->ministers[3] = minister->GetId();
        CLeader* leader = Leader(number, c);
        leader->ry = 1940;
        SetRetirementSwitches(k.ministers, k.leaders);

        auto year = Event(_CKVEVT_TIMER_YEAR_);
        c->HandleEvent(year.get());
        EXPECT_EQ(c->ministers[3].IsNull(), k.retire) << k.ministers;
        EXPECT_EQ(c->leaders.IsEmpty(), k.retire) << k.leaders;
        EXPECT_EQ(leader->inactive != 0, k.retire) << k.leaders;

        // The game data keeps the minister and the leader (a retired minister is gone).
        CountryList.Remove(c);
        delete c;
    }
}

// The yearly choice needs both the switch flag and a computer-led country: fixed lacks the first,
// human the second, and both keep old.ai. Of the other two, country 6 gets default.ai and country
// 4 minor_default.ai, though they differ only in number.
TEST_F(CountryPasses, YearlySwitchChoosesTheAIFileAgain)
{
    CCountry* major = Add(6);
    CCountry* minor = Add(4);
    CCountry* fixed = Add(8);
    CCountry* human = Add(10, kControllerLocalHuman);
    for (CCountry* c : {major, minor, fixed, human})
        std::strcpy(c->ai_file, "old.ai");
    major->ai_prefs.switch_flag = minor->ai_prefs.switch_flag = human->ai_prefs.switch_flag = 1;
    auto year = Event(_CKVEVT_TIMER_YEAR_);
    CountryList.BroadcastEvent(year.get());
    EXPECT_STREQ(major->ai_file, "default.ai");
    EXPECT_STREQ(minor->ai_file, "minor_default.ai");
    EXPECT_STREQ(fixed->ai_file, "old.ai");
    EXPECT_STREQ(human->ai_file, "old.ai");
}

}  // namespace
