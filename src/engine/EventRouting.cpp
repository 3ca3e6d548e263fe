// CKVEvent::Route: the network copy, then one receiver found by its address, or the system
// broadcast in its fixed order.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "combat/GameServer.h"
#include "core/DynamicReceiver.h"
#include "core/EventReceiver.h"
#include "core/ObjectRegistry.h"
#include "core/OwningList.h"
#include "core/RegisteredReceiver.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Relations.h"
#include "database/GlobalData.h"
#include "engine/AIEvents.h"
#include "engine/EventCatalogue.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/HostOnlySection.h"
#include "engine/EventPosting.h"
#include "engine/KVEvent.h"
#include "engine/NetworkEvent.h"
#include "engine/Scheduler.h"
#include "engine/TimeServer.h"
#include "map/WorldMap.h"
#include "net/DirectPlaySession.h"
#include "scenario/GameSession.h"

int32_t CKVEvent::DispatchToDynamic(CDynamicReceiver* receiver) { return receiver->HandleEvent(this); }

int32_t CKVEvent::DispatchToReceiver(CEventReceiver* receiver) { return receiver->HandleEvent(this); }

int32_t CKVEvent::DispatchToRegistered(CRegisteredReceiver* receiver) { return receiver->HandleEvent(this); }

namespace {

// The world's tick for each country, from the tail to the head as the countries' broadcast goes;
// one that leaves meanwhile is passed over.
void RouteWorldTickToCountries(CKVEvent* event)
{
    std::vector<CCountry*> order;
    for (CLinkedListNode<CCountry*>* node = CountryList.tail; node; node = node->prev)
        if (!node->removed && node->value)
            order.push_back(node->value);
    const uint32_t removalsBefore = CountryList.removals;
    for (CCountry* country : order)
        if (CountryList.removals == removalsBefore || CountryList.Contains(country))
            country->OnTimerTickLoop(event);
}

// The system broadcast; `ended` says the routing stops with that result.
int32_t Broadcast(CKVEvent* event, bool& ended)
{
    ended = false;
    // The world's tick reaches the world alone: a screen that answers a tick (a menu, a window,
    // the player's own country) would end the walk on one machine only.
    if (IsWorldTick(event)) {
        if (IsInGame() && GameSession && GameSession->gameStarted) {
            if (WorldMap)
                WorldMap->HandleEvent(event);
            RouteWorldTickToCountries(event);
        }
        return 0;
    }
    if (BroadcastScreens.inGameMenu) {
        int32_t result = BroadcastScreens.inGameMenu(event);
        if (result != 0) {
            ended = true;
            return result;
        }
    }
    if (event->GetType() == _CKVEVT_GAME_WINNER_) {
        ended = true;
        return BroadcastScreens.humanCountry ? BroadcastScreens.humanCountry(event) : 0;
    }
    if (!IsInGame())
        return BroadcastScreens.frontEnd ? BroadcastScreens.frontEnd(event) : 0;

    int32_t result = 0;
    if (GameTimer)
        GameTimer->HandleEvent(event);
    if (GameSession)
        GameSession->HandleEvent(event);
    if (GameServer)
        GameServer->HandleEvent(event);
    if (DirectPlaySession && DirectPlaySession->HandleEvent(event) == 3) {
        ended = true;
        return 3;
    }
    if (GameSession && GameSession->gameStarted) {
        if (WorldMap)
            WorldMap->HandleEvent(event);
        GlobalData.HandleEvent(event);
        result = BroadcastScreens.windowManager ? BroadcastScreens.windowManager(event) : 0;
        // A window is this machine's alone: its answer to the clock leaves the countries their hour.
        if (result == 0 || IsWorldClockEvent(event->GetType())) {
            const int32_t countries = CountryList.BroadcastEvent(event);
            result = result != 0 ? result : countries;
        }
    }
    if (event->GetType() == _CKVEVT_START_GAME_TIMER_ && GameTimer && GameTimer->timerEventId.load() != 0) {
        if (GameSession)
            GameSession->holdClock = 0;
        GameTimer->Resume();
        ended = true;
        return 3;
    }
    return result;
}
// Events routed inside another event's handling; 0 between events.
int32_t RouteDepth = 0;

}  // namespace

