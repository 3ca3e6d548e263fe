// The widgets of the game messages' settings page while it is open.
#pragma once
#include <cstdint>

#include "gamescreen/GameMessages.h"

class CButton;
class CButtonGroup;
class CListBox;
class CMessageSettingsRow;
class CTextButton;
class CVisual;

struct CGameMessageDisplay::SettingsPage {
    /** The row last taken as the current one (not owned). */
    CMessageSettingsRow* highlighted = nullptr;
    /** The options dialog's background the page is laid out on (not owned). */
    CVisual* parent = nullptr;
    CListBox* list = nullptr;
    CButtonGroup* radio_group = nullptr;
    uint8_t open = 0;
    /** The type the radio buttons show, -1 for none. */
    int32_t selected_type = -1;
    CTextButton* ok = nullptr;
    CTextButton* cancel = nullptr;
    CTextButton* defaults = nullptr;
    CVisual* background = nullptr;
    /** Owned by the radio group. */
    CButton* radios[4] = {};
    /** The parent's screen position and size when the page opened. */
    int32_t x = 0, y = 0, w = 0, h = 0;
};
