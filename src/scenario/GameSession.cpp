#include "scenario/GameSession.h"

CGameSession* GameSession = nullptr;

#include "net/NetworkSession.h"

bool IsHost()
{
    return !NetworkSession || !NetworkSession->joined || NetworkSession->host;
}
