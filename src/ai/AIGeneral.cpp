/*
 * Runs the land command of one area, turning province events into at most two waiting plan
 * candidates and then into running child plans. A control change in the area makes EvaluateTarget
 * aim a template at the province; AddCandidate ranks the result and posts a tick, and
 * ProcessCandidates later adopts or deletes what waits. Ownership follows the pointers: a plan
 * leaves the templates for the candidates and the candidates for the children, and its old slot is
 * replaced or nulled so that it is deleted once. StartForNode must set the area before the key
 * province is chosen or events arrive. Armies are offered to the children nearest first.
 */
#include "ai/AIGeneral.h"

#include <cmath>

#include "ai/AIKing.h"
#include "ai/AIPlan.h"
#include "ai/king/MapMeasures.h"
#include "ai/plans/AIInvasionPlan.h"
#include "country/Country.h"
#include "map/GraphNode.h"
#include "map/Province.h"
#include "units/Unit.h"

namespace {

// The body is empty, but callers still evaluate their arguments, so these must tolerate a null
// country, area or province.
template <typename... Args>
void GeneralTrace(const char*, Args...)
{
}

// A null area matches nothing, not even a province whose own graph_node is null.
bool InArea(const CGraphNode* area, const CProvince* p) { return area && p && p->graph_node == area; }

CAIForcePlan* AsTargetedPlan(CAIAgent* agent)
{
    CAIPlan* plan = agent ? agent->AsPlan() : nullptr;
    return plan ? plan->AsForcePlan() : nullptr;
}

/** A plan neither cancelled nor finished: a candidate not yet started counts. */
bool IsInForce(const CAIPlan* plan) { return plan && !plan->IsCancelled() && !plan->IsFinished(); }

// Compares owners, not controllers: an occupied neighbour still counts as the country's own, while
// one with no owner counts as foreign.
bool BordersWaterOrForeign(const CProvince* p, const CCountry* country)
{
    for (const CNeighbourRecord& link : p->neighbours) {
        const CProvince* n = NeighbourOf(link);
        if (!n)
            continue;
        if (n->IsWater() || n->owner != country)
            return true;
    }
    return false;
}

}  // namespace

// --- The military minister ---

CAIMilitaryMinister::~CAIMilitaryMinister()
{
    // Both arrays can be deleted here without touching a child plan, because adoption nulls the
    // candidate slot first.
    DeleteTemplates();
    for (CAIPlan*& c : candidates) {
        delete c;
        c = nullptr;
    }
}

void CAIMilitaryMinister::DeleteTemplates()
{
    for (CAIPlan*& t : templates) {
        delete t;
        t = nullptr;
    }
}

// A missing plan scores -1, the same side of zero as an infeasible one, so it ranks below any plan
// that scores 0 or more.
float CAIMilitaryMinister::ScoreOf(const CAIPlan* plan) { return plan ? plan->priority : -1.0f; }

// Answers true in every case, so the start methods that return it do too.
bool CAIMilitaryMinister::SubscribeHub(int32_t type)
{
    Subscribe(type, IsPlan());
    return true;
}

bool CAIMilitaryMinister::StartForNode(CGraphNode* commandedNode)
{
    node = commandedNode;
    // Set before the subscriptions, since a limit of 0 makes OnWar and OnArmyEntered ignore what
    // they hear.
    planLimit = 2;
    ChooseKeyProvince();
    CAIAgent::Start();
    GeneralTrace("%s starts a CAIMilitaryMinister for %s with %d plans.", country ? country->GetName() : "",
                 node && node->provinces.head && node->provinces.head->value ? node->provinces.head->value->GetName() : "",
                 planLimit);
    PostAITick(static_cast<uint32_t>(RandomDelay(10, 30)), 1);
    SubscribeHub(22);
    SubscribeHub(23);
    return SubscribeHub(26);
}

void CAIMilitaryMinister::OnTimer(uint32_t param)
{
    // Payload 1 renews itself and so keeps recurring; any other payload is taken as the single
    // tick that AddCandidate posted.
    if (param == 1) {
        ReleaseAllUnits();
        PostAITick(static_cast<uint32_t>(RandomDelay(12, 16)), 1);
        return;
    }
    // Cleared before the work, so that the next accepted candidate can post a tick again; left
    // set, no later candidate would be processed.
    wakePending = 0;
    if (candidateCount > 0)
        ProcessCandidates();
}

void CAIMilitaryMinister::OnProvinceOwnerChanged(CCountry* previous, CProvince* province)
{
    (void)previous;
    if (province && (province == keyProvince || province->owner == country))
        ChooseKeyProvince();
}

