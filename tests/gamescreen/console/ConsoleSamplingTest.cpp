// The console's jstart and jstop: they empty the air plans' time samples and write them out.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ai/air/AirSamples.h"
#include "core/CheatSwitches.h"
#include "country/CountryTable.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/Scheduler.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/console/Console.h"
#include "support/TempDir.h"

namespace {

// Types commands into a CConsole and checks what they do to the global sample tables and to
// savedebug.txt. SetUp registers player 7 as the local human country before it creates the
// console. Type hands the line over and sends Enter as a key event, so the commands run through
// the console's own event handling.
constexpr uint32_t kSamplingPlayer = 7;

class ConsoleSamplingTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ResetCheatSwitches();
        human_ = std::make_unique<CHumanCountry>(kSamplingPlayer);
        CountryTable[kSamplingPlayer] = human_.get();
        CountryControllerKind[kSamplingPlayer] = kControllerLocalHuman;
        console_ = std::make_unique<CConsole>();
    }
    void TearDown() override
    {
        // The samples are globals that outlive the fixture, so they are emptied here before the
        // next test.
        ConsoleStartSampling();
        console_.reset();
        CountryTable[kSamplingPlayer] = nullptr;
        CountryControllerKind[kSamplingPlayer] = kControllerComputer;
        human_.reset();
        Scheduler.DeleteAll();
        ResetCheatSwitches();
        TempDirTest::TearDown();
    }
    void Type(const char* line)
    {
        console_->SetInput(line);
        // A closed console ignores keys, so it is opened before Enter (13) is sent.
        console_->m_open = 1;
        CKVEvent18 key(_CKVEVT_KEYUP_, kSystemReceiverId);
        key.SetU32(14, 13u);
        console_->HandleEvent(&key);
    }
    std::unique_ptr<CHumanCountry> human_;
    std::unique_ptr<CConsole> console_;
};

TEST_F(ConsoleSamplingTest, JstartEmptiesTheSamplesAndJstopWritesThem)
{
    LineSamples[2009] = {5.0, 1};
    Type("jstart");
    EXPECT_TRUE(LineSamples.empty());
    Type("jstop");
    EXPECT_EQ(qvtest::ReadFile("savedebug.txt"), "");
    LineSamples[2273] = {42.0, 2};
    UnitSamples["Wing"] = {42.0, 2};
    Type("jstop");
    // The second member is printed before the first: {42.0, 2} comes out as 2, then 42.
    EXPECT_EQ(qvtest::ReadFile("savedebug.txt"), "LineSample\t2273\t2\t42\nCountrySample\tWing\t2\t42\n");
}

}  // namespace
