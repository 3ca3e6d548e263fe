/*
 * Times blocks of code and adds the results to three global tables, keyed by source line, country
 * name and unit name. An AirSampleScope starts its watch when built and books the elapsed time
 * when it ends. Scopes book whether or not a console function was called, so ConsoleStartSampling
 * just sets a new zero point.
 */
#include "ai/air/AirSamples.h"

#include <cstring>

#include "core/Log.h"
#include "country/Country.h"
#include "units/Unit.h"

std::map<int32_t, AirSample> LineSamples;
std::map<std::string, AirSample> CountrySamples;
std::map<std::string, AirSample> UnitSamples;

namespace {

void CopyName(char (&out)[1024], const char* name)
{
    // strncpy writes no terminator when the name fills the space, so the last byte is set by hand.
    std::strncpy(out, name ? name : "", sizeof(out) - 1);
    out[sizeof(out) - 1] = '\0';
}

void Add(AirSample& sample, double elapsed)
{
    sample.total += elapsed;
    sample.count += 1;
}

}  // namespace

AirSampleScope::AirSampleScope(int32_t sampleLine, const CUnit* unit) : line(sampleLine)
{
    // The names are copied now so that the destructor need not touch the unit, which may be gone
    // by then.
    const CCountry* owner = unit ? unit->GetOwner() : nullptr;
    CopyName(unit_name, unit ? unit->GetName() : "");
    CopyName(country_name, owner ? owner->GetName() : "");
    watch.Start();
}

AirSampleScope::~AirSampleScope()
{
    const double elapsed = double(watch.Stop());
    Add(LineSamples[line], elapsed);
    Add(CountrySamples[country_name], elapsed);
    Add(UnitSamples[unit_name], elapsed);
}

void ConsoleStartSampling()
{
    LineSamples.clear();
    CountrySamples.clear();
    UnitSamples.clear();
}

void ConsoleStopSampling()
{
    for (const auto& [line, s] : LineSamples)
        LogDebug("LineSample\t%d\t%d\t%.0f\n", line, s.count, s.total);
    for (const auto* table : {&CountrySamples, &UnitSamples})
        for (const auto& [name, s] : *table)
            LogDebug("CountrySample\t%s\t%d\t%.0f\n", name.c_str(), s.count, s.total);
}
