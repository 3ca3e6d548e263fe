// The game server: one per running game, addressed as kind 2 whatever the id.
#pragma once
#include "core/EventReceiver.h"

class CGameServer : public CEventReceiver {
public:
    CGameServer() = default;
};

/** Null outside a game. */
extern CGameServer* GameServer;
