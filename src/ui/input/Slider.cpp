/*
 * Turns mouse events into a value between a minimum and a maximum. Each event first puts the knob
 * where the value says, then goes to the two end buttons and the knob until one of them answers;
 * after that the held buttons or a drag change the value. Limits are kept as fractions of the
 * range and applied after each change. While the ends are active, changed is cleared at the start
 * of this work, so it tells of the latest event only.
 */
#include "ui/input/Slider.h"

#include <algorithm>

#include "engine/EventTypes.h"
#include "ui/InputState.h"

void CSliderKnob::Store()
{
    CPoint at;
    GetScreenPosition(&at);
    stored_x = at.x;
    stored_y = at.y;
}

// Off the knob's pixels the event is handled as for a plain button. On them the lock flips, and
// the knob goes back to the position that Store last noted.
int32_t CSliderKnob::ToggleLock(CKVEvent* event)
{
    if (!HitTestPixel(ui::EventX(event), ui::EventY(event)))
        return CButton::HandleEvent(event);
    if (disabled) {
        Enable();
    } else {
        if (springs_back)
            SetUp();
        ShowDisabled();
        disabled = 1;
    }
    SetPosition(stored_x, stored_y);
    return 3;
}

int32_t CSliderKnob::HandleEvent(CKVEvent* event)
{
    switch (ui::EventType(event)) {
    case _CKVEVT_MOUSELBDOWN_:
        if (!disabled)
            Store();
        return CButton::HandleEvent(event);
    // A right click locks only a knob that is not being held; its position is noted first, as
    // ToggleLock puts the knob back there.
    case _CKVEVT_MOUSERBUP_:
        if (IsDown())
            return CButton::HandleEvent(event);
        if (!disabled)
            Store();
        return ToggleLock(event);
    case _CKVEVT_MOUSELBDOUBLECLICK_:
        return ToggleLock(event);
    default:
        return CButton::HandleEvent(event);
    }
}

CSlider::CSlider(float newMinimum, float newMaximum, float newValue, float newStep, const char* leftImage,
                 const char* rightImage, const char* knobImage, const char* barImage)
    : CVisual(barImage), value(newValue), step(newStep), minimum(newMinimum), maximum(newMaximum)
{
    left_end = new CButton(leftImage, 0, -1);
    right_end = new CButton(rightImage, 0, -1);
    knob = new CSliderKnob(knobImage, 0, -1);
    lower_cap = new CVisual("gfx\\interface\\mincap.bmp");
    upper_cap = new CVisual("gfx\\interface\\maxcap.bmp");
}

CSlider::~CSlider()
{
    delete left_end;
    delete right_end;
    delete knob;
    delete lower_cap;
    delete upper_cap;
}

// The minimum is applied last, so it wins if the two bounds ever cross.
float CSlider::Clamped(float v) const { return std::max(std::min(v, maximum), minimum); }

// A button that springs back is raised first, so that it is not disabled while still pressed.
void CSlider::DisableEnd(CButton* end)
{
    if (end->springs_back)
        end->SetUp();
    end->ShowDisabled();
    end->disabled = 1;
}

void CSlider::DisableKnob()
{
    if (lockable)
        DisableEnd(knob);
}

void CSlider::SetTarget(CImage* image)
{
    left_end->SetTarget(image);
    right_end->SetTarget(image);
    knob->SetTarget(image);
    CVisual::SetTarget(image);
}

void CSlider::PlaceKnob()
{
    // Centres the knob on the value's point: with x 10, width 200, a knob 20 wide and value 25 of
    // 0 to 100, the knob goes to 10 - 10 + 50 = 50, its centre at 60.
    const float fraction = (value - minimum) / Range();
    knob->SetPosition(x - knob->GetWidth() / 2 + static_cast<int32_t>(static_cast<float>(GetWidth()) * fraction),
                      y + GetHeight() / 2 - knob->GetHeight() / 2);
}

