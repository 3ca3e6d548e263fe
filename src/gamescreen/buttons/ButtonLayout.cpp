/*
 * Gives the interface buttons their screen places for the page shown and ties them to their
 * listener. The layout writes both home and current position, so a later ShowButton returns a
 * button to the place chosen last. Page buttons that are not wanted go to off-screen coordinates,
 * the top bar is placed and enabled on either kind of page, and a tutorial's locked buttons are
 * greyed last. Connecting writes into the button objects themselves, so it must be repeated after
 * the set loads its file again.
 */
#include "gamescreen/buttons/ButtonLayout.h"

#include "gamescreen/InterfaceButtonSet.h"
#include "gamescreen/tutorial/TutorialCountry.h"

namespace {

struct ButtonLayoutPlace {
    int32_t id, x, y;
};

// In order from left to right. K and L are connected below but get no place here, so the layout
// leaves them where they were.
constexpr int32_t kLayoutMapModeRow[] = {BUTTON_MAPMODE_NORMAL, BUTTON_MAPMODE_POLITICAL, BUTTON_MAPMODE_WEATHER,
                                   BUTTON_MAPMODE_D,      BUTTON_MAPMODE_E,         BUTTON_MAPMODE_F,
                                   BUTTON_MAPMODE_G,      BUTTON_MAPMODE_H,         BUTTON_MAPMODE_I,
                                   BUTTON_MAPMODE_J};
// The y of this table and the next is not read; the layout supplies the row.
constexpr ButtonLayoutPlace kLayoutSevenPageButtons[] = {
    {BUTTON_VIEW_PROVINCES, 6, 0}, {BUTTON_VIEW_DECISIONS, 40, 0}, {BUTTON_VIEW_ARMY, 74, 0},
    {BUTTON_VIEW_AIR, 108, 0},     {BUTTON_VIEW_NAVY, 142, 0},     {BUTTON_VIEW_COMBAT, 176, 0},
    {BUTTON_VIEW_FORCEPOOL, 210, 0}};
constexpr ButtonLayoutPlace kLayoutSixPageButtons[] = {
    {BUTTON_VIEW_PROVINCES, 8, 0}, {BUTTON_VIEW_ARMY, 48, 0},    {BUTTON_VIEW_AIR, 88, 0},
    {BUTTON_VIEW_NAVY, 128, 0},    {BUTTON_VIEW_COMBAT, 168, 0}, {BUTTON_VIEW_FORCEPOOL, 208, 0}};
constexpr ButtonLayoutPlace kLayoutTopBar[] = {{BUTTON_VP, 16, 24},       {BUTTON_VIEW_INT, 220, 24},
                                   {BUTTON_VIEW_TECH, 380, 24}, {BUTTON_VIEW_PROD, 540, 24},
                                   {BUTTON_VIEW_DIP, 700, 24},  {BUTTON_VIEW_STATISTICS, 860, 24}};
// The ids the game screen listens to: every one with an action and a few kept for later pages.
constexpr int32_t kLayoutConnected[] = {
    BUTTON_LOCATE_ARMIES,   BUTTON_LOCATE_NAVIES,   BUTTON_VIEW_TECH,           BUTTON_VIEW_PROD,
    BUTTON_VIEW_DIP,        BUTTON_ZOOM_IN,         BUTTON_ZOOM_OUT,            BUTTON_GAME_SETTING,
    BUTTON_VIEW_STATISTICS, BUTTON_VIEW_PROVINCES,  BUTTON_VIEW_DECISIONS,      BUTTON_VIEW_ARMY,
    BUTTON_VIEW_NAVY,       BUTTON_VIEW_AIR,        BUTTON_VIEW_COMBAT,         BUTTON_VIEW_FORCEPOOL,
    BUTTON_MAPMODE_WEATHER, BUTTON_MAPMODE_POLITICAL, BUTTON_MAPMODE_NORMAL,    BUTTON_MAPMODE_D,
    BUTTON_MAPMODE_E,       BUTTON_MAPMODE_F,       BUTTON_MAPMODE_G,           BUTTON_MAPMODE_H,
    BUTTON_MAPMODE_I,       BUTTON_MAPMODE_J,       BUTTON_MAPMODE_K,           BUTTON_MAPMODE_L,
    BUTTON_VP,              BUTTON_CANCEL_CONSTRUCTION, BUTTON_QUICK_SAVE,      BUTTON_QUICK_LOAD,
    BUTTON_SELECT_ALL,      BUTTON_REORGANISE,      BUTTON_VIEW_PROVINCE,       BUTTON_ENTER_PROVINCE,
    BUTTON_VIEW_COUNTRY,    BUTTON_SEND_DIPLOMAT,   BUTTON_VIEW_PORT,           BUTTON_VIEW_EYR_PAGE,
    BUTTON_PAUSE,           BUTTON_VIEW_INT,        BUTTON_SHOW_ARROWS};
constexpr int32_t kLayoutPauseKey = 19;
constexpr int32_t kLayoutOffPage = -100;
constexpr int32_t kLayoutNeverReachable = 10000;

void PlaceLaidOutButton(CInterfaceButtonSet& set, int32_t id, int32_t x, int32_t y)
{
    if (InterfaceButton* b = set.GetButton(id)) {
        b->SetHomePosition(x, y);
        b->SetPosition(x, y);
    }
}

}  // namespace

