// The transport pass: fleet upkeep, courses, invasion groups, gathering, launching and aborting.
#include "ai/transport/TransportMinister.h"

void AITransportMinister::RunTransportPass() {}
