#include "frontend/FrontEnd.h"

#include "engine/KVEvent.h"

CFrontEnd* FrontEnd = nullptr;

namespace {
// Outside a game the system broadcast goes to the front end.
const bool kFrontEndHooked = [] {
    BroadcastScreens.frontEnd = [](CKVEvent* event) { return FrontEnd ? FrontEnd->HandleEvent(event) : 0; };
    return true;
}();
}  // namespace

int32_t CFrontEnd::HandleEvent(CKVEvent* event)
{
    (void)event;
    return 0;
}

void CFrontEnd::SwitchScreen(int32_t screen)
{
    currentScreen = screen;
    active = 1;
}

void CFrontEnd::DrawCurrentScreen(int32_t) {}

void CFrontEnd::Close()
{
    active = 0;
    currentScreen = -1;
}
