/*
 * Decides when a short-lived overlay ends: SetLifetime arms the tick expiry, and IsFinished tests
 * it beside the removal event and the deadline date.
 */
#include "gamescreen/overlays/InfoElement.h"

#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"

namespace {
int64_t OverlayGameTickNow() { return GameTimer ? int64_t(GameTimer->gameTicks.load()) : 0; }
}  // namespace

CInfoElement::CInfoElement(const char* name) : CDrawable(name) {}

void CInfoElement::SetLifetime(int32_t units)
{
    expiry_tick = static_cast<int32_t>(OverlayGameTickNow() + 70 * int64_t(units));
    untimed = 0;
}

bool CInfoElement::IsFinished(const CKVEvent* event) const
{
    // Skipped until SetLifetime clears untimed; otherwise the initial expiry_tick of 0 would
    // finish the element at once.
    if (!untimed && int64_t(expiry_tick) <= OverlayGameTickNow())
        return true;
    if (event && event->GetType() == _CKVEVT_REMOVE_PLAYER_INFO_)
        return true;
    return GameTimer && GameTimer->GetDate().IsAfter(deadline);
}
