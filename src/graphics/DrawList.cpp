#include "graphics/DrawList.h"

CDrawList* DrawList = nullptr;

int32_t CDrawList::HandleEvent(CKVEvent* event)
{
    (void)event;
    return 0;
}
