// The front's life cycle, its update, the armies it takes and gives, its counts and names, and the
// joining of two fronts.
#include "ai/fronts/FrontPlan.h"

#include <string>

#include "ai/AICountry.h"
#include "ai/AIKing.h"
#include "country/CountryTable.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/ResourceIndex.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "country/LocalPlayer.h"
#include "gamescreen/tutorial/TutorialCountry.h"
#include "map/GraphNode.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "scenario/GameSession.h"
#include "units/Division.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {

// Battle is not tested, so an army fighting where it stands, with no path and no retreat, still
// counts as idle.
bool IsIdleArmy(const CUnit* unit) { return unit && unit->movePath.IsEmpty() && !unit->retreating; }

// Traces of the fronts go nowhere; nothing is formatted.
template <typename... Args>
void FrontTrace(const char*, Args...)
{
}

}  // namespace

CAIFrontPlan* GetProvinceFront(const CProvince* province) { return province ? province->ai_front : nullptr; }

// Both conditions must hold: the local player's country is the tutorial one and its m_passiveAI is
// set. Update then does no work at all.
bool IsTutorialHalted()
{
    if (!IsTutorialGame())
        return false;
    auto* tutorial = dynamic_cast<CTutorialCountry*>(LocalPlayerCountry());
    return tutorial && tutorial->m_passiveAI != 0;
}

// The cast leaves out countries that are not computer-led, and a computer-led country without a
// King adds nothing.
int32_t CountComputerFronts()
{
    int32_t n = 0;
    for (CCountry* c : CountryTable)
        if (auto* ai = dynamic_cast<CAICountry*>(c); ai && ai->GetKing())
            n += ai->GetKing()->fronts.GetCount();
    return n;
}

CAIFrontPlan::CAIFrontPlan(CAIAgent* king) : CAIPlan(king) {}

// Stop empties the same lists, so after it there is nothing left to free; this covers a front
// deleted without being stopped.
CAIFrontPlan::~CAIFrontPlan()
{
    for (CLinkedListNode<CAIFrontProvince*>* n = head; n; n = n->next) {
        if (n->removed || !n->value)
            continue;
        CProvince* p = ProvinceAt(n->value->provinceId);
        // The province may already point to another front, as after Join, and that claim must
        // survive the deletion of this one.
        if (p && p->ai_front == this)
            p->ai_front = nullptr;
        delete n->value;
    }
    CLinkedList<CAIFrontProvince*>::RemoveAll();
    for (CLinkedListNode<CAIFrontProvince*>* n = enemyProvinces.head; n; n = n->next)
        if (!n->removed)
            delete n->value;
    enemyProvinces.RemoveAll();
}

void CAIFrontPlan::Start()
{
    CAIPlan::Start();
    priority = 1000.0f;
    // The first wake-up is asked for with no delay; after that OnTimer posts each next one, which
    // keeps the front running.
    PostAITick(0, 0);
}

void CAIFrontPlan::Stop()
{
    CAIKing* king = owner && owner->IsKing() ? static_cast<CAIKing*>(owner) : nullptr;
    if (king) {
        // The front leaves the King's list before its armies are offered, so the list no longer
        // names it while the King deals with them. Only an active King is offered anything.
        king->fronts.Remove(this);
        if (king->IsActive())
            OfferUnitsTo(king, landUnits);
    }
    while (head) {
        CLinkedListNode<CAIFrontProvince*>* first = head;
        CAIFrontProvince* record = first->removed ? nullptr : first->value;
        // The node is unlinked before its record is deleted, so the list never holds a pointer to
        // a freed record.
        CLinkedList<CAIFrontProvince*>::RemoveNode(first);
        if (!record)
            continue;
        CProvince* p = ProvinceAt(record->provinceId);
        if (p && p->ai_front == this)
            p->ai_front = nullptr;
        delete record;
    }
    for (CLinkedListNode<CAIFrontProvince*>* n = enemyProvinces.head; n; n = n->next)
        if (!n->removed)
            delete n->value;
    enemyProvinces.RemoveAll();
    reserveUnitIds.RemoveAll();
    CAIAgent::Stop();
}

