// A scripted event of an events file (object kind 7, in the static registry).
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "core/RegisteredReceiver.h"
#include "core/GameDate.h"

class CEventAction;

class CScriptedEvent : public CRegisteredReceiver {
public:
    CScriptedEvent() = default;

    uint32_t GetNumber() const { return id.id; }

    CGameDate date;
    /** Days over which an event already due is spread at game start; 0 or less: one day. */
    int32_t offset = 0;
    uint32_t country = 0;             // 0 when the event has no single country
    CLinkedList<uint32_t> countries;  // used when there is no single country

    // Decisions and dated events
    ~CScriptedEvent() override;
    /** The last date: the deathdate when it lies after the date, else the date plus the offset in days. */
    CGameDate GetDate() const;
    /** Bounded copy (kScriptedEventNameSize - 1 bytes). */
    void SetName(const char* text);
    /** Whether the decision is offered to the country now; a done event never is. Its window and
     *  trigger come with the trigger evaluation: until then an event not done is offered. */
    virtual bool IsDecisionOffered(uint32_t countryId) const;
    /** Whether the country may take it now; until the triggers and action checks exist, yes. */
    virtual bool IsDecisionTakeable(uint32_t countryId) const;
    static constexpr int kScriptedEventNameSize = 128;
    char name[kScriptedEventNameSize] = {};
    /** Set when the event has a decision block and the decisions switch is on. */
    uint8_t decision = 0;
    /** 0 not offered, 1 offered but not takeable, 2 takeable; written by the validation. */
    uint32_t decision_state = 0;
    /** Set once a non-persistent, non-random event has happened. */
    uint8_t done = 0;
    CGameDate deathdate;
    uint8_t invention = 0;
    uint8_t random = 0;
    /** Owned, in file order. */
    CLinkedList<CEventAction*> actions;
};
