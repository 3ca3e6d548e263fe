/*
 * Looks for a chain of land nodes by popping entries from a heap, each carrying the cost of its
 * whole chain so far and the entry it was reached from. The cost functor prices every step out of
 * start, and a negative price shuts the node. Once the goal is popped, the parent links give the
 * chain. The entry list owns the entries while the heap only borrows them, so both endings after
 * the heap is filled go through freeEntries.
 */
#include "map/GraphSearch.h"

#include "country/Country.h"
#include "map/GraphNode.h"
#include "map/Province.h"
#include "map/TreeHeap.h"

float CTraverseCostFunctor::Cost(CGraphNode* node)
{
    if (!node->provinces.head)
        return -1.0f;
    return country->CanTraverseProvince(node->provinces.head->value, 0) ? 1.0f : -1.0f;
}

float CAITraverseCostFunctor::Cost(CGraphNode* node)
{
    if (!node->provinces.head)
        return -1.0f;
    CProvince* p = node->provinces.head->value;
    if (!p->owner)
        return -1.0f;
    if (country->CanTraverseProvince(p, 0))
        return 1.0f;
    if (p->owner == country)
        return 0.0f;
    return -1.0f;
}

bool SearchProvinceGraph(CGraphNode* start, CGraphNode* goal, CGraphCostFunctor& functor,
                         CLinkedList<CGraphNode*>& out)
{
    CLinkedList<CGraphSearchEntry*> entries;
    CTreeHeap heap;
    CLinkedList<CGraphNode*> visited;
    // The heap lets go of its entries before they are freed: its destructor would read them.
    auto freeEntries = [&entries, &heap]() {
        while (!heap.IsEmpty())
            heap.Pop();
        for (CLinkedListNode<CGraphSearchEntry*>* n = entries.head; n; n = n->next)
            delete n->value;
        entries.RemoveAll();
    };
    auto push = [&](CGraphNode* node, float cost, CGraphSearchEntry* parent) {
        CGraphSearchEntry* entry = new CGraphSearchEntry{node, cost, parent};
        entries.AddTail(entry);
        heap.Push(entry);
    };

    visited.AddTail(start);
    // Succeeds with out untouched, because a chain never includes start; no entry has been made
    // yet.
    if (start == goal)
        return true;
    for (CGraphEdgeList::Node* e = start->edges.head; e; e = e->next) {
        CGraphNode* t = e->value->target;
        if (!t->AsLandNode())
            continue;
        float c = functor.Cost(t);
        if (c >= 0.0f)
            push(t, c, nullptr);
    }
    while (!heap.IsEmpty()) {
        CGraphSearchEntry* entry = heap.Pop();
        CGraphNode* x = entry->node;
        visited.AddTail(x);
        if (x == goal) {
            // Walks from the goal back to the first step, adding at the head so that out reads in
            // travel order. The entries hold the links, so they are freed only afterwards.
            for (CGraphSearchEntry* e = entry; e; e = e->parent)
                out.AddHead(e->node);
            freeEntries();
            return true;
        }
        for (CGraphEdgeList::Node* e = x->edges.head; e; e = e->next) {
            CGraphNode* t = e->value->target;
            if (!t->AsLandNode() || visited.Contains(t))
                continue;
            float c = t == goal ? 0.0f : functor.Cost(t);
            if (c >= 0.0f)
                push(t, entry->cost + c, entry);
        }
    }
    freeEntries();
    return false;
}
