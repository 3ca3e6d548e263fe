/*
 * Both hooks start null, so the inline wrappers give their defaults.
 */
#include "core/CountryTagHooks.h"

uint32_t (*CountryIdOfTag)(const char*) = nullptr;
const char* (*CountryTagOfId)(uint32_t) = nullptr;
