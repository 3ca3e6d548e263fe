/*
 * Exercises the doubly linked CLinkedList, its CListIterator, and COwningList, which deletes its
 * elements. Most list tests change a list and compare its values from head to tail, and some also
 * verify the back links and the count. The broadcast test uses a stub element whose answers steer
 * the list and whose destructor is counted, so both order and ownership can be seen.
 */
#include "core/LinkedList.h"
#include "core/OwningList.h"
#include "map/Province.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Follows next links only, so it cannot notice a wrong prev, tail or count; ExpectLinksConsistent
// does that.
std::vector<int> Values(const CLinkedList<int>& list)
{
    std::vector<int> out;
    for (auto* node = list.head; node; node = node->next)
        out.push_back(node->value);
    return out;
}

void ExpectLinksConsistent(const CLinkedList<int>& list)
{
    int32_t n = 0;
    const CLinkedListNode<int>* prev = nullptr;
    for (auto* node = list.head; node; node = node->next, ++n) {
        EXPECT_EQ(node->prev, prev);
        prev = node;
    }
    // After the walk prev is the last node, or null for an empty list, and tail must equal it in
    // both cases.
    EXPECT_EQ(list.tail, prev);
    EXPECT_EQ(list.count, n);
    EXPECT_EQ(list.head == nullptr, list.count == 0);
}

TEST(LinkedListTest, InsertionKeepsHeadAndTail)
{
    CLinkedList<int> list;
    EXPECT_TRUE(list.IsEmpty());
    // The returned node serves as an anchor for InsertAfter further down.
    auto* two = list.AddTail(2);
    list.AddHead(1);
    // From 1, 2 the list becomes 0 1 2, then 0 1 2 4, then 0 1 2 3 4. The last insert goes in
    // front of the tail, which gives 0 1 2 3 5 4.
    list.InsertBefore(0, list.head);   // at the head: AddHead
    list.InsertAfter(4, list.tail);    // at the tail: AddTail
    list.InsertAfter(3, two);
    list.InsertBefore(5, list.tail);
    EXPECT_EQ(Values(list), (std::vector<int>{0, 1, 2, 3, 5, 4}));
    ExpectLinksConsistent(list);
    EXPECT_EQ(list.GetHeadValue(), 0);

    CLinkedList<int> copy;
    copy.AddTail(9);
    copy.AppendAll(list);
    EXPECT_EQ(Values(copy), (std::vector<int>{9, 0, 1, 2, 3, 5, 4}));
    EXPECT_EQ(list.GetCount(), 6);

    CListIterator<int> it;
    list.GetHeadPosition(it);
    std::vector<int> walked;
    CLinkedListNode<int>* node = nullptr;
    while (it.IsValid()) {
        // The value is read before Next, which moves the iterator on.
        walked.push_back(it.GetValue());
        it.Next(node);
    }
    EXPECT_EQ(walked, Values(list));
}

TEST(LinkedListTest, RemoveTakesTheFirstOccurrence)
{
    CLinkedList<int> list;
    for (int v : {1, 2, 3, 2})
        list.AddTail(v);
    EXPECT_TRUE(list.Remove(2));
    EXPECT_EQ(Values(list), (std::vector<int>{1, 3, 2}));
    EXPECT_FALSE(list.Remove(7));
    EXPECT_FALSE(list.RemoveNode(nullptr));
    CLinkedListNode<int>* found = nullptr;
    // The search starts at the given node and does not wrap round: 1 is only in the head, so
    // starting at the second node finds nothing.
    list.FindFrom(list.head->next, 1, found);
    EXPECT_EQ(found, nullptr);
    list.Find(2, found);
    EXPECT_EQ(found, list.tail);
    EXPECT_TRUE(list.RemoveNode(list.head));
    EXPECT_TRUE(list.RemoveNode(list.tail));
    // One node is left, both head and tail, so removing it must reset both pointers.
    EXPECT_TRUE(list.RemoveNode(list.head));
    EXPECT_EQ(list.head, nullptr);
    EXPECT_EQ(list.tail, nullptr);
    EXPECT_EQ(list.count, 0);
}

TEST(LinkedListTest, RemovalWhileIteratingOnlyMarks)
{
    CLinkedList<int> list;
    for (int v = 1; v <= 6; ++v)
        list.AddTail(v);
    // While iterating is set, RemoveNode marks a node and leaves it linked, so the loop can still
    // follow node->next after the call.
    list.iterating = 1;
    for (auto* node = list.head; node; node = node->next) {
        if (node->value % 2 == 0) {
            EXPECT_TRUE(list.RemoveNode(node));
        }
    }
    // Marked nodes are still seen by every operation.
    EXPECT_EQ(list.GetCount(), 6);
    EXPECT_TRUE(list.Contains(4));
    EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    list.iterating = 0;
    // Marked nodes leave the list only here, after the walk is over.
    list.RemoveMarkedNodes();
    EXPECT_EQ(Values(list), (std::vector<int>{1, 3, 5}));
    ExpectLinksConsistent(list);
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
    ExpectLinksConsistent(list);
}

// Record is a plain function with no state of its own, so the visits are collected in a global
// that the test clears first.
std::vector<int> Seen;
void Record(int v) { Seen.push_back(v); }

