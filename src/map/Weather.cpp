/*
 * Advances the weather of the whole map by one step per UpdateWeather call. A ground pass first
 * applies the season to each province and ends rain or snow outside the patterns; then each
 * pattern ages, moves its centre and spreads, and at most one new pattern is made. The draws come
 * from one generator seeded by the caller, so province order, pattern order and the number of
 * draws are part of the result: one extra Next() changes what is drawn after it.
 */
#include "map/Weather.h"

#include <algorithm>
#include <vector>

#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "engine/GameTimer.h"
#include "map/Province.h"
#include "map/TerrainTypes.h"
#include "map/WeatherPattern.h"
#include "platform/SharedRandom.h"

uint32_t WeatherSeed = 0;
int32_t WeatherSteps = 0;

namespace {

constexpr int32_t kClimateArctic = 1;
constexpr int32_t kClimateSubarctic = 2;
constexpr int32_t kClimateTemperate = 3;
constexpr int32_t kClimateMuddy = 4;
constexpr int32_t kClimateMediterranean = 5;
constexpr int32_t kClimateSubtropical = 6;
constexpr int32_t kClimateTropical = 7;
constexpr int32_t kClimateArid = 8;

/** Month m lies in first..last, wrapping past 11. */
bool InMonths(int32_t m, int32_t first, int32_t last)
{
    // With first 9 and last 3 the range wraps, so 10 and 2 are inside and 5 is not.
    return first <= last ? (m >= first && m <= last) : (m >= first || m <= last);
}

bool ValidId(int32_t id) { return id >= 0 && id < ProvinceCount; }

CProvince& At(int32_t id) { return *GetProvince(static_cast<uint32_t>(id)); }

void Clear(CProvince& p, int32_t month)
{
    if (p.HasWinterWeather())
        p.weather = WEATHER_FROZEN;
    else if (p.climate == kClimateMuddy && IsThawMonth(month, p))
        p.weather = WEATHER_MUDDY;
    else
        p.weather = WEATHER_CLEAR;
}

/** The first leading neighbour record leading to `id`. */
bool HasNeighbour(const CProvince& p, int32_t id)
{
    for (const CNeighbourRecord& r : p.neighbours)
        if (r.id == id)
            return true;
    return false;
}

/** Returns the number of provinces not ignored, counted on the way: the pass changes none's mark. */
int64_t GroundPass(uint32_t seed, int32_t month, const std::vector<uint8_t>& inPattern, plat::CSharedRandom& rng)
{
    int64_t notIgnored = 0;
    // The pass reads four lines of each large record and does little with them: the ones a few
    // provinces on are asked for early, or it waits on each.
    constexpr int32_t kAhead = 6;
    for (int32_t i = 0; i < ProvinceCount; ++i) {
        if (i + kAhead < ProvinceCount) {
            const CProvince& later = At(i + kAhead);
            __builtin_prefetch(&later.ignored);
            __builtin_prefetch(&later.climate);
            __builtin_prefetch(&later.weather, 1);
            __builtin_prefetch(&later.army_position);
        }
        CProvince& p = At(i);
        if (!p.ignored)
            ++notIgnored;
        // One province in sixty gets the event in a step: with seed 125 these are 55, 115, 175 and
        // so on, since 125 + 55 = 180. No draw is spent on it.
        const bool event = (seed + static_cast<uint32_t>(i)) % 60u == 0;
        int32_t& w = p.weather;
        if (IsWinterMonth(month, p) || (IsFreezeStartMonth(month, p) && event)) {
            if (w == WEATHER_CLEAR)
                w = WEATHER_FROZEN;
            else if (w == WEATHER_RAINING)
                w = WEATHER_SNOWING;
            else if (w == WEATHER_STORM)
                w = WEATHER_BLIZZARD;
        } else if (IsThawMonth(month, p) && event) {
            if (w == WEATHER_SNOWING)
                w = WEATHER_RAINING;
            else if (w == WEATHER_BLIZZARD)
                w = WEATHER_STORM;
            else if (w != WEATHER_RAINING && w != WEATHER_STORM)
                w = p.climate == kClimateMuddy ? WEATHER_MUDDY : WEATHER_CLEAR;
        } else if (IsWarmSeason(month, p)) {
            // A number is drawn only for a muddy province, so the count of draws depends on the
            // weather itself; machines whose weather differs would also draw differently from here
            // on.
            if (w == WEATHER_SNOWING)
                w = WEATHER_RAINING;
            else if (w == WEATHER_BLIZZARD)
                w = WEATHER_STORM;
            else if (w == WEATHER_FROZEN)
                w = WEATHER_CLEAR;
            else if (w == WEATHER_MUDDY && rng.Next() % 12 == 0)
                w = WEATHER_CLEAR;
        }
        // Runs after the seasonal change, so snow that has just turned to rain outside a pattern
        // is cleared in the same step.
        if (!inPattern[static_cast<size_t>(i)]) {
            if (w == WEATHER_SNOWING || w == WEATHER_BLIZZARD)
                w = WEATHER_FROZEN;
            else if (w == WEATHER_RAINING || w == WEATHER_STORM)
                Clear(p, month);
        }
    }
    return notIgnored;
}

using Node = CLinkedListNode<int32_t>;

/** The ring distances to a pattern's centre asked within one weather step: the neighbour lists
 *  stand through it, and a province is asked once for itself and again by each member next to
 *  it, each answer a walk of its neighbours' lists. Kept per centre; a new centre asks afresh. */
class CRingDistances {
public:
    // Needed once per step before the first Of. With centre_ at -1 the first question bumps the
    // stamp, which makes the answers of the previous step stale without clearing the arrays.
    void Begin()
    {
        const size_t n = static_cast<size_t>(ProvinceCount);
        if (stamps_.size() != n) {
            stamps_.assign(n, 0);
            rings_.assign(n, 0);
            stamp_ = 0;
        }
        centre_ = -1;
    }
    int32_t Of(int32_t id, int32_t centre)
    {
        if (centre != centre_) {
            centre_ = centre;
            // Stamp 0 marks an entry never filled. When the counter wraps to it, the old stamps
            // are wiped so that none can match by chance.
            if (++stamp_ == 0) {
                std::fill(stamps_.begin(), stamps_.end(), 0u);
                stamp_ = 1;
            }
        }
        const size_t i = static_cast<size_t>(id);
        if (stamps_[i] != stamp_) {
            rings_[i] = static_cast<int8_t>(GetProvinceRingDistance(At(id), centre));
            stamps_[i] = stamp_;
        }
        return rings_[i];
    }

private:
    std::vector<uint32_t> stamps_;
    std::vector<int8_t> rings_;
    uint32_t stamp_ = 0;
    int32_t centre_ = -1;
};

CRingDistances& RingDistances()
{
    static CRingDistances rings;
    return rings;
}

/** Rain (snow in the cold) spreads from s to its neighbours; appended ones go to the tail. */
void Spread(CWeatherPattern& pattern, const CProvince& s, int r2, int32_t month, Node*& firstAppended)
{
    for (const CNeighbourRecord& r : s.neighbours) {
        if (!ValidId(r.id))
            continue;
        CProvince& n = At(r.id);
        if (n.HasBadWeather() || n.climate == kClimateArid || IsDrySeason(month, n))
            continue;
        // A neighbour joins when r2, the member's own draw, is divisible by its ring times base.
        // At ring 2 in the rainy season k is 6, so 12 lets it in and 15 does not; outside that
        // season k is 10.
        const int32_t base = IsRainySeason(month, n) ? 3 : 5;
        int32_t k = RingDistances().Of(r.id, pattern.centre) * base;
        // The centre itself has ring 0, which would make the modulo below divide by zero; with 1
        // it joins whenever it passes the checks above.
        if (k < 1)
            k = 1;
        if (r2 % k == 0) {
            n.weather = n.HasWinterWeather() ? WEATHER_SNOWING : WEATHER_RAINING;
            Node* added = pattern.provinces.AddTail(r.id);
            if (!firstAppended)
                firstAppended = added;
        }
    }
}

void PatternPass(CWeatherPattern& pattern, int32_t month, plat::CSharedRandom& rng)
{
    // Centre 0 means the pattern has no centre and is fading; an id off the map is treated the
    // same way.
    if (pattern.centre != 0 && !ValidId(pattern.centre)) {
        LogDebug("\tERROR : weather pattern centre %d outside the map, dropped\n", pattern.centre);
        pattern.centre = 0;
    }
    const int r1 = rng.Next();
    const int div = IsRainySeason(month, At(pattern.centre)) ? 20 : 10;
    // An empty pattern is placed anew from r1 and goes through the loop below in the same step.
    if (pattern.provinces.IsEmpty()) {
        InitWeatherPattern(&pattern, static_cast<uint32_t>(r1));
    } else if (pattern.centre != 0) {
        CProvince& c = At(pattern.centre);
        // The centre ends when r1 is divisible by 10, or by 20 in its rainy season; a dry one ends
        // at once. The remaining members then fade through the branch for centre 0.
        if (r1 % div == 0 || c.climate == kClimateArid || IsDrySeason(month, c)) {
            c.weather = c.HasWinterWeather() ? WEATHER_FROZEN : WEATHER_CLEAR;
            pattern.provinces.Remove(pattern.centre);
            pattern.centre = 0;
        }
    }

    bool moved = false;
    Node* firstAppended = nullptr;
    // Provinces appended during this pass lie at the tail; stopping at the first of them keeps
    // them from acting before the next step.
    for (Node* node = pattern.provinces.head; node && node != firstAppended;) {
        const int32_t id = node->value;
        if (!ValidId(id)) {
            LogDebug("\tERROR : weather pattern province %d outside the map, dropped\n", id);
            Node* next = node->next;
            pattern.provinces.RemoveNode(node);
            node = next;
            continue;
        }
        CProvince& s = At(id);
        const int r2 = rng.Next();
        bool remove = false;
        if (pattern.centre == 0) {
            // Without a centre a member leaves on an even draw, and in its dry season on any draw.
            const int k = IsDrySeason(month, s) ? 1 : 2;
            if (r2 % k == 0) {
                Clear(s, month);
                remove = true;
            }
        } else {
            const int32_t d = RingDistances().Of(id, pattern.centre);
            // Ring 3 also stands for anything farther out. Such members leave on multiples of 6,
            // or of 12 in the rainy season.
            if (d == 3) {
                const int k = IsRainySeason(month, s) ? 12 : 6;
                if (r2 % k == 0) {
                    Clear(s, month);
                    remove = true;
                }
            } else if (d == 2) {
                if (s.weather != WEATHER_STORM && s.weather != WEATHER_BLIZZARD) {
                    if (r2 % 100 == 0 || (s.climate == kClimateTropical && r2 % 48 == 0))
                        s.weather = s.HasWinterWeather() ? WEATHER_BLIZZARD : WEATHER_STORM;
                } else if (r2 % 48 == 0) {
                    s.weather = s.HasWinterWeather() ? WEATHER_SNOWING : WEATHER_RAINING;
                }
            } else if (d == 1) {
                // The centre moves at most once per pass. Members later in the list are then
                // measured from the new centre.
                if (!moved) {
                    const int32_t dir = GetWeatherDirection(At(pattern.centre), s);
                    const int64_t counter = pattern.counter;
                    const int64_t speed = pattern.speed;
                    bool move = false;
                    // speed is the wait in steps before a move, so a larger one is slower. With
                    // speed 2 a member straight ahead is taken from counter 2, one a step beside
                    // the heading from 6, and any from 9. Headings 2 and 6 equal no direction
                    // code, so they move by the later two rules only.
                    if (dir == pattern.heading && counter >= speed) {
                        move = true;
                    } else if (counter > speed + 3 && AreHeadingsAdjacent(pattern.heading, dir)) {
                        move = true;
                    } else if (counter > speed + 6) {
                        // The heading turns one step either way by the parity of r2, not to the
                        // member's direction. Adding 8 before the second modulo keeps it in 0 to
                        // 7: 0 turned by -1 gives 7.
                        pattern.heading = ((pattern.heading + (r2 % 2 == 0 ? 1 : -1)) % 8 + 8) % 8;
                        move = true;
                    }
                    if (move) {
                        pattern.centre = id;
                        pattern.counter = 0;
                        moved = true;
                    }
                }
                if (s.weather != WEATHER_STORM && s.weather != WEATHER_BLIZZARD) {
                    if (r2 % 73 == 0 || (s.climate == kClimateTropical && r2 % 24 == 0))
                        s.weather = s.HasWinterWeather() ? WEATHER_BLIZZARD : WEATHER_STORM;
                } else if (r2 % 100 == 0) {
                    s.weather = s.HasWinterWeather() ? WEATHER_SNOWING : WEATHER_RAINING;
                }
            }
            // A removed member still spreads: its neighbours join before it leaves the list, which
            // keeps the order the same as leaving first.
            Spread(pattern, s, r2, month, firstAppended);
        }
        // Read after Spread: if node was the tail, its next is now the first appended province,
        // where the loop must stop.
        Node* next = node->next;
        if (remove)
            pattern.provinces.RemoveNode(node);
        node = next;
    }
    // Counts the passes since the centre last moved; a move leaves it at 0.
    if (!moved)
        ++pattern.counter;
}

CWeatherPattern* MakePattern()
{
    // The new number follows the highest of this kind still in the list, so machines with the same
    // list choose the same id without exchanging it.
    uint32_t highest = 0;
    for (CLinkedListNode<CWeatherPattern*>* n = WeatherPatterns.head; n; n = n->next)
        if (n->value->GetId().kind == kKindWeatherPatternMade && n->value->GetId().id > highest)
            highest = n->value->GetId().id;
    return new CWeatherPattern(CObjectId(kKindWeatherPatternMade, highest + 1));
}

}  // namespace

