// The sample world's leaders: read from the leader files, handed to their countries at game start,
// and their short forms stable through a write and a read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "database/GlobalData.h"
#include "app/headless/HeadlessRun.h"
#include "support/ScriptBlock.h"
#include "units/Leader.h"
#include "units/Unit.h"

namespace {

class LeaderSampleTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        std::filesystem::copy(QV_DATA_DIR, ".", std::filesystem::copy_options::recursive);
    }
};

std::string ShortForms(const CCountry* country)
{
    std::string text;
    for (const auto* n = country->leaders.head; n; n = n->next)
        text += qvtest::Flat(qvtest::PrintedPair("leader", n->value->WriteChanges()), true) + "\n";
    return text;
}

TEST_F(LeaderSampleTest, LeadersAreHandedOutAndTheirShortFormsReadBack)
{
    detail::ResetLogState();
    ValidationSwitch = true;
    ExternalErrorCount = 0;
    int checked = 0;
    HeadlessOptions options;
    options.days = 2;
    options.afterDays = [&](const HeadlessSummary&) {
        int index = 0;
        for (const char* tag : {"U00", "U01", "U02", "U03"}) {
            const CCountry* country = GetCountry(GetCountryIdByTag(tag));
            ASSERT_NE(country, nullptr) << tag;
            const uint32_t base = 5000u + static_cast<uint32_t>(index) * 10u;
            for (uint32_t k = 0; k < 3; ++k) {
                CLeader* leader = FindLeaderById(CObjectId(kKindLeader, base + k));
                ASSERT_NE(leader, nullptr) << tag << " " << k;
                // In the pool, or put in command of one of the country's units by its automation.
                EXPECT_TRUE(country->leaders.Contains(leader) || (leader->unit && leader->unit->GetOwner() == country))
                    << tag << " " << k;
                EXPECT_EQ(leader->category, static_cast<int32_t>(k));
                EXPECT_EQ(leader->GetCountry(), country);
            }
            ++index;
        }
        // The reserve general starts after the game's end: not handed, gone with the pool.
        EXPECT_EQ(FindLeaderById(CObjectId(kKindLeader, 5003)), nullptr);
        EXPECT_EQ(FindLeaderById(CObjectId(kKindLeader, 5000))->traits, 129u);
        EXPECT_TRUE(GlobalData.leaders.IsEmpty());

        const CCountry* first = GetCountry(GetCountryIdByTag("U00"));
        // The general with traits commands a unit by now: its own short form carries them.
        const CLeader* general = FindLeaderById(CObjectId(kKindLeader, 5000));
        const std::string traits = qvtest::Flat(qvtest::PrintedPair("leader", general->WriteChanges()), true);
        EXPECT_NE(traits.find("trait = 129"), std::string::npos) << traits;
        const std::string written = ShortForms(first);
        for (const auto* n = first->leaders.head; n; n = n->next) {
            const std::string one = qvtest::Flat(qvtest::PrintedPair("leader", n->value->WriteChanges()), true);
            qvtest::WriteFile("in.txt", "block = " + one.substr(one.find('{')) + "\n");
            CStatementReader reader("in.txt", "r");
            ASSERT_EQ(1, reader.ReadStatement());
            CLeader scratch;
            EXPECT_EQ(scratch.ReadChanges(reader), -3);
        }
        EXPECT_EQ(ShortForms(first), written);
        ++checked;
    };
    EXPECT_TRUE(RunHeadless(options).started);
    const int32_t errors = ExternalErrorCount;
    ValidationSwitch = false;
    ExternalErrorCount = 0;
    const std::string log = qvtest::ReadFile("savedebug.txt");
    detail::ResetLogState();
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(errors, 0) << log;
    EXPECT_NE(log.find("Loading Leaders (db\\leaders.txt)"), std::string::npos) << log;
}

}  // namespace
