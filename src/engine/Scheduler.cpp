#include "engine/Scheduler.h"

#include <deque>

#include "engine/KVEvent.h"

namespace {
std::deque<CKVEvent*>& InputList()
{
    static std::deque<CKVEvent*> list;
    return list;
}
}  // namespace

void CScheduler::AddInputEvent(CKVEvent* event)
{
    if (event)
        InputList().push_back(event);
}

void CScheduler::RunInputEvents()
{
    std::deque<CKVEvent*> batch;
    batch.swap(InputList());
    for (CKVEvent* event : batch) {
        event->Route();
        delete event;
    }
}

size_t CScheduler::InputEventCount() { return InputList().size(); }

void CScheduler::DeleteInputEvents()
{
    for (CKVEvent* event : InputList())
        delete event;
    InputList().clear();
}
