// Stand-in until the leader automation lands.
#include "country/Country.h"

void CCountry::RollLeaderDeaths() {}
void CCountry::AutoAssignLeaders() {}
void CCountry::AutoPromoteLeaders() {}
