// The question before a known doctrine is given up; confirming tells the country to forget it.
#pragma once
#include <cstdint>

#include "ui/WindowBase.h"

class CTechApplication;
class CTextButton;

class CAbandonDoctrineDialog : public CWindowBase {
public:
    /** Hands itself to the window manager, which deletes it after it answered 1. */
    explicit CAbandonDoctrineDialog(CTechApplication* technology);
    ~CAbandonDoctrineDialog() override;
    CAbandonDoctrineDialog(const CAbandonDoctrineDialog&) = delete;
    CAbandonDoctrineDialog& operator=(const CAbandonDoctrineDialog&) = delete;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;

    CTechApplication* technology = nullptr;
    CTextButton* ok_button = nullptr;
    CTextButton* cancel_button = nullptr;
};
