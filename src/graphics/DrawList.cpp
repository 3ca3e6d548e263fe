#include "graphics/DrawList.h"

#include <algorithm>

CDrawList* DrawList = nullptr;

int32_t CDrawList::HandleEvent(CKVEvent* event)
{
    (void)event;
    return 0;
}

void CDrawList::Insert(CDrawable* drawable, int32_t depth, int32_t pass)
{
    auto at = std::find_if(entries.begin(), entries.end(), [depth](const Entry& e) { return e.depth >= depth; });
    entries.insert(at, Entry{drawable, pass, depth});
}

void CDrawList::Remove(CDrawable* drawable)
{
    std::erase_if(entries, [drawable](const Entry& e) { return e.drawable == drawable; });
}
