// The events of the running game; created by each game start, deleted at its end.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/LinkedList.h"
#include "core/ObjectId.h"
#include "engine/EventClasses.h"
#include "events/ScriptedEvent.h"


/** When an event last happened: its value plus the day counter is the days since then. */
struct EventDateRecord {
    int32_t eventId = 0;
    int32_t value = 0;
};

/** Types 160 (a check request, or an offer with the sender's draw) and 132 (the chosen action):
 *  {scripted event, country, value} after the header. */
class CKVEventExecution : public CKVEvent30B {
public:
    CKVEventExecution(uint16_t type, const CObjectId& receiver) : CKVEvent30B(type, receiver) {}
    CObjectId GetEvent() const { return GetId(14); }
    CObjectId GetCountry() const { return GetId(20); }
    uint32_t GetValue() const { return GetU32(26); }
    void Set(const CObjectId& event, const CObjectId& country, uint32_t value)
    {
        SetId(14, event);
        SetId(20, country);
        SetU32(26, value);
    }
};

/** Longest events file path kept, with its terminator. */
inline constexpr int kEventFilePathSize = 256;

class CEventDatabase {
public:
    CEventDatabase() = default;
    virtual ~CEventDatabase();
    CEventDatabase(const CEventDatabase&) = delete;
    CEventDatabase& operator=(const CEventDatabase&) = delete;

    /** `_CKVEVT_EXECUTE_EVENT_` addressed to (2,7): `FireEvent`; anything else 0. */
    int32_t HandleEvent(CKVEvent* event);
    /** The host's check of a request: offers the event, schedules it again, or drops it; 3. */
    int32_t FireEvent(CKVEvent* event);
    /** The host's next random event for a country a human plays, after a random delay. */
    void ScheduleRandomEvent(uint32_t countryId);
    /** The host's daily draw of an invention event for the country. */
    void TryInventionEvent(uint32_t countryId);
    /** The console's "event": offers the event to the country at once, whatever its state. */
    void FireEventFromConsole(uint32_t countryId, uint32_t eventId);
    /** The event of that number, or null. */
    CScriptedEvent* FindEvent(uint32_t number) const;
    /** Reads an events file (and the files it includes) and remembers its name (cut to
     *  kEventFilePathSize - 1 bytes). */
    void Parse(const char* path);
    /** Files a freshly read event: its table, the decisions, or its first dated checks. */
    void AddEvent(CScriptedEvent* event);
    /** A firing: slept when already done, fired, and its day when it keeps one. */
    void MarkEventFired(CScriptedEvent* event);
    /** Fired and not slept. */
    bool HasOccurred(int32_t eventId) const;
    /** The first firing day of the id lies at least that many days back. */
    bool HasOccurredDaysAgo(int32_t eventId, int32_t days) const;
    /** Frees the date records. */
    void ClearDates();
    CLinkedList<CObjectId>& GetSleptList() { return sleptEvents; }
    CLinkedList<CObjectId>& GetFiredList() { return history; }

    /** Owned, in reading order. */
    CLinkedList<CScriptedEvent*> events;
    /** Addresses (7, id) of the random and the invention events; they grow as needed. */
    std::vector<CObjectId> randomEvents;
    std::vector<CObjectId> inventionEvents;
    /** Event ids (kind 7) of the events that happened, and of those put to sleep. */
    CLinkedList<CObjectId> history;
    CLinkedList<CObjectId> sleptEvents;
    /** Owned, in file order; one event may have several. */
    CLinkedList<EventDateRecord*> dates;
    /** Owned copies of the paths given to Parse, in order. */
    CLinkedList<char*> parsedFiles;
    /** Requests the host checked so far and the last one. */
    uint32_t requestsTaken = 0;
    uint32_t lastEvent = 0;
    uint32_t lastCountry = 0;

    // Decisions
    /** Every event whose decision flag is set, in file order (not owned). */
    CLinkedList<CScriptedEvent*> decisionSource;
    /** The event's id is among those that happened. */
    bool HasFired(uint32_t number) const;

private:
    /** The offer of the event to every machine, with a fresh draw. */
    void SendOffer(CScriptedEvent* event, const CObjectId& country);
    void ParseFile(const char* name);
    /** The files being read, outermost first: an include of one of them would never end. */
    std::vector<std::string> reading_;
};

/** A name an events file may give: relative, without "..". */
bool IsSafeEventsFileName(const char* name);
