#include "engine/Scheduler.h"

#include "engine/KVEvent.h"

CScheduler Scheduler;

CScheduler::~CScheduler()
{
    for (CKVEvent* event : input)
        delete event;
}

void CScheduler::AddInputEvent(CKVEvent* event)
{
    if (event)
        input.push_back(event);
}

void CScheduler::RunInputEvents()
{
    // Events added by a handler during the walk are run in the same call.
    while (!input.empty()) {
        CKVEvent* event = input.front();
        input.pop_front();
        event->Route();
        delete event;
    }
}
