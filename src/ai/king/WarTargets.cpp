// The King's war targets and the estimates other agents size their forces by.
#include "ai/AIKing.h"
#include "ai/king/WarTargets.h"

#include <vector>

#include "core/Rounding.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/ProvinceDistance.h"
#include "country/diplomacy/Diplomacy.h"
#include "map/Building.h"
#include "map/GraphNode.h"
#include "map/Province.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

// Keeps a weighted list of war targets and turns the units on the map into division counts for a
// node or a province. CountWarTargetDivisions reads the list through HasWarTarget, while
// EstimateRequiredDivisions ignores it and weighs the wars actually being fought. The estimate
// takes its figures from a CNodePowers, which TakeNodePowers fills in part and the estimate
// completes as it goes. Passing the same CNodePowers for several provinces of one node therefore
// saves repeated walks over the units. GetProvinceValue stands apart and reads only the province.
constexpr int32_t kMilitiaType = 11;

/** Garrison divisions count half in the province itself and nothing elsewhere; militia half. */
float LandPower(const CUnit* unit, bool inProvince)
{
    float sum = 0.0f;
    for (const CLinkedListNode<CDivision*>* n = unit->divisions.head; n; n = n->next) {
        const CDivision* d = n->removed ? nullptr : n->value;
        if (!d || d->IsLocked())
            continue;
        // A strength of 100 counts as 1. An ordinary division at 80, a militia at 80 and a
        // garrison at 100 give 0.8 + 0.4 + 0.5 = 1.7 in the province itself, but 1.2 seen from
        // elsewhere.
        float s = d->strength * 0.01f;
        if (int32_t(d->base_type) == kMilitiaType)
            s *= 0.5f;
        else if (int32_t(d->base_type) == kGarrisonDivisionType)
            s = inProvince ? s * 0.5f : 0.0f;
        sum += s;
    }
    return sum;
}

// Full weight below distance 5, then falling as 5 / d: distance 10 gives 0.5. The two branches
// meet at 5, and the division is never reached with a distance of 0.
float DistanceWeight(const CProvince* a, const CProvince* b)
{
    const float d = float(GetProvinceDistance(a->identifier, b->identifier));
    return d < 5.0f ? 1.0f : 5.0f / d;
}

/** The land power of the units in q whose owner is at war with the country. */
float HostilePower(const CProvince* q, const CCountry* country, bool inProvince)
{
    float s = 0.0f;
    for (const CLinkedListNode<CUnit*>* u = q->units.head; u; u = u->next) {
        const CUnit* unit = u->removed ? nullptr : u->value;
        const CCountry* owner = unit ? unit->GetOwner() : nullptr;
        if (unit && unit->IsLandUnit() && owner && country->IsAtWarWith(owner->GetIndex()))
            s += LandPower(unit, inProvince);
    }
    return s;
}

// Takes no notice of who owns the units, unlike HostilePower; garrisons count nothing because the
// power is meant for use outside the province.
float AllPower(const CProvince* q)
{
    float s = 0.0f;
    for (const CLinkedListNode<CUnit*>* u = q->units.head; u; u = u->next)
        if (const CUnit* unit = u->removed ? nullptr : u->value; unit && unit->IsLandUnit())
            s += LandPower(unit, false);
    return s;
}

// A missing country on either side counts as not at war, so callers may pass a controller that is
// null.
bool CountriesAtWar(const CCountry* a, const CCountry* b) { return a && b && a->IsAtWarWith(b->GetIndex()); }

/** The land divisions in q when one of its passable links leads into the node; 0 otherwise. */
int32_t BorderingDivisions(const CProvince* q, const CGraphNode* node)
{
    int32_t divisions = 0;
    for (const CLinkedListNode<CUnit*>* u = q->units.head; u; u = u->next)
        if (const CUnit* unit = u->removed ? nullptr : u->value; unit && unit->IsLandUnit())
            divisions += unit->GetDivisionCount();
    if (divisions == 0)
        return 0;
    // Returns at the first link that fits, so a province touching the node through several links
    // still counts its divisions once.
    for (const CNeighbourRecord& link : q->neighbours) {
        if (link.kind == kConnectionImpassable)
            continue;
        const CProvince* into = ProvinceAt(int32_t(link.id));
        if (into && into->graph_node == node)
            return divisions;
    }
    return 0;
}

}  // namespace