// The winter, freeze, thaw and warm functions fit together and need to be changed together: a
// northern temperate province starts freezing in month 10, has winter from 11 to 1, thaws in 2 and
// is warm from 3 to 9.
bool IsWinterMonth(int32_t m, const CProvince& p)
{
    const bool n = p.IsNorthern();
    switch (p.climate) {
    case kClimateArctic:
        return n ? InMonths(m, 9, 3) : InMonths(m, 3, 9);
    case kClimateSubarctic:
    case kClimateMuddy:
        return n ? InMonths(m, 10, 2) : InMonths(m, 5, 8);
    case kClimateTemperate:
        return n ? InMonths(m, 11, 1) : m == 6;
    default:
        return false;
    }
}

bool IsFreezeStartMonth(int32_t m, const CProvince& p)
{
    const bool n = p.IsNorthern();
    switch (p.climate) {
    case kClimateArctic:
        return m == (n ? 8 : 2);
    case kClimateSubarctic:
    case kClimateMuddy:
        return m == (n ? 9 : 4);
    case kClimateTemperate:
        return m == (n ? 10 : 5);
    default:
        return false;
    }
}

bool IsThawMonth(int32_t m, const CProvince& p)
{
    const bool n = p.IsNorthern();
    switch (p.climate) {
    case kClimateArctic:
        return m == (n ? 4 : 10);
    case kClimateSubarctic:
    case kClimateMuddy:
        return m == (n ? 3 : 9);
    case kClimateTemperate:
        return m == (n ? 2 : 7);
    default:
        return false;
    }
}

