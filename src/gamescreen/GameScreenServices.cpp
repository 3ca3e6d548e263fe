#include "engine/GameTimer.h"
#include "gamescreen/ChatBox.h"
#include "gamescreen/Console.h"
#include "gamescreen/GameMessages.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "ui/Button.h"

CConsole* Console = nullptr;
uint8_t ConsoleHandsOff = 0;
int32_t ChatAudience = 0;


