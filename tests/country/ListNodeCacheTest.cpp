// The flat copy of a units list's nodes: it follows every change of the list, and a walk whose
// visits change the list goes on as a walk along the links does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "country/ListNodeCache.h"
#include "units/SmallWorldFixture.h"

namespace {

class ListNodeCacheTest : public qvtest::SmallWorldFixture {
protected:
    void TearDown() override
    {
        list.RemoveAll();
        for (CUnit* u : made)
            delete u;
        SmallWorldFixture::TearDown();
    }
    CUnit* Make(const char* name)
    {
        auto* u = new CLandUnit(CountryTable[1]);
        u->name = name;
        made.push_back(u);
        return u;
    }
    /** The names of the units visited, "-" before a marked node's. */
    template <class Visit>
    std::string Walk(Visit visit)
    {
        std::string seen;
        cache.Walk(
            list, [](const CUnit*) {},
            [&](CLinkedListNode<CUnit*>* node) {
                seen += (node->removed ? "-" : "") + node->value->name + " ";
                return visit(node);
            });
        return seen;
    }
    std::string Walk()
    {
        return Walk([](CLinkedListNode<CUnit*>*) { return false; });
    }

    CUnitList list;
    CUnitNodeCache cache;
    std::vector<CUnit*> made;
};

}  // namespace

TEST_F(ListNodeCacheTest, FollowsEveryChangeOfTheList)
{
    CUnit* a = Make("a");
    list.AddTail(a);
    list.AddTail(Make("b"));
    EXPECT_EQ(Walk(), "a b ");
    EXPECT_EQ(Walk(), "a b ");
    EXPECT_EQ(cache.GetRebuilds(), 1u);

    list.AddHead(Make("c"));
    EXPECT_EQ(Walk(), "c a b ");
    // A removal and an addition leave the count as it was.
    list.RemoveUnit(a);
    list.AddTail(Make("d"));
    EXPECT_EQ(Walk(), "c b d ");
    // Marked while an outer walk runs: still listed, marked.
    list.iterating = 1;
    list.RemoveUnit(made[1]);
    EXPECT_EQ(Walk(), "c -b d ");
    list.iterating = 0;
    list.RemoveMarkedNodes();
    EXPECT_EQ(Walk(), "c d ");
    list.RemoveAll();
    EXPECT_EQ(Walk(), "");
    list.AddTail(made[0]);
    EXPECT_EQ(Walk(), "a ");
    EXPECT_EQ(cache.GetRebuilds(), 7u);
}

TEST_F(ListNodeCacheTest, AVisitThatChangesTheListGoesOnAlongTheLinks)
{
    // Many units, so that the walk fetches ahead of the change.
    std::string all;
    for (int i = 0; i < 20; ++i) {
        list.AddTail(Make(std::to_string(i).c_str()));
        all += std::to_string(i) + " ";
    }
    EXPECT_EQ(Walk(), all);
    // Appended at the third visit: reached at the end. The third removes itself: the walk goes on.
    CUnit* late = Make("late");
    EXPECT_EQ(Walk([&](CLinkedListNode<CUnit*>* node) {
                  if (node->value->name == "2") {
                      list.AddTail(late);
                      list.RemoveNode(node);
                  }
                  return false;
              }),
              all + "late ");
    EXPECT_EQ(list.GetCount(), 20);
    EXPECT_EQ(Walk().substr(0, 6), "0 1 3 ");
    // A visit that answers ends the walk.
    EXPECT_EQ(Walk([](CLinkedListNode<CUnit*>* node) { return node->value->name == "1"; }), "0 1 ");
}

TEST_F(ListNodeCacheTest, TheNearRequestsGoTwoPlacesAheadAndPassOverMarkedNodes)
{
    for (const char* name : {"a", "b", "c", "d", "e"})
        list.AddTail(Make(name));
    auto walk = [&](auto visit) {
        std::string near;
        cache.Walk<8, 2>(
            list, [](const CUnit*) {}, [&](const CUnit* u) { near += u->name + " "; },
            [&](CLinkedListNode<CUnit*>* node) { return visit(node); });
        return near;
    };
    auto none = [](CLinkedListNode<CUnit*>*) { return false; };
    EXPECT_EQ(walk(none), "c d e ");
    // A marked node's unit may be gone: its value is not handed on.
    list.iterating = 1;
    list.RemoveUnit(made[3]);
    EXPECT_EQ(walk(none), "c e ");
    list.iterating = 0;
    list.RemoveMarkedNodes();
    // Once a visit changed the list the array may be stale: no more requests.
    EXPECT_EQ(walk([&](CLinkedListNode<CUnit*>* node) {
                  if (node->value->name == "a")
                      list.AddTail(Make("f"));
                  return false;
              }),
              "c ");
}

TEST_F(ListNodeCacheTest, EachNearStepIsToldItsDistanceAndTheNearestComesLast)
{
    for (const char* name : {"a", "b", "c", "d", "e", "f"})
        list.AddTail(Make(name));
    std::vector<std::string> seen;
    std::string current;
    list.iterating = 1;
    list.RemoveUnit(made[4]);
    cache.Walk<8, 4, 2, 1>(
        list, [](const CUnit*) {},
        [&](const CUnit* u, auto distance) { current += u->name + std::to_string(size_t(distance)) + " "; },
        [&](CLinkedListNode<CUnit*>* node) {
            seen.push_back(node->value->name + ": " + current);
            current.clear();
            return false;
        });
    list.iterating = 0;
    // Before each visit: four, two and one places ahead, the marked "e" passed over.
    const std::vector<std::string> expected = {"a: c2 b1 ", "b: f4 d2 c1 ", "c: d1 ", "d: f2 ", "e: f1 ", "f: "};
    EXPECT_EQ(seen, expected);
}
