// The land units of a unit list, walked again and again while the list stands.
#pragma once
#include <cstdint>
#include <vector>

#include "units/Unit.h"
#include "units/UnitList.h"

/** The nodes of a unit list, each with whether its unit is a land unit, so that repeated walks (a
 *  front's, one for each target) pass over fleets and air units without asking each and without
 *  following the links. Every addition raises the count and every removal (the only thing that marks a node) the
 *  removals: while both stand, the list holds the same nodes. A node's unit is read again at each
 *  walk and asked again when it is not the one whose kind was kept. */
class COwnLandUnits {
public:
    explicit COwnLandUnits(const CUnitList& units) : list(units) {}

    /** Calls f(unit) for each land unit of the list, in its order, as a walk along the links does;
     *  f leaves the list alone. */
    template <typename F>
    void ForEach(F&& f)
    {
        if (list.count != count || list.removals != removals)
            Take();
        for (const Entry& e : entries) {
            CUnit* u = e.node->value;
            if (u && (u == e.unit ? e.land : u->IsLandUnit()))
                f(u);
        }
    }

private:
    struct Entry {
        const CLinkedListNode<CUnit*>* node;
        const CUnit* unit;
        bool land;
    };
    void Take()
    {
        entries.clear();
        for (const CLinkedListNode<CUnit*>* n = list.head; n; n = n->next)
            if (!n->removed)
                entries.push_back(Entry{n, n->value, n->value && n->value->IsLandUnit()});
        count = list.count;
        removals = list.removals;
    }

    const CUnitList& list;
    std::vector<Entry> entries;
    int32_t count = -1;
    uint32_t removals = 0;
};
