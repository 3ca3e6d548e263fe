// Posting engine events: each function sets the network and local flags in a fixed way, then
// routes the event at once (and deletes it) or hands it to the scheduler.
#pragma once
#include <cstdint>

#include "core/GameDate.h"

class CKVEvent;

int32_t SendEventNow(CKVEvent* event);
/** Outside a game hour the host of an open network game carries out its own broadcasts sent now
 *  only after the event being handled (as a client does what it receives): an object it asks for is
 *  not there yet to be read back. Within an hour they take effect at once. */
bool HostOwnBroadcastsWait();

/**
 * Whether the host of a network game carries out its own requests within an hour at once and marks
 * them with their steps (below), rather than after the event being handled. On: the computer reads
 * back at once what it asked for, as on one machine. QV_NET_HOST_AT_ONCE=0 in the environment at
 * start-up turns it off, on every machine of the game, to compare with that older order.
 */
extern bool HostCarriesOutAtOnce;

inline constexpr uint8_t kHostMarkNone = 0;
inline constexpr uint8_t kHostMarkStep = 1;
inline constexpr uint8_t kHostMarkHour = 2;
/** Never travels: the host's own copy of a broadcast it carries out after the event being handled. */
inline constexpr uint8_t kHostMarkDeferred = 3;
/** An hour's date event from the host announces at most this many step-marked messages. */
inline constexpr uint32_t kMaxHostMarkedPerHour = 1u << 22;

/**
 * The steps of a network game's hour: the events both machines carry out alike (the world's own,
 * not the host's servers', the computer's or what the host sends), counted from the hour's date
 * event on. The host carries out its own broadcasts at once and marks each with the step it stands
 * at; a client carries each out when its own count reaches that step (HourStepReached), so both
 * machines take the host's requests at the same point of the same hour.
 */
uint32_t HourStep();
/** A step of the hour's own work that every machine takes alike (a country's or a unit's hour): a
 *  client first carries out what the host carried out before it. */
void HourStepPoint();
/** Whether the hour's steps are being counted on this machine. */
bool HourStepsCounted();
/** The host: the hour's events ran out (the outermost scheduler run ended). A client: it carried
 *  out every message of the hour. Counting stops until the next date event. */
void EndHourSteps();
/** The host: the frame's messages went out; what it sends from now on is not in the hour. */
void EndHostHourMarks();
/** The host, in a running network game: an hour's date event opens the hour's marks; within them
 *  each message it carries out itself carries the step it stands at. */
void MarkHostForm(CKVEvent& form);
/** The events that open the host's marks: an hour's date event and the game's start. */
bool OpensHostMarks(const CKVEvent& event);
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