void CAIMilitaryMinister::OnWar(CCountry* a, CCountry* b)
{
    if ((a == country || b == country) && planLimit != 0)
        OnOwnWar();
}

void CAIMilitaryMinister::Stop()
{
    Unsubscribe(22);
    Unsubscribe(23);
    Unsubscribe(26);
    CAIAgent::Stop();
}

void CAIMilitaryMinister::OnChildFinished(CAIAgent* child)
{
    // Type and target are read before the base call, which may let go of the child. Afterwards the
    // plan pointer is only tested for null, never followed.
    CAIForcePlan* plan = AsTargetedPlan(child);
    const int32_t type = plan ? plan->GetPlanType() : -1;
    CProvince* target = plan ? plan->GetTarget() : nullptr;
    CAIAgent::OnChildFinished(child);
    if (IsActive() && plan)
        OnPlanFinished(type, target);
}

void CAIMilitaryMinister::OnChildCancelled(CAIAgent* child)
{
    CAIForcePlan* plan = AsTargetedPlan(child);
    const int32_t type = plan ? plan->GetPlanType() : -1;
    CProvince* target = plan ? plan->GetTarget() : nullptr;
    CAIAgent::OnChildCancelled(child);
    if (IsActive() && plan)
        OnPlanCancelled(type, target);
}

void CAIMilitaryMinister::OnArmyEntered(CUnit* unit, CProvince* province)
{
    // Every general hears of every army's move: the tests of the general's own area come before the
    // search of the army's commander, which only reads.
    if (!unit || !province || planLimit == 0 || !InArea(node, province) || GetCommandingAgent(unit) == this)
        return;
    const CCountry* owner = unit->GetOwner();
    if (RateTarget(province) >= 0.1f && owner && country && owner->IsAtWarWith(country->GetIndex()))
        OnEnemyArmyInArea(province);
}

// On true the minister owns the plan; on false nothing has been stored or moved and the plan stays
// the caller's. A tie ranks behind the plan already stored.
bool CAIMilitaryMinister::AddCandidate(CAIPlan* plan)
{
    if (!plan)
        return false;
    const float score = ScoreOf(plan);
    int32_t place = candidateCount;
    // Each stored candidate that scores below the newcomer moves one place down.
    for (int32_t i = candidateCount - 1; i >= 0; --i) {
        if (ScoreOf(candidates[i]) < score) {
            candidates[i + 1] = candidates[i];
            place = i;
        } else {
            break;
        }
    }
    // With 0.7 and 0.4 stored, a 0.5 takes place 1 and pushes 0.4 into slot 2, where it is deleted
    // and the count stays 2. A 0.3 gets place 2 and is refused.
    if (place >= 2) {
        return false;
    }
    candidates[place] = plan;
    if (candidates[2]) {
        delete candidates[2];
        candidates[2] = nullptr;
    } else {
        ++candidateCount;
    }
    // One pending tick serves several candidates, so those that arrive before it are weighed
    // together.
    if (!wakePending) {
        wakePending = 1;
        PostAITick(1, 0);
    }
    return true;
}

void CAIMilitaryMinister::ProcessCandidates()
{
    // The candidates stay stored while a human commands the military; they are weighed at a later
    // tick, posted when another candidate is accepted.
    if (country && country->IsMilitarilyControlledByHuman())
        return;
    // 1. The weakest child that is no defence plan.
    CAIPlan* weakest = nullptr;
    // Taken before any adoption, so a plan started below can never be the one cancelled to make
    // room for itself.
    for (CLinkedListNode<CAIAgent*>* n = children.head; n; n = n->next) {
        CAIPlan* plan = n->removed || !n->value ? nullptr : n->value->AsPlan();
        if (!plan || plan->GetPlanType() == 12)
            continue;
        if (!weakest || ScoreOf(plan) < ScoreOf(weakest))
            weakest = plan;
    }
    // When the lowest scorer is no force plan, nothing is displaced: candidates then only fill
    // free places.
    if (weakest && !weakest->AsForcePlan())
        weakest = nullptr;
    // 2.
    CAIKing* king = GetOwner() && GetOwner()->IsKing() ? static_cast<CAIKing*>(GetOwner()) : nullptr;
    for (int32_t i = 0; i < candidateCount; ++i) {
        CAIPlan* c = candidates[i];
        if (!c)
            continue;
        // Skips this candidate but not the next, which may be of another type.
        if (c->GetPlanType() == CAIInvasionPlan::kPlanType && king &&
            king->invasion_count >= CAIInvasionPlan::kMaxInvasions)
            continue;
        if (children.GetCount() < planLimit) {
            candidates[i] = nullptr;
            AddChild(c);
            c->Start();
            continue;
        }
        // A full minister takes one better plan and goes over its limit until the end of this
        // method. With limit 2, children at 0.3 and 0.5 and candidates at 0.6 and 0.4, the 0.6
        // starts, the 0.4 is deleted and the 0.3 is cancelled.
        if (weakest && ScoreOf(c) > ScoreOf(weakest)) {
            candidates[i] = nullptr;
            AddChild(c);
            c->Start();
        }
        break;
    }
    // 3.
    for (CAIPlan*& c : candidates) {
        // Adopted plans were nulled in their slots above, so only the rejected ones are deleted
        // here.
        delete c;
        c = nullptr;
    }
    candidateCount = 0;
    // 4.
    if (children.GetCount() > planLimit && weakest)
        weakest->Cancel();
}

