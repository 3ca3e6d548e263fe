#include "combat/EspionageServer.h"

int32_t CEspionageServer::HandleEvent(CKVEvent* event)
{
    (void)event;
    return 0;
}
