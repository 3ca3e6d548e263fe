// The chance of a trade offer and the daily trade plan: what a country accepts, what it wants, spares
// and values, and its wish to trade.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "country/CountryFixture.h"
#include "core/ObjectRegistry.h"
#include "country/espionage/Espionage.h"
#include "country/trade/TradeOffer.h"
#include "database/DomesticPolicy.h"
#include "database/MiscConstants.h"
#include "database/Technology.h"
#include "engine/GameTimer.h"
#include "units/Division.h"
#include "units/DivisionModel.h"
#include "units/Unit.h"

namespace {

// Checks how a country judges a trade offer through EvaluateTradeOffer, and how UpdateTradePlan
// works out the daily wishes, stock levels and worth of goods. Both read global constants, so the
// fixture saves those blocks, sets simple values and puts the old ones back. The offer tests call
// Neutral to reach a state where the sums are easy to follow, and the plan tests use Plain in a
// derived fixture. The game clock is replaced by a member, because the wish to trade depends on
// the date.
class TradeJudgementTest : public qvtest::CountryFixture {
protected:
    void SetUp() override
    {
        CountryFixture::SetUp();
        ResetObjectRegistries(CObjectId(), 0);
        // Whole blocks are copied, so a test may overwrite any single entry without restoring it
        // itself.
        constants_ = GameConstants;
        misc_ = GlobalData.misc;
        for (int g = 0; g < 6; ++g) {
            values_[g] = GlobalData.resourceValues[g];
            // With a base worth of 1 for the six goods, expected values come straight from the
            // amounts and factors in a test.
            GlobalData.resourceValues[g] = 1.0f;
        }
        acceptAll_ = EspionageAcceptAll;
        // While this is set, offers from a human are answered with 100 without being weighed,
        // which would hide the rules under test.
        EspionageAcceptAll = 0;
        GlobalData.misc.economy[2] = 1.0f;
        timer_ = GameTimer;
        GameTimer = &clock_;
        clock_.date = CGameDate(0, 1, 1, 1938);
    }
    void TearDown() override
    {
        for (CTechApplication* t : techs_)
            delete t;
        // The global points into this object, so it has to be put back before the fixture is
        // destroyed.
        GameTimer = timer_;
        EspionageAcceptAll = acceptAll_;
        for (int g = 0; g < 6; ++g)
            GlobalData.resourceValues[g] = values_[g];
        GlobalData.misc = misc_;
        GameConstants = constants_;
        CountryFixture::TearDown();
        FreeObjectRegistries();
    }

    CCountry* Country(uint32_t id, int32_t kind)
    {
        CountryControllerKind[id] = kind;
        CCountry* c = Make(id);
        // A failed Make is passed on as null, and the tests assert on the result before using it.
        if (c && c->policy)
            for (int32_t e : {18, 19, 29})
                c->policy->effects[e] = 1.0f;
        return c;
    }

    // Plenty of every good, everything traded, nothing wished for: received money and given energy
    // are each worth 1.1 a unit.
    static void Neutral(CCountry* e)
    {
        for (int g = 0; g < 6; ++g) {
            e->resource_value[g] = 1.0f;
            // A negative correction means a surplus, so 0 also means that an agreement has nothing
            // to draw on until a case sets one.
            e->desired_correction[g] = 0.0f;
            e->import_wanted[g] = e->export_allowed[g] = 1;
            // Far above the desired 100 and the critical 0, so the small amounts in the cases do
            // not run into a stock limit.
            e->stockpile[g] = 1000.0f;
            e->SetLine(CCountry::kLineCriticalStockpile, g, 0.0f);
            e->SetLine(CCountry::kLineDesiredStockpile, g, 100.0f);
        }
        // Without industry, ports and transports the country can neither feed nor carry a division
        // and counts as landlocked. Cases that need one of these set it after this call.
        e->ic = 0;
        e->province_counters[0] = e->province_counters[1] = 0;
        e->transport_capacity = e->transport_load = 0;
        e->core_provinces.RemoveAll();
        e->claimed_provinces.RemoveAll();
        // The cases append priorities here, and an old entry would raise the worth of the same
        // technology in a later case.
        e->ai_prefs.tech_sharing.prioritized.RemoveAll();
    }

