// An invasion's launch: stacks of three, landing provinces, loading, the escort and the airdrop.
#include "ai/transport/TransportMinister.h"

void AITransportMinister::LaunchInvasion(InvasionGroup&) {}