int32_t CSlider::HandleEvent(CKVEvent* event)
{
    const uint16_t type = ui::EventType(event);
    // Letting go ends a drag wherever the mouse is. The early return leaves dragging set until the
    // next event that gets past this test.
    if (type == _CKVEVT_MOUSELBUP_ && !knob->IsLocked() && knob->IsDown()) {
        knob->SetUp();
        return 3;
    }
    PlaceKnob();
    int32_t answer = 0;
    if (ends_active) {
        changed = 0;
        // Both ends start enabled at each event, and the tests below disable them afresh, so no
        // old state has to be undone.
        left_end->Enable();
        right_end->Enable();
        if (knob->IsLocked()) {
            DisableEnd(left_end);
            DisableEnd(right_end);
        }
        // The 0.1 margin makes an end go dead just at its limit: on 0 to 100 with an upper limit
        // of 0.5, value 50 gives 0.501 and disables the right end.
        if ((value + 0.1f - minimum) / Range() > upper_limit)
            DisableEnd(right_end);
        if ((value - 0.1f - minimum) / Range() < lower_limit)
            DisableEnd(left_end);
        answer = left_end->HandleEvent(event);
        if (!answer)
            answer = right_end->HandleEvent(event);
        if (!answer)
            answer = knob->HandleEvent(event);
        // Ctrl wins over Shift when both are held. Each single step is clamped, so 95 with step 1
        // and Ctrl stops at a maximum of 100.
        const int32_t times = !accelerated ? 1 : ui::CtrlHeld() ? 100 : ui::ShiftHeld() ? 10 : 1;
        if (left_end->press_pulse) {
            changed = 1;
            for (int32_t i = 0; i < times; ++i)
                value = Clamped(value - step);
        }
        if (right_end->press_pulse) {
            changed = 1;
            for (int32_t i = 0; i < times; ++i)
                value = Clamped(value + step);
        }
        // The steps respect only the range, so the limits are applied here: on 0 to 200 with an
        // upper limit of 0.5, 105 becomes 100.
        const float fraction = std::min(std::max((value - minimum) / Range(), lower_limit), upper_limit);
        value = Clamped(fraction * Range() + minimum);
        if (!changed && (left_end->clicked || right_end->clicked))
            changed = 1;
    } else {
        answer = knob->HandleEvent(event);
    }
    // A drag reads the mouse's current position, not the event's. With the bar at screen x 200,
    // 100 wide, and the mouse at 250, a range of 0 to 10 gives 5; past either end the value stays
    // at the limit.
    if (answer == 0 && (type == _CKVEVT_TIMER_TICK_LOOP_ || type == _CKVEVT_MOUSELBHELD_) && knob->IsDown()) {
        CPoint at;
        GetScreenPosition(&at);
        const CPoint mouse = ui::MouseNow();
        const float width = static_cast<float>(std::max(1, GetWidth()));
        const float fraction =
            std::min(std::max(static_cast<float>(mouse.x - at.x) / width, lower_limit), upper_limit);
        value = Clamped(Range() * fraction + minimum);
        dragging = 1;
        changed = 1;
        return 3;
    }
    if (!knob->IsDown())
        dragging = 0;
    return answer;
}

int32_t CSlider::Draw(int32_t argument)
{
    CVisual::Draw(argument);
    if (lower_limit > 0.0f)
        lower_cap->Draw(argument);
    if (upper_limit < 1.0f)
        upper_cap->Draw(argument);
    if (ends_active) {
        left_end->Draw(argument);
        right_end->Draw(argument);
    }
    knob->Draw(argument);
    return 0;
}

void CSlider::SetPosition(int32_t newX, int32_t newY)
{
    CVisual::SetPosition(newX, newY);
    const int32_t mid = newY + GetHeight() / 2;
    left_end->SetPosition(newX - left_end->GetWidth() - 8, mid - left_end->GetHeight() / 2);
    right_end->SetPosition(newX + GetWidth() + 8, mid - right_end->GetHeight() / 2);
    PlaceKnob();
    // PlaceKnob has just moved the knob to its value, so a locked one is put back.
    if (knob->IsLocked())
        knob->SetPosition(knob->stored_x, knob->stored_y);
    auto cap = [&](CVisual* c, float limit) {
        c->SetPosition(static_cast<int32_t>(static_cast<float>(newX) + static_cast<float>(GetWidth()) * limit -
                                            static_cast<float>(c->GetWidth() / 2)),
                       mid - c->GetHeight() / 2);
    };
    cap(lower_cap, lower_limit);
    cap(upper_cap, upper_limit);
}

bool CSlider::HitTestPixel(int32_t px, int32_t py)
{
    // With the bar at y 100 and 10 high, rows 90 to 119 count as hits.
    const int32_t dx = px - (parent_x - origin_x + x), dy = py - (parent_y - origin_y + y);
    return dx >= 0 && dx < GetWidth() && dy >= -GetHeight() && dy < 2 * GetHeight();
}

bool CSlider::HitTestAny(int32_t px, int32_t py)
{
    return left_end->HitTestPixel(px, py) || right_end->HitTestPixel(px, py) || knob->HitTestPixel(px, py) ||
           HitTestPixel(px, py);
}
