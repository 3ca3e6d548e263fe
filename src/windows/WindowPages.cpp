#include "windows/WindowPages.h"

#include "ui/SidebarPageMakers.h"
#include "windows/diplomacy/DiplomacyWindow.h"
#include "windows/intelligence/IntelligenceWindow.h"
#include "windows/units/UnitListWindows.h"

void RegisterWindowPages()
{
    // Each window registers its page here as it comes; the rest stay base pages.
    RegisterUnitListPages();
    RegisterDiplomacyPage();
    RegisterIntelligencePage();
}
