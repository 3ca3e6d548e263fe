// Passage, land connection, building orders and where production and pool divisions may be placed.
#include <gtest/gtest.h>

#include <functional>

#include "country/CountryFixture.h"
#include "country/diplomacy/Alliance.h"
#include "country/CountryTable.h"
#include "country/war/RevoltDefinition.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "map/Building.h"
#include "map/ProvinceGraph.h"
#include "map/TerrainTypes.h"
#include "units/Development.h"
#include "units/Division.h"

namespace {

// Slots in the country table. SetUp creates countries for the first three only; kAus stays without
// one, so that a test can ask about a slot not in play.
constexpr uint32_t kGer = 3, kFra = 5, kIta = 7, kAus = 9;
// Division types that SetUp maps to themselves in DivisionBaseTypes, so that type and base type
// are the same number in these tests.
constexpr int32_t kInfantry = 2, kFighter = 12, kCruiser = 25;

// 1 2 | 3 | 4 in a row: Germany's capital 1 and 2, France's 3 between them and Germany's 4; 5 a sea zone by 1.
class DeploymentRules : public qvtest::CountryFixture {
protected:
    void SetUp() override
    {
        qvtest::CountryFixture::SetUp();
        // Both tables are globals that the tests change, so whole copies are taken before the
        // first change and put back in TearDown.
        savedConstants = GameConstants;
        savedCosts = BuildingCosts;
        ger = Make(kGer);
        fra = Make(kFra);
        ita = Make(kIta);
        MakeProvinces(6);
        for (int32_t id : {1, 2, 4})
            Hold(id, ger);
        Hold(3, fra);
        // Province 5 becomes sea before the graph is built. It has no holder and touches only
        // province 1.
        ProvinceArray[5].terrain = TERRAIN_OCEAN;
        Link(1, 2);
        Link(2, 3);
        Link(3, 4);
        Link(1, 5);
        ger->capital = 1;
        fra->capital = 3;
        ger->stockpile[kResourceSupplies] = 10.0f;
        fra->stockpile[kResourceSupplies] = 10.0f;
        // Comes after the terrain and the links are in place. The tests later change access,
        // alliances and controllers, but not the links, so the graph is built just once.
        BuildProvinceGraph();
        for (int t = 1; t < kBuildingSlotCount; ++t) {
            ger->allowed_buildings[t] = 1;
            // With a size of 1 for each building the sums are easy to follow: a fort of 9 and one
            // new order make 10, the most that fits.
            BuildingCosts.size[t] = 1.0f;
        }
        for (int32_t t : {kInfantry, kFighter, kCruiser})
            DivisionBaseTypes[t] = t;
    }
    void TearDown() override
    {
        DestroyProvinceGraph();
        for (int32_t id = 1; id < 6; ++id)
            for (CBuilding*& b : ProvinceArray[id].buildings)
                if (b != &EmptyBuilding) {
                    // EmptyBuilding is one shared object that stands in each unused slot, so it
                    // must not be deleted. The slot is taken by reference so that it can be
                    // pointed back at it.
                    delete b;
                    b = &EmptyBuilding;
                }
        // The queue's orders must come from new, since they are deleted here. The loop moves on
        // through the list node, which outlives the order it holds; the nodes go afterwards.
        for (CLinkedListNode<CDevelopment*>* n = ger->production_queue.head; n; n = n->next)
            delete n->value;
        ger->production_queue.RemoveAll();
        // These entries are set back to a fixed value, not to a saved copy, so a type added in
        // SetUp has to be added here too.
        for (int32_t t : {kInfantry, kFighter, kCruiser})
            DivisionBaseTypes[t] = 140;
        BuildingCosts = savedCosts;
        GameConstants = savedConstants;
        qvtest::CountryFixture::TearDown();
    }
    // Keeps both sides in step: the province points at its country, and the country lists the
    // province as controlled and as owned.
    static void Hold(int32_t id, CCountry* c)
    {
        ProvinceArray[id].owner = ProvinceArray[id].controller = c;
        c->controlled_provinces.AddTail(uint32_t(id));
        c->owned_provinces.AddTail(uint32_t(id));
    }
    static void Link(int32_t a, int32_t b)
    {
        // A neighbour is entered on one side only, so a link needs both calls.
        ProvinceArray[a].AddNeighbour(b);
        ProvinceArray[b].AddNeighbour(a);
    }
    static void Give(int32_t province, int32_t type, float size)
    {
        CBuilding*& slot = ProvinceArray[province].buildings[type];
        // A new building is made only while the slot still holds the shared empty one; writing a
        // size into that would change every empty slot. A second call for the same slot just
        // overwrites the size, as when a fort goes from 9.5 to 10.
        if (slot == &EmptyBuilding)
            slot = CreateBuilding(type);
        slot->size = slot->current_size = size;
    }
    // The order belongs to Germany's queue from here on and is deleted in TearDown. The pointer is
    // returned so that a test can still mark it ready.
    CProvinceDevelopment* QueueBuilding(int32_t type, uint32_t province, int32_t quantity)
    {
        auto* order = new CProvinceDevelopment;
        order->building_type = type;
        order->location = province;
        order->quantity = quantity;
        ger->production_queue.AddTail(order);
        return order;
    }

public:
    CGameConstants savedConstants;
    CBuildingCostTables savedCosts;
    CCountry* ger = nullptr;
    CCountry* fra = nullptr;
    CCountry* ita = nullptr;
};

TEST_F(DeploymentRules, VariantsAndPassageFollowRegularIdsAccessAlliancesAndPuppets)
{
    // Variants of one regular country, never of itself.
    ita->regular_id = kGer;
    // Italy's regular id is 3, Germany's slot. The link is stored on Italy's side only but has to
    // hold when asked from either side.
    EXPECT_TRUE(ger->SharesMasterWith(kIta));
    EXPECT_TRUE(ita->SharesMasterWith(kGer));
    fra->regular_id = kGer;
    EXPECT_TRUE(ita->SharesMasterWith(kFra));  // both variants of Germany
    EXPECT_FALSE(ger->SharesMasterWith(kGer));
    fra->regular_id = 0;
    // Italy still points at Germany, but France no longer does, so the two have no regular country
    // in common.
    EXPECT_FALSE(ita->SharesMasterWith(kFra));
    ita->regular_id = 0;
    RevoltDefinitions[kAus].regular_id = kGer;  // a slot not in play answers by its definition
    EXPECT_TRUE(ger->SharesMasterWith(kAus));
    RevoltDefinitions[kAus].regular_id = 0;

    const CProvince* french = &ProvinceArray[3];
    // Declared outside the loop because the last case leaves both countries pointing at it. They
    // are released after the loop, before it goes out of scope.
    CAlliance pact;
    struct Case {
        const char* what;
        std::function<void()> change;
        bool passes;
    };
    const Case cases[] = {
        {"a neutral province", [] {}, false},
        {"with military access", [this] { ger->GetDiplomacy()->GetRelation(kFra)->military_access = 1; }, true},
        {"a puppet's", [this] { fra->GetDiplomacy()->puppet_master = kGer; }, true},
        {"an ally's in one alliance", [this, &pact] { ger->SetAlliance(&pact), fra->SetAlliance(&pact); }, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each reason for passage is withdrawn before the next one is set, so a case passes on its
        // own reason alone.
        ger->GetDiplomacy()->GetRelation(kFra)->military_access = 0;
        fra->GetDiplomacy()->puppet_master = 0;
        ger->SetAlliance(nullptr), fra->SetAlliance(nullptr);
        k.change();
        EXPECT_EQ(k.passes, ger->CanTraverseProvince(french, 0));
        // The way from 1 to 4 runs 1, 2, 3, 4 and has no detour, so the connection stands or falls
        // with the passage through French province 3.
        EXPECT_EQ(k.passes, ger->IsConnectedByLand(&ProvinceArray[1], &ProvinceArray[4]));
    }
    ger->SetAlliance(nullptr), fra->SetAlliance(nullptr);
    EXPECT_TRUE(ger->CanTraverseProvince(&ProvinceArray[5], 0));  // open sea
    EXPECT_TRUE(ger->IsConnectedByLand(&ProvinceArray[1], &ProvinceArray[2]));
    EXPECT_FALSE(ger->IsConnectedByLand(&ProvinceArray[1], &ProvinceArray[0]));  // no graph node
}

TEST_F(DeploymentRules, QueuedOrdersCountAgainstTheSizeAndReactorLimits)
{
    Give(2, kBuildingLandFort, 9.0f);
    // The fort of 9 and one more make 10, which fits. With an order for 1 already queued it would
    // be 9 + 1 + 1 = 11, and the same question gets a no.
    EXPECT_TRUE(ger->CanBuildBuilding(kBuildingLandFort, 2));
    QueueBuilding(kBuildingLandFort, 2, 1);
    EXPECT_FALSE(ger->CanBuildBuilding(kBuildingLandFort, 2));  // 9 once, not twice
    EXPECT_TRUE(ger->CanBuildBuilding(kBuildingLandFort, 1));   // another province's order does not count
    ger->max_reactor_size = 2;
    EXPECT_TRUE(ger->CanBuildBuilding(kBuildingNuclearReactor, 1));
    // A single order with quantity 2 uses up the whole limit of 2: it is the quantity that counts,
    // not the number of orders.
    QueueBuilding(kBuildingNuclearReactor, 1, 2);
    EXPECT_FALSE(ger->CanBuildBuilding(kBuildingNuclearReactor, 1));
    EXPECT_FALSE(ger->CanBuildBuilding(kBuildingNuclearReactor, 0));
}

TEST_F(DeploymentRules, ItemsGoWhereTheirKindAllows)
{
    // The items stay on the stack and out of the queue, because CanDeployItemAt judges the item it
    // is handed.
    CDivisionDevelopment infantry, fighter, cruiser;
    infantry.division_type = kInfantry;
    fighter.division_type = kFighter;
    cruiser.division_type = kCruiser;
    CBrigadeDevelopment brigade;
    CProvinceDevelopment industry, fort, reactor;
    industry.building_type = kBuildingIndustry;
    fort.building_type = kBuildingLandFort;
    reactor.building_type = kBuildingNuclearReactor;
    Give(2, kBuildingAirBase, 1.0f);
    Give(2, kBuildingInfrastructure, 0.5f);
    Give(1, kBuildingInfrastructure, 0.2f);
    Give(1, kBuildingLandFort, 9.5f);
    Give(2, kBuildingLandFort, 9.0f);
    Give(4, kBuildingNuclearReactor, 1.0f);
    ProvinceArray[4].controller = fra;  // owned, not controlled

    struct Case {
        const char* what;
        // A pointer to the base type: the method itself finds out which kind of item it has and
        // applies that kind's rules.
        const CDevelopment* item;
        int32_t province;
        bool allow;
        bool placed;
    };
    const Case cases[] = {
        {"a division at home", &infantry, 2, false, true},
        {"province 0", &infantry, 0, false, false},
        {"a province controlled by another", &infantry, 3, false, false},
        {"a fighter without an air base", &fighter, 1, false, false},
        {"a fighter at an air base", &fighter, 2, false, true},
        {"a cruiser without a naval base", &cruiser, 2, false, false},
        {"a brigade without the allow flag", &brigade, 2, false, false},
        {"a brigade with it", &brigade, 2, true, true},
        {"industry at infrastructure 0.2", &industry, 1, false, false},
        {"industry at infrastructure 0.5", &industry, 2, false, true},
        {"a fort of 9.5 (room 0.5)", &fort, 1, false, true},
        {"a reactor where none stands once one runs elsewhere", &reactor, 2, false, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.placed, ger->CanDeployItemAt(k.item, k.province, k.allow)) << k.what;
    // Province 4 goes back to Germany, and the fort in province 1 grows from 9.5 to the full 10.
    // The room of 0.5 was still enough for a fort; a room of 0 is not.
    ProvinceArray[4].controller = ger;
    Give(1, kBuildingLandFort, 10.0f);
    EXPECT_FALSE(ger->CanDeployItemAt(&fort, 1, false));  // no room left
}

TEST_F(DeploymentRules, PoolDivisionsNeedAReachableProvinceAndTheirBases)
{
    Give(2, kBuildingAirBase, 1.0f);
    CDivision infantry, fighter, cruiser;
    infantry.type = infantry.base_type = kInfantry;
    fighter.type = fighter.base_type = kFighter;
    cruiser.type = cruiser.base_type = kCruiser;
    struct Case {
        const char* what;
        CDivision* division;
        int32_t province;
        // Run just before the check, after the state the cases share has been reset, so no case
        // sees what another one changed.
        std::function<void()> change;
        bool placed;
    };
    const Case cases[] = {
        {"infantry at home", &infantry, 2, [] {}, true},
        {"in transit", &infantry, 2, [&] { infantry.in_transit = 1; }, false},
        {"a sea zone", &infantry, 5, [] {}, false},
        {"a neutral province", &infantry, 3, [] {}, false},
        {"cut off from the capital", &infantry, 4, [] {}, false},
        {"an enemy's province with access", &infantry, 3,
         [this] {
             // Access by itself would open the province to passage, so it is granted here to show
             // that war comes first. Only France's side of the relation says at war, and that is
             // enough for a refusal.
             ger->GetDiplomacy()->GetRelation(kFra)->military_access = 1;
             fra->GetDiplomacy()->GetRelation(kGer)->at_war = 1;
         },
         false},
        {"a fighter without an air base", &fighter, 1, [] {}, false},
        {"a fighter at an air base", &fighter, 2, [] {}, true},
        {"a cruiser without a harbour", &cruiser, 1, [] {}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        infantry.in_transit = 0;
        ger->GetDiplomacy()->GetRelation(kFra)->military_access = 0;
        ger->GetDiplomacy()->GetRelation(kFra)->at_war = 0;
        fra->GetDiplomacy()->GetRelation(kGer)->at_war = 0;
        k.change();
        EXPECT_EQ(k.placed, ger->CanDeployDivisionAt(k.division, k.province, nullptr));
    }
    // A target the country cannot pass is forgotten.
    infantry.redeploy_target = 3;
    ger->CanDeployDivisionAt(&infantry, 2, nullptr);
    EXPECT_EQ(0, infantry.redeploy_target);

    // A lone brigade goes into a unit's division, never on its own.
    CDivision brigade;
    // The flag makes this a brigade without a division of its own. With no unit given it is
    // refused, even in province 2, where infantry may go.
    brigade.flags[kFlagStandAlone] = 1;
    EXPECT_FALSE(ger->CanDeployDivisionAt(&brigade, 2, nullptr));

    // The pool and the queue: waiting divisions and ready parts count, convoys and buildings not.
    EXPECT_FALSE(ger->HasItemsToDeploy());
    auto* waiting = new CDivision;
    // In transit, the division is in the pool but not yet waiting to be placed, so the pool counts
    // as empty for this question.
    waiting->in_transit = 1;
    ger->division_pool.AddTail(waiting);
    EXPECT_FALSE(ger->HasItemsToDeploy());
    auto* convoy = new CConvoyDevelopment;
    convoy->ready = 3;
    ger->production_queue.AddTail(convoy);
    // Convoy and fort are both ready, so the no that follows is due to their kind and not to a
    // missing ready part.
    QueueBuilding(kBuildingLandFort, 2, 1)->ready = 1;
    EXPECT_FALSE(ger->HasItemsToDeploy());
    auto* division = new CDivisionDevelopment;
    division->ready = 1;
    ger->production_queue.AddTail(division);
    EXPECT_TRUE(ger->HasItemsToDeploy());
    // With the queued division no longer ready, the next yes can come only from the one in the
    // pool, which has now arrived.
    division->ready = 0;
    waiting->in_transit = 0;
    EXPECT_TRUE(ger->HasItemsToDeploy());
    // Emptying the pool frees only its nodes, so the division is deleted by hand. The queued
    // orders are left to TearDown.
    ger->division_pool.RemoveAll();
    delete waiting;
}

}  // namespace