bool IsWarmSeason(int32_t m, const CProvince& p)
{
    const bool n = p.IsNorthern();
    switch (p.climate) {
    case kClimateArctic:
        return n ? InMonths(m, 5, 8) : InMonths(m, 11, 2);
    case kClimateSubarctic:
    case kClimateMuddy:
        return n ? InMonths(m, 4, 8) : InMonths(m, 10, 3);
    case kClimateTemperate:
        return n ? InMonths(m, 3, 9) : InMonths(m, 8, 4);
    default:
        return true;
    }
}

// In this season a centre ends and an outer member leaves on half as many draws, and rain spreads
// more readily.
bool IsRainySeason(int32_t m, const CProvince& p)
{
    const bool n = p.IsNorthern();
    switch (p.climate) {
    case kClimateMediterranean:
        return n ? InMonths(m, 9, 1) : InMonths(m, 4, 7);
    case kClimateSubtropical:
        return n ? (m == 11 || m == 0) : (m == 5 || m == 6);
    case kClimateTropical:
        return n ? InMonths(m, 4, 10) : InMonths(m, 9, 3);
    default:
        return false;
    }
}

// A dry province takes in no spreading rain and ends a centre that lies on it.
bool IsDrySeason(int32_t m, const CProvince& p)
{
    switch (p.climate) {
    case kClimateMediterranean:
        return p.IsNorthern() ? InMonths(m, 5, 8) : InMonths(m, 11, 2);
    case kClimateArid:
        return true;
    default:
        return false;
    }
}

