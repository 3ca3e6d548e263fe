#include "graphics/DrawList.h"

#include <algorithm>

#include "engine/GameTimer.h"
#include "graphics/Drawable.h"

CDrawList* DrawList = nullptr;

namespace {
// The clock's animation tick goes straight to the draw list.
const bool kDrawListHooked = [] {
    ClockHooks.animationTick = [](CKVEvent* event) { return DrawList ? DrawList->HandleEvent(event) : 0; };
    return true;
}();
}  // namespace

int32_t CDrawList::HandleEvent(CKVEvent* event)
{
    // From the top down, to every argument-0 entry until one asks to be deleted: one per event.
    for (size_t i = entries.size(); i-- > 0;) {
        if (i >= entries.size())
            continue;  // a handler took entries out
        const Entry e = entries[i];
        if (e.argument != 0)
            continue;
        if (e.drawable->HandleEvent(event) == 1) {
            RemoveAndDelete(e.drawable, 0);
            return 3;
        }
    }
    return 0;
}

bool CDrawList::RemoveAndDelete(CDrawable* drawable, int32_t argument)
{
    if (!Remove(drawable, argument))
        return false;
    delete drawable;
    return true;
}

int32_t CDrawList::DrawAll()
{
    // By index: a drawable may enter or leave the list while it draws.
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i].drawable->Draw(entries[i].argument);
    return 0;
}

void CDrawList::Insert(CDrawable* drawable, int32_t depth, int32_t argument)
{
    auto at = std::find_if(entries.begin(), entries.end(), [depth](const Entry& e) { return e.depth >= depth; });
    entries.insert(at, Entry{drawable, argument, depth});
}

bool CDrawList::Remove(CDrawable* drawable, int32_t argument)
{
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&](const Entry& e) { return e.drawable == drawable && e.argument == argument; });
    if (it == entries.end())
        return false;
    entries.erase(it);
    return true;
}

void CDrawList::Remove(CDrawable* drawable)
{
    std::erase_if(entries, [drawable](const Entry& e) { return e.drawable == drawable; });
}
