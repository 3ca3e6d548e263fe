#include "gamescreen/InGameMenu.h"

CInGameMenu* InGameMenu = nullptr;

int32_t CInGameMenu::HandleEvent(CKVEvent* event)
{
    (void)event;
    return 0;
}
