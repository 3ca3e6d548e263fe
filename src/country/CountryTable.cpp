#include "country/CountryTable.h"

CCountry* CountryTable[kCountryTableSize] = {};
