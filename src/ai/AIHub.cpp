// The hub's 37 subscriber lists and its firing walks.
#include "ai/AIHub.h"

#include <type_traits>

#include "ai/AIAgent.h"
#include "ai/AIAirPlan.h"
#include "ai/AIKing.h"
#include "ai/AICountry.h"
#include "ai/AINotify.h"
#include "combat/Combat.h"
#include "core/WorkObserver.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/war/War.h"
#include "database/GlobalData.h"
#include "engine/EventPosting.h"
#include "map/Province.h"
#include "scenario/GameSession.h"
#include "scenario/ScenarioInfo.h"
#include "units/Unit.h"

namespace {

using CHubList = CLinkedList<CAIObject*>;

CHubList* HubLists()
{
    static CHubList lists[kAIHubTypeCount];
    return lists;
}

CHubList* HubList(int32_t type) { return type >= 0 && type < kAIHubTypeCount ? &HubLists()[type] : nullptr; }

// Entries of each type emptied in place (an unsubscription, a subscriber's end): a change to a hub
// list that neither its count nor its removals show.
uint64_t HubEntriesEmptied[kAIHubTypeCount] = {};

// Whether the army-move list holds only subscribers whose hook reads only (every General of every
// country: see CAIGeneral::OnEnemyArmyInArea) and no emptied entry for a walk to drop: a walk then
// changes nothing and is spared. Kept while the list's count, removals and emptied entries stand, so
// that it is taken again before any entry it read could be a freed object.
struct CQuietArmyMoves {
    int32_t count = -1;
    uint32_t removals = 0;
    uint64_t emptied = 0;
    bool quiet = false;

    bool Holds()
    {
        const CHubList& list = HubLists()[kAIHubArmyMoved];
        const uint64_t nowEmptied = HubEntriesEmptied[kAIHubArmyMoved];
        if (count != list.count || removals != list.removals || emptied != nowEmptied) {
            quiet = true;
            for (const CHubList::Node* n = list.head; n && quiet; n = n->next)
                quiet = !n->removed && n->value && n->value->IgnoresArmyMoves();
            count = list.count;
            removals = list.removals;
            emptied = nowEmptied;
        }
        return quiet;
    }
};
CQuietArmyMoves QuietArmyMoves;

// Walks from the head: dead entries go (only marked while an outer walk runs), entries appended
// behind the walk are reached, and nothing freed under the walk is touched.
template <class Call>
void WalkHubList(int32_t type, Call call)
{
    CHubList* list = HubList(type);
    if (!list || !list->head)
        return;
    const uint8_t outer = list->iterating;
    const uint32_t removalsBefore = list->removals;
    list->iterating = 1;
    for (CHubList::Node* n = list->head; n; n = n->next) {
        if (n->removed)
            continue;
        if (!n->value)
            list->RemoveNode(n);
        else
            call(n->value);
    }
    list->iterating = outer;
    // A node is marked only by a removal during a walk, and the outermost walk unlinks them all at
    // its end: with no removal since this walk began, none is marked and the list is not walked again.
    if (!outer && list->removals != removalsBefore)
        list->RemoveMarkedNodes();
}

// A report is a step of the hour before and after the computer hears it, on every machine: a
// client carries out what the host's computer asked for on hearing it where the host did.
struct CHubStep {
    CHubStep() { HourStepPoint(); }
    ~CHubStep() { HourStepPoint(); }
    CHubStep(const CHubStep&) = delete;
    CHubStep& operator=(const CHubStep&) = delete;
};

template <class... Hook, class... Args>
void Fire(int32_t type, void (CAIObject::*hook)(Hook...), Args... args)
{
    if (!IsHost())
        return;
    WalkHubList(type, [&](CAIObject* o) {
        const CWorkScope work(o, WorkKind::AgentHook);
        (o->*hook)(args...);
    });
}

// The unit's commander hears first, then the subscribers.
template <class U>
void FireUnit(int32_t type, void (CAIObject::*hook)(U*), U* unit)
{
    if (!IsHost() || !unit)
        return;
    if (CAIAgent* commander = GetCommandingAgent(unit)) {
        const CWorkScope work(static_cast<const CAIObject*>(commander), WorkKind::AgentHook);
        (commander->*hook)(unit);
    }
    if constexpr (std::is_same_v<U, CLandUnit>)
        if (type == kAIHubArmyMoved && hook == &CAIObject::OnArmyMoved && QuietArmyMoves.Holds())
            return;
    WalkHubList(type, [&](CAIObject* o) {
        const CWorkScope work(o, WorkKind::AgentHook);
        (o->*hook)(unit);
    });
}

// The unit's kind picks one of three types and hooks.
void FireByKind(CUnit* unit, int32_t armyType, void (CAIObject::*army)(CLandUnit*),
                void (CAIObject::*fleet)(CNavalUnit*), void (CAIObject::*air)(CAirUnit*))
{
    if (!unit)
        return;
    if (unit->IsLandUnit())
        FireUnit(armyType, army, unit->AsLandUnit());
    else if (unit->IsNavalUnit())
        FireUnit(armyType + 1, fleet, unit->AsNavalUnit());
    else if (unit->IsAirUnit())
        FireUnit(armyType + 2, air, unit->AsAirUnit());
}

CAIKing* ActiveKingOf(CCountry* country)
{
    CAIKing* king = GetKingOf(country);
    return king && king->IsActive() ? king : nullptr;
}

}  // namespace

