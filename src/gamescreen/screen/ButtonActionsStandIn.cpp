// The interface buttons' page and zoom actions and their layout for the current page. The
// other actions wait for their classes: those ids go to the listener the game set, if any.
#include "database/MiscConstants.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "gamescreen/buttons/ButtonLayout.h"
#include "map/WorldMap.h"

// Maps a button id to a sidebar page or a map zoom. The ids handled here return at once, so the
// listener at the end receives just those without a case.
void CHumanCountry::OnButtonPressed(int32_t id)
{
    switch (id) {
    case BUTTON_VIEW_TECH: ShowSidebarWindow(16); return;
    case BUTTON_VIEW_PROD: ShowSidebarWindow(15); return;
    case BUTTON_VIEW_DIP: {
        // The selection moves to the capital before the page opens; with an id of 0 or below it
        // stays as it was. BUTTON_VIEW_COUNTRY opens the same page 22 without touching the
        // selection.
        const int32_t capital = GetEffectiveCapitalId();
        if (capital > 0)
            SetSelectedProvince(capital);
        ShowSidebarWindow(22);
        return;
    }
    case BUTTON_ZOOM_IN: ZoomMapIn(); return;
    case BUTTON_ZOOM_OUT: ZoomMapOut(); return;
    case BUTTON_VIEW_STATISTICS: ShowSidebarWindow(20); return;
    case BUTTON_VIEW_PROVINCES:
    case BUTTON_VP: ShowSidebarWindow(9); return;
    case BUTTON_VIEW_DECISIONS: ShowSidebarWindow(10); return;
    case BUTTON_VIEW_ARMY: ShowSidebarWindow(12); return;
    case BUTTON_VIEW_NAVY: ShowSidebarWindow(13); return;
    case BUTTON_VIEW_AIR: ShowSidebarWindow(14); return;
    case BUTTON_VIEW_COMBAT: ShowSidebarWindow(11); return;
    case BUTTON_VIEW_FORCEPOOL: ShowSidebarWindow(18); return;
    case BUTTON_VIEW_COUNTRY: ShowSidebarWindow(22); return;
    case BUTTON_VIEW_INT: ShowSidebarWindow(23); return;
    default:
        break;
    }
    // Without the comparison with this, a country set as its own listener would call itself
    // endlessly.
    if (button_listener && button_listener != this)
        button_listener->OnButtonPressed(id);
}

void CHumanCountry::ResetButtons()
{
    if (interface_buttons)
        interface_buttons->HideAll();
}

void CHumanCountry::LayoutButtons()
{
    // The layout depends on sidebar_page, so a page change must store the new number before
    // calling this.
    if (interface_buttons)
        LayOutInterfaceButtons(*interface_buttons, IsStandardSidebarPage(), CButtonLayoutSwitches{});
}
