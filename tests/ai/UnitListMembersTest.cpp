// The kept copies of agents' unit lists answer as the lists do through every kind of change.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>

#include "ai/AIAgent.h"
#include "ai/UnitListMembers.h"
#include "core/ObjectRegistry.h"

namespace {

// An agent reduced to one public army list, so the tests below can change the list behind the back
// of the kept copy. The id drawn in the constructor is needed: it is what tells two holders built
// at one address apart.
struct CListHolder : CAIAgent {
    CListHolder() : CAIAgent(nullptr) { AssignNewId(); }
    CAIAgent* GetOwner() override { return nullptr; }
    CUnitList* GetArmyList() override { return &armies; }
    CUnitList armies;
};

// The lists only compare the addresses: these units are never read.
CUnit* FakeUnit(int i)
{
    // The storage is static so that the same index gives the same address on each call. Indexes 0
    // to 15 are in bounds; the tests use 0 to 7.
    static char storage[16];
    return reinterpret_cast<CUnit*>(&storage[i]);
}

class UnitListMembersTest : public ::testing::Test {
protected:
    void SetUp() override { ResetObjectRegistries(CObjectId(), 0); }
    void TearDown() override { FreeObjectRegistries(); }

    /** Every fake unit is answered as the list's own Contains answers. */
    void ExpectAnswersOfList(CUnitListMembers& members, const CAIAgent& agent, CUnitList& list, const std::string& step)
    {
        // Units 0 to 7 include ones not in the list, so a stale yes is caught as well as a stale
        // no.
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(members.Contains(agent, list, FakeUnit(i)), list.Contains(FakeUnit(i))) << step << ", unit " << i;
    }
};

TEST_F(UnitListMembersTest, EveryChangeOfTheListIsSeenAtTheNextAsk)
{
    struct Change {
        const char* name;
        std::function<void(CUnitList&)> apply;
    };
    // The changes pile up on one list, so their order matters. From 0, 1, 2 the count runs 4, 5,
    // 4, 4, 4: the last two steps leave it alone, and a copy judged by its count would still hold
    // the old units.
    const Change changes[] = {
        {"added at the tail", [](CUnitList& l) { l.AddTail(FakeUnit(3)); }},
        {"added at the head", [](CUnitList& l) { l.AddHead(FakeUnit(4)); }},
        {"removed", [](CUnitList& l) { l.Remove(FakeUnit(0)); }},
        {"one removed and one added: the same count",
         [](CUnitList& l) {
             l.Remove(FakeUnit(1));
             l.AddTail(FakeUnit(5));
         }},
        {"emptied and refilled to the same count",
         [](CUnitList& l) {
             const int32_t n = l.GetCount();
             l.RemoveAll();
             for (int i = 0; i < n; ++i)
                 l.AddTail(FakeUnit(7 - i));
         }},
    };
    CListHolder holder;
    CUnitList& list = holder.armies;
    for (int i : {0, 1, 2})
        list.AddTail(FakeUnit(i));
    CUnitListMembers members;
    ExpectAnswersOfList(members, holder, list, "first ask");
    for (const Change& change : changes) {
        change.apply(list);
        ExpectAnswersOfList(members, holder, list, change.name);
    }
}

TEST_F(UnitListMembersTest, ANodeMarkedDuringAWalkCountsUntilItIsUnlinked)
{
    CListHolder holder;
    CUnitList& list = holder.armies;
    for (int i : {0, 1, 2})
        list.AddTail(FakeUnit(i));
    CUnitListMembers members;
    EXPECT_TRUE(members.Contains(holder, list, FakeUnit(1)));
    list.iterating = 1;
    // With the walk flag set the node is marked but stays linked, so the unit must still be
    // answered as present until RemoveMarkedNodes unlinks it.
    list.RemoveNode(list.head->next);
    EXPECT_TRUE(members.Contains(holder, list, FakeUnit(1)));
    list.iterating = 0;
    list.RemoveMarkedNodes();
    EXPECT_FALSE(members.Contains(holder, list, FakeUnit(1)));
    EXPECT_TRUE(members.Contains(holder, list, FakeUnit(2)));
}

TEST_F(UnitListMembersTest, AnAddTheAskerNotesKeepsTheCopyAndAnUnnotedChangeIsStillSeen)
{
    CListHolder holder;
    CUnitList& list = holder.armies;
    list.AddTail(FakeUnit(0));
    CUnitListMembers members;
    // This ask makes the copy that the note below extends.
    EXPECT_FALSE(members.Contains(holder, list, FakeUnit(1)));
    list.AddTail(FakeUnit(1));
    members.NoteAddedAtTail(holder, list, FakeUnit(1));
    EXPECT_TRUE(members.Contains(holder, list, FakeUnit(1)));
    // Another change came between: the note must not pass it off as the asker's add.
    list.Remove(FakeUnit(0));
    // The copy holds 0 and 1, the list now 1 and 2, so the counts agree. A note taken at its word
    // would leave unit 0 answered as present.
    list.AddTail(FakeUnit(2));
    members.NoteAddedAtTail(holder, list, FakeUnit(2));
    ExpectAnswersOfList(members, holder, list, "after an unnoted removal");
}

TEST_F(UnitListMembersTest, ANewAgentInAFreedOnesPlaceIsNotAnsweredFromTheOldCopy)
{
    // Both holders are built in this buffer to force the same address, so their destructors are
    // called by hand and nothing is deleted.
    alignas(CListHolder) unsigned char place[sizeof(CListHolder)];
    auto* first = new (place) CListHolder;
    first->armies.AddTail(FakeUnit(0));
    first->armies.AddTail(FakeUnit(1));
    CUnitListMembers members;
    EXPECT_TRUE(members.Contains(*first, first->armies, FakeUnit(0)));
    first->~CListHolder();
    // The same address, count and removals: only the agent's id tells the lists apart.
    auto* second = new (place) CListHolder;
    second->armies.AddTail(FakeUnit(2));
    second->armies.AddTail(FakeUnit(3));
    EXPECT_FALSE(members.Contains(*second, second->armies, FakeUnit(0)));
    EXPECT_TRUE(members.Contains(*second, second->armies, FakeUnit(3)));
    members.BeginWalk();
    // No ask falls between the two walks, so the copies of both holders must be gone by now.
    members.BeginWalk();
    EXPECT_EQ(members.CopyCount(), 0u);
    second->~CListHolder();
}

}  // namespace
