// A mission in words: descriptions, the status line and the panel.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/TextDB.h"
#include "units/Mission.h"
#include "units/MissionTexts.h"
#include "units/SmallWorldFixture.h"

namespace {

void SetText(const char* tag, const char* text)
{
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    TextDB.Set(tag, copy);
}

class MissionTextsTest : public qvtest::SmallWorldFixture {};

TEST_F(MissionTextsTest, DescriptionsStatusAndPanel)
{
    SetText("MISSION_DESC_REBASE", "rebase");
    SetText("MISSION_DESC_REBASE_NAVAL", "rebase naval");
    SetText("MISSION_DESC_AMPHIBOUS_ASSAULT", "assault");
    SetText("HAVE_NO_MISSION", "no mission");
    SetText("MISSION_MOVE", "move");
    SetText("MISSION_NONE", "none");
    SetText("MISSION_UNTIL_DEATH", "until death");
    SetText("MISSION_TARGET", "target %s");
    EXPECT_STREQ(GetMissionDescription(2, false), "rebase");
    EXPECT_STREQ(GetMissionDescription(2, true), "rebase naval");
    EXPECT_STREQ(GetMissionDescription(MISSION_AMPHIBOUS_ASSAULT, false), "assault");
    EXPECT_EQ(GetMissionDescription(0, false), nullptr);
    EXPECT_EQ(GetMissionDescription(34, false), nullptr);

    CNavalUnit fleet(CountryTable[1]);
    fleet.province = 4;
    CMission m;
    // Standing still with no mission: that text only, in status line and panel.
    EXPECT_STREQ(GetMissionStatusText(m, fleet), "no mission");
    EXPECT_STREQ(GetMissionPanelText(m, fleet), "no mission");
    // Moving: the full panel under the name of kind 0.
    fleet.movePath.AddTail(4);
    m.percentage = 0.0f;
    const std::string panel = GetMissionPanelText(m, fleet);
    EXPECT_EQ(panel.rfind("none\n", 0), 0u) << panel;
    EXPECT_NE(panel.find("until death\n"), std::string::npos) << panel;
    EXPECT_EQ(std::string(GetMissionStatusText(m, fleet)).rfind("move:", 0), 0u);
    // A mod's target format: %n and the conversions it has no arguments for print as they stand.
    SetText("MISSION_TARGET", "%n%s%s");
    EXPECT_NE(std::string(GetMissionPanelText(m, fleet)).find("%n"), std::string::npos);
    EXPECT_NE(std::string(GetMissionPanelText(m, fleet)).find("%s\n"), std::string::npos);
    fleet.movePath.RemoveAll();
}

}  // namespace
