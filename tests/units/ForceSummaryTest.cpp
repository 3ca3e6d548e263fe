// Merging force summaries and what a division adds to its unit's summary.
#include <gtest/gtest.h>

#include <vector>

#include "units/ForceSummary.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

// Sets the ground fire loss at twice the air loss. A weighted mean keeps that ratio, so one
// expected air figure checks both fields after a merge.
CForceSummary Summary(uint32_t country, int32_t airCount, float airLoss, int32_t navalCount, float navalLoss)
{
    CForceSummary s;
    s.country_id = country;
    s.air_attack = 1.0f;
    s.transport_capacity = 0.5f;
    s.air_count = airCount;
    s.air_loss_value = airLoss;
    s.ground_fire_loss_value = airLoss * 2.0f;
    s.naval_count = navalCount;
    s.naval_loss_value = navalLoss;
    return s;
}

// Counts, air attack and transport capacity add up, while each loss value is a mean weighted by
// its own count. One plane at 1.0 merged with three at 5.0 gives (1 x 1 + 3 x 5) / 4 = 4.0.
TEST(ForceSummary, MergeAddsSumsAndWeighsTheMeansByTheirCounts)
{
    struct Case {
        const char* what;
        CForceSummary into, other;
        uint32_t country;
        int32_t airCount;
        float airLoss, navalLoss;
    };
    // The last case has no count on either side, so there is no weight to divide by and the
    // accumulator keeps its own 7.0 and 2.0.
    const Case cases[] = {
        {"an empty accumulator takes the other's id and means", CForceSummary(), Summary(5, 2, 4.0f, 1, 8.0f), 5, 2,
         4.0f, 8.0f},
        {"a set id stays", Summary(3, 1, 1.0f, 0, 0.0f), Summary(5, 3, 5.0f, 0, 0.0f), 3, 4, 4.0f, 0.0f},
        {"no counts on either side leave the mean", Summary(3, 0, 7.0f, 0, 2.0f), Summary(5, 0, 1.0f, 0, 9.0f), 3,
         0, 7.0f, 2.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The merge changes a copy, because the sums checked below still need the values from
        // before it.
        CForceSummary s = k.into;
        s.Add(k.other);
        EXPECT_EQ(k.country, s.GetCountryId());
        EXPECT_EQ(k.airCount, s.air_count);
        EXPECT_FLOAT_EQ(k.airLoss, s.air_loss_value);
        EXPECT_FLOAT_EQ(k.airLoss * 2.0f, s.ground_fire_loss_value);
        EXPECT_FLOAT_EQ(k.navalLoss, s.naval_loss_value);
        EXPECT_FLOAT_EQ(k.into.air_attack + k.other.air_attack, s.air_attack);
        EXPECT_FLOAT_EQ(k.into.transport_capacity + k.other.transport_capacity, s.transport_capacity);
    }
}

// The same air attack field lands in different places: as anti-air fire for land and naval
// divisions, as air attack for planes. The land division's 3.0 is scaled by its strength factor to
// 1.5.
TEST(ForceSummary, DivisionsAddTheirClassesValues)
{
    CLandDivision land;
    land.base_type = 0;
    land.air_attack = 3.0f;
    land.strength = 55.0f;  // strength factor 0.5
    CNavalDivision ship;
    ship.base_type = 21;
    ship.air_attack = 2.0f;
    CAirDivision plane;
    plane.base_type = 12;
    plane.air_attack = 4.0f;
    plane.transport_capability = 6.0f;
    CDivision none;  // base type 140: no class

    const CForceSummary l = GetDivisionForceRecord(land);
    EXPECT_EQ(1, l.land_count);
    EXPECT_FLOAT_EQ(1.5f, l.anti_air_fire);
    EXPECT_EQ(0.0f, l.air_attack);
    const CForceSummary n = GetDivisionForceRecord(ship);
    EXPECT_EQ(1, n.naval_count);
    EXPECT_FLOAT_EQ(2.0f, n.anti_air_fire);
    const CForceSummary a = GetDivisionForceRecord(plane);
    EXPECT_EQ(1, a.air_count);
    EXPECT_FLOAT_EQ(4.0f, a.air_attack);
    EXPECT_FLOAT_EQ(6.0f, a.transport_capacity);
    EXPECT_EQ(0.0f, a.anti_air_fire);
    const CForceSummary z = GetDivisionForceRecord(none);
    EXPECT_EQ(0, z.air_count + z.land_count + z.naval_count);
}

// The integer bound of a counted draw is the single-precision test for every draw there is.
TEST(ForceSummary, TheCountedDrawBoundIsTheFloatTestForEveryDraw)
{
    // Draws 0 to 327 pass and 328 fails, since 0.01 x 32767 is 327.67.
    for (int32_t r = 0; r <= 32767; ++r) {
        // The volatile read keeps the compiler from working out the comparison in advance.
        volatile float drawn = static_cast<float>(r);
        const bool counts = drawn * (1.0f / 32767.0f) < 0.01f;
        ASSERT_EQ(counts, r < kCountedSightingDrawBelow) << r;
    }
}

// The oldest records go first, the rest keep their order, however often the front is dropped.
TEST(ForceSummary, AirSightingsDropTheirOldestRecordsAndKeepTheOrderOfTheRest)
{
    CAirSightings sightings;
    // Each record is dated by hours after the default date, and its country id serves only as a
    // tag to recognise it by.
    auto add = [&](int32_t hours, uint32_t tag) {
        auto* record = new CForceSummary;
        record->date.AddHours(hours);
        record->country_id = tag;
        sightings.AddTail(record);
    };
    auto tags = [&] {
        std::vector<uint32_t> out;
        for (const CForceSummary* record : sightings)
            out.push_back(record->country_id);
        return out;
    };
    // Same origin as the records' dates, so record i lies at start + i.
    const int32_t start = CGameDate().TotalHours();
    for (uint32_t i = 0; i < 6; ++i)
        add(int32_t(i), i);
    sightings.DropOlderThan(start);
    EXPECT_EQ(tags(), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5})) << "none older";
    // The cut is strict: records 0 and 1 go, while record 2, dated exactly at the limit, stays.
    sightings.DropOlderThan(start + 2);
    EXPECT_EQ(tags(), (std::vector<uint32_t>{2, 3, 4, 5})) << "a third gone, the gap left";
    add(9, 9);
    // Four of the seven records added are now gone, and the one appended after the first drop must
    // still come last.
    sightings.DropOlderThan(start + 4);
    EXPECT_EQ(tags(), (std::vector<uint32_t>{4, 5, 9})) << "past half, closed";
    EXPECT_EQ(sightings.GetCount(), 3);
    sightings.DropOlderThan(start + 10);
    EXPECT_TRUE(sightings.IsEmpty());
    EXPECT_EQ(sightings.GetCount(), 0);
    add(10, 10);
    add(12, 12);
    sightings.DropOlderThan(start + 10);
    EXPECT_EQ(tags(), (std::vector<uint32_t>{10, 12})) << "the first record of an emptied list counts";
    sightings.DropOlderThan(start + 11);
    EXPECT_EQ(tags(), (std::vector<uint32_t>{12}));
}

}  // namespace
