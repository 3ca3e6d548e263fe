#include "country/CountryTags.h"

#include <string>

#include "platform/CodePage.h"

namespace {
char Tags[kCountryTagSlots][4];
}  // namespace

uint32_t GetCountryIdByTag(const char* tag)
{
    if (!tag || !*tag)
        return 0;
    const std::string wanted(tag);
    for (uint32_t id = 0; id < uint32_t(kCountryTagSlots); ++id)
        if (Tags[id][0] && plat::Cp1252EqualNoCase(Tags[id], wanted))
            return id;
    return 0;
}

const char* GetCountryTag(uint32_t countryId)
{
    if (countryId >= uint32_t(kCountryTagSlots) || !Tags[countryId][0])
        return "MIN";
    return Tags[countryId];
}

void SetCountryTag(uint32_t countryId, const char* tag)
{
    if (countryId >= uint32_t(kCountryTagSlots))
        return;
    int n = 0;
    for (; tag && tag[n] && n < 3; ++n)
        Tags[countryId][n] = tag[n];
    Tags[countryId][n] = 0;
}

void ClearCountryTags()
{
    for (auto& tag : Tags)
        tag[0] = 0;
}