// The next tick is posted whatever Update did, so a front that was empty or inactive this time
// still wakes again.
void CAIFrontPlan::OnTimer(uint32_t param)
{
    (void)param;
    updating = 1;
    const int32_t days = Update();
    PostAITick(static_cast<uint32_t>(days), 0);
    updating = 0;
}

// Assessment comes first, then the control of battles, then the attacks, so that attacks are
// planned on fresh figures. A front under human military control skips the assessment and the
// attacks but still has its battles controlled.
int32_t CAIFrontPlan::Update()
{
    // The halted front asks to be woken 1000 days later and does not look at the tutorial state
    // again before that tick.
    if (IsTutorialHalted())
        return 1000;
    const int32_t delay = plat::Random() % 2 + 1;
    if (!IsActive() || IsCancelled() || IsEmpty())
        return delay;
    // Updates that returned early above are not counted, so only working updates bring the front
    // nearer to kMaxUpdates.
    ++updateCount;
    const bool human = country && country->IsMilitarilyControlledByHuman();
    if (!human)
        Assess();
    updating = 1;
    ControlBattles();
    if (!regrouping && !human) {
        CUnitList offensive;
        SelectOffensiveUnits(offensive);
        // Armies are dropped from the tail until the country can start the offensive with the
        // rest, so those selected first are kept. If five were chosen and only three can go, the
        // last two fall out; an empty list ends the loop.
        while (!offensive.IsEmpty() && !country->CanStartOffensive(&offensive))
            offensive.RemoveNode(offensive.tail);
        if (!offensive.IsEmpty() && country->ai_prefs.use_offensive_supply)
            country->SendStartOffensive(&offensive);
        // Attacks are planned even when no supply offensive was started; 0 means that no single
        // province is singled out.
        PlanAttacks(0);
    } else {
        ++idleUpdates;
        if (!human) {
            // An empty list makes the targets the places where the front's armies fight, and the
            // flag clears the earlier ones first.
            CLinkedList<int32_t> none;
            UpdateTargetProvinces(&none, true);
        }
    }
    return delay;
}

bool CAIFrontPlan::AssignArmy(CLandUnit* army)
{
    if (!army)
        return false;
    CUnit* unit = army;
    // The refusal comes before anything is changed, so a refused army keeps its mission and its
    // present holder.
    if (unit->HasImmobileDivision() || unit->HasLockedDivision())
        return false;
    CMission::CancelIfAny(unit);
    AssignUnit(unit);
    return true;
}

// An army is known in three places: the unit list, the reserve ids and the records' unit lists.
// All three must be cleared, or the front would go on counting or merging an army it no longer
// has.
void CAIFrontPlan::ReleaseArmy(CLandUnit* army)
{
    if (!army)
        return;
    CUnit* unit = army;
    landUnits.Remove(unit);
    DropReserveId(unit->GetId());
    CMission::CancelIfAny(unit);
    for (CLinkedListNode<CAIFrontProvince*>* n = head; n; n = n->next)
        if (!n->removed && n->value)
            n->value->units.Remove(unit);
}

bool CAIFrontPlan::AssignAirUnit(CAirUnit* unit)
{
    AssignUnit(unit);
    return true;
}

void CAIFrontPlan::ReleaseAirUnit(CAirUnit* unit) { airUnits.Remove(unit); }

bool CAIFrontPlan::IsReserve(const CUnit* unit) const { return unit && reserveUnitIds.Contains(unit->GetId()); }

// The whole list is walked because an id can be in it twice: Join appends ids without looking for
// duplicates.
void CAIFrontPlan::DropReserveId(const CObjectId& id)
{
    for (CLinkedListNode<CObjectId>* n = reserveUnitIds.head; n;) {
        CLinkedListNode<CObjectId>* next = n->next;
        if (!n->removed && n->value == id)
            reserveUnitIds.RemoveNode(n);
        n = next;
    }
}

