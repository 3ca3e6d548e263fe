#include "country/CountryTable.h"

#include "country/Country.h"

CCountry* CountryTable[kCountryTableSize] = {};
COwningList<CCountry> CountryList;
