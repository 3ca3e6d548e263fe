// The started sample game: a war declared by the host, a week of it, and its end, as the saves
// show them; the same run twice writes the same saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "country/diplomacy/Alliance.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/war/War.h"
#include "database/GlobalData.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "app/headless/HeadlessRun.h"
#include "app/MainLoop.h"
#include "engine/Scheduler.h"
#include "platform/Timer.h"
#include "scenario/GameSession.h"
#include "support/TempDir.h"

namespace {

class SampleWar : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        std::filesystem::copy(QV_DATA_DIR, ".", std::filesystem::copy_options::recursive);
    }
};

std::string ReadSave(const char* name)
{
    std::ifstream in(std::string("scenarios/") + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/** The war records of a save: a "war" block whose first line is its id (a country's "war" is a date). */
int CountWarBlocks(const std::string& save)
{
    int count = 0;
    bool opened = false;
    std::istringstream lines(save);
    for (std::string line; std::getline(lines, line);) {
        const size_t start = line.find_first_not_of(" \t");
        if (opened && start != std::string::npos && line.compare(start, 4, "id =") == 0)
            ++count;
        opened = start != std::string::npos && line.compare(start, 7, "war = {") == 0;
    }
    return count;
}

void RunGameDays(int32_t days)
{
    const int32_t target = GameTimer->date.TotalHours() + days * 24;
    for (int frames = 0; GameTimer->date.TotalHours() < target && frames < days * 24 * 4 + 16; ++frames) {
        plat::AdvanceVirtualTime(30);
        RunGameFrame();
    }
}

void SaveAs(const char* name)
{
    GameSession->SetGameFileName((std::string("scenarios\\") + name).c_str());
    GameSession->saveRequested = 1;
    GameSession->RunPendingFileRequest();
}

struct WarRun {
    bool joined = false;
    std::string during;
    std::string after;
};

/** U02 declares on U00 (U01's ally) through a host set-up, a week passes, then a white peace ends it. */
WarRun DeclareRunAndEnd()
{
    WarRun run;
    HeadlessOptions o;
    o.days = 1;
    // The host's declaration alone: the computer's diplomacy would take U00 into U03's war first.
    o.beforeDays = [](const HeadlessSummary&) { GameRuleSwitches[kRuleDiplomacy] = 0; };
    o.afterDays = [&run](const HeadlessSummary&) {
        const uint32_t u00 = GetCountryIdByTag("U00"), u01 = GetCountryIdByTag("U01");
        const uint32_t u02 = GetCountryIdByTag("U02");
        CCountry* attacker = GetCountry(u02);
        ASSERT_NE(attacker, nullptr);
        const CObjectId warId = NewDynamicId();
        const CObjectId attackers = NewDynamicId();
        const CObjectId defenders = NewDynamicId();
        Scheduler.Add(new CKVEvent42(_CKVEVT_EXEC_SETUP_WAR_, attacker->GetId(), warId, attackers, defenders, u02,
                                     u00, 0, 1),
                      true);
        RunGameDays(7);
        const CWar* war = FindWar(warId);
        ASSERT_NE(war, nullptr);
        run.joined = war->defenders->members.Contains(u00) && war->defenders->members.Contains(u01) &&
                     war->attackers->GetLeader() == u02;
        SaveAs("war-week.kvg");
        run.during = ReadSave("war-week.kvg");
        // White peace between the whole sides ends the war.
        auto* peace = new CKVEvent20(_CKVEVT_WHITE_PEACE_, attacker->GetId());
        peace->SetId(14, warId);
        Scheduler.Add(peace, true);
        RunGameDays(1);
        EXPECT_EQ(FindWar(warId), nullptr);
        SaveAs("war-over.kvg");
        run.after = ReadSave("war-over.kvg");
    };
    EXPECT_TRUE(RunHeadless(o).started);
    detail::ResetLogState();
    return run;
}

TEST_F(SampleWar, AHostDeclarationBringsTheAlliesInAndItsEndLeavesNoWarInTheSave)
{
    const WarRun first = DeclareRunAndEnd();
    EXPECT_TRUE(first.joined);
    // The sample's own two wars (U02's on U03, the endless war's on U07), and the new one; then the
    // sample's alone.
    EXPECT_EQ(CountWarBlocks(first.during), 3);
    EXPECT_EQ(CountWarBlocks(first.after), 2);
    const WarRun second = DeclareRunAndEnd();
    // The player's view is the screen's, kept across runs in one process: the worlds are compared.
    auto world = [](const std::string& text) { return text.substr(0, text.rfind("\n\ninterface = { ")); };
    EXPECT_TRUE(world(first.during) == world(second.during));
    EXPECT_TRUE(world(first.after) == world(second.after));
}

}  // namespace
