/*
 * Answers a country's influence chance on a target index: 100 for a computer-controlled target
 * while EspionageAcceptAll is set, otherwise 0.
 */
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/Espionage.h"

// placeholder until CCountry::GetInfluenceChance lands
int32_t CCountry::GetInfluenceChance(int32_t target) const
{
    if (target < 0 || target >= kCountryTableSize || !GetCountry(uint32_t(target)))
        return 0;
    if (EspionageAcceptAll && CountryControllerKind[target] == kControllerComputer)
        return 100;
    return 0;
}