void SubscribeAIObject(int32_t type, CAIObject* object, bool atHead)
{
    CHubList* list = HubList(type);
    if (!list || !object)
        return;
    if (atHead)
        list->AddHead(object);
    else
        list->AddTail(object);
    ++object->hubEntries;
}

void UnsubscribeAIObject(int32_t type, CAIObject* object)
{
    CHubList* list = HubList(type);
    if (!list || !object)
        return;
    for (CHubList::Node* n = list->head; n; n = n->next)
        if (!n->removed && n->value == object) {
            n->value = nullptr;
            ++HubEntriesEmptied[type];
            if (object->hubEntries > 0)
                --object->hubEntries;
            return;
        }
}

void ForgetAISubscriber(CAIObject* object)
{
    // Most agents (the air commander's candidate plans above all) never subscribe: their end walks
    // no list.
    if (!object || object->hubEntries == 0)
        return;
    object->hubEntries = 0;
    for (int32_t t = 0; t < kAIHubTypeCount; ++t)
        for (CHubList::Node* n = HubLists()[t].head; n; n = n->next)
            if (n->value == object) {
                n->value = nullptr;
                ++HubEntriesEmptied[t];
            }
}

void ClearAllSubscriptions()
{
    for (int32_t t = 0; t < kAIHubTypeCount; ++t)
        HubLists()[t].RemoveAll();
}

const CLinkedList<CAIObject*>* GetAISubscribers(int32_t type) { return HubList(type); }

