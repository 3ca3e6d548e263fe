// The production minister: the budget split and its ticks, new ships leaving the pool, buildings
// and convoys, the division type choice with its brigades and series.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ai/AIAgent.h"
#include "ai/ministers/ProductionMinister.h"
#include "core/ObjectRegistry.h"
#include "country/CountryFixture.h"
#include "database/ConvoyCosts.h"
#include "database/GlobalData.h"
#include "database/UnitDatabase.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "map/Building.h"
#include "map/PortUnitHolder.h"
#include "map/ProvinceGraph.h"
#include "map/TerrainTypes.h"
#include "platform/Random.h"
#include "support/TempDir.h"
#include "units/Development.h"
#include "units/Division.h"
#include "units/DivisionModel.h"
#include "units/Unit.h"

namespace {

// One flat record serves every event kind that is kept. Hear fills only the fields belonging to
// the type and leaves the rest zero, so a reader must test type, and for developments kind too,
// before trusting itemType or count.
struct CSent {
    uint16_t type;
    float shares[5];  // consumer goods, production, supplies, reinforcement, upgrade
    uint32_t kind;
    uint8_t itemType;
    uint8_t count;
    uint16_t province;
    CObjectId a, b;
};
std::vector<CSent> Sent;

// Copies the needed figures out while the event is being routed, so Sent holds no pointer to an
// event that may be gone later. The numbers passed to the getters are byte offsets and must follow
// the event layouts.
void Hear(const CKVEvent& e)
{
    CSent s{};
    s.type = e.GetType();
    switch (s.type) {
    case _CKVEVT_REQUEST_INVESTMENT_CHANGE_:
        // Five floats in a row, at offsets 18, 22, 26, 30 and 34, read in the order given at
        // CSent::shares.
        for (int i = 0; i < 5; ++i)
            s.shares[i] = e.GetF32(18 + 4 * i);
        break;
    case _CKVEVT_START_DEVELOPMENT_:
        s.kind = e.GetU32(118);
        s.itemType = e.GetU8(26);
        s.count = e.GetU8(104);
        s.province = e.GetU16(32);
        break;
    case _CKVEVT_ADD_DIVISION_:
    case _CKVEVT_ACTIVATE_TEAM_:
        s.a = e.GetId(14);
        s.b = e.GetId(20);
        break;
    // These are kept by type alone. That is enough for CountSent, and for a test that expects Sent
    // to stay empty.
    case _CKVEVT_PRIO_DEVELOPMENT_:
    case _CKVEVT_CREATE_FLEET_:
    case _CKVEVT_CREATE_AIR_:
        break;
    default:
        return;
    }
    Sent.push_back(s);
}

int32_t CountSent(uint16_t type)
{
    int32_t n = 0;
    for (const CSent& s : Sent)
        n += s.type == type;
    return n;
}

// An agent that is its own owner, so a caller asking a fleet's agent for its owner gets back this
// object and the transport answer chosen in the constructor.
struct CFleetAgent : CAIAgent {
    explicit CFleetAgent(bool transport) : CAIAgent(nullptr), transportMinister(transport) {}
    CAIAgent* GetOwner() override { return this; }
    bool IsTransportMinister() const override { return transportMinister; }
    bool transportMinister;
};

// Builds one computer-controlled country with its production minister on a small map. The tests
// write to global tables, so SetUp saves what it overwrites and TearDown puts it back or resets
// it. A test that changes another global has to restore it too.
class ProductionMinisterTest : public qvtest::CountryFixture {
protected:
    void SetUp() override
    {
        qvtest::CountryFixture::SetUp();
        ResetObjectRegistries(CObjectId(), 0);
        savedMisc = GlobalData.misc;
        // A distinct value per position: a neighbour's value would show in every figure.
        for (int i = 0; i < kMiscSectionSize[int(MiscSection::Ai)]; ++i)
            GlobalData.misc.ai[i] = 1000.0f + float(i);
        // The expected figures of the budget cases rest on these values: 0.2 is ai1 in the supply
        // formula, and 5.0 is ai3, which with a full stock of 100 puts the limit for making
        // supplies at 500.
        GlobalData.misc.ai[0] = 0.2f;   // ai1
        GlobalData.misc.ai[1] = 1.5f;   // ai2
        GlobalData.misc.ai[2] = 5.0f;   // ai3
        GlobalData.misc.ai[3] = 3.0f;   // ai4
        GlobalData.misc.ai[4] = 20.0f;  // ai5
        GlobalData.misc.ai[5] = 0.0f;   // ai6
        GlobalData.misc.ai[6] = 0.0f;   // ai7
        GlobalData.misc.ai[7] = 1.0f;   // ai8
        GlobalData.misc.ai[8] = -1.0f;  // ai9
        GlobalData.misc.ai[9] = -1.0f;  // ai10
        GlobalData.misc.economy[1] = 1.0f;
        savedRules[0] = GameRuleSwitches[kRuleProduction];
        savedStartup = StartupPeriodFlag;
        // The tests depend on this year: ships dated 1935 are older than today, a force_ic_until
        // of 1940 is still ahead, and one of 1900 has passed.
        clock.Start(CGameDate(0, 0, 0, 1936));
        // Sent outlives a single test, so it is emptied before Hear is installed.
        Sent.clear();
        RouteObserver = Hear;
        MakeProvinces(8);
        c = new CCountry(1);
        CountryTable[1] = c;
        CountryControllerKind[1] = kControllerComputer;
        c->ic = 100.0f;
        // Made without a parent agent, so the country has to be set by hand before any planning
        // call.
        minister = new CAIProductionMinister(nullptr);
        minister->country = c;
    }
    void TearDown() override
    {
        // The observer goes first, so nothing done during the clean-up is recorded. After that,
        // lists are emptied before the objects they point to are deleted.
        RouteObserver = nullptr;
        delete minister;
        Scheduler.DeleteAll();
        DestroyProvinceGraph();
        for (int32_t id = 0; id < ProvinceCount; ++id) {
            ProvinceArray[id].units.RemoveAll();
            delete ProvinceArray[id].port_units;
            ProvinceArray[id].port_units = nullptr;
            // Vacant slots all point to the one shared EmptyBuilding, which must not be deleted.
            // Only buildings made by Give are freed, and their slots go back to the shared object.
            for (CBuilding*& b : ProvinceArray[id].buildings)
                if (b != &EmptyBuilding) {
                    delete b;
                    b = &EmptyBuilding;
                }
        }
        for (CCountry* country : CountryTable)
            if (country) {
                // The queue holds raw pointers, so the developments are deleted through the nodes
                // first and the nodes are dropped afterwards.
                for (CLinkedListNode<CDevelopment*>* n = country->production_queue.head; n; n = n->next)
                    delete n->value;
                country->production_queue.RemoveAll();
                country->units.RemoveAll();
            }
        // Frees the fleets only now, when neither a province nor a country lists them any more.
        for (CUnit* u : units)
            delete u;
        GlobalData.misc = savedMisc;
        GameRuleSwitches[kRuleProduction] = savedRules[0];
        StartupPeriodFlag = savedStartup;
        BuildingCosts = CBuildingCostTables();
        ConvoyCosts = CConvoyCostTables();
        ClearUnitDatabase();
        clock.PutBack();
        qvtest::CountryFixture::TearDown();
        FreeObjectRegistries();
    }
    // Puts a building of the given size in a province. A vacant slot gets its own object first,
    // because writing a size through the shared EmptyBuilding would change every vacant slot at
    // once. Both sizes are set alike, so the building counts as whole.
    CBuilding& Give(int32_t province, int32_t type, float size)
    {
        CBuilding*& slot = ProvinceArray[province].buildings[type];
        if (slot == &EmptyBuilding)
            slot = CreateBuilding(type);
        slot->size = slot->current_size = size;
        return *slot;
    }
    // Ownership is stored twice, in the province and in the country's lists, and both must agree.
    // There is no check for duplicates, so call it once per province; CoastalCountry already takes
    // 1 and 3.
    void Hold(int32_t id)
    {
        ProvinceArray[id].owner = ProvinceArray[id].controller = c;
        c->controlled_provinces.AddTail(uint32_t(id));
        c->owned_provinces.AddTail(uint32_t(id));
    }
    /** Province 1 the capital with a port on sea zone 2; 3 more land of the country. */
    void CoastalCountry()
    {
        Hold(1);
        Hold(3);
        ProvinceArray[2].terrain = TERRAIN_OCEAN;
        ProvinceArray[1].AddNeighbour(2);
        ProvinceArray[2].AddNeighbour(1);
        ProvinceArray[1].AddNeighbour(3);
        ProvinceArray[3].AddNeighbour(1);
        ProvinceArray[1].port_units = new CPortUnitHolder(2);
        Give(1, kBuildingNavalBase, 1.0f);
        c->capital = 1;
        c->stockpile[kResourceSupplies] = 10.0f;
        // Comes last because it works from the neighbours, terrain and holdings set above. A test
        // that adds land and relies on separate land masses must build the graph again.
        BuildProvinceGraph();
    }
    // Searches from the back, so the newest budget wins. With none sent it records a test failure
    // and returns a zeroed record, letting the caller carry on.
    CSent LastInvestment() const
    {
        for (auto it = Sent.rbegin(); it != Sent.rend(); ++it)
            if (it->type == _CKVEVT_REQUEST_INVESTMENT_CHANGE_)
                return *it;
        ADD_FAILURE() << "no investment change sent";
        return {};
    }

