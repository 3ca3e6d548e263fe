/*
 * Takes a counter reading at Start and subtracts it at Stop, so Start has to come first.
 */
#include "core/Stopwatch.h"

#include "platform/CycleCounter.h"

void CStopwatch::Start() { start = plat::ReadCycleCounter(); }

uint32_t CStopwatch::Stop()
{
    elapsed = static_cast<uint32_t>(plat::ReadCycleCounter() - start);
    return elapsed;
}
