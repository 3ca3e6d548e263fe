/*
 * Defines the table zero-filled, so no nation is replaced by default.
 */
#include "scenario/NationReplacementTable.h"

uint32_t NationReplacementTable[344] = {};
