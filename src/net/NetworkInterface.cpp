/*
 * Lets the rest of the game use the one DirectPlaySession through plain functions that need no
 * check for its existence. CreateNetworkSession makes it and DeleteNetworkSession ends it; in
 * between, the calls are passed on, and without a session they return a neutral answer or do
 * nothing. The sending methods of CNetworkInterface use the pointer directly, so they need a
 * session to have been created first.
 */
#include "net/NetworkInterface.h"

#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/NetworkEvent.h"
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
    // Makes the next PollReadiness report at once, however recent the last report was.
    DirectPlaySession->readyReported = false;
}

void NetEndWaitingForPlayers()
{
    if (DirectPlaySession)
        DirectPlaySession->waitingForPlayers = 0;
}

void CNetworkInterface::DestroySession() {}

void CNetworkInterface::StopWaitingForStart() { NetEndWaitingForPlayers(); }

// The session must exist here; callers such as NetSendPing check that first.
void CNetworkInterface::SendEvent(CNetworkEvent* event) { DirectPlaySession->SendEventToNetwork(event); }

void CNetworkInterface::SendToPlayer(CNetworkEvent* event, uint32_t player)
{
    DirectPlaySession->SendEventToNetworkTo(event, player);
}

void NetSendPing()
{
    // The count must be at least 1 because the ping is addressed to slot 0.
    if (!NetworkInterface || !DirectPlaySession || DirectPlaySession->playerCount < 1)
        return;
    CKVEvent18 ping(_CKVEVT_PING_, TimeServerAddress);
    // Carries the sender's own slot number, by which a receiver can find whose lag to reset.
    ping.SetU32At14(static_cast<uint32_t>(DirectPlaySession->localSlot));
    CNetworkEvent message(ping);
    NetworkInterface->SendToPlayer(&message, DirectPlaySession->players[0].playerId);
}

void NetResetLag(uint32_t slot)
{
    if (!DirectPlaySession || DirectPlaySession->playerCount <= 0)
        return;
    // The slot comes from a peer; the table has a fixed number of slots.
    DirectPlaySession->ResetLag(slot);
}

bool CreateNetworkSession()
{
    // An existing session is kept with its players, so calling this again does no harm.
    if (!DirectPlaySession)
        DirectPlaySession = new CDirectPlaySession();
    return true;
}

void DeleteNetworkSession()
{
    delete DirectPlaySession;
    // Cleared so that the functions here go back to their answers for no session. The destructor
    // has already closed the peer.
    DirectPlaySession = nullptr;
}

bool NetIsHost() { return DirectPlaySession && DirectPlaySession->isHost; }
bool NetEnumerateConnections() { return DirectPlaySession && DirectPlaySession->EnumerateConnections(); }
bool NetInitializeConnection(int32_t provider, uint32_t command, const char* address)
{
    return DirectPlaySession && DirectPlaySession->InitializeConnection(provider, command, address);
}
// EnumerateSessions appends from this count, so setting 0 starts a new list.
void NetSetSessionsFound(int32_t count)
{
    if (DirectPlaySession)
        DirectPlaySession->sessionsFound = count;
}
int32_t NetGetSessionsFound() { return DirectPlaySession ? DirectPlaySession->sessionsFound : 0; }
int32_t NetEnumerateSessions() { return DirectPlaySession ? DirectPlaySession->EnumerateSessions() : 0; }
// Passes no join key, so the session is hosted with the empty default, meaning no password.
bool NetHostSession(const char* playerName) { return DirectPlaySession && DirectPlaySession->HostSession(playerName); }
int32_t NetJoinSession(const char* playerName, int32_t index)
{
    return DirectPlaySession ? DirectPlaySession->JoinSession(playerName, index) : 0;
}
void NetResetPlayers()
{
    if (DirectPlaySession)
        DirectPlaySession->ResetPlayers();
}
bool NetRefreshPlayers() { return DirectPlaySession && DirectPlaySession->RefreshPlayers(); }
// True without a session, as DestroyPlayer itself answers when none is open.
bool NetDestroyPlayer(uint32_t playerId) { return !DirectPlaySession || DirectPlaySession->DestroyPlayer(playerId); }
void NetSendCountryOfPlayer(uint32_t playerId)
{
    if (DirectPlaySession)
        DirectPlaySession->SendCountryOfPlayer(playerId);
}
void NetAnnounceLoadGame()
{
    if (DirectPlaySession)
        DirectPlaySession->AnnounceLoadGame();
}
bool NetSendScenarioInfo(const char* name, uint32_t number)
{
    return DirectPlaySession && DirectPlaySession->SendScenarioInfo(name, number);
}
void NetAssignControllerKinds()
{
    if (DirectPlaySession)
        DirectPlaySession->AssignControllerKinds();
}

void NetCloseSessionToNewPlayers()
{
    if (DirectPlaySession)
        DirectPlaySession->CloseSessionToNewPlayers();
}
