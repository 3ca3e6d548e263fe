// A country object taking over another country id during play: what renames the pending events.
#pragma once
#include <cstdint>

#include "core/ObjectId.h"

class CKVEvent;

/** The addresses the pending-event walk renames, from the old country to the new one. */
void SetTagChangeAddresses(const CObjectId& oldAddress, const CObjectId& newAddress);
/** The scheduler's callback: the receiver first, then the type's country id fields. */
void RetargetPendingEvent(CKVEvent* event);
/** Rows of the event types whose payload names countries; the offsets of one type (null when none). */
int32_t GetRetargetRowCount();
const uint8_t* GetRetargetOffsets(uint16_t type, int32_t& count);
