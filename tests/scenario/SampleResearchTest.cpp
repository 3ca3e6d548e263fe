// The sample game researches: each country's first team works on a project from the first day on.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "database/TechTeam.h"
#include "app/headless/HeadlessRun.h"
#include "map/Province.h"
#include "support/TempDir.h"

namespace {

class SampleResearchTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        std::filesystem::copy(QV_DATA_DIR, ".", std::filesystem::copy_options::recursive);
    }
};

// A country has researched when a running project has progress or it knows more than at the start
// (a project that finished is gone from its list).
TEST_F(SampleResearchTest, EveryCountryWithLandHasResearchedAfterSixtyDays)
{
    std::map<uint32_t, int32_t> knownAtStart;
    std::map<uint32_t, bool> researched;
    HeadlessOptions options;
    options.days = 60;
    // The player leads U00, idle: its computer would take Memel, U07's only province, within weeks.
    options.net.countryTag = "U00";
    options.beforeDays = [&](const HeadlessSummary&) {
        for (int32_t i = 0; i < ProvinceCount; ++i)
            if (CCountry* owner = ProvinceArray[i].owner)
                knownAtStart[owner->GetIndex()] = owner->known_technologies.GetCount();
    };
    options.afterDays = [&](const HeadlessSummary&) {
        for (const auto& [id, known] : knownAtStart) {
            CCountry* c = GetCountry(id);
            bool progressed = c && c->known_technologies.GetCount() > known;
            for (auto* n = c ? c->research_projects.head : nullptr; n; n = n->next)
                progressed = progressed || n->value->GetCompletion() > 0.0f;
            researched[id] = progressed;
        }
    };
    const HeadlessSummary summary = RunHeadless(options);
    ASSERT_TRUE(summary.started) << summary.startError;
    EXPECT_EQ(researched.size(), 6u);  // the four, the endless-war country and U07
    for (const auto& [id, progressed] : researched)
        EXPECT_TRUE(progressed) << GetCountryTag(id);
}

}  // namespace
