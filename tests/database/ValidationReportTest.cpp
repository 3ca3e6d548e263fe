// The validation report of each game start: its sections by debug level, its counted errors and
// the one dialog that shows them.
#include <gtest/gtest.h>

#include <string>

#include "core/Log.h"
#include "country/CountryFixture.h"
#include "country/war/RevoltDefinition.h"
#include "database/ValidationReport.h"
#include "platform/MessageBox.h"

namespace {

using qvtest::ReadFile;

TEST(ValidationReportClimate, LatitudesSuggestClimates)
{
    struct Case {
        double latitude;
        int32_t climate;
    };
    const Case cases[] = {{65.0, 1}, {-65.0, 1}, {64.9, 2}, {-64.9, 2}, {55.0, 2}, {-55.0, 2}, {54.9, 3},
                          {45.0, 3}, {-45.0, 3}, {44.9, 5}, {35.0, 5}, {-35.0, 5}, {34.9, 6}, {25.0, 6},
                          {-25.0, 6}, {24.9, 7}, {-24.9, 7}, {0.0, 7}, {90.0, 1}, {-90.0, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(SuggestedClimateForLatitude(c.latitude), c.climate) << c.latitude;
}

class ValidationReportTest : public qvtest::CountryFixture {
protected:
    void SetUp() override
    {
        CountryFixture::SetUp();
        MakeProvinces(4);
        // The provinces' sprites miss their palettes in the empty folder: those dialogs, and the
        // "ignore all" answer that would hide the report's own, are not this test's.
        detail::ResetLogState();
        plat::TakeShownMessageBoxes();
    }
    void TearDown() override
    {
        for (CRevoltDefinition& def : RevoltDefinitions) {
            def.minimum.RemoveAll();
            def.extra.RemoveAll();
            def.claims.RemoveAll();
        }
        CountryFixture::TearDown();
    }
};

TEST_F(ValidationReportTest, SectionsFollowTheDebugLevel)
{
    struct Case {
        bool validation, dialogs;
        bool level1Sections, analysis;
    };
    const Case cases[] = {{false, false, false, false}, {true, false, true, false}, {true, true, true, true}};
    for (const Case& c : cases) {
        ValidationSwitch = c.validation;
        ErrorDialogSwitch = c.dialogs;
        Make(1);
        ValidationReport();
        const std::string log = ReadFile("savedebug.txt");
        const char* const level1[] = {"{####### Attachments validation #######", "{Used MP\n",
                                      "{Mobilization Slider and Flags\n", "####### AI FILES ANALYZING #######",
                                      "####### [revolt.txt] provinces validation #######"};
        size_t at = 0;
        for (const char* text : level1) {
            const size_t found = log.find(text);
            EXPECT_EQ(found != std::string::npos, c.level1Sections) << text;
            if (found != std::string::npos) {
                EXPECT_GE(found, at) << text;  // in report order
                at = found;
            }
        }
        EXPECT_EQ(log.find("Unit and Division names validation") != std::string::npos, c.analysis);
        EXPECT_EQ(log.find("MAP AND PROVINCES ANALYZING") != std::string::npos, c.analysis);
        EXPECT_EQ(log.find("INFO :") != std::string::npos && !c.analysis, false);
        detail::ResetLogState();
        std::remove("savedebug.txt");
    }
}

TEST_F(ValidationReportTest, ErrorsAreShownOnceAndTheNextGameCountsFromZero)
{
    ValidationSwitch = true;
    Make(1);
    // The country's sprites miss their palettes here too: only the report's dialog is looked at.
    detail::ResetLogState();
    plat::TakeShownMessageBoxes();
    ExternalErrorCount = 0;
    // Province 2 is land without controller or owner: two errors; 9 lies off the map.
    RevoltDefinitions[1].claims.AddTail(9);
    RevoltDefinitions[1].extra.AddTail(-1);
    ProvinceArray[1].ignored = 1;
    ProvinceArray[3].ignored = 1;
    ValidationReport();
    const std::string log = ReadFile("savedebug.txt");
    EXPECT_NE(log.find("ERROR : Province #2 [" + std::string(ProvinceArray[2].GetName()) + "] has no controller defined!"),
              std::string::npos);
    EXPECT_NE(log.find("Non-land Province ID [9] () is used in 'claims' list"), std::string::npos);
    EXPECT_NE(log.find("Non-land Province ID [-1] () is used in 'extra' list"), std::string::npos);
    EXPECT_EQ(ExternalErrorCount, 0);
    std::vector<plat::MessageBoxRequest> shown = plat::TakeShownMessageBoxes();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].caption, "Critical error!");
    EXPECT_NE(shown[0].text.find("4 error(s) found in external files (scenario, ai etc.)! Please check "
                                 "savedebug.txt for details."),
              std::string::npos);

    // The next game: its own errors only, and none here.
    RevoltDefinitions[1].claims.RemoveAll();
    RevoltDefinitions[1].extra.RemoveAll();
    ProvinceArray[2].ignored = 1;
    ValidationReport();
    for (const plat::MessageBoxRequest& box : plat::TakeShownMessageBoxes())
        EXPECT_NE(box.caption, "Critical error!") << box.text;
    EXPECT_EQ(ExternalErrorCount, 0);
}

}  // namespace
