// The agent life cycle: ticks, kills, children, pools handed back and watched units.
#include "ai/AIAgent.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ai/AIHub.h"
#include "ai/AIKing.h"
#include "core/ObjectRegistry.h"
#include "core/WorkObserver.h"
#include "country/Country.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "platform/Random.h"
#include "scenario/ScenarioInfo.h"
#include "units/Unit.h"

CAIObject::~CAIObject() { ForgetAISubscriber(this); }

namespace {
// The object whose wake-up is running.
const CAIObject* WakingObject = nullptr;
}  // namespace

int32_t CAIObject::HandleEvent(CKVEvent* event)
{
    if (!event || event->GetType() != _CKVEVT_AI_TICK_)
        return 0;
    if (IsActive()) {
        // The wake-up may end this object: only the pointer is kept, never read through.
        const CAIObject* outer = WakingObject;
        WakingObject = this;
        const CWorkScope work(static_cast<const CAIObject*>(this), WorkKind::AgentWakeUp);
        OnTimer(event->GetU32(14));
        WakingObject = outer;
    }
    return 3;
}

namespace {

void PostTickAt(CAIObject* self, CGameDate when, uint32_t param)
{
    // The scheduler runs anything dated before the calendar's first day at once: a wake-up that
    // posts its next one there would run again and again without the clock moving on.
    if (self == WakingObject && when.day + 30 * when.month + 360 * when.year < 1) {
        when = CGameDate();
        when.day = 1;
    }
    auto* tick = new CKVEvent18(_CKVEVT_AI_TICK_, self->GetId());
    tick->SetU32At14(param);
    ScheduleEventLocal(tick, when);
}

}  // namespace

void CAIObject::PostAITick(uint32_t days, uint32_t param)
{
    CGameDate when = Today();
    when.AddDays(static_cast<int32_t>(days));
    PostTickAt(this, when, param);
}

void CAIObject::PostAITickHours(int32_t hours, uint32_t param)
{
    CGameDate when = Today();
    when.AddHours(hours);
    PostTickAt(this, when, param);
}

void CAIObject::Subscribe(int32_t type, bool atHead) { SubscribeAIObject(type, this, atHead); }
void CAIObject::Unsubscribe(int32_t type) { UnsubscribeAIObject(type, this); }

namespace {

// Every agent alive, so that the ones waiting for their kill can be found at the end of a game.
std::unordered_set<CAIAgent*>& LiveAgents()
{
    static std::unordered_set<CAIAgent*> agents;
    return agents;
}

// The unit lists of the live agents, for the search of a deleted unit. Each agent's army, fleet and
// air lists are members, the same for its whole life: an agent made is collected at the next search
// (its lists are known only once it is built), and the lists of one destroyed are dropped before
// that, so an agent made where one was freed is collected anew. Agents are made and destroyed all
// the time (the air commander's candidate plans): only theirs are looked at again.
//
// Each list's units as last seen are kept beside it. A list's nodes change only by adding (its count
// grows) or removing (its removal count grows), so while both counts are those seen the copy holds
// the same units: a deleted unit not in it is in no node of the list (marked nodes included, as
// Remove finds them too), and that list is not walked. The counts sit apart from the copies, so
// that the look at every list reads little besides the lists themselves.
struct AgentUnitList {
    // Null once its agent is gone: the entry waits to be dropped with the next compaction.
    CUnitList* list = nullptr;
    int32_t count = -1;
    uint32_t removals = 0;
};
struct AgentUnitCopy {
    const CAIAgent* agent = nullptr;
    std::vector<CUnit*> units;
};
std::vector<AgentUnitList> AgentUnitLists;
std::vector<AgentUnitCopy> AgentUnitCopies;
// Where each collected agent's entries begin (they lie together), so that a destroyed agent's
// entries are found without a look at all of them; and how many entries wait to be dropped.
std::unordered_map<const CAIAgent*, size_t> FirstAgentEntry;
size_t DroppedEntries = 0;
// The live entries by the address of their list, for the look at every list: lists near each
// other in memory are read one after another.
std::vector<uint32_t> ListsByAddress;

bool ListBefore(uint32_t entry, const CUnitList* list)
{
    return std::less<const CUnitList*>()(AgentUnitLists[entry].list, list);
}

std::vector<uint32_t>::iterator FirstByAddress(const CUnitList* list)
{
    return std::lower_bound(ListsByAddress.begin(), ListsByAddress.end(), list, ListBefore);
}

void AddByAddress(uint32_t entry) { ListsByAddress.insert(FirstByAddress(AgentUnitLists[entry].list), entry); }

void DropByAddress(uint32_t entry)
{
    auto at = FirstByAddress(AgentUnitLists[entry].list);
    while (*at != entry)
        ++at;
    ListsByAddress.erase(at);
}
constexpr size_t kListsAhead = 24;
// How many units of the copies fall in each slot (by their address). Once every copy is brought
// up to date, a unit whose slot is empty is in no list: the deleted units almost never are, and
// the copies are searched only when another unit shares the slot. Some thousands of units stand
// in the copies of a large world: twenty times as many slots leave one shared at a few searches in
// a hundred.
constexpr int kCopySlotBits = 17;
uint32_t CopiedUnitSlots[size_t(1) << kCopySlotBits];

uint32_t& CopySlot(const CUnit* unit)
{
    const uint64_t key = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(unit)) * 0x9E3779B97F4A7C15ull;
    return CopiedUnitSlots[key >> (64 - kCopySlotBits)];
}

