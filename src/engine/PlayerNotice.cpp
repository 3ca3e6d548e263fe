/*
 * Hands text keys to one replaceable callback; registering null restores logging.
 */
#include "engine/PlayerNotice.h"

#include "core/Log.h"

namespace {
PlayerNoticeShower Shower = nullptr;
}  // namespace

void RegisterPlayerNoticeShower(PlayerNoticeShower shower) { Shower = shower; }

void ShowPlayerNotice(const char* key)
{
    // The shower receives a null key unchanged.
    if (Shower)
        Shower(key);
    else
        LogDebug("NOTICE: %s (no screen shows it)\n", key ? key : "");
}
