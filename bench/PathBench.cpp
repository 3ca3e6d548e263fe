// Path finding and province graph upkeep on generated maps of 2,600 and 10,000 provinces,
// and the same land searches through Boost Graph's A* for comparison.
#include <benchmark/benchmark.h>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>
#include <cmath>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "country/diplomacy/Alliance.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/ProvinceDistance.h"
#include "map/GraphNode.h"
#include "map/PathFinders.h"
#include "map/PortUnitHolder.h"
#include "map/Province.h"
#include "map/ProvinceGraph.h"
#include "map/TerrainTypes.h"
#include "units/Unit.h"

namespace {

// The countries take ids and table slots 1 to 40; Build leaves slot 0 alone.
constexpr int32_t kCountries = 40;

// A triangular lattice (degree 6 inside) with a sea band every few columns; land split among
// countries of one alliance so that every land path is open.
struct World {
    // Counts province 0, so a world of 2,600 links 2,599 provinces. Zero means that nothing is
    // built, which Free and GetWorld rely on.
    int32_t size = 0;
    int32_t width = 0;
    std::vector<int32_t> land;
    std::vector<int32_t> sea;
    std::vector<int32_t> ports;
    std::vector<std::pair<int32_t, int32_t>> landPairs, seaPairs, airPairs;
    // Held by value, and every country points to it, so it has to outlive the countries.
    CAlliance alliance;
    CLandUnit* army = nullptr;
    CNavalUnit* fleet = nullptr;
    CAirUnit* plane = nullptr;
    // It stays 0 until the linking pass in Build finds one; province 0 itself is never linked.
    int32_t border = 0;  // a land province next to another country's

    uint32_t seed = 12345;
    // A linear congruential step with wrapping unsigned arithmetic. The low 8 bits, which vary
    // least, are dropped, and the 24 that remain give a value from 0 to n - 1; n must be above
    // zero.
    int32_t Next(int32_t n)
    {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(n));
    }

