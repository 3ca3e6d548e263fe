/*
 * Gathers the page registration of the game's windows in one function, so that a single call sets
 * them all up. The work itself is done in the functions it calls, and no state is kept here. A new
 * page needs its header included above and its call added below; the compiler does not notice when
 * the call is left out.
 */
#include "windows/WindowPages.h"

#include "ui/SidebarPageMakers.h"
#include "windows/diplomacy/DiplomacyWindow.h"
#include "windows/events/DecisionsWindow.h"
#include "windows/intelligence/IntelligenceWindow.h"
#include "windows/production/LedgerSidebarWindow.h"
#include "windows/production/ProductionWindow.h"
#include "windows/units/BattleWindows.h"
#include "windows/research/TechnologyWindow.h"
#include "windows/units/DivisionDetailsWindow.h"
#include "windows/units/ForcePoolWindow.h"
#include "windows/province/DeployWindow.h"
#include "windows/province/ProvinceListWindow.h"
#include "windows/province/SeaZoneWindow.h"
#include "windows/province/ProvinceWindow.h"
#include "windows/units/MissionSettingsWindow.h"
#include "windows/units/MultipleUnitsWindow.h"
#include "windows/units/ReorganisationWindow.h"
#include "windows/units/ShipsSunkWindow.h"
#include "windows/units/UnitInfoWindow.h"
#include "windows/units/UnitListWindows.h"

void RegisterWindowPages()
{
    // Each window registers its page here as it comes; the rest stay base pages.
    RegisterUnitListPages();
    // The calls run in the order written and none of their results is used here.
    RegisterUnitPages();
    RegisterDiplomacyPage();
    RegisterEventWindows();
    RegisterMultipleUnitsPage();
    RegisterReorganisationPage();
    RegisterMissionSettingsWindow();
    RegisterIntelligencePage();
    RegisterBattlePages();
    RegisterProductionPage();
    RegisterLedgerPage();
    RegisterTechnologyPage();
    RegisterForcePoolPage();
    RegisterShipsSunkPage();
    RegisterDivisionDetailsPage();
    RegisterSeaZonePage();
    RegisterProvinceListPage();
    RegisterDeployPage();
    RegisterProvincePage();
}
