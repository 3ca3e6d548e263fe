#include "country/CountryTags.h"

#include <gtest/gtest.h>

namespace {

TEST(CountryTags, LookupsBothWays)
{
    ClearCountryTags();
    SetCountryTag(5, "GER");
    SetCountryTag(343, "REBELS");  // cut to three characters
    SetCountryTag(344, "BAD");     // no such slot
    EXPECT_EQ(GetCountryIdByTag("GER"), 5u);
    EXPECT_EQ(GetCountryIdByTag("ger"), 5u);
    EXPECT_EQ(GetCountryIdByTag("REB"), 343u);
    EXPECT_EQ(GetCountryIdByTag("BAD"), 0u);
    EXPECT_EQ(GetCountryIdByTag(""), 0u);
    EXPECT_EQ(GetCountryIdByTag(nullptr), 0u);
    EXPECT_STREQ(GetCountryTag(5), "GER");
    EXPECT_STREQ(GetCountryTag(343), "REB");
    EXPECT_STREQ(GetCountryTag(6), "MIN");
    EXPECT_STREQ(GetCountryTag(344), "MIN");
    EXPECT_STREQ(GetCountryTag(0xFFFFFFFFu), "MIN");
    ClearCountryTags();
    EXPECT_STREQ(GetCountryTag(5), "MIN");
}

}  // namespace
