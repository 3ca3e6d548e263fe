#include "combat/GameServer.h"

CGameServer* GameServer = nullptr;
