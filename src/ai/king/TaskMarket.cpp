// The King's task market: plans file requests by kind, and an hour later the King serves them in
// priority order, first from what it holds, then from plans of lower priority.
#include <vector>

#include "ai/AIKing.h"
#include "ai/AIPlan.h"
#include "ai/admiral/Admiral.h"
#include "ai/garrison/GarrisonAI.h"
#include "ai/king/MapMeasures.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "map/GraphNode.h"
#include "map/Province.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

// Moves pool amounts, armies, fleets and provinces from the agents that hold them to the plans
// that asked for them. A request finds or creates the plan's one open task of that kind, which is
// then known from two places: the plan's own requests slot and the King's task_lists. ProcessTasks
// walks that list, lets each task take what it can, then deletes the tasks that are satisfied or
// have lost their requester. The King's requests lists run the other way: they record the plans
// that were given something, so that a task of higher priority can take it from them later.
constexpr int32_t kMaxCandidates = 100;

// A plan ranks by the priority of its root, so all plans under one root compare as equals. A
// missing plan counts as 0.
float PriorityOf(const CAIPlan* plan) { return plan ? plan->GetRoot()->priority : 0.0f; }

// Pool kinds 0 to 4 through the interface's pool operations.
float PoolOf(CAIAgent* agent, int32_t kind)
{
    // The default branch stands for kind 4: CreateUnitTask builds a CPoolTask for kinds 0 to 4
    // only, so no other kind arrives here.
    switch (kind) {
    case 0: return agent->GetPool0();
    case 1: return agent->GetPool1();
    case 2: return agent->GetPool2();
    case 3: return agent->GetPool3();
    default: return agent->GetPool4();
    }
}

void TakePool(CAIAgent* agent, int32_t kind, float x)
{
    switch (kind) {
    case 0: agent->TakeFromPool0(x); break;
    case 1: agent->TakeFromPool1(x); break;
    case 2: agent->TakeFromPool2(x); break;
    case 3: agent->TakeFromPool3(x); break;
    default: agent->TakeFromPool4(x); break;
    }
}

void AddPool(CAIAgent* agent, int32_t kind, float x)
{
    switch (kind) {
    case 0: agent->AddToPool0(x); break;
    case 1: agent->AddToPool1(x); break;
    case 2: agent->AddToPool2(x); break;
    case 3: agent->AddToPool3(x); break;
    default: agent->AddToPool4(x); break;
    }
}

// Goes through the King's public request methods, so that each kind's own rule for when to
// schedule processing also applies to a loss that is filed again.
void RequestPool(CAIKing* king, CAIPlan* plan, int32_t kind, float x)
{
    switch (kind) {
    case 0: king->RequestPool0(plan, x); break;
    case 1: king->RequestPool1(plan, x); break;
    case 2: king->RequestPool2(plan, x); break;
    case 3: king->RequestPool3(plan, x); break;
    default: king->RequestPool4(plan, x); break;
    }
}

// Task for kinds 0 to 4. One call takes from one giver; ProcessTasks calls it with the King first
// and then with the holders that rank low enough, until the amount is covered.
class CPoolTask : public CAIUnitTask {
public:
    using CAIUnitTask::CAIUnitTask;
    void TakeFrom(CAIAgent* giver) override
    {
        if (!giver || !requester)
            return;
        // The smaller of what is wanted and what is held moves. With amount 50 and 30 held, x is
        // 30 and 20 stays open for the next giver.
        const float held = PoolOf(giver, kind);
        const float x = amount < held ? amount : held;
        // Written as a negation so that a NaN x ends here too, along with zero and negative
        // values.
        if (!(x > 0.0f))
            return;
        SetAmount(amount - x);
        CAIPlan* to = requester;
        // Lists the receiver as a holder of this kind, which is what lets a later task of higher
        // priority find it in ProcessTasks.
        if (CAIKing* king = KingOf(giver))
            king->AddPlanRequest(kind, to);
        if (to->IsActive()) {
            TakePool(giver, kind, x);
            AddPool(to, kind, x);
        }
        // A plan that gave files the loss as a request of its own.
        if (giver->IsPlan() && giver->IsActive())
            if (CAIKing* king = KingOf(giver))
                RequestPool(king, giver->AsPlan(), kind, x);
    }
};

