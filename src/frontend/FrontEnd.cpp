#include "frontend/FrontEnd.h"

CFrontEnd* FrontEnd = nullptr;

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
