/*
 * Runs the garrison agent around its passes: it wakes on a timer, lets UpdateGarrisons shift the
 * armies, then puts those standing still on anti-partisan duty where they are. Units enter through
 * the Assign methods and go back through ReturnUnitsToKing; GatherDivisions collects armies for a
 * request, with FindSpareUnit choosing each one and CreateArmy making the new army when one must
 * be split. An area's need and lack are words on its graph node, written by the pass and read
 * here, so they are as old as the last pass. Units are copied out of the lists before orders are
 * given, because an order can change the lists.
 */
#include "ai/garrison/GarrisonAI.h"

#include <vector>

#include "ai/AIKing.h"
#include "ai/fronts/FrontPlan.h"
#include "combat/UnitServer.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/ProvinceDistance.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "map/GraphComponent.h"
#include "map/GraphNode.h"
#include "map/PathFinders.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "units/Division.h"
#include "units/Mission.h"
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

// Works in two stages: first the share of border provinces that hold units, then, area by area,
// the country's own divisions against the King's count for the enemy land nodes linked to that
// area. Without a bordering province there is nothing to hold, so the answer is yes before either
// test.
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
    // Exactly three quarters is enough: 3 of 4 border provinces pass, 5 of 7 (about 0.71) do not.
    // The early return above keeps the divisor from being zero.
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
            // The counts of all linked nodes the enemy controls are added up, so an area facing
            // nodes of 4 and 3 divisions must hold at least 7. Without a King the estimate stays 0
            // and no area can fail.
            if (linked && linked->kind == kGraphNodeLand && linked->GetController() == them && king)
                estimate += king->CountWarTargetDivisions(linked);
        }
        if (own < estimate)
            return false;
    }
    return true;
}

CAIGarrisonAIPlan::~CAIGarrisonAIPlan() { ClearThreats(); }

// The list holds plain pointers to records made with new in RebuildThreatList, so each is deleted
// before the nodes go. It serves both the destructor and the start of a rebuild, and does nothing
// on an empty list.
void CAIGarrisonAIPlan::ClearThreats()
{
    for (auto* n = threats.head; n; n = n->next)
        delete n->value;
    threats.RemoveAll();
}

void CAIGarrisonAIPlan::Start()
{
    CAIPlan::Start();
    priority = 100.0f;
    PostAITick(1, 0);
}

void CAIGarrisonAIPlan::OnTimer(uint32_t)
{
    if (IsTutorialHalted())
        return;
    if (IsActive() && country && !country->IsMilitarilyControlledByHuman()) {
        UpdateGarrisons();
        const CGameDate now = Today();
        // Orders may change the army list, so the standing armies are copied first and the loop
        // below never holds a list node across an order.
        std::vector<CUnit*> standing;
        for (auto* n = armies.head; n; n = n->next)
            if (!n->removed && n->value && !n->value->IsMoving())
                standing.push_back(n->value);
        // Every unit taken is on a node of the list, and a node leaves it only by a removal, which
        // the list counts: while there was none, the units are all still listed and none is looked for.
        const uint32_t removals = armies.removals;
        for (CUnit* unit : standing) {
            if ((armies.removals != removals && !armies.Contains(unit)) || unit->province == 0)
                continue;
            // An army already on this duty at its own province keeps its mission; without the test
            // the order would be given anew at each wake-up.
            if (unit->mission.GetKind() == MISSION_ANTI_PARTISAN_DUTY &&
                unit->mission.target == static_cast<int32_t>(unit->province))
                continue;
            CMission::Order(unit, MISSION_ANTI_PARTISAN_DUTY, static_cast<int32_t>(unit->province), 1.0f, 1, 1, now,
                            CGameDate(), 1, -1, 0, 1, 0, -1.0f, 1);
        }
    }
    // Asked for even when the pass was skipped, as under human military control, so the agent goes
    // on waking and takes up its work again once the condition ends.
    PostAITick(static_cast<uint32_t>(1 + plat::Random() % 2), 0);
}

bool CAIGarrisonAIPlan::AssignArmy(CLandUnit* army)
{
    if (!army || army->deleting || army->HasLockedDivision())
        return false;
    CMission::CancelIfAny(army);
    if (army->IsMoving() && army->CanTakeOrders())
        UnitServer::CancelMove(army);
    // A retreat cancelled on its way can end the army: its kill is queued, it must not be listed.
    if (army->deleting)
        return false;
    AssignUnit(army);
    return true;
}

