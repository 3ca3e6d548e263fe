// The periodic timer behind the game clock: a thread that calls back every period, sleeping to
// absolute deadlines so that the ticks do not drift; and a virtual clock for tests, in which time
// only moves when the test steps it.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

#include "platform/Thread.h"

namespace plat {

class Timer {
public:
    using Callback = std::function<void()>;

    virtual ~Timer() = default;
    /** Calls back every periodMs milliseconds from now on; false when it cannot start. */
    virtual bool Start(uint32_t periodMs, Callback callback) = 0;
    /** After Stop returns no callback runs and none is running. */
    virtual void Stop() = 0;
    virtual bool IsRunning() const = 0;
};

/** Real time: a thread of its own. */
class ThreadTimer : public Timer {
public:
    ~ThreadTimer() override { Stop(); }
    bool Start(uint32_t periodMs, Callback callback) override;
    void Stop() override;
    bool IsRunning() const override { return running.load(); }

private:
    void Run(uint32_t periodMs);

    Thread thread;
    Callback cb;
    std::mutex m;
    std::condition_variable wake;
    bool stopRequested = false;
    std::atomic<bool> running{false};
};

/** Virtual time: AdvanceVirtualTime steps every started virtual timer exactly. */
class VirtualTimer : public Timer {
public:
    ~VirtualTimer() override;
    bool Start(uint32_t periodMs, Callback callback) override;
    void Stop() override;
    bool IsRunning() const override { return running; }

    /** Runs the callbacks due in the next ms milliseconds on the calling thread. */
    void Advance(uint64_t ms);

private:
    Callback cb;
    uint32_t period = 0;
    uint64_t elapsed = 0;  // since the last callback
    bool running = false;
};

/** Makes CreateTimer hand out virtual timers (tests), or real ones again. */
void UseVirtualTimers(bool on);
/** A new timer of the current kind, owned by the caller. */
Timer* CreateTimer();
/** Steps every started virtual timer by ms milliseconds: 150 ms at 15 ms give exactly 10 ticks. */
void AdvanceVirtualTime(uint64_t ms);

}  // namespace plat