void UncountCopy(AgentUnitCopy& copy)
{
    for (const CUnit* unit : copy.units)
        --CopySlot(unit);
    copy.units.clear();
}

void RetakeCopy(AgentUnitList& entry, AgentUnitCopy& copy)
{
    UncountCopy(copy);
    for (const CLinkedListNode<CUnit*>* n = entry.list->head; n; n = n->next) {
        copy.units.push_back(n->value);
        ++CopySlot(n->value);
    }
    entry.count = entry.list->count;
    entry.removals = entry.list->removals;
}

// Never freed: agents may be made or destroyed while the program's statics are.
std::unordered_set<const CAIAgent*>& AgentsToCollect()
{
    static auto* made = new std::unordered_set<const CAIAgent*>;
    return *made;
}
std::unordered_set<const CAIAgent*>& AgentsGone()
{
    static auto* gone = new std::unordered_set<const CAIAgent*>;
    return *gone;
}

}  // namespace

CAIAgent::CAIAgent(CCountry* agentCountry) : country(agentCountry)
{
    LiveAgents().insert(this);
    AgentsToCollect().insert(this);
}

CAIAgent::~CAIAgent()
{
    LiveAgents().erase(this);
    // One never collected has no lists to drop.
    if (AgentsToCollect().erase(this) == 0)
        AgentsGone().insert(this);
    // Children go first, while this agent can still be found by them.
    for (CLinkedListNode<CAIAgent*>* n = children.head; n;) {
        CLinkedListNode<CAIAgent*>* next = n->next;
        CAIAgent* child = n->removed ? nullptr : n->value;
        n->value = nullptr;
        if (child) {
            child->parent = nullptr;
            delete child;
        }
        n = next;
    }
    children.RemoveAll();
    units.RemoveAll();
}

int32_t CAIAgent::HandleEvent(CKVEvent* event)
{
    if (event && event->GetType() == _CKVEVT_KILL_) {
        if (CRegisteredReceiver* doomed = FindRegisteredObject(event->GetId(14)))
            if (dynamic_cast<CAIObject*>(doomed))
                delete doomed;
        return 3;
    }
    return CAIObject::HandleEvent(event);
}

void CAIAgent::SetParent(CAIAgent* newParent)
{
    parent = newParent;
    SetId(NewDynamicId());
}