    CMiscBlocks savedMisc{};
    uint8_t savedRules[1] = {};
    bool savedStartup = false;
    qvtest::OwnGameClock clock;
    CCountry* c = nullptr;
    CAIProductionMinister* minister = nullptr;
    // Owns the fleets the tests create; TearDown deletes them, so a test must not.
    std::vector<CUnit*> units;
};

TEST_F(ProductionMinisterTest, BudgetSharesAndTicks)
{
    // send picks the path: true runs a whole Update and reads the shares from the event, false
    // calls ComputeBudgetShares directly and expects no event.
    struct Case {
        const char* what;
        float ic, dissent, stock, desired, critical, used, tradeIn, reinforceNeed;
        bool send;
        float expect[5];  // C, P, S, R, U; NaN: not checked
    };
    const float x = std::nanf("");
    // In each row with all five shares given they add up to 1. For IC 0 that is 0.2 + 0.75 + 0.05,
    // production taking what the others leave.
    const Case cases[] = {
        // IC 0 divides as 1: the reinforcement need 0.05 of one IC, not an infinite share.
        {"IC 0", 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.05f, false, {0.2f, 0.75f, 0.0f, 0.05f, 0.0f}},
        // Above ai3 x full (5 x 100) no supplies are made, whatever the need.
        {"stock above ai3 x full", 100.0f, 0.0f, 600.0f, 1000.0f, 10.0f, 30.0f, 0.0f, 0.0f, false,
         {0.2f, 0.8f, 0.0f, 0.0f, 0.0f}},
        // Below the desired stock, above the critical: (ai1 - ai1 / 2 x 50 / 100 + 1) x 10 / 100.
        {"below desired", 100.0f, 0.0f, 50.0f, 100.0f, 20.0f, 10.0f, 0.0f, 0.0f, false, {0.2f, x, 0.115f, 0.0f, 0.0f}},
        // Dissent 60: all not given to supplies, production, reinforcement and upgrades is consumer goods.
        {"dissent 60", 100.0f, 60.0f, 50.0f, 100.0f, 20.0f, 10.0f, 0.0f, 0.0f, true, {0.885f, 0.0f, 0.115f, 0.0f, 0.0f}},
        // Stocked enough with supplies coming in: the negative share goes out unchanged.
        {"negative supplies", 100.0f, 60.0f, 100.0f, 50.0f, 10.0f, 0.0f, 5.0f, 0.0f, true,
         {1.05f, 0.0f, -0.05f, 0.0f, 0.0f}},
        // Peace, stocked enough: the rest goes to supplies.
        {"rest to supplies", 100.0f, 0.0f, 100.0f, 50.0f, 10.0f, 10.0f, 0.0f, 0.0f, true, {0.2f, 0.0f, 0.8f, 0.0f, 0.0f}},
    };
    // Consumer goods need 0.2 of the IC at peace without a policy.
    ASSERT_FLOAT_EQ(c->GetConsumerGoodsDemand(), 0.2f);
    // Every input is set again for each row, so no case inherits from the one before, and clearing
    // Sent makes the count of 1 refer to this pass alone.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Sent.clear();
        c->ic = k.ic;
        c->dissent = k.dissent;
        c->stockpile[kResourceSupplies] = k.stock;
        c->SetLine(CCountry::kLineDesiredStockpile, kResourceSupplies, k.desired);
        c->SetLine(CCountry::kLineCriticalStockpile, kResourceSupplies, k.critical);
        c->SetLine(CCountry::kLineTradeIn, kResourceSupplies, k.tradeIn);
        c->unit_consumption[1][CCountry::kUsedByOwnTroops] = k.used;
        c->reinforce_ic_need = k.reinforceNeed;
        float got[5] = {};
        if (k.send) {
            minister->Update();
            ASSERT_EQ(CountSent(_CKVEVT_REQUEST_INVESTMENT_CHANGE_), 1);
            const CSent s = LastInvestment();
            float sum = 0.0f;
            for (int i = 0; i < 5; ++i) {
                got[i] = s.shares[i];
                sum += got[i];
            }
            // Holds with a negative share as well: 1.05 for consumer goods and -0.05 for supplies
            // still make 1.
            EXPECT_NEAR(sum, 1.0f, 1e-6f);
        } else {
            // The parameters run production, reinforcement, upgrade, consumer goods, supplies,
            // hence the indices 1, 3, 4, 0, 2 to store them in the order of expect.
            minister->ComputeBudgetShares(got[1], got[3], got[4], got[0], got[2]);
        }
        for (int i = 0; i < 5; ++i) {
            if (!std::isnan(k.expect[i])) {
                EXPECT_NEAR(got[i], k.expect[i], 1e-5f) << "share " << i;
            }
        }
    }

