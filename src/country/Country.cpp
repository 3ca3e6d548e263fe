#include "country/Country.h"

#include "country/Diplomacy.h"

CCountry::CCountry(uint32_t countryIndex)
    : CEventReceiver(CObjectId(kKindCountry, countryIndex)), diplomacy(new CDiplomacy(countryIndex))
{
}

CCountry::~CCountry() { delete diplomacy; }
