// The leaf conditions of trigger blocks.
#pragma once
#include <cstdint>

class CTrigger;

/** The condition of a division-type keyword (`infantry = 3`). */
CTrigger* CreateDivisionCountTrigger(int32_t divisionType);

/** The fixed major powers. */
bool IsFixedMajorPower(int32_t countryId);
