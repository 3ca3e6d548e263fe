// Espionage switches read by the chance and the intelligence level.
#pragma once
#include <cstdint>

/** The console's "acceptall": every espionage chance is 100 while it is set. */
extern uint8_t EspionageAcceptAll;