    // The tick: one or two days ahead with one draw, while the rule is on.
    plat::SeedRandom(7);
    // Takes the draw in advance; seeding again with 7 then gives OnTimer the same number. The
    // result is 1 or 2 days, so the tick must lie 24 or 48 hours ahead. An extra draw in OnTimer
    // before this one would break the match.
    const int expectedDays = plat::Random() % 2 + 1;
    plat::SeedRandom(7);
    minister->OnTimer(0);
    // Static because the lambda below captures nothing and could not reach an ordinary local. It
    // is cleared since a static keeps its contents if the test is repeated.
    static std::vector<int32_t> tickHours;
    tickHours.clear();
    Scheduler.ForEach([](CKVEvent* e) {
        if (e->GetType() == _CKVEVT_AI_TICK_)
            tickHours.push_back(e->GetStamp().TotalHours() - Today().TotalHours());
    });
    ASSERT_EQ(tickHours.size(), 1u);
    EXPECT_EQ(tickHours[0], 24 * expectedDays);
    // Drops the tick just found, so an empty scheduler further down proves that OnTimer added
    // nothing.
    Scheduler.DeleteAll();
    // With the rule off: no next tick and no pass; a delivered order still runs one.
    GameRuleSwitches[kRuleProduction] = 0;
    Sent.clear();
    minister->OnTimer(0);
    EXPECT_TRUE(Scheduler.IsAllEmpty());
    EXPECT_EQ(CountSent(_CKVEVT_REQUEST_INVESTMENT_CHANGE_), 0);
    minister->Update();
    EXPECT_EQ(CountSent(_CKVEVT_REQUEST_INVESTMENT_CHANGE_), 1);
}

