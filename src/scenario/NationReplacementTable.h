// The scenario set-up screen's replacements of selectable nations.
#pragma once
#include <cstdint>

/** One country id per reading position of the header's nation blocks; 0 = no replacement. */
extern uint32_t NationReplacementTable[344];
