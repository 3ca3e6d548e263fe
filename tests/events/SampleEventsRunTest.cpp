// The sample world with the events files its scenario names: a validated headless start counts no
// error, and the store's blocks of a save come back byte for byte through a load and a second save.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/Log.h"
#include "country/CountryTags.h"
#include "support/SampleWorldRun.h"

namespace {

using qvtest::RunOptions;

/** From the events' history block to the player's screen. */
std::string EventBlocks(const std::string& save)
{
    const size_t begin = save.find("\n\nhistory = ");
    const size_t end = save.find("\n\ninterface = ", begin);
    return begin == std::string::npos || end == std::string::npos ? std::string() : save.substr(begin, end - begin);
}

using SampleEventsRunTest = qvtest::SampleWorldTest;

TEST_F(SampleEventsRunTest, StartsWithoutAnErrorAndKeepsTheStoreThroughASave)
{
    int32_t errors = 0;
    const HeadlessSummary s = qvtest::ValidatedSampleStart(errors);
    ASSERT_TRUE(s.started);
    const std::string log = qvtest::ReadFile("savedebug.txt");
    EXPECT_EQ(0, errors) << log;
    EXPECT_NE(log.find("Parse events file: db\\events\\sample_more.txt...{"), std::string::npos) << log;

    ASSERT_TRUE(RunHeadless(RunOptions("scenarios\\sample.kvg", 40, "scenarios\\a.kvg")).saved);
    const std::string blocks = EventBlocks(qvtest::ReadFile("scenarios/a.kvg"));
    ASSERT_FALSE(blocks.empty());
    EXPECT_NE(blocks.find("\n\nevent = \"db\\events\\sample.txt\""), std::string::npos) << blocks;
    ASSERT_TRUE(RunHeadless(RunOptions("scenarios\\a.kvg", 0, "scenarios\\b.kvg")).saved);
    EXPECT_EQ(EventBlocks(qvtest::ReadFile("scenarios/b.kvg")), blocks);
}

// The driver's dated check names an event the files hold; a number no file holds schedules nothing.
TEST_F(SampleEventsRunTest, ADatedCheckOfTheDriverNamesAReadEvent)
{
    HeadlessOptions o = RunOptions("scenarios\\sample.kvg", 3, "");
    o.datedEvents.push_back({9001, "U01", 1});
    o.datedEvents.push_back({4242, "U00", 2});
    const HeadlessSummary s = RunHeadless(o);
    ASSERT_TRUE(s.started);
    // The files' own checks fall due in February: the driver's is the only one taken.
    EXPECT_EQ(s.scriptedTaken, 1u);
    EXPECT_EQ(s.lastScriptedEvent, 9001u);
    EXPECT_STREQ(GetCountryTag(s.lastScriptedCountry), "U01");
    EXPECT_NE(qvtest::ReadFile("savedebug.txt").find("--datedevent: no scripted event 4242 was read; nothing is scheduled.\n"),
              std::string::npos);
    detail::ResetLogState();
}

}  // namespace