void CAIAgent::Stop()
{
    active = 0;
    while (children.head) {
        CLinkedListNode<CAIAgent*>* first = children.head;
        CAIAgent* child = first->removed ? nullptr : first->value;
        if (!child) {
            children.RemoveNode(first);
            continue;
        }
        const uint32_t removals = children.removals;
        if (child->IsActive())
            child->Cancel();
        else
            DropChild(child);
        // A parent's reaction that kept the child (an override) must not stop the loop.
        if (children.removals == removals)
            children.RemoveNode(first);
    }
}

void CAIAgent::Finish()
{
    finished = 1;
    Stop();
    if (parent)
        parent->OnChildFinished(this);
}

void CAIAgent::Cancel()
{
    cancelled = 1;
    Stop();
    if (parent)
        parent->OnChildCancelled(this);
    else
        PostKill();
}

void CAIAgent::DropChild(CAIAgent* child)
{
    RemoveChild(child);
    if (child && child->parent == this)
        child->PostKill();
}

void CAIAgent::PostKill()
{
    CAIAgent* owner = GetOwner();
    if (owner && owner != this && owner->IsActive()) {
        if (float v = GetPool0(); v != 0.0f)
            owner->AddToPool0(v);
        if (float v = GetPool1(); v != 0.0f)
            owner->AddToPool1(v);
        if (float v = GetPool4(); v != 0.0f)
            owner->AddToPool4(v);
        if (float v = GetPool2(); v != 0.0f)
            owner->AddToPool2(v);
        if (float v = GetPool3(); v != 0.0f)
            owner->AddToPool3(v);
        for (CUnitList* list : {GetArmyList(), GetFleetList()}) {
            if (!list)
                continue;
            bool taken = true;
            for (CLinkedListNode<CUnit*>* n = list->head; n && taken;) {
                CLinkedListNode<CUnit*>* next = n->next;
                if (n->value && !n->removed && !n->value->deleting)
                    taken = OfferUnitTo(owner, n->value);
                n = next;
            }
        }
        if (CLinkedList<CProvince*>* provinces = GetProvinceList()) {
            // The transfer takes the province out of this list.
            while (provinces->head) {
                const int32_t before = provinces->GetCount();
                TransferProvince(owner, provinces->head->value);
                if (provinces->GetCount() == before)
                    provinces->RemoveNode(provinces->head);
            }
        }
        if (CLinkedList<CProvince*>* ports = GetPortProvinceList()) {
            while (ports->head) {
                CProvince* port = ports->head->value;
                const int32_t before = ports->GetCount();
                ReleasePortProvince(port);
                if (ports->GetCount() == before)
                    ports->RemoveNode(ports->head);
                owner->AssignPortProvince(port);
            }
        }
        if (owner->IsActive() && country) {
            const CObjectId me = GetId();
            for (CLinkedListNode<CUnit*>* n = country->units.head; n; n = n->next)
                if (n->value && n->value->ai_agent == me)
                    SetCommandingAgent(n->value, owner);
        }
    }
    ReleaseAllUnits();
    auto* kill = new CKVEvent24(_CKVEVT_KILL_, GetId());
    kill->SetIdAt14(GetId());
    kill->SetU32At20(0);
    QueueEvent(kill);
}

void CAIAgent::WatchUnit(CUnit* unit)
{
    if (!unit || !unit->CanTakeOrders())
        return;
    AddUnit(unit);
    unit->ai_watchers.AddHead(GetId());
}

void CAIAgent::ReleaseAllUnits()
{
    const CObjectId me = GetId();
    for (CLinkedListNode<CUnit*>* n = units.head; n; n = n->next)
        if (n->value && !n->removed)
            n->value->ai_watchers.Remove(me);
    units.RemoveAll();
}

int32_t CAIAgent::RandomDelay(int32_t min, int32_t max)
{
    const int32_t k = PlayerGameOption(0);
    int32_t lo = min - (k * min) / 10;
    int32_t span = max - (k * max) / 10;
    if (lo < 1)
        lo = 1;
    if (span < 1)
        span = 1;
    return lo + plat::Random() % span;
}

