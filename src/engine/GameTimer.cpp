#include "engine/GameTimer.h"

CGameTimer* GameTimer = nullptr;

CGameDate* GetCurrentGameDate() { return GameTimer ? &GameTimer->date : nullptr; }
