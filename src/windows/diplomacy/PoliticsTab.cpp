/*
 * Turns one country's policy values into seven slider rows, and clicks on those rows into requests
 * or saved settings. Draw places the controls and ShowValue sets the knobs, while HandleEvent
 * copies the settings into the toggles, works out which steps are allowed and offers the event to
 * the buttons. The tooltips read the positions Draw left and the disabled states HandleEvent left,
 * so they depend on both having run. A step changes no value here: it goes out as a request, and
 * the slider moves once the country's value has changed.
 */
#include "windows/diplomacy/PoliticsTab.h"

#include <cstring>
#include <string>

#include "core/Format.h"
#include "core/GameDate.h"
#include "core/GameSettings.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "database/DomesticPolicy.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "graphics/BitmapFont.h"
#include "graphics/Palette.h"
#include "graphics/Screen.h"
#include "ui/Button.h"
#include "ui/input/Slider.h"

namespace {

constexpr const char* kPoliticsFont = "eurostilecond14.bmp";

/** Released first, so a disabled toggle never shows down. */
void DisableButton(CButton* b)
{
    if (b->IsDown())
        b->SetUp();
    b->Disable();
}

// A toggle gets springs_back 0 and stays down until it is clicked again or released by code; a
// step button gets 1 and comes back up by itself.
CButton* MakeButton(const char* picture, bool toggle)
{
    auto* b = new CButton(picture, 0, -1);
    b->springs_back = toggle ? 0 : 1;
    b->SetTarget(CScreen::backBuffer);
    return b;
}

// Without a country the value is 0, which ShowValue turns into knob position 9.
int32_t PolicyValue(const CCountry* c, int32_t slider) { return c ? int32_t(c->GetPolicySlider(uint32_t(slider))) : 0; }

// Reads the rule table's window field. Where it is 0, the automatic buttons stay disabled and the
// row's buttons answer with the DOMW_DISABLED tooltip.
bool PlayerFlag(int32_t slider) { return PolicySliderRule[slider].window != 0; }

/** The tooltip texts live here until the next query. */
char PoliticsTip[2048];
// Separate from the first buffer, so asking for the second tooltip does not overwrite the first
// while both are shown.
char PoliticsSecondTip[2048];

}  // namespace

CPoliticsTab::CPoliticsTab()
{
    for (int32_t i = 0; i < kPoliticsSliders; ++i) {
        // The starting value hardly matters, as ShowValue replaces it before each drawing.
        sliders[i] = new CSlider(0.0f, 9.0f, 5.0f, 1.0f, "gfx\\empty.bmp", "gfx\\empty.bmp",
                                 "gfx\\interface\\button area\\btn_slider.bmp", "gfx\\interface\\sprite_slider.bmp");
        sliders[i]->SetTarget(CScreen::backBuffer);
        left_buttons[i] = MakeButton("gfx\\interface\\button area\\btn_minus_small.bmp", false);
        right_buttons[i] = MakeButton("gfx\\interface\\button area\\btn_plus_small.bmp", false);
        auto_left[i] = MakeButton("gfx\\interface\\btn_small.bmp", true);
        auto_right[i] = MakeButton("gfx\\interface\\btn_small.bmp", true);
    }
    reminder = MakeButton("gfx\\interface\\btn_medium.bmp", true);
}

CPoliticsTab::~CPoliticsTab()
{
    // The tab owns these controls through plain pointers; copying is deleted in the class, so they
    // are freed once.
    for (int32_t i = 0; i < kPoliticsSliders; ++i) {
        delete sliders[i];
        delete left_buttons[i];
        delete right_buttons[i];
        delete auto_left[i];
        delete auto_right[i];
    }
    delete reminder;
}

// Without loaded settings this gives 0, meaning no automatic move.
int32_t CPoliticsTab::AutoMoveSetting() { return GameSettings ? GameSettings->GetWord(kUserConfigPolicyTargetOffset) : 0; }

// Without loaded settings the reminder counts as on.
int32_t CPoliticsTab::ReminderSetting() { return GameSettings ? GameSettings->GetWord(kUserConfigPolicyReminderOffset) : 1; }

