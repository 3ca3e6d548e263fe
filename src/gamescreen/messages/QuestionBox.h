// The two-button question box: a text-key prefix gives its texts, and the answer comes back to
// the human player's country as a local event (302 for the first button, 303 for the second)
// carrying the question's value.
#pragma once
#include <cstdint>

#include "core/ObjectId.h"
#include "ui/PopupWindow.h"

class CTextButton;

class CQuestionBox : public CPopupWindow {
public:
    /** The prefix is a constant text the caller keeps. */
    CQuestionBox(const char* prefix, uint32_t value);
    ~CQuestionBox() override;
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;

    CTextButton* first_button = nullptr;
    CTextButton* second_button = nullptr;
    const char* prefix = "";
    CObjectId receiver;
    uint32_t value = 0;
    uint8_t requested_pause = 0;
};
