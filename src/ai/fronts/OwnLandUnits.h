// The land units of a unit list, walked again and again while the list stands.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "country/Country.h"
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

    /** The country's units, kept from one of its fronts' plannings to the next: a walk takes the
     *  list again only when it changed, as above. */
    static COwnLandUnits& Of(const CCountry* country)
    {
        struct Kept {
            uint64_t serial;
            COwnLandUnits units;
        };
        static std::vector<std::unique_ptr<Kept>> kept;
        const uint32_t index = country->GetIndex();
        if (index >= kept.size())
            kept.resize(index + 1);
        // A country made again at a freed one's address has another serial.
        if (!kept[index] || kept[index]->serial != country->serial)
            kept[index] = std::make_unique<Kept>(Kept{country->serial, COwnLandUnits(country->units)});
        return kept[index]->units;
    }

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
