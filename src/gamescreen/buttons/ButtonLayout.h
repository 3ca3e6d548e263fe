// Where the game screen's interface buttons stand: the map-mode row, zoom and the page buttons on
// a standard sidebar page (off the screen on a full-screen one), and the top bar's buttons always.
#pragma once
#include <cstdint>

class CButtonListener;
class CInterfaceButtonSet;

/** The two switches of the game constants that move the page buttons. */
struct CButtonLayoutSwitches {
    /** Seven page buttons (the decisions button among them) instead of six. */
    bool sevenPageButtons = true;
    /** The extended division page: the page buttons' row at y 50 instead of 62. */
    bool extendedDivisionPage = false;
};

/** Moves the buttons for the page kind; in a tutorial game its locked buttons end up released and disabled. */
void LayOutInterfaceButtons(CInterfaceButtonSet& set, bool standardPage, const CButtonLayoutSwitches& switches);

/** The game screen's buttons report to the listener; the seven page buttons spring back; the pause
 *  button is solid and answers the Pause key unless the file gave it a key. Ids missing from the
 *  file are skipped. */
void ConnectInterfaceButtons(CInterfaceButtonSet& set, CButtonListener* listener);
