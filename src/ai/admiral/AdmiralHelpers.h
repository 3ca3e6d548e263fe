// Small fleet and port queries the Admiral's files share.
#pragma once

#include <vector>

#include "map/PortUnitHolder.h"
#include "map/Province.h"
#include "units/Unit.h"
#include "units/UnitList.h"

namespace admiral {

inline bool IsSea(const CProvince* p) { return p && p->IsWater(); }

inline int32_t ShipsInPort(const CProvince* p)
{
    return p && p->port_units ? p->port_units->units.GetDivisionCount() : 0;
}

/** The fleets of a list, copied, so that a walk may hand them on. */
inline std::vector<CNavalUnit*> Snapshot(const CUnitList& list)
{
    std::vector<CNavalUnit*> out;
    for (const CLinkedListNode<CUnit*>* n = list.head; n; n = n->next)
        if (!n->removed && n->value && n->value->AsNavalUnit())
            out.push_back(n->value->AsNavalUnit());
    return out;
}

}  // namespace admiral
