// The game data's requests to the other players and to the scheduler.
#include "core/ObjectRegistry.h"
#include "country/diplomacy/Alliance.h"
#include "database/GlobalData.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/Scheduler.h"
#include "platform/Random.h"

// Puts the puppet into the master's alliance. Without an alliance, an id is drawn here and shared
// by both events: the create event goes out first, then the join that names the same id.
void CGlobalData::SendPuppetJoin(uint32_t masterId, uint32_t puppetId, CAlliance* masterAlliance)
{
    const CObjectId master(kKindCountry, masterId);
    CObjectId allianceId;
    if (!masterAlliance) {
        allianceId = NewDynamicId();
        const CGameDate* now = GetCurrentGameDate();
        SendEventNow(new CKVEvent42B(_CKVEVT_CREATE_ALLIANCE_, master, now ? *now : CGameDate(), allianceId,
                                     masterId, 0, 0));
    } else {
        allianceId = masterAlliance->GetId();
    }
    auto* join = new CKVEvent30(_CKVEVT_EXEC_JOIN_ALLIANCE_, master);
    join->SetCountryAt14(masterId);
    join->SetIdAt18(allianceId);
    join->SetCountryAt24(puppetId);
    SendEventNow(join);
}

// Packs the event and the country into a request that waits in the scheduler until the date. The
// random value is drawn now, when the request is made, and travels with it, so it is already
// settled when the date arrives.
void CGlobalData::ScheduleExecuteEvent(uint32_t eventId, uint32_t countryId, const CGameDate& date)
{
    auto* request = new CKVEvent30B(_CKVEVT_EXECUTE_EVENT_, EventEngineAddress);
    request->SetId(14, CObjectId(kKindScriptedEvent, eventId));
    request->SetId(20, CObjectId(kKindCountry, countryId));
    request->SetU32(26, static_cast<uint32_t>(plat::Random()));
    ScheduleEventLocal(request, date);
}

void CGlobalData::CleanSchedulerOnFirstDay() { Scheduler.Clean(); }
