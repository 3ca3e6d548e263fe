// Trade route factors: over land, at peace, by sea past enemy fleets, and the puppet rule.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "country/diplomacy/Treaty.h"
#include "country/trade/TradeRoutes.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "map/GraphNode.h"
#include "map/MapFixture.h"
#include "map/PortUnitHolder.h"
#include "map/Province.h"
#include "map/ProvinceGraph.h"
#include "map/SeaGeographyEpoch.h"

namespace {

/** 1 (A's capital, a port on 11) - 2 (B) - 3 (C's capital); sea 11 ... 18 to D's capital port 20;
 *  E on island 22, M on island 23, N on island 24. */
class TradeRoutes : public qvtest::MapFixture {
protected:
    void SetUp() override
    {
        MakeProvinces(25);
        Link(1, 2);
        Link(2, 3);
        for (int32_t s = 11; s <= 18; ++s) {
            Sea(s);
            if (s > 11)
                Link(s - 1, s);
        }
        Link(1, 11);
        Link(18, 20);
        P(1).SetPort(11);
        P(20).SetPort(18);
        a = Country(1);
        b = Country(2);
        c = Country(3);
        d = Country(4);
        e = Country(5);
        m = Country(6);
        n = Country(7);
        const std::pair<CCountry*, int32_t> capitals[] = {{a, 1}, {b, 2}, {c, 3}, {d, 20}, {e, 22}, {m, 23}, {n, 24}};
        for (auto [country, province] : capitals) {
            Hold(province, country);
            country->capital = province;
        }
        BuildProvinceGraph();
    }

    CCountry* Who(char name) const
    {
        switch (name) {
        case 'a': return a;
        case 'b': return b;
        case 'c': return c;
        case 'd': return d;
        case 'e': return e;
        case 'm': return m;
        default: return n;
        }
    }
    void Puppet(CCountry* puppet, CCountry* master) { puppet->diplomacy->puppet_master = master->GetIndex(); }

