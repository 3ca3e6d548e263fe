// The sound-pattern player; the timer thread steps it every tick under its own mutex.
#pragma once
#include "platform/Thread.h"

class PatternPlayer {
public:
    /** Safe to call from the timer thread. */
    static void Tick();

    static plat::Mutex mutex;
};
