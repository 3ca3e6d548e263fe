#include "graphics/PatternPlayer.h"

plat::Mutex PatternPlayer::mutex;

void PatternPlayer::Tick()
{
    plat::MutexLock lock(mutex);
}