// The scale is mirrored because the left end stands for high values: a value of 7 puts the knob at
// 9 - 7 = 2, near the left name, and the left button asks for 8. The knob has to be enabled before
// SetPosition and disabled again after it, or it would not follow the new value.
void CPoliticsTab::ShowValue(int32_t slider, const CCountry* shown)
{
    CSlider* s = sliders[slider];
    s->knob->Enable();
    float value = 9.0f - float(PolicyValue(shown, slider));
    // A country value outside 0 to 9 is pinned to an end of the track; 12, for example, gives -3
    // and is shown at the minimum.
    if (value > s->maximum)
        value = s->maximum;
    if (value < s->minimum)
        value = s->minimum;
    s->value = value;
    s->SetPosition(s->x, s->y);  // places the knob while it is unlocked
    s->DisableKnob();
}

void CPoliticsTab::ShowValues(const CCountry* shown)
{
    for (int32_t i = 0; i < kPoliticsSliders; ++i)
        ShowValue(i, shown);
}

void CPoliticsTab::Draw(const CCountry* shown, bool own)
{
    CBitmapFont* font = CFontRegistry::GetFont(kPoliticsFont);
    const uint16_t white = RgbToPixel16(255, 255, 255);
    for (int32_t i = 0; i < kPoliticsSliders; ++i) {
        // Row 0 lies at y 432 and row 6 at 624, which leaves the reminder at 646 just below the
        // last row.
        const int32_t y = RowY(i);
        if (font) {
            const char* left = GetPolicySliderLeftName(i);
            const char* right = GetPolicySliderRightName(i);
            font->DrawTextAlt(left ? left : "", 736, y - 16, CScreen::backBuffer, white);
            font->DrawTextRightAlt(right ? right : "", 896, y - 16, CScreen::backBuffer, white);
        }
        // The slider is moved first because ShowValue places the knob relative to the slider's
        // current position.
        sliders[i]->SetPosition(749, y + 2);
        ShowValue(i, shown);
        sliders[i]->Draw(0);
        CButton* buttons[4] = {left_buttons[i], right_buttons[i], auto_left[i], auto_right[i]};
        const int32_t xs[4] = {736, 880, 720, 896};
        for (int32_t k = 0; k < 4; ++k) {
            if (own) {
                buttons[k]->DrawAt(xs[k], y);
            } else {
                // Hit tests use a button's last position, so on another country's page the buttons
                // must be moved away; merely not drawing them would leave them answering to the
                // mouse.
                buttons[k]->SetPosition(-100, -100);
            }
        }
        // HandleEvent does the same, but drawing can come before the first event.
        if (own && !PlayerFlag(i)) {
            DisableButton(auto_left[i]);
            DisableButton(auto_right[i]);
        }
    }
    if (own) {
        reminder->DrawAt(720, 646);
        if (font)
            font->DrawTextAlt(TextDB.GetText("POLICY_SLIDER_REMINDER_TEXT"), 736, 648, CScreen::backBuffer, white);
    } else {
        reminder->SetPosition(-100, -100);
    }
}

