#include "combat/CombatServer.h"

CCombatServer::CCombatServer() : CEventReceiver(kCombatServerId) {}

int32_t CCombatServer::HandleEvent(CKVEvent* event)
{
    (void)event;
    return 0;
}