    // Fills the global province array and country table, then links neighbours, then draws the
    // requests. The order matters: links depend on the terrain at both ends, and the draws pick
    // from the finished land and sea lists.
    void Build(int32_t n)
    {
        Free();
        size = n;
        // Rounded down: 50 columns for 2,600 and 100 for 10,000. The last row is one province
        // short in both, since ids start at 1.
        width = static_cast<int32_t>(std::sqrt(static_cast<double>(n)));
        ProvinceArray = new CProvince[n];
        ProvinceCount = n;
        // With one cost for all terrain, the random terrain drawn below brings no differences
        // through this table.
        for (TerrainTypeRow& row : TerrainTypesTable)
            row.cost = 1.0;
        for (int32_t i = 0; i < kCountries; ++i) {
            CountryTable[i + 1] = new CCountry(static_cast<uint32_t>(i + 1));
            CountryTable[i + 1]->alliance = &alliance;
            alliance.members.AddTail(static_cast<uint32_t>(i + 1));
        }
        // The relations of a real alliance: every member allied with every other, so that each
        // may enter the others' land.
        for (int32_t i = 1; i <= kCountries; ++i) {
            CCountry* c = CountryTable[i];
            // The record the country was made with is replaced by one of its own id.
            delete c->diplomacy;
            c->diplomacy = new CDiplomacy(static_cast<uint32_t>(i));
            for (int32_t j = 1; j <= kCountries; ++j)
                if (j != i)
                    c->diplomacy->relations[j].allied = 1;
        }
        // The inverse of the x and y taken from an id below: with 50 columns, column 3 of row 2 is
        // id 104, and 103 % 50 = 3, 103 / 50 = 2.
        auto at = [&](int32_t x, int32_t y) { return 1 + y * width + x; };
        for (int32_t id = 0; id < n; ++id) {
            CProvince& p = *GetProvince(static_cast<uint32_t>(id));
            p.SetIdentifier(static_cast<uint32_t>(id));
            int32_t x = (id - 1) % width, y = (id - 1) / width;
            // The shift of up to 59 on a grid of 200 makes distances uneven but keeps columns and
            // rows in order: neighbouring columns stay at least 141 apart.
            p.center_position[0] = x * 200 + Next(60);
            p.center_position[1] = y * 200 + Next(60);
            // Province 0 gets an id and a position only. It joins neither list and no link, so no
            // request can name it.
            if (id == 0)
                continue;
            // Of every nine columns the first six are land and the last three sea, over the full
            // height. No land link crosses a sea band, which is why land requests must stay in one
            // band.
            if (x % 9 >= 6) {  // sea bands
                p.terrain = TERRAIN_OCEAN;
                // Eight rows share an area number across all bands. Sea counts from 454 and land
                // from 1, and with at most 100 rows the two ranges never meet.
                p.area = 454 + y / 8;
                sea.push_back(id);
            } else {
                p.terrain = Next(5);
                p.area = 1 + y / 8;
                land.push_back(id);
                // Each country holds ten rows of a land band, and the next band starts seven
                // countries further on. Column 20 of row 35 gives 2 * 7 + 3 = 17, so country 18.
                CCountry* c = CountryTable[1 + (x / 9 * 7 + y / 10) % kCountries];
                p.SetOwner(c, 0);
                p.controller = c;
                c->controlled_provinces.AddTail(static_cast<uint32_t>(id));
            }
        }
        // A second pass, because a link needs the terrain and controller of both its ends.
        for (int32_t id = 1; id < n; ++id) {
            int32_t x = (id - 1) % width, y = (id - 1) / width;
            // Only right, below and below right are visited, and each link is entered on both
            // sides. That makes every pair once and gives an inner province six neighbours.
            int32_t nbs[3][2] = {{x + 1, y}, {x, y + 1}, {x + 1, y + 1}};
            for (auto& q : nbs) {
                int32_t other = at(q[0], q[1]);
                // The column test stops a row from running on into the next: with 50 columns, the
                // right neighbour of id 50 would come out as 51, the start of row 1. The id test
                // cuts off the bottom edge.
                if (q[0] >= width || other >= n)
                    continue;
                CProvince& a = *GetProvince(static_cast<uint32_t>(id));
                CProvince& b = *GetProvince(static_cast<uint32_t>(other));
                // A coast link is always normal. Of the links between two lands or two seas about
                // one in ten is a river, and the others keep kind 0.
                int32_t kind = a.IsWater() != b.IsWater() ? kConnectionNormal : (Next(10) == 0 ? kConnectionRiver : 0);
                a.AddNeighbour(other, kind, 0);
                b.AddNeighbour(id, kind, 0);
                if (a.IsWater() != b.IsWater()) {
                    CProvince& coast = a.IsWater() ? b : a;
                    CProvince& zone = a.IsWater() ? a : b;
                    zone.touches_land = 1;
                    // Each link to the sea gives a coast province one chance in three, until it
                    // has a port. The port faces the sea province of the link that won.
                    if (!coast.port_units && Next(3) == 0) {
                        coast.SetPort(static_cast<int32_t>(zone.identifier));
                        ports.push_back(static_cast<int32_t>(coast.identifier));
                    }
                }
                // Keeps the first match. With 50 columns that is id 451, in row 9, where country 1
                // meets country 2 in the row below.
                if (!border && a.controller && b.controller && a.controller != b.controller)
                    border = id;
            }
        }
        CCountry* owner = CountryTable[1];
        army = new CLandUnit(owner);
        army->speed = 4.0f;
        fleet = new CNavalUnit(owner);
        fleet->speed = 10.0f;
        plane = new CAirUnit(owner);
        plane->speed = 20.0f;
        // Land pairs within one land band, sea pairs anywhere on the water, air pairs anywhere.
        for (int32_t i = 0; i < 64; ++i) {
            int32_t a = land[static_cast<size_t>(Next(static_cast<int32_t>(land.size())))];
            int32_t b = land[static_cast<size_t>(Next(static_cast<int32_t>(land.size())))];
            int32_t xa = (a - 1) % width;
            // Keeps the row of b and takes the column of a. With 50 columns, a = 103 is in column
            // 2, so b = 260 moves from column 9 to column 2 and becomes 253.
            b = b - (b - 1) % width + xa;  // same column: the same land band
            // The move can land on a itself, or past the end in the short last row: column 49
            // there would be id 2600. The province below a then stands in, or the one above when a
            // is at the bottom.
            if (b >= n || GetProvince(static_cast<uint32_t>(b))->IsWater() || a == b)
                b = a + width < n ? a + width : a - width;
            landPairs.push_back({a, b});
            int32_t s1 = sea[static_cast<size_t>(Next(static_cast<int32_t>(sea.size())))];
            int32_t s2 = sea[static_cast<size_t>(Next(static_cast<int32_t>(sea.size())))];
            // The same move for the water; sea bands are not linked to each other either.
            s2 = s2 - (s2 - 1) % width + (s1 - 1) % width;  // the same sea band
            if (s2 >= n || s2 == s1)
                s2 = s1 + width < n ? s1 + width : s1 - width;
            seaPairs.push_back({s1, s2});
            int32_t f1 = 1 + Next(n - 1);
            int32_t f2 = 1 + Next(n - 1);
            // Drawn again until the ends differ, so no air request is a path to itself.
            while (f2 == f1)
                f2 = 1 + Next(n - 1);
            airPairs.push_back({f1, f2});
        }
    }