namespace {

void HubUnitMoved(CUnit* unit)
{
    const CHubStep step;
    FireByKind(unit, kAIHubArmyMoved, &CAIObject::OnArmyMoved, &CAIObject::OnFleetMoved,
               &CAIObject::OnAirUnitMoved);
}

void HubUnitStopped(CUnit* unit)
{
    const CHubStep step;
    FireByKind(unit, kAIHubArmyStopped, &CAIObject::OnArmyStopped, &CAIObject::OnFleetStopped,
               &CAIObject::OnAirUnitStopped);
}

void HubUnitCombatStarted(CUnit* unit)
{
    const CHubStep step;
    FireByKind(unit, kAIHubArmyCombatStarted, &CAIObject::OnArmyCombatStarted, &CAIObject::OnFleetCombatStarted,
               &CAIObject::OnAirCombatStarted);
}

void HubUnitCombatEnded(CUnit* unit)
{
    const CHubStep step;
    FireByKind(unit, kAIHubArmyCombatEnded, &CAIObject::OnArmyCombatEnded, &CAIObject::OnFleetCombatEnded,
               &CAIObject::OnAirCombatEnded);
}

void HubArmyMoved(CLandUnit* army)
{
    const CHubStep step;
    FireUnit(kAIHubArmyMoved, &CAIObject::OnArmyMoved, army);
}

template <class U>
void NotifyArrived(U* unit, int32_t type, void (CAIObject::*hook)(U*), bool (CAIAgent::*assign)(U*))
{
    if (!IsHost() || !unit)
        return;
    if (CAIAgent* commander = GetCommandingAgent(unit)) {
        const CWorkScope work(static_cast<const CAIObject*>(commander), WorkKind::AgentHook);
        (commander->*assign)(unit);
    }
    FireUnit(type, hook, unit);
    if (!GetCommandingAgent(unit))
        if (CAIKing* king = ActiveKingOf(unit->GetOwner())) {
            const CWorkScope work(static_cast<const CAIObject*>(king), WorkKind::AgentHook);
            (king->*assign)(unit);
        }
}

// The watchers forget the unit as it goes, so that no agent keeps a freed unit in its list.
void ForgetWatchedUnit(CUnit* unit)
{
    for (CLinkedListNode<CObjectId>* n = unit->ai_watchers.head; n; n = n->next)
        if (CAIAgent* watcher = FindAIAgent(n->value))
            watcher->RemoveUnit(unit);
    unit->ai_watchers.RemoveAll();
}

template <class U>
void NotifyDeleted(U* unit, int32_t type, void (CAIObject::*hook)(U*), void (CAIAgent::*release)(U*), bool unlink)
{
    if (!IsHost() || !unit)
        return;
    CAIAgent* commander = GetCommandingAgent(unit);
    if (unlink)
        SetCommandingAgent(unit, nullptr);
    if (commander)
        (commander->*release)(unit);
    FireUnit(type, hook, unit);
    ForgetWatchedUnit(unit);
    ForgetUnitInEveryAgent(unit);
}

void HubArmyArrived(CLandUnit* army)
{
    const CHubStep step;
    NotifyArrived(army, kAIHubArmyArrived, &CAIObject::OnArmyArrived, &CAIAgent::AssignArmy);
}

void HubFleetArrived(CNavalUnit* fleet)
{
    const CHubStep step;
    NotifyArrived(fleet, kAIHubFleetArrived, &CAIObject::OnFleetArrived, &CAIAgent::AssignFleet);
}

void HubAirUnitArrived(CAirUnit* air)
{
    const CHubStep step;
    NotifyArrived(air, kAIHubAirUnitArrived, &CAIObject::OnAirUnitArrived, &CAIAgent::AssignAirUnit);
}

void HubReleaseUnit(CUnit* unit)
{
    if (!unit)
        return;
    // Only the agents' own lists: no order goes to a unit that is changing hands.
    if (IsHost())
        ForgetUnitInEveryAgent(unit);
    // An air unit's plans were the old owner's and go with the change.
    if (CAirUnit* air = unit->AsAirUnit())
        DisposeAirPlansOf(air);
    unit->ai_agent = kNullId;
}

void HubArmyDeleted(CLandUnit* army)
{
    const CHubStep step;
    NotifyDeleted(army, kAIHubArmyDeleted, &CAIObject::OnArmyDeleted, &CAIAgent::ReleaseArmy, true);
}

void HubFleetDeleted(CNavalUnit* fleet)
{
    const CHubStep step;
    NotifyDeleted(fleet, kAIHubFleetDeleted, &CAIObject::OnFleetDeleted, &CAIAgent::ReleaseFleet, true);
}

void HubAirUnitDeleted(CAirUnit* air)
{
    const CHubStep step;
    NotifyDeleted(air, kAIHubAirUnitDeleted, &CAIObject::OnAirUnitDeleted, &CAIAgent::ReleaseAirUnit, false);
    // Its plans go with it: nothing may keep flying a freed unit.
    if (IsHost())
        DisposeAirPlansOf(air);
}

void HubCombatResult(CUnit* unit, Combat* combat, int32_t outcome, bool first)
{
    const CHubStep step;
    if (!IsHost())
        return;
    const bool attackerWon = combat && combat->attacker && combat->defender && !combat->attacker->lost &&
                             combat->defender->lost;
    if (first && combat && !attackerWon) {
        CProvince* where = ProvinceAt(static_cast<int32_t>(combat->provinceId));
        CCountry* owner = where ? where->owner : nullptr;
        if (owner && owner->IsAI())
            if (CAIKing* king = GetKingOf(owner)) {
                const CWorkScope work(static_cast<const CAIObject*>(king), WorkKind::AgentHook);
                king->OnBattleInProvince(where);
            }
    }
    Fire(kAIHubCombatResult, &CAIObject::OnCombatResult, unit, combat, outcome);
}

void HubPeace(CCountry* a, CCountry* b)
{
    const CHubStep step;
    if (a && b)
        Fire(kAIHubPeace, &CAIObject::OnPeace, a, b);
}

void HubWar(CCountry* a, CCountry* b)
{
    const CHubStep step;
    if (a && b)
        Fire(kAIHubWar, &CAIObject::OnWar, a, b);
}

void HubWarsAtGameStart()
{
    // A saved game's wars were met when they began: its Kings take them up on their first
    // wake-up, so that loading a game changes nothing in it.
    if (!IsHost() || (GlobalData.scenario && GlobalData.scenario->saved))
        return;
    for (CLinkedListNode<CWar*>* w = GlobalData.wars.head; w; w = w->next) {
        const CWar* war = w->value;
        if (!war || !war->attackers || !war->defenders)
            continue;
        for (const CLinkedListNode<uint32_t>* a = war->attackers->members.head; a; a = a->next)
            for (const CLinkedListNode<uint32_t>* d = war->defenders->members.head; d; d = d->next) {
                CCountry* first = GetCountry(a->value);
                CCountry* second = GetCountry(d->value);
                if (first && second)
                    HubWar(first, second);
            }
    }
}

void HubProvinceControlChanged(CCountry* previousController, CProvince* province)
{
    const CHubStep step;
    Fire(kAIHubProvinceControlChanged, &CAIObject::OnProvinceControlChanged, previousController, province);
}

void HubProvinceOwnerChanged(CCountry* previousOwner, CProvince* province)
{
    const CHubStep step;
    Fire(kAIHubProvinceOwnerChanged, &CAIObject::OnProvinceOwnerChanged, previousOwner, province);
}

void HubPlaceholderArmyRaised(CProvince* province)
{
    const CHubStep step;
    Fire(kAIHubPlaceholderArmyRaised, &CAIObject::OnPlaceholderArmyRaised, province);
}

void HubAllianceJoined(CCountry* country, CAlliance* alliance)
{
    const CHubStep step;
    Fire(kAIHubAllianceJoined, &CAIObject::OnAllianceChanged, country, alliance);
}

void HubAllianceLeft(CCountry* country, CAlliance* alliance)
{
    const CHubStep step;
    Fire(kAIHubAllianceLeft, &CAIObject::OnAllianceChanged, country, alliance);
}

void HubLeaderArrived(CCountry* country, int32_t category)
{
    const CHubStep step;
    Fire(kAIHubLeaderArrived, &CAIObject::OnLeaderArrived, country, category);
}

void HubConvoyRaided(CCountry* convoyOwner, CProvince* province)
{
    const CHubStep step;
    Fire(kAIHubConvoyRaided, &CAIObject::OnConvoyRaided, convoyOwner, province);
}

}  // namespace

