// Posting engine events: each function sets the network and local flags in a fixed way, then
// routes the event at once (and deletes it) or hands it to the scheduler.
#pragma once
#include <cstdint>

#include "core/GameDate.h"

class CKVEvent;

int32_t SendEventNow(CKVEvent* event);
/** The host of an open network game carries out its own broadcasts sent now only after the event
 *  being handled: an object it asks for is not there yet to be read back. */
bool HostOwnBroadcastsWait();
int32_t SendEventNowHostOrClient(CKVEvent* event);
int32_t RouteEventNow(CKVEvent* event);
int32_t SendEventToNetworkNow(CKVEvent* event);
/** Stamps with the clock's current date and routes; the event is not deleted. */
int32_t RouteEventStampedNow(CKVEvent* event);
void QueueEvent(CKVEvent* event);
void QueueEventBroadcast(CKVEvent* event);
void QueueEventHostOrClient(CKVEvent* event);
void ScheduleEventLocal(CKVEvent* event, const CGameDate& date);
void ScheduleEventBroadcast(CKVEvent* event, const CGameDate& date);
void ScheduleEventHostOrClient(CKVEvent* event, const CGameDate& date);
