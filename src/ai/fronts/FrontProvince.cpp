// The front province record's strength estimates and target value.
#include "ai/fronts/FrontProvince.h"

#include "country/Country.h"
#include "country/ProvinceDistance.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/MiscConstants.h"
#include "map/GraphNode.h"
#include "map/Province.h"
#include "units/Leader.h"
#include "units/Unit.h"

namespace {

// combat 20, 21 and 50 of the game constants.
float SpreadFactor() { return GameConstants.combat.value[20]; }
float IsolationFactor() { return GameConstants.combat.value[21]; }
// An integer of the file, like the command limits it multiplies.
int32_t HQCommandFactor() { return GameConstants.combat.integer[50]; }

/** Whether a neighbouring node of the province lets its controller reach it: access or alliance. */
bool IsCutOff(const CProvince& p)
{
    // The controller is used here without a test, so the caller must have made sure the province
    // has one, as GetOccupierStrength does.
    const CCountry* controller = p.controller;
    const CAlliance* alliance = controller->GetAlliance();
    for (const CLinkedListNode<CGraphEdge*>* e = p.graph_node->edges.head; e; e = e->next) {
        // An edge without a target, or a target node nobody controls, neither helps nor blocks:
        // the walk goes on to the next edge.
        const CCountry* other = e->value->target ? e->value->target->GetController() : nullptr;
        if (!other)
            continue;
        if (controller->GetDiplomacy() && controller->GetDiplomacy()->HasMilitaryAccess(other->GetIndex()))
            return false;
        if (alliance && alliance->IsMember(other->GetIndex()))
            return false;
    }
    // No controlled neighbour gave access or is an ally. A node without any edges ends here too
    // and counts as cut off.
    return true;
}

}  // namespace

CAIFrontProvince::CAIFrontProvince()
{
    Reset();
    constructed = 0;
}

void CAIFrontProvince::Reset()
{
    // The record can be filled again for the same province, since its id stays. donorMark and
    // visitMark also keep their values.
    units.RemoveAll();
    neighbours.RemoveAll();
    attackers.RemoveAll();
    divisions = friendlyDivisions = friendlyNeighbours = score = 0;
    strength = threat = defence = weightedThreat = value = targetValue = lastFigure = 0.0f;
    for (float& f : figures)
        f = 0.0f;
    exposed = flanked = attackReady = sharedFront = sealed = 0;
    depth = 0;
    moreFigures[0] = moreFigures[1] = 0;
}

float CAIFrontProvince::GetOccupierStrength(uint32_t situation)
{
    float m = 1.0f;
    const CProvince* p = ProvinceAt(provinceId);
    if (!p)
        return 0.0f;
    // Counts the distinct provinces the attackers stand in, not the armies: armies in provinces 5,
    // 5 and 9 give a spread of 2.
    CLinkedList<uint32_t> places;
    for (const CLinkedListNode<CUnit*>* n = attackers.head; n; n = n->next)
        if (!places.Contains(n->value->province))
            places.AddTail(n->value->province);
    const int32_t spread = places.GetCount();
    // An island gets neither the spread nor the isolation factor, so m stays 1.
    if (!p->IsIsland()) {
        // The first two provinces change nothing. Attackers in four provinces give m = 1 + 2 *
        // SpreadFactor().
        if (spread > 2)
            m = 1.0f + static_cast<float>(spread - 2) * SpreadFactor();
        // A province without a controller has nobody to be cut off.
        if (p->graph_node && p->graph_node->provinces.GetCount() < 2 && p->controller && IsCutOff(*p))
            m *= 1.0f + IsolationFactor();
    }
    // One occupier with an HQ in reach is enough to raise the limits of all, hence the break.
    // Retreating units are asked here too, though the sum below leaves them out.
    int32_t c = 1;
    for (const CLinkedListNode<CUnit*>* n = units.head; n; n = n->next)
        if (n->value->IsHQInReach()) {
            c = HQCommandFactor();
            break;
        }
    int32_t d = 0;
    int32_t limits = 0;
    float s = 0.0f;
    for (const CLinkedListNode<CUnit*>* n = units.head; n; n = n->next) {
        CUnit* u = n->value;
        if (u->retreating)
            continue;
        d += u->GetDivisionCount();
        limits += u->GetLeader()->GetCommandLimit();
        s += u->GetCombatValue(situation, true, p->identifier, false);
    }
    s *= m;
    // Only the share of divisions beyond the command limits is cut, and by three quarters. With 12
    // divisions, c = 1 and limits of 8, share is 4/12 and s loses 25%. With limits of 0 the share
    // is 1 and a quarter of s remains. Limits of zero or more also keep d above zero here, so the
    // division holds.
    if (d > c * limits) {
        const float share = static_cast<float>(d - c * limits) / static_cast<float>(d);
        s -= share * s * 0.75f;
    }
    return s;
}

