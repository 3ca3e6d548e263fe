// Unit blocks: what a still, a moving and a carrying unit write, the reader's province repairs,
// and write -> read -> write giving the same text.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "units/SmallWorldFixture.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "scenario/ScenarioInfo.h"
#include "support/ScriptBlock.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

std::string UnitText(CScriptNode* node) { return qvtest::Flat(qvtest::PrintedPair("landunit", node), true); }

class UnitBlockTest : public qvtest::SmallWorldFixture {
protected:
    void SetUp() override
    {
        qvtest::SmallWorldFixture::SetUp();
        qvtest::StartValidatedLogs();
        char pattern[] = "/tmp/qv_unitblock_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        ASSERT_NE(getcwd(back, sizeof back), nullptr);
        ASSERT_EQ(chdir(dir.c_str()), 0);
        CountryTable[1]->capital = 1;
        GameConstants.mod.on[41] = 1;
        GameTimer->date = CGameDate(10, 4, 2, 1940);
        GlobalData.startDate = CGameDate(0, 0, 0, 1940);
        scenario.saved = 1;
        GlobalData.scenario = &scenario;
    }
    void TearDown() override
    {
        GlobalData.scenario = nullptr;
        GlobalData.leaders.DeleteAll();
        EXPECT_EQ(chdir(back), 0);
        std::string cleanup = "rm -rf " + dir;
        EXPECT_EQ(system(cleanup.c_str()), 0);
        qvtest::EndValidatedLogs();
        qvtest::SmallWorldFixture::TearDown();
    }
    int32_t ReadUnit(CUnit& unit, const std::string& body)
    {
        qvtest::WriteFile("in.txt", "landunit = " + body + "\n");
        CStatementReader reader("in.txt", "r");
        EXPECT_EQ(1, reader.ReadStatement());
        return unit.Read(reader);
    }
    std::string dir;
    char back[4096] = {};
    ScenarioInfo scenario;
};

TEST_F(UnitBlockTest, WhatUnitsWrite)
{
    CLandUnit still(CountryTable[1]);
    still.SetId(CObjectId(kKindDynamicBase, 40));
    still.name = "1st Army";
    still.development = 0;
    still.date = GlobalData.startDate;
    still.SetLocation(6);
    still.home = 6;
    still.retreating = 1;
    EXPECT_EQ(UnitText(still.Write()),
              "landunit = { id = { type = 4712 id = 40 } name = \"1st Army\" location = 6 home = 6 morale = 0 }");

    // A step started 5 hours ago, with the hour switch on.
    GameConstants.combat.integer[201] = 1;
    still.movePath.AddTail(7);
    still.stepStartDate = Today();
    still.stepStartDate.AddHours(-5);
    still.nextStepDate = Today();
    still.nextStepDate.AddHours(20);
    const std::string moving = UnitText(still.Write());
    EXPECT_NE(moving.find("movement = { 7 } retreat = yes"), std::string::npos) << moving;
    EXPECT_NE(moving.find("hour = 5"), std::string::npos) << moving;
    GameConstants.combat.integer[201] = 0;
    EXPECT_EQ(UnitText(still.Write()).find("} hour"), std::string::npos);
    still.SetLocation(0);

    // A fleet of country 1 carrying country 2's army names country 2 and changes nothing.
    CNavalUnit fleet(CountryTable[1]);
    fleet.SetId(CObjectId(kKindDynamicBase, 41));
    fleet.development = 0;
    fleet.date = GlobalData.startDate;
    fleet.home = 1;
    auto* army = new CLandUnit(CountryTable[2]);
    army->ownerId = 2;
    army->SetId(CObjectId(kKindDynamicBase, 42));
    army->development = 0;
    army->date = GlobalData.startDate;
    army->home = 1;
    fleet.carriedLand.AddTail(army);
    const std::string first = UnitText(fleet.Write());
    EXPECT_NE(first.find("landunit = { id = { type = 4712 id = 42 }"), std::string::npos) << first;
    EXPECT_NE(first.find("owner = "), std::string::npos) << first;
    EXPECT_EQ(UnitText(fleet.Write()), first);
    EXPECT_EQ(army->pendingOwnerId, 0u);
    fleet.carriedLand.RemoveAll();
    delete army;
}