// Scores one candidate unit; the lowest is offered first.
struct CCandidate {
    CUnit* unit;
    // Squared map distance plus fixed penalties, so only the order between candidates of the same
    // task has a meaning.
    float score;
};

/** Exchange sort, ascending: each later candidate strictly below the one at a position swaps in. */
void ExchangeSort(std::vector<CCandidate>& list)
{
    // Not stable: scores 5, 5 and 3 become 3, 5, 5 with the two equal entries exchanged, because
    // the 3 swaps places with the first. Another sort could therefore hand out a different unit on
    // a tie. The list holds at most kMaxCandidates entries, so this is at most 4950 comparisons.
    for (size_t i = 0; i < list.size(); ++i)
        for (size_t j = i + 1; j < list.size(); ++j)
            if (list[j].score < list[i].score) {
                const CCandidate t = list[i];
                list[i] = list[j];
                list[j] = t;
            }
}

/** The giver's country when the task can take units from it; a task whose requester stopped is
 *  detached instead. */
CCountry* GivingCountry(CAIUnitTask& task, CAIAgent* giver)
{
    CCountry* country = giver ? giver->GetCountry() : nullptr;
    // The target is required because candidates are scored by their distance to it.
    if (!task.requester || !task.target || !country)
        return nullptr;
    // Detach empties the plan's slot and the requester, and ProcessTasks then deletes the task in
    // its closing pass.
    if (!task.requester->IsActive()) {
        task.Detach();
        return nullptr;
    }
    return country;
}

/** The country's units that `rate` scores, in list order and at most kMaxCandidates of them; a
 *  unit nobody commands goes to the giver (`adopt` may list it too) and is no candidate. */
template <typename Adopt, typename Rate>
std::vector<CCandidate> GatherCandidates(CCountry* country, CAIAgent* giver, Adopt adopt, Rate rate)
{
    std::vector<CCandidate> candidates;
    // The cap follows list order, not score: once 100 candidates are found, a nearer unit further
    // down is not looked at, and a unit without a commander there is not adopted in this pass
    // either.
    for (CLinkedListNode<CUnit*>* n = country->units.head; n && candidates.size() < size_t(kMaxCandidates);
         n = n->next) {
        CUnit* unit = n->removed ? nullptr : n->value;
        if (!unit)
            continue;
        CAIAgent* holder = GetCommandingAgent(unit);
        if (!holder) {
            SetCommandingAgent(unit, giver);
            adopt(unit);
            continue;
        }
        float score = 0.0f;
        // The score is only read when rate returns true, so a rate function may leave it untouched
        // on refusal.
        if (rate(unit, holder, score))
            candidates.push_back({unit, score});
    }
    return candidates;
}

/** Offers the candidates, lowest score first, while the task wants more and its requester is
 *  active; a unit being deleted is passed over. */
template <typename Offer>
void OfferCandidates(CAIUnitTask& task, CAIPlan* to, std::vector<CCandidate>& candidates, Offer offer)
{
    ExchangeSort(candidates);
    for (const CCandidate& c : candidates) {
        // Read again before each unit, since an accepted offer lowers the amount. The plan is
        // passed separately as `to`, so its activity can be asked for without going through the
        // requester.
        if (task.IsSatisfied() || !task.requester)
            break;
        if (c.unit->deleting)
            continue;
        if (!to->IsActive()) {
            task.Detach();
            break;
        }
        offer(c.unit);
    }
}

/** The plan does not give units to the requester: it keeps them, or ranks too close. */
bool KeepsUnits(CAIAgent* holder, const CAIPlan* requester)
{
    // Only plans can refuse here. Units commanded by an agent that is not a plan, such as the
    // King, pass this test.
    if (!holder || !holder->IsPlan())
        return false;
    CAIPlan* plan = holder->AsPlan();
    // The holder must rank at least a full 1.0 below the requester. For a requester at 5.0, a
    // holder at 4.0 gives its units up and one at 4.5 keeps them.
    return !plan->CanYieldUnits() || PriorityOf(plan) > PriorityOf(requester) - 1.0f;
}