CAIFrontProvince* CAIFrontPlan::FindProvince(int32_t provinceId)
{
    for (CLinkedListNode<CAIFrontProvince*>* n = head; n; n = n->next)
        if (!n->removed && n->value && n->value->provinceId == provinceId)
            return n->value;
    return nullptr;
}

bool CAIFrontPlan::HasProvince(int32_t provinceId) { return FindProvince(provinceId) != nullptr; }

bool CAIFrontPlan::BordersEnemy(int32_t provinceId) const
{
    const CProvince* p = ProvinceAt(provinceId);
    if (!p || p->HasZeroInfrastructure() || !country)
        return false;
    // Control decides here, not ownership: land owned by an enemy but controlled by a country at
    // peace does not make a border.
    for (const CNeighbourRecord& link : p->neighbours) {
        const CProvince* n = link.kind == 4 ? nullptr : NeighbourOf(link);
        if (n && n->controller && n->IsLand() && country->IsAtWarWith(n->controller->GetIndex()))
            return true;
    }
    return false;
}

CGraphNode* CAIFrontPlan::GetGraphNode()
{
    for (CLinkedListNode<CAIFrontProvince*>* n = head; n; n = n->next) {
        const CProvince* p = !n->removed && n->value ? ProvinceAt(n->value->provinceId) : nullptr;
        if (p && p->graph_node)
            return p->graph_node;
    }
    return nullptr;
}

const char* CAIFrontPlan::GetName()
{
    static std::string text;
    text.clear();
    for (CLinkedListNode<CAIFrontProvince*>* n = head; n; n = n->next) {
        const CProvince* p = !n->removed && n->value ? ProvinceAt(n->value->provinceId) : nullptr;
        if (!p)
            continue;
        // Testing the text rather than the position keeps a skipped first record from leaving a
        // leading dash.
        if (!text.empty())
            text += "-";
        text += p->GetName();
    }
    return text.c_str();
}

// Pool divisions on their way to one of the front's provinces count as if they had arrived: 10 in
// armies and 2 under way give 12.
int32_t CAIFrontPlan::CountDivisionsWithPending()
{
    int32_t n = landUnits.SumDivisionCounts();
    if (country)
        for (CLinkedListNode<CDivision*>* d = country->division_pool.head; d; d = d->next)
            if (!d->removed && d->value && d->value->redeploy_target > 0 && HasProvince(d->value->redeploy_target))
                ++n;
    return n;
}

// The enemy figure is the one RecountEnemyDivisions last stored, not a fresh count. 18 enemy
// divisions against 12 give 1.5.
float CAIFrontPlan::GetPressure()
{
    const int32_t divisions = CountDivisionsWithPending();
    if (divisions == 0)
        return 10000.0f;
    return static_cast<float>(enemyDivisions) / static_cast<float>(divisions);
}

int32_t CAIFrontPlan::CountIdleArmiesIn(int32_t provinceId)
{
    int32_t n = 0;
    for (CLinkedListNode<CUnit*>* u = landUnits.head; u; u = u->next) {
        const CUnit* unit = u->removed ? nullptr : u->value;
        if (unit && static_cast<int32_t>(unit->province) == provinceId && IsIdleArmy(unit))
            ++n;
    }
    return n;
}

int32_t CIdleArmyCounts::In(int32_t provinceId)
{
    for (const auto& [id, n] : asked)
        if (id == provinceId)
            return n;
    int32_t n = 0;
    for (const CLinkedListNode<CUnit*>* u = list.head; u; u = u->next) {
        const CUnit* unit = u->removed ? nullptr : u->value;
        if (unit && static_cast<int32_t>(unit->province) == provinceId && IsIdleArmy(unit))
            ++n;
    }
    // A count of zero is stored as well, so an empty province is not counted again. The stored
    // figures go stale once an army moves.
    asked.emplace_back(provinceId, n);
    return n;
}

