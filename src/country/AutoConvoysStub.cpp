// Stand-in until the convoy automation lands.
#include "country/Country.h"

void CCountry::AutoSupplyConvoys() {}
void CCountry::AutoResourceConvoys() {}
void CCountry::CancelInvalidConvoys() {}
void CCountry::BalanceConvoyShips() {}