TEST_F(ProductionMinisterTest, NewShipsGoToTheirFleetOrStayWithoutAPort)
{
    CoastalCountry();
    DivisionBaseTypes[25] = 25;
    DivisionBaseTypes[30] = 30;
    // The agents live on the stack, while the fleets they command last until TearDown. The link is
    // therefore cut with SetCommandingAgent(u, nullptr) before the test ends.
    CFleetAgent transportMinister(true), admiral(false);
    transportMinister.AssignNewId();
    admiral.AssignNewId();
    // Places a fleet in the port province 1 and enters it in two lists: the country's, and units,
    // which frees it later.
    auto fleet = [&](CAIAgent* agent) {
        auto* u = new CNavalUnit(c);
        u->AssignNewId();
        u->province = 1;
        u->controllerId = 1;
        units.push_back(u);
        c->units.AddTail(u);
        SetCommandingAgent(u, agent);
        return u;
    };
    CNavalUnit* admiralFleet = fleet(&admiral);
    CNavalUnit* transportFleet = fleet(&transportMinister);
    // Dated 1935, so the ship is not one of today and may leave the pool at once. The caller adds
    // it to the pool and deletes it.
    auto ship = [&](int32_t type) {
        auto* d = new CDivision;
        d->base_type = type;
        d->type = type;
        d->flags[kFlagNaval] = 1;
        d->date = CGameDate(0, 0, 0, 1935);
        d->AssignNewId();
        return d;
    };
    int32_t toTransport = 0, toAdmiral = 0;
    plat::SeedRandom(11);
    // A transport must go to the transport fleet every time, while a destroyer may join either. An
    // even choice over 200 rounds gives about 100 each with a spread of about 7, so the bound of
    // 70 leaves ample room, and the fixed seed makes the outcome repeatable.
    for (int32_t round = 0; round < 200; ++round) {
        CDivision* transport = ship(30);
        CDivision* destroyer = ship(25);
        c->division_pool.AddTail(transport);
        c->division_pool.AddTail(destroyer);
        Sent.clear();
        minister->DeployNewUnits();
        int32_t transportSeen = 0;
        for (const CSent& s : Sent) {
            if (s.type != _CKVEVT_ADD_DIVISION_)
                continue;
            if (s.b == transport->GetId()) {
                ++transportSeen;
                EXPECT_EQ(s.a, transportFleet->GetId());
            } else if (s.b == destroyer->GetId()) {
                (s.a == transportFleet->GetId() ? toTransport : toAdmiral)++;
            }
        }
        EXPECT_EQ(transportSeen, 1);
        // Takes each ship out of the pool and both fleets, wherever it ended up, before deleting
        // it. The next round then starts with an empty pool and fleets of the same size.
        for (CDivision* d : {transport, destroyer}) {
            c->division_pool.Remove(d);
            for (CUnit* u : {static_cast<CUnit*>(admiralFleet), static_cast<CUnit*>(transportFleet)})
                u->divisions.Remove(d);
            delete d;
        }
    }
    EXPECT_EQ(toTransport + toAdmiral, 200);
    EXPECT_GT(toTransport, 70);
    EXPECT_GT(toAdmiral, 70);

    // No fleet and no port: the ship stays in the pool and nothing is sent; a ship of today waits.
    for (CUnit* u : units) {
        c->units.Remove(u);
        SetCommandingAgent(u, nullptr);
    }
    delete ProvinceArray[1].port_units;
    // Must be null after the delete, because TearDown deletes port_units again for every province.
    ProvinceArray[1].port_units = nullptr;
    CDivision* waiting = ship(25);
    CDivision* fresh = ship(25);
    fresh->date = Today();
    c->division_pool.AddTail(waiting);
    c->division_pool.AddTail(fresh);
    Sent.clear();
    minister->DeployNewUnits();
    EXPECT_TRUE(Sent.empty());
    EXPECT_TRUE(c->division_pool.Contains(waiting));
    c->division_pool.Remove(waiting);
    c->division_pool.Remove(fresh);
    delete waiting;
    delete fresh;
}

