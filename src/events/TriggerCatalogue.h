// The leaf conditions of trigger blocks.
#pragma once
#include <cstdint>

class CTrigger;

/** Where the triggers' debug lines go; the game hands down its console's at start. Null: the debug log. */
using TriggerDebugSink = void (*)(const char* line);
void SetTriggerDebugSink(TriggerDebugSink sink);

/** The condition of a division-type keyword (`infantry = 3`). */
CTrigger* CreateDivisionCountTrigger(int32_t divisionType);

/** The fixed major powers. */
bool IsFixedMajorPower(int32_t countryId);
