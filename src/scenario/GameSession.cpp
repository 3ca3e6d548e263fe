#include "scenario/GameSession.h"

CGameSession* GameSession = nullptr;
