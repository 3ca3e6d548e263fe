/*
 * Starts the sample scenario twice in one process and checks that technologies and teams are read
 * completely each time and are gone once the session is deleted. The fixture copies the sample
 * data into the test folder and loads the settings, texts, constants and minister personalities
 * that the scenario needs. The test then creates a session, passes the game-started event straight
 * to GlobalData and inspects the global tables. Since those tables outlive a session, anything
 * left over from the first run would show up in the second.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "core/ScriptKeywords.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "database/GlobalData.h"
#include "database/MinisterPersonality.h"
#include "database/MiscConstants.h"
#include "database/TechTeam.h"
#include "database/Technology.h"
#include "app/Application.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/Scheduler.h"
#include "core/StartupSettings.h"
#include "frontend/FrontEnd.h"
#include "database/UnitDatabase.h"
#include "scenario/GameSession.h"
#include "scenario/ScenarioFixture.h"
#include "units/DivisionModel.h"

namespace {

class TechnologyStartTest : public qvtest::ScenarioFixture {
protected:
    void SetUp() override
    {
        ScenarioFixture::SetUp();
        // The copy comes before the loads below, which look for their files in the current folder.
        std::filesystem::copy(QV_DATA_DIR, ".", std::filesystem::copy_options::recursive);
        SetStartupDefaults();
        ReadMapChoice();
        UserConfig = &config_;
        TextDB.LoadAll(0);
        GlobalData.LoadMiscConstants();
        // Start-up reads the personalities that the ministers of the game file name.
        LoadMinisterPersonalities();
    }
    void TearDown() override
    {
        UserConfig = nullptr;  // the fixture's own settings go with it
        // A failed ASSERT leaves the test early with its session alive, so it is deleted here too.
        // Setting the pointer to null keeps the base TearDown from deleting it twice.
        delete GameSession;
        GameSession = nullptr;
        Scheduler.DeleteAll();
        FreeMinisterPersonalities();
        ValidationSwitch = false;
        ExternalErrorCount = 0;
        GameConstants = CGameConstants();
        GlobalData.misc = CMiscBlocks();
        ScenarioFixture::TearDown();
    }
};

TEST_F(TechnologyStartTest, TheSampleScenarioReadsItsTechnologiesAndTeamsAtEveryStart)
{
    ValidationSwitch = true;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        // Restarted for each run, so that an error is reported under the run that caused it.
        ExternalErrorCount = 0;
        GameSession = new CGameSession("scenarios\\sample.kvg", 0);
        CKVEvent14 started(_CKVEVT_GAME_STARTED_, kSystemReceiverId);
        GlobalData.HandleEvent(&started);
        EXPECT_EQ(ExternalErrorCount, 0) << qvtest::ReadFile("savedebug.txt");
        for (const CTechArea& area : TechAreaTable) {
            EXPECT_EQ(area.applications.GetCount(), 3);
            EXPECT_EQ(area.labels.GetCount(), 1);
            // Each application must be registered under its own id, and the lookup must return
            // this very object.
            for (auto* n = area.applications.head; n; n = n->next)
                EXPECT_EQ(FindRegisteredObject(n->value->CRegisteredReceiver::GetId()), n->value);
        }
        EXPECT_EQ(TechAreaTable[7].category, kTechNavalDoctrines);
        EXPECT_EQ(TechAreaTable[8].category, kTechAirDoctrines);
        for (const char* tag : {"U00", "U01", "U02", "U03"}) {
            const CCountry* country = GetCountry(GetCountryIdByTag(tag));
            ASSERT_NE(country, nullptr) << tag;
            EXPECT_EQ(country->tech_teams.GetCount(), 3) << tag;
            // The team of the country's running project comes with the country block, the others
            // from its team file.
            int32_t fromBlock = 0;
            // A team missing from GlobalData.techTeams came with the country block. There must be
            // exactly one, belonging to the first running project, which leaves two of the three
            // from the team file.
            for (auto* n = country->tech_teams.head; n; n = n->next)
                if (!GlobalData.techTeams.Contains(n->value)) {
                    ++fromBlock;
                    ASSERT_FALSE(country->research_projects.IsEmpty()) << tag;
                    EXPECT_EQ(country->research_projects.head->value->team, n->value) << tag;
                }
            EXPECT_EQ(fromBlock, 1) << tag;
        }
        delete GameSession;
        GameSession = nullptr;
        Scheduler.DeleteAll();
        // Lists that were not emptied would hold six applications for each area after the next
        // start, not three.
        for (const CTechArea& area : TechAreaTable)
            EXPECT_TRUE(area.applications.IsEmpty());
        EXPECT_TRUE(GlobalData.techTeams.IsEmpty());
    }
}

}  // namespace
