#include "windows/units/MissionDetailPanel.h"

#include <algorithm>
#include <cstdio>

#include "core/Format.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "database/MiscConstants.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "graphics/BitmapFont.h"
#include "graphics/Screen.h"
#include "ui/Button.h"
#include "ui/TextButton.h"
#include "ui/input/Slider.h"
#include "units/Mission.h"
#include "units/MissionTexts.h"
#include "units/Unit.h"

namespace {
constexpr int32_t kPlannedDefense = 8;
constexpr float kPlannedDefenseFloor = 0.05f;

CTextButton* TextButton(const char* key, int32_t code)
{
    auto* b = new CTextButton(TextDB.GetText(key), CFontRegistry::GetFont("eurostilecond14bold.bmp"), 64);
    b->shortcut = code;
    return b;
}

CSlider* MakeSlider()
{
    return new CSlider(0.0f, 100.0f, 50.0f, 1.0f, "gfx\\empty.bmp", "gfx\\empty.bmp",
                       "gfx\\interface\\button area\\btn_slider.bmp", "gfx\\interface\\sprite_slider.bmp");
}

float SliderValue(float fraction) { return std::clamp(fraction * 100.0f, 0.0f, 100.0f); }

bool Before(const CGameDate& a, const CGameDate& b) { return !a.IsAtOrAfter(b); }

/** The date moved by one step of a part: 0 hour, 1 day, 2 month, 3 year. */
CGameDate Stepped(CGameDate d, int32_t part, int32_t by)
{
    switch (part) {
    case 0: d.AddHours(by); break;
    case 1: d.AddDays(by); break;
    case 2: d.AddMonths(by); break;
    default: d.year = int16_t(d.year + by); break;
    }
    return d;
}

int32_t DurationHours(const CGameDate& start, const CGameDate& end) { return end.TotalHours() - start.TotalHours(); }
}  // namespace

MissionSettingsTable& MissionSettingsTable::Run()
{
    static MissionSettingsTable table;
    return table;
}

void MissionSettingsTable::Build()
{
    const int32_t a = int32_t(GameConstants.combat.value[195]);
    const int32_t b = int32_t(GameConstants.combat.value[196]);
    const bool scopes = GameConstants.combat.value[197] == 1.0f;
    const CGameDate now = Today();
    for (int32_t k = 0; k < kKinds; ++k) {
        MissionSettings& d = records[size_t(k)].defaults;
        d = MissionSettings{};
        if (scopes && k >= 1) {
            if ((k >= 9 && k <= 16) || k == 18 || k == 19 || k == 23 || k == 24 || k == 25)
                d.scope = 2;
            else if (k == 29)
                d.scope = 3;
            else if (k == 6)
                d.scope = -1;
            else
                d.scope = 1;
        }
        d.start = now;
        d.end = now;
        d.duration = 720;
        d.end.AddHours(720);
        if (a == 2 && (k == 24 || k == 25 || k == 26 || k == 29))
            d.attackConvoys = 1;
        if (b == 2 && (k == 27 || k == 28))
            d.autoReturn = 0;
        if (k == 23)
            d.disengage = 1;
        records[size_t(k)].confirmed = d;
    }
    built = true;
}

CMissionDetailPanel::CMissionDetailPanel() : CVisual("gfx\\interface\\image_air_mission_detail.bmp")
{
    ok_button = TextButton("OK", 13);
    cancel_button = TextButton("CANCEL", 14);
    reset_button = TextButton("MISSION_RESET_BUTTON_TEXT", 16);
    strength_slider = MakeSlider();
    organisation_slider = MakeSlider();
    organisation_slider->DisableKnob();
    for (int32_t part = 0; part < 4; ++part)
        for (int32_t row = 0; row < 2; ++row) {
            plus[part][row] = new CButton("gfx\\interface\\button area\\btn_plus.bmp", 0, -1);
            minus[part][row] = new CButton("gfx\\interface\\button area\\btn_minus.bmp", 0, -1);
        }
}

CMissionDetailPanel::~CMissionDetailPanel()
{
    delete ok_button;
    delete cancel_button;
    delete reset_button;
    delete strength_slider;
    delete organisation_slider;
    for (auto& part : plus)
        for (CButton* b : part)
            delete b;
    for (auto& part : minus)
        for (CButton* b : part)
            delete b;
}

