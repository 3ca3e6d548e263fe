// Production items put into the queue and delivered: divisions to units and the pool, brigades,
// buildings and convoy ships; refused start and create orders change nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/TestProvinces.h"

#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/ConvoyCosts.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "map/Building.h"
#include "map/Province.h"
#include "units/Development.h"
#include "units/Division.h"
#include "units/DivisionModel.h"
#include "units/Unit.h"

namespace {

// The payload of a start order as plain values; the defaults make a valid order for one division
// of type 1. Designated initializers must name members in declaration order, so moving a field
// here breaks calls below.
struct CItemStart {
    // 0 orders divisions, 1 brigades, 2 buildings, 3 convoy ships; type is read accordingly, while
    // a brigade order takes its type from extra.
    uint32_t kind = 0;
    uint8_t type = 1;
    uint8_t extra = 0;
    uint16_t province = 0;
    const char* name = "Series";
    uint8_t model = 0;
    uint8_t size = 1;
    // A negative value means that the first unit of a division series is under way with that many
    // days left.
    int32_t days = 10;
    // A negative value asks for the head of the queue, which only a computer-led country gets; the
    // item keeps the amount without the sign.
    float cost = 2.0f;
    float manpower = 1.0f;
    uint32_t item = 500;
};

// Calls the country's event handlers directly with hand-packed events, then looks at the queue,
// the pools, the provinces and the registry. The handlers answer 3 for refused orders as well as
// for accepted ones, so the return value alone proves nothing.
class ProductionItemEventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetObjectRegistries(CObjectId(), 0);
        GameConstants = CGameConstants();
        // With a floor of 0.75 and a step of 0.25, a series takes 1 + 0.75 + 0.75 and so on of the
        // single time: three units of 100 days make 250.
        GameConstants.economy.value[7] = 0.75f;
        GameConstants.economy.value[8] = 0.25f;
        GameConstants.economy.value[79] = 0.01f;
        GameConstants.economy.value[80] = 0.02f;
        provinces = qvtest::InstallTestProvinces(6);
        DivisionTypeCount = 31;
        BrigadeTypeCount = 5;
        // Type 1 has models 0 to 3, so 3 is the latest one and 9 does not exist.
        for (int32_t m = 0; m < 4; ++m)
            AddModel(DivisionModels[1], 1, 100);
        AddModel(DivisionModels[25], 25, 10);
        AddModel(BrigadeModels[2], 2, 10);
        BuildingCosts = CBuildingCostTables();
        for (int32_t k = 1; k < kBuildingSlotCount; ++k) {
            BuildingCosts.buildtime[k] = 10;
            BuildingCosts.size[k] = 1.0f;
        }
        ConvoyCosts = CConvoyCostTables();
        // Ships per delivery: one delivery of an escort item adds 5 to the escort pool.
        ConvoyCosts.size[0] = 10;
        ConvoyCosts.size[1] = 5;
        ConvoyCosts.buildtime[0] = ConvoyCosts.buildtime[1] = 10;
        Make(true);
    }
    void TearDown() override
    {
        CountryControllerKind[1] = 0;
        // The country's building orders leave their provinces' lists: it goes before the map.
        delete CountryTable[1];
        // Make deletes whatever the table holds, so a pointer left here would be freed twice.
        CountryTable[1] = nullptr;
        qvtest::RemoveTestWorld(provinces, 6);
        GameConstants = CGameConstants();
        BuildingCosts = CBuildingCostTables();
        ConvoyCosts = CConvoyCostTables();
        ClearUnitDatabase();
    }
    // Replaces country 1 with a new one that knows the four division models and one brigade model.
    // Pointers to the old country are dead afterwards; a null entry is fine, as deleting null does
    // nothing.
    void Make(bool computer)
    {
        delete CountryTable[1];
        CountryTable[1] = new CCountry(1);
        CountryControllerKind[1] = computer ? 0 : 1;
        c = CountryTable[1];
        c->manpower = 100.0f;
        for (int32_t m = 0; m < 4; ++m)
            c->AddDivisionModel(1, m);
        c->AddBrigadeModel(2, 0);
        c->allowed_divisions[1] = 1;
    }
    static CDivisionModel* AddModel(CLinkedList<CDivisionModel*>& list, int32_t type, int32_t days)
    {
        auto* m = new LandDivision;
        m->type = type;
        m->build_time = days;
        list.AddTail(m);
        return m;
    }
    static CDivisionModel* Model(uint32_t type, int32_t model) { return GlobalData.GetDivisionModel(type, model); }
    // Writes the fields at the byte offsets the handler reads, so both must change together. The
    // name, 64 bytes from offset 34, ends right before the model at 98.
    int32_t Start(const CItemStart& s)
    {
        CKVEvent122 e(_CKVEVT_START_DEVELOPMENT_, c->GetId());
        e.SetId(14, c->GetId());
        e.SetId(20, CObjectId(kDynamicKind(), s.item));
        e.SetU8(26, s.type);
        e.SetU8(27, s.extra);
        e.SetU16(32, s.province);
        e.SetText(34, 64, s.name);
        e.SetU8(98, s.model);
        e.SetU8(104, s.size);
        e.SetI32(106, s.days);
        e.SetF32(110, s.cost);
        e.SetF32(114, s.manpower);
        e.SetU32(118, s.kind);
        return c->OnStartDevelopment(&e);
    }
    // One packer for the three delivery events. object is the id that a new division gets or, for
    // a brigade deployed on the map, the division that receives it; unit is the id of the unit
    // that takes a division.
    int32_t Deploy(uint16_t type, uint32_t item, uint32_t object, uint32_t unit = 0, uint32_t province = 1)
    {
        CKVEvent42C e(type, c->GetId());
        e.SetId(14, c->GetId());
        e.SetId(20, CObjectId(kDynamicKind(), item));
        e.SetId(26, CObjectId(kDynamicKind(), object));
        if (unit)
            e.SetId(32, CObjectId(kDynamicKind(), unit));
        e.SetU32(38, province);
        if (type == _CKVEVT_DEPLOY_DEVELOPMENT_)
            return c->OnDeployDevelopment(&e);
        if (type == _CKVEVT_DEPLOY_TO_POOL_)
            return c->OnDeployToPool(&e);
        return c->OnDeployToConvoys(&e);
    }
    static uint16_t kDynamicKind() { return kKindDynamicBase; }
    // Null when the id is free or belongs to something that is not a production item. Look the
    // item up again after a delivery, because the last one of a series removes it.
    CDevelopment* Item(uint32_t id) { return dynamic_cast<CDevelopment*>(FindDynamicObject(CObjectId(kDynamicKind(), id))); }
    CProvince* provinces = nullptr;
    CCountry* c = nullptr;
};