// Overwrites the weight of a country already listed, which keeps one entry per country;
// RemoveWarTarget relies on that when it stops at its first match. Country 0 is refused.
void CAIKing::SetWarTarget(int32_t countryId, float weight)
{
    if (countryId == 0)
        return;
    for (auto* n = war_targets.head; n; n = n->next)
        if (!n->removed && n->value.country == countryId) {
            n->value.weight = weight;
            return;
        }
    war_targets.AddTail(CAIWarTarget{countryId, weight});
}

bool CAIKing::HasWarTarget(int32_t countryId) const
{
    for (auto* n = war_targets.head; n; n = n->next)
        if (!n->removed && n->value.country == countryId)
            return true;
    return false;
}

// Gives -1 for a country that is not listed. SetWarTarget does not limit the weights it stores, so
// HasWarTarget is the unambiguous test for membership.
float CAIKing::GetWarTargetWeight(int32_t countryId) const
{
    for (auto* n = war_targets.head; n; n = n->next)
        if (!n->removed && n->value.country == countryId)
            return n->value.weight;
    return -1.0f;
}

void CAIKing::RemoveWarTarget(int32_t countryId)
{
    for (auto* n = war_targets.head; n; n = n->next)
        if (!n->removed && n->value.country == countryId) {
            war_targets.RemoveNode(n);
            return;
        }
}

// Drops targets that are unknown, already at war with the country, allied with it or covered by a
// guarantee. Without a country every entry goes; without diplomacy only the alliance test is left
// for known ones.
void CAIKing::PruneWarTargets()
{
    CDiplomacy* diplomacy = country ? country->GetDiplomacy() : nullptr;
    for (CLinkedListNode<CAIWarTarget>* n = war_targets.head; n;) {
        // Read before RemoveNode, since the node may be gone afterwards.
        CLinkedListNode<CAIWarTarget>* next = n->next;
        const int32_t id = n->value.country;
        // The range is tested first because the id indexes the country table directly.
        const bool known = id > 0 && id < kCountryTableSize && CountryTable[id];
        bool drop = !known || !country;
        if (!drop) {
            const CRelation* relation = diplomacy ? diplomacy->GetRelation(uint32_t(id)) : nullptr;
            drop = (relation && relation->at_war) || country->IsAlliedWith(uint32_t(id)) ||
                   (diplomacy && diplomacy->HasGuarantee(uint32_t(id)));
        }
        if (drop)
            war_targets.RemoveNode(n);
        n = next;
    }
}

int32_t CAIKing::CountWarTargetDivisions(const CGraphNode* node) const
{
    if (!node)
        return 0;
    if (node->provinces.IsEmpty())
        return 1;
    int32_t sum = 0;
    for (auto* pn = node->provinces.head; pn; pn = pn->next) {
        const CProvince* p = pn->removed ? nullptr : pn->value;
        if (!p)
            continue;
        for (auto* u = p->units.head; u; u = u->next) {
            const CUnit* unit = u->removed ? nullptr : u->value;
            const CCountry* owner = unit ? unit->GetOwner() : nullptr;
            if (unit && unit->IsLandUnit() && owner && HasWarTarget(int32_t(owner->GetIndex())))
                sum += unit->divisions.GetCount();
        }
    }
    // Half the divisions, rounded down but at least 1: 7 give 3, and 0 or 1 give 1. Only a null
    // node yields 0.
    return sum / 2 > 1 ? sum / 2 : 1;
}

// For a single estimate: the powers start empty, so they are taken afresh and thrown away.
int32_t CAIKing::EstimateRequiredDivisions(CProvince* province) const
{
    CNodePowers powers;
    return EstimateRequiredDivisions(province, powers);
}