    // The fixture owns the technology and the offer names it by number. The category decides
    // whether a landlocked country has any use for it: 2 and 7 count as naval in the cases below,
    // 0 does not.
    void Tech(uint32_t number, int32_t category)
    {
        auto* t = new CTechApplication;
        t->SetId(CObjectId(kKindTechnology, number));
        t->category = category;
        techs_.push_back(t);
    }

    // One division of type 0 costing 2 a day for 10 days, in a unit of the country.
    static void Division(CCountry* c, uint32_t id, float supply)
    {
        // The model is made once and reused if the country already has one, and its figures are
        // then set again.
        if (!c->division_type_modifiers[0])
            c->division_type_modifiers[0] = new CDivisionModel;
        c->division_type_modifiers[0]->cost = 2.0f;
        c->division_type_modifiers[0]->build_time = 10;
        c->division_type_factors[0][0] = c->division_type_factors[0][1] = 1.0f;
        auto* unit = new CLandUnit(c);
        auto* d = new CDivision;
        // The kind 40 is part of the identity: an offer has to name both 71 and 40 to mean this
        // division.
        d->SetId(CObjectId(40, id));
        d->type = d->base_type = 0;
        d->supply_consumption = supply;
        unit->divisions.AddTail(d);
        c->units.AddTail(unit);
    }