CUnit* CMissionDetailPanel::GetUnit() const
{
    return unit_id.IsNull() ? nullptr : dynamic_cast<CUnit*>(FindDynamicObject(unit_id));
}

bool CMissionDetailPanel::ShowsSliders() const { return !land || kind == kPlannedDefense; }

void CMissionDetailPanel::ApplySettings(const MissionSettings& s)
{
    shown = s;
    strength = s.strength;
    organisation = s.organisation;
    strength_slider->value = SliderValue(strength);
    organisation_slider->value = SliderValue(organisation);
    linked = organisation == strength;
    if (linked)
        organisation_slider->DisableKnob();
    else
        organisation_slider->knob->Enable();
}

void CMissionDetailPanel::Setup(CUnit* unit, int32_t missionKind, int32_t targetProvince)
{
    MissionSettingsTable& table = MissionSettingsTable::Run();
    if (!table.built)
        table.Build();
    if (!unit || missionKind < 0 || missionKind >= MissionSettingsTable::kKinds)
        return;
    unit_id = unit->GetId();
    kind = missionKind;
    target = targetProvince;
    land = unit->IsLandUnit();
    const MissionSettingsTable::Record& record = table.records[size_t(kind)];
    default_scope = record.defaults.scope;
    ApplySettings(record.confirmed);
    start = record.confirmed.start;
    end = record.confirmed.end;
    const CGameDate now = Today();
    if (shown.unlimited) {
        end = now;
        end.AddYears(100);
    } else if (!end.IsAfter(now)) {
        end = now;
        end.AddHours(record.confirmed.duration);
    }
    if (Before(start, now))
        start = now;
    if (land) {
        end = now;
        end.AddYears(100);
    }
}

int32_t CMissionDetailPanel::Draw(int32_t)
{
    CVisual::Draw(0);
    CUnit* unit = GetUnit();
    if (!unit)
        return 0;
    const int32_t px = x, py = y;
    CImage* back = CScreen::backBuffer;
    const uint16_t black = RgbToPixel16(0, 0, 0);
    CBitmapFont* normal = CFontRegistry::GetFont("eurostilecond14.bmp");
    CBitmapFont* bold = CFontRegistry::GetFont("eurostilecond14bold.bmp");
    if (!normal || !bold)
        return 0;
    CMission preview;
    preview.Set(kind, target, 0.0f, 1, 1, CGameDate(), CGameDate(), shown.scope, 0, 1, 0, -1.0f, 1);
    if (const char* title = GetMissionStatusText(preview, *unit))
        bold->DrawTextCentered(title, px + 112, py + 16, back, black);
    if (ShowsSliders()) {
        char text[128];
        strength_slider->value = SliderValue(strength);
        if (linked) {
            organisation = strength;
            organisation_slider->value = strength_slider->value;
        }
        strength_slider->SetPosition(px + 80, py + 48);
        strength_slider->Draw(0);
        FormatText(text, sizeof text, TextDB.GetText("MISSION_MIN_STR"), int32_t(strength_slider->value));
        normal->DrawText(text, px + 80, py + 36, back, black);
        organisation_slider->SetPosition(px + 80, py + 72);
        organisation_slider->Draw(0);
        FormatText(text, sizeof text, TextDB.GetText("MISSION_MIN_ORG"), int32_t(organisation_slider->value));
        normal->DrawText(text, px + 80, py + 60, back, black);
    }
    const int32_t rows = land ? 1 : 2;
    for (int32_t r = 0; r < rows; ++r) {
        const int32_t x0 = px + 10 + 96 * r;
        const CGameDate& d = r == 0 ? start : end;
        for (int32_t i = 0; i < 4; ++i) {
            plus[i][r]->SetPosition(x0 + 80, py + 108 + 16 * i);
            plus[i][r]->Draw(0);
            minus[i][r]->SetPosition(x0 + 6, py + 108 + 16 * i);
            minus[i][r]->Draw(0);
        }
        char text[32];
        std::snprintf(text, sizeof text, d.hour < 10 ? "0%d:00" : "%d:00", int(d.hour));
        normal->DrawTextCentered(text, x0 + 56, py + 116, back, black);
        std::snprintf(text, sizeof text, "%d", int(d.day) + 1);
        normal->DrawTextCentered(text, x0 + 56, py + 132, back, black);
        normal->DrawTextCentered(d.GetMonthName(), x0 + 56, py + 148, back, black);
        std::snprintf(text, sizeof text, "%d", int(d.year));
        normal->DrawTextCentered(text, x0 + 56, py + 164, back, black);
    }
    ok_button->SetPosition(px + 148, py + 222);
    cancel_button->SetPosition(px + 12, py + 222);
    reset_button->SetPosition(px + 80, py + 222);
    ok_button->Draw(0);
    cancel_button->Draw(0);
    reset_button->Draw(0);
    return 0;
}

