// Names for the numbers commands and triggers carry: which-types and resource indexes.
#pragma once
#include <cstdint>

/** The text of a which-type number (0..20); "Unknown Which Type", not looked up, for any other. */
const char* GetWhichTypeName(int32_t whichType);
/** The text of a resource index (0 oil .. 5 supplies); the empty text for any other, never null. */
const char* GetResourceName(int32_t resource);