// Task for kind 5, with its amount counted in divisions. An army is handed over whole, so the last
// one may bring more than was asked.
class CArmyTask : public CAIUnitTask {
public:
    using CAIUnitTask::CAIUnitTask;
    // Sends ProcessTasks to TakeUnitsFrom with the King as giver. Armies held by plans are still
    // reached, because the candidates come from the country's whole unit list.
    bool UsesUnits() const override { return true; }
    void TakeUnitsFrom(CAIAgent* giver) override;
};

// Kind 7 only collects requests: ProcessTasks returns early for it, so nothing here needs to take
// units.
class CAirTask : public CAIUnitTask {
public:
    using CAIUnitTask::CAIUnitTask;
    bool UsesUnits() const override { return true; }
};

// Task for kind 6. It has two separate goals, a number of fleets in amount and a number of
// transports, and stays open until both are met.
class CFleetTask : public CAIUnitTask {
public:
    using CAIUnitTask::CAIUnitTask;
    bool IsSatisfied() const override { return CAIUnitTask::IsSatisfied() && transports == 0; }
    bool UsesUnits() const override { return true; }
    void Reset() override
    {
        // Both goals must be cleared: with transports left above 0, IsSatisfied would stay false.
        amount = 0.0f;
        transports = 0;
    }
    void TakeUnitsFrom(CAIAgent* giver) override;
};

// Task for kinds 8 and 9, which draw on a giver's province list and port province list. One
// successful TakeFrom hands over a single province and resets the task, however high repeated
// requests have raised the amount.
class CProvinceTask : public CAIUnitTask {
public:
    CProvinceTask(CAIPlan* taskRequester, int32_t taskKind) : CAIUnitTask(taskRequester, taskKind) { amount = 1.0f; }
    void TakeFrom(CAIAgent* giver) override;
};