    CGameConstants constants_;
    CMiscBlocks misc_{};
    float values_[6] = {};
    uint8_t acceptAll_ = 0;
    CGameTimer clock_;
    CGameTimer* timer_ = nullptr;
    std::vector<CTechApplication*> techs_;
};

// Builds an offer seen from the side that judges it: a positive amount is what that country
// receives, a negative one what it has to give. The id lists come in pairs as well, with 0 and 2
// for provinces and technologies received and 1 and 3 for those given. Lists 4 and 5 hold the
// number and the kind of a division.
CTradeOffer Offer(std::initializer_list<std::pair<int32_t, float>> goods, bool agreement = false)
{
    CTradeOffer o;
    for (const auto& [good, amount] : goods)
        o.SetResource(good, amount);
    o.flag = agreement ? 1 : 0;
    return o;
}

TEST_F(TradeJudgementTest, TheChanceOfAnOfferByItsEdgeCases)
{
    CCountry* p = Country(1, kControllerLocalHuman);
    CCountry* e = Country(2, kControllerComputer);
    ASSERT_TRUE(p && e);
    // Gives the ids 0 to 7, so 8 is the first one past the map.
    MakeProvinces(8);
    // 3 lies inland away from E; 4 is E's, next to 5; 6 is an island.
    ProvinceArray[4].owner = e;
    ProvinceArray[5].AddNeighbour(4);
    ProvinceArray[3].AddNeighbour(2);
    // The only neighbour of 6 lies across a sea connection and is ocean, which makes 6 an island.
    ProvinceArray[6].AddNeighbour(7, kConnectionSea);
    ProvinceArray[7].terrain = TERRAIN_OCEAN;
    Tech(9001, 2);
    Tech(9002, 0);
    Tech(9003, 7);
    Division(p, 71, 0.0f);

    struct Case {
        const char* name;
        std::function<void(CTradeOffer&)> set;
        int32_t chance;
    };
    // The chance follows the worth received divided by the worth given: one half or less gives 0,
    // equal worth gives 100, and between them it rises in a straight line, so 0.75 gives 50. Some
    // rules refuse outright and give 0 however good the price is.
    const std::vector<Case> cases = {
        {"given goods it does not export", [&](CTradeOffer& o) {
             o = Offer({{kResourceMoney, 1000.0f}, {kResourceEnergy, -10.0f}});
             // The 1000 money would far outweigh the 10 energy, so the 0 comes from the export
             // flag.
             e->export_allowed[kResourceEnergy] = 0;
         }, 0},
        {"given supplies would fall below the critical level", [&](CTradeOffer& o) {
             o = Offer({{kResourceMoney, 1000.0f}, {kResourceSupplies, -10.0f}});
             e->stockpile[kResourceSupplies] = 100.0f;
             // Giving 10 of 100 leaves 90, below the critical 95.
             e->SetLine(CCountry::kLineCriticalStockpile, kResourceSupplies, 95.0f);
         }, 0},
        {"an agreement asks more than the surplus", [&](CTradeOffer& o) {
             o = Offer({{kResourceMoney, 1000.0f}, {kResourceEnergy, -10.0f}}, true);
             // A surplus of 5 a day cannot cover an agreement for 10 a day, though the stock
             // itself holds 1000.
             e->desired_correction[kResourceEnergy] = -5.0f;
         }, 0},
        {"an agreement within the surplus", [&](CTradeOffer& o) {
             o = Offer({{kResourceMoney, 1000.0f}, {kResourceEnergy, -10.0f}}, true);
             e->desired_correction[kResourceEnergy] = -20.0f;
         }, 100},
        {"a gift to a computer with a high minimum", [&](CTradeOffer& o) {
             o = Offer({{kResourceMoney, 10.0f}});
             // Nothing is asked in return, so the chance is 100 and clears the minimum of 90.
             GameConstants.trade.integer[18] = 90;
         }, 100},
        {"equal worth", [&](CTradeOffer& o) { o = Offer({{kResourceMoney, 10.0f}, {kResourceEnergy, -10.0f}}); }, 100},
        {"half the worth", [&](CTradeOffer& o) { o = Offer({{kResourceMoney, 5.0f}, {kResourceEnergy, -10.0f}}); }, 0},
        {"three quarters of the worth", [&](CTradeOffer& o) { o = Offer({{kResourceMoney, 7.5f}, {kResourceEnergy, -10.0f}}); }, 50},
        {"below the computer's minimum", [&](CTradeOffer& o) {
             o = Offer({{kResourceMoney, 7.5f}, {kResourceEnergy, -10.0f}});
             // The worth gives 50, and a chance below the minimum of 51 is turned into 0.
             GameConstants.trade.integer[18] = 51;
         }, 0},
        {"the bias is added truncated", [&](CTradeOffer& o) {
             o = Offer({{kResourceMoney, 7.5f}, {kResourceEnergy, -10.0f}});
             // The fraction is dropped before adding: 50 + 5 = 55, not 56.
             p->diplomacy_factors[18][8] = 5.9f;
         }, 55},
        {"goods it does not import", [&](CTradeOffer& o) {
             o = Offer({{kResourceMetal, 100.0f}, {kResourceEnergy, -1.0f}});
             // A received good that is not wanted refuses the offer, even with 100 metal against 1
             // energy.
             e->import_wanted[kResourceMetal] = 0;
         }, 0},
        {"a tiny given saturates", [&](CTradeOffer& o) { o = Offer({{kResourceMoney, 10.0f}, {kResourceEnergy, -1e-39f}}); }, 100},
        {"a small given saturates", [&](CTradeOffer& o) { o = Offer({{kResourceMoney, 1e30f}, {kResourceEnergy, -1e-30f}}); }, 100},
        // Technologies: 2500 x scale 0.1 = 250 against 500 given.
        {"a naval technology to a landlocked country", [&](CTradeOffer& o) {
             o = Offer({{kResourceEnergy, -100.0f}});
             // Dividing by 1.1 cancels the factor that Neutral leaves in the price, so the 100
             // energy are worth exactly 500.
             e->resource_value[kResourceEnergy] = 5.0f / 1.1f;
             o.id_lists[2][0] = 9001;
             // Priority 100 would double the technology to 500 and make the offer even, so the 0
             // shows that being landlocked rules it out.
             e->ai_prefs.tech_sharing.prioritized.Append(ProvinceValueEntry{9001, 100});
         }, 0},
        {"a naval doctrine to a landlocked country", [&](CTradeOffer& o) {
             o = Offer({{kResourceEnergy, -100.0f}});
             e->resource_value[kResourceEnergy] = 5.0f / 1.1f;
             o.id_lists[2][0] = 9003;
             e->ai_prefs.tech_sharing.prioritized.Append(ProvinceValueEntry{9003, 100});
         }, 0},
        {"a naval technology with a port and priority 100", [&](CTradeOffer& o) {
             o = Offer({{kResourceEnergy, -100.0f}});
             e->resource_value[kResourceEnergy] = 5.0f / 1.1f;
             // A port is the one difference from the landlocked case: the technology counts again,
             // at 250 x 2 = 500 against 500.
             e->province_counters[0] = 1;
             o.id_lists[2][0] = 9001;
             e->ai_prefs.tech_sharing.prioritized.Append(ProvinceValueEntry{9001, 100});
         }, 100},
        {"a land technology with priority 50", [&](CTradeOffer& o) {
             o = Offer({{kResourceEnergy, -100.0f}});
             e->resource_value[kResourceEnergy] = 5.0f / 1.1f;
             o.id_lists[2][0] = 9002;
             // Priority 50 adds half: 250 x 1.5 = 375 against 500 is 0.75, which gives 50.
             e->ai_prefs.tech_sharing.prioritized.Append(ProvinceValueEntry{9002, 50});
         }, 50},
        {"an unregistered technology counts as not naval", [&](CTradeOffer& o) {
             o = Offer({{kResourceEnergy, -100.0f}});
             // Half the usual price: the 100 energy are worth 250 and match the plain 250 of a
             // technology without priority.
             e->resource_value[kResourceEnergy] = 2.5f / 1.1f;
             o.id_lists[2][0] = 9999;
         }, 100},
        // Provinces: 5000 each before the rules, against 8000 given.
        {"a province inland away from E", [&](CTradeOffer& o) {
             o = Offer({{kResourceEnergy, -80.0f}});
             e->resource_value[kResourceEnergy] = 100.0f / 1.1f;
             o.id_lists[0][0] = 3;
             // Even a core claim does not help when the province is inland and touches nothing
             // that E owns.
             e->core_provinces.AddTail(3);
         }, 0},
        {"a province next to E", [&](CTradeOffer& o) {
             o = Offer({{kResourceEnergy, -80.0f}});
             e->resource_value[kResourceEnergy] = 100.0f / 1.1f;
             // 5000 against 8000 is 0.625, which gives 25.
             o.id_lists[0][0] = 5;
         }, 25},
        {"a claimed province next to E", [&](CTradeOffer& o) {
             o = Offer({{kResourceEnergy, -80.0f}});
             e->resource_value[kResourceEnergy] = 100.0f / 1.1f;
             o.id_lists[0][0] = 5;
             // The claim lifts the worth from 5000 to at least the 8000 given.
             e->claimed_provinces.AddTail(5);
         }, 100},
        {"a core island", [&](CTradeOffer& o) {
             o = Offer({{kResourceEnergy, -80.0f}});
             e->resource_value[kResourceEnergy] = 100.0f / 1.1f;
             // Not undone between cases, so a new case placed after this one finds province 6
             // coastal.
             ProvinceArray[6].coastal = 1;
             o.id_lists[0][0] = 6;
             e->core_provinces.AddTail(6);
         }, 25},
        {"a province id past the map", [&](CTradeOffer& o) {
             o = Offer({{kResourceEnergy, -80.0f}});
             o.id_lists[0][0] = 8;
         }, 0},
        // A province given: 5000 x 33 = 165000, x 3 as a core, against 247500 received.
        {"a province given away", [&](CTradeOffer& o) {
             // Received money counts 1.1 a unit: 225000 x 1.1 = 247500, more than the 165000 of a
             // plain province.
             o = Offer({{kResourceMoney, 225000.0f}});
             o.id_lists[1][0] = 3;
         }, 100},
        {"a core province given away", [&](CTradeOffer& o) {
             o = Offer({{kResourceMoney, 225000.0f}});
             o.id_lists[1][0] = 3;
             // As a core the province is worth 165000 x 3 = 495000, and 247500 is exactly half of
             // that, the point where the chance reaches 0.
             e->core_provinces.AddTail(3);
         }, 0},
        // A technology given is worth 5000 against 2750 received, before the relation.
        {"a technology given", [&](CTradeOffer& o) {
             // 2500 x 1.1 = 2750 against 5000 is 0.55, which gives 10.
             o = Offer({{kResourceMoney, 2500.0f}});
             o.id_lists[3][0] = 9002;
         }, 10},
        {"a technology given under a tech embargo", [&](CTradeOffer& o) {
             o = Offer({{kResourceMoney, 2500.0f}});
             o.id_lists[3][0] = 9002;
             // The entry is the proposer's country number. The same offer gives 10 without it.
             e->ai_prefs.tech_sharing.embargo.AddTail(1);
         }, 0},
        {"a technology kept back", [&](CTradeOffer& o) {
             o = Offer({{kResourceMoney, 2500.0f}});
             o.id_lists[3][0] = 9002;
             e->ai_prefs.tech_sharing.not_list.AddTail(9002);
         }, 0},
        {"a technology given to its master", [&](CTradeOffer& o) {
             o = Offer({{kResourceMoney, 2500.0f}});
             o.id_lists[3][0] = 9002;
             e->ai_prefs.tech_sharing.embargo.AddTail(1);
             // The proposer is now E's master, and that outweighs the embargo: the answer is the
             // 10 of the plain case again.
             e->diplomacy->puppet_master = 1;
         }, 10},
        {"a technology given on good terms", [&](CTradeOffer& o) {
             o = Offer({{kResourceMoney, 2500.0f}});
             o.id_lists[3][0] = 9002;
             // The relation changes the worth of a technology that is given, so the same 2500
             // money moves from 10 to 47.
             p->diplomacy->GetRelation(2)->SetValue(150.0f);
         }, 47},
        {"a technology given on poor terms", [&](CTradeOffer& o) {
             // 5000 x 1.1 = 5500 would more than pay for a technology worth 5000 on neutral terms,
             // so the 0 is due to the relation.
             o = Offer({{kResourceMoney, 5000.0f}});
             o.id_lists[3][0] = 9002;
             p->diplomacy->GetRelation(2)->SetValue(-100.0f);
         }, 0},
        // The division: 2 x (2 a day x 10 days) = 40 against 40 given; IC 100 feeds it.
        {"a division without transport capacity", [&](CTradeOffer& o) {
             o = Offer({{kResourceEnergy, -40.0f}});
             e->resource_value[kResourceEnergy] = 1.0f / 1.1f;
             // Industry is present, which leaves the missing transport capacity as the reason for
             // the 0.
             e->ic = 100;
             o.id_lists[4][0] = 71;
             o.id_lists[5][0] = 40;
         }, 0},
        {"a division that E cannot supply", [&](CTradeOffer& o) {
             o = Offer({{kResourceEnergy, -40.0f}});
             e->resource_value[kResourceEnergy] = 1.0f / 1.1f;
             // Transports are present but the industry stays at 0, so the division could not be
             // fed.
             e->transport_capacity = 100;
             o.id_lists[4][0] = 71;
             o.id_lists[5][0] = 40;
         }, 0},
        {"a division with room to carry it", [&](CTradeOffer& o) {
             o = Offer({{kResourceEnergy, -40.0f}});
             e->resource_value[kResourceEnergy] = 1.0f / 1.1f;
             e->ic = 100;
             e->transport_capacity = 100;
             o.id_lists[4][0] = 71;
             o.id_lists[5][0] = 40;
         }, 100},
        {"a division that overloads the transports", [&](CTradeOffer& o) {
             o = Offer({{kResourceEnergy, -40.0f}});
             e->resource_value[kResourceEnergy] = 1.0f / 1.1f;
             e->ic = 100;
             e->transport_capacity = 20;
             // A load of 15 on a capacity of 20 leaves too little room, and the 50 shows the
             // division counted at three quarters of its worth.
             e->transport_load = 15;
             o.id_lists[4][0] = 71;
             o.id_lists[5][0] = 40;
         }, 50},
        {"a division of another kind", [&](CTradeOffer& o) {
             o = Offer({{kResourceEnergy, -40.0f}});
             e->ic = 100;
             e->transport_capacity = 100;
             o.id_lists[4][0] = 71;
             // The number 71 is right but the kind is not, so no division is found and the offer
             // fails.
             o.id_lists[5][0] = 41;
         }, 0},
    };
    // Set once for the whole table, since nothing in the loop touches these two entries. TearDown
    // restores them with their blocks.
    GameConstants.economy.value[16] = 10.0f;
    GlobalData.misc.economy[1] = 0.5f;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The resets have to run before the case's own setup, which changes some of the same
        // fields. Neutral covers E's stocks and lists, and the lines after it cover the relation,
        // the bias, the minimum and the embargoes.
        Neutral(e);
        p->diplomacy_factors[18][8] = 0.0f;
        GameConstants.trade.integer[18] = 0;
        p->diplomacy->GetRelation(2)->SetValue(0.0f);
        e->diplomacy->puppet_master = 0;
        e->ai_prefs.tech_sharing.embargo.RemoveAll();
        e->ai_prefs.tech_sharing.not_list.RemoveAll();
        CTradeOffer offer;
        k.set(offer);
        EXPECT_EQ(p->EvaluateTradeOffer(e, offer), k.chance);
    }
    // Without a country to judge it, even a gift is answered with 0.
    EXPECT_EQ(p->EvaluateTradeOffer(nullptr, Offer({{kResourceMoney, 10.0f}})), 0);
}

