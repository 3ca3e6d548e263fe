// A scripted event of an events file (object kind 7, in the static registry).
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "core/RegisteredReceiver.h"
#include "core/GameDate.h"

class CScriptedEvent : public CRegisteredReceiver {
public:
    CScriptedEvent() = default;

    uint32_t GetNumber() const { return id.id; }

    CGameDate date;
    /** Days over which an event already due is spread at game start; 0 or less: one day. */
    int32_t offset = 0;
    uint32_t country = 0;             // 0 when the event has no single country
    CLinkedList<uint32_t> countries;  // used when there is no single country
};
