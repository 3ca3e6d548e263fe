// The country's stocks and daily balance, IC and TC, gathering, and the small accessors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "ai/AICountry.h"
#include "core/Log.h"
#include "core/TextDB.h"
#include "country/CountryPictures.h"
#include "country/CountryTags.h"
#include "database/DomesticPolicy.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "graphics/Sprite.h"
#include "graphics/Visual.h"
#include "map/Building.h"
#include "map/GraphNode.h"
#include "map/MapFixture.h"
#include "units/DivisionModel.h"

namespace {

// Tests start from zeroed misc constants and set just the ones they need, which keeps the expected
// numbers short enough to work out by hand. The constants, the rule switches and the startup flag
// are global, so they are saved before the first change and restored after each test. Provinces,
// owners and links are made by the tests themselves, and the province graph has to be built after
// them.
class EconomyTest : public qvtest::MapFixture {
protected:
    void SetUp() override
    {
        misc_ = GlobalData.misc;
        std::memcpy(rules_, GameRuleSwitches, sizeof rules_);
        startup_ = StartupPeriodFlag;
        GameTimer = new CGameTimer;
        GameTimer->date = CGameDate(0, 0, 0, 1940);
        // Clearing the block means a constant that a test does not mention counts as 0. This must
        // come after the copy into misc_ and before the assignments below.
        std::memset(&GlobalData.misc, 0, sizeof GlobalData.misc);
        GlobalData.misc.economy[57] = GlobalData.misc.economy[58] = 50.0f;
        // The manpower ceiling starts high enough to stay out of the way; the gathering test
        // lowers it to 100 to reach it.
        GlobalData.misc.economy[60] = 10000.0f;
        GlobalData.misc.economy[2] = GlobalData.misc.economy[6] = 1.0f;
        ValidationSwitch = false;
    }
    void TearDown() override
    {
        GlobalData.misc = misc_;
        std::memcpy(GameRuleSwitches, rules_, sizeof rules_);
        StartupPeriodFlag = startup_;
        delete GameTimer;
        GameTimer = nullptr;
        ValidationSwitch = false;
        MapFixture::TearDown();
    }
    /** A country whose policy lets every factor through unchanged. */
    CCountry* Plain(uint32_t id, int32_t kind = kControllerComputer)
    {
        CCountry* c = Country(id, kind);
        for (int32_t e : {7, 8, 15, 16, 17, 24})
            c->policy->effects[e] = 1.0f;
        return c;
    }
    void Industry(int32_t id, float size)
    {
        CBuilding* building = new CBuilding(kBuildingIndustry);
        // Both sizes are set alike, so the building counts at its full size.
        building->size = building->current_size = size;
        P(id).SetBuilding(kBuildingIndustry, building);
    }
    // The size is that of the whole event, whose own fields start at offset 14. Two 4-byte fields
    // make 14 + 4 + 4 = 22, and three make 26.
    static CKVEventBlock Event(uint16_t size, uint16_t type, const CCountry* to)
    {
        return CKVEventBlock(size, type, to->GetId());
    }

