// Every finder on a generated world of 2,600 provinces against paths recorded with the first,
// plain form of the search: a faster search must find the very same paths, ties included.
// QV_PATH_GOLDEN_OUT=<file> writes the list instead of comparing (only to record it anew).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "map/MapFixture.h"
#include "map/PathFinders.h"
#include "map/PortUnitHolder.h"

namespace {

using qvtest::MapFixture;

// Builds a map from a fixed pseudo-random sequence, sends eighteen finder and mover pairings
// across it and turns each answer into a line of text. BuildWorld fills the pools of land, sea and
// port ids, and Queries then draws starts and goals from them. The same requests run in two
// phases, with wars, access, holders and armies changed in between. World, requests and phase
// changes share one seed, so an added, removed or reordered draw alters what follows it. The lines
// are compared by position with the recorded list, or written out as the new one.
constexpr int32_t kWidth = 51;
// One past the last id, since slot 0 is not used as a province. The last row is one short: id 2600
// is column 49 of row 50.
constexpr int32_t kCount = 2601;  // ids 1 .. 2600

class PathGoldenTest : public MapFixture {
protected:
    uint32_t seed_ = 20261215u;
    // Returns 0 to n - 1, so n must be above 0. Unsigned arithmetic wraps by definition, which
    // keeps the sequence the same on each platform. The low 8 bits are dropped because they repeat
    // after short periods in such a generator.
    int32_t Next(int32_t n)
    {
        seed_ = seed_ * 1103515245u + 12345u;
        return static_cast<int32_t>((seed_ >> 8) % static_cast<uint32_t>(n));
    }

    // X and Y undo this, ids starting at 1: column 3 of row 2 is 1 + 102 + 3 = 106, and 105 % 51 =
    // 3, 105 / 51 = 2. A column of 51 is not rejected but wraps into the next row.
    static int32_t At(int32_t x, int32_t y) { return 1 + y * kWidth + x; }
    static int32_t X(int32_t id) { return (id - 1) % kWidth; }
    static int32_t Y(int32_t id) { return (id - 1) / kWidth; }

    std::vector<int32_t> land_, sea_, ports_;
    // Indexed by country number, so slot 0 stays null.
    CCountry* c_[9] = {};

    // Gives blocks 7 columns wide and 9 rows high to countries 1 to 8. At column 20, row 30: 2 * 3
    // + 3 = 9, 9 % 8 = 1, so country 2.
    CCountry* CountryFor(int32_t x, int32_t y) { return c_[1 + (x / 7 * 3 + y / 9) % 8]; }

