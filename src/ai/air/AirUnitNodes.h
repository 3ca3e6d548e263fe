// The nodes of a country's unit list that hold air units, kept from one game hour to the next
// while the list gains and loses no node: the air commander's hourly walks over its country's
// units visit the few air units without touching every army and fleet.
#pragma once
#include <cstdint>
#include <vector>

#include "country/Country.h"
#include "units/Unit.h"

class CAirUnitNodes {
public:
    using Node = CLinkedListNode<CUnit*>;

    /** The list gains no node without its count growing, and loses or marks none without a
     *  removal counted; node values are never rewritten. While both stand, the list holds the
     *  same nodes in the same order as when they were taken. */
    bool IsCurrent(const CCountry* of) const
    {
        return of && of->serial == country && of->units.removals == removals && of->units.count == count;
    }

    /** The country's nodes holding air units (marked ones too), in list order; taken anew when
     *  the list changed. */
    const std::vector<Node*>& Of(CCountry* of)
    {
        if (IsCurrent(of) || TakeAddedAtTail(of))
            return nodes;
        nodes.clear();
        country = 0;
        last = nullptr;
        if (!of)
            return nodes;
        country = of->serial;
        removals = of->units.removals;
        count = of->units.count;
        last = of->units.tail;
        for (Node* n = of->units.head; n; n = n->next)
            if (n->value && n->value->AsAirUnit())
                nodes.push_back(n);
        return nodes;
    }

    /** Visits, in list order, the nodes a walk of the whole list reading each next node before
     *  its visit would, skipping only those holding no air unit, which `visit` must pass over.
     *  A visit that changes the list leaves the rest of the walk to the list itself. */
    template <typename Visit>
    void ForEach(CCountry* of, Visit visit)
    {
        const std::vector<Node*>& air = Of(of);
        if (!of)
            return;
        // The list's state is compared with the walk's own copy: a visit that takes the nodes
        // anew has changed the list, and the walk reads the vector no more.
        const uint32_t walkRemovals = removals;
        const int32_t walkCount = count;
        for (size_t i = 0; i < air.size(); ++i) {
            Node* n = air[i];
            Node* next = n->next;
            visit(n);
            if (of->units.removals == walkRemovals && of->units.count == walkCount)
                continue;
            for (n = next; n;) {
                next = n->next;
                visit(n);
                n = next;
            }
            return;
        }
    }

private:
    /** A list that lost and marked no node since the take still holds the taken nodes, the last
     *  of them too; if every node it gained lies past that last one, the taken nodes keep their
     *  order ahead of the new ones, of which only the air units' are added. New units join at the
     *  tail, so most growth between two looks is taken so. */
    bool TakeAddedAtTail(const CCountry* of)
    {
        if (!of || of->serial != country || of->units.removals != removals || of->units.count <= count)
            return false;
        const int32_t added = of->units.count - count;
        Node* first = last ? last->next : of->units.head;
        int32_t past = 0;
        for (const Node* n = first; n && past <= added; n = n->next)
            ++past;
        if (past != added)
            return false;
        for (Node* n = first; n; n = n->next)
            if (n->value && n->value->AsAirUnit())
                nodes.push_back(n);
        count = of->units.count;
        last = of->units.tail;
        return true;
    }

    uint64_t country = 0;  // the country object's serial: a freed one's address may be reused
    uint32_t removals = 0;
    int32_t count = -1;
    Node* last = nullptr;  // the list's last node at the take
    std::vector<Node*> nodes;
};
