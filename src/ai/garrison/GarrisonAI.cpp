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

bool CAIGarrisonAIPlan::AssignArmy(CLandUnit* army)
{
    if (!army || army->deleting || !IsActive())
        return false;
    AssignUnit(army);
    return true;
}

bool CAIGarrisonAIPlan::AssignAirUnit(CAirUnit* air)
{
    if (!air || air->deleting || !IsActive())
        return false;
    AssignUnit(air);
    return true;
}

bool CAIGarrisonAIPlan::AssignFleet(CNavalUnit* fleet)
{
    if (!fleet || fleet->deleting || !IsActive())
        return false;
    AssignUnit(fleet);
    return true;
}

void CAIGarrisonAIPlan::Stop()
{
    ReturnUnitsToKing(false);
    CAIPlan::Stop();
}

void CAIGarrisonAIPlan::ReturnUnitsToKing(bool keepHome)
{
    CAIAgent* king = GetOwner();
    if (!king || king == this || !king->IsActive())
        return;
    CUnitList given;
    for (CLinkedListNode<CUnit*>* n = armies.head; n; n = n->next) {
        CUnit* unit = n->removed ? nullptr : n->value;
        const CProvince* at = unit ? unit->GetProvince() : nullptr;
        if (unit && !(keepHome && at && at->controller == country && at->owner == country))
            given.AddTail(unit);
    }
    OfferUnitsTo(king, given);
}

int32_t CAIGarrisonAIPlan::GetAreaNeed(int32_t area) const
{
    return area >= 0 && size_t(area) < area_need.size() ? area_need[size_t(area)] : 0;
}

int32_t CAIGarrisonAIPlan::GetAreaLack(int32_t area) const
{
    return area >= 0 && size_t(area) < area_lack.size() ? area_lack[size_t(area)] : 0;
}

void CAIGarrisonAIPlan::AddToAreaLack(int32_t area, int32_t divisions)
{
    if (area >= 0 && size_t(area) < area_lack.size())
        area_lack[size_t(area)] += divisions;
}

