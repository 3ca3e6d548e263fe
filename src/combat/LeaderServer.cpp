#include "combat/LeaderServer.h"

CLeaderServer::CLeaderServer() : CRegisteredReceiver(kLeaderServerId) {}

int32_t CLeaderServer::HandleEvent(CKVEvent* event)
{
    (void)event;
    return 0;
}
