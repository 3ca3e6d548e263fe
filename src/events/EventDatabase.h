// The events of the running game; created by each game start, deleted at its end.
#pragma once
#include "core/LinkedList.h"
#include "events/ScriptedEvent.h"

class CEventDatabase {
public:
    CEventDatabase() = default;
    ~CEventDatabase()
    {
        for (auto* node = events.head; node; node = node->next)
            delete node->value;
    }
    CEventDatabase(const CEventDatabase&) = delete;
    CEventDatabase& operator=(const CEventDatabase&) = delete;

    /** Owned, in reading order. */
    CLinkedList<CScriptedEvent*> events;
};