TEST_F(TradeJudgementTest, AcceptAllAnswersOnlyForAHumanProposer)
{
    CCountry* human = Country(1, kControllerLocalHuman);
    CCountry* e = Country(2, kControllerComputer);
    CCountry* computer = Country(3, kControllerComputer);
    ASSERT_TRUE(human && e && computer);
    Neutral(e);
    // Asks for energy and offers nothing, so a weighed answer is 0 and a 100 can only come from
    // the switch.
    const CTradeOffer junk = Offer({{kResourceEnergy, -10.0f}});
    EXPECT_EQ(human->EvaluateTradeOffer(e, junk), 0);
    EspionageAcceptAll = 1;
    EXPECT_EQ(human->EvaluateTradeOffer(e, junk), 100);
    if (computer->IsAI()) {
        EXPECT_EQ(computer->EvaluateTradeOffer(e, junk), 0);
    }
    // An embargo on the proposer answers 0 before anything is weighed.
    EspionageAcceptAll = 0;
    e->ai_prefs.trade.embargo.AddTail(1);
    EXPECT_EQ(human->EvaluateTradeOffer(e, Offer({{kResourceMoney, 10.0f}})), 0);
}

TEST_F(TradeJudgementTest, TheResourceTradeValueOfAComputerAndAHuman)
{
    CCountry* human = Country(1, kControllerLocalHuman);
    CCountry* computer = Country(2, kControllerComputer);
    ASSERT_TRUE(human && computer);
    GlobalData.resourceValues[kResourceOil] = 1.5f;
    // Both get the same preference, so the different answers come from the kind of controller: the
    // human uses the global 1.5, the computer its own 4.
    for (CCountry* c : {human, computer})
        c->ai_prefs.trade.goods[kResourceOil] = 4.0f;
    // A negative preference means none is set, and the global worth of 1 from SetUp applies.
    computer->ai_prefs.trade.goods[kResourceMetal] = -1.0f;
    EXPECT_EQ(human->GetResourceTradeValue(kResourceOil), 1.5f);
    EXPECT_EQ(computer->GetResourceTradeValue(kResourceOil), 4.0f);
    EXPECT_EQ(computer->GetResourceTradeValue(kResourceMetal), 1.0f);
    // There are six goods, 0 to 5. An index on either side of that range gives 0.
    EXPECT_EQ(computer->GetResourceTradeValue(6), 0.0f);
    EXPECT_EQ(computer->GetResourceTradeValue(-1), 0.0f);
}