    CCountry *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr, *e = nullptr, *m = nullptr, *n = nullptr;
};

TEST_F(TradeRoutes, FactorsByLandSeaPeaceAndMastery)
{
    struct Case {
        const char* what;
        std::function<void()> setUp;
        char from, to;
        float factor;
    };
    auto war = [this] { War(a, e); };
    const Case cases[] = {
        {"no capital node: nothing anywhere", [this] { a->capital = 0; }, 'a', 'd', 0.0f},
        {"peace across an ocean", nullptr, 'a', 'd', 1.0f},
        {"peace with an island without any route", nullptr, 'a', 'n', 1.0f},
        {"never toward an enemy", war, 'a', 'e', 0.0f},
        {"at war, over the neighbour's border", war, 'a', 'b', 1.0f},
        {"at war, a land path through one alliance",
         [this] {
             Ally({a, b, c});
             War(a, e);
         },
         'a', 'c', 1.0f},
        {"at war, the land path ends in a country outside the alliance",
         [this] {
             Ally({a, b});
             War(a, e);
         },
         'a', 'c', 1.0f},
        {"at war, the land path crosses a country outside the alliance",
         [this] {
             Ally({a, c});
             War(a, e);
         },
         'a', 'c', 0.0f},
        {"at war, an empty sea route", war, 'a', 'd', 1.0f},
        {"at war, fleets of 3 and 1 on a route of 10 at scale 2",
         [this] {
             War(a, e);
             Unit<CNavalUnit>(e, 13, 3);
             Unit<CNavalUnit>(e, 16, 1);
         },
         'a', 'd', 0.2f},
        {"an enemy fleet in a port on the route counts for nothing: only the sea zones do",
         [this] {
             War(a, e);
             Unit<CNavalUnit>(e, 20, 3);
         },
         'a', 'd', 1.0f},
        {"a fleet of a country at peace counts for nothing",
         [this] {
             War(a, e);
             Unit<CNavalUnit>(m, 13, 3);
         },
         'a', 'd', 1.0f},
        {"a fleet larger than the route's capacity",
         [this] {
             War(a, e);
             a->transport_pool = 250.0f;  // scale 25: capacity 2.5 against 5 ships
             Unit<CNavalUnit>(e, 14, 5);
         },
         'a', 'd', 0.45f},
        {"a puppet toward its master", [this] { Puppet(a, m); }, 'a', 'm', 1.0f},
        {"a puppet toward anybody else", [this] { Puppet(a, m); }, 'a', 'd', 0.0f},
        {"a master toward its puppet", [this] { Puppet(a, m); }, 'm', 'a', 1.0f},
        {"toward the puppet of a third country", [this] { Puppet(a, m); }, 'd', 'a', 0.0f},
    };
    for (const Case& k : cases) {
        TearDown();
        SetUp();
        if (k.setUp)
            k.setUp();
        CCountry* from = Who(k.from);
        CCountry* to = Who(k.to);
        from->UpdateTradeRouteFactors();
        EXPECT_FLOAT_EQ(from->country_factor[to->GetIndex()], k.factor) << k.what;
        if (std::string(k.what).starts_with("no capital node")) {
            for (float f : from->country_factor)
                EXPECT_EQ(f, 0.0f);
        }
    }
}

TEST_F(TradeRoutes, TheSeaRouteIsKeptWhileItsEndsStay)
{
    War(a, e);
    Unit<CNavalUnit>(e, 13, 1);
    a->UpdateTradeRouteFactors();
    ASSERT_TRUE(a->country_paths);
    const std::vector<CProvince*>& route = a->country_paths->To(d->GetIndex());
    ASSERT_EQ(route.size(), 10u);
    EXPECT_EQ(route.front()->identifier, 1u);
    EXPECT_EQ(route.back()->identifier, 20u);
    EXPECT_FLOAT_EQ(a->country_factor[d->GetIndex()], 0.9f);

    // A route kept from an earlier day is not searched again, even where the sea changed.
    std::vector<CProvince*>& kept = a->country_paths->To(d->GetIndex());
    kept = {&P(1), &P(13), &P(20)};
    a->UpdateTradeRouteFactors();
    EXPECT_EQ(kept.size(), 3u);
    EXPECT_FLOAT_EQ(a->country_factor[d->GetIndex()], 1.0f * (1.0f - 1.0f / 3.0f));
}

TEST_F(TradeRoutes, RouteRecordsAreMadeOnlyOnceAPartnerIsReachedBySea)
{
    // At peace every partner trades freely: no route is searched, no record made.
    a->UpdateTradeRouteFactors();
    EXPECT_FLOAT_EQ(a->country_factor[d->GetIndex()], 1.0f);
    EXPECT_FALSE(a->country_paths);
    // At war, D lies over the sea: the records are made and D's route kept, B's over land is not.
    War(a, e);
    a->UpdateTradeRouteFactors();
    ASSERT_TRUE(a->country_paths);
    ASSERT_NE(a->country_paths->Find(d->GetIndex()), nullptr);
    EXPECT_EQ(a->country_paths->Find(d->GetIndex())->size(), 10u);
    EXPECT_EQ(a->country_paths->Find(b->GetIndex()), nullptr);
    // Only the partners over the sea have a record.
    for (uint32_t i = 0; i < uint32_t(kCountryTableSize); ++i) {
        if (i != d->GetIndex()) {
            EXPECT_EQ(a->country_paths->Find(i), nullptr) << i;
        }
    }
    EXPECT_FLOAT_EQ(a->country_factor[b->GetIndex()], 1.0f);
}

TEST_F(TradeRoutes, AKeptSeaAnswerLaysTheSameRouteUntilThePortsChange)
{
    War(a, e);
    a->UpdateTradeRouteFactors();
    std::vector<CProvince*>& route = a->country_paths->To(d->GetIndex());
    std::vector<uint32_t> searched;
    for (const CProvince* p : route)
        searched.push_back(p->identifier);
    ASSERT_EQ(searched.size(), 10u);

    // Forgotten by the country, the route comes back from the kept answer as the search laid it.
    route.clear();
    a->UpdateTradeRouteFactors();
    std::vector<uint32_t> kept;
    for (const CProvince* p : route)
        kept.push_back(p->identifier);
    EXPECT_EQ(kept, searched);
    EXPECT_FLOAT_EQ(a->country_factor[d->GetIndex()], 1.0f);

    // A sea zone closed, then a port set again: the search runs anew and finds no way through.
    P(15).ignored = 1;
    P(20).SetPort(18);
    route.clear();
    a->UpdateTradeRouteFactors();
    EXPECT_TRUE(route.empty());
    EXPECT_FLOAT_EQ(a->country_factor[d->GetIndex()], 0.0f);
}

TEST_F(TradeRoutes, AKeptRouteLaidAgainCountsTheFleetsOnItsNewProvinces)
{
    War(a, e);
    Unit<CNavalUnit>(e, 13, 1);
    a->UpdateTradeRouteFactors();
    EXPECT_FLOAT_EQ(a->country_factor[d->GetIndex()], 0.9f);
    // Laid again with the same ends and length, past a province without the fleet.
    std::vector<CProvince*>& kept = a->country_paths->To(d->GetIndex());
    ASSERT_EQ(kept.size(), 10u);
    for (CProvince*& p : kept)
        if (p == &P(13))
            p = &P(22);
    a->UpdateTradeRouteFactors();
    EXPECT_FLOAT_EQ(a->country_factor[d->GetIndex()], 1.0f);
}

TEST_F(TradeRoutes, EveryDayAndAtTheStart)
{
    for (uint16_t type : {uint16_t(_CKVEVT_TIMER_DAY_), uint16_t(_CKVEVT_GAME_STARTED_)}) {
        for (float& f : a->country_factor)
            f = 0.5f;
        std::vector<uint8_t> block(64);
        CKVEvent event(block.data(), uint16_t(block.size()));
        event.SetType(type);
        a->HandleEvent(&event);
        EXPECT_EQ(a->country_factor[d->GetIndex()], 1.0f) << type;
        EXPECT_EQ(a->country_factor[0], 0.0f) << type;
    }
}

// With the port search on, the route ends at the partner's port nearest the home port. The answer
// is kept from day to day; a port set or cleared, or a province gone from the partner's node,
// gives the answer a fresh search gives.
TEST_F(TradeRoutes, TheKeptNearestPortFollowsThePortsAndThePartnersNode)
{
    const uint8_t portSearch = GameConstants.mod.on[5];
    GameConstants.mod.on[5] = 1;
    DestroyProvinceGraph();
    // D also holds 19, a port on 17 beside its capital 20.
    Link(17, 19);
    Link(19, 20);
    P(19).SetPort(17);
    Hold(19, d);
    BuildProvinceGraph();
    War(a, e);
    CGraphNode* node = P(20).graph_node;
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(P(19).graph_node, node);
    ASSERT_EQ(node->main_port, 20);
    // From A's port 1, 19 lies nearer than the main port 20.
    const int32_t n = ProvinceCount;
    for (int32_t i = 0; i < n; ++i)
        P(i).naval_index = i;
    NavalDistanceSize = n;
    NavalDistanceTable.assign(size_t(n) * size_t(n), 0.0f);
    NavalDistanceTable[size_t(1) * size_t(n) + 20] = 50.0f;
    NavalDistanceTable[size_t(1) * size_t(n) + 19] = 30.0f;
    ++SeaGeographyEpoch;
    auto routeEnd = [&]() -> int32_t {
        a->UpdateTradeRouteFactors();
        const std::vector<CProvince*>* route = a->country_paths ? a->country_paths->Find(d->GetIndex()) : nullptr;
        return route && !route->empty() ? int32_t(route->back()->identifier) : -1;
    };
    EXPECT_EQ(routeEnd(), 19);
    EXPECT_EQ(routeEnd(), 19);

    struct Case {
        const char* what;
        std::function<void()> change;
        int32_t end;
    };
    const Case cases[] = {
        {"the nearer port cleared", [&] { P(19).SetPort(0); }, 20},
        {"set again", [&] { P(19).SetPort(17); }, 19},
        {"the nearer port's province gone from the node", [&] { node->RemoveProvince(&P(19)); }, 20},
        {"back in the node", [&] { node->AddProvince(&P(19)); }, 19},
    };
    for (const Case& k : cases) {
        k.change();
        const int32_t fresh = node->FindNearestPort(d, 1);
        EXPECT_EQ(fresh, k.end) << k.what;
        EXPECT_EQ(routeEnd(), fresh) << k.what;
    }
    NavalDistanceTable.clear();
    NavalDistanceSize = 0;
    ++SeaGeographyEpoch;
    GameConstants.mod.on[5] = portSearch;
}

// A passage between sea zones of the straits' regions reads the country: such an answer is not
// kept. Elsewhere the answer reads only the map.
TEST_F(TradeRoutes, ANearestPortPastAStraitIsToldApart)
{
    CGraphNode* node = P(20).graph_node;
    ASSERT_NE(node, nullptr);
    bool straits = true;
    EXPECT_EQ(node->FindNearestPortOrNone(d, 1, straits), 20);
    EXPECT_FALSE(straits);
    for (const auto& [home, there] : {std::pair{99, 100}, std::pair{100, 0}, std::pair{0, 101}}) {
        P(11).region = home;
        P(18).region = there;
        EXPECT_EQ(node->FindNearestPortOrNone(d, 1, straits), 20) << home << " " << there;
        EXPECT_TRUE(straits) << home << " " << there;
    }
    // No sea zone of its own: no port, the main port answers.
    EXPECT_EQ(node->FindNearestPortOrNone(d, 2, straits), -1);
    EXPECT_EQ(node->FindNearestPort(d, 2), node->main_port);
}

// The factors are the countries' trade efficiency: an agreement delivers by the mean of the two.
TEST_F(TradeRoutes, AnAgreementDeliversByBothCountriesFactors)
{
    struct Case {
        const char* what;
        std::function<void()> setUp;
        float fromA, fromD;
    };
    const Case cases[] = {
        {"at peace: the whole amount", nullptr, 1.0f, 1.0f},
        {"A at war, fleets of 3 and 1 on its route: only A's way is exposed",
         [this] {
             War(a, e);
             Unit<CNavalUnit>(e, 13, 3);
             Unit<CNavalUnit>(e, 16, 1);
         },
         0.2f, 1.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TearDown();
        SetUp();
        if (k.setUp)
            k.setUp();
        for (float& f : a->country_factor)
            f = 0.0f;
        a->UpdateTradeRouteFactors();
        d->UpdateTradeRouteFactors();
        EXPECT_FLOAT_EQ(a->GetTradeEfficiency(d->GetIndex()), k.fromA);
        EXPECT_FLOAT_EQ(d->GetTradeEfficiency(a->GetIndex()), k.fromD);
        a->stockpile[0] = 100.0f;
        d->stockpile[0] = 0.0f;
        auto* t = new CTreaty(kTreatyTrade);
        t->countries[0] = a->GetIndex();
        t->countries[1] = d->GetIndex();
        t->goods[0] = -10.0f;  // A gives D ten oil a day
        GlobalData.treaties.AddTail(t);
        GlobalData.ExecuteTradeAgreements();
        const float mean = (k.fromA + k.fromD) * 0.5f;
        EXPECT_EQ(t->executed_today, 1);
        EXPECT_FLOAT_EQ(t->efficiency, mean);
        EXPECT_FLOAT_EQ(a->stockpile[0], 90.0f);
        EXPECT_FLOAT_EQ(d->stockpile[0], 10.0f * mean);
    }
}

}  // namespace