int32_t GetWeatherDirection(const CProvince& from, const CProvince& to)
{
    int32_t a[2];
    int32_t b[2];
    from.GetCenter(a);
    to.GetCenter(b);
    const int64_t dx = int64_t(b[0]) - a[0];
    const int64_t dy = int64_t(b[1]) - a[1];
    if (dx == 0)
        return dy > 0 ? 0 : 4;
    const double s = static_cast<double>(dy) / static_cast<double>(dx);
    // The slope picks the sector: dx 10 with dy 30 is 3.0 and gives 0, dy 15 gives 1, dy -10 gives
    // 3 and dy -30 gives 4. For negative dx the same limits give the opposite codes.
    if (dx > 0) {
        if (s > 2.0)
            return 0;
        if (s > 0.0)
            return 1;
        if (s >= -2.0)
            return 3;
        return 4;
    }
    if (s > 2.0)
        return 4;
    if (s > 0.0)
        return 5;
    if (s >= -2.0)
        return 7;
    return 0;
}

// Follows the records of s and of its neighbours, not those of the centre; 3 covers longer and
// missing paths alike.
int32_t GetProvinceRingDistance(const CProvince& s, int32_t centreId)
{
    if (static_cast<int32_t>(s.identifier) == centreId)
        return 0;
    if (HasNeighbour(s, centreId))
        return 1;
    for (const CNeighbourRecord& r : s.neighbours)
        if (ValidId(r.id) && HasNeighbour(At(r.id), centreId))
            return 2;
    return 3;
}

