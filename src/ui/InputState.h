// The widgets' view of input: an input event's fields, the mouse now and the raw clock.
#pragma once
#include <cstdint>

#include "core/Point.h"
#include "engine/KVEvent.h"

namespace ui {
// Offsets of the input event's fields (code, word, x, y); a shorter event reads zeros.
inline int32_t EventCode(const CKVEvent* e) { return e ? e->GetI32(14) : 0; }
inline int32_t EventWord(const CKVEvent* e) { return e ? e->GetI32(18) : 0; }
inline int32_t EventX(const CKVEvent* e) { return e ? e->GetI32(22) : 0; }
inline int32_t EventY(const CKVEvent* e) { return e ? e->GetI32(26) : 0; }
inline uint16_t EventType(const CKVEvent* e) { return e ? e->GetType() : 0; }

/** The mouse now (clamped to the screen). */
CPoint MouseNow();
bool LeftHeld();
bool CtrlHeld();
bool ShiftHeld();
/** The game clock's 15 ms ticks since start-up; 0 without a clock. */
int32_t RawTicksNow();
/** The hover token of the window manager: true (and taken) when there is no manager or it is set. */
bool TakeHoverToken();
}  // namespace ui