bool CAIGarrisonAIPlan::AssignAirUnit(CAirUnit* air)
{
    if (!air || air->deleting)
        return false;
    AssignUnit(air);
    return true;
}

bool CAIGarrisonAIPlan::AssignFleet(CNavalUnit* fleet)
{
    if (!fleet || fleet->deleting)
        return false;
    AssignUnit(fleet);
    return true;
}

void CAIGarrisonAIPlan::ReturnUnitsToKing(bool keepHome)
{
    CAIAgent* king = GetOwner();
    if (!king || king == this || !king->IsActive())
        return;
    // A hand-over may end other units (they leave the lists as they go): each is offered only while
    // still listed, and without home garrisons kept the first refusal ends the offers.
    const int32_t capital = country ? country->GetEffectiveCapitalId() : 0;
    // With keepHome, armies in the capital or on a beach are left out here; the others are offered
    // from this copy because an accepted army changes the list being walked.
    std::vector<CUnit*> given;
    for (auto* n = armies.head; n; n = n->next) {
        CUnit* unit = n->removed ? nullptr : n->value;
        const CProvince* at = unit ? unit->GetProvince() : nullptr;
        if (unit && !(keepHome && at && (static_cast<int32_t>(at->identifier) == capital || at->beach)))
            given.push_back(unit);
    }
    for (CUnit* unit : given) {
        if (!armies.Contains(unit) || unit->deleting || !unit->AsLandUnit() || !king->IsActive())
            continue;
        if (!king->AssignArmy(unit->AsLandUnit()) && !keepHome)
            break;
    }
    std::vector<CUnit*> air;
    for (auto* n = air_forces.head; n; n = n->next)
        if (!n->removed && n->value)
            air.push_back(n->value);
    for (CUnit* unit : air) {
        if (!air_forces.Contains(unit) || unit->deleting || !unit->AsAirUnit() || !king->IsActive())
            continue;
        // Unlike the armies above, air units have no home exception: the first refusal ends the
        // offers whatever keepHome says.
        if (!king->AssignAirUnit(unit->AsAirUnit()))
            break;
    }
}

int32_t CAIGarrisonAIPlan::GetAreaNeed(const CGraphNode* area) const { return area ? area->words[1] : 0; }

// Negative when the area holds more than it needs: -3 means three divisions to spare, which is
// what ReleaseSurplus acts on.
int32_t CAIGarrisonAIPlan::GetAreaLack(const CGraphNode* area) const { return area ? area->words[0] : 0; }

void CAIGarrisonAIPlan::AddToAreaLack(CGraphNode* area, int32_t divisions)
{
    if (area)
        area->words[0] += divisions;
}

// The id is drawn before any test, so outId is set even when null is returned. The army is looked
// up by that id straight after the order, which therefore has to have taken effect by then; it
// then joins this agent's list through AssignArmy.
CLandUnit* CAIGarrisonAIPlan::CreateArmy(CObjectId& outId, uint32_t provinceId, CCountry* controller)
{
    outId = NewDynamicId();
    if (!country || !ProvinceAt(static_cast<int32_t>(provinceId)))
        return nullptr;
    country->SendCreateArmy(outId, provinceId, kNullId, "");
    auto* unit = dynamic_cast<CUnit*>(FindDynamicObject(outId));
    CLandUnit* army = unit ? unit->AsLandUnit() : nullptr;
    if (!army)
        return nullptr;
    AssignArmy(army);
    if (controller && controller != country)
        country->SendOriginalOwner(army->GetId(), controller->GetIndex());
    return army;
}

namespace {

bool IsMobileBaseType(int32_t type) { return type >= 2 && type <= 5; }

/** At most a quarter of its divisions' mobile count is not mobile. */
bool IsMostlyMobile(const CUnit* unit)
{
    int32_t mobile = 0, other = 0;
    for (auto* d = unit->divisions.head; d; d = d->next)
        if (!d->removed && d->value)
            (IsMobileBaseType(d->value->base_type) ? mobile : other) += 1;
    return 4 * other <= mobile;
}

// Percent of strength missing, averaged over the divisions: one at 60 of 100 and one at full
// strength give 20. A division with a maximum of zero adds nothing to the sum but still counts in
// the average.
float MeanMissingStrength(const CUnit* unit)
{
    float sum = 0.0f;
    int32_t count = 0;
    for (auto* d = unit->divisions.head; d; d = d->next) {
        const CDivision* div = d->removed ? nullptr : d->value;
        if (!div)
            continue;
        ++count;
        if (div->max_strength != 0.0f)
            sum += (div->max_strength - div->strength) * 100.0f / div->max_strength;
    }
    return count ? sum / static_cast<float>(count) : 0.0f;
}

const CGraphComponent* ComponentOf(const CProvince* p)
{
    CLandGraphNode* node = p && p->graph_node ? p->graph_node->AsLandNode() : nullptr;
    return node ? node->component : nullptr;
}

bool ComponentContains(const CGraphComponent* group, const CProvince* p)
{
    CLandGraphNode* node = p && p->graph_node ? p->graph_node->AsLandNode() : nullptr;
    return group && node && group->Contains(node);
}

}  // namespace

