// A country's own send of a diplomatic event: it waits the diplomatic delay before it may approach
// the same country again.
#include "country/Country.h"

#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"

void CCountry::SendDiplomaticMessage(CKVEvent* event, uint32_t other)
{
    if (other < static_cast<uint32_t>(kCountryTableSize)) {
        CGameDate next = Today();
        next.AddDays(GameConstants.diplomacy.integer[0]);
        SendEventNow(new CKVEvent24F(_CKVEVT_SET_SEND_DATE_, GetId(), other, next));
    }
    SendEventNow(event);
}
