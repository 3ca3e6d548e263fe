/*
 * Keeps one maker function per sidebar page number in a fixed table and builds pages through it; a
 * number out of range, an empty slot or a maker that returns null all end in a plain
 * CSidebarWindow.
 */
#include "ui/SidebarPageMakers.h"

#include "ui/SidebarWindow.h"

namespace {
constexpr int32_t kPageCount = 24;
SidebarPageMaker makers[kPageCount] = {};
}  // namespace

void RegisterSidebarPageMaker(int32_t page, SidebarPageMaker maker)
{
    if (page >= 0 && page < kPageCount)
        makers[page] = maker;
}

SidebarPageMaker FindSidebarPageMaker(int32_t page) { return page >= 0 && page < kPageCount ? makers[page] : nullptr; }

CSidebarWindow* MakeSidebarPage(int32_t page, CHumanCountry* owner)
{
    if (SidebarPageMaker maker = FindSidebarPageMaker(page))
        if (CSidebarWindow* made = maker(owner))
            return made;
    return new CSidebarWindow(owner);
}
