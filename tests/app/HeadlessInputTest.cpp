// The headless driver's --input: a person's clicks reach the player's game screen from their day on,
// through the screen's window manager, and the screen draws the frames they see.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/headless/HeadlessRun.h"
#include "gamescreen/HumanCountry.h"
#include "platform/HeadlessInput.h"
#include "support/SampleWorldRun.h"
#include "support/ScreenPng.h"
#include "units/Unit.h"

namespace {

class HeadlessInputTest : public qvtest::SampleWorldTest {};

TEST_F(HeadlessInputTest, ClicksFromTheirDayOpenTheArmyListAndSelectAnArmy)
{
    HeadlessOptions options = qvtest::RunOptions("scenarios\\sample.kvg", 3, "");
    options.net.countryTag = "U00";
    options.inputDay = 1;
    // The army button, a frame of the list, then the first army row's plate, and a frame of the unit.
    std::string error;
    ASSERT_TRUE(plat::ParseInputScript("0 move 90 71\n1 down left\n2 up left\n6 move 100 700\n10 shot army.png\n"
                                       "12 move 128 156\n13 down left\n14 up left\n20 shot unit.png\n",
                                       &options.input, &error))
        << error;
    uint32_t pageBefore = 0;
    options.beforeDays = [&](const HeadlessSummary&) { pageBefore = HumanCountry ? HumanCountry->sidebar_page : 99; };
    uint32_t page = 0;
    std::vector<const CUnit*> selected;
    options.afterDays = [&](const HeadlessSummary&) {
        ASSERT_NE(HumanCountry, nullptr);
        page = HumanCountry->sidebar_page;
        for (auto* n = HumanCountry->selection.head; n; n = n->next)
            selected.push_back(n->value);
        ASSERT_EQ(selected.size(), 1u);
        EXPECT_TRUE(selected[0]->IsLandUnit());
        EXPECT_EQ(selected[0]->GetOwner(), HumanCountry);
    };
    const HeadlessSummary s = RunHeadless(options);
    ASSERT_TRUE(s.started) << s.startError;
    EXPECT_NE(pageBefore, 12u);
    EXPECT_EQ(page, 5u) << "the row's click shows the unit's page";
    EXPECT_EQ(selected.size(), 1u);
    // Both frames were drawn and written.
    std::vector<uint8_t> pixels;
    EXPECT_TRUE(qvtest::ReadScreenPng("army.png", pixels));
    EXPECT_TRUE(qvtest::ReadScreenPng("unit.png", pixels));
}

}  // namespace
