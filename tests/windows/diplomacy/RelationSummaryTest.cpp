// The summary of a country's standing in its order: puppets, treaties, alliance, wars, access,
// guarantees, claims, military control, embargoes; each statement from the world as it stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/diplomacy/Diplomacy.h"
#include "windows/WindowsFixture.h"
#include "windows/diplomacy/RelationRows.h"

namespace {

// Builds the relation summary of U00 over a staged world and checks that its statements come in a
// fixed order. The test writes access, control, claims and embargoes straight into the countries'
// data before it builds the list. RankOf then turns each row back into a number from its icon
// frame and text, so order is checked by comparing neighbours.
class RelationSummaryTest : public qvtest::WindowsFixture {};

/** The rank of a row's statement in the summary's order; -1 for a continuation or unknown row. */
int32_t RankOf(const CRelationIconRow& row)
{
    // The empty check must precede the read of lines[0] below.
    if (row.lines.empty() || row.icon->current_frame == 0)
        return -1;
    const std::string& line = row.lines[0];
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    auto starts = [&](const char* key) { return line.rfind(TextDB.GetText(key), 0) == 0; };
    if (row.icon->current_frame == 5)
        return 0;
    // War and peace rows share frame 4; only the text tells them apart.
    if (row.icon->current_frame == 4 && (starts("DIWAR") || starts("DIWARALONE")))
        return 3;
    if (row.icon->current_frame == 4)
        return 1;  // peace
    if (starts("DIMIL") || line.find(TextDB.GetText("DIMIL_LONE")) != std::string::npos)
        return 2;
    static const char* const kLater[] = {"DIACCESS2", "DIACCESS", "DIGUAR2", "DIGUAR", "WECLAIMSON", "CONTROLSBY",
                                         "WECONTROLS", "DIPLOMACY_UNDER_TRADE_EMBARGO", "DIPLOMACY_UNDER_TECH_EMBARGO",
                                         "DIPLOMACY_TRADE_EMBARGO_TO", "DIPLOMACY_TECH_EMBARGO_TO"};
    // Paired with kLater by index, and the first matching key wins: DIACCESS2 at index 0 gives 5,
    // DIACCESS at index 1 gives 4. A new key needs its rank at the same index.
    static const int32_t kRanks[] = {5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14};
    for (size_t k = 0; k < sizeof kLater / sizeof kLater[0]; ++k)
        if (starts(kLater[k]))
            return kRanks[k];
    return row.icon->current_frame == 3 ? 1 : -1;  // a pact row
}

TEST_F(RelationSummaryTest, EveryStatementComesInItsOrder)
{
    CHumanCountry* human = StartSampleAs("U00", nullptr, false);
    ASSERT_NE(human, nullptr);
    const uint32_t self = human->GetIndex();
    const uint32_t u01 = GetCountryIdByTag("U01");
    const uint32_t u02 = GetCountryIdByTag("U02");
    const uint32_t u03 = GetCountryIdByTag("U03");
    CCountry* two = CountryTable[u02];
    CCountry* three = CountryTable[u03];
    ASSERT_NE(two, nullptr);
    ASSERT_NE(three, nullptr);
    // Access both ways, control both ways, claims, and embargoes in all four directions.
    human->GetDiplomacy()->GetRelation(u02)->military_access = 1;
    three->GetDiplomacy()->GetRelation(self)->military_access = 1;
    human->military_control[u01] = 1;
    three->military_control[self] = 1;
    human->core_claim_marks[u02] = 1;
    two->ai_prefs.trade.embargo.AddTail(self);
    two->ai_prefs.tech_sharing.embargo.AddTail(self);
    human->ai_prefs.trade.embargo.AddTail(u03);
    human->ai_prefs.tech_sharing.embargo.AddTail(u02);
    // U00 goes into its own list behind U02, so the row still has a country to name once U00 is
    // left out.
    human->ai_prefs.tech_sharing.embargo.AddTail(self);

    CRelationList* list = BuildRelationSummary(self);
    std::vector<int32_t> ranks;
    std::string all;
    for (auto* n = list->head; n; n = n->next) {
        const auto* row = static_cast<CRelationIconRow*>(n->value);
        for (const std::string& line : row->lines)
            all += line + "|";
        // Continuation rows must stay out: 4, -1, 5 would otherwise read as a break in the order.
        if (const int32_t r = RankOf(*row); r >= 0)
            ranks.push_back(r);
    }
    // Equal neighbours pass, since several rows may share a rank, such as peace and pacts at 1.
    for (size_t i = 1; i < ranks.size(); ++i)
        EXPECT_LE(ranks[i - 1], ranks[i]) << "row " << i << " out of order: " << all;
    // Only ranks the setup or the sample must yield are required; 1, 2, 3 and 6 are checked for
    // order alone.
    for (int32_t expected : {0, 5, 4, 8, 9, 10, 11, 12, 13, 14})
        EXPECT_NE(std::find(ranks.begin(), ranks.end(), expected), ranks.end()) << expected << ": " << all;
    // The guarantee of U03 for U00 in the sample.
    if (three->GetDiplomacy()->HasGuarantee(self)) {
        EXPECT_NE(std::find(ranks.begin(), ranks.end(), 7), ranks.end()) << all;
    }
    EXPECT_EQ(all.find(std::string(TextDB.GetText("DIPLOMACY_TECH_EMBARGO_TO")) + human->GetName()), std::string::npos)
        << "the country itself is never named in its own embargo rows";
    delete list;
}

}  // namespace
