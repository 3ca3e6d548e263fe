// The events of the running game; created by each game start, deleted at its end.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "core/ObjectId.h"
#include "events/ScriptedEvent.h"

class CKVEvent;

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

    /**
     * `_CKVEVT_EXECUTE_EVENT_` addressed to (2,7): takes the request for the scripted event and
     * country that the payload names (1). Any other type or address, or an event the store does
     * not hold: nothing (0).
     */
    int32_t ExecuteRequest(CKVEvent* event);
    /** The event of that number, or null. */
    CScriptedEvent* FindEvent(uint32_t number) const;

    /** Owned, in reading order. */
    CLinkedList<CScriptedEvent*> events;
    /** Requests taken so far and the last one; firing them is the event engine's. */
    uint32_t requestsTaken = 0;
    uint32_t lastEvent = 0;
    uint32_t lastCountry = 0;
};
