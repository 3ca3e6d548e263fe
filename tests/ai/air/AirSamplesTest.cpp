// The air plans' time samples: what a measured run adds, and what the stop command writes.
#include <gtest/gtest.h>

#include "ai/air/AirSamples.h"
#include "country/Country.h"
#include "support/TempDir.h"
#include "units/Unit.h"

namespace {

class AirSamplesTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ConsoleStartSampling();
    }
    void TearDown() override
    {
        ConsoleStartSampling();
        TempDirTest::TearDown();
    }
};

TEST_F(AirSamplesTest, RunsAddUpByLineOwnerAndUnitNameAndStopWritesThemInKeyOrder)
{
    CCountry owner(5);
    CAirUnit first(&owner), second(&owner);
    first.name = "1st Wing";
    second.name = "1st Wing";
    { AirSampleScope s(kReorganizeSampleLine, &first); }
    { AirSampleScope s(kAirborneSampleLine, &second); }
    { AirSampleScope s(kAirborneSampleLine, nullptr); }
    EXPECT_EQ(LineSamples[kReorganizeSampleLine].count, 1);
    EXPECT_EQ(LineSamples[kAirborneSampleLine].count, 2);
    EXPECT_EQ(UnitSamples["1st Wing"].count, 2);
    EXPECT_EQ(UnitSamples[""].count, 1);
    EXPECT_EQ(CountrySamples[owner.GetName()].count, 2);

    // "jstop" right after "jstart" writes nothing.
    ConsoleStartSampling();
    ConsoleStopSampling();
    EXPECT_EQ(qvtest::ReadFile("savedebug.txt"), "");

    // A name that looks like a format is written as it is.
    LineSamples[2273] = {1234.5, 3};
    LineSamples[2009] = {10.0, 1};
    CountrySamples["Ruritania"] = {99.6, 2};
    UnitSamples["%s%n Wing"] = {0.4, 1};
    UnitSamples[""] = {7.0, 1};
    ConsoleStopSampling();
    EXPECT_EQ(qvtest::ReadFile("savedebug.txt"),
              "LineSample\t2009\t1\t10\n"
              "LineSample\t2273\t3\t1234\n"
              "CountrySample\tRuritania\t2\t100\n"
              "CountrySample\t\t1\t7\n"
              "CountrySample\t%s%n Wing\t1\t0\n");
    // The tables are kept.
    EXPECT_EQ(LineSamples.size(), 2u);
}

}  // namespace