TEST_F(ProductionItemEventsTest, BuildingOrdersBySlowingInfrastructure)
{
    struct Case {
        uint8_t type;
        float infrastructure;
        int32_t days, first;
    };
    // The time is multiplied by 1 / (10 x infrastructure) + 0.9, held at 1.9 at most and not
    // applied from 1.0 up. At 0.5 that is 1 / 5 + 0.9 = 1.1, which turns the ordered 100 days into
    // 110 and the table's 10 days for the first building into 11.
    const Case cases[] = {
        {1, 0.5f, 110, 11},   // 1 / 5 + 0.9
        {1, 0.1f, 190, 19},   // at most 1.9 times
        {3, 0.0f, 190, 19},
        {1, 1.0f, 100, 10},   // 1.0 or more: not slowed
        {6, 0.0f, 100, 10},   // air bases are not slowed
        {4, 0.0f, 100, 10},   // nor anti-aircraft
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(int(k.type) * 100 + int(k.infrastructure * 10));
        TearDown();
        SetUp();
        auto* infra = new CBuilding(kBuildingInfrastructure);
        infra->current_size = k.infrastructure;
        provinces[2].SetBuilding(infra);
        EXPECT_EQ(3, Start({.kind = 2, .type = k.type, .province = 2, .days = 100}));
        CDevelopment* item = Item(500);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(k.days, item->days);
        EXPECT_EQ(k.first, item->days_for_first);
        EXPECT_TRUE(provinces[2].developments.Contains(item));
        EXPECT_FLOAT_EQ(99.0f, c->manpower);
    }
}

