// The convoy tasks: which supply and resource convoys a country asks for, which it cancels, and how
// the pool ships are shared out among its convoys.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "country/automation/AutomationOptions.h"
#include "database/MiscConstants.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "map/Convoy.h"
#include "map/MapScriptFixture.h"
#include "map/PortUnitHolder.h"

namespace {

// A flat copy of the fields the tests compare, so no record points back into an event. What a to d
// mean depends on the type.
struct Sent {
    uint16_t type;
    CObjectId convoy;
    uint32_t a, b, c, d;  // 135: from, to, from country, to country; the others: the count
    uint8_t supply;
};

// Requests are seen in two places: those waiting in the scheduler are gathered here on demand,
// while routed ones are noted below as they pass. Both are globals because the callbacks are free
// functions with no access to the fixture.
std::vector<Sent> gAcQueued;
std::vector<Sent> gAcRouted;

// Decodes an event by byte offsets. The convoy's id is at 14 in both layouts; a creation request
// carries its provinces, supply flag and countries from 28 on, and the others are read as one
// count at 20. A further event type needs its layout checked here first.
Sent Describe(const CKVEvent& e)
{
    Sent s{e.GetType(), e.GetId(14), 0, 0, 0, 0, 0};
    if (s.type == _CKVEVT_CREATE_CONVOY_) {
        s.a = e.GetU32(28);
        s.b = e.GetU32(32);
        s.c = e.GetU32(38);
        s.d = e.GetU32(42);
        s.supply = e.GetU8(36);
    } else {
        s.a = e.GetU32(20);
    }
    return s;
}
void AcNoteQueued(CKVEvent* e)
{
    // Path requests are skipped before Describe would read them as if they carried a count.
    if (e->GetType() != _CKVEVT_CONVOY_REQ_PATH_)
        gAcQueued.push_back(Describe(*e));
}
void AcNoteRouted(const CKVEvent& e) { gAcRouted.push_back(Describe(e)); }

// Answers IsAI with true whatever else is set. The convoy tasks are run on such countries, and the
// last test uses a plain CCountry for contrast.
struct AcAICountry : CCountry {
    using CCountry::CCountry;
    bool IsAI() const override { return true; }
};

// Builds a small map with a mainland, an island and a computer country. Tests add land, ports and
// needs, build the province graph, run one convoy task and then read the requests with Queued or
// Routed.
class AutoConvoysTest : public qvtest::MapScriptFixture {
protected:
    // Mainland 1 - 2 (capital 1, port on sea 10), an island 3 (port on sea 11), and 4, 5, 6 for the
    // rows that need more land. Country 5 is the computer country under test.
    void SetUp() override
    {
        MapScriptFixture::SetUp();
        savedConstants_ = GameConstants;
        MakeProvinces(20);
        Sea(10);
        Sea(11);
        Link(10, 11, kConnectionNormal);
        me = Ai(5);
        Hold(1, me);
        Hold(2, me);
        Hold(3, me);
        Link(1, 2);
        me->capital = 1;
        Port(1, 10);
        Port(3, 11);
        GameConstants.economy.value[58] = 50.0f;
        GameConstants.economy.value[59] = 10.0f;
        GameConstants.economy.value[85] = 1.0f;
        GlobalData.misc.economy[58] = 50.0f;
        GlobalData.misc.economy[59] = 10.0f;
        GlobalData.misc.economy[85] = -1.0f;  // the convoys' own depot rule off
        gAcQueued.clear();
        gAcRouted.clear();
        RouteObserver = AcNoteRouted;
    }
    void TearDown() override
    {
        // The observer is a global hook; clearing it first keeps the rest of the teardown, and
        // later tests, from adding to the list.
        RouteObserver = nullptr;
        ClearAutomationOptions();
        // Table and size describe one matrix and must be cleared together.
        NavalDistanceTable.clear();
        NavalDistanceSize = 0;
        GameConstants = savedConstants_;
        MapScriptFixture::TearDown();
    }
    // Makes a computer country and enters it under its index in both global tables, so that
    // lookups by number find it.
    CCountry* Ai(uint32_t index)
    {
        CCountry* c = new AcAICountry(index);
        CountryTable[index] = c;
        CountryControllerKind[index] = kControllerComputer;
        return c;
    }
    void Port(int32_t id, int32_t seaZone)
    {
        P(id).port_units = new CPortUnitHolder(seaZone);
        P(id).sea_zone = seaZone;
        P(id).coastal = 1;
    }
    /** Naval distances from one province to others, by their order in `ids`. */
    void Distances(const std::vector<int32_t>& ids, int32_t from, const std::vector<float>& row)
    {
        NavalDistanceSize = static_cast<int32_t>(ids.size());
        // The table is square and stored row by row: the distance from entry i to entry j is at i
        // * n + j. With ids 1, 3, 5, 6 and from 3, the row fills places 4 to 7, and 3 to 6 is at
        // 7. All other rows, the way back included, stay 0, and `row` must not be longer than
        // `ids`.
        NavalDistanceTable.assign(ids.size() * ids.size(), 0.0f);
        for (size_t i = 0; i < ids.size(); ++i)
            P(ids[i]).naval_index = static_cast<int32_t>(i);
        for (size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == from)
                for (size_t j = 0; j < row.size(); ++j)
                    NavalDistanceTable[i * ids.size() + j] = row[j];
    }
    // Adds a convoy with a direct two-province path to the end of the country's list, so the order
    // of calls is the list order. A test that needs the list clean for its next row must remove
    // the convoy and delete it.
    CConvoy* Convoy(int32_t from, int32_t to, bool supply)
    {
        auto* c = new CConvoy(me);
        // The counter runs on through the whole test, so convoys of different rows do not share an
        // id.
        c->SetId(CObjectId(4712, static_cast<uint32_t>(++numbers_)));
        CLinkedList<int32_t> ids;
        ids.AddTail(from);
        ids.AddTail(to);
        c->SetPath(ids);
        c->start_province = from;
        c->end_province = to;
        if (supply)
            c->MakeSupplyConvoy();
        me->convoys.AddTail(c);
        return c;
    }
    // Model 0 leaves both switches off, 1 sets the first and 2 sets both.
    static void Model(int32_t value)
    {
        GameConstants.economy.on[84] = value >= 1 ? 1 : 0;
        GameConstants.economy.on2[84] = value == 2 ? 1 : 0;
    }
    // Reads the scheduler afresh at each call but takes nothing out of it, so a test must call
    // DeleteAll to stop older requests from being counted again.
    std::vector<Sent> Queued(uint16_t type)
    {
        gAcQueued.clear();
        Scheduler.ForEach(AcNoteQueued);
        std::vector<Sent> out;
        for (const Sent& s : gAcQueued)
            if (s.type == type)
                out.push_back(s);
        return out;
    }
    // Filters everything noted so far in order of arrival; the list grows until a test clears it.
    std::vector<Sent> Routed(uint16_t type) const
    {
        std::vector<Sent> out;
        for (const Sent& s : gAcRouted)
            if (s.type == type)
                out.push_back(s);
        return out;
    }