float CAIFrontProvince::GetAssignedStrength(uint32_t situation)
{
    const CProvince* p = ProvinceAt(provinceId);
    if (!p)
        return 0.0f;
    float s = 0.0f;
    for (const CLinkedListNode<CUnit*>* n = attackers.head; n; n = n->next) {
        CUnit* u = n->value;
        if (u->retreating)
            continue;
        // One already inside is judged by the way it came in.
        uint32_t from = u->province;
        // A prevProvince of 0 stands for no earlier province; the unit is then judged from where
        // it is.
        if (from == p->identifier && u->prevProvince != 0)
            from = u->prevProvince;
        const bool crossing = p->HasRiverOrSeaCrossingTo(static_cast<int32_t>(from));
        s += u->GetCombatValue(situation, false, p->identifier, crossing);
    }
    return s;
}

int32_t CAIFrontProvince::GetCommandCapacity()
{
    // Takes the largest single limit, where GetOccupierStrength adds the limits up, and does not
    // leave out retreating units. No occupiers give 0.
    int32_t best = 0;
    bool hq = false;
    for (const CLinkedListNode<CUnit*>* n = units.head; n; n = n->next) {
        const int32_t limit = n->value->GetLeader()->GetCommandLimit();
        if (limit > best)
            best = limit;
        if (!hq && n->value->IsHQInReach())
            hq = true;
    }
    return hq ? best * HQCommandFactor() : best;
}

int32_t CAIFrontProvince::CountAssignedDivisions() const
{
    // Retreating attackers are counted here, although GetAssignedStrength gives them no strength.
    int32_t d = 0;
    for (const CLinkedListNode<CUnit*>* n = attackers.head; n; n = n->next)
        d += n->value->GetDivisionCount();
    return d;
}

int32_t CAIFrontProvince::GetLargestAssignedCommandLimit()
{
    int32_t best = 0;
    for (const CLinkedListNode<CUnit*>* n = attackers.head; n; n = n->next) {
        const int32_t limit = n->value->GetLeader()->GetCommandLimit();
        if (limit > best)
            best = limit;
    }
    return best;
}

void CAIFrontProvince::AddTargetValue(const CLinkedList<CGraphNode*>& groups, const CCountry* country)
{
    const uint32_t here = static_cast<uint32_t>(provinceId);
    for (const CLinkedListNode<CGraphNode*>* g = groups.head; g; g = g->next) {
        if (!g->value)
            continue;
        for (const CLinkedListNode<CProvince*>* q = g->value->provinces.head; q; q = q->next) {
            const CProvince* other = q->value;
            const float d = static_cast<float>(GetProvinceDistance(here, other->identifier));
            // A province at a distance of exactly 7 still counts.
            if (d > 7.0f)
                continue;
            // The divisor grows by 10 per unit of distance and is at least 1, which also prevents
            // a division by zero. Five victory points make v = 50: at distance 2 they add 50 / 20
            // = 2.5, in this province itself the full 50.
            float w = d * 10.0f;
            if (other->identifier == here || w < 1.0f)
                w = 1.0f;
            float v = static_cast<float>(other->victory_points) * 10.0f;
            if (country)
                for (const auto* t = country->ai_prefs.target.head; t; t = t->next)
                    if (t->value->province == other->identifier) {
                        // Only the first target entry for a province counts; later ones for the
                        // same province are passed over.
                        v += static_cast<float>(t->value->value);
                        break;
                    }
            // The capital bonus needs the owner still in control of it; an occupied capital gets
            // none.
            if (other->IsCapital() && other->owner == other->controller)
                v += 100.0f;
            // The sum builds on what targetValue already holds, so repeated calls add up until
            // Reset clears it.
            targetValue += v / w;
        }
    }
}
