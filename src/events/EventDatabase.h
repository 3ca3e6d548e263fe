// The events of the running game; created by each game start, deleted at its end.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "core/ObjectId.h"
#include "events/ScriptedEvent.h"

class CKVEvent;

/** When an event last happened: its value plus the day counter is the days since then. */
struct EventDateRecord {
    int32_t eventId = 0;
    int32_t value = 0;
};

/** Longest events file path kept, with its terminator. */
inline constexpr int kEventFilePathSize = 256;

class CEventDatabase {
public:
    CEventDatabase() = default;
    ~CEventDatabase();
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
    /** Parses an events file and remembers its path (cut to kEventFilePathSize - 1 bytes). */
    void Parse(const char* path);
    /** Frees the date records. */
    void ClearDates();

    /** Owned, in reading order. */
    CLinkedList<CScriptedEvent*> events;
    /** Event ids (kind 7) of the events that happened, and of those put to sleep. */
    CLinkedList<CObjectId> history;
    CLinkedList<CObjectId> sleptEvents;
    /** Owned, in file order; one event may have several. */
    CLinkedList<EventDateRecord*> dates;
    /** Owned copies of the paths given to Parse, in order. */
    CLinkedList<char*> parsedFiles;
    /** Requests taken so far and the last one; firing them is the event engine's. */
    uint32_t requestsTaken = 0;
    uint32_t lastEvent = 0;
    uint32_t lastCountry = 0;

    // Decisions
    /** Every event whose decision flag is set, in file order (not owned). */
    CLinkedList<CScriptedEvent*> decisionSource;
    /** The event's id is among those that happened. */
    bool HasFired(uint32_t number) const;
};
