// The air units of a country's unit list as the air commander walks them: taken anew when the
// list changes, and walked as the list itself would be when a visit changes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ai/air/AirUnitNodes.h"
#include "map/MapFixture.h"

namespace {

class AirUnitNodesTest : public qvtest::MapFixture {
protected:
    void SetUp() override
    {
        MakeProvinces(2);
        us_ = Country(1);
    }
    void TearDown() override
    {
        us_->units.RemoveAll();
        MapFixture::TearDown();
    }
    std::vector<CUnit*> Walked()
    {
        std::vector<CUnit*> seen;
        index_.ForEach(us_, [&](CLinkedListNode<CUnit*>* n) {
            if (!n->removed && n->value->AsAirUnit())
                seen.push_back(n->value);
        });
        return seen;
    }

    CCountry* us_ = nullptr;
    CAirUnitNodes index_;
};

TEST_F(AirUnitNodesTest, TheAirUnitsFollowEveryChangeOfTheList)
{
    CUnit* a = Unit<CAirUnit>(us_, 1);
    CUnit* army = Unit<CLandUnit>(us_, 1);
    us_->units.AddTail(a);
    us_->units.AddTail(army);
    EXPECT_EQ(Walked(), std::vector<CUnit*>({a}));
    EXPECT_TRUE(index_.IsCurrent(us_));

    CUnit* b = Unit<CAirUnit>(us_, 1);
    us_->units.AddHead(b);
    EXPECT_FALSE(index_.IsCurrent(us_)) << "a node added";
    EXPECT_EQ(Walked(), std::vector<CUnit*>({b, a}));

    // A removal and an addition leave the count as it was.
    CUnit* c = Unit<CAirUnit>(us_, 1);
    us_->units.Remove(a);
    us_->units.AddTail(c);
    EXPECT_FALSE(index_.IsCurrent(us_));
    EXPECT_EQ(Walked(), std::vector<CUnit*>({b, c}));

    // A node marked while the list is walked elsewhere.
    us_->units.iterating = 1;
    us_->units.Remove(b);
    us_->units.iterating = 0;
    EXPECT_EQ(Walked(), std::vector<CUnit*>({c}));
    us_->units.RemoveMarkedNodes();
    EXPECT_EQ(Walked(), std::vector<CUnit*>({c}));

    CCountry* them = Country(2);
    EXPECT_FALSE(index_.IsCurrent(them)) << "another country's list";
    EXPECT_TRUE(index_.Of(them).empty());

    // A country made again, most likely at the freed one's address, with a list of the same count
    // and removals: its own nodes are taken.
    CUnit* theirs = Unit<CAirUnit>(them, 1);
    them->units.AddTail(theirs);
    EXPECT_EQ(index_.Of(them), std::vector<CLinkedListNode<CUnit*>*>({them->units.head}));
    them->units.RemoveAll();
    CountryTable[2] = nullptr;
    delete them;
    CCountry* again = Country(2);
    CUnit* anew = Unit<CAirUnit>(again, 1);
    again->units.AddTail(anew);
    ASSERT_EQ(again->units.removals, 0u);
    EXPECT_FALSE(index_.IsCurrent(again));
    EXPECT_EQ(index_.Of(again), std::vector<CLinkedListNode<CUnit*>*>({again->units.head}));
    again->units.RemoveAll();
}

// Units that joined only after the list's last node are taken onto the kept nodes; any other
// growth, or one with a node removed or marked meanwhile, has the list taken anew. Each answer is
// the one a fresh take would give.
TEST_F(AirUnitNodesTest, UnitsJoiningAtTheTailAreAddedToTheKeptNodes)
{
    using Nodes = std::vector<CLinkedListNode<CUnit*>*>;
    auto fresh = [&] {
        CAirUnitNodes other;
        return other.Of(us_);
    };
    EXPECT_TRUE(index_.Of(us_).empty()) << "an empty list";
    CUnit* a = Unit<CAirUnit>(us_, 1);
    us_->units.AddTail(a);
    EXPECT_EQ(index_.Of(us_), fresh()) << "the first unit of an empty list";
    CUnit* army = Unit<CLandUnit>(us_, 1);
    CUnit* b = Unit<CAirUnit>(us_, 1);
    us_->units.AddTail(army);
    us_->units.AddTail(b);
    EXPECT_EQ(index_.Of(us_), fresh());
    EXPECT_EQ(index_.Of(us_).size(), 2u);

    struct Case {
        const char* what;
        bool head, middle, marked;
    };
    for (const Case c : {Case{"at the head", true, false, false}, Case{"in the middle", false, true, false},
                         Case{"a node marked", false, false, true}}) {
        CUnit* joined = Unit<CAirUnit>(us_, 1);
        CUnit* atTail = Unit<CAirUnit>(us_, 1);
        if (c.head)
            us_->units.AddHead(joined);
        else if (c.middle)
            us_->units.InsertAfter(joined, us_->units.head);
        us_->units.AddTail(atTail);
        if (c.marked) {
            us_->units.iterating = 1;
            us_->units.Remove(a);
            us_->units.iterating = 0;
        }
        EXPECT_EQ(index_.Of(us_), fresh()) << c.what;
        if (c.marked) {
            us_->units.RemoveMarkedNodes();
            EXPECT_EQ(index_.Of(us_), fresh()) << c.what;
            us_->units.AddHead(a);
        }
    }
    const Nodes before = index_.Of(us_);
    us_->units.AddTail(Unit<CLandUnit>(us_, 1));
    us_->units.AddTail(Unit<CAirUnit>(us_, 1));
    const Nodes& after = index_.Of(us_);
    EXPECT_EQ(after, fresh());
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
    EXPECT_EQ(after.back(), us_->units.tail);
}

TEST_F(AirUnitNodesTest, AVisitThatChangesTheListLeavesTheRestToTheList)
{
    CUnit* a = Unit<CAirUnit>(us_, 1);
    CUnit* b = Unit<CAirUnit>(us_, 1);
    CUnit* c = Unit<CAirUnit>(us_, 1);
    CUnit* added = Unit<CAirUnit>(us_, 1);
    for (CUnit* u : {a, b, c})
        us_->units.AddTail(u);
    EXPECT_EQ(Walked().size(), 3u);

    // At a's visit b leaves and a new unit joins the end; the list's walk, which read b as the
    // next node before the visit, still visits it, marked, then c and the new one.
    std::vector<CUnit*> seen;
    us_->units.iterating = 1;
    index_.ForEach(us_, [&](CLinkedListNode<CUnit*>* n) {
        seen.push_back(n->value);
        if (n->value == a) {
            us_->units.Remove(b);
            us_->units.AddTail(added);
        }
    });
    us_->units.iterating = 0;
    EXPECT_EQ(seen, std::vector<CUnit*>({a, b, c, added}));
    us_->units.RemoveMarkedNodes();
    EXPECT_EQ(Walked(), std::vector<CUnit*>({a, c, added}));
}

}  // namespace
