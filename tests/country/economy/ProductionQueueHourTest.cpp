// The production queue's hour in one walk against its two plain walks, one after the other.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "../CountryFixture.h"
#include "core/ObjectRegistry.h"
#include "country/CountryTable.h"
#include "database/MiscConstants.h"
#include "units/Development.h"
#include "units/DivisionModel.h"

namespace {

// The last two stand for the edges of what a queue can hold: an item of the base class alone,
// which is none of the four known kinds, and a node that holds null.
enum class Kind { kDivision, kBrigade, kBuilding, kConvoy, kPlain, kNull };

struct Order {
    Kind kind;
    // Division, brigade, building or convoy type, depending on kind; the other two kinds ignore
    // it.
    uint32_t type;
    uint8_t halted;
    float progress;
    int32_t days;
    float cost;
    uint8_t unitcost;
    bool removed;
};

// Floats are compared by their bits, because the one walk has to give exactly the results of the
// two; a difference in the last place would slip through a comparison with tolerance.
uint32_t Bits(float v)
{
    uint32_t b = 0;
    std::memcpy(&b, &v, sizeof(b));
    return b;
}

// Returns a new item that the caller owns, or null for kNull. removed is left to Fill.
CDevelopment* MakeOrder(const Order& o, CCountry* owner)
{
    CDevelopment* order = nullptr;
    switch (o.kind) {
    case Kind::kDivision: {
        auto* d = new CDivisionDevelopment("division");
        d->division_type = o.type;
        order = d;
        break;
    }
    case Kind::kBrigade: {
        auto* b = new CBrigadeDevelopment;
        b->brigade_type = o.type;
        order = b;
        break;
    }
    case Kind::kBuilding: {
        auto* b = new CProvinceDevelopment;
        b->building_type = int32_t(o.type);
        order = b;
        break;
    }
    case Kind::kConvoy: {
        auto* c = new CConvoyDevelopment;
        c->convoy_kind = o.type;
        order = c;
        break;
    }
    case Kind::kPlain: order = new CDevelopment("plain"); break;
    case Kind::kNull: return nullptr;
    }
    order->owner = owner;
    order->halted = o.halted;
    order->total_progress = o.progress;
    order->days_for_first = o.days;
    order->cost = o.cost;
    order->unitcost = o.unitcost;
    return order;
}

// Builds two countries with equal figures and queues, runs the two separate walks on plain and the
// single walk on fused, and compares what each leaves in the stock and the items.
class ProductionQueueHour : public qvtest::CountryFixture {
protected:
    void SetUp() override
    {
        CountryFixture::SetUp();
        ResetObjectRegistries(CObjectId(), 0);
        GameConstants = CGameConstants();
        MakeProvinces(3);
    }
    void TearDown() override
    {
        // Comes first, while the world the countries were built in still stands.
        Drop();
        GameConstants = CGameConstants();
        CountryFixture::TearDown();
    }
    // Frees the queued items itself and empties the queue before the country goes, so the country
    // is not deleted with freed items in its list. The pointers end up null, so a second call
    // finds no country to free.
    void Drop()
    {
        for (CCountry* c : {plain, fused})
            if (c) {
                for (auto* n = c->production_queue.head; n; n = n->next)
                    delete n->value;
                c->production_queue.RemoveAll();
                CountryTable[c->GetIndex()] = nullptr;
                delete c;
            }
        CountryList.RemoveAll();
        plain = fused = nullptr;
    }
    // Two countries alike: the capital's own stock, the types' supplies, days and costs.
    CCountry* Twin(uint32_t id, int32_t controller, float supplies)
    {
        CountryControllerKind[id] = controller;
        CCountry* c = Make(id);
        c->capital = 1;
        c->stockpile[kResourceSupplies] = supplies;
        // The country's own records of the types the queue builds (the fixture loads no types).
        for (uint32_t t : {0u, 3u, 7u, 9u, 12u, 25u, 30u}) {
            if (!c->division_type_modifiers[t])
                c->division_type_modifiers[t] = new LandDivision;
            if (CDivisionModel* m = c->division_type_modifiers[t]) {
                // Remainders give the types different figures: type 25 gets 0.05 x 4 + 0.3 = 0.5
                // supplies, 40 + 3 = 43 days and a cost of 1.0.
                m->supply_consumption = 0.05f * float(t % 7) + 0.3f;
                m->build_time = int32_t(40 + t % 11);
                m->cost = 0.25f * float(t % 5) + 1.0f;
            }
        }
        return c;
    }
    static void Fill(CCountry* c, const std::vector<Order>& orders)
    {
        for (const Order& o : orders) {
            c->production_queue.AddTail(MakeOrder(o, c));
            // Marks the item just added; this needs an order that is not kNull.
            if (o.removed)
                c->production_queue.tail->removed = 1;
        }
    }
    void ExpectAlike(const char* when)
    {
        SCOPED_TRACE(when);
        EXPECT_EQ(Bits(plain->stockpile[kResourceSupplies]), Bits(fused->stockpile[kResourceSupplies]));
        auto* a = plain->production_queue.head;
        auto* b = fused->production_queue.head;
        for (int32_t i = 0; a && b; a = a->next, b = b->next, ++i) {
            SCOPED_TRACE(i);
            // Both nodes have to be null or neither, since the lines below read both items. A
            // failing ASSERT leaves only this helper, not the test.
            ASSERT_EQ(a->value == nullptr, b->value == nullptr);
            if (!a->value)
                continue;
            EXPECT_EQ(a->value->days_for_first, b->value->days_for_first);
            EXPECT_EQ(Bits(a->value->cost), Bits(b->value->cost));
        }
        // One pointer left over means that the queues differ in length.
        EXPECT_EQ(a == nullptr, b == nullptr);
    }
    void Hour()
    {
        CCountry::SupplyRoute routeA, routeB;
        // The counter is static, so each side's share is a difference: if plain takes it from 100
        // to 106 and fused on to 112, both made 6 draws.
        const uint64_t before = CCountry::supplyThresholdDraws;
        plain->DrawProductionQueueSupplies(plain->GetCapitalProvince(), routeA);
        plain->RefreshProductionCosts();
        const uint64_t plainDraws = CCountry::supplyThresholdDraws - before;
        fused->RunProductionQueueHour(fused->GetCapitalProvince(), routeB);
        EXPECT_EQ(CCountry::supplyThresholdDraws - before - plainDraws, plainDraws);
    }
    CCountry* plain = nullptr;
    CCountry* fused = nullptr;
};

// Divisions under way, halted or not begun, of land and sea; every other kind, an unknown one, an
// empty node and a removed one; figures above and below the refreshed ones; a stock that runs
// dry part of the way down the queue, so that the draws' order decides who is fed.
TEST_F(ProductionQueueHour, OneWalkLeavesWhatTheTwoWalksLeave)
{
    const std::vector<Order> queue = {
        {Kind::kDivision, 0, 0, 0.5f, 5000, 5000.0f, 1, false},
        {Kind::kDivision, 25, 0, 0.1f, 1, 0.5f, 0, false},
        {Kind::kDivision, 3, 1, 0.7f, 5000, 5000.0f, 1, false},
        {Kind::kDivision, 9, 0, 0.0f, 5000, 5000.0f, 1, false},
        {Kind::kBrigade, 2, 0, 0.4f, 5000, 5000.0f, 1, false},
        {Kind::kNull, 0, 0, 0.0f, 0, 0.0f, 0, false},
        {Kind::kBuilding, 1, 0, 0.2f, 5000, 5000.0f, 1, false},
        {Kind::kBuilding, 4, 0, 0.2f, 2, 0.25f, 1, false},
        {Kind::kConvoy, 1, 0, 0.3f, 5000, 5000.0f, 0, false},
        {Kind::kPlain, 0, 0, 0.3f, 5000, 50000.0f, 1, false},
        {Kind::kDivision, 30, 0, 0.9f, 5000, 5000.0f, 1, true},
        {Kind::kDivision, 12, 0, 0.9f, 5000, 5000.0f, 1, false},
        {Kind::kDivision, 30, 0, 0.6f, 3, 0.1f, 1, false},
    };
    struct Case {
        const char* what;
        int32_t controller;
        float supplies;
    };
    const Case cases[] = {
        {"computer-led, plenty", kControllerComputer, 1000.0f},
        {"computer-led, runs dry", kControllerComputer, 0.07f},
        {"player's, plenty", kControllerLocalHuman, 1000.0f},
        {"player's, runs dry", kControllerLocalHuman, 0.05f},
        {"computer-led, none", kControllerComputer, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plain = Twin(1, c.controller, c.supplies);
        fused = Twin(2, c.controller, c.supplies);
        Fill(plain, queue);
        Fill(fused, queue);
        Hour();
        ExpectAlike("first hour");
        // Walks that did nothing at all would also agree; this makes sure that supplies were drawn
        // wherever there were any.
        if (c.supplies > 0.0f)
            EXPECT_LT(fused->stockpile[kResourceSupplies], c.supplies) << "the draws took nothing";
        Hour();
        ExpectAlike("same queue again");
        // A new order, one gone and one moved to the head between the hours: the walk takes the
        // queue afresh.
        for (CCountry* x : {plain, fused}) {
            // Type 7 is not in the first queue but already has its record from Twin.
            x->production_queue.AddTail(MakeOrder({Kind::kDivision, 7, 0, 0.8f, 9000, 9000.0f, 1, false}, x));
            // The second item, division type 25, is taken out of the list before it is freed.
            CDevelopment* gone = x->production_queue.head->next->value;
            x->production_queue.Remove(gone);
            delete gone;
            // The tail is the type 7 order added above, so the newest order becomes the head.
            CDevelopment* moved = x->production_queue.tail->value;
            x->production_queue.Remove(moved);
            x->production_queue.AddHead(moved);
            // Gives the countries whose stock ran dry something to draw again.
            x->stockpile[kResourceSupplies] += 0.04f;
        }
        Hour();
        ExpectAlike("after the queue changed");
        // The type's supplies and costs change with nothing in the queue changed: read afresh.
        for (CCountry* x : {plain, fused})
            if (CDivisionModel* m = x->division_type_modifiers[0]) {
                // Type 0 goes from 0.3 supplies, a cost of 1.0 and 40 days to 2.0, 0.5 and 3. Each
                // country has a record of its own, so both have to change alike.
                m->supply_consumption = 2.0f;
                m->cost = 0.5f;
                m->build_time = 3;
            }
        Hour();
        ExpectAlike("after the type's figures changed");
        // The next case makes countries 1 and 2 again, so these must be gone by then.
        Drop();
    }
}

}  // namespace