// The plan of one country from a clean day: every figure 0, stocks as given.
class TradePlanTest : public TradeJudgementTest {
protected:
    // Makes a computer country with empty stocks that may import and export everything. The trade
    // constants are written here as well, so a test that needs other values has to set them after
    // its last call to this.
    CCountry* Plain(uint32_t id)
    {
        CCountry* c = Country(id, kControllerComputer);
        for (int g = 0; g < 6; ++g) {
            c->stockpile[g] = 0.0f;
            c->import_wanted[g] = c->export_allowed[g] = 1;
            c->stockpile_flags[g] = 0;
        }
        for (float& v : GameConstants.trade.value)
            v = 1.0f;
        GameConstants.trade.value[21] = 500.0f;
        GameConstants.trade.on[21] = 1;
        GlobalData.misc.mod[1] = 0.0f;
        return c;
    }
};

TEST_F(TradePlanTest, IndependentWishesFollowTheImportAndExportFlags)
{
    CCountry* c = Plain(1);
    ASSERT_NE(c, nullptr);
    // Energy short by 10 a day, metal 10 over.
    c->SetLine(CCountry::kLineFullICNeed, kResourceEnergy, 10.0f);
    c->SetLine(CCountry::kLineTradeIn, kResourceMetal, 10.0f);
    // A positive correction is a wish to buy and a negative one an offer to sell, worked out from
    // the daily balance and the stock.
    c->UpdateTradePlan();
    EXPECT_GT(c->desired_correction[kResourceEnergy], 0.0f);
    EXPECT_LT(c->desired_correction[kResourceMetal], 0.0f);
    EXPECT_EQ(c->GetLine(CCountry::kLineDesiredStockpile, kResourceEnergy), 10.0f);
    EXPECT_EQ(c->GetLine(CCountry::kLineCriticalStockpile, kResourceEnergy), 10.0f);
    // The stock of 0 lies below the critical 10, so the shortage counts as a panic.
    EXPECT_EQ(c->trade_panic[kResourceEnergy], 1);
    EXPECT_EQ(c->help_allies_flag, 0);
    // The balance is unchanged, and closing import for energy and export for metal must be enough
    // to cancel both wishes. With neither left, help_allies_flag turns to 1.
    c->import_wanted[kResourceEnergy] = 0;
    c->export_allowed[kResourceMetal] = 0;
    c->UpdateTradePlan();
    EXPECT_EQ(c->desired_correction[kResourceEnergy], 0.0f);
    EXPECT_EQ(c->desired_correction[kResourceMetal], 0.0f);
    EXPECT_EQ(c->help_allies_flag, 1);
}

