#include "gamescreen/InGameMenu.h"

#include "engine/KVEvent.h"

CInGameMenu* InGameMenu = nullptr;

namespace {
// An open in-game menu sees every broadcast first.
const bool kInGameMenuHooked = [] {
    BroadcastScreens.inGameMenu = [](CKVEvent* event) { return InGameMenu ? InGameMenu->HandleEvent(event) : 0; };
    return true;
}();
}  // namespace

int32_t CInGameMenu::HandleEvent(CKVEvent* event)
{
    (void)event;
    return 0;
}