    void BuildWorld()
    {
        MakeProvinces(kCount);
        // Whole costs so that ties are common; terrain 9 is river water.
        const double costs[kTerrainKindCount] = {1, 2, 3, 1, 2, 2, 3, 1, 1, 1, 1};
        // A terrain kind added without a cost in the list above would silently get 0, as missing
        // initializers are zero.
        for (int32_t i = 0; i < kTerrainKindCount; ++i)
            TerrainTypesTable[i].cost = costs[i];
        for (uint32_t i = 1; i <= 8; ++i)
            c_[i] = Country(i);
        CCountry* rogue = Country(343);
        // 1 and its allies against 5 and its allies; 8 a puppet of 1 but in no alliance.
        Ally({c_[1], c_[2], c_[3], c_[4]});
        Ally({c_[5], c_[6], c_[7]});
        War(c_[1], c_[5]);
        War(c_[1], c_[6]);
        War(c_[2], c_[7]);
        War(c_[6], c_[8]);
        c_[1]->diplomacy->relations[4].military_access = 1;
        c_[8]->diplomacy->puppet_master = 1;
        CTreaty* pact = new CTreaty;
        pact->type = kTreatyNonAggression;
        pact->countries[0] = 3;
        pact->countries[1] = 5;
        GlobalData.treaties.AddTail(pact);
        // The treaty flags as the game data's rebuild sets them.
        c_[3]->diplomacy->relations[c_[5]->GetIndex()].non_aggression = 1;
        c_[5]->diplomacy->relations[c_[3]->GetIndex()].non_aggression = 1;
        War(c_[3], c_[5]);  // marked, but the pact holds
        CountryControllerKind[2] = kControllerLocalHuman;
        // This number and the next lie within 454 to 462, the range handed to Sea below.
        c_[1]->ai_prefs.admiral.ignore.AddTail(456);
        c_[1]->ai_prefs.admiral.ignore.AddTail(460);

        for (int32_t id = 1; id < kCount; ++id) {
            CProvince& p = P(id);
            const int32_t x = X(id), y = Y(id);
            // The western half on an exact grid (many equal distances), the east jittered.
            // One draw per statement: the order of a call's arguments is the compiler's choice.
            const int32_t jitterY = x < 25 ? 0 : Next(40);
            // At most 39 against a grid step of 100, so neighbouring columns and rows never change
            // order.
            const int32_t jitterX = x < 25 ? 0 : Next(40);
            Place(id, x * 100 + jitterX, y * 100 + jitterY);
            // Sea bands, joined by one sea lane that land crosses on bridges; the western bands
            // are cut by isthmuses.
            const bool band = (x % 13 == 9 || x % 13 == 10) && !(x < 26 && y % 12 == 6);
            // The lane along row 25 leaves out columns 4, 17, 30 and 43, where land runs through.
            if (band || (y == 25 && x % 13 != 4)) {
                // Outside the lake the number grows by one per 10 rows and per 13 columns: column
                // 22, row 31 gives 454 + 3 + 1 = 458.
                Sea(id, (x < 13 && y >= 20 && y < 25) ? kLakeArea : 454 + y / 10 + x / 13, y / 10);
                sea_.push_back(id);
                if (Next(40) == 0)
                    P(id).convoy_date = CGameDate(0, static_cast<int8_t>(Next(20)), 0, 0);
                continue;
            }
            land_.push_back(id);
            p.terrain = Next(30) == 0 ? TERRAIN_RIVER : Next(8);
            // Seven in ten land provinces get the building, and a quarter of those have size 0, so
            // both a missing and an empty one occur.
            if (Next(10) < 7) {
                CBuilding* infra = new CBuilding(kBuildingInfrastructure);
                const float sizes[4] = {1.0f, 0.5f, 0.2f, 0.0f};
                infra->size = sizes[Next(4)];
                p.SetBuilding(infra);
            }
            if (Next(6) == 0) {
                CBuilding* aa = new CBuilding(kBuildingAntiAir);
                aa->size = static_cast<float>(1 + Next(3));
                p.SetBuilding(aa);
            }
            p.beach = Next(2);
            p.visible = static_cast<uint8_t>(Next(2));
            if (Next(35) == 0)
                continue;  // nobody holds it
            Hold(id, Next(60) == 0 ? rogue : CountryFor(x, y));
            if (Next(25) == 0)
                p.controller = c_[1 + Next(8)];  // occupied
        }
        // A pass of its own over land and sea alike; drawing this inside the loop above would
        // shift the sequence.
        for (int32_t id = 1; id < kCount; ++id)
            if (Next(200) == 0)
                P(id).ignored = 1;

        // Needs the finished first pass: it asks whether the neighbour, a higher id, is water, and
        // picks crossings from the complete land and sea pools.
        for (int32_t id = 1; id < kCount; ++id) {
            const int32_t x = X(id), y = Y(id);
            // Looking only right, down and diagonally down-right meets each neighbouring pair
            // once, so no pair is linked twice.
            const int32_t steps[3][2] = {{x + 1, y}, {x, y + 1}, {x + 1, y + 1}};
            for (const auto& q : steps) {
                const int32_t other = At(q[0], q[1]);
                // The column test stops row wrapping: right of column 50 in row 0, At gives 52,
                // which is column 0 of row 1. The draw comes last, so only real neighbours use one
                // up; one link in forty is left out.
                if (q[0] >= kWidth || other >= kCount || Next(40) == 0)
                    continue;
                CProvince& a = P(id);
                CProvince& b = P(other);
                int32_t kind = kConnectionNormal, through = 0;
                if (a.IsWater() == b.IsWater() && !a.IsWater()) {
                    // Of 100 values, 8 make a river, 2 each an impassable link, a sea crossing and
                    // a canal, and the other 86 stay normal; 11, for instance, is a sea crossing.
                    const int32_t r = Next(100);
                    if (r < 8)
                        kind = kConnectionRiver;
                    else if (r < 10)
                        kind = kConnectionImpassable;
                    else if (r < 12)
                        kind = kConnectionSea;
                    else if (r < 14)
                        kind = kConnectionCanal;
                    // A quarter of the crossings name no province (0). The others take a random
                    // one from anywhere on the map: land for a canal, sea for a river or sea
                    // crossing.
                    if (kind != kConnectionNormal && kind != kConnectionImpassable)
                        through = Next(4) == 0 ? 0 : (kind == kConnectionCanal ? land_ : sea_)[static_cast<size_t>(
                                                          Next(static_cast<int32_t>((kind == kConnectionCanal ? land_ : sea_).size())))];
                }
                Link(id, other, kind, through);
                if (a.IsWater() != b.IsWater()) {
                    CProvince& coast = a.IsWater() ? b : a;
                    CProvince& zone = a.IsWater() ? a : b;
                    zone.touches_land = 1;
                    // A coast without a port gets a new one-in-three chance at each water
                    // neighbour. The port test comes first, so a coast that has one uses no draw.
                    if (!coast.port_units && Next(3) == 0) {
                        coast.SetPort(static_cast<int32_t>(zone.identifier));
                        ports_.push_back(static_cast<int32_t>(coast.identifier));
                    }
                }
            }
        }

        // Enemy armies, fleets that close crossings (some only transports), raiders and retreats.
        for (int32_t i = 0; i < 90; ++i) {
            // Countries 5 to 7, the second alliance.
            CCountry* enemy = c_[5 + Next(3)];
            CUnit* u = Unit<CLandUnit>(enemy, land_[static_cast<size_t>(Next(static_cast<int32_t>(land_.size())))]);
            u->retreating = static_cast<uint8_t>(Next(5) == 0);
        }
        for (int32_t i = 0; i < 80; ++i) {
            CCountry* enemy = c_[5 + Next(3)];
            const int32_t at = sea_[static_cast<size_t>(Next(static_cast<int32_t>(sea_.size())))];
            const int32_t base = Next(3) == 0 ? kDivisionBaseTransport : 0;
            const int32_t ships = 1 + Next(2);
            CUnit* u = Unit<CNavalUnit>(enemy, at, ships, base);
            u->retreating = static_cast<uint8_t>(Next(6) == 0);
            if (Next(3) == 0)
                u->mission.type = MISSION_CONVOY_RAIDING;
        }
    }