    CCountry* me = nullptr;
    CGameConstants savedConstants_;
    int numbers_ = 0;
};

TEST_F(AutoConvoysTest, SupplyConvoysUnderTheNodeAndTheComponentModel)
{
    // 5 is the country's, joined to its mainland only through its ally's 6; the island 3 and 5 need supplies.
    CCountry* ally = Ai(6);
    Ally({me, ally});
    Hold(5, me);
    Hold(6, ally);
    Link(2, 6);
    Link(6, 5);
    Port(5, 10);
    Port(6, 10);
    P(3).supplies_need = 2.0f;
    P(5).supplies_need = 2.0f;
    // From the island: 1 at 50, 5 at 30, the ally's 6 at 20.
    Distances({1, 3, 5, 6}, 3, {50.0f, 0.0f, 30.0f, 20.0f});
    // The graph is built after the holdings, links and alliance are in place, since the models
    // tell mainland from overseas by it.
    BuildProvinceGraph();

    struct Row {
        int32_t model;
        std::vector<std::pair<uint32_t, uint32_t>> convoys;  // from, to
    };
    // Under model 0 the way through the ally's 6 does not count, so 5 is overseas like the island.
    // Under model 1 it does: 5 needs no convoy and its port, at 30, beats the capital's at 50.
    // Under model 2 the ally's port at 20 is nearer still.
    const Row rows[] = {
        {0, {{1, 3}, {1, 5}}},  // a mainland node not the capital's is overseas
        {1, {{5, 3}}},          // the nearest own port of the capital's component
        {2, {{6, 3}}},          // the ally's nearer port counts too
    };
    for (const Row& r : rows) {
        Model(r.model);
        Scheduler.DeleteAll();
        me->AutoSupplyConvoys();
        const std::vector<Sent> made = Queued(_CKVEVT_CREATE_CONVOY_);
        ASSERT_EQ(made.size(), r.convoys.size()) << "model " << r.model;
        for (size_t i = 0; i < made.size(); ++i) {
            EXPECT_EQ(made[i].a, r.convoys[i].first) << "model " << r.model;
            EXPECT_EQ(made[i].b, r.convoys[i].second) << "model " << r.model;
            EXPECT_EQ(made[i].supply, 1) << "model " << r.model;
            // Both countries are 5 in every row, even when the convoy starts from the ally's port
            // 6.
            EXPECT_EQ(made[i].c, 5u);
            EXPECT_EQ(made[i].d, 5u);
            EXPECT_FALSE(made[i].convoy.IsNull());
        }
        if (made.size() == 2) {
            // Two convoys asked for in one run must get different ids, or later requests could not
            // tell them apart.
            EXPECT_NE(made[0].convoy, made[1].convoy);
        }
    }
}

TEST_F(AutoConvoysTest, SupplyConvoyCasesAndEqualHomePorts)
{
    Port(2, 10);  // two home ports, equally far from the island
    BuildProvinceGraph();
    struct Row {
        const char* what;
        int32_t model;
        float need;
        bool existing;
        size_t made;
    };
    const Row rows[] = {
        {"a need, no convoy: one from the first of two equal ports", 0, 2.0f, false, 1},
        {"the same under the component model", 1, 2.0f, false, 1},
        {"nothing needed", 1, 0.0f, false, 0},
        {"its own supply convoy is there", 1, 2.0f, true, 0},
    };
    for (const Row& r : rows) {
        Model(r.model);
        P(3).supplies_need = r.need;
        CConvoy* there = r.existing ? Convoy(1, 3, true) : nullptr;
        Scheduler.DeleteAll();
        me->AutoSupplyConvoys();
        const std::vector<Sent> made = Queued(_CKVEVT_CREATE_CONVOY_);
        ASSERT_EQ(made.size(), r.made) << r.what;
        if (!made.empty()) {
            // Ports 1 and 2 tie, so the lower one, met first, has to win under both models.
            EXPECT_EQ(made[0].a, 1u) << r.what;
        }
        if (there) {
            // The convoy leaves the list before it is deleted, so no dangling pointer stays behind
            // and the next row starts without one.
            me->convoys.Remove(there);
            delete there;
        }
    }

    // One node and no convoys: neither creation task asks for anything.
    CCountry* solo = Ai(7);
    // This country has a need and a resource of its own, but everything lies in its capital's
    // province, so there is nowhere to ship to or from.
    Hold(4, solo);
    solo->capital = 4;
    Port(4, 10);
    P(4).supplies_need = 3.0f;
    P(4).base_metal = 3.0f;
    // The graph built above does not know the new holding and is made again.
    DestroyProvinceGraph();
    BuildProvinceGraph();
    Scheduler.DeleteAll();
    solo->AutoSupplyConvoys();
    solo->AutoResourceConvoys();
    EXPECT_TRUE(Queued(_CKVEVT_CREATE_CONVOY_).empty());
}

TEST_F(AutoConvoysTest, SupplyConvoysEndWhenTheNeedEndsAndInvalidOnesGo)
{
    BuildProvinceGraph();
    for (int32_t model : {0, 1}) {
        Model(model);
        CConvoy* c = Convoy(1, 3, true);
        // Half a unit is still a need, so the convoy must stay.
        P(3).supplies_need = 0.5f;
        Scheduler.DeleteAll();
        me->AutoSupplyConvoys();
        EXPECT_TRUE(Queued(_CKVEVT_CONVOY_CANCEL_).empty()) << model;

        // Supplies and oil both keep a trace above zero, yet the convoy is cancelled: the task
        // does not wait for a need of exactly 0.
        P(3).supplies_need = 0.000005f;
        P(3).oil_need = 0.000009f;
        me->AutoSupplyConvoys();
        const std::vector<Sent> cancels = Queued(_CKVEVT_CONVOY_CANCEL_);
        ASSERT_EQ(cancels.size(), 1u) << model;
        EXPECT_EQ(cancels[0].convoy, c->GetId());
        EXPECT_EQ(cancels[0].a, 0u);
        P(3).oil_need = 0.0f;

        // The island falls to an enemy: the convoy there is no longer valid.
        Scheduler.DeleteAll();
        // Run once while the island is still held, to show that the cancel further down comes from
        // the change of controller alone.
        me->CancelInvalidConvoys();
        EXPECT_TRUE(Queued(_CKVEVT_CONVOY_CANCEL_).empty()) << model;
        CCountry* enemy = Ai(8);
        War(me, enemy);
        P(3).controller = enemy;
        me->CancelInvalidConvoys();
        ASSERT_EQ(Queued(_CKVEVT_CONVOY_CANCEL_).size(), 1u) << model;
        // Control goes back before the enemy is deleted, so the province does not point at a dead
        // country. The war entry and its summary flag are then cleared so the second model starts
        // at peace.
        P(3).controller = me;
        delete CountryTable[8];
        CountryTable[8] = nullptr;
        me->diplomacy->relations[8].at_war = 0;
        me->diplomacy->UpdateAtWarFlag();
        me->convoys.Remove(c);
        delete c;
    }
}

TEST_F(AutoConvoysTest, ResourceConvoysFromOverseasAndFromPuppets)
{
    Model(1);
    // The puppet 9 holds the port 8 across the sea; the puppet 10 holds 12, which borders the mainland.
    CCountry* far = Ai(9);
    CCountry* near = Ai(10);
    far->diplomacy->puppet_master = 5;
    near->diplomacy->puppet_master = 5;
    Hold(8, far);
    Hold(12, near);
    far->capital = 8;
    near->capital = 12;
    Port(8, 11);
    Port(12, 10);
    // Province 12 makes oil just like 8, so the lack of a convoy from it can only come from this
    // land link.
    Link(12, 2);
    P(8).base_oil = 1.0f;
    P(12).base_oil = 1.0f;
    BuildProvinceGraph();

    struct Row {
        const char* what;
        float metal;
        bool stock;
        float pool;
        bool existing;
        std::vector<std::pair<uint32_t, uint32_t>> convoys;  // from, to
    };
    // Port 8 appears in every row because the puppet's oil does not change; only the island's
    // convoy depends on the row. The expected order also says that own provinces come before
    // puppets'.
    const Row rows[] = {
        {"the island's metal", 2.0f, false, 0.0f, false, {{3, 1}, {8, 1}}},
        {"nothing made and no stock rule", 0.0f, false, 0.0f, false, {{8, 1}}},
        {"a supply pool over its reserve", 0.0f, true, 1.0f, false, {{3, 1}, {8, 1}}},
        {"its own resource convoy leaves already", 2.0f, false, 0.0f, true, {{8, 1}}},
    };
    for (const Row& r : rows) {
        P(3).base_metal = r.metal;
        P(3).supply_pool = r.pool;
        GameConstants.economy.on[85] = r.stock ? 1 : 0;
        CConvoy* there = r.existing ? Convoy(3, 1, false) : nullptr;
        Scheduler.DeleteAll();
        me->AutoResourceConvoys();
        const std::vector<Sent> made = Queued(_CKVEVT_CREATE_CONVOY_);
        ASSERT_EQ(made.size(), r.convoys.size()) << r.what;
        for (size_t i = 0; i < made.size(); ++i) {
            EXPECT_EQ(made[i].a, r.convoys[i].first) << r.what;
            EXPECT_EQ(made[i].b, r.convoys[i].second) << r.what;
            EXPECT_EQ(made[i].supply, 0) << r.what;
            // A convoy from the puppet's port carries the puppet as its from country, while the
            // goods go to 5 in all cases.
            EXPECT_EQ(made[i].c, made[i].a == 8 ? 9u : 5u) << r.what;
            EXPECT_EQ(made[i].d, 5u) << r.what;
        }
        if (there) {
            me->convoys.Remove(there);
            delete there;
        }
    }
}

TEST_F(AutoConvoysTest, UrgencyOrdersTheTransports)
{
    // Islands 4, 6 and 7 send metal home; their convoys wait in list order 4, 6, 7 with no ships.
    for (int32_t island : {4, 6, 7}) {
        Hold(island, me);
        Port(island, 11);
    }
    BuildProvinceGraph();
    // With the stock under this mark urgency is a tenth of the metal made, so 1000 gives 100, 500
    // gives 50 and 5 gives 0.5.
    me->stock_mark_low[kResourceMetal] = 10.0f;
    me->stock_mark_high[kResourceMetal] = 20.0f;
    struct Row {
        const char* what;
        float metal4, metal6, metal7;  // urgency 0.1 x metal while the stock is below its mark
        int32_t give4, give6, give7;
    };
    // In the first row 6 reaches 100 and jumps ahead of 4, taking 4 ships and leaving 2. At 99.9
    // it queues behind 4 and the shares swap. In the last row 4 and 6, at 1 and 0.5, are low, so 7
    // with an urgency of 2 takes all 4 ships.
    const Row rows[] = {
        {"exactly 100 goes to the front", 500.0f, 1000.0f, 5.0f, 2, 4, 0},
        {"just under 100 goes to the back", 500.0f, 999.0f, 5.0f, 4, 2, 0},
        {"exactly 1 is low, served last", 10.0f, 5.0f, 20.0f, 0, 0, 4},
    };
    for (const Row& r : rows) {
        P(4).base_metal = r.metal4;
        P(6).base_metal = r.metal6;
        P(7).base_metal = r.metal7;
        CConvoy* c4 = Convoy(4, 1, false);
        CConvoy* c6 = Convoy(6, 1, false);
        CConvoy* c7 = Convoy(7, 1, false);
        // 6.9 counts as 6 ships and 4.9 as 4; rounding up would hand out a ship that is not there.
        me->transport_pool = r.metal6 < 10.0f ? 4.9f : 6.9f;  // read truncated
        gAcRouted.clear();
        me->BalanceConvoyShips();
        // Adds up the requests for one convoy, so the result holds even if its ships are granted
        // in several portions.
        auto given = [&](const CConvoy* c) {
            int32_t n = 0;
            for (const Sent& s : Routed(_CKVEVT_ADD_TRANSPORTS_))
                if (s.convoy == c->GetId())
                    n += static_cast<int32_t>(s.a);
            return n;
        };
        EXPECT_EQ(given(c4), r.give4) << r.what;
        EXPECT_EQ(given(c6), r.give6) << r.what;
        EXPECT_EQ(given(c7), r.give7) << r.what;
        // The need covers what all three convoys want, including those that got nothing.
        EXPECT_EQ(me->convoy_transport_need, c4->transports_wanted + c6->transports_wanted + c7->transports_wanted)
            << r.what;
        EXPECT_TRUE(Routed(_CKVEVT_ADD_ESCORTS_).empty()) << "nothing wanted, nothing given: " << r.what;
        for (CConvoy* c : {c4, c6, c7}) {
            me->convoys.Remove(c);
            delete c;
        }
    }
}

TEST_F(AutoConvoysTest, LowConvoysGiveWayAndIdleOnesGiveUp)
{
    Hold(4, me);
    Port(4, 11);
    BuildProvinceGraph();
    me->stock_mark_low[kResourceMetal] = 10.0f;
    // Urgency is 0.1 x 10 = 1, the upper edge of low, so this convoy may be stripped for a more
    // urgent one.
    P(4).base_metal = 10.0f;  // urgency exactly 1: the low list
    P(3).supplies_need = 5.0f;  // the island's supply convoy is short
    CConvoy* supply = Convoy(1, 3, true);
    CConvoy* low = Convoy(4, 1, false);
    CConvoy* idle = Convoy(2, 1, false);
    CLinkedList<int32_t> one;  // no route: idle
    one.AddTail(2);
    // Replaces the two-province path made by the helper with a single province, which leaves no
    // way to sail.
    idle->SetPath(one);
    low->transports = 5;
    low->escorts = 2;   // never lost ships: hit long ago, so it gives them up
    idle->transports = 3;
    idle->escorts = 1;
    me->BalanceConvoyShips();

    const std::vector<Sent> removed = Routed(_CKVEVT_REM_TRANSPORTS_);
    // The idle convoy is stripped first, though it stands last in the list.
    ASSERT_EQ(removed.size(), 2u);
    EXPECT_EQ(removed[0].convoy, idle->GetId());
    EXPECT_EQ(removed[0].a, 3u);
    EXPECT_EQ(removed[1].convoy, low->GetId());
    EXPECT_EQ(removed[1].a, 5u) << "a deficit takes all a low convoy holds";
    const std::vector<Sent> escorts = Routed(_CKVEVT_REM_ESCORTS_);
    ASSERT_EQ(escorts.size(), 2u);
    EXPECT_EQ(escorts[0].convoy, idle->GetId());
    EXPECT_EQ(escorts[1].convoy, low->GetId());
    EXPECT_EQ(escorts[1].a, 2u);
    const std::vector<Sent> added = Routed(_CKVEVT_ADD_TRANSPORTS_);
    ASSERT_FALSE(added.empty());
    EXPECT_EQ(added[0].convoy, supply->GetId());
    // The 3 ships from the idle convoy and the 5 from the low one make 8, the most that the supply
    // convoy can be given; it gets less if it wants less.
    EXPECT_EQ(added[0].a, static_cast<uint32_t>(std::min(8, supply->transports_wanted)));

    // Pools and holdings from a file may be huge: the sums do not overflow, and a request carries
    // at most the largest i32.
    gAcRouted.clear();
    // 3.0e9 alone is past the largest i32 of 2147483647, and together with the idle convoy's ships
    // the total is about 5.1e9, too much even for an unsigned 32-bit number.
    me->transport_pool = 3.0e9f;
    idle->transports = INT32_MAX;
    idle->escorts = INT32_MAX;
    me->BalanceConvoyShips();
    const std::vector<Sent> huge = Routed(_CKVEVT_REM_TRANSPORTS_);
    ASSERT_FALSE(huge.empty());
    // The idle convoy's whole holding fits one request exactly, with no wrap to a negative or
    // smaller count.
    EXPECT_EQ(huge[0].a, uint32_t(INT32_MAX));

    // A client's view of a computer country asks for nothing.
    gAcRouted.clear();
    // Made directly and not through Ai, so IsAI is not overridden and no controller kind is set.
    // The 5 ships in its pool must stay where they are.
    CCountry* other = new CCountry(11);
    CountryTable[11] = other;
    other->transport_pool = 5.0f;
    other->BalanceConvoyShips();
    EXPECT_TRUE(gAcRouted.empty());
}

}  // namespace