void CAIFrontPlan::RecountEnemyDivisions()
{
    enemyDivisions = 0;
    if (!country)
        return;
    // In the front's own provinces an army is hostile by its owner, in the enemy provinces
    // opposite by its controller.
    auto enemyArmies = [this](const CProvince* p, bool byController) {
        int32_t sum = 0;
        for (const CLinkedListNode<CUnit*>* u = p->units.head; u; u = u->next) {
            const CUnit* unit = u->removed ? nullptr : u->value;
            if (!unit || !unit->IsLandUnit())
                continue;
            const CCountry* side = byController ? unit->GetController() : unit->GetOwner();
            if (side && country->IsAtWarWith(side->GetIndex()))
                sum += unit->GetDivisionCount();
        }
        return sum;
    };
    for (CLinkedListNode<CAIFrontProvince*>* n = head; n; n = n->next) {
        const CProvince* p = !n->removed && n->value ? ProvinceAt(n->value->provinceId) : nullptr;
        if (!p)
            continue;
        enemyDivisions += enemyArmies(p, false);
        // The list is new for each front province, so it only drops repeated links from that one.
        // An enemy province with 5 divisions that borders two front provinces adds 10.
        CLinkedList<int32_t> seen;
        for (const CNeighbourRecord& link : p->neighbours) {
            const CProvince* q = link.kind == 4 ? nullptr : NeighbourOf(link);
            if (!q || !q->controller || !country->IsAtWarWith(q->controller->GetIndex()) || seen.Contains(link.id))
                continue;
            seen.AddTail(link.id);
            enemyDivisions += enemyArmies(q, true);
        }
    }
}

// The bounds lie just outside the thirds, so exact thirds pass despite rounding: 2 of 6 (0.333)
// and 4 of 6 (0.6667) are a mix, 1 of 4 (0.25) is not. One division of type 9 or 11 in either army
// settles it as false, and so does a pair without divisions.
bool CAIFrontPlan::IsArmourMix(CUnit* a, CUnit* b)
{
    int32_t all = 0, armour = 0;
    for (CUnit* u : {a, b}) {
        if (!u)
            continue;
        for (const CLinkedListNode<CDivision*>* n = u->divisions.head; n; n = n->next) {
            const CDivision* d = n->value;
            if (!d)
                continue;
            const int32_t type = d->base_type;
            if (type == 9 || type == 11)
                return false;
            ++all;
            if (type >= 3 && type <= 5)
                ++armour;
        }
    }
    if (all == 0)
        return false;
    const float share = static_cast<float>(armour) / static_cast<float>(all);
    return share > 0.332f && share < 0.667f;
}

CLandUnit* CAIFrontPlan::CreateArmyAt(CObjectId& outId, int32_t provinceId, CCountry* controller)
{
    // The id is set even when no army is made, so callers must go by the returned pointer before
    // they use it.
    outId = NewDynamicId();
    if (!country || !ProvinceAt(provinceId))
        return nullptr;
    country->SendCreateArmy(outId, static_cast<uint32_t>(provinceId), kNullId, "");
    // The order returns no army, so the new one is looked up under the id chosen beforehand. This
    // works only if the order has taken effect by now; otherwise the result is null.
    auto* unit = dynamic_cast<CUnit*>(FindDynamicObject(outId));
    CLandUnit* army = unit ? unit->AsLandUnit() : nullptr;
    if (!army)
        return nullptr;
    AssignArmy(army);
    // Without this the army would belong to the front but be missing from the province's record,
    // where MergeArmies looks for armies.
    if (CAIFrontProvince* record = FindProvince(provinceId))
        record->units.AddTail(army);
    if (controller && controller != country)
        country->SendOriginalOwner(army->GetId(), controller->GetIndex());
    return army;
}

