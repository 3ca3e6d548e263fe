// CKVEvent::Route: the network copy, then one receiver found by its address, or the system
// broadcast in its fixed order.
#include <cstring>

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

// The system broadcast; `ended` says the routing stops with that result.
int32_t Broadcast(CKVEvent* event, bool& ended)
{
    ended = false;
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
        if (result == 0)
            result = CountryList.BroadcastEvent(event);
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

bool HostOwnBroadcastsWait()
{
    // Outside an event it waits behind the host's own copies still waiting: a broadcast queued by a
    // handler goes out after what that handler sent, and a client carries it out after them too. It
    // waits as well while anything else is queued or due: a client runs what it receives only once
    // its queue and its due events are done, so the follow-ups a handler queued after its broadcast
    // (the hour's experience after a computer's new leader) run first there.
    if (RouteDepth == 0 && Scheduler.IsReceivedEmpty() && !Scheduler.HasDue())
        return false;
    if (!DirectPlaySession || !DirectPlaySession->isOpen || !DirectPlaySession->isHost)
        return false;
    return GameSession && GameSession->gameStarted;
}

namespace {
// The host of an open network game applies what it sends to every machine where a client applies
// it: after the event being handled, its follow-ups and what arrived before it. A client runs the
// host's messages in that order, so the host's own copy, rebuilt from the bytes that travel, waits
// in the same list; sent at once it would change the world under the rest of the host's hour.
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
    if (type == _CKVEVT_TIMER_TICK_LOOP_ && BroadcastScreens.tickLoop)
        BroadcastScreens.tickLoop();
    if (network) {
        // Without an open session nothing goes out: the frame's flush would only delete the copy,
        // and the first day's orders of a hundred computer countries held 11 MB that way.
        CNetworkEvent* form = nullptr;
        if (DirectPlaySession && DirectPlaySession->isOpen) {
            form = new CNetworkEvent(*this);
            Scheduler.AddOutgoing(form);
        }
        // The host sends it back, to be carried out where the host carries it out.
        if (ClientLeavesBroadcastToHost(*this))
            return 0;
        if (form && HostDefersOwnBroadcast(*this))
            if (CKVEvent* received = ReceivedFormOf(*form)) {
                Scheduler.AddReceived(received);
                return 0;
            }
    }
    if (!local)
        return 0;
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
        UpdateAllRelationFlags();
        if (IsHost())
            NotifyWarsAtGameStart();
    }
    return result;
}