TEST_F(ProductionItemEventsTest, StartOrders)
{
    // A second order of the same building for the province joins the first.
    ASSERT_EQ(3, Start({.kind = 2, .type = 3, .province = 2, .size = 2, .days = 10, .manpower = 1.0f}));
    // Copied before the second order, which moves the item's date.
    const CGameDate date = Item(500)->date;
    EXPECT_EQ(3, Start({.kind = 2, .type = 3, .province = 2, .size = 3, .days = 10, .manpower = 1.0f, .item = 501}));
    EXPECT_EQ(nullptr, Item(501));
    EXPECT_EQ(5, Item(500)->size);
    // The time is worked out anew for all five buildings: 10 x (1 + 4 x 0.75) = 40 days.
    EXPECT_EQ(c->GetBuildingBuildTime(3, 5), Item(500)->days);
    CGameDate later = date;
    later.AddDays(19);  // 10 days slowed by 1.9
    EXPECT_EQ(later.TotalHours(), Item(500)->date.TotalHours());
    EXPECT_FLOAT_EQ(99.0f, c->manpower);  // none taken for the joined order
    EXPECT_EQ(1, c->production_queue.GetCount());
    // Beyond the building's maximum: nothing changes.
    EXPECT_EQ(3, Start({.kind = 2, .type = 3, .province = 2, .size = 6, .item = 502}));
    // The order is dropped whole, not cut down to what still fits.
    EXPECT_EQ(5, Item(500)->size);

    // A division whose first unit is under way: 100 days one, 250 the series of three.
    ASSERT_EQ(3, Start({.kind = 0, .type = 1, .size = 3, .days = -30, .item = 510}));
    // With 30 days left, 70 of the first 100 are done: progress is 70 / 100 = 0.7, and the series
    // still needs 250 - 70 = 180 days.
    CDevelopment* d = Item(510);
    EXPECT_EQ(100, d->days_for_first);
    EXPECT_EQ(180, d->days);
    EXPECT_FLOAT_EQ(0.7f, d->total_progress);

    // Missing manpower queues the item halted.
    c->manpower = 0.5f;
    ASSERT_EQ(3, Start({.kind = 3, .type = 1, .manpower = 1.0f, .item = 511}));
    EXPECT_EQ(1, Item(511)->halted);
    EXPECT_FLOAT_EQ(0.5f, c->manpower);
}

TEST_F(ProductionItemEventsTest, NegativeCostGoesToTheHeadOnlyForTheComputer)
{
    // Controller kind 0 decides on every machine, not the host's computer opponent.
    for (bool computer : {false, true}) {
        SCOPED_TRACE(computer);
        TearDown();
        SetUp();
        // SetUp has made a computer-led country, so the human one needs a second Make.
        Make(computer);
        ASSERT_EQ(3, Start({.kind = 3, .type = 0, .item = 520}));
        ASSERT_EQ(3, Start({.kind = 3, .type = 0, .cost = -3.0f, .item = 521}));
        CDevelopment* item = Item(521);
        EXPECT_FLOAT_EQ(3.0f, item->cost);
        EXPECT_EQ(0, item->unitcost);
        // Item 520 was queued first; 521 passes it only where the computer leads.
        EXPECT_EQ(computer ? item : Item(520), c->production_queue.head->value);
    }
}

TEST_F(ProductionItemEventsTest, BadStartAndCreatePayloadsChangeNothing)
{
    const CItemStart bad[] = {
        {.kind = 4},                          // kind outside 0..3
        {.kind = 0, .type = 200},             // type outside the unit database
        {.kind = 0, .type = 1, .model = 9},   // a model the type does not have
        {.kind = 0, .type = 1, .model = 0x90},
        {.kind = 1, .extra = 0},              // a brigade of no type
        {.kind = 2, .type = 11, .province = 2},
        {.kind = 2, .type = 3, .province = 6},  // off the map
        {.kind = 3, .type = 2},
        {.kind = 0, .type = 1, .size = 0},    // a series that never ends
    };
    // The rows share one world: each refusal has to leave id 500 free for the next, and the queue
    // and manpower are checked once at the end.
    for (const CItemStart& s : bad) {
        EXPECT_EQ(3, Start(s));
        EXPECT_EQ(nullptr, Item(500));
    }
    EXPECT_EQ(0, c->production_queue.GetCount());
    EXPECT_FLOAT_EQ(100.0f, c->manpower);
    // The latest-model marker is taken.
    EXPECT_EQ(3, Start({.kind = 0, .type = 1, .model = 0xFF}));
    EXPECT_EQ(3, static_cast<CDivisionDevelopment*>(Item(500))->division_model);

    struct Create {
        uint8_t type, brigade, model;
    };
    // In turn: an unknown division type, a missing model, neither division nor brigade, a brigade
    // alone with a missing model, and an unknown brigade type.
    const Create creates[] = {{200, 0, 0}, {1, 0, 9}, {140, 0, 0}, {140, 2, 7}, {1, 150, 0}};
    for (const Create& k : creates) {
        CKVEvent88 e(_CKVEVT_CREATE_DIVISION_, c->GetId());
        e.SetId(14, CObjectId(kDynamicKind(), 600));
        e.SetU8(20, k.type);
        e.SetU8(21, k.brigade);
        e.SetU8(22, k.model);
        EXPECT_EQ(3, c->OnCreateDivision(&e));
        EXPECT_EQ(nullptr, FindDynamicObject(CObjectId(kDynamicKind(), 600)));
    }
    EXPECT_EQ(0, c->division_pool.GetCount());
    // A good one: named, at the strength cap, in the pool.
    c->strength_cap[1] = 80.0f;
    CKVEvent88 e(_CKVEVT_CREATE_DIVISION_, c->GetId());
    e.SetId(14, CObjectId(kDynamicKind(), 600));
    e.SetU8(20, 1);
    e.SetU8(22, 2);
    EXPECT_EQ(3, c->OnCreateDivision(&e));
    ASSERT_EQ(1, c->division_pool.GetCount());
    CDivision* d = c->division_pool.head->value;
    EXPECT_FALSE(d->name.empty());
    EXPECT_EQ(2, d->model);
    EXPECT_FLOAT_EQ(80.0f, d->strength);
    EXPECT_FLOAT_EQ(80.0f, d->max_strength);
}