bool CPoliticsTab::HandleEvent(CKVEvent* event, int32_t& r, CCountry* player)
{
    if (!event || !player)
        return false;
    // Keeps the first nonzero answer, so a later control cannot overwrite the result the page will
    // see.
    auto offer = [&](CButton* b) {
        const int32_t answer = b->HandleEvent(event);
        if (r == 0)
            r = answer;
    };
    // The setting is the master copy and the button only mirrors it, so the button is set afresh
    // before it sees the event.
    if (ReminderSetting() == 1)
        reminder->SetDown();
    else
        reminder->SetUp();
    if (r == 0) {
        // A click is recognised by the change of state, and the setting is written only then, not
        // on each event.
        const bool before = reminder->IsDown();
        offer(reminder);
        if (reminder->IsDown() != before && GameSettings)
            GameSettings->SetWord(kUserConfigPolicyReminderOffset, reminder->IsDown() ? 1 : 0);
    }
    for (int32_t i = 0; i < kPoliticsSliders; ++i) {
        // Read again for every row, because a toggle in an earlier row may just have rewritten it.
        // With seven sliders the codes 1 to 7 mean left and 8 to 14 right: slider 2 is 3 or 10.
        const int32_t setting = AutoMoveSetting();
        if (setting == i + 1) {
            auto_left[i]->SetDown();
            auto_right[i]->SetUp();
        } else if (setting == i + 8) {
            auto_left[i]->SetUp();
            auto_right[i]->SetDown();
        } else {
            auto_left[i]->SetUp();
            auto_right[i]->SetUp();
        }
        // Choosing one side raises every other automatic button: one move at most.
        auto toggle = [&](CButton* own, int32_t chosen) {
            // Once a control has taken the event, the remaining toggles are left alone.
            if (r != 0)
                return;
            const bool before = own->IsDown();
            offer(own);
            if (own->IsDown() == before)
                return;
            if (own->IsDown()) {
                // Goes over all rows, not just this one: rows already passed in this loop would
                // otherwise stay down until the next event.
                for (int32_t k = 0; k < kPoliticsSliders; ++k) {
                    if (auto_left[k] != own)
                        auto_left[k]->SetUp();
                    if (auto_right[k] != own)
                        auto_right[k]->SetUp();
                }
                if (GameSettings)
                    GameSettings->SetWord(kUserConfigPolicyTargetOffset, chosen);
            } else if (GameSettings) {
                // Releasing the chosen button clears the choice, so no slider is moved
                // automatically.
                GameSettings->SetWord(kUserConfigPolicyTargetOffset, 0);
            }
        };
        toggle(auto_left[i], i + 1);
        toggle(auto_right[i], i + 8);
        // Comes after the sync above, which may have pressed one of these two from a saved
        // setting.
        if (!PlayerFlag(i)) {
            DisableButton(auto_left[i]);
            DisableButton(auto_right[i]);
        }
        // Enabled first and then disabled if refused, so the state follows the country as it is
        // now. At value 9 the question is about 10; the range is left to CanSetPolicySlider.
        left_buttons[i]->Enable();
        if (!player->CanSetPolicySlider(i, PolicyValue(player, i) + 1))
            DisableButton(left_buttons[i]);
        right_buttons[i]->Enable();
        if (!player->CanSetPolicySlider(i, PolicyValue(player, i) - 1))
            DisableButton(right_buttons[i]);
        // The slider receives timer ticks and nothing else, so the mouse cannot drag its knob.
        if (event->GetType() == _CKVEVT_TIMER_TICK_LOOP_)
            sliders[i]->HandleEvent(event);
        if (r == 0) {
            offer(left_buttons[i]);
            if (left_buttons[i]->clicked) {
                // Left raises the value by one and right lowers it, matching the mirrored scale.
                // Returning at once skips the remaining rows, since the page is about to rebuild.
                player->SendChangePolicyRequest(uint32_t(i), uint32_t(PolicyValue(player, i) + 1));
                return true;
            }
        }
        if (r == 0) {
            offer(right_buttons[i]);
            if (right_buttons[i]->clicked) {
                player->SendChangePolicyRequest(uint32_t(i), uint32_t(PolicyValue(player, i) - 1));
                return true;
            }
        }
    }
    return false;
}

// The band is 12 pixels up and down from the slider's y, borders excluded. Row 0 has y 434 and
// answers from 423 to 445; rows are 32 apart, so two bands never overlap.
bool CPoliticsTab::OverSlider(int32_t slider, int32_t px, int32_t py) const
{
    const CSlider* s = sliders[slider];
    return px > s->x && px < s->x + const_cast<CSlider*>(s)->GetWidth() && py > s->y - 12 && py < s->y + 12;
}

// Draw parks the button for other countries, so this holds on the own page.
bool CPoliticsTab::OnReminder(int32_t px, int32_t py) const { return reminder->HitTestPixel(px, py); }

const char* CPoliticsTab::ModifyText(char* out, size_t size, const CCountry& shown, int32_t slider, int32_t step)
{
    // A positive step moves toward the left end, so the sign picks the name to show.
    const char* end = step > 0 ? GetPolicySliderLeftName(slider) : GetPolicySliderRightName(slider);
    char head[512];
    FormatText(head, sizeof head, TextDB.GetText("DOMW_MODIFY"), end ? end : "");
    const char* effects = shown.policy ? shown.policy->DescribeSliderMove(slider, step) : "";
    std::string text = std::string(head) + (effects ? effects : "");
    std::strncpy(out, text.c_str(), size - 1);
    // strncpy leaves no terminator when the text fills the buffer, so the last byte is set by hand
    // and a long text is cut.
    out[size - 1] = '\0';
    return out;
}

