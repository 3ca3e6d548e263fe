#include "net/NetworkInterface.h"

#include "net/DirectPlaySession.h"

CNetworkInterface* NetworkInterface = nullptr;

CNetworkInterface::CNetworkInterface(int32_t) {}

CNetworkInterface::~CNetworkInterface() = default;

bool NetPollReadiness() { return false; }

bool NetAddLag(uint32_t, uint32_t) { return false; }

void CNetworkInterface::DestroySession() {}

void CNetworkInterface::SendEvent(CNetworkEvent* event) { DirectPlaySession->SendEventToNetwork(event); }

void CNetworkInterface::SendToPlayer(CNetworkEvent* event, uint32_t player)
{
    DirectPlaySession->SendEventToNetworkTo(event, player);
}

void NetResetLag(uint32_t slot)
{
    if (!DirectPlaySession || DirectPlaySession->playerCount <= 0)
        return;
    // The slot comes from a peer; the table has a fixed number of slots.
    if (slot >= static_cast<uint32_t>(DirectPlaySession->playerCount) || slot >= kSessionPlayerSlots)
        return;
    DirectPlaySession->players[slot].lagMs = 0;
}
