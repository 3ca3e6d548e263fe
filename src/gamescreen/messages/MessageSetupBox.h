// The small box in which the player sets how one message type is shown: not at all, in the
// history log (a proposal: in its tab), in a pop-up, or in a pop-up that pauses. Each choice takes
// effect at once; CANCEL restores the flags of the moment the box opened.
#pragma once
#include <cstdint>

#include "core/Point.h"
#include "ui/WindowBase.h"

class CButton;
class CButtonGroup;
class CGameMessageType;
class CListBox;
class CTextButton;

class CMessageSetupBox : public CWindowBase {
public:
    /** Top-left corner at the point, at the end of the window manager's list. */
    CMessageSetupBox(int32_t messageType, const CPoint& point);
    ~CMessageSetupBox() override;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    /** The selected radio's mode into the type's current flags; other ids change nothing. */
    void ApplySelection();

    CButtonGroup* radio_group = nullptr;
    CTextButton* ok_button = nullptr;
    CTextButton* cancel_button = nullptr;
    CTextButton* default_button = nullptr;
    CListBox* description = nullptr;
    /** Radio 1 is null for a proposal. */
    CButton* radios[4] = {};
    CGameMessageType* message_type = nullptr;
};
