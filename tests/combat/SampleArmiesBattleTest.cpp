// Two of the sample's own armies meet as the game gives them: U02's Moravian Army, ordered by its
// player into U03's Bulgaria, fights the garrison and the armoured army there for a day or more.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "combat/Combat.h"
#include "country/Country.h"
#include "engine/GameTimer.h"
#include "map/Province.h"
#include "support/SampleWorldRun.h"

namespace {

class SampleArmiesBattleTest : public qvtest::SampleWorldTest {};

TEST_F(SampleArmiesBattleTest, ABattleBetweenTwoOfItsArmiesLastsADay)
{
    constexpr uint32_t kBulgaria = 13;
    HeadlessOptions o = qvtest::RunOptions("scenarios\\sample.kvg", 6, "");
    // The player leads the attacker, so that no computer calls the attack off.
    o.net.countryTag = "U02";
    o.moveOrders.push_back({0, "Moravian Army", kBulgaria, false});
    struct Seen {
        int32_t first = -1, last = -1;
    };
    std::map<uint32_t, Seen> battles;
    o.afterFrame = [&]() {
        const CProvince* p = GameTimer ? GetProvince(kBulgaria) : nullptr;
        if (!p || !p->combats)
            return;
        const int32_t hour = GameTimer->date.TotalHours();
        for (auto* n = p->combats->head; n; n = n->next) {
            if (!n->value || n->value->kind != kCombatLand)
                continue;
            const uint32_t id = n->value->GetId().id;
            Seen& s = battles[id];
            if (s.first < 0)
                s.first = hour;
            s.last = hour;
        }
    };
    const HeadlessSummary summary = RunHeadless(o);
    detail::ResetLogState();
    ASSERT_TRUE(summary.started) << summary.startError;
    ASSERT_FALSE(battles.empty()) << "the army reached no battle in Bulgaria";
    int32_t longest = 0;
    for (const auto& [id, s] : battles)
        longest = std::max(longest, s.last - s.first);
    EXPECT_GE(longest, 24) << "hours of the longest battle";
}

}  // namespace
