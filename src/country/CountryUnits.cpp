// A country's units: creation, deletion and the check after a change of war and peace.
#include "country/Country.h"

int32_t CCountry::DeleteUnit(const CObjectId&, int32_t, const CObjectId&) { return 0; }
CLandUnit* CCountry::CreateLandUnit(uint32_t, const CObjectId*, CGameDate, const CObjectId*, const CObjectId*,
                                    const char*) { return nullptr; }
CNavalUnit* CCountry::CreateNavalUnit(uint32_t, const CObjectId*, CGameDate, const CObjectId*, const CObjectId*,
                                      const char*) { return nullptr; }
CAirUnit* CCountry::CreateAirUnit(uint32_t, const CObjectId*, CGameDate, const CObjectId*, const CObjectId*,
                                  const char*) { return nullptr; }
void CCountry::ResolveUnitsAfterDiplomaticChange() {}
