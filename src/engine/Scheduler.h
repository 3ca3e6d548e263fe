// The one scheduler of engine events. This share holds the input list: input events queued by the
// window procedure and the mouse poll, run once per frame in arrival order.
#pragma once
#include <cstddef>

class CKVEvent;

class CScheduler {
public:
    /** Appends an input event (the list owns it). */
    static void AddInputEvent(CKVEvent* event);
    /** Routes every queued input event in arrival order and deletes it; events queued while
     *  running wait for the next call. */
    static void RunInputEvents();
    static size_t InputEventCount();
    /** Deletes the queued input events unrouted. */
    static void DeleteInputEvents();
};
