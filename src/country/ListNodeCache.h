// A list of the country's (its units, its provinces) copied into a flat array of its nodes, so that
// the hourly walks over the whole list fetch ahead instead of waiting on each node's link in turn.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "core/LinkedList.h"

class CUnit;

template <typename T>
class CListNodeCache {
public:
    using Node = CLinkedListNode<T>;

    /** Walks the list's nodes as a walk along the links does, reading the next node before the
        body; body(node) returns true to stop. fetch(value) prefetches what the body reads of a
        value kAhead places ahead (values that test false are passed over), the nodes twice as far.
        A body that does little waits less with a longer reach. */
    template <size_t kAhead = 8, class Fetch, class Body>
    void Walk(CLinkedList<T>& list, Fetch&& fetch, Body&& body)
    {
        Walk<kAhead>(list, fetch, NoNear{}, body);
    }

    /** As Walk, with further fetches: near(value) kNear places ahead (at each distance given, in
        that order; kAhead / 2 without one), when what the farther fetches asked for has likely come,
        reads it to prefetch what it points to (a unit's leader, a path's first node). A near taking a
        second argument is told the distance (a std::integral_constant). A marked node's value may be
        gone, so near is not given it. */
    template <size_t kAhead = 8, size_t... kNear, class Fetch, class Near, class Body>
    void Walk(CLinkedList<T>& list, Fetch&& fetch, Near&& near, Body&& body)
    {
        if constexpr (sizeof...(kNear) == 0)
            WalkStaged<kAhead, kAhead / 2>(list, fetch, near, body);
        else
            WalkStaged<kAhead, kNear...>(list, fetch, near, body);
    }

    /** The number of times the array was taken. */
    uint64_t GetRebuilds() const { return rebuilds_; }

private:
    struct NoNear {};

    template <size_t kAhead, size_t... kNear, class Fetch, class Near, class Body>
    void WalkStaged(CLinkedList<T>& list, Fetch& fetch, Near& near, Body& body)
    {
        Refresh(list);
        const uint32_t removals = list.removals;
        const int32_t count = list.count;
        Node* const* nodes = nodes_.data();
        const size_t size = nodes_.size();
        for (size_t i = 0; i < size; ++i) {
            if (i + 2 * kAhead < size)
                __builtin_prefetch(nodes[i + 2 * kAhead]);
            if (i + kAhead < size)
                if (const T ahead = nodes[i + kAhead]->value)
                    fetch(ahead);
            if constexpr (!std::is_same_v<std::decay_t<Near>, NoNear>)
                (NearStage<kNear>(nodes, i, size, near), ...);
            Node* next = i + 1 < size ? nodes[i + 1] : nullptr;
            if (body(nodes[i]))
                return;
            // The body changed the list (the array may be stale, its nodes freed): on along the
            // links from the next node read before the body, as the plain walk goes.
            if (list.removals != removals || list.count != count) {
                for (Node* node = next; node;) {
                    Node* after = node->next;
                    if (body(node))
                        return;
                    node = after;
                }
                return;
            }
        }
    }

    // Inlined always: a stage of prefetches alone, left outlined, looks without effect to the
    // optimiser, which drops its calls.
    template <size_t kNear, class Near>
    [[gnu::always_inline]] static void NearStage(Node* const* nodes, size_t i, size_t size, Near& near)
    {
        if (i + kNear < size && !nodes[i + kNear]->removed)
            if (const T soon = nodes[i + kNear]->value) {
                if constexpr (std::is_invocable_v<Near&, T, std::integral_constant<size_t, kNear>>)
                    near(soon, std::integral_constant<size_t, kNear>{});
                else
                    near(soon);
            }
    }

    // Every addition changes the count and every removal (marked, unlinked, or all at once) the
    // removals, which never go back: while both stand as they were when the array was taken, the
    // list holds the same nodes in the same order. Nothing relinks a list by hand; the values are
    // read from the nodes at each walk.
    void Refresh(const CLinkedList<T>& list)
    {
        if (list.count == count_ && list.removals == removals_)
            return;
        nodes_.clear();
        for (Node* node = list.head; node; node = node->next)
            nodes_.push_back(node);
        count_ = list.count;
        removals_ = list.removals;
        ++rebuilds_;
    }

    std::vector<Node*> nodes_;
    int32_t count_ = -1;
    uint32_t removals_ = 0;
    uint64_t rebuilds_ = 0;
};

using CUnitNodeCache = CListNodeCache<CUnit*>;