bool CAIGarrisonAIPlan::MovesStayInGroup() { return GameConstants.ai.value[26] == 1.0f; }

// Picks the lowest score among the armies in the target's connectivity group, then tests the way
// for that one alone. If its path fails the result is null; the next best army is not tried.
CLandUnit* CAIGarrisonAIPlan::FindSpareUnit(uint32_t provinceId, CUnitList* skip)
{
    CProvince* target = ProvinceAt(static_cast<int32_t>(provinceId));
    if (!target)
        return nullptr;
    const CGraphComponent* group = ComponentOf(target);
    CUnit* best = nullptr;
    float bestScore = 0.0f;
    for (auto* n = armies.head; n; n = n->next) {
        CUnit* unit = n->removed ? nullptr : n->value;
        if (!unit || !unit->AsLandUnit() || unit->HasImmobileDivision() || unit->IsInBattle() || unit->retreating ||
            (skip && skip->Contains(unit)))
            continue;
        const CProvince* at = unit->GetProvince();
        if (!at || !ComponentContains(group, at))
            continue;
        // Distance is the base, and the other terms act like extra or saved distance: a mostly
        // mobile army 20 away, missing 10 percent strength, scores 20 - 10 + 10 = 20, the same as
        // a full-strength army without bonuses at 20.
        float score = static_cast<float>(GetProvinceDistance(provinceId, at->identifier));
        if (IsMostlyMobile(unit))
            score -= 10.0f;
        if (unit->HasHQDivision())
            score -= 15.0f;
        score += MeanMissingStrength(unit);
        if (unit->GetController() != country)
            score += 15.0f;
        // The comparison is strict, so among equal scores the army earlier in the list wins.
        if (!best || score < bestScore) {
            best = unit;
            bestScore = score;
        }
    }
    if (!best)
        return nullptr;
    CProvince* at = best->GetProvince();
    if (at == target)
        return best->AsLandUnit();
    if (MovesStayInGroup() && ComponentOf(at) != group)
        return nullptr;
    if (at->HasZeroInfrastructure())
        return best->AsLandUnit();
    CLandPathFinder finder;
    if (!finder.FindPath(best, at, target) || finder.PathHasNoInfrastructure(0))
        return nullptr;
    return best->AsLandUnit();
}

// The output list doubles as the skip list, so an army already gathered is not found again. For 5
// divisions, an army of 3 is taken whole and leaves 2; a following army of 4 gives 2 to a new army
// and keeps 2.
void CAIGarrisonAIPlan::GatherDivisions(int32_t count, uint32_t provinceId, CUnitList* out)
{
    if (!out || count <= 0)
        return;
    while (count > 0) {
        CLandUnit* unit = FindSpareUnit(provinceId, out);
        if (!unit)
            return;
        const int32_t n = unit->GetDivisionCount();
        // An army under another controller is taken whole even when too big, which can bring the
        // count below zero and so end the loop.
        if (n <= count || unit->GetController() != country) {
            out->AddTail(unit);
            count -= n;
            continue;
        }
        CObjectId id;
        CLandUnit* split = CreateArmy(id, unit->province, nullptr);
        if (!split)
            return;
        while (count > 0 && unit->divisions.head) {
            const int32_t before = unit->GetDivisionCount();
            country->SendAddDivisionById(unit->divisions.head->value, split);
            // A transfer that leaves the size unchanged would repeat forever, so it ends the
            // split.
            if (unit->GetDivisionCount() == before)
                break;
            --count;
        }
        out->AddTail(split);
        // An empty split means that no division could be moved; trying further would only make
        // more empty armies.
        if (split->GetDivisionCount() == 0)
            return;
    }
}