void CArmyTask::TakeUnitsFrom(CAIAgent* giver)
{
    CAIPlan* to = requester;
    CCountry* country = GivingCountry(*this, giver);
    if (!country)
        return;
    CAIKing* king = KingOf(giver);
    CAIGarrisonAIPlan* garrison = king ? king->GetGarrisonAI() : nullptr;
    // May be null; the area penalties in the scoring are then left out and distance decides.
    const CGraphNode* targetNode = target->graph_node;
    auto adopt = [](CUnit*) {};
    auto rate = [&](CUnit* unit, CAIAgent* holder, float& score) {
        if (!unit->IsLandUnit() || holder == to || unit->GetOwner() != country || unit->province == 0 ||
            !unit->CanTakeOrders() || unit->retreating || unit->IsInBattle())
            return false;
        if (holder->IsPlan() && holder->AsPlan()->GetPlanType() == 6)
            return false;
        // Besides the priority rule, an army the requester already has is refused, even if another
        // agent commands it.
        if (KeepsUnits(holder, to) || to->HasUnit(unit))
            return false;
        CProvince* at = unit->GetProvince();
        const CGraphNode* node = at ? at->graph_node : nullptr;
        // An army standing in an area that borders an enemy stays there, whatever the requester's
        // priority.
        if (node && node->BordersEnemy())
            return false;
        if (holder->IsGarrisonAI() && garrison && at) {
            const bool own = at->controller == unit->GetOwner();
            // An own area that needs a garrison and still lacks divisions gives up nothing.
            if (own && garrison->GetAreaNeed(at->graph_node) > 0 && garrison->GetAreaLack(at->graph_node) > 0)
                return false;
            const int32_t lack = garrison->GetAreaLack(at->graph_node);
            // A negative lack is a surplus. With a lack of -3 and an army of 5 divisions, two are
            // moved to the new army and the remaining 3 become the candidate. With a lack of 0 or
            // more the army is cut down to 1 division, since it is never emptied.
            if (own && unit->GetDivisionCount() > -lack && unit->GetDivisionCount() > 1) {
                // The surplus stays behind in an army of its own.
                const CObjectId id = NewDynamicId();
                country->SendCreateArmy(id, at->identifier, kNullId, "");
                // The new army is looked up by the id chosen above. If it isn't found, the loop
                // does not run and the army stays whole.
                auto* split = dynamic_cast<CUnit*>(FindDynamicObject(id));
                while (split && unit->GetDivisionCount() > -lack && unit->GetDivisionCount() > 1 &&
                       unit->divisions.head) {
                    // Guards against an endless loop: if sending the division did not lower the
                    // count, another try would meet the same state.
                    const int32_t before = unit->GetDivisionCount();
                    country->SendAddDivisionById(unit->divisions.head->value, split);
                    if (unit->GetDivisionCount() == before)
                        break;
                }
            }
        }
        score = SquaredMapDistance(target, at);
        // The penalties equal 500 and 1000 map units squared. An army 300 units away in a
        // neighbouring area scores 90000 + 250000 = 340000 and so loses to one 400 units away in
        // the target's own area, at 160000.
        if (node && targetNode && node != targetNode)
            score += HasGraphEdgeTo(node, targetNode) ? 250000.0f : 1000000.0f;
        // At equal distance, armies of the King or the garrison go first, then those of other
        // plans, then those of a front. The test for a front comes first so that it gets the
        // larger value.
        if (holder->IsFront())
            score += 20000.0f;
        else if (holder->IsPlan() && !holder->IsGarrisonAI())
            score += 10000.0f;
        return true;
    };
    std::vector<CCandidate> candidates = GatherCandidates(country, giver, adopt, rate);
    OfferCandidates(*this, to, candidates, [&](CUnit* unit) {
        // The counted divisions and the area are read before AssignArmy, which may change the army
        // or where it stands.
        const int32_t counted = unit->GetCountedDivisions();
        CGraphNode* area = unit->GetProvince() ? unit->GetProvince()->graph_node : nullptr;
        if (to->AssignArmy(unit->AsLandUnit())) {
            SetAmount(amount - float(counted));
            if (garrison)
                garrison->AddToAreaLack(area, unit->GetDivisionCount());
            // The amount is a float, so less than half a division counts as met. A request for 3
            // served by an army of 2 leaves 1 and stays open.
            if (amount < 0.5f)
                Reset();
        }
    });
}

void CFleetTask::TakeUnitsFrom(CAIAgent* giver)
{
    CAIPlan* to = requester;
    CCountry* country = GivingCountry(*this, giver);
    if (!country)
        return;
    // Null when the target has no sea node; a fleet whose own sea node is known then gets the
    // largest area penalty.
    CGraphNode* wanted = target->graph_node ? target->graph_node->AsSeaNode() : nullptr;
    // A fleet nobody commands also enters the giver's fleet list, with a check that keeps it from
    // being listed twice.
    auto adopt = [giver](CUnit* unit) {
        if (unit->IsNavalUnit())
            if (CUnitList* list = giver->GetFleetList(); list && !list->Contains(unit))
                list->AddTail(unit);
    };
    auto rate = [&](CUnit* unit, CAIAgent* holder, float& score) {
        CNavalUnit* fleet = unit->AsNavalUnit();
        // AsNavalUnit doubles as the type filter. A fleet with land units aboard is left alone, so
        // those units are not carried off to another plan.
        if (!fleet || holder == to || unit->GetOwner() != country || !unit->CanTakeOrders() ||
            fleet->HasLandUnitsAboard())
            return false;
        // While transports are still wanted, a fleet without any is no candidate, even if the
        // number of fleets is short as well.
        if (transports > 0 && fleet->CountTransports() < 1)
            return false;
        if (KeepsUnits(holder, to) || to->HasUnit(unit))
            return false;
        CProvince* at = unit->GetProvince();
        if (!at)
            return false;
        score = SquaredMapDistance(target, at);
        CProvince* port = at->sea_zone > 0 ? ProvinceAt(int32_t(at->sea_zone)) : nullptr;
        if (port && port->graph_node) {
            CGraphNode* node = port->graph_node->AsSeaNode();
            // The penalties are the squares of 3000 and 8000 map units, so the sea area normally
            // outweighs distance. A missing node on either side has no edge and takes the larger
            // one, unless both are missing and thus equal.
            if (node != wanted)
                score += node && HasGraphEdgeTo(node, wanted) ? 9000000.0f : 64000000.0f;
            if (holder->IsPlan())
                score += 250000.0f;
        }
        return true;
    };
    std::vector<CCandidate> candidates = GatherCandidates(country, giver, adopt, rate);
    OfferCandidates(*this, to, candidates, [&](CUnit* unit) {
        CUnitList* list = to->GetFleetList();
        // The amount falls by the growth of the plan's fleet list, not by 1 per fleet: going from
        // 2 entries to 3 takes off 1, while a fleet accepted without a new entry takes off
        // nothing.
        const int32_t before = list ? list->GetCount() : 0;
        // Counted before the handover, after which the fleet may no longer be the same.
        const int32_t carried = unit->AsNavalUnit()->CountTransports();
        if (to->AssignFleet(unit->AsNavalUnit())) {
            SetAmount(amount - float((list ? list->GetCount() : 0) - before));
            // Zeroes the amount alone instead of calling Reset, because transports may still be
            // missing.
            if (amount < 0.9f)
                amount = 0.0f;
            // Held at 0 because IsSatisfied tests for exactly 0: with 2 wanted and 5 carried, a
            // plain subtraction would give -3 and the task would never close.
            transports = transports - carried > 0 ? transports - carried : 0;
        }
    });
}

