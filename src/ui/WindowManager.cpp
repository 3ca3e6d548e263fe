#include "ui/WindowManager.h"

#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "map/WorldMap.h"
#include "scenario/GameSession.h"

CWindowManager* WindowManager = nullptr;

namespace {
// The routing below the screens reaches the window manager through its broadcast entry.
const bool kWindowManagerHooked = [] {
    BroadcastScreens.windowManager = [](CKVEvent* event) {
        return WindowManager ? WindowManager->HandleEvent(event) : 0;
    };
    BroadcastScreens.tickLoop = [] {
        if (WindowManager)
            WindowManager->pointerFree = 1;
    };
    return true;
}();
}  // namespace

int32_t CWindowManager::HandleEvent(CKVEvent* event)
{
    (void)event;
    return 0;
}

int32_t CWindowManager::HandleInputEvent(CKVEvent* event)
{
    // Key releases no window took reach the world map last.
    if (event && event->GetType() == _CKVEVT_KEYUP_ && WorldMap)
        return WorldMap->OnKeyUp(event);
    // Button presses and releases on the minimap, once a game runs.
    if (event && WorldMap && GameSession && GameSession->gameStarted)
        if (const int32_t taken = WorldMap->OnMouseButton(event))
            return taken;
    return 0;
}
