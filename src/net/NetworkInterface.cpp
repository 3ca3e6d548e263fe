#include "net/NetworkInterface.h"

#include "net/DirectPlaySession.h"

CNetworkInterface* NetworkInterface = nullptr;

CNetworkInterface::CNetworkInterface(int32_t) {}

CNetworkInterface::~CNetworkInterface() = default;

bool NetPollReadiness() { return DirectPlaySession ? DirectPlaySession->PollReadiness() : false; }

bool NetAddLag(uint32_t previousMs, uint32_t currentMs)
{
    return DirectPlaySession ? DirectPlaySession->AddLag(previousMs, currentMs) : false;
}

void NetBeginWaitingForPlayers()
{
    if (!DirectPlaySession)
        return;
    DirectPlaySession->waitingForPlayers = 1;
    DirectPlaySession->readyReported = false;
}

void NetEndWaitingForPlayers()
{
    if (DirectPlaySession)
        DirectPlaySession->waitingForPlayers = 0;
}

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
    DirectPlaySession->ResetLag(slot);
}
