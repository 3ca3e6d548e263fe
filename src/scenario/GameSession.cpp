#include "scenario/GameSession.h"

#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "frontend/FrontEnd.h"
#include "net/DirectPlaySession.h"
#include "net/NetworkInterface.h"

CGameSession* GameSession = nullptr;
uint8_t GameSetUp = 0;

int32_t CGameSession::HandleEvent(CKVEvent* event)
{
    if (event->GetType() == _CKVEVT_GAME_STARTED_)
        gameStarted = 1;
    else if (event->GetType() == _CKVEVT_GAME_END_)
        gameEnded = 1;
    return 0;
}

bool IsMultiplayerGame() { return NetworkInterface && DirectPlaySession && DirectPlaySession->playerCount > 1; }

bool IsHost()
{
    if (!DirectPlaySession || !DirectPlaySession->inSession || !IsMultiplayerGame())
        return true;
    return DirectPlaySession->isHost != 0;
}

bool IsInGame() { return GameSetUp && !(FrontEnd && FrontEnd->active); }
