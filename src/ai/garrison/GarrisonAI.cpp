#include "ai/garrison/GarrisonAI.h"

#include "ai/AIKing.h"
#include "country/Country.h"
#include "map/GraphNode.h"
#include "map/Province.h"
#include "units/Unit.h"

namespace {

/** A passable neighbour of the province that has an owner and that the country controls. */
bool BordersCountry(const CProvince& p, const CCountry* c)
{
    for (const CNeighbourRecord& n : p.neighbours) {
        if (n.kind == kConnectionImpassable)
            continue;
        const CProvince* q = ProvinceAt(n.id);
        if (q && q->owner && q->controller == c)
            return true;
    }
    return false;
}

}  // namespace

bool CAIGarrisonAIPlan::IsReadyForWarWith(uint32_t countryId) const
{
    const CCountry* us = country;
    if (!us)
        return false;
    if (us->IsMilitarilyControlledByHuman())
        return true;
    const CCountry* them = countryId < uint32_t(kCountryTableSize) ? ::GetCountry(countryId) : nullptr;
    if (!them)
        return true;
    int32_t bordering = 0, garrisoned = 0;
    for (auto* n = us->controlled_provinces.head; n; n = n->next) {
        const CProvince* p = n->removed ? nullptr : ProvinceAt(int32_t(n->value));
        if (!p || p->controller != us || !BordersCountry(*p, them))
            continue;
        ++bordering;
        if (p->HasUnits())
            ++garrisoned;
    }
    if (bordering == 0)
        return true;
    if (double(garrisoned) / double(bordering) < 0.75)
        return false;
    const CAIKing* king = owner && owner->IsKing() ? static_cast<const CAIKing*>(owner) : nullptr;
    for (auto* a = us->graph_nodes.head; a; a = a->next) {
        const CLandGraphNode* area = a->removed ? nullptr : a->value;
        if (!area)
            continue;
        int32_t own = 0;
        for (auto* pn = area->provinces.head; pn; pn = pn->next) {
            const CProvince* p = pn->removed ? nullptr : pn->value;
            if (!p)
                continue;
            for (auto* u = p->units.head; u; u = u->next) {
                const CUnit* unit = u->removed ? nullptr : u->value;
                if (unit && unit->IsLandUnit() && unit->GetOwner() == us)
                    own += unit->divisions.GetCount();
            }
        }
        int32_t estimate = 0;
        for (auto* e = area->edges.head; e; e = e->next) {
            CGraphNode* linked = e->removed || !e->value ? nullptr : e->value->target;
            if (linked && linked->kind == kGraphNodeLand && linked->GetController() == them && king)
                estimate += king->CountWarTargetDivisions(linked);
        }
        if (own < estimate)
            return false;
    }
    return true;
}
