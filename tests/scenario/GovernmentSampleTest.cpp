// The sample world's ministers and personalities, over two game starts in one run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "country/CountryTags.h"
#include "database/GlobalData.h"
#include "database/Minister.h"
#include "database/MinisterPersonality.h"
#include "app/headless/HeadlessRun.h"
#include "support/TempDir.h"

namespace {

// Starts the sample world twice in one process with validation on and, after one game day each
// time, looks up ministers by computed id and checks their country and personality. The findings
// are gathered inside the run's callback, while the error count and log are judged once after both
// runs, so a fault that only a second start brings out also shows.
class GovernmentSampleTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        // The target is the current directory, so the base set-up has to come first.
        std::filesystem::copy(QV_DATA_DIR, ".", std::filesystem::copy_options::recursive);
    }
};

TEST_F(GovernmentSampleTest, BothStartsHaveEveryCountrysMinistersAndEveryEffectsText)
{
    // Log state, switch and counter are globals that outlive a test, so they are set here and put
    // back at the end.
    detail::ResetLogState();
    ValidationSwitch = true;
    ExternalErrorCount = 0;
    int checked = 0;
    for (int run = 0; run < 2; ++run) {
        HeadlessOptions options;
        options.days = 1;
        options.afterDays = [&](const HeadlessSummary&) {
            int index = 0;
            for (const char* tag : {"U00", "U01", "U02", "U03"}) {
                const uint32_t country = GetCountryIdByTag(tag);
                // Ten ruling posts and two replacements; the A cabinet is not read.
                for (uint32_t number : {0u, 5u, 9u, 80u, 81u}) {
                    // Each country has a block of 100 ids: U02 is index 2, so its number 81 is id
                    // 1281.
                    const CObjectId id(9, 1000u + static_cast<uint32_t>(index) * 100u + number);
                    auto* minister = dynamic_cast<CMinister*>(FindDynamicObject(id));
                    ASSERT_NE(minister, nullptr) << tag << " " << number;
                    EXPECT_TRUE(GlobalData.ministers.Contains(minister));
                    EXPECT_EQ(minister->country, country) << tag;
                    EXPECT_NE(minister->personality, GetGenericPersonality()) << tag << " " << number;
                }
                EXPECT_EQ(FindDynamicObject(CObjectId(9, 1050u + static_cast<uint32_t>(index) * 100u)), nullptr);
                ++index;
            }
            EXPECT_GE(GlobalData.personalities.GetCount(), 11);
            for (auto* n = GlobalData.personalities.head; n; n = n->next)
                if (!n->value->commands.IsEmpty()) {
                    EXPECT_STRNE(n->value->GetEffectsText(), "") << n->value->GetKeyName();
                }
            EXPECT_EQ(FindPersonalityById(2)->value, 150);  // the file's own value
            EXPECT_GT(FindPersonalityById(3)->value, 0);
            // A failed ASSERT leaves only this lambda, so the count reaches 2 only if both runs
            // got this far.
            ++checked;
        };
        EXPECT_TRUE(RunHeadless(options).started);
    }
    // Copied before the counter is zeroed below, for the check that follows.
    const int32_t errors = ExternalErrorCount;
    ValidationSwitch = false;
    ExternalErrorCount = 0;
    const std::string log = qvtest::ReadFile("savedebug.txt");
    detail::ResetLogState();
    EXPECT_EQ(checked, 2);
    EXPECT_EQ(errors, 0) << log;
    EXPECT_NE(log.find("\nCalculating minister personality values...{\n"), std::string::npos);
    EXPECT_NE(log.find("The generic minister personality is loaded and set.\n"), std::string::npos);
}

}  // namespace
