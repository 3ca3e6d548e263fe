// The one scheduler of engine events. This share holds the input list: input events queued by the
// window procedure and the mouse poll, run once per frame in arrival order.
#pragma once
#include <cstdint>
#include <deque>

class CKVEvent;

class CScheduler {
public:
    CScheduler() = default;
    ~CScheduler();
    /** Appends an input event (the list owns it). */
    void AddInputEvent(CKVEvent* event);
    /** Routes every queued input event in arrival order and deletes it. */
    void RunInputEvents();
    int32_t GetInputCount() const { return static_cast<int32_t>(input.size()); }

private:
    std::deque<CKVEvent*> input;
};

/** The one scheduler, built by a static initialiser. */
extern CScheduler Scheduler;
