// A scripted event of an events file (object kind 7, in the static registry): texts, picture, the
// countries it concerns, its dates, trigger and actions; a decision when its decision block is read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/GameDate.h"
#include "core/LinkedList.h"
#include "core/RegisteredReceiver.h"
#include "events/Trigger.h"

class CCountry;
class CEventAction;
class CEventCommand;
class CKVEvent;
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

    /** 160 at the event: the offer; 132: the chosen action. 3. */
    int32_t HandleEvent(CKVEvent* event) override;
    /** The trigger holds for the current country and some action is available. */
    bool CanFire();
    /** The action's own trigger holds and one of its commands applies (or the fallback command). */
    bool IsActionAvailable(CEventAction* action);
    /** The computer's pick among the available actions; at least one must be available. */
    int32_t ChooseActionForComputer();
    /** Queues the choice for every machine, answered for the current country. */
    void PostSelection(int32_t value);
    /** Every machine's bookkeeping of an answer; the host also runs the action's commands. */
    void ApplyAction(int32_t index);
    /** Resolves the random and relative targets of every action for the current country. */
    void PrepareActions();
    void PrepareCommands(CEventAction* action);
    /** Whether the command applies for the event's country now; changes nothing. */

    /** For the current country: not done, between its date and deathdate as read, and its
     *  decision condition holds (a decision without deathdate never is). */
    virtual bool IsDecisionOpen();
    /** For the current country: its decision_trigger (else its trigger) holds and an action is
     *  available. */
    virtual bool CanTakeDecision();
    /** Empty texts of an offer that can be answered take "EVENTNAME%d" and "EVENTDESC%d". */
    void FillDefaultTexts();
    /** The decision is handed to the country: its own, one of its list, or any real one. */
    bool IsDecisionFor(uint32_t countryId) const;

    CCountry* currentCountry = nullptr;
    char desc[kEventDescSize] = {};
    char name[kEventTextSize] = {};
    char picture[kEventTextSize] = "events_empty";
    int32_t province = -1;
    int32_t style = 0;
    uint8_t pending = 0;
    /** The countries whose offers wait on an answer (0: any player's): one event of a country list
     *  may be offered to several at once. `pending` is set while any waits. */
    std::vector<uint32_t> pendingCountries;
    /** An offer waits on the country's answer (or on any player's). */
    bool IsPendingFor(uint32_t countryId) const;
    void NotePending(uint32_t countryId);
    /** The country's answer came: its offer waits no more (every offer when it had none). */
    void ClearPending(uint32_t countryId);
    /** The host's offers sent but not yet received back: in a network game they wait behind the
     *  hour's other messages, and a second offer meanwhile would take the pending slot of the first. */
    uint32_t offersInFlight = 0;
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
    CLinkedList<uint32_t> countries;  // used when there is no single country
    uint8_t all = 0;

    /** Targets already handed out by the rules that avoid repeats: {identifier, command type}. */
    struct UsedTarget {
        int32_t id;
        int32_t type;
        bool operator==(const UsedTarget&) const = default;
    };
    CLinkedList<UsedTarget> usedTargets;

private:
    void ReceiveOffer(CKVEvent* offer);
    void ReceiveSelection(CKVEvent* selection);
    void CheckAfterBlock(CStatementReader& reader, bool hadDate, bool hadOffset, bool hadDeathdate);
};

/** The last random target of any event's preparation; which = -3 reuses it. -1 at start, not saved. */
extern int32_t EventLastRandomPick;

/** Opens the event window for an offer the local player answers; set at start-up by the windows.
 *  Null or false (no screen): the player's machine answers as the computer would. */
extern bool (*EventWindowOpener)(CScriptedEvent* event);
/** The game screen's title-token substitution of a text, in place; null leaves it as it is. */
extern void (*EventTitleTokenHook)(char* text, size_t size);

/** The decisions switch: mod 15 of db\misc.txt equals 1. */
bool DecisionsSwitch();
