#include "engine/GameTimer.h"
#include "gamescreen/GameMessages.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "ui/Button.h"



