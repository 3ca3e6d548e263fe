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
    end_date = start_date;
    if (treatyType == kTreatyPeace) {
        end_date.AddYears(1);
        end_date.AddMonths(6);
    } else if (treatyType == kTreatyNonAggression) {
        end_date.AddYears(2);
    } else {
        end_date.AddYears(100);
    }
    for (float& amount : amounts)
        amount = 0.0f;
    value = 1.0f;
    marks[0] = marks[1] = 1;
}