uint32_t CAIAgent::GetCountryId() const { return country ? country->GetIndex() : kNoCountryId; }

CAIPeon::CAIPeon(CAIAgent* peonOwner) : CAIAgent(peonOwner ? peonOwner->country : nullptr), owner(peonOwner) {}

namespace {

bool IdBefore(const CAIAgent* a, const CAIAgent* b)
{
    // The id's fields are packed: copied out before they are compared.
    const CObjectId ia = a->GetId(), ib = b->GetId();
    const uint32_t ka = ia.kind, kb = ib.kind, na = ia.id, nb = ib.id;
    return ka != kb ? ka < kb : na < nb;
}

}  // namespace

void DeleteAgentsLeftBy(const CCountry* country)
{
    if (!country)
        return;
    // A deleted agent takes with it its listed children and what it owns besides (a minister's
    // candidates and templates name it as their parent but are no children): an agent below another
    // live agent of the country waits for it, or it would be freed twice. Among the others the lowest
    // id goes first, not the order of the live set (addresses). A deletion makes no agent, so the
    // country's agents are listed once, in id order; look again after each deletion.
    std::vector<CAIAgent*> left;
    for (CAIAgent* agent : LiveAgents())
        if (agent->country == country)
            left.push_back(agent);
    std::sort(left.begin(), left.end(), IdBefore);
    for (;;) {
        CAIAgent* first = nullptr;
        CAIAgent* unlisted = nullptr;
        for (CAIAgent* agent : left) {
            if (first || !LiveAgents().count(agent))
                continue;
            CAIAgent* up = agent->parent;
            const bool upLive = up && LiveAgents().count(up);
            if (upLive && up->children.Contains(agent))
                continue;
            if (!unlisted)
                unlisted = agent;
            if (!(upLive && up->country == country))
                first = agent;
        }
        // Only a loop of parents (or one held by another country's tree) leaves none first.
        CAIAgent* doomed = first ? first : unlisted;
        if (!doomed)
            return;
        delete doomed;
    }
}

