// A country's armies on the move, kept from one front's planning to the next: the same as a walk of
// its unit list and their paths after any change of either, and the country's own land units kept
// the same way.
#include <gtest/gtest.h>

#include <vector>

#include "ai/AgentWorldFixture.h"
#include "ai/fronts/InboundArmies.h"
#include "ai/fronts/OwnLandUnits.h"

namespace {

using Units = std::vector<CUnit*>;

Units Passing(const CCountry* c, uint32_t province)
{
    Units out;
    CInboundArmies::Of(c).ForEachPassing(province, [&out](CUnit* u) { out.push_back(u); });
    return out;
}

class InboundArmiesTest : public qvtest::AgentWorldFixture {
protected:
    void SetUp() override { MakeProvinces(8); }
};

TEST_F(InboundArmiesTest, FollowsEveryChangeOfTheUnitListAndOfThePaths)
{
    CCountry* enemy = Country(2);
    auto* marching = Placed<CLandUnit>(enemy, 1, 1);
    marching->movePath.AddTail(2);
    marching->movePath.AddTail(3);
    auto* standing = Placed<CLandUnit>(enemy, 3, 1);
    auto* fleet = Placed<CNavalUnit>(enemy, 0, 1);
    fleet->movePath.AddTail(3);
    EXPECT_EQ(Passing(enemy, 3), (Units{marching})) << "a fleet's path does not count";
    EXPECT_EQ(Passing(enemy, 3), (Units{marching})) << "asked again unchanged";

    standing->movePath.AddTail(4);
    standing->movePath.AddTail(3);
    EXPECT_EQ(Passing(enemy, 3), (Units{marching, standing})) << "an army set off";

    // One step gone and one added: the path is as long as before.
    marching->movePath.RemoveNode(marching->movePath.tail);
    marching->movePath.AddTail(5);
    EXPECT_EQ(Passing(enemy, 3), (Units{standing})) << "a path changed at the same length";
    EXPECT_EQ(Passing(enemy, 5), (Units{marching}));

    // A step marked removed during a walk is no longer on the path.
    standing->movePath.iterating = 1;
    standing->movePath.RemoveNode(standing->movePath.tail);
    EXPECT_TRUE(Passing(enemy, 3).empty()) << "a step marked removed";
    standing->movePath.iterating = 0;
    standing->movePath.RemoveMarkedNodes();

    auto* arriving = Placed<CLandUnit>(enemy, 6, 1);
    arriving->movePath.AddTail(4);
    EXPECT_EQ(Passing(enemy, 4), (Units{standing, arriving})) << "an army added";
    enemy->units.Remove(standing);
    EXPECT_EQ(Passing(enemy, 4), (Units{arriving})) << "an army taken out";
    enemy->units.tail->value = standing;
    EXPECT_EQ(Passing(enemy, 4), (Units{standing})) << "the node now holds another army";
    enemy->units.tail->value = arriving;
}

TEST_F(InboundArmiesTest, AListTakenAgainKeepsOnlyThePathsThatStand)
{
    CCountry* enemy = Country(2);
    auto* kept = Placed<CLandUnit>(enemy, 1, 1);
    kept->movePath.AddTail(3);
    auto* turning = Placed<CLandUnit>(enemy, 2, 1);
    turning->movePath.AddTail(3);
    auto* halting = Placed<CLandUnit>(enemy, 4, 1);
    halting->movePath.AddTail(3);
    EXPECT_EQ(Passing(enemy, 3), (Units{kept, turning, halting}));

    // The list and some paths change between two plannings: the list is taken again, and only the
    // path that stands may be kept from before.
    turning->movePath.RemoveNode(turning->movePath.tail);
    turning->movePath.AddTail(5);
    halting->movePath.RemoveAll();
    auto* raised = Placed<CLandUnit>(enemy, 6, 1);
    raised->movePath.AddTail(3);
    EXPECT_EQ(Passing(enemy, 3), (Units{kept, raised}));
    EXPECT_EQ(Passing(enemy, 5), (Units{turning}));

    // Another army in a node whose first army left the list: its own path, not the one kept.
    enemy->units.Remove(kept);
    enemy->units.head->value = kept;
    kept->movePath.AddTail(7);
    EXPECT_EQ(Passing(enemy, 7), (Units{kept}));
    EXPECT_TRUE(Passing(enemy, 5).empty()) << "the army that left is not asked";
    enemy->units.head->value = turning;
    EXPECT_EQ(Passing(enemy, 5), (Units{turning}));
}

TEST_F(InboundArmiesTest, CountriesAreKeptApartAndAFreshCountryIsTakenAnew)
{
    CCountry* first = Country(2);
    CCountry* second = Country(9);
    auto* a = Placed<CLandUnit>(first, 1, 1);
    a->movePath.AddTail(3);
    auto* b = Placed<CLandUnit>(second, 1, 1);
    b->movePath.AddTail(3);
    // A planning holds the first country's armies while it asks for the second's.
    const CInboundArmies& ofFirst = CInboundArmies::Of(first);
    EXPECT_EQ(Passing(second, 3), (Units{b}));
    Units seen;
    ofFirst.ForEachPassing(3, [&seen](CUnit* u) { seen.push_back(u); });
    EXPECT_EQ(seen, (Units{a}));

    // A country made again at the same index, with a unit list of the same length and removals.
    COwnLandUnits::Of(first).ForEach([](CUnit*) {});
    first->units.RemoveAll();
    delete first;
    CCountry* again = Country(2);
    auto* c = Placed<CLandUnit>(again, 1, 1);
    c->movePath.AddTail(3);
    EXPECT_EQ(Passing(again, 3), (Units{c}));
    Units own;
    COwnLandUnits::Of(again).ForEach([&own](CUnit* u) { own.push_back(u); });
    EXPECT_EQ(own, (Units{c}));
}

TEST_F(InboundArmiesTest, OwnLandUnitsAreKeptPerCountryAndFollowTheList)
{
    CCountry* home = Country(1);
    CCountry* other = Country(3);
    auto* army = Placed<CLandUnit>(home, 1, 1);
    Placed<CNavalUnit>(home, 0, 1);
    auto* foreign = Placed<CLandUnit>(other, 1, 1);
    auto walked = [](const CCountry* c) {
        Units out;
        COwnLandUnits::Of(c).ForEach([&out](CUnit* u) { out.push_back(u); });
        return out;
    };
    EXPECT_EQ(walked(home), (Units{army}));
    EXPECT_EQ(walked(other), (Units{foreign}));
    auto* raised = Placed<CLandUnit>(home, 2, 1);
    EXPECT_EQ(walked(home), (Units{army, raised})) << "an army raised between two plannings";
    home->units.Remove(army);
    EXPECT_EQ(walked(home), (Units{raised}));
}

}  // namespace