void CProvinceTask::TakeFrom(CAIAgent* giver)
{
    CAIPlan* to = requester;
    CLinkedList<CProvince*>* list = giver ? (kind == 8 ? giver->GetProvinceList() : giver->GetPortProvinceList())
                                          : nullptr;
    if (!to || !list || !target)
        return;
    const CGraphNode* node = target->graph_node;
    const uint32_t giverCountry = giver->GetCountryId();
    CProvince* best = nullptr;
    float bestScore = 0.0f;
    for (CLinkedListNode<CProvince*>* n = list->head; n; n = n->next) {
        CProvince* p = n->removed ? nullptr : n->value;
        if (!p)
            continue;
        const bool hostile = p->HasHostileUnits(giverCountry);
        // Hostile units rule a province out for kind 9, while for kind 8 they only add a penalty
        // worth 500 map units squared.
        if (kind == 9 && hostile)
            continue;
        float score = SquaredMapDistance(target, p);
        if (kind == 8) {
            if (hostile)
                score += 250000.0f;
            // The condition covers `!node` too: without a target node, provinces in an area get
            // the small penalty of 200 units squared, and the large one, 2000 units squared, is
            // for areas known not to be neighbours.
            if (p->graph_node != node)
                score += !node || HasGraphEdgeTo(p->graph_node, node) ? 40000.0f : 4000000.0f;
        } else if (node && p->graph_node != node) {
            score += 1000000.0f;
        }
        // bestScore starts at 0, so the test on best is what admits the first province. On a tie
        // the earlier one in the list stays.
        if (!best || score < bestScore) {
            best = p;
            bestScore = score;
        }
    }
    if (!best)
        return;
    // Reset comes before the handover because the task still sits in the plan's slot: a new
    // request the receiver makes meanwhile is added to this task and would be lost by a later
    // reset.
    Reset();
    if (kind == 8) {
        giver->ReleaseProvince(best);
        best->ai_agent = to->GetId();
        to->ReceiveProvince(best);
    } else {
        giver->ReleasePortProvince(best);
        best->ai_agent = to->GetId();
        to->ReceivePortProvince(best);
    }
    // The receiver is listed as a holder only if the province is still assigned to it after the
    // call.
    if (best->ai_agent == to->GetId())
        if (CAIKing* king = KingOf(giver))
            king->AddPlanRequest(kind, to);
}

}  // namespace

float CAIUnitTask::GetRequesterPriority() const { return PriorityOf(requester); }

void CAIUnitTask::Detach()
{
    // The slot is cleared only if it still points to this task, so a newer task of the same kind
    // is left in place. The object stays in the King's list until ProcessTasks deletes it.
    if (requester && kind >= 0 && kind < kAIUnitTaskKinds && requester->requests[kind] == this)
        requester->requests[kind] = nullptr;
    requester = nullptr;
}