TEST(LinkedListTest, ForEachVisitsHeadToTail)
{
    CLinkedList<int> list;
    for (int v : {3, 1, 2})
        list.AddTail(v);
    Seen.clear();
    list.ForEach(Record);
    EXPECT_EQ(Seen, (std::vector<int>{3, 1, 2}));
}

TEST(LinkedListTest, ValueEqualityOfIdsDatesAndProvinces)
{
    CLinkedList<CObjectId> ids;
    ids.AddTailId(CObjectId(17, 5));
    ids.AddTailId(CObjectId(3, 5));
    EXPECT_TRUE(ids.Contains(CObjectId(3, 5)));
    // Both parts of the id count, and so does their order.
    EXPECT_FALSE(ids.Contains(CObjectId(5, 3)));

    CLinkedList<CDatedObjectId> dated;
    CDatedObjectId entry{};
    entry.date.day = 4;
    entry.date.year = 1936;
    entry.id = CObjectId(3, 1);
    dated.AddTail(entry);
    CDatedObjectId probe = entry;
    probe.date.reserved = 9;  // the reserved byte takes no part
    EXPECT_TRUE(dated.Contains(probe));
    probe.date.hour = 1;
    EXPECT_FALSE(dated.Contains(probe));

    // The vector gets its full size at once and does not grow, so the addresses stored in path
    // stay valid.
    std::vector<CProvince> records(3);
    for (uint32_t i = 0; i < 3; ++i)
        records[i].SetIdentifier(i);
    CProvince elsewhere;
    elsewhere.SetIdentifier(2);
    CLinkedList<CProvince*> path;
    path.AddTail(&records[1]);
    path.AddTail(&records[2]);
    // Provinces match by identifier and not by address: elsewhere is another object, but its
    // identifier 2 equals that of records[2].
    EXPECT_TRUE(path.Contains(&elsewhere));
    EXPECT_FALSE(path.Contains(&records[0]));
}

// Stub element that logs its number when an event is offered, returns a preset answer and counts
// its destruction. The log and the counter belong to the test and must outlive each element.
struct Element {
    Element(int a, std::vector<int>* log, int* deaths) : answer(a), offered(log), deaths(deaths), name(++next) {}
    virtual ~Element() { ++*deaths; }
    virtual int32_t HandleEvent(CKVEvent*)
    {
        offered->push_back(name);
        return answer;
    }
    int answer;
    std::vector<int>* offered;
    int* deaths;
    int name;
    static int next;
};
int Element::next = 0;

TEST(OwningListTest, BroadcastRunsFromTheTailAndObeysAnswers)
{
    int deaths = 0;
    std::vector<int> offered;
    COwningList<Element> empty;
    EXPECT_EQ(empty.BroadcastEvent(nullptr), 0);
    {
        // Numbering restarts at 1, so the expected sequences do not depend on elements created
        // earlier.
        Element::next = 0;
        COwningList<Element> list;
        // Like the country list: created 1, 2, 3, 4, each added at the head.
        Element* e[4];
        // Adding at the head leaves element 1 at the tail, so a broadcast from the tail visits
        // them in the order of creation.
        for (int i = 0; i < 4; ++i)
            list.AddHead(e[i] = new Element(0, &offered, &deaths));
        EXPECT_EQ(list.BroadcastEvent(nullptr), 0);
        EXPECT_EQ(offered, (std::vector<int>{1, 2, 3, 4}));

        // 2 moves the element to the tail: the next broadcast reaches it first.
        e[1]->answer = 2;
        offered.clear();
        EXPECT_EQ(list.BroadcastEvent(nullptr), 3);
        EXPECT_EQ(offered, (std::vector<int>{1, 2}));
        EXPECT_EQ(list.tail->value, e[1]);
        // Without this reset, element 2, now first in line, would stop the next broadcast at once.
        e[1]->answer = 0;
        offered.clear();
        list.BroadcastEvent(nullptr);
        EXPECT_EQ(offered, (std::vector<int>{2, 1, 3, 4}));

        // 1 deletes it and stops; another non-zero value only stops.
        e[2]->answer = 1;
        offered.clear();
        // Answers 1, 2 and 7 all end the broadcast with the result 3; only the effect on the list
        // differs. From here on e[2] points to a deleted element.
        EXPECT_EQ(list.BroadcastEvent(nullptr), 3);
        EXPECT_EQ(offered, (std::vector<int>{2, 1, 3}));
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(list.GetCount(), 3);
        e[0]->answer = 7;
        offered.clear();
        EXPECT_EQ(list.BroadcastEvent(nullptr), 3);
        EXPECT_EQ(offered, (std::vector<int>{2, 1}));

        // RemoveAndDelete deletes even an object that is not in the list.
        list.RemoveAndDelete(e[3]);
        list.RemoveAndDelete(new Element(0, &offered, &deaths));
        // One death from the broadcast, then e[3] and the element that was not in the list.
        // Elements 1 and 2 remain.
        EXPECT_EQ(deaths, 3);
        EXPECT_EQ(list.GetCount(), 2);

        // Clear leaves the elements alive.
        Element* kept[2] = {list.head->value, list.tail->value};
        list.Clear();
        EXPECT_EQ(deaths, 3);
        list.AddTail(kept[0]);
        list.AddTail(kept[1]);
    }
    // Destruction deletes them.
    EXPECT_EQ(deaths, 5);
}

}  // namespace
