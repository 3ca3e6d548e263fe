// Sums and tests over a list of units.
#include <gtest/gtest.h>

#include "units/Leader.h"
#include "units/UnitList.h"
#include "units/SmallWorldFixture.h"

namespace {

// Exercises what a unit list answers about its members: sums, averages, yes/no checks, leader
// choice, fleet room and selection. The units are locals that are only linked into the lists, so a
// test that puts one in a local list unlinks it with RemoveAll or DeselectAll before the scope
// ends. Countries, provinces and the war and link helpers come from the base fixture.
// ScreeningFactor is global, so teardown sets it back to zero before the base fixture takes its
// world down.
class UnitListTest : public qvtest::SmallWorldFixture {
protected:
    void TearDown() override
    {
        ScreeningFactor = 0.0f;
        SmallWorldFixture::TearDown();
    }
};

TEST_F(UnitListTest, AnEmptyList)
{
    CUnitList list;
    // With no units the averages come out as 0 instead of dividing by a zero count.
    EXPECT_FLOAT_EQ(list.GetAverageOrganisation(), 0.0f);
    EXPECT_FLOAT_EQ(list.GetAverageSpeed(), 0.0f);
    EXPECT_TRUE(list.AreAllSubmarineGroups());
    EXPECT_TRUE(list.HasNoSurfaceCombatant());
    // No capital ships means nothing lacks a screen, so the ratio is the full 1.
    EXPECT_FLOAT_EQ(list.GetScreeningRatio(), 1.0f);
    EXPECT_EQ(list.GetCommonProvince(), nullptr);
    EXPECT_EQ(list.GetHighestRankingLeader(nullptr), nullptr);
    CLandUnit army(CountryTable[1]);
    EXPECT_FALSE(list.HasHostileUnit(&army));
    // Unlike AreAllSubmarineGroups above, this "all" question is false for an empty list, so a
    // caller cannot read an empty stack as ready to fight.
    EXPECT_FALSE(list.CanAllEngage(&army, nullptr));
}

TEST_F(UnitListTest, ScreeningRatio)
{
    // Seven capital ships (battleships, role 0) and two destroyers (role 2); transports do not count.
    CNavalUnit fleet(CountryTable[1]);
    for (int i = 0; i < 7; ++i)
        AddDivision(fleet, 21);
    for (int i = 0; i < 2; ++i)
        AddDivision(fleet, 22);
    AddDivision(fleet, kDivisionBaseTransport);
    // The expected ratios rest on base types 21 and 22 having roles 0 and 2, so that is settled
    // first. The transport was added last, which makes tail->prev the second destroyer.
    ASSERT_EQ(fleet.divisions.head->value->GetNavalRole(), 0);
    ASSERT_EQ(fleet.divisions.tail->prev->value->GetNavalRole(), 2);
    CUnitList list;
    list.AddUnit(&fleet);
    const struct {
        float k;
        // Two destroyers against seven capital ships: a factor of 0 acts like 1 and gives 2/7, a
        // factor of 3 gives 2 * 3 / 7 = 6/7, and a factor of 4 would give 8/7, which is capped at
        // 1.
        float ratio;
    } cases[] = {{0.0f, 2.0f / 7.0f}, {3.0f, 6.0f / 7.0f}, {4.0f, 1.0f}};
    for (const auto& c : cases) {
        ScreeningFactor = c.k;
        EXPECT_FLOAT_EQ(list.GetScreeningRatio(), c.ratio) << c.k;
    }
    list.RemoveAll();
}

TEST_F(UnitListTest, CommonProvinceAndLeaders)
{
    CLandUnit carried(CountryTable[1]), a(CountryTable[1]), b(CountryTable[1]);
    a.province = b.province = 2;
    CUnitList list;
    list.AddUnit(&carried);
    list.AddUnit(&a);
    list.AddUnit(&b);
    // The unit without a province was added first here and does not spoil the answer. In the
    // second list it is added after a, and the result is null.
    EXPECT_EQ(list.GetCommonProvince(), &provinces[2]);
    CUnitList other;
    other.AddUnit(&a);
    other.AddUnit(&carried);
    EXPECT_EQ(other.GetCommonProvince(), nullptr);

    CLeader first, second, best;
    // A smaller rank number is the higher rank, so best with 0 beats the two leaders with 1.
    first.rank = second.rank = 1;
    best.rank = 0;
    carried.SetLeader(&first);
    a.SetLeader(&second);
    // On equal rank the leader met first wins. The argument names a leader to pass over, so asking
    // again with first yields second.
    EXPECT_EQ(list.GetHighestRankingLeader(nullptr), &first);
    EXPECT_EQ(list.GetHighestRankingLeader(&first), &second);
    b.SetLeader(&best);
    EXPECT_EQ(list.GetHighestRankingLeader(nullptr), &best);
    // The leaders are declared after the units and so are destroyed before them; detaching them
    // keeps the units from holding pointers to dead leaders.
    for (CUnit* u : {static_cast<CUnit*>(&carried), static_cast<CUnit*>(&a), static_cast<CUnit*>(&b)})
        u->SetLeader(nullptr);
    list.RemoveAll();
    other.RemoveAll();
}

TEST_F(UnitListTest, CountsAndSums)
{
    War(1, 2);
    CLandUnit army(CountryTable[1]), enemy(CountryTable[2]);
    CAirUnit wing(CountryTable[1]);
    CNavalUnit fleet(CountryTable[1]);
    AddDivision(army, 0, 4.0f)->organisation = 20.0f;
    AddDivision(army, 0, 6.0f)->organisation = 40.0f;
    AddDivision(enemy, 0, 2.0f)->organisation = 60.0f;
    AddDivision(wing, 12, 10.0f)->organisation = 60.0f;
    AddDivision(fleet, kDivisionBaseTransport, 3.0f)->organisation = 60.0f;
    AddDivision(fleet, kDivisionBaseTransport, 3.0f)->organisation = 60.0f;
    army.SetControllerId(3);
    CUnitList list;
    for (CUnit* u : {static_cast<CUnit*>(&army), static_cast<CUnit*>(&enemy), static_cast<CUnit*>(&wing),
                     static_cast<CUnit*>(&fleet)})
        list.AddUnit(u);
    EXPECT_EQ(list.CountLandDivisions(false), 3);
    EXPECT_EQ(list.CountLandDivisions(true), 1);  // the army under country 3's control is left out
    EXPECT_EQ(list.CountAirDivisions(false), 1);
    EXPECT_EQ(list.CountNavalDivisions(false), 2);
    EXPECT_EQ(list.CountStackingDivisions(), 3);
    EXPECT_EQ(list.GetDivisionCount(), 6);
    EXPECT_EQ(list.SumDivisionCounts(), 6);
    // The one division counted belongs to country 2, the only country at war with country 1 here.
    EXPECT_EQ(list.CountDivisionsAtWarWith(CountryTable[1]), 1);
    EXPECT_EQ(list.CountTransports(), 2);
    // Two empty transports give room for two divisions, but only to the country that has them.
    EXPECT_EQ(list.GetFreeTransportCapacity(CountryTable[1]), 2);
    EXPECT_EQ(list.GetFreeTransportCapacity(CountryTable[2]), 0);
    EXPECT_FLOAT_EQ(list.GetTotalStrength(), 600.0f);
    EXPECT_FLOAT_EQ(list.SumKindFactor2(), 4.0f);
    // Unit means (30, 60, 60, 60) averaged over four units.
    EXPECT_FLOAT_EQ(list.GetAverageOrganisation(), 52.5f);
    // The army enters with the mean of its division speeds, (4 + 6) / 2 = 5, not with its slowest,
    // 4. The four units add up to 20, so the average is 5.
    EXPECT_FLOAT_EQ(list.GetAverageSpeed(), (5.0f + 2.0f + 10.0f + 3.0f) / 4.0f);
    EXPECT_TRUE(list.HasLandUnit() && list.HasAirUnit() && list.HasNavalUnit());
    EXPECT_TRUE(list.HasUnitOfCountry(CountryTable[2]));
    EXPECT_FALSE(list.HasUnitOfCountry(CountryTable[3]));
    EXPECT_TRUE(list.HasHostileUnit(&army));
    EXPECT_FALSE(list.HasUnitInCombat());
    EXPECT_FALSE(list.HasRetreatingUnit());
    enemy.retreating = 1;
    EXPECT_TRUE(list.HasRetreatingUnit());
    EXPECT_FALSE(list.HasImmobileUnit());
    // One division of base type 9 is enough to make the whole army immobile, although its other
    // two can move.
    AddDivision(army, 9);
    EXPECT_TRUE(list.HasImmobileUnit());
    // The army has neither a leader nor a division of type 10 yet. Both are given before the check
    // is repeated, so the test does not tell which of them decides.
    EXPECT_FALSE(list.HasHQUnitOf(CountryTable[1]));
    CLeader general;
    general.rank = 1;
    army.SetLeader(&general);
    AddDivision(army, 10);
    EXPECT_TRUE(list.HasHQUnitOf(CountryTable[1]));
    army.SetLeader(nullptr);
    list.RemoveAll();
}

TEST_F(UnitListTest, FleetRoomAndIncomingDivisions)
{
    provinces[1].sea_zone = 4;
    Link(provinces[1], provinces[4]);
    Link(provinces[6], provinces[4]);
    Link(provinces[6], provinces[7]);
    CNavalUnit fleet(CountryTable[1]);
    AddDivision(fleet, kDivisionBaseTransport);
    fleet.SetLocation(4);
    CLandUnit army(CountryTable[1]), big(CountryTable[1]), foreign(CountryTable[2]);
    AddDivision(army, 0);
    AddDivision(big, 0);
    AddDivision(big, 0);
    AddDivision(foreign, 0);
    army.SetLocation(1);
    big.SetLocation(1);
    foreign.SetLocation(1);
    EXPECT_TRUE(provinces[4].units.HasFleetRoomFor(&army));  // in the harbour sea of its province
    EXPECT_FALSE(provinces[4].units.HasFleetRoomFor(&big));  // one transport, two divisions
    EXPECT_FALSE(provinces[4].units.HasFleetRoomFor(&foreign));
    army.SetLocation(7);
    // Province 7 has no link to sea zone 4 and is given no harbour sea, so the fleet there offers
    // the army nothing.
    EXPECT_FALSE(provinces[4].units.HasFleetRoomFor(&army));

    // Divisions in land neighbours whose next step is the province; sea neighbours are skipped.
    CLandUnit coming(CountryTable[1]);
    AddDivision(coming, 0);
    AddDivision(coming, 0);
    coming.SetLocation(6);
    coming.movePath.AddTail(7);
    // Both divisions of coming count, since it stands in 6 and its first step is 7. The army
    // already standing in 7 is not incoming, so the result is 2 and not 3.
    EXPECT_EQ(provinces[7].units.CountIncomingDivisions(CountryTable[1], &provinces[7]), 2);
    EXPECT_EQ(provinces[7].units.CountIncomingDivisions(CountryTable[2], &provinces[7]), 0);
    // SetLocation enters a unit in its province's list, so the local units are moved out of the
    // provinces used here before they are destroyed.
    for (CUnit* u : {static_cast<CUnit*>(&fleet), static_cast<CUnit*>(&army), static_cast<CUnit*>(&big),
                     static_cast<CUnit*>(&foreign), static_cast<CUnit*>(&coming)})
        u->SetLocation(0);
}

TEST_F(UnitListTest, DeselectAllLeavesTheUnits)
{
    CLandUnit a(CountryTable[1]), b(CountryTable[1]);
    CUnitList selection;
    for (CLandUnit* u : {&a, &b}) {
        u->Select();
        selection.AddUnit(u);
    }
    selection.RemoveUnit(&b);
    EXPECT_EQ(selection.GetCount(), 1);
    selection.AddUnit(&b);
    // Clears the selected flag of the units and empties the list in one call, so no RemoveAll is
    // needed afterwards.
    selection.DeselectAll();
    EXPECT_TRUE(selection.IsEmpty());
    EXPECT_FALSE(a.selected);
    EXPECT_FALSE(b.selected);
}

}  // namespace
