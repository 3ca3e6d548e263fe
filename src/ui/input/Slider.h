// The slider: a bar with a knob the player drags, an end button on each side that steps the value
// while held, and two cap marks for limits inside the range. A right or double click on the knob
// locks it. The owner reads value, changed and dragging after each event.
#pragma once
#include <cstdint>

#include "graphics/Visual.h"
#include "ui/Button.h"
#include "ui/InputListener.h"

class CSliderKnob : public CButton {
public:
    using CButton::CButton;
    int32_t HandleEvent(CKVEvent* event) override;
    bool IsLocked() const { return disabled != 0; }

    int32_t stored_x = 0;
    int32_t stored_y = 0;

private:
    void Store();
    int32_t ToggleLock(CKVEvent* event);
};

class CSlider : public CVisual, public CInputListener {
public:
    /** The maximum must be above the minimum. */
    CSlider(float minimum, float maximum, float value, float step, const char* leftImage, const char* rightImage,
            const char* knobImage, const char* barImage);
    ~CSlider() override;
    CSlider(const CSlider&) = delete;
    CSlider& operator=(const CSlider&) = delete;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    void SetPosition(int32_t newX, int32_t newY) override;
    /** A band three bar heights tall around the bar, whatever its pixels. */
    bool HitTestPixel(int32_t px, int32_t py) override;
    virtual bool HitTestAny(int32_t px, int32_t py);
    int32_t HandleInput(CKVEvent* event) override { return HandleEvent(event); }

    /** Locks the knob when the slider is lockable. */
    void DisableKnob();
    void SetTarget(CImage* image);

    uint8_t lockable = 1;
    uint8_t accelerated = 0;
    CButton* left_end = nullptr;
    CButton* right_end = nullptr;
    CSliderKnob* knob = nullptr;
    CVisual* lower_cap = nullptr;
    CVisual* upper_cap = nullptr;
    /** Fractions of the range the value may not leave. */
    float lower_limit = 0.0f;
    float upper_limit = 1.0f;
    float value = 0.0f;
    float step = 0.0f;
    float minimum = 0.0f;
    float maximum = 1.0f;
    uint8_t dragging = 0;
    uint8_t ends_active = 1;
    uint8_t changed = 0;

private:
    void PlaceKnob();
    /** A range that is not positive counts as 1, so positions stay finite. */
    float Range() const { return maximum > minimum ? maximum - minimum : 1.0f; }
    float Clamped(float v) const;
    static void DisableEnd(CButton* end);
};
