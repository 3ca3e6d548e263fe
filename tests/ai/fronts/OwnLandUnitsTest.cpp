// The land units of a unit list kept between walks: the same as a walk along the links, after any
// addition, removal or a node's unit changing.
#include <gtest/gtest.h>

#include <vector>

#include "ai/fronts/OwnLandUnits.h"

namespace {

std::vector<CUnit*> Walked(COwnLandUnits& kept)
{
    std::vector<CUnit*> out;
    kept.ForEach([&out](CUnit* u) { out.push_back(u); });
    return out;
}

TEST(OwnLandUnitsTest, WalksTheLandUnitsAsTheListStandsAfterEachChange)
{
    CLandUnit first(nullptr), second(nullptr), third(nullptr);
    CNavalUnit fleet(nullptr);
    CUnitList list;
    list.AddTail(&first);
    list.AddTail(&fleet);
    list.AddTail(&second);
    COwnLandUnits kept(list);
    using Units = std::vector<CUnit*>;
    EXPECT_EQ(Walked(kept), (Units{&first, &second})) << "the fleet is passed over";

    list.AddHead(&third);
    EXPECT_EQ(Walked(kept), (Units{&third, &first, &second})) << "an army added";

    list.Remove(&first);
    EXPECT_EQ(Walked(kept), (Units{&third, &second})) << "an army taken out";

    // A removal during another walk only marks the node: the list's walk passes over it.
    list.iterating = 1;
    list.Remove(&second);
    EXPECT_EQ(Walked(kept), (Units{&third})) << "an army marked removed";
    list.iterating = 0;
    list.RemoveMarkedNodes();

    // A node whose unit is cleared or replaced in place is read again.
    list.AddTail(&fleet);
    EXPECT_EQ(Walked(kept), (Units{&third})) << "a second fleet node";
    list.tail->value = &first;
    EXPECT_EQ(Walked(kept), (Units{&third, &first})) << "the node now holds an army";
    list.head->value = nullptr;
    EXPECT_EQ(Walked(kept), (Units{&first})) << "the node now holds nothing";
    list.RemoveAll();
}

}  // namespace
