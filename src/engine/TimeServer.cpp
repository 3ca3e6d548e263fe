#include "engine/TimeServer.h"

#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"

CTimeServer* TimeServer = nullptr;

namespace {
// The host always asks for one hour; a year's worth bounds what a faulty message can ask for.
constexpr int32_t kMaxHoursPerDateEvent = 24 * 30 * 12;
}  // namespace

CTimeServer::CTimeServer() : CRegisteredReceiver(kTimeServerId) {}

int32_t CTimeServer::HandleEvent(CKVEvent* event)
{
    if (event->GetType() != _CKVEVT_TIMER_DATE_)
        return 0;
    randomNumber = event->GetU32(18);
    int32_t hours = event->GetI32(14);
    if (hours > kMaxHoursPerDateEvent)
        hours = kMaxHoursPerDateEvent;
    for (int32_t i = 0; i < hours; ++i) {
        if (GameTimer)
            GameTimer->AdvanceHours(1);
        auto* hour = new CCatalogueEvent(_CKVEVT_TIMER_HOUR_, kSystemReceiverId);
        hour->SetU32(14, event->GetU32(14));
        hour->SetU32(18, randomNumber);
        RouteEventNow(hour);
    }
    return 0;
}
