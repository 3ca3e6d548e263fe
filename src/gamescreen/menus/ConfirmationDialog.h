// The centred box through which the game screen confirms an order: the question, "are you sure",
// OK (Enter) and CANCEL (Esc). OK hands the box's value back to the game screen.
#pragma once
#include <cstdint>

#include "graphics/Drawable.h"

class CHumanCountry;
class CTextButton;
class CWindowBase;

class CConfirmationDialog : public CDrawable {
public:
    CConfirmationDialog(const char* question, int32_t value, CHumanCountry* owner);
    ~CConfirmationDialog() override;
    CConfirmationDialog(const CConfirmationDialog&) = delete;
    CConfirmationDialog& operator=(const CConfirmationDialog&) = delete;

    /** 1 once OK or CANCEL was clicked (the holder deletes the box), else the buttons' answer. */
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;

    int32_t x = 0;
    int32_t y = 0;
    /** The frame image the texts are drawn into (owned). */
    CWindowBase* frame = nullptr;
    int32_t value = 0;
    CHumanCountry* owner = nullptr;
    CTextButton* ok = nullptr;
    CTextButton* cancel = nullptr;

    static constexpr int32_t kWidth = 320;
    static constexpr int32_t kTextWidth = 288;
};