// The first matching rule wins, so their order matters. The returned text may lie in the shared
// buffer and lasts until the next query.
const char* CPoliticsTab::GetTooltip(int32_t px, int32_t py, const CCountry* shown)
{
    if (!shown)
        return nullptr;
    char* out = PoliticsTip;
    const size_t size = sizeof PoliticsTip;
    for (int32_t i = 0; i < kPoliticsSliders; ++i) {
        const int32_t v = PolicyValue(shown, i);
        CButton* left = left_buttons[i];
        CButton* right = right_buttons[i];
        const bool onLeft = left->HitTestPixel(px, py);
        const bool onRight = right->HitTestPixel(px, py);
        const bool onAutoLeft = auto_left[i]->HitTestPixel(px, py);
        const bool onAutoRight = auto_right[i]->HitTestPixel(px, py);
        // Must precede the delay rule, which would otherwise claim a closed slider whose step
        // buttons are both disabled.
        if (!PlayerFlag(i) && (onLeft || onRight || onAutoLeft || onAutoRight))
            return TextDB.GetText("DOMW_DISABLED");
        // Both directions refused is read as waiting for the next permitted change, and its date
        // is shown; without policy data the date stays empty.
        if (left->disabled && right->disabled && (onLeft || onRight)) {
            char date[64] = "";
            if (shown->policy)
                FormatGameDateAlt(date, shown->policy->nextChange);
            FormatText(out, size, TextDB.GetText("DOMW_DELAY"), date);
            return out;
        }
        // One direction refused while the value is still short of the end means a limit on this
        // slider, not the waiting time.
        if (left->disabled && !right->disabled && onLeft && v < 9 && !shown->CanSetPolicySlider(i, v + 1))
            return TextDB.GetText("DOMW_CAP");
        if (!left->disabled && right->disabled && onRight && v > 0 && !shown->CanSetPolicySlider(i, v - 1))
            return TextDB.GetText("DOMW_CAP");
        if (!left->disabled && onLeft && v < 9)
            return ModifyText(out, size, *shown, i, +1);
        if (!right->disabled && onRight && v > 0)
            return ModifyText(out, size, *shown, i, -1);
        // A step of 0 asks for the effects of the present setting rather than those of a move.
        if (OverSlider(i, px, py)) {
            const char* effects = shown->policy ? shown->policy->DescribeSliderMove(i, 0) : nullptr;
            if (!effects)
                return nullptr;
            std::strncpy(out, effects, size - 1);
            out[size - 1] = '\0';
            return out;
        }
        const char* leftName = GetPolicySliderLeftName(i);
        const char* rightName = GetPolicySliderRightName(i);
        // Each entry needs the pointer on its button; the pressed state then picks between the
        // text for an active and an inactive automatic move.
        struct {
            bool holds;
            const char* key;
            const char* name;
        } const autos[4] = {
            {auto_left[i]->IsDown() && onAutoLeft, "AUTO_POLICY_SLIDER_DOWN_TOOLTIP", leftName},
            {auto_right[i]->IsDown() && onAutoRight, "AUTO_POLICY_SLIDER_DOWN_TOOLTIP", rightName},
            {auto_left[i]->IsUp() && onAutoLeft, "AUTO_POLICY_SLIDER_UP_TOOLTIP", leftName},
            {auto_right[i]->IsUp() && onAutoRight, "AUTO_POLICY_SLIDER_UP_TOOLTIP", rightName},
        };
        for (const auto& a : autos)
            if (a.holds) {
                FormatText(out, size, TextDB.GetText(a.key), a.name ? a.name : "");
                return out;
            }
    }
    return nullptr;
}

// Complements GetTooltip: where the first text explains why a button is blocked, this one still
// tells what the step would do. An enabled button gets nothing here, as its first tooltip already
// shows the effects.
const char* CPoliticsTab::GetSecondTooltip(int32_t px, int32_t py, const CCountry* shown)
{
    if (!shown)
        return nullptr;
    char* out = PoliticsSecondTip;
    const size_t size = sizeof PoliticsSecondTip;
    for (int32_t i = 0; i < kPoliticsSliders; ++i) {
        const int32_t v = PolicyValue(shown, i);
        const bool onLeft = left_buttons[i]->HitTestPixel(px, py);
        const bool onRight = right_buttons[i]->HitTestPixel(px, py);
        if (OverSlider(i, px, py)) {
            const char* text = GetPolicyDescription(i);
            return text;
        }
        if (!PlayerFlag(i)) {
            if (onLeft && v < 9)
                return ModifyText(out, size, *shown, i, +1);
            if (onRight && v > 0)
                return ModifyText(out, size, *shown, i, -1);
            // A closed slider is finished here, so the disabled tests below apply to open sliders
            // alone.
            continue;
        }
        if (left_buttons[i]->disabled && onLeft && v < 9)
            return ModifyText(out, size, *shown, i, +1);
        if (right_buttons[i]->disabled && onRight && v > 0)
            return ModifyText(out, size, *shown, i, -1);
    }
    return nullptr;
}
