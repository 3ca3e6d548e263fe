/*
 * Drives periodic callbacks in two ways. ThreadTimer sleeps on a condition variable between
 * deadlines, so Stop can wake it early and join it. VirtualTimer has no thread: started ones sit
 * in a shared list under virtualMutex, and AdvanceVirtualTime steps them on the caller's thread.
 */
#include "platform/Timer.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace plat {

bool ThreadTimer::Start(uint32_t periodMs, Callback callback)
{
    if (running.load() || periodMs == 0 || !callback)
        return false;
    cb = std::move(callback);
    stopRequested = false;
    running = true;
    if (!thread.Start([this, periodMs] { Run(periodMs); })) {
        running = false;
        return false;
    }
    return true;
}

void ThreadTimer::Run(uint32_t periodMs)
{
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::milliseconds(periodMs);
    auto deadline = Clock::now() + period;
    std::unique_lock<std::mutex> lock(m);
    for (;;) {
        if (wake.wait_until(lock, deadline, [this] { return stopRequested; }))
            return;
        // The callback runs with the lock held, so Stop cannot return while one runs.
        cb();
        deadline += period;
        auto now = Clock::now();
        // With a 15 ms period, ticks up to 150 ms late are made up back to back; beyond that they
        // are dropped and the next comes one period from now.
        if (deadline < now - 10 * period)
            deadline = now + period;  // far behind (a suspended process): do not burst
    }
}

void ThreadTimer::Stop()
{
    {
        // Setting the flag under the lock keeps the wake-up from falling between the thread's
        // check and its sleep.
        std::lock_guard<std::mutex> lock(m);
        stopRequested = true;
    }
    wake.notify_all();
    thread.Join();
    running = false;
}

namespace {
std::mutex virtualMutex;
std::vector<VirtualTimer*> virtualTimers;
std::atomic<bool> virtualMode{false};
}  // namespace

VirtualTimer::~VirtualTimer() { Stop(); }

bool VirtualTimer::Start(uint32_t periodMs, Callback callback)
{
    if (running || periodMs == 0 || !callback)
        return false;
    cb = std::move(callback);
    period = periodMs;
    elapsed = 0;
    running = true;
    std::lock_guard<std::mutex> lock(virtualMutex);
    virtualTimers.push_back(this);
    return true;
}

void VirtualTimer::Stop()
{
    if (!running)
        return;
    running = false;
    std::lock_guard<std::mutex> lock(virtualMutex);
    virtualTimers.erase(std::remove(virtualTimers.begin(), virtualTimers.end(), this), virtualTimers.end());
}

void VirtualTimer::Advance(uint64_t ms)
{
    elapsed += ms;
    // At a period of 15, advancing 40 from zero calls back twice and carries 10 over. Testing
    // running each time lets a callback stop its own timer.
    while (running && elapsed >= period) {
        elapsed -= period;
        cb();
    }
}

void UseVirtualTimers(bool on) { virtualMode = on; }

Timer* CreateTimer()
{
    if (virtualMode)
        return new VirtualTimer;
    return new ThreadTimer;
}

void AdvanceVirtualTime(uint64_t ms)
{
    std::vector<VirtualTimer*> timers;
    {
        std::lock_guard<std::mutex> lock(virtualMutex);
        // Stepping a copy leaves virtualMutex free, since callbacks may start or stop timers,
        // which lock it.
        timers = virtualTimers;
    }
    for (VirtualTimer* t : timers)
        t->Advance(ms);
}

}  // namespace plat
