// The headless driver's player orders on the sample world: the local player's country, map orders by
// id or name, and peace offers and their answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "database/GlobalData.h"
#include "engine/headless/HeadlessRun.h"
#include "gamescreen/HumanCountry.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "support/TempDir.h"
#include "units/Unit.h"

namespace {

class HeadlessOrdersTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        std::filesystem::copy(QV_DATA_DIR, ".", std::filesystem::copy_options::recursive);
    }
};

CUnit* UnitOf(const char* tag, const char* name)
{
    CCountry* c = GetCountry(GetCountryIdByTag(tag));
    for (auto* n = c ? c->units.head : nullptr; n; n = n->next)
        if (n->value && std::string(n->value->GetName()) == name)
            return n->value;
    return nullptr;
}

// The player leads U02 alone; its army, named, marches into U03's Bulgaria, is beaten back twice by
// the division U03's front sends there, and takes it on its third try; the Balkan Army (by its id)
// is ordered too, at the start and again once Bulgaria's fall has called the front's armies back;
// orders naming nothing are refused.
TEST_F(HeadlessOrdersTest, TheLocalPlayerLeadsItsCountryAndItsMapOrdersMoveUnits)
{
    HeadlessOptions options;
    options.days = 60;
    options.net.countryTag = "U02";
    options.moveOrders.push_back({0, "Bohemian Army", 13});
    options.moveOrders.push_back({0, "1301", 11});
    options.moveOrders.push_back({25, "Bohemian Army", 13});
    options.moveOrders.push_back({52, "1301", 11});
    bool ledByPlayer = false;
    options.beforeDays = [&](const HeadlessSummary&) {
        const uint32_t u02 = GetCountryIdByTag("U02");
        ledByPlayer = HumanCountry == GetCountry(u02) && CountryControllerKind[u02] == kControllerLocalHuman &&
                      CountryControllerKind[GetCountryIdByTag("U03")] == kControllerComputer;
        const struct {
            const char* unit;
            uint32_t province;
        } refused[] = {{"No Such Army", 13}, {"999999", 13}, {"Bohemian Army", 0}, {"Bohemian Army", 60000}};
        for (const auto& r : refused)
            EXPECT_FALSE(SendHeadlessMoveOrder({0, r.unit, r.province})) << r.unit << " " << r.province;
    };
    const CUnit* balkan = nullptr;
    options.afterDays = [&](const HeadlessSummary&) {
        const CUnit* bohemian = UnitOf("U02", "Bohemian Army");
        ASSERT_NE(bohemian, nullptr);
        EXPECT_EQ(bohemian->province, 13u);
        EXPECT_EQ(GetProvince(13)->controller, GetCountry(GetCountryIdByTag("U02")));
        balkan = UnitOf("U03", "Balkan Army");
        ASSERT_NE(balkan, nullptr);
        EXPECT_TRUE(balkan->province == 11u || balkan->GetDestination() == 11u);
    };
    const HeadlessSummary summary = RunHeadless(options);
    ASSERT_TRUE(summary.started) << summary.startError;
    EXPECT_TRUE(ledByPlayer);
    // The player's country is handed back: every country is the computer's again.
    EXPECT_EQ(CountryControllerKind[GetCountryIdByTag("U02")], kControllerComputer);
    // And the map's mode, flags, viewer and selection go with the game: a later map draws as at the start.
    EXPECT_EQ(CurrentMapMode, 0);
    EXPECT_EQ(MapDisplayFlags, 0u);
    EXPECT_EQ(MapViewerId, 0u);
    EXPECT_EQ(MapSelectedProvince, 0);
}

TEST_F(HeadlessOrdersTest, AnUnknownCountryToLeadStartsNoGame)
{
    HeadlessOptions options;
    options.days = 1;
    options.net.countryTag = "QQQ";
    const HeadlessSummary summary = RunHeadless(options);
    EXPECT_FALSE(summary.started);
    EXPECT_NE(summary.startError.find("QQQ"), std::string::npos);
}

// U02 offers U03 peace in their war; a first answer finds the offer, the peace ends the war and signs
// a treaty. Offers between countries at peace, and answers without an offer, are refused. The player
// leads U03: a computer-led U03 would answer the offer itself.
TEST_F(HeadlessOrdersTest, APeaceOfferAcceptedEndsTheWar)
{
    HeadlessOptions options;
    options.days = 4;
    options.net.countryTag = "U03";
    options.peaceOrders.push_back({1, "U02", "U03"});
    options.diplomaticOrders.push_back({3, "acceptpeace", "U03", "U02"});
    options.beforeDays = [&](const HeadlessSummary&) {
        EXPECT_FALSE(SendHeadlessPeaceOrder({0, "U00", "U01"}));
        EXPECT_FALSE(SendHeadlessPeaceOrder({0, "U02", "QQQ"}));
        EXPECT_FALSE(SendHeadlessDiplomaticOrder({0, "acceptpeace", "U03", "U02"}));
        EXPECT_FALSE(SendHeadlessDiplomaticOrder({0, "declinepeace", "U02", "U03"}));
        EXPECT_TRUE(GetCountry(GetCountryIdByTag("U02"))->IsAtWarWith(GetCountryIdByTag("U03")));
    };
    bool atWar = true;
    options.afterDays = [&](const HeadlessSummary&) {
        atWar = GetCountry(GetCountryIdByTag("U02"))->IsAtWarWith(GetCountryIdByTag("U03"));
        EXPECT_TRUE(GlobalData.peaceOffers.IsEmpty());
    };
    const HeadlessSummary summary = RunHeadless(options);
    ASSERT_TRUE(summary.started) << summary.startError;
    EXPECT_FALSE(atWar);
}

}  // namespace