namespace {
bool InNetworkGame()
{
    return DirectPlaySession && DirectPlaySession->isOpen && GameSession && GameSession->gameStarted;
}
// The game's start is carried out before the session counts the game as started.
bool InNetworkGameOrItsStart(const CKVEvent& event)
{
    return event.GetType() == _CKVEVT_GAME_STARTED_ ? DirectPlaySession && DirectPlaySession->isOpen : InNetworkGame();
}

// The hour's steps (see HourStep in EventPosting.h).
// On unless QV_NET_HOST_AT_ONCE=0, which only serves to compare with the older order.
bool AtOnceFromEnvironment()
{
    const char* value = std::getenv("QV_NET_HOST_AT_ONCE");
    return !(value && value[0] == '0' && value[1] == 0);
}
uint32_t StepCount = 0;
bool StepsCounted = false;
// The host: from an hour's date event until the frame's messages went out, what it sends carries
// the step it was carried out at.
bool HostMarksOpen = false;
// Events carried out inside one that only the host (its servers, the computer) or only one machine
// handles: what they route is not a step, except what the host sends and a client takes from it.
int32_t OneMachineDepth = 0;

// The computer's objects, the game servers (a client leaves its requests to the host's), the
// time server (pings, the clock) and the battles' phases (the host's alone) are not the world both
// machines share.
bool HandledOnOneMachine(const CKVEvent& event)
{
    if (event.GetType() == _CKVEVT_COMBAT_PHASE_ || event.GetType() == _CKVEVT_AI_TICK_)
        return true;
    const CObjectId receiver = event.GetReceiver();
    if (receiver.kind == kKindGameServer || receiver.kind == kKindTimeServer || receiver.kind == kKindSessionRemoved)
        return true;
    if (receiver.kind >= kKindDynamicBase && receiver.kind < kKindUnregistered && !FindDynamicObject(receiver))
        if (const CRegisteredReceiver* registered = FindRegisteredObject(receiver))
            return registered->IsTransient();
    return false;
}

// Around the carrying out of an event: whether it is a step, and what it routes in turn.
class CStepScope {
public:
    explicit CStepScope(const CKVEvent& event) : savedDepth(OneMachineDepth)
    {
        if (!HostCarriesOutAtOnce || !InNetworkGameOrItsStart(event))
            return;
        const bool host = DirectPlaySession->isHost;
        if (OpensHostMarks(event) && (host ? event.network != 0 : event.hostMarkKind == kHostMarkHour)) {
            StepCount = 0;
            StepsCounted = true;
            OneMachineDepth = 0;
            return;
        }
        // The host's own copy of what it sent outside an hour: a client carried it out then.
        if (event.hostMarkKind == kHostMarkDeferred) {
            ++OneMachineDepth;
            return;
        }
        // What the host sends and what a client takes from it: the same on every machine, and so
        // is what it routes in turn, wherever it was carried out.
        if ((host && event.network) || event.hostMarkKind != kHostMarkNone) {
            OneMachineDepth = 0;
            return;
        }
        if (HandledOnOneMachine(event)) {
            ++OneMachineDepth;
            return;
        }
        if (!StepsCounted || OneMachineDepth > 0)
            return;
        // A client first takes what the host carried out before this step.
        if (!host)
            Scheduler.RunHostMarked(nullptr);
        ++StepCount;
    }
    ~CStepScope() { OneMachineDepth = savedDepth; }
    CStepScope(const CStepScope&) = delete;
    CStepScope& operator=(const CStepScope&) = delete;

private:
    int32_t savedDepth;
};
}  // namespace

uint32_t HourStep() { return StepCount; }
CHostOnlySection::CHostOnlySection() { ++OneMachineDepth; }
CHostOnlySection::~CHostOnlySection() { --OneMachineDepth; }
void HourStepPoint()
{
    if (!StepsCounted || OneMachineDepth > 0 || !InNetworkGame())
        return;
    if (!DirectPlaySession->isHost)
        Scheduler.RunHostMarked(nullptr);
    ++StepCount;
}
bool HourStepsCounted() { return StepsCounted; }
void EndHourSteps() { StepsCounted = false; }
void EndHostHourMarks() { HostMarksOpen = false; }

bool HostCarriesOutAtOnce = AtOnceFromEnvironment();

bool OpensHostMarks(const CKVEvent& event)
{
    return event.GetType() == _CKVEVT_TIMER_DATE_ || event.GetType() == _CKVEVT_GAME_STARTED_;
}

void MarkHostForm(CKVEvent& form)
{
    if (!HostCarriesOutAtOnce || !InNetworkGameOrItsStart(form) || !DirectPlaySession->isHost)
        return;
    if (OpensHostMarks(form)) {
        form.hostMarkKind = kHostMarkHour;
        form.hostMark = 0;
        HostMarksOpen = true;
    } else if (HostMarksOpen) {
        form.hostMarkKind = kHostMarkStep;
        form.hostMark = StepCount;
    }
}

bool HostOwnBroadcastsWait()
{
    // Within an hour the host carries out its own requests at once: each carries the step a client
    // takes it at. Outside one it waits behind the host's own copies still waiting: a broadcast
    // queued by a handler goes out after what that handler sent, and a client carries it out after
    // them too; and while anything else is queued or due, as a client runs what it receives only
    // once its queue and its due events are done.
    if (HostMarksOpen)
        return false;
    if (RouteDepth == 0 && Scheduler.IsReceivedEmpty() && !Scheduler.HasDue())
        return false;
    if (!DirectPlaySession || !DirectPlaySession->isOpen || !DirectPlaySession->isHost)
        return false;
    return GameSession && GameSession->gameStarted;
}