// The result is owned through the King's task list and deleted by ProcessTasks. Callers use it
// without a null check, so they must pass a kind from 0 to 9.
CAIUnitTask* CreateUnitTask(CAIPlan* requester, int32_t kind)
{
    switch (kind) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4: return new CPoolTask(requester, kind);
    case 5: return new CArmyTask(requester, kind);
    case 6: return new CFleetTask(requester, kind);
    case 7: return new CAirTask(requester, kind);
    case 8:
    case 9: return new CProvinceTask(requester, kind);
    default: return nullptr;
    }
}

// Keeps the holders in ascending priority, so that ProcessTasks takes from the least important
// plan first. With 1, 3 and 5 listed, another 3 goes in just before the 5.
void CAIKing::AddPlanRequest(int32_t kind, CAIPlan* plan)
{
    if (kind < 0 || kind >= kRequestKinds || !plan)
        return;
    CLinkedList<CAIPlan*>& list = requests[kind];
    CLinkedListNode<CAIPlan*>* higher = nullptr;
    const float p = PriorityOf(plan);
    for (CLinkedListNode<CAIPlan*>* n = list.head; n; n = n->next) {
        if (n->removed)
            continue;
        if (n->value == plan)
            return;
        // Only the first higher entry is remembered, but the walk goes on to the end, since the
        // plan itself may be listed further down.
        if (!higher && n->value && PriorityOf(n->value) > p)
            higher = n;
    }
    if (higher)
        list.InsertBefore(plan, higher);
    else
        list.AddTail(plan);
}

// Keeps tasks in descending priority, the reverse of the holder lists; equals are served in the
// order they were filed. The place is chosen once, so a later change of priority does not move the
// task.
void CAIKing::AddTask(int32_t kind, CAIUnitTask* task, bool processNow)
{
    if (kind < 0 || kind >= kRequestKinds || !task)
        return;
    CLinkedList<CAIUnitTask*>& list = task_lists[kind];
    const float p = task->GetRequesterPriority();
    CLinkedListNode<CAIUnitTask*>* lower = nullptr;
    for (CLinkedListNode<CAIUnitTask*>* n = list.head; n && !lower; n = n->next)
        if (!n->removed && n->value && n->value->requester && n->value->GetRequesterPriority() < p)
            lower = n;
    if (lower)
        list.InsertBefore(task, lower);
    else
        list.AddTail(task);
    if (processNow)
        RequestTaskProcessing(kind);
}

void CAIKing::RequestTaskProcessing(int32_t kind)
{
    // At most one event per kind is outstanding. Requests filed during the waiting hour share it
    // and are served together by priority.
    if (kind < 0 || kind >= kRequestKinds || task_pending[kind])
        return;
    task_pending[kind] = 1;
    auto* event = new CKVEvent18(_CKVEVT_TICK_RESOURCE_, GetId());
    event->SetU32At14(uint32_t(kind));
    CGameDate when = Today();
    when.AddHours(1);
    ScheduleEventLocal(event, when);
}

namespace {

/** The plan's task of the kind, created and filed on the first request. */
CAIUnitTask* FileTask(CAIKing* king, CAIPlan* plan, int32_t kind, bool processNow, bool* created = nullptr)
{
    // With a task already open, processNow has no effect and no new event is scheduled.
    if (CAIUnitTask* open = plan->requests[kind]) {
        if (created)
            *created = false;
        return open;
    }
    CAIUnitTask* task = CreateUnitTask(plan, kind);
    plan->requests[kind] = task;
    king->AddTask(kind, task, processNow);
    if (created)
        *created = true;
    return task;
}

}  // namespace

