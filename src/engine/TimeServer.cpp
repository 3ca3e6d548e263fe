#include "engine/TimeServer.h"

#include "country/Country.h"
#include "database/GlobalData.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "events/EventDatabase.h"
#include "net/NetworkInterface.h"

CTimeServer* TimeServer = nullptr;
CTimeServerScreens TimeServerScreens;

namespace {
// The host always asks for one hour. The count arrives from a peer: a year's worth bounds the
// loop against a faulty message; the clock stands at its last date long before that anyway.
constexpr int32_t kMaxHoursPerDateEvent = 24 * 30 * 12;

uint32_t LocalHumanCountryId()
{
    return TimeServerScreens.localPlayerCountry ? TimeServerScreens.localPlayerCountry() : 0;
}
}  // namespace

CTimeServer::CTimeServer() : CRegisteredReceiver(TimeServerAddress) {}

int32_t CTimeServer::HandleEvent(CKVEvent* event)
{
    switch (event->GetType()) {
    case _CKVEVT_TIMER_DATE_: AdvanceClock(event); break;
    case _CKVEVT_EXECUTE_EVENT_:
        if (GlobalData.eventDatabase)
            GlobalData.eventDatabase->HandleEvent(event);
        break;
    case _CKVEVT_WE_HAVE_A_WINNER_: AnnounceWinner(event); break;
    case _CKVEVT_PING_:
        if (NetworkInterface)
            NetResetLag(event->GetU32(14));
        break;
    default: break;
    }
    return 0;
}

void CTimeServer::AdvanceClock(CKVEvent* event)
{
    const int32_t count = event->GetI32(14);
    const uint32_t random = event->GetU32(18);
    if (count <= 0)
        return;
    const int32_t hours = count > kMaxHoursPerDateEvent ? kMaxHoursPerDateEvent : count;
    for (int32_t i = 0; i < hours; ++i) {
        // The last hour's tick, at its date: the frames' ticks write nothing into the world.
        RouteWorldTick();
        if (GameTimer)
            GameTimer->AdvanceHours(1);
        // Every hour of the run carries the whole count and the same number.
        auto* hour = new CCatalogueEvent(_CKVEVT_TIMER_HOUR_, kSystemReceiverId);
        hour->SetI32(14, count);
        hour->SetU32(18, random);
        hour->network = 0;
        hour->local = 1;
        RouteEventNow(hour);
    }
}

void CTimeServer::AnnounceWinner(CKVEvent* event)
{
    winnerCountry = event->GetU32(14);
    endKind = event->GetU32(18);
    winnerAnnounced = 1;
    const CObjectId endObject = event->GetId(22);
    GlobalData.winner = endObject;
    if (endObject.IsNull()) {
        if (GameTimer)
            GameTimer->running = false;
        if (TimeServerScreens.showEndOfGame)
            TimeServerScreens.showEndOfGame(LocalHumanCountryId(), winnerCountry);
        return;
    }
    auto* winner = new CKVEvent18B(_CKVEVT_GAME_WINNER_, kSystemReceiverId);
    winner->SetU32(14, LocalHumanCountryId());
    winner->network = 0;
    winner->local = 1;
    QueueEvent(winner);
}
