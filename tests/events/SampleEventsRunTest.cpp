// The sample world with its events files named by its scenario: a validated headless start counts no
// error, and the store's blocks of a save come back byte for byte through a load and a second save.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/Log.h"
#include "engine/headless/HeadlessRun.h"
#include "support/TempDir.h"

namespace {

HeadlessOptions Options(const char* scenario, int32_t days, const char* save)
{
    HeadlessOptions o;
    o.scenario = scenario;
    o.days = days;
    o.saveName = save;
    return o;
}

/** From the events' history block to the player's screen. */
std::string EventBlocks(const std::string& save)
{
    const size_t begin = save.find("\n\nhistory = ");
    const size_t end = save.find("\n\ninterface = ", begin);
    return begin == std::string::npos || end == std::string::npos ? std::string() : save.substr(begin, end - begin);
}

class SampleEventsRunTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        std::filesystem::copy(QV_DATA_DIR, ".", std::filesystem::copy_options::recursive);
        // The test's own scenario: the sample's, naming the sample events.
        qvtest::WriteFile("scenarios/events.eug",
                          qvtest::ReadFile("scenarios/sample.eug") + "event = \"db\\events\\sample.txt\"\n");
    }
};

TEST_F(SampleEventsRunTest, StartsWithoutAnErrorAndKeepsTheStoreThroughASave)
{
    std::filesystem::remove("savedebug.txt");
    detail::ResetLogState();
    ValidationSwitch = true;
    ExternalErrorCount = 0;
    const HeadlessSummary s = RunHeadless(Options("scenarios\\events.eug", 0, ""));
    const int32_t errors = ExternalErrorCount;
    ValidationSwitch = false;
    ExternalErrorCount = 0;
    detail::ResetLogState();
    ASSERT_TRUE(s.started);
    const std::string log = qvtest::ReadFile("savedebug.txt");
    EXPECT_EQ(0, errors) << log;
    EXPECT_NE(log.find("Parse events file: db\\events\\sample_more.txt...{"), std::string::npos) << log;

    ASSERT_TRUE(RunHeadless(Options("scenarios\\events.eug", 40, "scenarios\\a.eug")).saved);
    const std::string a = qvtest::ReadFile("scenarios/a.eug");
    const std::string blocks = EventBlocks(a);
    ASSERT_FALSE(blocks.empty());
    EXPECT_NE(blocks.find("\n\nevent = \"db\\events\\sample.txt\""), std::string::npos) << blocks;
    ASSERT_TRUE(RunHeadless(Options("scenarios\\a.eug", 0, "scenarios\\b.eug")).saved);
    EXPECT_EQ(EventBlocks(qvtest::ReadFile("scenarios/b.eug")), blocks);
}

}  // namespace