    World() = default;
    // A copy would delete the same provinces, countries and units twice, and its countries would
    // point to the alliance of the first.
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    // The world of the last benchmark goes at the program's end: the leak checker finds nothing.
    ~World() { Free(); }

    // Does nothing when no world stands, so the first Build and the destructor can both call it
    // without a check.
    void Free()
    {
        if (!size)
            return;
        // The graph goes before the provinces it was built from, and the units before the country
        // that owns them.
        DestroyProvinceGraph();
        delete army;
        delete fleet;
        delete plane;
        delete[] ProvinceArray;
        ProvinceArray = nullptr;
        ProvinceCount = 0;
        for (CCountry*& c : CountryTable) {
            delete c;
            c = nullptr;
        }
        // Otherwise the next Build would enter the same 40 ids a second time.
        alliance.members.RemoveAll();
        land.clear();
        sea.clear();
        ports.clear();
        landPairs.clear();
        seaPairs.clear();
        airPairs.clear();
        // Build looks for a border only while this is 0; an old id would carry over into a map of
        // another width.
        border = 0;
        size = 0;
    }
};

// One world stands at a time, as provinces and countries are globals. Asking for another size
// replaces it behind the same reference. Benchmarks call this before their loop, so the building
// is not timed.
World& GetWorld(int32_t n)
{
    static World world;
    if (world.size != n)
        world.Build(n);
    return world;
}

// Before anything is timed: every request the loop will make finds its path.
template <class Finder>
bool FindsEveryPath(benchmark::State& state, Finder& finder, CUnit* mover,
                    const std::vector<std::pair<int32_t, int32_t>>& pairs)
{
    size_t found = 0;
    for (const auto& pr : pairs)
        found += finder.FindPath(mover, GetProvince(static_cast<uint32_t>(pr.first)),
                                 GetProvince(static_cast<uint32_t>(pr.second)));
    // Drops the path left by the last request before timing starts.
    finder.RemoveAll();
    if (found == pairs.size())
        return true;
    state.SkipWithError("a timed request finds no path");
    return false;
}