// The world reaches the hub through this table from program start.
const bool kAIHubHooked = [] {
    AIEvents.unitMoved = HubUnitMoved;
    AIEvents.unitStopped = HubUnitStopped;
    AIEvents.unitCombatStarted = HubUnitCombatStarted;
    AIEvents.unitCombatEnded = HubUnitCombatEnded;
    AIEvents.armyMoved = HubArmyMoved;
    AIEvents.armyArrived = HubArmyArrived;
    AIEvents.fleetArrived = HubFleetArrived;
    AIEvents.airUnitArrived = HubAirUnitArrived;
    AIEvents.unitReleased = HubReleaseUnit;
    AIEvents.armyDeleted = HubArmyDeleted;
    AIEvents.fleetDeleted = HubFleetDeleted;
    AIEvents.airUnitDeleted = HubAirUnitDeleted;
    AIEvents.combatResult = HubCombatResult;
    AIEvents.warsAtGameStart = HubWarsAtGameStart;
    AIEvents.peace = HubPeace;
    AIEvents.war = HubWar;
    AIEvents.provinceControlChanged = HubProvinceControlChanged;
    AIEvents.provinceOwnerChanged = HubProvinceOwnerChanged;
    AIEvents.placeholderArmyRaised = HubPlaceholderArmyRaised;
    AIEvents.allianceJoined = HubAllianceJoined;
    AIEvents.allianceLeft = HubAllianceLeft;
    AIEvents.leaderArrived = HubLeaderArrived;
    AIEvents.convoyRaided = HubConvoyRaided;
    AIEvents.graphNodeRemoved = HubGraphNodeRemoved;
    AIEvents.seaAccessGained = HubSeaAccessGained;
    AIEvents.seaAccessLost = HubSeaAccessLost;
    AIEvents.gameTornDown = ClearAllSubscriptions;
    return true;
}();