    struct Query {
        int32_t start;
        int32_t goal;
    };

    // The pool must not be empty, or Next would divide by zero.
    int32_t Pick(const std::vector<int32_t>& pool) { return pool[static_cast<size_t>(Next(static_cast<int32_t>(pool.size())))]; }

    // Half near the start, half anywhere in the pool.
    std::vector<Query> Queries(const std::vector<int32_t>& starts, const std::vector<int32_t>& goals, int32_t n)
    {
        std::vector<Query> out;
        for (int32_t i = 0; i < n; ++i) {
            const int32_t s = Pick(starts);
            int32_t g = Pick(goals);
            // For even i the goal is redrawn until it lies within 7 columns and 7 rows of the
            // start. After 50 tries the last draw stands, however far. Start and goal may be the
            // same province.
            for (int32_t tries = 0; i % 2 == 0 && tries < 50 && (std::abs(X(g) - X(s)) > 7 || std::abs(Y(g) - Y(s)) > 7);
                 ++tries)
                g = Pick(goals);
            out.push_back({s, g});
        }
        return out;
    }

    // The path leaves out the start, so a walk from 5 over 6 to 7 in the first phase reads "land 0
    // 5 7 1 : 6 7". It reads the finder's own list, so it must be called before that finder
    // searches again.
    static std::string Line(const char* name, int32_t phase, const Query& q, bool found, const CPathFinder& f)
    {
        char head[64];
        std::snprintf(head, sizeof head, "%s %d %d %d %d :", name, phase, q.start, q.goal, found ? 1 : 0);
        std::string s = head;
        for (CLinkedListNode<CProvince*>* n = f.head; n; n = n->next) {
            s.push_back(' ');
            s.append(std::to_string(n->value->identifier));
        }
        return s;
    }
};

TEST_F(PathGoldenTest, EveryFinderFindsTheRecordedPaths)
{
    BuildWorld();
    std::vector<int32_t> navalStarts = sea_;
    // Seas first, then ports: Pick draws by position, so another order would give other requests.
    navalStarts.insert(navalStarts.end(), ports_.begin(), ports_.end());
    std::vector<int32_t> all;
    for (int32_t id = 1; id < kCount; ++id)
        all.push_back(id);

    // The movers stand at 0, not on the map; each search is given its start separately.
    CLandUnit* army = Unit<FixedSpeedArmy>(c_[1], 0);
    CLandUnit* enemyArmy = Unit<FixedSpeedArmy>(c_[5], 0);
    CLandUnit* puppetArmy = Unit<FixedSpeedArmy>(c_[8], 0);
    CLandUnit* stuck = Unit<FixedSpeedArmy>(c_[1], 0, 2);
    // Locks only the last of the two divisions; the second phase unlocks it.
    stuck->divisions.tail->value->flags[kFlagLocked] = 1;
    CNavalUnit* fleet = Unit<CNavalUnit>(c_[1], 0, 2);
    CNavalUnit* enemyFleet = Unit<CNavalUnit>(c_[7], 0);
    CAirUnit* plane = Unit<CAirUnit>(c_[1], 0);
    CAirUnit* enemyPlane = Unit<CAirUnit>(c_[6], 0);
    for (CUnit* u : std::vector<CUnit*>{army, enemyArmy, puppetArmy, stuck, fleet, enemyFleet, plane, enemyPlane})
        u->speed = u->IsLandUnit() ? 4.0f : 12.0f;

    CUnitPathFinder unitFinder;
    CLandPathFinder landFinder;
    CNavalPathFinder navalFinder;
    CAirPathFinder airFinder;
    CFriendlyLandPathFinder friendlyFinder;
    CNavalAttackPathFinder attackFinder;
    CSeaRoutePathFinder seaRouteFinder;
    seaRouteFinder.country = 1;
    CNavalDistancePathFinder distanceFinder;
    CConvoyPathFinder convoyFinder;
    convoyFinder.country = 1;
    CAILandPathFinder aiLandFinder;
    CAINavalPathFinder aiNavalFinder;
    CAITransportPathFinder transportFinder;

    struct Run {
        const char* name;
        CPathFinder* finder;
        CUnit* mover;
        const std::vector<int32_t>* starts;
        const std::vector<int32_t>* goals;
    };
    // The land finder serves five rows with different movers, one of them null, so anything it
    // kept about a mover would show in the next row. The order of rows fixes both the draws and
    // the order of lines.
    const std::vector<Run> runs = {
        {"unit", &unitFinder, army, &land_, &land_},
        {"land", &landFinder, army, &land_, &land_},
        {"land-enemy", &landFinder, enemyArmy, &land_, &land_},
        {"land-puppet", &landFinder, puppetArmy, &land_, &land_},
        {"land-none", &landFinder, nullptr, &land_, &all},
        {"land-stuck", &landFinder, stuck, &land_, &land_},
        {"naval", &navalFinder, fleet, &navalStarts, &navalStarts},
        {"naval-enemy", &navalFinder, enemyFleet, &navalStarts, &navalStarts},
        {"air", &airFinder, plane, &all, &all},
        {"air-enemy", &airFinder, enemyPlane, &all, &all},
        {"friendly", &friendlyFinder, army, &land_, &land_},
        {"attack", &attackFinder, fleet, &navalStarts, &all},
        {"sea-route", &seaRouteFinder, fleet, &navalStarts, &navalStarts},
        {"distance", &distanceFinder, nullptr, &navalStarts, &navalStarts},
        {"convoy", &convoyFinder, nullptr, &navalStarts, &navalStarts},
        {"ai-land", &aiLandFinder, army, &land_, &land_},
        {"ai-naval", &aiNavalFinder, fleet, &navalStarts, &navalStarts},
        {"transport", &transportFinder, army, &all, &land_},
    };
    // Drawn once, before the phases, so both ask the same requests and differ only by the changed
    // world. Entry r belongs to row r of the table.
    std::vector<std::vector<Query>> queries;
    for (const Run& run : runs)
        queries.push_back(Queries(*run.starts, *run.goals, 60));
    std::vector<Query> travel = Queries(land_, land_, 40);

    std::vector<std::string> lines;
    int32_t found = 0, dirty = 0;
    for (int32_t phase = 0; phase < 2; ++phase) {
        if (phase == 1) {
            // The answers change between searches: nothing of the first phase may stay behind.
            War(c_[1], c_[7]);
            c_[2]->diplomacy->relations[7].at_war = 0;
            c_[7]->diplomacy->relations[2].at_war = 0;
            c_[1]->diplomacy->relations[4].military_access = 0;
            c_[5]->diplomacy->relations[4].military_access = 1;
            for (int32_t i = 0; i < 40; ++i) {
                const int32_t id = Pick(land_);
                // Provinces nobody holds stay so and use no draw. The same province may be picked
                // more than once.
                if (P(id).controller)
                    P(id).controller = c_[1 + Next(8)];
            }
            for (int32_t i = 0; i < 20; ++i)
                Unit<CLandUnit>(c_[7], Pick(land_));
            stuck->divisions.tail->value->flags[kFlagLocked] = 0;
        }
        for (size_t r = 0; r < runs.size(); ++r) {
            for (const Query& q : queries[r]) {
                const bool ok = runs[r].finder->FindPath(runs[r].mover, &P(q.start), &P(q.goal));
                found += ok;
                lines.push_back(Line(runs[r].name, phase, q, ok, *runs[r].finder));
                // Checked after every single search, so this counts searches, not provinces.
                dirty += !SearchFieldsClear();
            }
        }
        for (const Query& q : travel)
        {
            char line[64];
            std::snprintf(line, sizeof line, "time %d %d %d %d", phase, q.start, q.goal,
                          landFinder.GetTravelTime(army, &P(q.start), &P(q.goal)));
            lines.push_back(line);
        }
    }
    // Not fatal, and placed before the writing branch, so these two checks also run while
    // recording.
    EXPECT_EQ(dirty, 0) << "searches that left search fields set";
    // A list of mostly refused requests would prove little.
    EXPECT_GT(found * 3, static_cast<int32_t>(lines.size()));

    if (const char* out = std::getenv("QV_PATH_GOLDEN_OUT")) {
        // Binary mode keeps line ends as a single newline on every platform, here and when
        // reading; a carriage return would make each line differ.
        std::ofstream file(out, std::ios::binary);
        for (const std::string& line : lines)
            file << line << '\n';
        return;
    }
    std::ifstream file(std::string(QV_SOURCE_DIR) + "/tests/map/PathGolden.txt", std::ios::binary);
    ASSERT_TRUE(file.good());
    std::vector<std::string> golden;
    for (std::string line; std::getline(file, line);)
        golden.push_back(line);
    // Fatal, because the loop below indexes both lists with the same i.
    ASSERT_EQ(golden.size(), lines.size());
    int32_t mismatches = 0;
    // Stops at ten differences, since one changed draw can alter nearly every line. Each phase
    // fills 1120 lines, so the second phase's first "land" line is 1120 + 60 + 1 = 1181.
    for (size_t i = 0; i < lines.size() && mismatches < 10; ++i)
        if (lines[i] != golden[i]) {
            ++mismatches;
            ADD_FAILURE() << "line " << i + 1 << "\n  now:    " << lines[i] << "\n  before: " << golden[i];
        }
}

}  // namespace