namespace {

/** Adds the amount to the plan's task of the pool kind, filed on its first request. */
void RequestPoolAmount(CAIKing* king, CAIPlan* plan, int32_t kind, float amount, bool processNow)
{
    if (!plan)
        return;
    CAIUnitTask* task = FileTask(king, plan, kind, processNow);
    // The amount is added after the task was filed. This works because AddTask only schedules
    // processing for an hour later and serves nothing itself.
    task->SetAmount(task->amount + amount);
}

/** Tops up the plan's unit task of the kind, or opens one for the target with the extra value. */
void RequestUnits(CAIKing* king, CAIPlan* plan, int32_t kind, float amount, int32_t transports, CProvince* target,
                  uint32_t extra)
{
    if (!plan)
        return;
    // An open task keeps its first target and extra value. If 2 divisions are open for one
    // province and 3 are requested for another, the task asks for 5 at the first.
    if (CAIUnitTask* open = plan->requests[kind]) {
        open->SetAmount(open->amount + amount);
        open->transports += transports;
        return;
    }
    CAIUnitTask* task = CreateUnitTask(plan, kind);
    task->SetAmount(amount);
    task->transports = transports;
    task->target = target;
    task->extra = extra;
    plan->requests[kind] = task;
    king->AddTask(kind, task, true);
}

}  // namespace

void CAIKing::RequestPool0(CAIPlan* plan, float amount)
{
    // Money also moves on while another plan holds some of it.
    RequestPoolAmount(this, plan, 0, amount, pool0 >= amount || !requests[0].IsEmpty());
}

// Kinds 1 to 4 schedule processing only when the King's pool covers this single amount. Otherwise
// the task waits in its list until something else schedules the kind.
void CAIKing::RequestPool1(CAIPlan* plan, float amount) { RequestPoolAmount(this, plan, 1, amount, pool1 >= amount); }
void CAIKing::RequestPool2(CAIPlan* plan, float amount) { RequestPoolAmount(this, plan, 2, amount, pool2 >= amount); }
void CAIKing::RequestPool3(CAIPlan* plan, float amount) { RequestPoolAmount(this, plan, 3, amount, pool3 >= amount); }
void CAIKing::RequestPool4(CAIPlan* plan, float amount) { RequestPoolAmount(this, plan, 4, amount, pool4 >= amount); }

void CAIKing::RequestArmies(CAIPlan* plan, float amount, CProvince* target, uint32_t extra)
{
    RequestUnits(this, plan, 5, amount, 0, target, extra);
}

void CAIKing::RequestAirForces(CAIPlan* plan, float amount, CProvince* target, uint32_t extra)
{
    RequestUnits(this, plan, 7, amount, 0, target, extra);
}

void CAIKing::RequestFleetTransport(CAIPlan* plan, float amount, int32_t transports, CProvince* target,
                                    uint32_t extra)
{
    RequestUnits(this, plan, 6, amount, transports, target, extra);
}

void CAIKing::RequestProvince(CAIPlan* plan, CProvince* target)
{
    if (!plan)
        return;
    CAIUnitTask* task = FileTask(this, plan, 8, true);
    task->SetAmount(task->amount + 1.0f);
    // The latest target replaces the earlier one, unlike in RequestUnits, where the first is kept.
    task->target = target;
}

void CAIKing::RequestNavalBase(CAIPlan* plan, CProvince* target)
{
    if (!plan)
        return;
    CAIUnitTask* task = FileTask(this, plan, 9, true);
    task->SetAmount(task->amount + 1.0f);
    task->target = target;
}

// Takes a plan out of the market: its holder entries go, and its open tasks lose their requester,
// so that neither list leads back to it.
void CAIKing::ForgetPlan(CAIPlan* plan)
{
    if (!plan)
        return;
    for (int32_t kind = 0; kind < kRequestKinds; ++kind) {
        CLinkedList<CAIPlan*>& list = requests[kind];
        for (CLinkedListNode<CAIPlan*>* n = list.head; n; n = n->next)
            if (!n->removed && n->value == plan) {
                // ProcessTasks is walking this list while is_distributing is set, so the entry is
                // only blanked and swept out after the walk.
                if (is_distributing)
                    n->value = nullptr;
                else
                    list.RemoveNode(n);
                // AddPlanRequest never lists a plan twice, so the first match is the only one.
                break;
            }
        if (CAIUnitTask* task = plan->requests[kind]) {
            // An inactive King keeps the task until its own tear-down.
            if (IsActive()) {
                // The task is not deleted here, because ProcessTasks may be working on it; without
                // a requester, it goes in that method's next closing pass.
                task->Reset();
                task->requester = nullptr;
            }
            plan->requests[kind] = nullptr;
        }
    }
}

