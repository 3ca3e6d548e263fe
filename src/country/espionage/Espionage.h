// Espionage switches read by the chance and the intelligence level.
#pragma once
#include <cstdint>

#include "core/CheatSwitches.h"

/** The console's "acceptall": every espionage chance is 100 while it is set. */
inline uint8_t& EspionageAcceptAll = cheatAcceptAll;