TEST_F(TradePlanTest, MoneyAndSuppliesFollowARawMaterialShortage)
{
    CCountry* c = Plain(1);
    ASSERT_NE(c, nullptr);
    c->ic = 100;
    c->policy->effects[16] = 1.0f;
    c->policy->effects[7] = 1.0f;
    GlobalData.misc.economy[1] = 1.0f;
    GlobalData.misc.economy[3] = 1.0f;
    c->money_on_tech = 4.0f;
    // Enough supplies in stock that the first plan wishes for none.
    c->stockpile[kResourceSupplies] = 500.0f;
    c->UpdateTradePlan();
    // No shortage: money pays research at (1 + 1) x 4.
    EXPECT_EQ(c->desired_correction[kResourceMoney], 8.0f);
    EXPECT_EQ(c->desired_correction[kResourceSupplies], 0.0f);
    // The metal shortage changes how the plan treats money and supplies: both go from a need, or
    // nothing, to something to sell in order to pay for the metal.
    c->SetLine(CCountry::kLineFullICNeed, kResourceMetal, 10.0f);
    c->UpdateTradePlan();
    EXPECT_GT(c->desired_correction[kResourceMetal], 0.0f);
    // The production-based balance: what the consumer goods and the supplies share make.
    EXPECT_LT(c->desired_correction[kResourceMoney], 0.0f);
    EXPECT_LT(c->desired_correction[kResourceSupplies], 0.0f);
}

