// Stand-in until the espionage automation lands.
#include "country/Country.h"

bool CCountry::RecruitSpiesAtHome() { return false; }
void CCountry::AutoSpyMission() {}
void CCountry::TrySpyMission(uint32_t, uint32_t) {}
