// The sample world's own AI file read into a computer-led country: its fleets keep out of the
// admiral's ignored area, its front weights count when the leader of a shared front is chosen,
// and the preferences come back unchanged through a saved game's block.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "country/prefs/AIPrefs.h"
#include "core/Log.h"
#include "core/StatementReader.h"
#include "country/Country.h"
#include "country/diplomacy/Relations.h"
#include "app/Application.h"
#include "engine/Scheduler.h"
#include "core/StartupSettings.h"
#include "map/GraphComponent.h"
#include "map/GraphNode.h"
#include "map/MapDefinition.h"
#include "map/PathFinders.h"
#include "map/ProvinceGraph.h"
#include "map/Province.h"
#include "scenario/ScenarioFixture.h"
#include "support/ScriptBlock.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

class SampleAIPrefsTest : public qvtest::ScenarioFixture {
protected:
    void SetUp() override
    {
        ScenarioFixture::SetUp();
        std::filesystem::copy(QV_DATA_DIR, ".", std::filesystem::copy_options::recursive);
        SetStartupDefaults();
        ReadMapChoice();
        UserConfig = &config_;
        // Start-up loads the unit types before any game: the scenario's units and the military
        // section's shares are checked against them.
        GlobalData.LoadUnitDatabase();
        // Without the map that start-up reads in between, the air distances cannot be rebuilt: that
        // one complaint is the fixture's order, not the sample's.
        ExternalErrorCount = 0;
        GameSession = new CGameSession("scenarios\\sample.kvg", 0);
    }
    void TearDown() override
    {
        UserConfig = nullptr;  // the fixture's own settings go with it
        GlobalData.FreeUnitDatabase();
        delete GameSession;
        GameSession = nullptr;
        Scheduler.DeleteAll();
        ScenarioFixture::TearDown();
    }
};

std::vector<int32_t> NavalPath(CUnit* fleet, int32_t from, int32_t to)
{
    CNavalPathFinder finder;
    std::vector<int32_t> path;
    if (!finder.FindPath(fleet, GetProvince(uint32_t(from)), GetProvince(uint32_t(to))))
        return path;
    for (auto* n = finder.head; n; n = n->next)
        path.push_back(int32_t(n->value->identifier));
    return path;
}

TEST_F(SampleAIPrefsTest, TheFileOfU00SteersItsFleetsAndItsFronts)
{
    ValidationSwitch = true;
    ExternalErrorCount = 0;
    CCountry* u00 = GetCountry(GetCountryIdByTag("U00"));
    CCountry* u01 = GetCountry(GetCountryIdByTag("U01"));
    ASSERT_NE(nullptr, u00);
    ASSERT_NE(nullptr, u01);
    ASSERT_TRUE(u00->IsComputerControlled());

    // A fleet in Hannover's port bound for East Prussia's: through Kattegat, or by the canal
    // across Hannover, which is longer.
    auto* fleet = new CNavalUnit(u00);
    fleet->divisions.AddTail(new CDivision);
    GetProvince(3)->units.AddTail(fleet);
    // The country block chose and read U00's own file at the start: its preferences already steer.

    // U00 alone on its capital, its ally U01 on the rest of its land: one front, whose leader
    // the weights of the nodes choose.
    for (uint32_t id : {2u, 3u, 4u, 5u, 6u, 15u})
        GetProvince(id)->controller = u01;
    UpdateAllRelationFlags();
    DestroyProvinceGraph();
    BuildProvinceGraph();
    CGraphComponent* front = GetProvince(1)->graph_node->AsLandNode()->component;
    ASSERT_NE(nullptr, front);
    ASSERT_EQ(front, GetProvince(7)->graph_node->AsLandNode()->component);

    EXPECT_EQ(0, ExternalErrorCount) << qvtest::ReadFile("savedebug.txt");
    ASSERT_TRUE(u00->ai_prefs.admiral.ignore.Contains(uint32_t(GetProvince(18)->area)));
    EXPECT_EQ(8, u00->ai_prefs.front.front_leader_home);
    EXPECT_EQ(u00->GetIndex(), front->ChooseLeadCountry(u00)) << "its capital's node weighs 8 now";
    EXPECT_EQ(NavalPath(fleet, 3, 6), (std::vector<int32_t>{16, 17, 6})) << "Kattegat is ignored";

    // The same preferences through a saved game's block.
    const std::string written = qvtest::Flat(qvtest::PrintedPair("ai", u00->ai_prefs.Write()), true);
    qvtest::WriteFile("save.txt", qvtest::PrintedPair("ai", u00->ai_prefs.Write()));
    CStatementReader reader("save.txt", "r");
    ASSERT_EQ(1, reader.ReadStatement());
    CAIPrefs again;
    CAIPrefs::nestedPrefs = true;
    EXPECT_EQ(0, again.Read(reader));
    CAIPrefs::nestedPrefs = false;
    EXPECT_EQ(written, qvtest::Flat(qvtest::PrintedPair("ai", again.Write()), true));
    EXPECT_EQ(0, ExternalErrorCount) << qvtest::ReadFile("savedebug.txt");

    GetProvince(3)->units.RemoveAll();
    delete fleet;
}

}  // namespace
