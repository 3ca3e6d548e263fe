// The started sample game: which of the 28 diplomatic actions each country has toward each other,
// and access and guarantees given through the event path surviving a save and a reload.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/Log.h"
#include "core/ObjectId.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/diplomacy/Diplomacy.h"
#include "engine/EventClasses.h"
#include "engine/GameTimer.h"
#include "app/headless/HeadlessRun.h"
#include "engine/Scheduler.h"
#include "support/TempDir.h"

namespace {

const char* const kSampleTags[] = {"U00", "U01", "U02", "U03"};
constexpr uint16_t kExecGuarantee = 226, kExecAcceptAccess = 260;

// Runs each test on its own copy of the game data, so the save written by one test does not touch
// the source data. The base SetUp has to come first, as the copy goes into the current directory.
class SampleDiplomacy : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        std::filesystem::copy(QV_DATA_DIR, ".", std::filesystem::copy_options::recursive);
    }
    // The result is used without a null check, so the tag must belong to a country of the started
    // game.
    static CCountry* ByTag(const char* tag) { return GetCountry(GetCountryIdByTag(tag)); }
};

/** One line per ordered pair: the two tags, then 0 or 1 for each action in number order. */
std::string ActionTable()
{
    // Four tags give 4 x 3 = 12 lines of 28 digits. The order follows kSampleTags, and the
    // recorded file has to keep the same order.
    std::string table;
    for (const char* from : kSampleTags)
        for (const char* to : kSampleTags) {
            if (std::string(from) == to)
                continue;
            CCountry* actor = GetCountry(GetCountryIdByTag(from));
            const uint32_t target = GetCountryIdByTag(to);
            table += std::string(from) + " " + to + " ";
            // A tag without a country gives a row of zeros and not a crash, so it shows up as a
            // difference in the table.
            for (uint32_t action = 0; action < 28; ++action)
                table += actor && actor->CanPerformDiploAction(action, 0, target, kNullId) ? '1' : '0';
            table += '\n';
        }
    return table;
}

TEST_F(SampleDiplomacy, TheActionsOfEveryPairMatchTheRecordedTable)
{
    HeadlessOptions o;
    o.days = 1;
    std::string table;
    // The table is built inside the callback because it reads the live countries of the run;
    // afterwards only the string is needed.
    o.afterDays = [&table](const HeadlessSummary&) {
        // The sample countries start without money: with some, the rules rather than the purse decide.
        for (const char* tag : kSampleTags)
            ByTag(tag)->AddMoney(1000.0f);
        table = ActionTable();
    };
    ASSERT_TRUE(RunHeadless(o).started);
    detail::ResetLogState();
    // Blank lines and lines that start with # are skipped, so the file can hold notes. If it
    // cannot be opened, the expected text stays empty and the comparison fails with the current
    // table printed.
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/tests/country/diplomacy/sample-diplomatic-actions.txt");
    std::stringstream recorded;
    recorded << in.rdbuf();
    std::string expected;
    for (std::string line; std::getline(recorded, line);)
        if (!line.empty() && line[0] != '#')
            expected += line + '\n';
    EXPECT_EQ(expected, table) << "the table now:\n" << table;
}

TEST_F(SampleDiplomacy, AccessAndAGuaranteeGivenByEventsAreSavedAndReadAgain)
{
    HeadlessOptions o;
    o.days = 2;
    o.saveName = "scenarios\\given.kvg";
    // Declared outside the callback because the second run compares against the same ids and the
    // same date.
    uint32_t u00 = 0, u02 = 0, u03 = 0;
    CGameDate given{};
    o.afterDays = [&](const HeadlessSummary&) {
        u00 = GetCountryIdByTag("U00");
        u02 = GetCountryIdByTag("U02");
        u03 = GetCountryIdByTag("U03");
        // U03 was granted access by U00; U02 guarantees U00.
        auto* access = new CKVEvent26(kExecAcceptAccess, *ByTag("U03")->GetObjectId());
        // The event goes to the country that receives the access, and the field at 18 names the
        // one that grants it. For the guarantee below, the receiver is the guaranteed country and
        // the field names the guarantor.
        access->SetU32(18, u00);
        Scheduler.Add(access, true);
        auto* guarantee = new CKVEvent26(kExecGuarantee, *ByTag("U00")->GetObjectId());
        guarantee->SetU32(18, u02);
        Scheduler.Add(guarantee, true);
        // Handles both events at once, so that their effects are in place for the checks here and
        // for the save that follows.
        Scheduler.RunDue();
        given = Today();
        EXPECT_TRUE(ByTag("U03")->GetDiplomacy()->HasMilitaryAccess(u00));
        EXPECT_TRUE(ByTag("U02")->GetDiplomacy()->GetRelation(u00)->date.TotalHours() == given.TotalHours());
    };
    const HeadlessSummary first = RunHeadless(o);
    ASSERT_TRUE(first.started);
    ASSERT_TRUE(first.saved);
    detail::ResetLogState();

    HeadlessOptions again;
    again.scenario = "scenarios\\given.kvg";
    // Another day passes before the check, so an equal date shows that the saved one was read and
    // not set anew.
    again.days = 1;
    // The first two start as false, so a callback that never ran would fail the test.
    bool access = false, guaranteed = false, untouched = true;
    again.afterDays = [&](const HeadlessSummary&) {
        access = ByTag("U03")->GetDiplomacy()->HasMilitaryAccess(u00);
        guaranteed = ByTag("U02")->GetDiplomacy()->GetRelation(u00)->date.TotalHours() == given.TotalHours();
        // The other directions stay as they were.
        untouched = !ByTag("U00")->GetDiplomacy()->HasMilitaryAccess(u03) &&
                    !(ByTag("U00")->GetDiplomacy()->GetRelation(u02)->date.TotalHours() == given.TotalHours());
    };
    ASSERT_TRUE(RunHeadless(again).started);
    detail::ResetLogState();
    EXPECT_TRUE(access);
    EXPECT_TRUE(guaranteed);
    EXPECT_TRUE(untouched);
}

}  // namespace