TEST_F(TradePlanTest, APuppetsOilPlanWithAFixedStockpile)
{
    CCountry* master = Plain(1);
    CCountry* c = Plain(2);
    ASSERT_TRUE(master && c);
    // The puppet's master is the other country, which needs no plan of its own here.
    c->diplomacy->puppet_master = 1;
    // Entry 21 is switched off below, so values from 50 to 5000 must all lead to the same levels
    // of 250 and 100.
    for (float t21 : {50.0f, 500.0f, 5000.0f}) {
        SCOPED_TRACE(t21);
        GameConstants.trade.value[21] = t21;
        GameConstants.trade.on[21] = 0;
        c->UpdateTradePlan();
        EXPECT_EQ(c->GetLine(CCountry::kLineDesiredStockpile, kResourceOil), 250.0f);
        EXPECT_EQ(c->GetLine(CCountry::kLineCriticalStockpile, kResourceOil), 100.0f);
        // Below the critical level with nothing coming in: a panic and a wish to trade.
        EXPECT_EQ(c->trade_panic[kResourceOil], 1);
        EXPECT_EQ(c->desired_correction[kResourceOil], 0.5f);
        EXPECT_EQ(c->trade_flag, 1);
    }
}

TEST_F(TradePlanTest, TheWorthOfAGoodByItsStock)
{
    CCountry* c = Plain(1);
    ASSERT_NE(c, nullptr);
    GlobalData.resourceValues[kResourceMetal] = 2.0f;
    // A need of 10 a day sets the desired stockpile to 10, the measure for the stocks in the
    // cases.
    c->SetLine(CCountry::kLineFullICNeed, kResourceMetal, 10.0f);
    struct Case {
        float stock;
        bool import;
        float cap;
        float value;
    };
    // Desired stockpile 10: no stock 2 x 1.0; 20 gives 2 x (0.9 + 0.1); 1000 (100 times) 2 x 0.91;
    // past a cap of max(1 x 10 x 1, 200) = 200 half of that; short of it with a panic 2 x 1.1.
    for (const Case& k : {Case{0.0f, false, 0.0f, 2.0f}, Case{20.0f, false, 0.0f, 2.0f},
                          Case{1000.0f, false, 0.0f, 1.82f}, Case{1000.0f, false, 1.0f, 0.91f},
                          Case{5.0f, true, 0.0f, 2.2f}}) {
        SCOPED_TRACE(k.stock);
        c->stockpile[kResourceMetal] = k.stock;
        // A panic needs import to be allowed: a stock of 5 below the desired 10 with import on
        // gives 2.2, while an empty stock with import off stays at 2.0.
        c->import_wanted[kResourceMetal] = k.import ? 1 : 0;
        // A value of 0 leaves the worth uncapped even though the entry is switched on: the same
        // stock of 1000 gives 1.82 without a cap and 0.91 with one.
        GameConstants.economy.value[54] = k.cap;
        GameConstants.economy.on[54] = 1;
        c->war_industry_stockpile = c->peace_industry_stockpile = 1.0f;
        c->peacetime_stockpile_industry = 1.0f;
        c->UpdateTradePlan();
        EXPECT_NEAR(c->resource_value[kResourceMetal], k.value, 1e-5f);
        EXPECT_EQ(c->trade_panic[kResourceMetal], k.import ? 1 : 0);
        if (k.cap != 0.0f) {
            EXPECT_EQ(c->GetLine(CCountry::kLineStockpileLimit, kResourceMetal), 200.0f);
        }
    }
}

