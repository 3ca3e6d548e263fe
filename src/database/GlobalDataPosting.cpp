// The game data's requests to the other players and to the scheduler.
#include "database/GlobalData.h"

void CGlobalData::SendPuppetJoin(uint32_t masterId, uint32_t puppetId, CAlliance* masterAlliance)
{
    (void)masterId;
    (void)puppetId;
    (void)masterAlliance;
}

void CGlobalData::ScheduleExecuteEvent(uint32_t eventId, uint32_t countryId, const CGameDate& date)
{
    (void)eventId;
    (void)countryId;
    (void)date;
}

void CGlobalData::CleanSchedulerOnFirstDay() {}
