#include "country/CountryTable.h"

#include "country/Country.h"

CCountry* CountryTable[kCountryTableSize] = {};
COwningList<CCountry> CountryList;

int32_t CountryControllerKind[kCountryTableSize] = {};

CCountry* GetCountry(uint32_t countryId)
{
    return countryId < static_cast<uint32_t>(kCountryTableSize) ? CountryTable[countryId] : nullptr;
}
