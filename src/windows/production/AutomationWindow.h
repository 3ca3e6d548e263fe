// The production page's pop-up of what the computer runs for the player: brigade assignment,
// automatic trading with its acceptance threshold (settings words of this machine), and each
// good's trade policy (the country's flags, changed only by events to the country).
#pragma once
#include <cstdint>

#include "graphics/Visual.h"

class CButton;
class CSlider;
class CTextButton;

class CAutomationWindow : public CVisual {
public:
    CAutomationWindow();
    ~CAutomationWindow() override;
    CAutomationWindow(const CAutomationWindow&) = delete;
    CAutomationWindow& operator=(const CAutomationWindow&) = delete;

    /** 0, the taking control's result, or 1 after CLOSE: the owner deletes the window. */
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    const char* GetTooltipText(int32_t px, int32_t py);
    const char* GetTooltipDescription(int32_t px, int32_t py);

    /** Columns: energy, metal, rare materials, oil, supplies, money. */
    static constexpr int32_t kColumnGoods[6] = {1, 2, 3, 0, 5, 4};

    CButton* create_box = nullptr;
    CButton* reply_box = nullptr;
    CButton* cancel_box = nullptr;
    CButton* help_allies_box = nullptr;
    CButton* give_blueprints_box = nullptr;
    CButton* single_offers_box = nullptr;
    CButton* land_brigades_box = nullptr;
    CButton* air_brigades_box = nullptr;
    CButton* naval_brigades_box = nullptr;
    CButton* brigade_priority_box = nullptr;
    CSlider* threshold_slider = nullptr;
    CButton* stockpile_boxes[6] = {};
    CButton* export_boxes[6] = {};
    CButton* import_boxes[6] = {};
    CVisual* resource_icons[6] = {};
    CTextButton* reset_button = nullptr;
    CTextButton* close_button = nullptr;

private:
    void Place();
};
