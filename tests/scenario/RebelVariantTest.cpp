// The rebel variant of the sample scenario starts with the rising in place and U06 still absent.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/war/RevoltDefinition.h"
#include "app/headless/HeadlessRun.h"
#include "map/Province.h"
#include "support/TempDir.h"
#include "support/RebelVariant.h"
#include "units/Unit.h"

namespace {

class RebelVariantTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        std::filesystem::copy(QV_DATA_DIR, ".", std::filesystem::copy_options::recursive);
        qvtest::WriteRebelVariant();
    }
};

TEST_F(RebelVariantTest, TheRebelsHoldU03sBalkanLandAndU06WaitsToRise)
{
    HeadlessOptions options;
    options.scenario = "scenarios\\rebels.kvg";
    options.days = 0;
    bool looked = false;
    options.beforeDays = [&](const HeadlessSummary&) {
        looked = true;
        const uint32_t u03 = GetCountryIdByTag("U03");
        const uint32_t u06 = GetCountryIdByTag("U06");
        EXPECT_EQ(GetCountry(u06), nullptr);
        for (uint32_t id : {12u, 13u}) {
            const CProvince* p = GetProvince(id);
            ASSERT_TRUE(p->owner && p->controller) << id;
            EXPECT_STREQ(p->owner->tag, "U03") << id;
            EXPECT_STREQ(p->controller->tag, "REB") << id;
        }
        bool rebelArmy = false;
        for (const CLinkedListNode<CUnit*>* n = GetProvince(12)->units.head; n; n = n->next)
            rebelArmy = rebelArmy || (n->value && n->value->GetOwner() && n->value->GetOwner()->GetIndex() == 343);
        EXPECT_TRUE(rebelArmy);
        const CRevoltDefinition& u06Revolt = RevoltDefinitions[u06];
        std::vector<int32_t> minimum;
        for (const CLinkedListNode<int32_t>* n = u06Revolt.minimum.head; n; n = n->next)
            minimum.push_back(n->value);
        EXPECT_EQ(minimum, (std::vector<int32_t>{12, 13}));
        EXPECT_EQ(u06Revolt.regular_id, u03);
        // Between these years the revolt check may release it (both bounds strict).
        EXPECT_EQ(u06Revolt.date.year, 1930);
        EXPECT_EQ(u06Revolt.expiry_date.year, 1950);
        EXPECT_TRUE(u06Revolt.may_revolt);
        ASSERT_NE(GetCountry(u03), nullptr);
        EXPECT_TRUE(GetCountry(u03)->SharesMasterWith(u06));
    };
    EXPECT_TRUE(RunHeadless(options).started);
    EXPECT_TRUE(looked);
}


/** The text of the country block whose tag is `tag`; empty when the save holds none. */
std::string CountryBlock(const std::string& save, const std::string& tag)
{
    const size_t at = save.find("country = { \n\ttag = " + tag + " \n");
    if (at == std::string::npos)
        return std::string();
    const size_t end = save.find("\n\t} \n", at);
    return save.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

TEST_F(RebelVariantTest, TheRisingIsReleasedAsU06WithItsLandAndItsArmy)
{
    HeadlessOptions options;
    options.scenario = "scenarios\\rebels.kvg";
    options.days = 360;
    // A year in which the revolt check comes up (most seeds give one; seed 1 no longer does since the
    // Kings command their own armies).
    options.seed = 2;
    options.saveName = "scenarios\\risen.kvg";
    const HeadlessSummary summary = RunHeadless(options);
    ASSERT_TRUE(summary.started) << summary.startError;
    ASSERT_TRUE(summary.saved);
    const std::string save = qvtest::ReadFile("scenarios/risen.kvg");
    const std::string u06 = CountryBlock(save, "U06");
    ASSERT_FALSE(u06.empty()) << "U06 was not released";
    EXPECT_NE(u06.find("ownedprovinces = { 12 13 } "), std::string::npos) << u06;
    // It holds its own land. U03's three armies in Bosnia, with no road out between U02 and the
    // rising, once broke on the first day and left the province to the released country; their
    // divisions now hold together longer, and Bosnia need not fall within the year.
    EXPECT_NE(u06.find("controlledprovinces = { 12 13 "), std::string::npos) << u06;
    // The rebel army went over to the new country.
    EXPECT_NE(u06.find("name = \"Balkan Rising\" "), std::string::npos) << u06;
    EXPECT_EQ(CountryBlock(save, "REB").find("Balkan Rising"), std::string::npos);
}

}  // namespace
