#include "graphics/PatternPlayer.h"

#include "engine/GameTimer.h"

plat::Mutex PatternPlayer::mutex;

namespace {
// The tick thread steps the sound patterns.
const bool kPatternPlayerHooked = [] {
    ClockHooks.tickThreadStep = PatternPlayer::Tick;
    return true;
}();
}  // namespace

void PatternPlayer::Tick()
{
    plat::MutexLock lock(mutex);
}