// The steps run in one world, so the escort pool adds up from one to the next: 5, 10 and at last
// 20. Each step uses its own item id.
TEST_F(ProductionItemEventsTest, Deliveries)
{
    // A convoy item of size 2: the first delivery keeps it, the second removes it.
    ASSERT_EQ(3, Start({.kind = 3, .type = 1, .size = 2, .item = 530}));
    Item(530)->state = 2;
    EXPECT_EQ(3, Deploy(_CKVEVT_DEPLOY_DEVELOPMENT_, 530, 0));
    EXPECT_FLOAT_EQ(5.0f, c->escort_pool);
    ASSERT_NE(nullptr, Item(530));
    EXPECT_EQ(3, Deploy(_CKVEVT_DEPLOY_DEVELOPMENT_, 530, 0));
    EXPECT_EQ(nullptr, Item(530));
    EXPECT_FLOAT_EQ(10.0f, c->escort_pool);

    // A building at its maximum: nothing added, the location cleared, done kept.
    ASSERT_EQ(3, Start({.kind = 2, .type = 5, .province = 2, .size = 2, .item = 531}));
    auto* infra = new CBuilding(kBuildingInfrastructure);
    infra->size = 1.0f;
    provinces[2].SetBuilding(infra);
    EXPECT_EQ(3, Deploy(_CKVEVT_DEPLOY_DEVELOPMENT_, 531, 0, 0, 2));
    // done stays at 0, so the building that found no room does not count as delivered, and the
    // item waits without a province.
    EXPECT_EQ(0u, Item(531)->location);
    EXPECT_EQ(0, Item(531)->done);
    EXPECT_FALSE(provinces[2].developments.Contains(Item(531)));
    // A new building in an empty slot.
    ASSERT_EQ(3, Start({.kind = 2, .type = 6, .province = 3, .item = 532}));
    Item(532)->state = 1;
    EXPECT_EQ(3, Deploy(_CKVEVT_DEPLOY_DEVELOPMENT_, 532, 0, 0, 3));
    EXPECT_TRUE(provinces[3].buildings[6]->IsAirBase());
    EXPECT_FLOAT_EQ(1.0f, provinces[3].buildings[6]->size);
    EXPECT_EQ(nullptr, Item(532));

    // A division delivered into a new unit at the province.
    ASSERT_EQ(3, Start({.kind = 0, .type = 1, .name = "First", .item = 533}));
    // 700 becomes the division and 701 the new unit; 701 then serves as the taken id in the checks
    // that follow.
    EXPECT_EQ(3, Deploy(_CKVEVT_DEPLOY_DEVELOPMENT_, 533, 700, 701, 4));
    auto* unit = dynamic_cast<CUnit*>(FindDynamicObject(CObjectId(kDynamicKind(), 701)));
    ASSERT_NE(nullptr, unit);
    ASSERT_EQ(1, unit->divisions.GetCount());
    EXPECT_EQ("First", unit->divisions.head->value->name);
    EXPECT_EQ(nullptr, Item(533));
    // A delivery under a taken division id, or into a new unit under a taken id, makes nothing.
    ASSERT_EQ(3, Start({.kind = 0, .type = 1, .name = "Second", .size = 2, .item = 538}));
    // Id 701 belongs to the unit, so neither a second object under it nor unit 702 may come up.
    EXPECT_EQ(3, Deploy(_CKVEVT_DEPLOY_DEVELOPMENT_, 538, 701, 702, 4));
    // Here the division's id 703 is free, but the unit's is taken by the item itself. Both ids
    // have to be tested before anything is made, or division 703 would be left behind without a
    // unit.
    EXPECT_EQ(3, Deploy(_CKVEVT_DEPLOY_DEVELOPMENT_, 538, 703, 538, 4));
    EXPECT_EQ(3, Deploy(_CKVEVT_DEPLOY_TO_POOL_, 538, 701));
    EXPECT_EQ(0, Item(538)->done);
    EXPECT_EQ(nullptr, FindDynamicObject(CObjectId(kDynamicKind(), 702)));
    EXPECT_EQ(nullptr, FindDynamicObject(CObjectId(kDynamicKind(), 703)));
    EXPECT_TRUE(c->division_pool.IsEmpty());
    // A brigade whose division is gone changes nothing.
    ASSERT_EQ(3, Start({.kind = 1, .extra = 2, .item = 534}));
    EXPECT_EQ(3, Deploy(_CKVEVT_DEPLOY_DEVELOPMENT_, 534, 999));
    EXPECT_EQ(0, Item(534)->done);

    // To the pool: a one-character division name is generated, a brigade keeps its name.
    ASSERT_EQ(3, Start({.kind = 0, .type = 1, .name = "X", .item = 535}));
    EXPECT_EQ(3, Deploy(_CKVEVT_DEPLOY_TO_POOL_, 535, 710));
    ASSERT_EQ(3, Start({.kind = 1, .extra = 2, .name = "Guns", .item = 536}));
    EXPECT_EQ(3, Deploy(_CKVEVT_DEPLOY_TO_POOL_, 536, 711));
    ASSERT_EQ(2, c->division_pool.GetCount());
    EXPECT_NE("X", c->division_pool.head->value->name);
    EXPECT_FALSE(c->division_pool.head->value->name.empty());
    EXPECT_EQ("Guns", c->division_pool.tail->value->name);
    EXPECT_TRUE(c->division_pool.tail->value->IsStandAloneBrigade());

    // A destroyer series sent to the convoys: exactly 10 escorts.
    ASSERT_EQ(3, Start({.kind = 0, .type = 25, .size = 4, .item = 537}));
    // The whole series of four ends with this one order, and the escorts depend neither on its
    // size nor on the 5 in the convoy table: 10 + 10 = 20.
    EXPECT_EQ(3, Deploy(_CKVEVT_DEPLOY_TO_CONVOYS_, 537, 0));
    EXPECT_FLOAT_EQ(20.0f, c->escort_pool);
    EXPECT_EQ(nullptr, Item(537));
}