// Goes round the 64 requests in turn, so the time is an average over short and long paths. The
// found counter is paths per search: 1 when every search succeeds.
void BM_LandPaths(benchmark::State& state)
{
    World& w = GetWorld(static_cast<int32_t>(state.range(0)));
    CLandPathFinder finder;
    if (!FindsEveryPath(state, finder, w.army, w.landPairs))
        return;
    size_t i = 0, found = 0;
    for (auto _ : state) {
        const auto& pr = w.landPairs[i++ % w.landPairs.size()];
        found += finder.FindPath(w.army, GetProvince(static_cast<uint32_t>(pr.first)),
                                 GetProvince(static_cast<uint32_t>(pr.second)));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

void BM_NavalPaths(benchmark::State& state)
{
    World& w = GetWorld(static_cast<int32_t>(state.range(0)));
    CNavalPathFinder finder;
    if (!FindsEveryPath(state, finder, w.fleet, w.seaPairs))
        return;
    size_t i = 0, found = 0;
    for (auto _ : state) {
        const auto& pr = w.seaPairs[i++ % w.seaPairs.size()];
        found += finder.FindPath(w.fleet, GetProvince(static_cast<uint32_t>(pr.first)),
                                 GetProvince(static_cast<uint32_t>(pr.second)));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

// The ends may be land or water in any band, as air requests are not held to one column.
void BM_AirPaths(benchmark::State& state)
{
    World& w = GetWorld(static_cast<int32_t>(state.range(0)));
    CAirPathFinder finder;
    if (!FindsEveryPath(state, finder, w.plane, w.airPairs))
        return;
    size_t i = 0, found = 0;
    for (auto _ : state) {
        const auto& pr = w.airPairs[i++ % w.airPairs.size()];
        found += finder.FindPath(w.plane, GetProvince(static_cast<uint32_t>(pr.first)),
                                 GetProvince(static_cast<uint32_t>(pr.second)));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

// The land graph with the land finder's step costs and estimate, through Boost's A*.
using BoostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                         boost::property<boost::edge_weight_t, float>>;

// Thrown to leave the search early; Boost's A* would otherwise go on until its queue is empty.
struct FoundGoal {};

class GoalVisitor : public boost::default_astar_visitor {
public:
    explicit GoalVisitor(size_t goal) : goal_(goal) {}
    template <class G>
    void examine_vertex(size_t u, const G&)
    {
        if (u == goal_)
            throw FoundGoal();
    }

private:
    size_t goal_;
};

class DistanceHeuristic : public boost::astar_heuristic<BoostGraph, float> {
public:
    explicit DistanceHeuristic(uint32_t goal) : goal_(goal) {}
    float operator()(size_t u) const
    {
        // A distance of 500 gives an estimate of 6. An estimate above the true remaining cost
        // could make A* settle for a dearer path.
        return static_cast<float>(static_cast<float>(GetProvinceDistance(static_cast<uint32_t>(u), goal_)) * 0.012);
    }

private:
    uint32_t goal_;
};

void BM_BoostLandPaths(benchmark::State& state)
{
    World& w = GetWorld(static_cast<int32_t>(state.range(0)));
    // Vertex numbers are province ids, so no translation is needed. Vertex 0 and the sea provinces
    // exist but have no edges.
    BoostGraph g(static_cast<size_t>(w.size));
    CLandPathFinder costs;
    for (int32_t id : w.land) {
        CProvince* p = GetProvince(static_cast<uint32_t>(id));
        for (const CNeighbourRecord& r : p->neighbours) {
            CProvince* q = GetProvince(static_cast<uint32_t>(r.id));
            if (q->IsWater())
                continue;
            // Each direction is added from its own end with its own cost. Costs are taken once
            // here, so the timed searches read stored weights.
            boost::add_edge(static_cast<size_t>(id), static_cast<size_t>(r.id), costs.StepCost(w.army, p, q, r), g);
        }
    }
    // Shared by all searches to save allocating them each time. Boost resets the four maps for
    // every vertex at the start of a search, so nothing is left over from the one before, but that
    // reset is part of the timed work.
    std::vector<size_t> parent(static_cast<size_t>(w.size));
    std::vector<float> dist(static_cast<size_t>(w.size));
    std::vector<float> rank(static_cast<size_t>(w.size));
    std::vector<boost::default_color_type> color(static_cast<size_t>(w.size));
    // Like our finder, deliver the path as a list from the start's successor to the goal.
    CLinkedList<CProvince*> path;
    auto search = [&](const std::pair<int32_t, int32_t>& pr) {
        path.RemoveAll();
        try {
            boost::astar_search(
                g, static_cast<size_t>(pr.first), DistanceHeuristic(static_cast<uint32_t>(pr.second)),
                boost::visitor(GoalVisitor(static_cast<size_t>(pr.second)))
                    .predecessor_map(boost::make_iterator_property_map(parent.begin(), boost::get(boost::vertex_index, g)))
                    .distance_map(boost::make_iterator_property_map(dist.begin(), boost::get(boost::vertex_index, g)))
                    .rank_map(boost::make_iterator_property_map(rank.begin(), boost::get(boost::vertex_index, g)))
                    .color_map(boost::make_iterator_property_map(color.begin(), boost::get(boost::vertex_index, g))));
        } catch (const FoundGoal&) {
            // Walks back from the goal and puts each province at the head, which turns the order
            // round: with parents 101 to 51 to 1, the list reads 51, 101. The start is left out.
            for (size_t v = static_cast<size_t>(pr.second); v != static_cast<size_t>(pr.first); v = parent[v])
                path.AddHead(GetProvince(static_cast<uint32_t>(v)));
            return true;
        }
        return false;
    };
    size_t found = 0;
    // The same check as FindsEveryPath, written out because the search here is a lambda without a
    // finder.
    for (const auto& pr : w.landPairs)
        found += search(pr);
    if (found != w.landPairs.size()) {
        state.SkipWithError("a timed request finds no path");
        return;
    }
    size_t i = 0;
    // Cleared so that the counter covers the timed searches alone.
    found = 0;
    for (auto _ : state)
        found += search(w.landPairs[i++ % w.landPairs.size()]);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

void BM_GraphBuild(benchmark::State& state)
{
    // Needed although the build takes no arguments: it works on the global provinces that GetWorld
    // puts in place.
    World& w = GetWorld(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        BuildProvinceGraph();
        // Each build must start without a graph, and taking the old one down is kept out of the
        // time.
        state.PauseTiming();
        DestroyProvinceGraph();
        state.ResumeTiming();
    }
    (void)w;
}

void BM_GraphUpdateOneProvince(benchmark::State& state)
{
    World& w = GetWorld(static_cast<int32_t>(state.range(0)));
    BuildProvinceGraph();
    CProvince* p = GetProvince(static_cast<uint32_t>(w.border));
    CCountry* first = p->controller;
    CCountry* other = nullptr;
    // A border province has at least one such neighbour, so other is set; with several, the last
    // one counts.
    for (const CNeighbourRecord& r : p->neighbours) {
        CCountry* c = GetProvince(static_cast<uint32_t>(r.id))->controller;
        if (c && c != first)
            other = c;
    }
    bool flip = false;
    for (auto _ : state) {
        // The first pass hands the province to other, the next gives it back, so every pass is a
        // real change of controller.
        p->SetController(flip ? first : other, 0);
        flip = !flip;
    }
    // An odd number of passes leaves the province with other, and later benchmarks may use the
    // same world.
    p->SetController(first, 0);
    DestroyProvinceGraph();
}

}  // namespace

// Both sizes run within one benchmark before the next begins, so in this order each change of size
// builds a new world.
BENCHMARK(BM_LandPaths)->Arg(2600)->Arg(10000);
BENCHMARK(BM_BoostLandPaths)->Arg(2600)->Arg(10000);
BENCHMARK(BM_NavalPaths)->Arg(2600)->Arg(10000);
BENCHMARK(BM_AirPaths)->Arg(2600)->Arg(10000);
BENCHMARK(BM_GraphBuild)->Arg(2600)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphUpdateOneProvince)->Arg(2600)->Arg(10000)->Unit(benchmark::kMicrosecond);