TEST_F(TradePlanTest, TheWishToTradeHoldsAboutEveryOtherDayAndAlikeEverywhere)
{
    CCountry* c = Plain(1);
    ASSERT_NE(c, nullptr);
    // Desired 20, critical 10, a stock of 15: short without a panic.
    GameConstants.trade.value[7] = 2.0f;
    c->SetLine(CCountry::kLineFullICNeed, kResourceEnergy, 10.0f);
    // Lies between the critical 10 and the desired 20, which is needed here because a panic would
    // set the wish outright and leave nothing to vary by day.
    c->stockpile[kResourceEnergy] = 15.0f;
    int32_t kept = 0;
    std::string first, again;
    for (int32_t day = 0; day < 200; ++day) {
        // The date starts over for each day, so AddDays(day) counts from the same first date and
        // does not pile up.
        clock_.date = CGameDate(0, 1, 1, 1938);
        clock_.date.AddDays(day);
        c->UpdateTradePlan();
        ASSERT_EQ(c->trade_panic_any, 0);
        kept += c->trade_flag;
        first += char('0' + c->trade_flag);
        // A second plan on the same day must reach the same answer. A draw from a running
        // generator would differ between calls, and so between machines.
        c->UpdateTradePlan();
        again += char('0' + c->trade_flag);
    }
    EXPECT_EQ(first, again);
    // About half of the 200 days are expected to keep the wish, with a margin of 30 on either side
    // of 100.
    EXPECT_GT(kept, 70);
    EXPECT_LT(kept, 130);
}

}  // namespace
