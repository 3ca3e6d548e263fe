#include "net/DirectPlaySession.h"

CDirectPlaySession* DirectPlaySession = nullptr;

int32_t CDirectPlaySession::HandleEvent(CKVEvent* event)
{
    (void)event;
    return 0;
}

// No transport is attached yet: what would go out is dropped, as a failed send is.
bool CDirectPlaySession::SendToAll(uint16_t, const uint8_t*) { return false; }

bool CDirectPlaySession::SendToPlayer(uint16_t, const uint8_t*, uint32_t) { return false; }
