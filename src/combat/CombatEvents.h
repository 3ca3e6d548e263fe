// Combat events: a side's few hours of counterattack, assault, encirclement and the rest, which
// scale the losses of every hit in a land battle.
#pragma once
#include <cstdint>

#include "combat/Combat.h"

class CBlockNode;
class CStatementReader;

/** Combat event indices 0..6; 7 is none. */
enum CombatEventIndex : uint32_t {
    kCombatEventCounterattack = 0,
    kCombatEventAssault = 1,
    kCombatEventEncirclement = 2,
    kCombatEventAmbush = 3,
    kCombatEventDelay = 4,
    kCombatEventTacticalWithdrawal = 5,
    kCombatEventBreakthrough = 6,
    kCombatEventNone = 7,
};
inline constexpr uint32_t kCombatEventCount = 7;
/** The leader trait that makes an expert of event i is 24 + i. */
inline constexpr int32_t kFirstCombatEventTrait = 24;

/** Counterattack, delay and tactical withdrawal: the defender's; the rest the attacker's. */
bool IsDefenderCombatEvent(uint32_t index);
/** The localised name and description; the empty text outside 0..6. */
const char* GetCombatEventName(uint32_t index);
const char* GetCombatEventDescription(uint32_t index);
/** The keyword of the index; breakthrough for any other value. */
const char* CombatEventToToken(uint32_t index);
/** The index of a keyword id (counterattack .. breakthrough); 7 for any other. */
uint32_t CombatEventFromKeyword(int32_t keywordId);

/** A record of the event that lasts from now the whole part of combat constant 232 hours. */
CombatEventRecord* MakeCombatEventRecord(uint32_t index);

/** The event block of a saved battle: `type`, then `date`. */
CBlockNode* WriteCombatEventBlock(const CombatEventRecord& record);
/** Up to and including the closing brace: 0, or -2 after an unexpected key (reported). */
int32_t ReadCombatEventBlock(CStatementReader& reader, CombatEventRecord& record);
