#include "combat/UnitServer.h"

UnitServer::UnitServer() : CEventReceiver(kUnitServerId) {}

int32_t UnitServer::HandleEvent(CKVEvent* event)
{
    (void)event;
    return 0;
}