bool AreHeadingsAdjacent(int32_t heading, int32_t code)
{
    // Wraps round the circle: heading 7 and code 0 differ by -7, which becomes 1; heading 0 and
    // code 7 give 7.
    const int32_t diff = ((code - heading) % 8 + 8) % 8;
    return diff == 0 || diff == 1 || diff == 7;
}

void InitWeatherPattern(CWeatherPattern* pattern, uint32_t v)
{
    const int32_t n = ProvinceCount;
    // A map of one province has nowhere to start a pattern.
    if (!pattern || n <= 1)
        return;
    const int32_t month = Today().month;
    // Start, heading and speed all come from v without a draw. Ids run from 1 to n - 1, as centre
    // 0 means none: with n 101 and v 250 the search starts at 51, the heading is 2 and the speed
    // 1.
    int32_t id = static_cast<int32_t>(v % static_cast<uint32_t>(n - 1)) + 1;
    for (int64_t tries = 0; tries < 2 * int64_t(n) + 1; ++tries) {
        CProvince& p = At(id);
        if (!p.HasBadWeather() && p.terrain != TERRAIN_RIVER && !p.ignored && p.climate != kClimateArid &&
            !(p.climate == kClimateMediterranean && IsDrySeason(month, p))) {
            pattern->centre = id;
            pattern->provinces.AddTail(id);
            pattern->heading = static_cast<int32_t>(v % 8u);
            pattern->speed = static_cast<int32_t>(v % 5u) + 1;
            p.weather = p.HasWinterWeather() ? WEATHER_SNOWING : WEATHER_RAINING;
            return;
        }
        id = id + 1 > n - 1 ? 1 : id + 1;
    }
}

void UpdateWeather(uint32_t seed)
{
    // Recorded even when the weather is static, so the step count goes on.
    WeatherSeed = seed;
    ++WeatherSteps;
    if (StaticWeather || !ProvinceArray || ProvinceCount <= 0)
        return;
    plat::CSharedRandom rng(seed);
    const int32_t month = Today().month;

    // Marks first: the ground pass must see the patterns as they were.
    std::vector<uint8_t> inPattern(static_cast<size_t>(ProvinceCount), 0);
    for (CLinkedListNode<CWeatherPattern*>* n = WeatherPatterns.head; n; n = n->next)
        for (Node* m = n->value->provinces.head; m; m = m->next)
            if (ValidId(m->value))
                inPattern[static_cast<size_t>(m->value)] = 1;
    // The provinces not ignored are counted in the ground pass, which walks them all anyway.
    const int64_t notIgnored = GroundPass(seed, month, inPattern, rng);
    RingDistances().Begin();
    for (CLinkedListNode<CWeatherPattern*>* n = WeatherPatterns.head; n; n = n->next)
        PatternPass(*n->value, month, rng);

    // A map with nothing ignored aims at 24 regular patterns, others at fewer in proportion: 2000
    // of 3000 provinces give 16.
    int64_t target = notIgnored * 24 / ProvinceCount;
    if (target < 1)
        target = 1;
    int64_t regular = 0;
    for (CLinkedListNode<CWeatherPattern*>* n = WeatherPatterns.head; n; n = n->next)
        if (!n->value->special)
            ++regular;
    // Comes after the passes, so a new pattern first spreads in the next step. If no province
    // fits, it stays listed and empty, and PatternPass tries to place it again.
    if (regular < target) {
        CWeatherPattern* made = MakePattern();
        WeatherPatterns.AddTail(made);
        InitWeatherPattern(made, seed);
    }
}