namespace {
// Outside an hour the host of an open network game applies what it sends where a client applies
// it: after the event being handled, its follow-ups and what arrived before it. A client runs the
// host's messages in that order, so the host's own copy, rebuilt from the bytes that travel, waits
// in the same list.
bool HostDefersOwnBroadcast(const CKVEvent& event)
{
    if (!event.network || !event.local || !HostOwnBroadcastsWait())
        return false;
    const uint16_t type = event.GetType();
    // The combat server reads a battle it opens back at once, and the transport minister an army's
    // transport fields later in the same pass. Only the computer opponent reads those fields, so the
    // clients taking them in the host's send order see what the host saw.
    if (type == _CKVEVT_COMBAT_CREATE_ || type == _CKVEVT_SET_TRANSPORT_FIELDS_)
        return false;
    return type < kEventTypeCount && kEventCatalogue[type].net != EventNet::No;
}

CKVEvent* ReceivedFormOf(const CNetworkEvent& form)
{
    const uint16_t size = form.GetDataSize();
    if (size < 14 || !form.data)
        return nullptr;
    auto* copy = new uint8_t[size];
    std::memcpy(copy, form.data, size);
    CKVEvent* event = CreateEventOfClass(form.GetType(), copy, size);
    if (!event) {
        delete[] copy;
        return nullptr;
    }
    event->network = 0;
    event->local = 1;
    event->ownsData = 1;
    event->hostMarkKind = kHostMarkDeferred;
    return event;
}
}  // namespace

uint64_t RoutedEventCount = 0;
CBroadcastScreens BroadcastScreens;
void (*RouteObserver)(const CKVEvent& event) = nullptr;

int32_t CKVEvent::Route()
{
    ++RoutedEventCount;
    if (RouteObserver)
        RouteObserver(*this);
    Unwatch();
    const CObjectId receiver = GetReceiver();
    if (receiver.IsNull())
        return 0;
    const uint16_t type = GetType();
    if (type == _CKVEVT_TIMER_TICK_LOOP_ && BroadcastScreens.tickLoop && !IsWorldTick(this))
        BroadcastScreens.tickLoop();
    if (network) {
        // Without an open session nothing goes out: the frame's flush would only delete the copy,
        // and the first day's orders of a hundred computer countries held 11 MB that way.
        CNetworkEvent* form = nullptr;
        if (DirectPlaySession && DirectPlaySession->isOpen) {
            // A client carried out the host's own copies sent outside an hour before this one
            // opened, and so before what the hour brings (a queued follow-up of the same handler).
            if (OpensHostMarks(*this) && HostCarriesOutAtOnce && DirectPlaySession->isHost &&
                InNetworkGameOrItsStart(*this))
                Scheduler.RunHostOwnCopies();
            form = new CNetworkEvent(*this);
            MarkHostForm(*form);
            Scheduler.AddOutgoing(form);
        }
        // The host sends it back, to be carried out where the host carries it out: the host did at
        // this point, and its copy waits among the hour's messages.
        if (ClientLeavesBroadcastToHost(*this)) {
            if (StepsCounted)
                Scheduler.RunHostMarked(this);
            return 0;
        }
        if (form && HostDefersOwnBroadcast(*this))
            if (CKVEvent* received = ReceivedFormOf(*form)) {
                Scheduler.AddReceived(received);
                return 0;
            }
    }
    if (!local)
        return 0;
    const CStepScope step(*this);
    struct DepthGuard {
        DepthGuard() { ++RouteDepth; }
        ~DepthGuard() { --RouteDepth; }
    } depth;

    int32_t result = 0;
    if (receiver == kSystemReceiverId) {
        bool ended = false;
        result = Broadcast(this, ended);
        if (ended)
            return result;
    } else if (receiver.kind >= kKindDynamicBase) {
        if (CDynamicReceiver* dynamic = FindDynamicObject(receiver)) {
            if (type == _CKVEVT_KILL_) {
                delete dynamic;
                return 3;
            }
            return DispatchToDynamic(dynamic);
        }
        if (CRegisteredReceiver* registered = FindRegisteredObject(receiver)) {
            if (type == _CKVEVT_KILL_) {
                delete registered;
                return 3;
            }
            return DispatchToRegistered(registered);
        }
        result = 0;
    } else if (receiver.kind == kKindTimeServer || receiver == EventEngineAddress) {
        result = TimeServer ? DispatchToRegistered(TimeServer) : 0;
    } else if (receiver.kind == kKindProvince || receiver.kind == kKindScriptedEvent) {
        // Scripted events are named objects whose handler is that of their registered part here.
        CRegisteredReceiver* registered = FindRegisteredObject(receiver);
        result = registered ? DispatchToRegistered(registered) : 0;
    } else {
        CEventReceiver* plain = FindPlainReceiver(receiver);
        result = plain ? DispatchToReceiver(plain) : 0;
    }

    if (type == _CKVEVT_GAME_STARTED_) {
        Scheduler.ReleaseDated();
        UpdateAllRelationFlags();
        if (IsHost()) {
            const CHostOnlySection hostOnly;
            NotifyWarsAtGameStart();
        }
    }
    return result;
}