bool CAIMilitaryMinister::EvaluateTarget(int32_t k, CProvince* province)
{
    if (k < 0 || k > 1 || !templates[k] || !province || FindPlanFor(province))
        return false;
    CAIPlan* t = templates[k];
    // The template itself is aimed at the province, so its score below is for this target and not
    // for the last one.
    if (CAIForcePlan* force = t->AsForcePlan())
        force->Init(province, node);
    if (ScoreOf(t) < 0.0f || !AddCandidate(t))
        return false;
    // The accepted template now belongs to the candidates, so a copy must take its slot. If no
    // copy is made the slot is null and template k is no longer evaluated.
    CAIAgent* king = GetOwner();
    CAIPlan* copy = t->CreateCopy(king);
    templates[k] = copy;
    if (copy)
        copy->SetParent(this);
    return true;
}

CAIPlan* CAIMilitaryMinister::FindPlanFor(const CProvince* province)
{
    if (!province)
        return nullptr;
    for (CLinkedListNode<CAIAgent*>* n = children.head; n; n = n->next) {
        CAIAgent* child = n->removed ? nullptr : n->value;
        CAIForcePlan* plan = child && child->IsPlan() ? AsTargetedPlan(child) : nullptr;
        // Type 12 children do not count, so a defence plan for a province does not keep a new plan
        // from being aimed at it.
        if (plan && IsInForce(plan) && plan->GetPlanType() != 12 && plan->GetTarget() == province)
            return plan;
    }
    for (int32_t i = 0; i < 2; ++i) {
        CAIForcePlan* plan = AsTargetedPlan(candidates[i]);
        if (plan && IsInForce(plan) && plan->GetTarget() && plan->GetTarget()->identifier == province->identifier)
            return plan;
    }
    return nullptr;
}

bool CAIMilitaryMinister::OfferUnitToPlans(CUnit* unit)
{
    const CProvince* at = unit ? unit->GetProvince() : nullptr;
    if (!unit)
        return false;
    struct Entry {
        CAIForcePlan* plan;
        float distance;
    };
    Entry list[100];
    int32_t count = 0;
    for (CLinkedListNode<CAIAgent*>* n = children.head; n && count < 100; n = n->next) {
        CAIForcePlan* plan = n->removed ? nullptr : AsTargetedPlan(n->value);
        if (!plan || plan->GetPlanType() == 12 || plan->HasUnit(unit))
            continue;
        const CProvince* target = plan->GetTarget();
        // Squared distances give the same order as true ones. With either province missing the
        // distance is 0, which puts the plan among the first asked.
        list[count++] = {plan, at && target ? SquaredMapDistance(at, target) : 0.0f};
    }
    // A stable exchange sort, nearest first.
    for (int32_t i = 0; i < count; ++i)
        for (int32_t j = 0; j + 1 < count - i; ++j)
            if (list[j + 1].distance < list[j].distance) {
                const Entry e = list[j];
                list[j] = list[j + 1];
                list[j + 1] = e;
            }
    for (int32_t i = 0; i < count; ++i)
        if (OfferUnitTo(list[i].plan, unit))
            return true;
    return false;
}

// --- The General ---

bool CAIGeneral::StartForNode(CGraphNode* commandedNode)
{
    CAIAgent* king = GetOwner();
    // The plan gets the General's owner as its owner and the General as its parent. It is in place
    // before the subscriptions, as control changes are evaluated with template 1.
    auto* invasion = new CAIInvasionPlan(king);
    invasion->SetParent(this);
    delete templates[1];
    templates[1] = invasion;
    CAIMilitaryMinister::StartForNode(commandedNode);
    SubscribeHub(0);
    SubscribeHub(25);
    return SubscribeHub(27);
}

