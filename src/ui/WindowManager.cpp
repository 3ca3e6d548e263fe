#include "ui/WindowManager.h"

CWindowManager* WindowManager = nullptr;

int32_t CWindowManager::HandleEvent(CKVEvent* event)
{
    (void)event;
    return 0;
}

int32_t CWindowManager::HandleInputEvent(CKVEvent* event)
{
    (void)event;
    return 0;
}