TEST_F(UnitBlockTest, ReaderRepairsProvinces)
{
    struct Case {
        const char* body;
        uint32_t location;
        int32_t pathLength;
        bool logged;
    };
    const Case cases[] = {
        {"{ name = \"A\" location = -1 }", 1, 0, true},
        {"{ name = \"A\" location = 99999 }", 1, 0, true},
        {"{ name = \"A\" location = 8 }", 1, 0, true},
        {"{ name = \"A\" location = 6 movement = { 2 3 2 } }", 6, 2, false},
        {"{ name = \"A\" location = 6 movement = { 0 9 3 } }", 6, 1, true},
        {"{ name = \"A\" location = 6 home = 12 }", 6, 0, true},
    };
    for (const Case& c : cases) {
        ExternalErrorCount = 0;
        CLandUnit unit(CountryTable[1]);
        ASSERT_EQ(ReadUnit(unit, c.body), 0) << c.body;
        EXPECT_EQ(unit.province, c.location) << c.body;
        EXPECT_EQ(unit.movePath.GetCount(), c.pathLength) << c.body;
        EXPECT_EQ(ExternalErrorCount > 0, c.logged) << c.body;
        EXPECT_EQ(unit.GetId().kind, kKindDynamicBase);
        unit.SetLocation(0);
    }

    // hour = 5 at 10:00 starts the step at 05:00; a file ending inside the block answers -2.
    CLandUnit timed(CountryTable[1]);
    ASSERT_EQ(ReadUnit(timed, "{ location = 6 movement = { 7 } hour = 5 }"), 0);
    EXPECT_EQ(timed.stepStartDate.hour, 5);
    timed.SetLocation(0);
    CLandUnit cut(CountryTable[1]);
    qvtest::WriteFile("in.txt", "landunit = { location = 6 division = { strength = 3\n");
    CStatementReader reader("in.txt", "r");
    ASSERT_EQ(1, reader.ReadStatement());
    EXPECT_EQ(cut.Read(reader), -2);
    cut.SetLocation(0);
}

TEST_F(UnitBlockTest, SavedUnitsReadBackToTheSameText)
{
    for (int form = 0; form < 2; ++form) {
        GameConstants.mod.on[41] = form == 0 ? 1 : 0;
        GameConstants.combat.integer[201] = 1;
        CLandUnit army(CountryTable[1]);
        army.SetId(CObjectId(kKindDynamicBase, 50));
        army.name = "2nd Army";
        army.development = 0;
        army.date = GlobalData.startDate;
        army.SetLocation(6);
        army.home = 7;
        army.prevProvince = 1;
        army.morale = 55.5f;
        army.dig_in = 2.0f;
        army.target = 3;
        army.movePath.AddTail(7);
        army.nextStepDate = Today();
        army.nextStepDate.AddHours(12);
        army.stepStartDate = Today();
        army.stepStartDate.AddHours(-3);
        auto* d = new CLandDivision();
        d->SetId(CObjectId(kKindDynamicBase, 51));
        d->type = 140;
        d->name = "";
        army.divisions.AddTail(d);
        const std::string first = UnitText(army.Write());
        army.SetLocation(0);
        army.Unregister();
        d->Unregister();
        CLandUnit copy(CountryTable[1]);
        ASSERT_EQ(ReadUnit(copy, first.substr(first.find('{'))), 0) << first;
        EXPECT_EQ(UnitText(copy.Write()), first) << "form " << form;
        EXPECT_EQ(copy.divisions.GetCount(), 1);
        copy.SetLocation(0);
        for (auto* n = copy.divisions.head; n; n = n->next) {
            n->value->Unregister();
            delete n->value;
        }
        copy.divisions.RemoveAll();
        copy.Unregister();
        for (auto* n = army.divisions.head; n; n = n->next)
            delete n->value;
        army.divisions.RemoveAll();
    }
}

}  // namespace
