#include "combat/DiplomacyServer.h"

int32_t CDiplomacyServer::HandleEvent(CKVEvent* event)
{
    (void)event;
    return 0;
}
