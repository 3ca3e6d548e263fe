// The world's hour reaches every country whatever the player's screen makes of it: the force pool
// page answers the first event after a division left the pool (it rebuilds its plates), and when
// that event was an hour, the countries after the player's in the walk had lost it on that machine
// alone, which left a computer country an hour behind the host in a network game.
#include <gtest/gtest.h>

#include <algorithm>

#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "engine/GameTimer.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "gamescreen/HumanCountry.h"
#include "units/Division.h"
#include "units/Unit.h"
#include "support/GameStartFixture.h"
#include "ui/WindowBase.h"

namespace {

class ClockPastTheScreenTest : public qvtest::GameStartFixture {
protected:
    // The windows this game opens move the cascade on, which the later tests' frames would show.
    void SetUp() override
    {
        cascade_ = CascadePosition;
        GameStartFixture::SetUp();
    }
    void TearDown() override
    {
        GameStartFixture::TearDown();
        CascadePosition = cascade_;
    }
    CPoint cascade_{};
};

TEST_F(ClockPastTheScreenTest, EveryCountryHasItsHourWhenTheForcePoolPageAnswersIt)
{
    CHumanCountry* human = StartSampleAs("U00", "sample_battles");
    ASSERT_NE(human, nullptr);
    // The force pool page, with a plate for each pool division.
    PlayInput("0 move 226 71\n1 down left\n2 up left\n", 4);
    ASSERT_EQ(int32_t(human->sidebar_page), 18);
    ASSERT_FALSE(human->division_pool.IsEmpty());
    CDivision* d = human->division_pool.head->value;
    ASSERT_EQ(d->unit, nullptr);
    // The division stands in an army between two frames, as when the host's order to form it lands:
    // the page's next event, here the hour, finds its plate out of date and rebuilds.
    ASSERT_FALSE(human->units.IsEmpty());
    d->unit = human->units.head->value;

    CCountry* computer = GetCountry(GetCountryIdByTag("ALI"));
    ASSERT_NE(computer, nullptr);
    ASSERT_NE(computer, human);

    // No country ends the walk (the player's answers as any country would), and the computer's hour
    // stamped its date of peace or war; the page rebuilt all the same.
    const CGameDate* now = GetCurrentGameDate();
    ASSERT_NE(now, nullptr);
    computer->lastpeace = computer->lastwar = CGameDate{};
    CCatalogueEvent hour(_CKVEVT_TIMER_HOUR_, kSystemReceiverId);
    EXPECT_EQ(CountryList.BroadcastEvent(&hour), 0);
    EXPECT_EQ(std::max(computer->lastpeace.year, computer->lastwar.year), now->year)
        << "the computer's country had no hour";
    d->unit = nullptr;
    Turns(1);
    EXPECT_EQ(int32_t(human->sidebar_page), 18);
}

}  // namespace
