// The historical introduction of the picked nation beside the shields, and the box a client sees
// when the host has banned it.
#pragma once
#include <cstdint>

#include "graphics/Drawable.h"
#include "ui/MessageBox.h"

class CButton;
class CListBox;
class CVisual;
class ScenarioInfo;

class CCountryInfoPanel : public CDrawable {
public:
    CCountryInfoPanel(ScenarioInfo* scenarioHeader, int32_t nationIndex, CButton* backButton);
    ~CCountryInfoPanel() override;
    CCountryInfoPanel(const CCountryInfoPanel&) = delete;
    CCountryInfoPanel& operator=(const CCountryInfoPanel&) = delete;

    /** The back button's answer when it took the event, else 0 (the text scrolls). */
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;

    CListBox* list = nullptr;
    CVisual* picture = nullptr;
    CButton* back_button = nullptr;
    ScenarioInfo* header = nullptr;
    int32_t nation = -1;
    /** The country shown; 0 when the index names no nation of the header. */
    uint32_t country = 0;
};

class CBanBox : public CMessageBox {
public:
    CBanBox();
};
