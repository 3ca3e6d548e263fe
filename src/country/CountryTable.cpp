#include "country/CountryTable.h"

CCountry* CountryTable[kCountryTableSize] = {};
int32_t CountryControllerKind[kCountryTableSize] = {};

CCountry* GetCountry(uint32_t countryId)
{
    return countryId < static_cast<uint32_t>(kCountryTableSize) ? CountryTable[countryId] : nullptr;
}