void LayOutInterfaceButtons(CInterfaceButtonSet& set, bool standardPage, const CButtonLayoutSwitches& switches)
{
    if (standardPage) {
        // The bound must match the length of the row table; x runs from 8 to 8 + 24 * 9 = 224.
        for (int32_t i = 0; i < 10; ++i)
            PlaceLaidOutButton(set, kLayoutMapModeRow[i], 8 + 24 * i, 740);
        PlaceLaidOutButton(set, BUTTON_SHOW_ARROWS, 185, 24);
        PlaceLaidOutButton(set, BUTTON_ZOOM_IN, 230, 668);
        PlaceLaidOutButton(set, BUTTON_ZOOM_OUT, 230, 716);
        const int32_t row = switches.extendedDivisionPage ? 50 : 62;
        if (switches.sevenPageButtons) {
            for (const ButtonLayoutPlace& p : kLayoutSevenPageButtons)
                PlaceLaidOutButton(set, p.id, p.x, row);
        } else {
            for (const ButtonLayoutPlace& p : kLayoutSixPageButtons)
                PlaceLaidOutButton(set, p.id, p.x, row);
            // The six-button row has no decisions button, so one placed by a seven-button layout
            // must be moved away.
            PlaceLaidOutButton(set, BUTTON_VIEW_DECISIONS, kLayoutOffPage, kLayoutOffPage);
        }
    } else {
        for (int32_t id : kLayoutMapModeRow)
            PlaceLaidOutButton(set, id, kLayoutOffPage, kLayoutOffPage);
        for (int32_t id : {BUTTON_SHOW_ARROWS, BUTTON_ZOOM_IN, BUTTON_ZOOM_OUT})
            PlaceLaidOutButton(set, id, kLayoutOffPage, kLayoutOffPage);
        // This table holds all the ids of the six-button one too, so it clears either row.
        for (const ButtonLayoutPlace& p : kLayoutSevenPageButtons)
            PlaceLaidOutButton(set, p.id, kLayoutOffPage, kLayoutOffPage);
    }
    PlaceLaidOutButton(set, BUTTON_GAME_SETTING, 952, 48);
    for (const ButtonLayoutPlace& p : kLayoutTopBar) {
        PlaceLaidOutButton(set, p.id, p.x, p.y);
        // Moves to the home position just set and also enables; the layout enables no other
        // buttons.
        set.ShowButton(p.id);
    }
    // The home position goes there as well, so even ShowButton leaves these two out of reach.
    PlaceLaidOutButton(set, BUTTON_QUICK_SAVE, kLayoutNeverReachable, kLayoutNeverReachable);
    PlaceLaidOutButton(set, BUTTON_QUICK_LOAD, kLayoutNeverReachable, kLayoutNeverReachable);
    // Must come after the top bar, where ShowButton enables buttons and would undo a lock. Outside
    // a tutorial the cast gives null.
    if (auto* tutorial = dynamic_cast<CTutorialCountry*>(HumanCountry.get()))
        for (auto* n = tutorial->m_lockedButtons.head; n; n = n->next) {
            // DisableButton releases only buttons that spring back, so the others need this call
            // to come up before they are greyed.
            set.ReleaseButton(n->value);
            set.DisableButton(n->value);
        }
}

void ConnectInterfaceButtons(CInterfaceButtonSet& set, CButtonListener* listener)
{
    for (int32_t id : kLayoutConnected)
        if (InterfaceButton* b = set.GetButton(id))
            b->listener = listener;
    // Relies on the page ids being consecutive, 26 to 32; an id inserted between them would join
    // the range. The flag makes DisableButton release these buttons first.
    for (int32_t id = BUTTON_VIEW_PROVINCES; id <= BUTTON_VIEW_FORCEPOOL; ++id)
        if (InterfaceButton* b = set.GetButton(id))
            b->springs_back = 1;
    if (InterfaceButton* pause = set.GetButton(BUTTON_PAUSE)) {
        pause->solid = 1;
        // A shortcut of 1 or more already on the button is kept.
        if (pause->shortcut < 1)
            pause->shortcut = kLayoutPauseKey;
    }
}
