// The sidebar pages that rooms above the game screen supply, by page number. The program
// registers their makers at start-up; a page without a maker is the plain base page, so the
// game screen names none of the windows that fill it.
#pragma once
#include <cstdint>

class CHumanCountry;
class CSidebarWindow;

using SidebarPageMaker = CSidebarWindow* (*)(CHumanCountry* owner);

/** Pages 0..23; a number outside does nothing. A null maker restores the base page. */
void RegisterSidebarPageMaker(int32_t page, SidebarPageMaker maker);
/** The registered page, or the base page when none is registered (or the maker gives null). */
CSidebarWindow* MakeSidebarPage(int32_t page, CHumanCountry* owner);
/** The maker registered for the page; null for none. */
SidebarPageMaker FindSidebarPageMaker(int32_t page);