int32_t CMissionDetailPanel::HandleEvent(CKVEvent* event)
{
    CUnit* unit = GetUnit();
    if (!unit)
        return 0;
    const CGameDate now = Today();
    if (Before(start, now))
        start = now;
    ok_button->Enable();
    if (start.IsAtOrAfter(end))
        ok_button->Disable();
    int32_t result = ok_button->HandleEvent(event);
    if (result == 0)
        result = cancel_button->HandleEvent(event);
    if (result == 0)
        result = reset_button->HandleEvent(event);
    if (ShowsSliders()) {
        if (result == 0)
            result = strength_slider->HandleEvent(event);
        strength = strength_slider->value * 0.01f;
        if (kind == kPlannedDefense)
            strength = std::max(strength, kPlannedDefenseFloor);
        if (result == 0)
            result = organisation_slider->HandleEvent(event);
        if (!linked && kind != kPlannedDefense) {
            organisation = organisation_slider->value * 0.01f;
        } else {
            organisation_slider->value = strength_slider->value;
            organisation_slider->DisableKnob();
            organisation = strength;
        }
        if (kind == kPlannedDefense)
            organisation = std::max(organisation, kPlannedDefenseFloor);
    }
    MissionSettingsTable::Record& record = MissionSettingsTable::Run().records[size_t(kind)];
    if (ok_button->clicked && !ok_button->disabled) {
        ok_button->clicked = 0;
        uint8_t day = shown.day, night = shown.night;
        if (land)
            day = night = 1;
        MissionSettings& c = record.confirmed;
        c = shown;
        c.start = start;
        c.end = end;
        c.duration = DurationHours(start, end);
        c.day = day;
        c.night = night;
        c.target = target;
        c.organisation = organisation;
        c.strength = strength;
        c.valid = 1;
        const int32_t scope = shown.scope == default_scope ? -1 : shown.scope;
        CMission::Order(unit, kind, target, strength, day, night, start, end, 1, scope, shown.attackConvoys,
                        shown.autoReturn, shown.disengage, organisation, 1);
        return 1;
    }
    if (cancel_button->clicked) {
        cancel_button->clicked = 0;
        return 1;
    }
    if (reset_button->clicked) {
        reset_button->clicked = 0;
        strength_slider->knob->Enable();
        organisation_slider->knob->Enable();
        ApplySettings(record.defaults);
        start = now;
        end = now;
        end.AddHours(record.defaults.duration);
    }
    // The dates, each step kept at or after today and the start before the end.
    const int32_t rows = land ? 1 : 2;
    if (land) {
        end = now;
        end.AddYears(100);
    }
    for (int32_t r = 0; r < rows; ++r) {
        CGameDate& d = r == 0 ? start : end;
        for (int32_t i = 0; i < 4 && result == 0; ++i) {
            plus[i][r]->Enable();
            minus[i][r]->Enable();
            result = plus[i][r]->HandleEvent(event);
            if (plus[i][r]->clicked)
                d = Stepped(d, i, 1);
            if (result == 0) {
                result = minus[i][r]->HandleEvent(event);
                if (minus[i][r]->clicked)
                    d = Stepped(d, i, -1);
            }
        }
        if (Before(d, now))
            d = now;
        // A step that would reach before today (or, for the end, before the start) is not offered.
        const CGameDate& floor = r == 0 ? now : start;
        for (int32_t i = 0; i < 4; ++i)
            if (Before(Stepped(d, i, -1), floor))
                minus[i][r]->Disable();
    }
    if (!land)
        for (int32_t i = 0; i < 4; ++i)
            if (!Before(Stepped(start, i, 1), end))
                plus[i][0]->Disable();
    return result;
}

const char* CMissionDetailPanel::GetTooltipText1(int32_t px, int32_t py)
{
    if (reset_button->HitTestPixel(px, py))
        return TextDB.GetText("MISSION_RESET_BUTTON_TOOLTIP");
    return nullptr;
}
