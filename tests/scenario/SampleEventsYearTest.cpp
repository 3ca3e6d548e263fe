// The sample's two-year game with its first country led by the player: every sample event fires.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless/HeadlessRun.h"
#include "support/SampleWorldRun.h"
#include "support/TempDir.h"

namespace {

using SampleEventsYearTest = qvtest::SampleWorldTest;

/** The numbers of a top-level `key = { ... }` line of the save, in order. */
std::vector<int> Numbers(const std::string& save, const std::string& key)
{
    std::vector<int> numbers;
    const size_t at = save.find("\n" + key + " = { ");
    if (at == std::string::npos)
        return numbers;
    std::istringstream line(save.substr(at + key.size() + 5, save.find('}', at) - at - key.size() - 5));
    for (int n; line >> n;)
        numbers.push_back(n);
    return numbers;
}

TEST_F(SampleEventsYearTest, TwoYearsFireEverySampleEvent)
{
    HeadlessOptions options = qvtest::RunOptions("scenarios\\sample.kvg", 720, "scenarios\\events.kvg");
    // Random events come only to a country a person leads.
    options.net.countryTag = "U00";
    ASSERT_TRUE(RunHeadless(options).saved);
    const std::string save = qvtest::ReadFile("scenarios/events.kvg");
    // The ordinary events are in the history, each once: dated ones of three countries, the
    // computer's decision, the computer-only event and the one the chain queued ten days on.
    std::vector<int> history = Numbers(save, "history");
    std::sort(history.begin(), history.end());
    EXPECT_EQ((std::vector<int>{9001, 9003, 9004, 9005, 9006, 9007, 9103}), history);
    // 9001 keeps its day; 9002 asks for it to lie 30 days back.
    const std::regex kept("\nsave_date = \\{ 9001 = [0-9]+ \\} \n");
    EXPECT_TRUE(std::regex_search(save, kept));
    // The persistent, random and invention events leave no history: their marks instead.
    EXPECT_NE(save.find("\t\tsample_renewed = 1 \n"), std::string::npos) << "9002";
    EXPECT_NE(save.find("random_came = 1"), std::string::npos) << "9101";
    EXPECT_NE(save.find("inventions = { 9102 }"), std::string::npos) << "9102";
}

}  // namespace
