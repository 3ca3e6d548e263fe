// The sample world's events files read with validation on without a counted error, and file their
// events where they belong.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/CountryTags.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "events/EventDatabase.h"
#include "map/Geography.h"
#include "map/Province.h"
#include "support/ScriptBlock.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class SampleEventsTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        for (const char* folder : {"db", "gfx", "config"})
            fs::copy(fs::path(QV_DATA_DIR) / folder, folder, fs::copy_options::recursive);
        qvtest::StartValidatedLogs();
        ReportSwitch = false;
        qvtest::StartStoppedClock();
        ASSERT_TRUE(LoadCountryTable());
        TextDB.LoadAll(0);
        ClearGeographyLists();
        CreateProvinceArray(21);
        ASSERT_TRUE(ReadProvinceDefinitions("db\\province.csv"));
        ResetObjectRegistries(kNullId, 0);
        ExternalErrorCount = 0;
        fs::remove("savedebug.txt");
    }
    void TearDown() override
    {
        while (CKVEvent* e = Scheduler.PopMin())
            delete e;
        GameConstants.mod.on[15] = 0;
        ResetObjectRegistries(kNullId, 0);
        DestroyProvinceArray();
        ClearGeographyLists();
        TextDB.Clear();
        ResetCountryTagRecords();
        qvtest::EndStoppedClock();
        qvtest::EndValidatedLogs();
        qvtest::TempDirTest::TearDown();
    }
};

TEST_F(SampleEventsTest, ReadWithoutAnErrorAndFiled)
{
    GameConstants.mod.on[15] = 1;  // the decisions switch
    CEventDatabase store;
    store.Parse("db\\events\\sample.txt");
    EXPECT_EQ(ExternalErrorCount, 0) << qvtest::ReadFile("savedebug.txt");
    EXPECT_EQ(store.events.GetCount(), 14);
    EXPECT_EQ(store.parsedFiles.GetCount(), 1);
    EXPECT_EQ(store.randomEvents.size(), 1u);
    EXPECT_EQ(store.inventionEvents.size(), 1u);
    // U00's 9010 to 9012 (their file is included first), U01's 9003; U00's 9013 ended before the game starts and is dropped.
    std::vector<uint32_t> decisions;
    for (auto* n = store.decisionSource.head; n; n = n->next)
        decisions.push_back(n->value->GetNumber());
    EXPECT_EQ(decisions, (std::vector<uint32_t>{9010, 9011, 9012, 9003}));
    const CScriptedEvent* computer = store.FindEvent(9103);
    ASSERT_NE(computer, nullptr);
    EXPECT_TRUE(computer->computerOnly);
    EXPECT_STREQ(store.FindEvent(9001)->name, "The First Winter");
    // 9001 and 9004 for U00, 9002 for U00 and U01, 9005 for U01, 9006 and 9103 for U02; 9007 has no
    // date: only its command offers it.
    EXPECT_EQ(Scheduler.GetCount(), 7u);
}

}  // namespace
