// The espionage request and result events (450..463) and the next-date event 460, read and
// written field by field.
#pragma once
#include <cstdint>

#include "core/GameDate.h"
#include "core/ObjectId.h"

class CKVEvent;

inline constexpr uint16_t kSpyEventFirst = 450;
inline constexpr uint16_t kSpyEventPartisans = 453;
inline constexpr uint16_t kSpyEventCounter = 455;
inline constexpr uint16_t kSpyEventDate = 460;
inline constexpr uint16_t kSpyEventAssassination = 462;
inline constexpr uint16_t kSpyEventCounterCost = 463;
inline constexpr uint16_t kSpyEventLast = 463;

/** Request and result: target +14, actor +18, success +22, undetected +23, then by type the mission
 *  byte +24 (26 bytes), the area +26 (453, 30 bytes) or the government position +24 (462, 28 bytes). */
struct CSpyAction {
    uint16_t type = kSpyEventFirst;
    uint32_t target = 0;
    uint32_t actor = 0;
    uint8_t success = 0;
    uint8_t undetected = 0;
    uint8_t mission = 0;
    uint32_t area = 0;
    uint32_t position = 0;
};

/** 460: target +14, the next espionage date +18; 24..27 zero, the header date null. */
struct CSpyDate {
    uint32_t target = 0;
    CGameDate date;
};

/** 450..459 and 461..463; 460 is not an action. */
bool IsSpyActionType(uint16_t type);
/** False for another type or a block too short for its layout. */
/** The spy action (the espionage cost and chance tables' index) a request or result type stands for. */
uint32_t SpyActionOf(uint16_t type);
bool ReadSpyAction(const CKVEvent& event, CSpyAction& out);
/** A new event of the action's type and layout. */
CKVEvent* MakeSpyActionEvent(const CSpyAction& action, const CObjectId& receiver);
bool ReadSpyDate(const CKVEvent& event, CSpyDate& out);
CKVEvent* MakeSpyDateEvent(const CSpyDate& value, const CObjectId& receiver);