    CMiscBlocks misc_{};
    uint8_t rules_[kGameRuleCount] = {};
    bool startup_ = false;
};

TEST_F(EconomyTest, StocksKeepTheirFloorsAndTheTradeFlagsTheirRules)
{
    MakeProvinces(3);
    // Money: floored for controller kind 0 only, whichever class the machine made for it.
    struct MoneyCase {
        int32_t kind;
        bool hostClass;
        float expected;
    };
    // The same withdrawal of 100 from 50 is tried on each. Kinds 1 and 2 go down to -50 while kind
    // 0 stops at 0, and the last two cases show that the object's class makes no difference.
    for (const MoneyCase& m : {MoneyCase{1, false, -50.0f}, MoneyCase{2, false, -50.0f}, MoneyCase{0, false, 0.0f},
                               MoneyCase{0, true, 0.0f}}) {
        SCOPED_TRACE(m.kind);
        CCountry* c = m.hostClass ? new CAICountry : new CCountry;
        c->SetId(CObjectId(kKindCountry, 5));
        // The floor is looked up by country id in this table, so the kind has to be set before
        // money is taken.
        CountryControllerKind[5] = m.kind;
        c->stockpile[kResourceMoney] = 50.0f;
        c->AddMoney(-100.0f);
        EXPECT_EQ(c->GetStockpile(kResourceMoney), m.expected);
        c->stockpile[kResourceMoney] = 50.0f;
        // AddToStockpile must follow the same money rule as AddMoney, so the stock is refilled and
        // the withdrawal repeated.
        c->AddToStockpile(kResourceMoney, -100.0f);
        EXPECT_EQ(c->GetStockpile(kResourceMoney), m.expected);
        // Each round makes a new object under id 5, so the old one goes first.
        delete c;
    }
    CCountry* a = Plain(1);
    a->stockpile[kResourceOil] = 3.0f;
    // Oil stops at zero by either route: 3 - 5 gives 0, not -2.
    a->AddOil(-5.0f);
    EXPECT_EQ(a->GetStockpile(kResourceOil), 0.0f);
    a->stockpile[kResourceOil] = 3.0f;
    a->AddToStockpile(kResourceOil, -5.0f);
    EXPECT_EQ(a->GetStockpile(kResourceOil), 0.0f);
    // An index past the goods is ignored when adding and reads back as 0.
    a->AddToStockpile(7, 5.0f);
    EXPECT_EQ(a->GetStockpile(7), 0.0f);

    // Stockpiling a good also stops its export and asks for its import. The flags therefore depend
    // on each other, and changing one by hand can leave a contradiction.
    a->OnSetStockpile(kResourceMetal, 1);
    EXPECT_EQ(a->stockpile_flags[kResourceMetal], 1);
    EXPECT_EQ(a->export_allowed[kResourceMetal], 0);
    EXPECT_EQ(a->import_wanted[kResourceMetal], 1);
    // Refusing imports ends stockpiling, and so does allowing exports below, because either one
    // contradicts it.
    a->OnSetImport(kResourceMetal, 0);
    EXPECT_EQ(a->stockpile_flags[kResourceMetal], 0);
    a->OnSetStockpile(kResourceMetal, 1);
    a->OnSetExport(kResourceMetal, 1);
    EXPECT_EQ(a->stockpile_flags[kResourceMetal], 0);
    a->OnSetStockpile(kResourceOil, 1);
    a->OnSetImport(kResourceEnergy, 0);
    // Oil is being stockpiled and energy imports are off at this point, so the loop shows that the
    // reset reaches goods in different states.
    a->OnAutoTradeReset();
    for (int32_t g = 0; g < kResourceCount; ++g) {
        EXPECT_EQ(a->stockpile_flags[g], 0);
        EXPECT_EQ(a->export_allowed[g], 1);
        EXPECT_EQ(a->import_wanted[g], 1);
    }

    // A production modifier never drops below 0.1; a type past the table changes nothing.
    a->building_prod_mod[3] = 0.15f;
    CKVEventBlock lower = Event(22, _CKVEVT_BUILDING_PROD_MOD_, a);
    lower.SetU32(14, 3);
    // A positive amount lowers the modifier. From 0.15 this goes past the floor and stops at 0.1.
    lower.SetF32(18, 10.0f);
    EXPECT_EQ(a->HandleEvent(&lower), 3);
    EXPECT_EQ(a->building_prod_mod[3], 0.1f);
    lower.SetU32(14, 999);
    // The event counts as handled even though type 999 has no entry to change.
    EXPECT_EQ(a->HandleEvent(&lower), 3);

    // Off-map amounts: a loss is an expense, never income; converted goods count by their sign.
    a->free_resources.oil = -2.0f;
    EXPECT_EQ(a->GetDailyExpense(kResourceOil), 2.0f);
    EXPECT_EQ(a->GetDailyIncome(kResourceOil), 0.0f);
    a->free_resources.oil = 0.0f;
    // One line holds both directions: +3 oil is income, and -6 energy is an expense of 6, given as
    // a positive number.
    a->balance[CCountry::kLineConverted][kResourceOil] = 3.0f;
    a->balance[CCountry::kLineConverted][kResourceEnergy] = -6.0f;
    EXPECT_EQ(a->GetDailyIncome(kResourceOil), 3.0f);
    EXPECT_EQ(a->GetDailyExpense(kResourceEnergy), 6.0f);
    EXPECT_EQ(a->GetDailyIncome(9), 0.0f);
    a->spies[1] = 5;
    a->stockpile[kResourceMoney] = 0.0f;
    EXPECT_EQ(a->GetSpyUpkeep(), 0.0f);

    // Stock events: a province past the map or a good above 3 changes nothing.
    Hold(2, a);
    CKVEventBlock oil = Event(22, _CKVEVT_OIL_, a);
    oil.SetF32(14, 4.0f);
    // The second field picks the target: province 2 puts the oil into its own pool, 0 puts it into
    // the national stock, and 3000 lies past the map, so both stay as they were.
    oil.SetI32(18, 2);
    a->HandleEvent(&oil);
    EXPECT_EQ(P(2).oil_pool, 4.0f);
    oil.SetI32(18, 0);
    a->HandleEvent(&oil);
    EXPECT_EQ(a->GetStockpile(kResourceOil), 4.0f);
    oil.SetI32(18, 3000);
    a->HandleEvent(&oil);
    EXPECT_EQ(a->GetStockpile(kResourceOil), 4.0f);
    CKVEventBlock money = Event(22, _CKVEVT_MONEY_, a);
    money.SetF32(14, 7.0f);
    money.SetI32(18, 3000);
    a->HandleEvent(&money);
    EXPECT_EQ(a->GetStockpile(kResourceMoney), 0.0f);
    CKVEventBlock resource = Event(26, _CKVEVT_ADD_PROV_RESOURCE_, a);
    resource.SetI32(14, 2);
    // The two bad fields are tried apart: first good 4 with a valid province, then good 2 with
    // province 3000. Only the last event, valid in both, adds its 5 metal.
    resource.SetU32(18, 4);
    resource.SetF32(22, 5.0f);
    a->HandleEvent(&resource);
    resource.SetI32(14, 3000);
    resource.SetU32(18, 2);
    a->HandleEvent(&resource);
    EXPECT_EQ(P(2).base_metal, 0.0f);
    resource.SetI32(14, 2);
    a->HandleEvent(&resource);
    EXPECT_EQ(P(2).base_metal, 5.0f);
}

TEST_F(EconomyTest, IndustrialAndTransportCapacity)
{
    MakeProvinces(4);
    // With the production rule off the country has no IC at all. The minimum of 3 further down is
    // tested with the rule on.
    GameRuleSwitches[kRuleProduction] = 0;
    CCountry* a = Plain(1);
    a->ComputeIC();
    EXPECT_EQ(a->GetIC(), 0);
    GameRuleSwitches[kRuleProduction] = 1;
    GlobalData.misc.economy[5] = 3.0f;
    a->ComputeIC();
    EXPECT_EQ(a->GetIC(), 3);
    // IC that comes from the minimum and not from industry is entered as free IC.
    EXPECT_EQ(a->ic_breakdown[CCountry::kICFree], 3.0f);

    // IC 80 fed for 30: the cap, unless the minimum lies higher; the minimum raises the cap too.
    struct CapCase {
        float minimum;
        int32_t ic;
        float resource;
    };
    // Energy limits the IC: each point needs 2, so 60 energy feeds 30 of 80, a loss of 30 - 80 =
    // -50. A minimum of 45 lies above that cap, so the loss shrinks to 45 - 80 = -35.
    for (const CapCase& k : {CapCase{0.0f, 30, -50.0f}, CapCase{45.0f, 45, -35.0f}}) {
        SCOPED_TRACE(k.minimum);
        GlobalData.misc.economy[5] = k.minimum;
        a->offmap_ic = 80.0f;
        // The stocks are set again in each round so that both cases start from the same supply.
        a->stockpile[kResourceEnergy] = 60.0f;
        a->stockpile[kResourceMetal] = a->stockpile[kResourceRareMaterials] = 100.0f;
        a->ComputeIC();
        EXPECT_EQ(a->GetIC(), k.ic);
        EXPECT_EQ(a->ic_breakdown[CCountry::kICResource], k.resource);
        // The full need is reckoned from the IC before the cap, so it stays 2 x 80 = 160 in both
        // cases.
        EXPECT_EQ(a->GetLine(CCountry::kLineFullICNeed, kResourceEnergy), 2.0f * float(std::max(80, k.ic)));
    }

    // A non-core province whose factor falls below 0 adds nothing; halves round to even.
    a->offmap_ic = 0.0f;
    GlobalData.misc.economy[5] = 0.0f;
    // Plenty of each resource keeps the cap out of the next figures.
    a->stockpile[kResourceEnergy] = a->stockpile[kResourceMetal] = a->stockpile[kResourceRareMaterials] = 1000.0f;
    Hold(1, a);
    Hold(2, a);
    a->core_provinces.AddTail(1);
    // Only province 1 is a core. Province 2 has the larger industry, so a negative factor let
    // through would pull the sum well below 2.5.
    Industry(1, 2.5f);
    Industry(2, 10.0f);
    GlobalData.misc.economy[9] = 0.5f;
    a->noncore_ic_modifier = -1.0f;
    a->ComputeIC();
    // The sum keeps its fraction, and rounding comes later: 2.5 goes to the even 2, not to 3, for
    // both the IC and the base IC.
    EXPECT_EQ(a->province_ic_sum, 2.5f);
    EXPECT_EQ(a->GetIC(), 2);
    EXPECT_EQ(a->base_ic, 2.0f);

    // Transport capacity is never based on less than 10.
    GlobalData.misc.economy[0] = 1.0f;
    a->ComputeTransportCapacity();
    // The IC is only 2 here, so the 10 comes from the lower bound.
    EXPECT_EQ(a->transport_capacity, 10);

    // The demand stays within 0.01..0.9; a zero dissent divisor from data counts as 1.
    a->policy->effects[7] = 100.0f;
    EXPECT_EQ(a->GetConsumerGoodsDemand(), 0.9f);
    a->policy->effects[7] = 0.0f;
    EXPECT_EQ(a->GetConsumerGoodsDemand(), 0.01f);
    GlobalData.misc.economy[6] = 0.0f;
    a->policy->effects[8] = 0.0f;
    const float change = a->GetDissentChangeForShare(0.5f);
    // Checked first so that a division by zero is reported as such and not as a wrong number.
    EXPECT_TRUE(std::isfinite(change));
    // The share of 0.5 exceeds the demand of 0.01 by 0.49, and giving more than is demanded lowers
    // dissent, hence the minus sign.
    EXPECT_EQ(change, -(0.5f - 0.01f));

    // A player-led country converts alike on every machine.
    for (int32_t kind : {1, 2}) {
        SCOPED_TRACE(kind);
        CCountry* p = Plain(3, kind);
        p->offmap_ic = 10.0f;
        p->energy_to_oil = 0.5f;
        p->stockpile[kResourceEnergy] = 100.0f;
        p->stockpile[kResourceMetal] = p->stockpile[kResourceRareMaterials] = 100.0f;
        // ComputeIC does more than compute: it also converts goods, so calling it changes the
        // stocks and fills the line for converted goods.
        p->ComputeIC();
        // K = max(0.1 x 10, 1) = 1; at most max(1 / 0.5, 1) x K = 2 energy.
        EXPECT_EQ(p->GetStockpile(kResourceEnergy), 98.0f);
        // At a rate of 0.5, the 2 energy taken become 1 oil.
        EXPECT_EQ(p->GetStockpile(kResourceOil), 1.0f);
        EXPECT_EQ(p->GetLine(CCountry::kLineConverted, kResourceEnergy), -2.0f);
        // The table entry must be cleared along with the object, or it would still point at freed
        // memory when the next round or the teardown uses it.
        delete p;
        CountryTable[3] = nullptr;
    }
}

TEST_F(EconomyTest, GatheringThroughTheCapitalsNetworkAndTheDepots)
{
    MakeProvinces(6);
    GameRuleSwitches[kRuleProduction] = 1;
    GameRuleSwitches[kRuleDiplomacy] = 1;
    CCountry* a = Plain(1);
    for (int32_t id : {1, 2, 3, 4}) {
        Hold(id, a);
        a->core_provinces.AddTail(uint32_t(id));
        P(id).base_oil = 2.0f;
        P(id).base_metal = 1.0f;
    }
    Link(1, 2);  // 3 and 4 are cut off, each on its own
    a->capital = a->fallback_capital = 1;
    // Owners and links have to be in place before this call. The graph nodes used in the lines
    // below exist only after it.
    BuildProvinceGraph();
    P(3).supply_entry = 4;  // 3's depot is 4 only while both share a node: else the node's port
    P(3).graph_node->main_port = 4;
    P(4).supply_entry = 4;
    P(4).graph_node->main_port = 4;
    P(3).oil_pool = 1.0f;
    P(4).oil_pool = 5.0f;
    P(2).supply_pool = 3.0f;
    // The four provinces have the same base values, so province 1's output stands for each.
    // Reading it here keeps the test independent of the output formula.
    const float oil = P(1).GetOilOutput();
    // With an output of 0 the sums below would prove nothing about where the oil went.
    ASSERT_GT(oil, 0.0f);
    a->GatherResources();
    // 1 and 2 reach the capital with their depots; 3 fills its depot 4; 4 is its own depot.
    EXPECT_EQ(a->GetStockpile(kResourceOil), 2.0f * oil);
    EXPECT_EQ(a->GetStockpile(kResourceSupplies), 3.0f);
    EXPECT_EQ(P(2).supply_pool, 0.0f);
    // Only the two provinces that reach the capital count as production; what goes into a depot
    // does not.
    EXPECT_EQ(a->GetLine(CCountry::kLineProduction, kResourceOil), 2.0f * oil);
    EXPECT_EQ(P(3).oil_pool, 0.0f);
    // Depot 4 holds its own 5 and its own output, plus the 1 that lay in province 3 and province
    // 3's output.
    EXPECT_EQ(P(4).oil_pool, 5.0f + oil + 1.0f + oil);
    // These totals cover all four provinces, whether or not their output reached the capital.
    EXPECT_EQ(a->province_output_totals[0], 4.0f * oil);

    // Without rule production only the depots move, then the modifiers and the upkeep.
    GameRuleSwitches[kRuleProduction] = 0;
    P(3).supply_entry = 4;
    P(3).metal_pool = 2.0f;
    a->free_resources.metal = 1.5f;
    const float before = a->GetStockpile(kResourceOil);
    a->GatherResources();
    EXPECT_EQ(a->GetStockpile(kResourceOil), before);
    // The first gathering brought the metal of provinces 1 and 2, and this one adds only the
    // off-map 1.5.
    EXPECT_EQ(a->GetStockpile(kResourceMetal), 2.0f * P(1).GetMetalOutput() + 1.5f);
    EXPECT_EQ(a->GetLine(CCountry::kLineProduction, kResourceOil), 0.0f);
    EXPECT_EQ(P(3).metal_pool, 0.0f);
    // The 2 metal moved over from province 3. The two outputs are left from the first gathering,
    // province 4's own and province 3's, which are equal.
    EXPECT_EQ(P(4).metal_pool, 2.0f + 2.0f * P(4).GetMetalOutput());
    a->free_resources.metal = 0.0f;

    // An upkeep equal to the money is not paid and clears the flag.
    a->spies_paid = 1;
    a->spies[1] = 1;
    // The upkeep comes to 0 with these constants, the same as the money. Payment needs more money
    // than the upkeep, so equality already fails.
    a->stockpile[kResourceMoney] = 0.0f;
    a->GatherResources();
    EXPECT_EQ(a->spies_paid, 0);

    // The manpower pool never exceeds economy 60.
    GameRuleSwitches[kRuleProduction] = 1;
    GlobalData.misc.economy[60] = 100.0f;
    a->daily_manpower_increment = 500.0f;
    a->GatherResources();
    EXPECT_EQ(a->manpower, 100.0f);
}

TEST_F(EconomyTest, APuppetsSurplusFillsOnlyTheRoomLeftInTheMastersDepot)
{
    MakeProvinces(6);
    GameRuleSwitches[kRuleProduction] = 1;
    StartupPeriodFlag = true;
    // The puppet keeps this much money: 150 - 100 leaves 50 to hand over. The constant below does
    // the same for goods, so 21 oil has 20 to spare.
    GlobalData.misc.trade[19] = 100.0f;
    GlobalData.misc.trade[21] = 1.0f;
    CCountry* master = Plain(1);
    CCountry* puppet = Plain(2);
    puppet->diplomacy->puppet_master = 1;
    Hold(1, master);
    Hold(2, master);
    Hold(3, puppet);
    P(2).coastal = 1;
    // Province 2 is not linked to the master's capital but does touch the puppet's land. The
    // puppet's goods therefore end in the depot there and not in the master's national stock.
    Link(1, 5);
    Link(2, 3);
    master->capital = master->fallback_capital = 1;
    puppet->capital = puppet->fallback_capital = 3;
    Ally({master, puppet});
    // Built after the ownership, links and alliance it may depend on, and before anyone asks for a
    // supply entry.
    BuildProvinceGraph();
    P(2).supply_entry = 2;
    P(2).oil_pool = 45.0f;
    P(2).supply_pool = 1.0f;  // a depot in use is the way in
    puppet->stockpile[kResourceOil] = 21.0f;
    puppet->stockpile[kResourceMoney] = 150.0f;
    CountryControllerKind[2] = kControllerLocalHuman;
    // The rest of the test rests on this route; if the entry were elsewhere, the figures below
    // would fail for an unrelated reason.
    ASSERT_EQ(P(3).GetSupplyEntryProvince(master), 2);
    puppet->GatherResources();
    // 20 above the threshold of 1, but only 5 fit.
    EXPECT_EQ(P(2).oil_pool, 50.0f);
    // The 15 that did not fit stay with the puppet: 21 - 5 = 16.
    EXPECT_EQ(puppet->GetStockpile(kResourceOil), 16.0f);
    // The same 5 oil is booked on both sides, positive for the master and negative for the puppet.
    EXPECT_EQ(master->GetLine(CCountry::kLinePuppetToDepots, kResourceOil), 5.0f);
    EXPECT_EQ(puppet->GetLine(CCountry::kLineToMaster, kResourceOil), -5.0f);
    EXPECT_EQ(puppet->GetStockpile(kResourceMoney), 100.0f);
    // Money needs no depot: it goes straight into the master's stock and is booked under a
    // different line from the oil.
    EXPECT_EQ(master->GetStockpile(kResourceMoney), 50.0f);
    EXPECT_EQ(master->GetLine(CCountry::kLineFromPuppets, kResourceMoney), 50.0f);
}

TEST_F(EconomyTest, AccessorsStoreAsTheyAreAndClampWhereSaid)
{
    MakeProvinces(4);
    CCountry* a = Plain(1);
    CCountry* b = Plain(2);
    a->capital = 2;
    Hold(2, b);
    // The stored capital stays 2 although country 2 holds it. Code that needs a usable capital
    // should ask for the effective one, which here is the fallback.
    EXPECT_EQ(a->GetCapitalId(), 2);
    EXPECT_EQ(a->GetEffectiveCapitalId(), a->fallback_capital);
    a->SetTradeValue(1, 2.5f);
    // An index past the goods is dropped when storing and gives 0 when reading.
    a->SetTradeValue(6, 9.0f);
    EXPECT_EQ(a->GetTradeValue(1), 2.5f);
    EXPECT_EQ(a->GetTradeValue(6), 0.0f);
    EXPECT_EQ(a->IsExportAllowed(0), 1);
    // Comparing addresses shows that these two accessors return the member itself, so changes made
    // through them affect the country.
    EXPECT_EQ(a->GetProductionQueue(), &a->production_queue);
    EXPECT_EQ(a->GetUnitList(), &a->units);

    CDivision d;
    d.max_strength = 100.0f;
    // Strength has only an upper bound: 150 becomes the maximum of 100, but -5 is stored as it is.
    // Organisation below stops at 0.
    d.SetStrength(150.0f);
    EXPECT_EQ(d.GetStrength(), 100.0f);
    d.SetStrength(-5.0f);
    EXPECT_EQ(d.GetStrength(), -5.0f);
    d.SetOrganisation(-1.0f);
    EXPECT_EQ(d.organisation, 0.0f);
    CDivisionModel model;
    model.manpower = 3.0f;
    EXPECT_EQ(model.GetManpower(), 3.0f);
    GlobalData.misc.economy[4] = 0.25f;
    EXPECT_EQ(GlobalData.GetEconomyConstant(4), 0.25f);
    // Reading past the last constant gives 0 instead of whatever lies behind the array.
    EXPECT_EQ(GlobalData.GetEconomyConstant(87), 0.0f);

    // Offer dates: a country id past the table changes nothing and still consumes the event.
    CKVEventBlock date = Event(24, _CKVEVT_SET_SEND_DATE_, a);
    date.SetU32(14, 344);
    date.SetDate(18, CGameDate(0, 3, 4, 1941));
    EXPECT_EQ(a->HandleEvent(&date), 3);
    // The same event is sent again with a valid id, so the id is the only difference between the
    // ignored event and the stored one.
    date.SetU32(14, 2);
    EXPECT_EQ(a->HandleEvent(&date), 3);
    EXPECT_EQ(a->diplomatic_dates[2].year, 1941);
    // Trade offers keep their dates in a table of their own, apart from the diplomatic ones.
    CKVEventBlock trade = Event(24, _CKVEVT_SET_SEND_TRADE_DATE_, a);
    trade.SetU32(14, 3);
    trade.SetDate(18, CGameDate(0, 3, 4, 1942));
    EXPECT_EQ(a->HandleEvent(&trade), 3);
    EXPECT_EQ(a->trade_dates[3].year, 1942);
}

}  // namespace
