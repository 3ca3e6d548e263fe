// A scripted event of an events file (object kind 7, in the static registry): texts, picture, the
// countries it concerns, its dates, trigger and actions; a decision when its decision block is read.
#pragma once
#include <cstdint>

#include "core/GameDate.h"
#include "core/LinkedList.h"
#include "core/RegisteredReceiver.h"
#include "events/Trigger.h"

class CCountry;
class CEventAction;
class CStatementReader;

inline constexpr int kEventTextSize = 256;
inline constexpr int kEventDescSize = 4096;

class CScriptedEvent : public CRegisteredReceiver {
public:
    CScriptedEvent() = default;
    ~CScriptedEvent() override;

    uint32_t GetNumber() const { return id.id; }

    /** Reads the event block whose opening brace was read; 0 at its closing brace (or the end of the
     *  file), -2 after a key it does not know. */
    int32_t LoadFromScript(CStatementReader& reader);
    using CRegisteredReceiver::SetId;
    /** Registers the event at (7, id). */
    void SetId(uint32_t number);
    /** The last day it can fire: the deathdate when after the effective date, else the effective
     *  date plus the offset in days. */
    CGameDate GetDate() const;
    /** Today is strictly before the deathdate (false without one). */
    bool IsBeforeDeathdate() const;
    /** The owner of the event's province; null outside the map. */
    CCountry* GetProvinceOwner() const;
    CEventAction* GetAction(uint32_t index) const;
    /** The action's name, or the text of "OK" when it has none. */
    const char* GetActionName(uint32_t index) const;
    /** Some action ends the game. */
    bool HasEndgameCommand() const;
    /** Bounded copy (kEventTextSize - 1 bytes). */
    void SetName(const char* text);

    /** Whether the decision is offered to the country now; a done event never is. Its window and
     *  trigger come with the decisions window: until then an event not done is offered. */
    virtual bool IsDecisionOffered(uint32_t countryId) const;
    /** Whether the country may take it now; until the decisions window exists, yes. */
    virtual bool IsDecisionTakeable(uint32_t countryId) const;

    CCountry* currentCountry = nullptr;
    char desc[kEventDescSize] = {};
    char name[kEventTextSize] = {};
    char picture[kEventTextSize] = "events_empty";
    int32_t province = -1;
    int32_t style = 0;
    uint8_t pending = 0;
    /** Set once a non-persistent, non-random event has happened. */
    uint8_t done = 0;
    uint8_t persistent = 0;
    uint8_t invention = 0;
    uint8_t random = 0;
    CGameDate date;
    CGameDate effectiveDate;
    CGameDate deathdate;
    /** Days: the spread of the start date and the retry interval. */
    int32_t offset = 0;
    uint32_t country = 0;  // 0 when the event has no single country
    CTriggerAnd trigger;
    uint8_t computerOnly = 0;
    /** Owned, in file order. */
    CLinkedList<CEventAction*> actions;
    uint8_t save_date = 0;
    uint8_t one_action = 0;
    CTriggerAnd decisionCondition;
    CTriggerAnd decisionTrigger;
    char decision_desc[kEventDescSize] = {};
    char decision_picture[kEventTextSize] = "decisions_empty";
    /** Set when the event has a decision block and the decisions switch is on. */
    uint8_t decision = 0;
    uint8_t hasDecisionTrigger = 0;
    /** 0 not offered, 1 offered but not takeable, 2 takeable; written by the decisions list. */
    uint32_t decision_state = 0;
    CLinkedList<uint32_t> countries;  // used when there is no single country
    uint8_t all = 0;

private:
    void CheckAfterBlock(CStatementReader& reader, bool hadDate, bool hadOffset, bool hadDeathdate);
};

/** The decisions switch: mod 15 of db\misc.txt equals 1. */
bool DecisionsSwitch();
