// The fronts at war in a played game: the sample's seeded 240 days; a
// front's new attackers of one province all get the same arrival, battles open and ground changes hands.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "app/headless/HeadlessRun.h"
#include "map/Province.h"
#include "support/SampleWorldRun.h"

namespace {

struct CAttackRun {
    // By the hour and the dates carried: the armies told.
    std::map<std::string, std::set<uint32_t>> arrivals;
    int32_t battles = 0;
    int32_t conquests = 0;
};

CAttackRun* CurrentAttackRun = nullptr;

void NoteAttackEvent(const CKVEvent& e)
{
    const uint16_t t = e.GetType();
    // A step's own dates go out to the others only; the common arrival is handled here too.
    if (t == _CKVEVT_UNITMOVEDATE_ && e.GetDataSize() == 26 && e.local) {
        std::string key = std::to_string(Today().TotalHours());
        for (int i = 14; i < 26; ++i)
            key += " " + std::to_string(e.GetU8(i));
        CurrentAttackRun->arrivals[key].insert(uint32_t(e.GetReceiver().id));
    } else if (t == _CKVEVT_COMBAT_CREATE_) {
        ++CurrentAttackRun->battles;
    }
}

using FrontAttackSampleTest = qvtest::SampleWorldTest;

TEST_F(FrontAttackSampleTest, TheComputersFrontsAttackTogetherAndTakeGround)
{
    CAttackRun run;
    CurrentAttackRun = &run;
    HeadlessOptions options = qvtest::RunOptions("scenarios\\sample.kvg", 240, "");
    options.seed = 7;
    std::map<uint32_t, const CCountry*> before;
    int32_t changed = 0;
    options.beforeDays = [&](const HeadlessSummary&) {
        for (uint32_t id = 1; IsProvinceIdInMap(static_cast<int32_t>(id)); ++id)
            before[id] = GetProvince(id)->controller;
    };
    options.afterDays = [&](const HeadlessSummary&) {
        for (const auto& [id, controller] : before)
            changed += GetProvince(id)->controller != controller;
    };
    RouteObserver = NoteAttackEvent;
    const HeadlessSummary summary = RunHeadless(options);
    RouteObserver = nullptr;
    CurrentAttackRun = nullptr;
    ASSERT_TRUE(summary.started) << summary.startError;
    size_t together = 0;
    for (const auto& [key, armies] : run.arrivals)
        if (armies.size() >= 2)
            ++together;
    EXPECT_GE(together, 1u);
    EXPECT_GE(run.battles, 3);
    EXPECT_GE(changed, 1);
}

}  // namespace
