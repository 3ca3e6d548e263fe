#include "combat/CountryServer.h"

int32_t CCountryServer::HandleEvent(CKVEvent* event)
{
    (void)event;
    return 0;
}