void CAIGeneral::Stop()
{
    // The armies are handed over before the base class stops the agent, and only to an owner that
    // is still active.
    CAIAgent* king = GetOwner();
    if (king && king != this && king->IsActive())
        OfferUnitsTo(king, armies);
    Unsubscribe(25);
    Unsubscribe(0);
    Unsubscribe(27);
    DeleteTemplates();
    CAIMilitaryMinister::Stop();
}

// Must stay free of side effects: IgnoresArmyMoves answers true for a General, and the hub skips
// its army-move subscribers when all of them answer so. The same holds for RateTarget, which this
// path calls.
void CAIGeneral::OnArmyMoved(CLandUnit* army)
{
    if (army)
        OnArmyEntered(army, army->GetProvince());
}

void CAIGeneral::OnProvinceControlChanged(CCountry* previous, CProvince* province)
{
    (void)previous;
    if (InArea(node, province))
        EvaluateTarget(1, province);
}

void CAIGeneral::OnPlaceholderArmyRaised(CProvince* province) { OnProvinceControlChanged(nullptr, province); }

// False does not mean the army was ignored: an active General watches an army no plan took, while
// a null or deleting army, or an inactive General, leaves it unwatched.
bool CAIGeneral::AssignArmy(CLandUnit* army)
{
    if (!army || army->deleting || !IsActive())
        return false;
    if (OfferUnitToPlans(army))
        return true;
    WatchUnit(army);
    return false;
}

void CAIGeneral::ReleaseArmy(CLandUnit* army) { armies.Remove(army); }

void CAIGeneral::OnPlanFinished(int32_t type, CProvince* target)
{
    if (type == 2 && target && target->owner)
        OnOwnWar();
}

int32_t CAIGeneral::ClassifyProvince(const CProvince* province) const
{
    if (!province || province->owner != country)
        return 0;
    return BordersWaterOrForeign(province, country) ? 2 : 3;
}

void CAIGeneral::ChooseKeyProvince()
{
    keyProvince = nullptr;
    if (!node || !country)
        return;
    float best = 0.0f;
    for (CLinkedListNode<CProvince*>* n = node->provinces.head; n; n = n->next) {
        CProvince* p = n->removed ? nullptr : n->value;
        if (!p || p->controller != country)
            continue;
        // Sheltered provinces win over fortified exposed ones: fort level 4 on a foreign border
        // gives 8 - 10 = -2, less than the 0 of an unfortified interior province.
        float score = 2.0f * p->GetLandFortLevel();
        bool coastal = false;
        for (const CNeighbourRecord& link : p->neighbours)
            if (const CProvince* nb = NeighbourOf(link); nb && nb->IsOcean())
                coastal = true;
        if (coastal)
            score -= 4.0f;
        if (BordersWaterOrForeign(p, country))
            score -= 10.0f;
        // The first province is taken whatever its score, since all may be negative; on a tie the
        // earlier one stays.
        if (!keyProvince || score > best) {
            keyProvince = p;
            best = score;
        }
    }
}

float CAIGeneral::RateTarget(CProvince* province)
{
    if (!province || !country)
        return 0.0f;
    float closeness;
    if (province->owner == country) {
        closeness = 1.0f;
    } else if (country->HasSupplyIn(province)) {
        closeness = 0.9f;
    } else {
        // Starting at 400 keeps closeness from going below 0: a distance of 100 gives 0.75, and
        // 400 or more gives 0.
        float d = 400.0f;
        if (node)
            for (CLinkedListNode<CProvince*>* n = node->provinces.head; n; n = n->next)
                if (!n->removed && n->value) {
                    const float e = std::sqrt(SquaredMapDistance(province, n->value));
                    if (e < d)
                        d = e;
                }
        closeness = 1.0f - 0.0025f * d;
    }
    int32_t atWar = 0;
    int32_t neutral = 0;
    for (CLinkedListNode<CUnit*>* n = province->units.head; n; n = n->next) {
        const CUnit* u = n->removed ? nullptr : n->value;
        const CCountry* owner = u ? u->GetOwner() : nullptr;
        if (!owner || owner == country)
            continue;
        if (country->IsAtWarWith(owner->GetIndex()))
            atWar += u->GetDivisionCount();
        else if (!country->IsFriendly(owner->GetIndex()))
            neutral += u->GetDivisionCount();
    }
    // Divisions at war weigh twice as much as neutral ones, and friendly ones nothing. The cap
    // keeps the rating between 0 and 1; an own province with no foreign units rates 0.4.
    float presence = 0.0001f * static_cast<float>(atWar) + 0.00005f * static_cast<float>(neutral);
    if (presence > 1.0f)
        presence = 1.0f;
    return 0.4f * closeness + 0.6f * presence;
}
