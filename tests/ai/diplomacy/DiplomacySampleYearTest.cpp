// The diplomacy minister on the sample world: a seeded year twice gives the same diplomatic requests
// and the same log of performed actions, and in it a computer country weighs its war and moves for
// peace, and another answers it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "country/CountryTable.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "app/headless/HeadlessRun.h"
#include "support/SampleWorldRun.h"
#include "support/TempDir.h"

namespace {

struct YearRun {
    std::vector<std::string> requests;
    int32_t peaceOffers = 0;
    int32_t peaceAnswers = 0;
    std::string log;
};

YearRun* Current = nullptr;

bool ComputerLed(uint32_t id) { return id < uint32_t(kCountryTableSize) && CountryControllerKind[id] == kControllerComputer; }

void Note(const CKVEvent& e)
{
    const uint16_t t = e.GetType();
    std::string row;
    switch (t) {
    case _CKVEVT_REQ_CREATE_PEACE_OFFER_:
        Current->peaceOffers += ComputerLed(e.GetU32(14));
        row = "peace " + std::to_string(e.GetU32(14)) + " " + std::to_string(e.GetU8(48));
        break;
    case _CKVEVT_REQ_ACCEPT_PEACE_:
    case _CKVEVT_REQ_DECLINE_PEACE_:
        Current->peaceAnswers += ComputerLed(e.GetU32(24));
        row = "answer " + std::to_string(t) + " " + std::to_string(e.GetU32(24)) + " to " + std::to_string(e.GetU32(14));
        break;
    case _CKVEVT_DIPLOMATIC_EVENT_:
        row = "action " + std::to_string(e.GetU32(14)) + " " + std::to_string(e.GetU32(18)) + " " +
              std::to_string(e.GetU32(22)) + " " + std::to_string(e.GetU32(26));
        break;
    default:
        return;
    }
    Current->requests.push_back(std::to_string(e.GetStamp().TotalHours()) + " " + row);
}

using DiplomacySampleYearTest = qvtest::SampleWorldTest;

TEST_F(DiplomacySampleYearTest, ASeededYearTwiceMovesForPeaceAndLogsTheSame)
{
    // The AI log switch on: the first number of the `mod` section.
    std::string misc = qvtest::ReadFile("db/misc.txt");
    const size_t at = misc.find("mod = {");
    ASSERT_NE(std::string::npos, at);
    const size_t first = misc.find_first_of("0123456789", at);
    ASSERT_EQ('0', misc[first]);
    misc[first] = '1';
    qvtest::WriteFile("db/misc.txt", misc);

    YearRun runs[2];
    for (YearRun& run : runs) {
        std::filesystem::remove("LogDiploAI.csv");
        detail::ResetLogState();
        Current = &run;
        HeadlessOptions options = qvtest::RunOptions("scenarios\\sample.kvg", 360, "");
        options.seed = 7;  // a seed under which U02 holds out for most of the year
        RouteObserver = Note;
        const HeadlessSummary summary = RunHeadless(options);
        RouteObserver = nullptr;
        ASSERT_TRUE(summary.started);
        detail::ResetLogState();
        run.log = qvtest::ReadFile("LogDiploAI.csv");
    }
    Current = nullptr;
    ASSERT_EQ(runs[0].requests.size(), runs[1].requests.size());
    for (size_t i = 0; i < runs[0].requests.size(); ++i)
        ASSERT_EQ(runs[0].requests[i], runs[1].requests[i]) << "request " << i;
    EXPECT_EQ(runs[0].log, runs[1].log);
    // Performed actions are logged, one row each, with the game's date first.
    EXPECT_NE(std::string::npos, runs[0].log.find(";S: ")) << runs[0].log;
    EXPECT_EQ(0u, runs[0].log.find("1936-"));
    // U02, alone against a stronger alliance for more than half a year, asks for peace; the
    // alliance's leader answers.
    EXPECT_GT(runs[0].peaceOffers, 0);
    EXPECT_GT(runs[0].peaceAnswers, 0);
}

}  // namespace