// Armies are taken in list order as long as both budgets last. One that costs too much is skipped
// without ending the search, so a cheaper one further on can still be chosen.
void CAIFrontPlan::SelectOffensiveUnits(CUnitList& out)
{
    if (regrouping || !country)
        return;
    const float supplies = country->GetStockpile(kResourceSupplies);
    const float oil = country->GetStockpile(kResourceOil);
    float supplyBudget = 0.0f, oilBudget = 0.0f;
    if (!StartupPeriodFlag) {
        // Both stocks must exceed their floor, and only the excess is spent: 6200 supplies and
        // 13000 oil leave budgets of 1200 and 3000.
        if (!(supplies > 5000.0f) || !(oil > 10000.0f))
            return;
        supplyBudget = supplies - 5000.0f;
        oilBudget = oil - 10000.0f;
    } else {
        const float critical = country->GetLine(CCountry::kLineCriticalStockpile, kResourceSupplies);
        supplyBudget = supplies - critical * GameConstants.ai.value[11];
        if (!(supplyBudget > 0.0f))
            return;
        oilBudget = oil - critical * GameConstants.ai.value[12];
        // Lack of oil does not end the selection as lack of supplies does: with a budget of zero,
        // armies that need no oil can still go.
        if (oilBudget < 0.0f)
            oilBudget = 0.0f;
    }
    // The constants already hold the loss ceiling as a percentage (the file's value x 100).
    const float lossCeiling = GameConstants.ai.value[14];
    for (CLinkedListNode<CUnit*>* n = landUnits.head; n; n = n->next) {
        CUnit* u = n->removed ? nullptr : n->value;
        if (!u || !u->IsInSupply() || IsReserve(u))
            continue;
        bool onOffensive = false;
        // A single division already on an offensive rules out the whole army.
        for (const CLinkedListNode<CDivision*>* d = u->divisions.head; d; d = d->next)
            onOffensive = onOffensive || (d->value && d->value->IsOnOffensive());
        if (onOffensive || u->GetFirstDivisionValue() > GameConstants.ai.value[13])
            continue;
        if (u->GetMeanDisorganisation() > lossCeiling || u->GetMeanStrengthLoss() > lossCeiling)
            continue;
        // The two cost queries take a list, so each army is priced in a list of its own.
        CUnitList alone;
        alone.AddTail(u);
        const float supplyCost = country->GetOffensiveSuppliesNeed(&alone);
        const float oilCost = country->GetOffensiveOilNeed(&alone);
        // The last test caps oil by strength, whatever the budget: strength 50 with a limit of 0.4
        // allows 20.
        if (supplyCost <= supplyBudget && oilCost <= oilBudget &&
            oilCost <= u->GetTotalStrength() * country->ai_prefs.max_fuel_offensive) {
            supplyBudget -= supplyCost;
            oilBudget -= oilCost;
            out.AddTail(u);
        }
    }
}