TEST_F(ProductionMinisterTest, ConstructionOrdersWhatTheBudgetAndSettingsAllow)
{
    CoastalCountry();
    // Every building type gets the same plain figures, so the counts below follow from the IC and
    // the settings and not from differences in cost. Slot 0 is left out.
    for (int32_t t = 1; t < kBuildingSlotCount; ++t) {
        BuildingCosts.buildtime[t] = 90;
        BuildingCosts.cost[t] = 10.0f;
        BuildingCosts.manpower[t] = 1.0f;
        BuildingCosts.size[t] = 1.0f;
        c->allowed_buildings[t] = 1;
        c->building_factors[t][0] = c->building_factors[t][1] = 1.0f;
    }
    c->manpower = 1000.0f;
    c->ic = 40.0f;
    for (int32_t id = 4; id < 8; ++id)
        Hold(id);
    for (int32_t id : {1, 3, 4, 5, 6, 7}) {
        Give(id, kBuildingInfrastructure, 1.0f);
        c->core_provinces.AddTail(uint32_t(id));
    }
    CAIConstructionPrefs& prefs = c->ai_prefs.construction;
    prefs.max_factor = 2.0f;
    prefs.force_ic_until = 1940;
    // Adds up the counts, since one order may cover several buildings. The kind has to be compared
    // as well, because convoy orders use the same itemType field under kind 3.
    auto industryOrdered = [&] {
        int32_t n = 0;
        for (const CSent& s : Sent)
            if (s.type == _CKVEVT_START_DEVELOPMENT_ && s.kind == 2 && s.itemType == kBuildingIndustry)
                n += s.count;
        return n;
    };
    // IC 40 at an industry cost of 10 a day before force_ic_until: 4 wanted, one a province (k = 1)
    // of six candidates, with budget for eight.
    ASSERT_EQ(c->GetBuildingBuildCost(kBuildingIndustry), 10.0f);
    minister->PlanConstruction(1.0f);
    EXPECT_EQ(industryOrdered(), 4);

    // A build time of 0 orders nothing of that type and is reported once.
    Sent.clear();
    // Empties the queue so that orders from the previous pass cannot lower what the next one
    // wants.
    for (CLinkedListNode<CDevelopment*>* n = c->production_queue.head; n; n = n->next)
        delete n->value;
    c->production_queue.RemoveAll();
    BuildingCosts.buildtime[kBuildingIndustry] = 0;
    // Planned twice on purpose: the second pass meets the same zero build time and must not write
    // a second report.
    minister->PlanConstruction(1.0f);
    minister->PlanConstruction(1.0f);
    EXPECT_EQ(industryOrdered(), 0);
    const std::string log = qvtest::ReadFile("savedebug.txt");
    size_t reports = 0;
    // The colon is part of the search text, so types such as 10 or 12 are not counted as type 1.
    for (size_t at = log.find("type 1:"); at != std::string::npos; at = log.find("type 1:", at + 1))
        ++reports;
    EXPECT_EQ(reports, 1u) << log;
    BuildingCosts.buildtime[kBuildingIndustry] = 90;

    // A reactor at a province outside the map falls back to the capital; one running blocks a second.
    prefs.nuclear_reactor = 0;
    prefs.nuclear_reactor_prov = 9999;
    // Both years lie before 1936, which ends the push for industry and leaves the reactor as the
    // order to look for.
    prefs.force_ic_until = 1900;
    prefs.ic_end_year = 1900;
    Sent.clear();
    minister->PlanConstruction(1.0f);
    int32_t reactors = 0;
    for (const CSent& s : Sent)
        if (s.type == _CKVEVT_START_DEVELOPMENT_ && s.itemType == kBuildingNuclearReactor) {
            ++reactors;
            EXPECT_EQ(s.province, 1);
        }
    EXPECT_EQ(reactors, 1);
    // Put straight into the queue as a reactor under construction; TearDown frees it together with
    // the queue.
    auto* running = new CProvinceDevelopment;
    running->building_type = kBuildingNuclearReactor;
    running->location = 1;
    running->size = 1;
    c->production_queue.AddTail(running);
    Sent.clear();
    minister->PlanConstruction(1.0f);
    // Counts developments of every kind, so it also shows that no other building was ordered in
    // place of the reactor.
    EXPECT_EQ(CountSent(_CKVEVT_START_DEVELOPMENT_), 0);
}