TEST_F(ProductionItemEventsTest, SeriesFollowsTheUpgradeChain)
{
    struct Case {
        const char* what;
        int32_t target0, target1;  // upgrade models of models 0 and 1, -1 none
        int32_t model;
        float gearing;
    };
    // From model 0 the chain goes to 1 and 2, and 2 is given no target, so the type's latest model
    // 3 follows. In the cycle 0 to 1 to 0 the walk stops on model 1 when it meets its start again.
    // The changes cost the gearing bonus 0.03 in the first case and 0.01 in the second.
    const Case cases[] = {
        {"two steps, then the latest", 1, 2, 3, 0.47f},
        {"a cycle ends at the pair met again", 1, 0, 1, 0.49f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TearDown();
        SetUp();
        Model(1, 0)->upgrade_target_type = 1;
        Model(1, 0)->upgrade_target_model = k.target0;
        Model(1, 1)->upgrade_target_type = 1;
        Model(1, 1)->upgrade_target_model = k.target1;
        ASSERT_EQ(3, Start({.kind = 0, .type = 1, .size = 3, .item = 540}));
        auto* item = static_cast<CDivisionDevelopment*>(Item(540));
        item->upgrade = 1;
        item->gearing_bonus = 0.5f;
        // Only the first of three is delivered, so the item stays in the queue and its model can
        // move on for the rest.
        EXPECT_EQ(3, Deploy(_CKVEVT_DEPLOY_TO_POOL_, 540, 720));
        EXPECT_EQ(k.model, item->division_model);
        EXPECT_NEAR(k.gearing, item->gearing_bonus, 1e-6);
    }
    // The bonus never goes below 0.
    Model(1, 0)->upgrade_target_model = 1;
    // This continues in the world of the last case, where the target types are already set; the
    // new target turns the cycle back into a chain.
    Model(1, 1)->upgrade_target_model = 2;
    ASSERT_EQ(3, Start({.kind = 0, .type = 1, .size = 3, .item = 541}));
    Item(541)->upgrade = 1;
    Item(541)->gearing_bonus = 0.02f;
    EXPECT_EQ(3, Deploy(_CKVEVT_DEPLOY_TO_POOL_, 541, 721));
    // The chain costs 0.03 as in the first case, and 0.02 - 0.03 is held at exactly 0.
    EXPECT_EQ(0.0f, Item(541)->gearing_bonus);
}

}  // namespace