int32_t CAIKing::EstimateRequiredDivisions(CProvince* province, CNodePowers& powers) const
{
    if (!province || !country)
        return 1;
    // a is the hostile power in or right next to the province, b adds the more distant power, and
    // c is what bordering divisions take off b.
    float a = 0.0f, b = 0.0f, c = 0.0f;
    const CGraphNode* node = province->graph_node;
    if (node) {
        if (powers.node != node || powers.country != country)
            TakeNodePowers(powers, node);
        // A province without power adds +0 to a sum that is never -0 (every weight is finite), so it
        // is passed over and its distance never looked up.
        for (const auto& [q, outside] : powers.hostile) {
            // The stored figure is the view from outside, where garrisons are worth nothing. The
            // province itself must be measured again: a lone hostile garrison at 100 is 0 in the
            // list but 0.5 here, and doubles to 1.
            const float s = q == province ? HostilePower(q, country, true) : outside;
            if (s == 0.0f)
                continue;
            if (q == province) {
                a += 2.0f * s;
                b += 2.0f * s;
            } else if (province->HasPassableConnectionTo(int32_t(q->identifier))) {
                a += s;
                b += s;
            } else {
                // Reaches b alone: power 6 at distance 10 adds 0.5 * 6 / 3 = 1.
                b += DistanceWeight(province, q) * s * 0.33333334f;
            }
        }
        const CCountry* us = country;
        for (CNodePowers::Edge& edge : powers.edges) {
            const CCountry* x = edge.controller;
            // Nodes of the country itself, or of an enemy of the province's controller, go on to
            // the relief in c. Of the others, only those at war with the country add to b, and
            // neutral ones are skipped.
            if (x != us && !CountriesAtWar(x, province->controller)) {
                if (!CountriesAtWar(x, us))
                    continue;
                for (CNodePowers::Linked& q : edge.provinces) {
                    // Taken on first use and kept in powers, so later provinces of the same node
                    // reuse it; the flag is needed because 0 is also a valid result.
                    if (!q.powerTaken) {
                        q.power = AllPower(q.province);
                        q.powerTaken = true;
                    }
                    if (q.power != 0.0f)
                        b += DistanceWeight(province, q.province) * 0.25f * q.power;
                }
                continue;
            }
            for (CNodePowers::Linked& q : edge.provinces) {
                if (!q.divisionsTaken) {
                    q.divisions = BorderingDivisions(q.province, node);
                    q.divisionsTaken = true;
                }
                if (q.divisions != 0)
                    c += float(q.divisions) * DistanceWeight(province, q.province) * 0.5f;
            }
        }
    }
    // Relief lowers b only, so the near threat in a stays a floor: a = 4, b = 7, c = 4 gives
    // max(4, 3) = 4.
    const int32_t ra = RoundHalfEven(double(a));
    const int32_t rb = RoundHalfEven(double(b - c));
    const int32_t r = rb > ra ? rb : ra;
    // Small needs are raised to 3 and a need of 0 or less becomes 1, so the result is never 2.
    if (r == 1 || r == 2)
        return 3;
    return r >= 3 ? r : 1;
}

// Measures the node's own provinces at once but only lists those of linked land nodes, whose
// figures stay untaken until an estimate asks. Both vectors are cleared first, so nothing of a
// former node or country remains.
void CAIKing::TakeNodePowers(CNodePowers& powers, const CGraphNode* node) const
{
    powers.node = node;
    powers.country = country;
    powers.hostile.clear();
    powers.edges.clear();
    for (const CLinkedListNode<CProvince*>* n = node->provinces.head; n; n = n->next)
        if (const CProvince* q = n->removed ? nullptr : n->value)
            powers.hostile.emplace_back(q, HostilePower(q, country, false));
    for (const CLinkedListNode<CGraphEdge*>* e = node->edges.head; e; e = e->next) {
        CGraphNode* linked = e->removed || !e->value ? nullptr : e->value->target;
        if (!linked || linked->kind != kGraphNodeLand)
            continue;
        const CCountry* x = linked->GetController();
        if (!x)
            continue;
        CNodePowers::Edge& edge = powers.edges.emplace_back(CNodePowers::Edge{linked, x, {}});
        for (const CLinkedListNode<CProvince*>* n = linked->provinces.head; n; n = n->next)
            if (const CProvince* q = n->removed ? nullptr : n->value)
                edge.provinces.push_back(CNodePowers::Linked{q, 0.0f, 0, false, false});
    }
}

// Bases and industry count at their current level, resources at their maximum. With 5 victory
// points, a naval base of 4 and industry of 3, the value is 500 + 40 + 60 = 600 before resources.
float GetProvinceValue(const CProvince* province)
{
    if (!province)
        return 0.0f;
    float v = float(100 * province->victory_points);
    if (const CBuilding* naval = province->GetNavalBase())
        v += 10.0f * naval->current_size;
    if (const CBuilding* air = province->GetAirBase())
        v += 10.0f * air->current_size;
    v += 20.0f * province->GetIndustryCurrent();
    v += 10.0f * province->max_oil;
    v += 10.0f * province->max_rare_materials;
    v += 2.0f * province->max_metal;
    v += province->max_energy;
    return v;
}