TEST_F(ProductionMinisterTest, ConvoysForTheShortfallAndNoneOfAKindWithoutShips)
{
    CoastalCountry();
    // Province 5 has no neighbours, so it forms a land mass of its own once the graph is rebuilt.
    Hold(5);  // a second land mass: convoys have somewhere to go
    BuildProvinceGraph();
    ASSERT_GT(c->graph_nodes.GetCount(), 1);
    for (int32_t kind = 0; kind < 2; ++kind) {
        ConvoyCosts.size[kind] = 5;
        ConvoyCosts.buildtime[kind] = 30;
        ConvoyCosts.cost[kind] = 2.0f;
        ConvoyCosts.manpower[kind] = 1.0f;
        c->convoy_prod_mod[kind] = 1.0f;
    }
    c->division_type_factors[30][0] = c->division_type_factors[30][1] = 1.0f;
    c->division_type_factors[25][0] = c->division_type_factors[25][1] = 1.0f;
    c->ai_prefs.construction.max_factor = 1.0f;
    // Far above the 8 items expected, so the batch limit does not cut the order.
    c->ai_prefs.military.max_batch_peace = 1000;
    c->convoy_transport_need = 40;
    // Adds up convoy items, not single ships: 8 items of 5 ships cover the need of 40.
    auto ordered = [&](uint8_t kind) {
        int32_t ships = 0;
        for (const CSent& s : Sent)
            if (s.type == _CKVEVT_START_DEVELOPMENT_ && s.kind == 3 && s.itemType == kind)
                ships += s.count;
        return ships;
    };
    // 40 transports short at 5 a convoy item: 8 items; escorts a quarter of that.
    minister->PlanConstruction(1.0f);
    EXPECT_EQ(ordered(0), 8);
    EXPECT_EQ(ordered(1), 2);

    // Transports of 0 ships an item cannot be ordered, and say so once; the escorts go on.
    for (CLinkedListNode<CDevelopment*>* n = c->production_queue.head; n; n = n->next)
        delete n->value;
    c->production_queue.RemoveAll();
    // With 0 ships an item, no number of items could cover the 40 that are short.
    ConvoyCosts.size[0] = 0;
    Sent.clear();
    minister->PlanConstruction(1.0f);
    EXPECT_EQ(ordered(0), 0);
    // Still 2 although no transports were ordered, so the escort figure follows from the need and
    // not from the transports actually placed.
    EXPECT_EQ(ordered(1), 2);
    // Clears the queue so the last pass faces the same shortfall as before. Sent is left alone,
    // since only the log is read from here on.
    for (CLinkedListNode<CDevelopment*>* n = c->production_queue.head; n; n = n->next)
        delete n->value;
    c->production_queue.RemoveAll();
    minister->PlanConstruction(1.0f);
    const std::string log = qvtest::ReadFile("savedebug.txt");
    size_t reports = 0;
    for (size_t at = log.find("convoy of kind 0"); at != std::string::npos; at = log.find("convoy of kind 0", at + 1))
        ++reports;
    EXPECT_EQ(reports, 1u) << log;
}

}  // namespace
