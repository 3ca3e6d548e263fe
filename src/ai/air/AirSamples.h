// Processor time spent by the hourly steps of two air plan kinds, added up by source line, owner
// country and unit name, and written to the debug log on request.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "core/Stopwatch.h"

class CUnit;

struct AirSample {
    double total = 0.0;
    int32_t count = 0;
};

extern std::map<int32_t, AirSample> LineSamples;
extern std::map<std::string, AirSample> CountrySamples;
extern std::map<std::string, AirSample> UnitSamples;

/** Times one run from its construction to its end; the run counts for its line, owner and unit. */
class AirSampleScope {
public:
    AirSampleScope(int32_t line, const CUnit* unit);
    ~AirSampleScope();
    AirSampleScope(const AirSampleScope&) = delete;
    AirSampleScope& operator=(const AirSampleScope&) = delete;

private:
    CStopwatch watch;
    int32_t line;
    char unit_name[1024];
    char country_name[1024];
};

/** Empties the three tables. */
void ConsoleStartSampling();
/** Writes every line entry, then every country and unit entry, to the debug log; keeps them. */
void ConsoleStopSampling();

/** The lines measured: the reorganize plan's and the airborne plan's hourly steps. */
inline constexpr int32_t kReorganizeSampleLine = 2009;
inline constexpr int32_t kAirborneSampleLine = 2273;