void CAIKing::ProcessTasks(int32_t kind)
{
    if (kind < 0 || kind >= kRequestKinds)
        return;
    // Manpower and air units are never handed out; the event stays counted as pending.
    if (kind == 1 || kind == 7)
        return;
    // Cleared before any task is served, so that a request filed while serving can schedule the
    // next event.
    task_pending[kind] = 0;
    CLinkedList<CAIUnitTask*>& list = task_lists[kind];
    for (CLinkedListNode<CAIUnitTask*>* n = list.head; n;) {
        CLinkedListNode<CAIUnitTask*>* next = n->next;
        CAIUnitTask* task = n->removed ? nullptr : n->value;
        n = next;
        if (!task || task->IsSatisfied() || !task->requester)
            continue;
        if (task->UsesUnits()) {
            task->TakeUnitsFrom(this);
            continue;
        }
        task->TakeFrom(this);
        if (task->IsSatisfied() || !task->requester)
            continue;
        is_distributing = 1;
        CLinkedList<CAIPlan*>& holders = requests[kind];
        const float p = task->GetRequesterPriority();
        // TakeFrom may insert the receiver into this very list during the walk. Its priority
        // equals the task's, so the test below passes over it.
        for (CLinkedListNode<CAIPlan*>* h = holders.head; h; h = h->next) {
            CAIPlan* holder = h->removed ? nullptr : h->value;
            if (!holder)
                continue;
            // The 0.1 margin keeps near equals from taking from each other: for a task at 5.0, a
            // holder at 4.95 keeps its share and one at 4.8 gives.
            if (PriorityOf(holder) + 0.1f < p)
                task->TakeFrom(holder);
            if (task->IsSatisfied() || !task->requester)
                break;
        }
        for (CLinkedListNode<CAIPlan*>* h = holders.head; h;) {
            CLinkedListNode<CAIPlan*>* hn = h->next;
            if (!h->removed && !h->value)
                holders.RemoveNode(h);
            h = hn;
        }
        is_distributing = 0;
    }
    // Deletion waits for a pass of its own, so a task that ends or is detached while being served
    // stays valid until then.
    for (CLinkedListNode<CAIUnitTask*>* n = list.head; n;) {
        CLinkedListNode<CAIUnitTask*>* next = n->next;
        CAIUnitTask* task = n->removed ? nullptr : n->value;
        if (task && (task->IsSatisfied() || !task->requester)) {
            // Without this the plan would keep a pointer to the deleted task and add its next
            // request to it.
            if (task->requester && task->requester->requests[kind] == task)
                task->requester->requests[kind] = nullptr;
            list.RemoveNode(n);
            delete task;
        }
        n = next;
    }
    if (kind == 5) {
        // Each army is looked for in every General's two lists, which mostly stand from one army to
        // the next and from one walk to the next: they are read from copies.
        general_lists.BeginWalk();
        // What the plans did not take is offered to the Generals. The next node is read first,
        // because an assignment may take the army out of this list.
        for (CLinkedListNode<CUnit*>* n = armies.head; n;) {
            CLinkedListNode<CUnit*>* next = n->next;
            CUnit* army = n->removed ? nullptr : n->value;
            n = next;
            if (army && army->IsLandUnit())
                AssignArmyToGeneral(army->AsLandUnit());
        }
    }
    if (kind == 6)
        if (CAIAdmiral* navy = GetAdmiral())
            for (CLinkedListNode<CUnit*>* n = fleets.head; n;) {
                CLinkedListNode<CUnit*>* next = n->next;
                CUnit* fleet = n->removed ? nullptr : n->value;
                n = next;
                if (fleet && fleet->IsNavalUnit() && fleet->CanTakeOrders() && !fleet->deleting)
                    navy->AssignFleet(fleet->AsNavalUnit());
            }
}
