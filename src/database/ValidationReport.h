// The report on the loaded world that each game start writes to savedebug.txt.
#pragma once
#include <cstdint>

/** Writes the sections the debug level asks for; a positive error count is shown once, then reset. */
void ValidationReport();
/** The climate a latitude suggests: 1 polar .. 7 tropical (4 and 8 are never suggested). */
int32_t SuggestedClimateForLatitude(double latitude);
