#include "net/NetworkInterface.h"

#include "net/DirectPlaySession.h"

CNetworkInterface* NetworkInterface = nullptr;

CNetworkInterface::CNetworkInterface(int32_t) {}

CNetworkInterface::~CNetworkInterface() = default;

void CNetworkInterface::StepBootup(int32_t) {}

bool CNetworkInterface::UpdateLag(int32_t, int32_t) { return false; }

void CNetworkInterface::DestroySession() {}

void CNetworkInterface::SendEvent(CNetworkEvent* event) { DirectPlaySession->SendEventToNetwork(event); }

void CNetworkInterface::SendToPlayer(CNetworkEvent* event, uint32_t player)
{
    DirectPlaySession->SendEventToNetworkTo(event, player);
}

void CNetworkInterface::PingReceived(uint32_t playerIndex)
{
    if (!DirectPlaySession || DirectPlaySession->playerCount <= 0)
        return;
    // The index comes from a peer; the table has a fixed number of slots.
    if (playerIndex >= static_cast<uint32_t>(DirectPlaySession->playerCount) || playerIndex >= kSessionPlayerSlots)
        return;
    DirectPlaySession->lagTicks[playerIndex] = 0;
}