// Each eligible army gets a score for how much it is needed, and the lowest score is released.
// Retreating armies and those sharing a province with an enemy land army are not considered.
CLandUnit* CAIFrontPlan::PickUnitToRelease()
{
    CLandUnit* best = nullptr;
    float lowest = 0.0f;
    // The choice moves no army: the standing ones of a province are counted once.
    CIdleArmyCounts idle(landUnits);
    for (CLinkedListNode<CUnit*>* n = landUnits.head; n; n = n->next) {
        CUnit* u = n->removed ? nullptr : n->value;
        CLandUnit* army = u ? u->AsLandUnit() : nullptr;
        const CProvince* at = u ? u->GetProvince() : nullptr;
        if (!army || u->retreating || !country)
            continue;
        bool enemyThere = false;
        if (at)
            for (const CLinkedListNode<CUnit*>* o = at->units.head; o && !enemyThere; o = o->next) {
                const CUnit* other = o->removed ? nullptr : o->value;
                enemyThere = other && other->IsLandUnit() && other->GetOwner() &&
                             country->IsAtWarWith(other->GetOwner()->GetIndex());
            }
        if (enemyThere)
            continue;
        // An army outside the front's provinces starts this low because no province of the front
        // depends on it, so it tends to go first.
        float value = -1000.0f;
        if (CAIFrontProvince* r = FindProvince(static_cast<int32_t>(u->province))) {
            // A front province with fewer than two idle armies gives none up, so a release does
            // not strip it of its last standing army.
            if (idle.In(r->provinceId) < 2)
                continue;
            float own = 0.0f;
            for (const CLinkedListNode<CDivision*>* d = u->divisions.head; d; d = d->next)
                if (d->value)
                    own += d->value->GetCombatValue(false, false, static_cast<uint32_t>(r->provinceId), false);
            // The score falls as the province's strength outweighs its threat: threat 40, strength
            // 90 and own value 20 give -70, while threat 80 and strength 60 give 0, so the first
            // army goes sooner.
            value = r->threat - r->strength - own;
        }
        if (u->GetController() != country)
            value -= 500.0f;
        if (u->HasHQDivision())
            value += 2000.0f;
        // 20 points of strength loss lower the score by 500, as much as control by another country
        // does.
        value -= 25.0f * static_cast<float>(u->GetMeanStrengthLoss());
        if (u->IsMechanisedForce())
            value += 500.0f;
        // The first candidate is taken whatever its score, since the starting 0 is no real bound;
        // on a tie the earlier army stays.
        if (!best || value < lowest) {
            best = army;
            lowest = value;
        }
    }
    return best;
}

// Does nothing for a null front, for itself or for a front of another country. Provinces move
// first, then reserve ids and units, and the emptied front is cancelled last.
void CAIFrontPlan::Join(CAIFrontPlan* other)
{
    if (!other || other == this || other->GetCountryId() != GetCountryId())
        return;
    while (other->head) {
        CLinkedListNode<CAIFrontProvince*>* first = other->head;
        CAIFrontProvince* record = first->removed ? nullptr : first->value;
        other->CLinkedList<CAIFrontProvince*>::RemoveNode(first);
        if (!record)
            continue;
        // Once the province points here, stopping the other front leaves it alone, because Stop
        // clears only pointers to itself.
        if (CProvince* p = ProvinceAt(record->provinceId))
            p->ai_front = this;
        // Only the province id is carried over; the old record's unit list and figures are dropped
        // with it.
        auto* fresh = new CAIFrontProvince();
        fresh->provinceId = record->provinceId;
        AddTail(fresh);
        delete record;
    }
    for (CLinkedListNode<CObjectId>* n = other->reserveUnitIds.head; n; n = n->next) {
        if (n->removed)
            continue;
        auto* unit = dynamic_cast<CUnit*>(FindDynamicObject(n->value));
        // Ids whose unit no longer exists or is not a land unit are left behind.
        if (unit && unit->IsLandUnit())
            reserveUnitIds.AddTail(n->value);
    }
    for (CLinkedListNode<CUnit*>* n = other->landUnits.head; n;) {
        // The next node is read first so the walk can go on if the handover unlinks this one. An
        // army with an immobile or locked division is refused by AssignArmy and is not taken over.
        CLinkedListNode<CUnit*>* next = n->next;
        CUnit* u = n->removed ? nullptr : n->value;
        if (u && u->IsLandUnit())
            AssignArmy(u->AsLandUnit());
        n = next;
    }
    for (CLinkedListNode<CUnit*>* n = other->airUnits.head; n;) {
        CLinkedListNode<CUnit*>* next = n->next;
        CUnit* u = n->removed ? nullptr : n->value;
        if (u && u->IsAirUnit())
            AssignAirUnit(u->AsAirUnit());
        n = next;
    }
    other->Cancel();
    FrontTrace("%s joins two fronts.", country ? country->GetName() : "");
}
