/*
 * Sets up a treaty by giving it an id and then its defaults, with an expiry counted from the
 * current game date.
 */
#include "country/Treaty.h"

#include "core/ObjectRegistry.h"
#include "engine/GameTimer.h"

CTreaty::CTreaty(int32_t treatyType)
{
    AssignNewId();
    Init(treatyType);
}

void CTreaty::Init(int32_t treatyType)
{
    countries[0] = countries[1] = 0;
    type = treatyType;
    const CGameDate* now = GetCurrentGameDate();
    start_date = now ? *now : CGameDate();
    expiry = start_date;
    // A peace runs 18 months: begun in January 1936, it expires in July 1937.
    if (treatyType == kTreatyPeace) {
        expiry.AddYears(1);
        expiry.AddMonths(6);
    } else if (treatyType == kTreatyNonAggression) {
        expiry.AddYears(2);
    } else {
        expiry.AddYears(100);
    }
    for (float& amount : goods)
        amount = 0.0f;
    value = 1.0f;
    marks[0] = marks[1] = 1;
}
