/*
 * Carries out one spy request on the host, from the raw event to the two events that report it.
 * HandleEvent reads the request, checks that the actor may act now, lets Roll write the outcome
 * into it, sends it to the target at once and then queues the date that governs the actor's next
 * action. The outcome of the last 455 stays in the object between calls, so a 463 for the same
 * pair must come after it to repeat its result.
 */
#include "combat/EspionageServer.h"

#include "core/Log.h"
#include "country/CountryTable.h"
#include "country/Country.h"
#include "country/espionage/EspionageEvents.h"
#include "database/GlobalData.h"
#include "engine/EventPosting.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "platform/Random.h"
#include "scenario/GameSession.h"

namespace {

void DropSpyRequest(const CSpyAction& request, const char* why)
{
    LogDebug("espionage request %u from %u against %u dropped: %s\n", unsigned(request.type),
             unsigned(request.actor), unsigned(request.target), why);
}

}  // namespace

void CEspionageServer::Roll(CSpyAction& request, const CCountry& actor)
{
    const uint32_t self = actor.GetIndex();
    // A country's own 450 succeeds unseen without touching the random stream; its own 455 below
    // fails just as surely.
    if (request.target == self && request.type == 450) {
        request.success = 1;
        request.undetected = 1;
        return;
    }
    if (request.target == self && request.type == 455) {
        request.success = 0;
        request.undetected = 0;
        return;
    }
    if (request.type == 463 && request.actor == lastCounterActor && request.target == lastCounterTarget) {
        request.success = lastCounterSuccess;
        request.undetected = lastCounterUndetected;
        return;
    }
    const int32_t chance = actor.GetEspionageChance(SpyActionOf(request.type), int32_t(request.target));
    int32_t r = plat::Random();
    // With a chance of 1, a draw of 0 becomes 1 and fails, while a draw of 100 leaves remainder 0
    // and succeeds.
    if (r == 0)
        r = 1;
    const int32_t q = plat::Random();
    request.success = (r % 100) < chance ? 1 : 0;
    // The second draw gives 1 to 100: a constant of 30 leaves 31 to 100 unseen, 70 values in 100.
    // It is drawn whether or not the action succeeded.
    request.undetected = (q % 100) + 1 > int32_t(GameConstants.intelligence.integer[2]) ? 1 : 0;
    // The dialog places a successful spy unseen.
    if (request.type == 450 && request.success && request.mission == 1)
        request.undetected = 1;
}

int32_t CEspionageServer::HandleEvent(CKVEvent* event)
{
    if (!event || !IsHost())
        return 0;
    const uint16_t type = event->GetType();
    CSpyAction request;
    if (!IsSpyActionType(type) || !ReadSpyAction(*event, request))
        return 0;
    CCountry* target = GetCountry(request.target);
    CCountry* actor = GetCountry(request.actor);
    if (!target || !actor) {
        DropSpyRequest(request, "no such country");
        return 0;
    }
    // The host answers for the actor as if it were the local player.
    if (!actor->CanStartSpyAction(int32_t(SpyActionOf(type)), 0, request.target, actor)) {
        DropSpyRequest(request, "not allowed now");
        return 0;
    }
    Roll(request, *actor);
    if (type == 455) {
        lastCounterActor = request.actor;
        lastCounterTarget = request.target;
        lastCounterSuccess = request.success;
        lastCounterUndetected = request.undetected;
    } else if (type == 463) {
        // The stored roll serves one 463; a second one without a new 455 is rolled afresh.
        lastCounterActor = lastCounterTarget = 0xFFFFFFFFu;
    }
    LogDebug("espionage request %u from %u against %u relayed: success %u, undetected %u\n", unsigned(type),
             unsigned(request.actor), unsigned(request.target), unsigned(request.success),
             unsigned(request.undetected));
    SendEventNow(MakeSpyActionEvent(request, CObjectId(kKindCountry, request.target)));
    // A 463 sends no date, so it does not set the actor's next action.
    if (type == 463)
        return 0;
    const CGameDate today = Today();
    CSpyDate next;
    next.target = request.target;
    next.date = today;
    if (type == 450) {
        next.date.AddDays(MiscTruncate(GameConstants.intelligence.value[1]));
    } else if (type == 455) {
        today.Difference(next.date, CGameDate(0, 1, 0, 0));
        // Without a mission the date is kept against the actor itself, not the country named in
        // the request.
        if (!request.mission)
            next.target = request.actor;
    } else {
        next.date.AddDays(int32_t(GameConstants.intelligence.integer[0]));
    }
    QueueEventBroadcast(MakeSpyDateEvent(next, CObjectId(kKindCountry, request.actor)));
    return 0;
}