void ForgetUnitInEveryAgent(CUnit* unit)
{
    if (!unit)
        return;
    // Collected here, not when an agent is made: its lists are known only once it is built.
    if (!AgentsGone().empty()) {
        for (const CAIAgent* gone : AgentsGone()) {
            const auto first = FirstAgentEntry.find(gone);
            if (first == FirstAgentEntry.end())
                continue;
            for (size_t i = first->second; i < AgentUnitCopies.size() && AgentUnitCopies[i].agent == gone; ++i) {
                UncountCopy(AgentUnitCopies[i]);
                DropByAddress(uint32_t(i));
                AgentUnitCopies[i].agent = nullptr;
                AgentUnitLists[i].list = nullptr;
                ++DroppedEntries;
            }
            FirstAgentEntry.erase(first);
        }
        AgentsGone().clear();
        // The entries keep their order: a unit found in several lists leaves them in the order
        // their agents were collected.
        if (DroppedEntries > 64 && DroppedEntries * 2 > AgentUnitLists.size()) {
            size_t kept = 0;
            for (size_t i = 0; i < AgentUnitLists.size(); ++i) {
                if (!AgentUnitLists[i].list)
                    continue;
                if (kept != i) {
                    AgentUnitLists[kept] = AgentUnitLists[i];
                    AgentUnitCopies[kept] = std::move(AgentUnitCopies[i]);
                }
                if (kept == 0 || AgentUnitCopies[kept - 1].agent != AgentUnitCopies[kept].agent)
                    FirstAgentEntry[AgentUnitCopies[kept].agent] = kept;
                ++kept;
            }
            AgentUnitLists.resize(kept);
            AgentUnitCopies.resize(kept);
            DroppedEntries = 0;
            ListsByAddress.resize(kept);
            for (size_t i = 0; i < kept; ++i)
                ListsByAddress[i] = uint32_t(i);
            std::sort(ListsByAddress.begin(), ListsByAddress.end(), [](uint32_t a, uint32_t b) {
                return std::less<const CUnitList*>()(AgentUnitLists[a].list, AgentUnitLists[b].list);
            });
        }
    }
    for (const CAIAgent* made : AgentsToCollect()) {
        auto* agent = const_cast<CAIAgent*>(made);
        const size_t first = AgentUnitLists.size();
        for (CUnitList* list : {agent->GetArmyList(), agent->GetFleetList(), agent->GetAirList()})
            if (list) {
                AgentUnitLists.push_back(AgentUnitList{list});
                AgentUnitCopies.push_back(AgentUnitCopy{agent, {}});
                AddByAddress(uint32_t(AgentUnitLists.size() - 1));
            }
        if (AgentUnitLists.size() != first)
            FirstAgentEntry[agent] = first;
    }
    AgentsToCollect().clear();
    // Each list is another agent's: the order they are looked in changes nothing. Every list is
    // looked at for each deleted unit: only the ones that changed since the last search are
    // walked, and the copies are searched only for a unit whose slot holds any.
    const size_t live = ListsByAddress.size();
    for (size_t i = 0; i < live; ++i) {
        // The lists lie apart in memory (by address, fewer pages apart): the ones some steps ahead
        // are fetched while this is read.
        if (i + kListsAhead < live) {
            const CUnitList* ahead = AgentUnitLists[ListsByAddress[i + kListsAhead]].list;
            __builtin_prefetch(&ahead->count);
            __builtin_prefetch(&ahead->removals);
        }
        const uint32_t e = ListsByAddress[i];
        AgentUnitList& entry = AgentUnitLists[e];
        if (entry.count != entry.list->count || entry.removals != entry.list->removals)
            RetakeCopy(entry, AgentUnitCopies[e]);
    }
    const size_t lists = AgentUnitLists.size();
    if (CopySlot(unit) == 0)
        return;
    for (size_t i = 0; i < lists; ++i) {
        const std::vector<CUnit*>& units = AgentUnitCopies[i].units;
        if (AgentUnitLists[i].list && std::find(units.begin(), units.end(), unit) != units.end())
            AgentUnitLists[i].list->Remove(unit);
    }
}

bool IsLiveAgent(const CAIAgent* agent) { return agent && LiveAgents().count(const_cast<CAIAgent*>(agent)); }

std::vector<CAIAgent*> ListLiveAgents() { return {LiveAgents().begin(), LiveAgents().end()}; }

namespace {
// Whether a registered receiver is an agent depends on its dynamic type alone, so the cast's answer
// is kept per type (a few dozen kinds of agent): every unit's commander is asked for many times an
// hour. A slot taken by another type asks the cast again.
struct AgentTypeAnswer {
    const std::type_info* type = nullptr;
    bool agent = false;
};
thread_local AgentTypeAnswer AgentTypeAnswers[64];
}  // namespace

CAIAgent* FindAIAgent(const CObjectId& id)
{
    if (id.IsNull() || id.kind < kKindDynamicBase)
        return nullptr;
    CRegisteredReceiver* found = FindRegisteredObject(id);
    if (!found)
        return nullptr;
    const std::type_info* type = &typeid(*found);
    AgentTypeAnswer& answer = AgentTypeAnswers[(reinterpret_cast<uintptr_t>(type) >> 4) % 64];
    if (answer.type != type)
        answer = AgentTypeAnswer{type, dynamic_cast<CAIAgent*>(found) != nullptr};
    // An agent's registered part is the base of its one agent part: the cast's own result.
    return answer.agent ? static_cast<CAIAgent*>(found) : nullptr;
}

CAIAgent* GetCommandingAgent(const CUnit* unit) { return unit ? FindAIAgent(unit->ai_agent) : nullptr; }

void SetCommandingAgent(CUnit* unit, CAIAgent* agent)
{
    if (unit)
        unit->ai_agent = agent ? agent->GetId() : kNullId;
}
