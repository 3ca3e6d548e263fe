/*
 * Sets an event's network and local flags, which decide whether Route sends a copy to the other
 * machines, carries the event out here, or both. The immediate functions then call Route, and all
 * but the stamped one delete the event. The others hand it to Scheduler, dated ones after
 * stamping.
 */
#include "engine/EventPosting.h"

#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "scenario/GameSession.h"

namespace {
int32_t RouteAndDelete(CKVEvent* event)
{
    int32_t result = event->Route();
    delete event;
    return result;
}

// The host carries requests out itself; another machine only sends them to the host.
void HostOrClientFlags(CKVEvent* event)
{
    // On the host, network stays as the caller set it; QueueEventHostOrClient clears both flags
    // first.
    event->local = 0;
    if (IsHost())
        event->local = 1;
    else
        event->network = 1;
}
}  // namespace

// A result of 0 can also mean Route left the event for later, as when a host defers its own
// broadcast.
int32_t SendEventNow(CKVEvent* event)
{
    if (!event)
        return 0;
    event->network = 1;
    event->local = 1;
    return RouteAndDelete(event);
}

int32_t SendEventNowHostOrClient(CKVEvent* event)
{
    if (!event)
        return 0;
    HostOrClientFlags(event);
    return RouteAndDelete(event);
}

int32_t RouteEventNow(CKVEvent* event) { return event ? RouteAndDelete(event) : 0; }

// Returns 0 in every case: with local clear, Route stops after queueing the outgoing copy.
int32_t SendEventToNetworkNow(CKVEvent* event)
{
    if (!event)
        return 0;
    event->network = 1;
    event->local = 0;
    return RouteAndDelete(event);
}

int32_t RouteEventStampedNow(CKVEvent* event)
{
    if (!event)
        return 0;
    const CGameDate* now = GetCurrentGameDate();
    // Without a current date the stamp is a default CGameDate.
    event->SetStamp(now ? *now : CGameDate());
    return event->Route();
}

// Keeps the flags the caller set.
void QueueEvent(CKVEvent* event) { Scheduler.Add(event, true); }

void QueueEventBroadcast(CKVEvent* event)
{
    if (!event)
        return;
    event->network = 1;
    event->local = 1;
    Scheduler.Add(event, true);
}

void QueueEventHostOrClient(CKVEvent* event)
{
    if (!event)
        return;
    event->network = 0;
    event->local = 0;
    if (IsHost())
        event->local = 1;
    else
        event->network = 1;
    Scheduler.Add(event, true);
}

void ScheduleEventLocal(CKVEvent* event, const CGameDate& date)
{
    if (!event)
        return;
    event->network = 0;
    event->local = 1;
    event->SetStamp(date);
    Scheduler.Add(event, false);
}

void ScheduleEventBroadcast(CKVEvent* event, const CGameDate& date)
{
    if (!event)
        return;
    event->network = 1;
    event->local = 1;
    event->SetStamp(date);
    Scheduler.Add(event, false);
}

void ScheduleEventHostOrClient(CKVEvent* event, const CGameDate& date)
{
    if (!event)
        return;
    HostOrClientFlags(event);
    event->SetStamp(date);
    Scheduler.Add(event, false);
}
