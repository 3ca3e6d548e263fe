/*
 * Measures how long something has been shown against the raw tick count: the constructor fixes the
 * expiry once and the queries compare it with the current count, so nothing needs updating in
 * between.
 */
#include "gamescreen/overlays/InfoCountdown.h"

#include "core/TextUtilities.h"
#include "engine/GameTimer.h"

namespace {
int64_t CountdownRawTickNow() { return GameTimer ? int64_t(GameTimer->rawTicks.load()) : 0; }
}  // namespace

CInfoCountdown::CInfoCountdown(int32_t units, const char* shown)
    : CInfoElement("info-countdown"), text(shown ? NewTextCopy(shown) : nullptr),
      expiry(CountdownRawTickNow() + 70 * int64_t(units))
{
}

CInfoCountdown::~CInfoCountdown() { delete[] text; }

int32_t CInfoCountdown::HasExpired(const CKVEvent* event) const
{
    (void)event;
    return expiry <= CountdownRawTickNow() ? 1 : 0;
}

// With 139 ticks left this gives 1; with 69 left it gives 0, although HasExpired still answers 0.
int32_t CInfoCountdown::GetRemaining() const { return static_cast<int32_t>((expiry - CountdownRawTickNow()) / 70); }
