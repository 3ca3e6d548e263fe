#include "frontend/FrontEnd.h"

CFrontEnd* FrontEnd = nullptr;

int32_t CFrontEnd::HandleEvent(CKVEvent* event)
{
    (void)event;
    return 0;
}
