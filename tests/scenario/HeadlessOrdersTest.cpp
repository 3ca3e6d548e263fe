// The headless driver's player orders on the sample world: the local player's country, map orders by
// id or name, and peace offers and their answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "database/GlobalData.h"
#include "app/headless/HeadlessRun.h"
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

// The player leads U02 alone; its army, by its name and by its id, marches into U03's Bosnia, is
// beaten back by the Balkan Army and then by the armies U03's front and garrisons send there, takes
// it after its fourth order and still holds it after its sixth, in the days before U03's next force
// comes; orders naming nothing are refused.
TEST_F(HeadlessOrdersTest, TheLocalPlayerLeadsItsCountryAndItsMapOrdersMoveUnits)
{
    HeadlessOptions options;
    options.days = 80;
    options.net.countryTag = "U02";
    options.moveOrders.push_back({0, "Bohemian Army", 10});
    options.moveOrders.push_back({25, "1201", 10});
    options.moveOrders.push_back({44, "Bohemian Army", 10});
    options.moveOrders.push_back({50, "1201", 10});
    for (int32_t day = 60; day <= 70; day += 10)
        options.moveOrders.push_back({day, day % 20 == 0 ? "Bohemian Army" : "1201", 10});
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
    options.afterDays = [&](const HeadlessSummary&) {
        const CUnit* bohemian = UnitOf("U02", "Bohemian Army");
        ASSERT_NE(bohemian, nullptr);
        EXPECT_EQ(bohemian->province, 10u);
        EXPECT_EQ(GetProvince(10)->controller, GetCountry(GetCountryIdByTag("U02")));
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
