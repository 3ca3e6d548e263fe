/*
 * Runs the panel in which a player sets up a mission for one unit: minimum strength and
 * organisation, dates, time of day, area covered and fleet options. Setup loads the settings last
 * confirmed for the mission kind from a table shared by the whole run; events then edit the
 * panel's working copy, and Draw pushes that copy back into the controls. Only OK writes the copy
 * to the table and issues the order, while cancel leaves both untouched. Setup has to run first,
 * since without a unit Draw and HandleEvent do almost nothing. Land units get a reduced panel with
 * a start date but no end date.
 */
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
#include "gamescreen/HumanCountry.h"
#include "map/Geography.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "ui/Button.h"
#include "ui/ButtonGroup.h"
#include "ui/InputState.h"
#include "ui/TextButton.h"
#include "ui/input/Slider.h"
#include "units/Mission.h"
#include "units/MissionTexts.h"
#include "units/Unit.h"
#include "windows/units/NavalAirMenus.h"

namespace {
constexpr int32_t kPlannedDefense = 8;
// Keeps a planned defence from being ordered with a threshold below 5 percent, even with the
// slider at zero.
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

// Fields hold fractions and sliders hold percentages, so 0.35 becomes 35. Values outside the range
// are clamped, so 1.2 shows as 100. HandleEvent goes the other way by multiplying by 0.01.
float SliderValue(float fraction) { return std::clamp(fraction * 100.0f, 0.0f, 100.0f); }

// Strictly earlier: equal dates give false, which is why a start equal to today is left alone.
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

// Negative when the end lies before the start. OK is disabled unless the start is before the end,
// so a confirmed duration is always positive.
int32_t DurationHours(const CGameDate& start, const CGameDate& end) { return end.TotalHours() - start.TotalHours(); }

constexpr const char* kRadio = "gfx\\interface\\btn_radio.bmp";
constexpr const char* kCheckBox = "gfx\\interface\\btn_kryssruta_small.bmp";
constexpr int32_t kScopeProvince = 1, kScopeArea = 2, kScopeRegion = 3;

// A box that stays pressed until clicked again. It starts parked at -100, -100, which is also how
// a box that does not apply to the mission is kept off the panel; the tooltip code relies on
// negative coordinates meaning hidden.
CButton* CheckBox()
{
    auto* b = new CButton(kCheckBox, 0, -1);
    b->springs_back = 0;
    b->SetPosition(-100, -100);
    return b;
}

/** Pressed when the field is set. */
void ShowState(CButton* box, uint8_t state)
{
    if (state)
        box->SetDown();
    else
        box->SetUp();
}

/** The box takes the event with its field's state and gives its state back. */
int32_t PassToBox(CButton* box, uint8_t& state, CKVEvent* event)
{
    // The field is the truth and the box only mirrors it, so the box is synchronised before it
    // sees the event. Without this, a state changed elsewhere, such as by a reset, would be
    // overwritten by the stale look of the box.
    ShowState(box, state);
    const int32_t result = box->HandleEvent(event);
    state = box->IsDown() ? 1 : 0;
    return result;
}

// Maps the two flags to the radio ids: day only gives 1, night only 2, both 3. With neither flag
// set the answer is 1, so the group always has a valid selection. HandleEvent does the reverse
// mapping.
int32_t TimeOfDayId(uint8_t day, uint8_t night) { return night && day ? 3 : night ? 2 : 1; }

// Searches the group's children by id and gives null when no button carries it. The cast is
// unchecked, so the group may hold only buttons.
CButton* GroupButton(CButtonGroup* group, int32_t id)
{
    for (auto* n = group->buttons.children.head; n; n = n->next)
        if (auto* b = static_cast<CButton*>(n->value); b->id == id)
            return b;
    return nullptr;
}

void PlaceInGroup(CButton* b, int32_t sx, int32_t sy)
{
    CButtonGroup::SetBase(b, sx, sy);
    b->SetPosition(sx, sy);
}
}  // namespace

MissionSettingsTable& MissionSettingsTable::Run()
{
    // One table lives for the whole run, so settings confirmed in one opening of the panel are
    // there for the next one, whichever unit it is for.
    static MissionSettingsTable table;
    return table;
}

void MissionSettingsTable::Build()
{
    // These two constants are read again in PlaceOptionBoxes. Zero hides the matching box there,
    // while the value 2 here changes the preset of that option for the listed kinds.
    const int32_t a = int32_t(GameConstants.combat.value[195]);
    const int32_t b = int32_t(GameConstants.combat.value[196]);
    const bool scopes = GameConstants.combat.value[197] == 1.0f;
    const CGameDate now = Today();
    for (int32_t k = 0; k < kKinds; ++k) {
        MissionSettings& d = records[size_t(k)].defaults;
        d = MissionSettings{};
        // With scopes switched on, each kind from 1 up gets its preset scope: kind 12 gets 2
        // (area), kind 29 gets 3 (region), kind 6 gets -1 and kind 17 falls through to 1
        // (province). Kind 0, and every kind when scopes are off, keeps the value the struct
        // starts with. The preset also decides whether the choice is shown at all, because
        // ShowsScopes needs at least 2.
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
        // The dates are fixed when the table is built and grow old as the game runs on. Setup
        // therefore moves them up to the current date instead of using them as they stand.
        d.start = now;
        d.end = now;
        // 720 hours are 30 days of 24 hours. The length is stored beside the end date so that a
        // fresh end can be worked out once the stored one has passed.
        d.duration = 720;
        d.end.AddHours(720);
        if (a == 2 && (k == 24 || k == 25 || k == 26 || k == 29))
            d.attackConvoys = 1;
        if (b == 2 && (k == 27 || k == 28))
            d.autoReturn = 0;
        if (k == 23)
            d.disengage = 1;
        // Until the player confirms something, the confirmed settings equal the defaults, so the
        // first opening and a reset start from the same values.
        records[size_t(k)].confirmed = d;
    }
    built = true;
}

// Creates every control once, whatever the unit, and leaves it to Draw to place those that apply.
// The organisation knob starts disabled because it follows the strength slider until ApplySettings
// finds the two values different.
CMissionDetailPanel::CMissionDetailPanel() : CVisual("gfx\\interface\\image_air_mission_detail.bmp")
{
    ok_button = TextButton("OK", 13);
    cancel_button = TextButton("CANCEL", 14);
    reset_button = TextButton("MISSION_RESET_BUTTON_TEXT", 16);
    strength_slider = MakeSlider();
    organisation_slider = MakeSlider();
    organisation_slider->DisableKnob();
    time_group = new CButtonGroup();
    for (int32_t id = 1; id <= 3; ++id)
        PlaceInGroup(time_group->AddButton(kRadio, id, false), -100, -100);
    time_group->SelectFirst();
    scope_group = new CButtonGroup();
    for (int32_t id = kScopeProvince; id <= kScopeRegion; ++id)
        PlaceInGroup(scope_group->AddButton(kRadio, id, false), -100, -100);
    scope_group->SelectFirst();
    unlimited_box = CheckBox();
    convoys_box = CheckBox();
    return_box = CheckBox();
    disengage_box = CheckBox();
    for (int32_t part = 0; part < 4; ++part)
        for (int32_t row = 0; row < 2; ++row) {
            plus[part][row] = new CButton("gfx\\interface\\button area\\btn_plus.bmp", 0, -1);
            minus[part][row] = new CButton("gfx\\interface\\button area\\btn_minus.bmp", 0, -1);
        }
}

// The panel owns its controls through plain pointers, so a control added to the constructor needs
// its delete here.
CMissionDetailPanel::~CMissionDetailPanel()
{
    delete ok_button;
    delete cancel_button;
    delete reset_button;
    delete strength_slider;
    delete organisation_slider;
    delete time_group;
    delete scope_group;
    delete unlimited_box;
    delete convoys_box;
    delete return_box;
    delete disengage_box;
    for (auto& part : plus)
        for (CButton* b : part)
            delete b;
    for (auto& part : minus)
        for (CButton* b : part)
            delete b;
}

// The unit is looked up by id on every call rather than held by pointer, so callers must be ready
// for null. A null id, or an object of another type, gives null.
CUnit* CMissionDetailPanel::GetUnit() const
{
    return unit_id.IsNull() ? nullptr : dynamic_cast<CUnit*>(FindDynamicObject(unit_id));
}

// Land units see the sliders only for planned defence; fleets and air units see them for every
// kind.
bool CMissionDetailPanel::ShowsSliders() const { return !land || kind == kPlannedDefense; }

bool CMissionDetailPanel::ScopesOffered() { return GameConstants.combat.value[197] == 1.0f; }
bool CMissionDetailPanel::RegionsOffered() { return GameConstants.combat.value[214] > 0.0f; }
// Depends on the preset scope of the kind, not the one now selected, so picking a narrower scope
// does not make the choice disappear.
bool CMissionDetailPanel::ShowsScopes() const { return !land && ScopesOffered() && default_scope >= kScopeArea; }

// Loads a whole settings record into the working copy and the sliders. Dates are left to the
// callers, since Setup and the reset derive them differently.
void CMissionDetailPanel::ApplySettings(const MissionSettings& s)
{
    shown = s;
    strength = s.strength;
    organisation = s.organisation;
    strength_slider->value = SliderValue(strength);
    organisation_slider->value = SliderValue(organisation);
    // Equal values mean that organisation follows strength. A record with 0.5 and 0.5 locks the
    // organisation knob, while 0.5 and 0.3 frees it.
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
    // A missing unit or a kind outside the table leaves the panel as it was. The check also guards
    // the indexing of the records below.
    if (!unit || missionKind < 0 || missionKind >= MissionSettingsTable::kKinds)
        return;
    unit_id = unit->GetId();
    kind = missionKind;
    target = targetProvince;
    land = unit->IsLandUnit();
    const MissionSettingsTable::Record& record = table.records[size_t(kind)];
    // The preset comes from the defaults, not from the confirmed settings, because both the reset
    // of a scope that is not allowed and the value passed with the order compare against the
    // preset.
    default_scope = record.defaults.scope;
    ApplySettings(record.confirmed);
    start = record.confirmed.start;
    end = record.confirmed.end;
    const CGameDate now = Today();
    // An unlimited mission is stored as one that ends a hundred years on. Otherwise an end date
    // that is no longer in the future is replaced by today plus the last confirmed length: a 48
    // hour mission confirmed last year reopens as 48 hours from now.
    if (shown.unlimited) {
        end = now;
        end.AddYears(100);
    } else if (!end.IsAfter(now)) {
        end = now;
        end.AddHours(record.confirmed.duration);
    }
    if (Before(start, now))
        start = now;
    // Land missions have no end row, so the end is pushed far enough away never to restrict the
    // start.
    if (land) {
        end = now;
        end.AddYears(100);
    }
    naval = unit->IsNavalUnit();
    scope_group->Select(shown.scope);
    time_group->Select(TimeOfDayId(shown.day, shown.night));
    // Only a request: the map is marked later, while an event is handled, once the mission has a
    // target.
    marks_wanted = true;
}

// Places and draws everything from the fields on each call, so moving the panel moves its controls
// as well. The positions set here are also the ones the next events are tested against.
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
    // A throwaway mission, filled with just enough to let the shared status text produce the
    // title. It is never given to the unit.
    CMission preview;
    preview.Set(kind, target, 0.0f, 1, 1, CGameDate(), CGameDate(), shown.scope, 0, 1, 0, -1.0f, 1);
    if (const char* title = GetMissionStatusText(preview, *unit))
        bold->DrawTextCentered(title, px + 112, py + 16, back, black);
    if (ShowsSliders()) {
        char text[128];
        strength_slider->value = SliderValue(strength);
        // While linked, organisation is overwritten with strength before drawing, so both sliders
        // and both texts show the same percentage.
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
    if (!land)
        DrawFleetAndAirControls(px, py);
    // Column 0 edits the start and column 1 the end, 96 pixels further right. The four lines of a
    // column are hour, day, month and year, in the order that Stepped numbers them.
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
        // Days are stored from 0, so the first of the month is 0 and is shown as 1.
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

// Takes the event through the controls in a fixed order. A control that answers with something
// other than 0 has taken the event, and most later ones are then skipped, but the fields are still
// refreshed from the controls. Returns 1 once OK or cancel has been clicked, so the return value
// alone does not tell them apart.
int32_t CMissionDetailPanel::HandleEvent(CKVEvent* event)
{
    CUnit* unit = GetUnit();
    if (!unit)
        return 0;
    const CGameDate now = Today();
    if (Before(start, now))
        start = now;
    // Enabled and tested afresh before the button sees the event, so that OK reflects the current
    // dates. A mission whose start equals its end cannot be confirmed.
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
        // Planned defence always uses one value for both thresholds, even if the loaded settings
        // had them apart. For other kinds the organisation slider counts only when it is not
        // linked.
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
    if (!land) {
        if (result == 0)
            result = time_group->HandleEvent(event);
        // Reverse of TimeOfDayId: id 3 sets both flags, ids 1 and 2 set one each.
        const int32_t when = time_group->selected_id;
        shown.day = when == 1 || when == 3 ? 1 : 0;
        shown.night = when == 2 || when == 3 ? 1 : 0;
    }
    MissionSettingsTable::Record& record = MissionSettingsTable::Run().records[size_t(kind)];
    if (ok_button->clicked && !ok_button->disabled) {
        ok_button->clicked = 0;
        // Land units have no time of day choice on the panel, so their order covers both day and
        // night whatever the flags say.
        uint8_t day = shown.day, night = shown.night;
        if (land)
            day = night = 1;
        MissionSettings& c = record.confirmed;
        // The copy must come first: the fields kept outside the working copy, such as dates,
        // target and thresholds, are then written over it. Done the other way round, the old
        // values in the copy would win.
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
        // The preset scope is passed as -1 and only a departure from it by its number: with a
        // preset of 2, choosing area sends -1 and choosing region sends 3.
        const int32_t scope = shown.scope == default_scope ? -1 : shown.scope;
        CMission::Order(unit, kind, target, strength, day, night, start, end, 1, scope, shown.attackConvoys,
                        shown.autoReturn, shown.disengage, organisation, 1);
        return 1;
    }
    // Nothing is written back, so the next Setup for this kind starts again from the last
    // confirmed settings.
    if (cancel_button->clicked) {
        cancel_button->clicked = 0;
        return 1;
    }
    if (reset_button->clicked) {
        reset_button->clicked = 0;
        // Both knobs are freed first; ApplySettings then locks the organisation knob again if the
        // defaults link the two.
        strength_slider->knob->Enable();
        organisation_slider->knob->Enable();
        // A reset changes only the panel. The confirmed record stays until OK is clicked.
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
        // Stops at the first button that takes the event, so one click moves one part of one date.
        // Buttons are enabled before they are asked, because the limits below disabled some of
        // them for the previous dates.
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
        // Stepping back can pass today, and such a date is pulled up to now. The start is handled
        // first, so the end is measured against a start that is already settled.
        if (Before(d, now))
            d = now;
        // A step that would reach before today (or, for the end, before the start) is not offered.
        const CGameDate& floor = r == 0 ? now : start;
        for (int32_t i = 0; i < 4; ++i)
            if (Before(Stepped(d, i, -1), floor))
                minus[i][r]->Disable();
    }
    // The start may move forward only while it stays before the end. With the end 720 hours after
    // the start, a step of an hour or a day is offered but a step of a year is not.
    if (!land)
        for (int32_t i = 0; i < 4; ++i)
            if (!Before(Stepped(start, i, 1), end))
                plus[i][0]->Disable();
    // Comes after the limits above because an unlimited mission disables the whole end column,
    // which the date loop would otherwise have enabled again.
    if (!land)
        result = HandleFleetAndAirControls(event, unit, result);
    return KeepEventsOverThePanel(event, result);
}

// Turns an event nobody took into a taken one, with result 3, when it happens over the panel or
// during a slider drag. The drag test does not depend on the mouse position, so a drag that leaves
// the panel still keeps its events.
int32_t CMissionDetailPanel::KeepEventsOverThePanel(CKVEvent* event, int32_t result)
{
    // Nothing beneath the panel lights up, takes its clicks or sees a knob being dragged.
    const CPoint mouse = ui::MouseNow();
    const bool over = HitTestPixel(mouse.x, mouse.y);
    const uint32_t type = event->GetType();
    if (type == _CKVEVT_TIMER_TICK_LOOP_ && over)
        ui::TakeHoverToken();
    if (result == 0 && over && (type == _CKVEVT_MOUSELBUP_ || type == _CKVEVT_MOUSELBDOWN_))
        result = 3;
    if (result == 0 && ((strength_slider && strength_slider->dragging) ||
                        (organisation_slider && organisation_slider->dragging)))
        result = 3;
    return result;
}

int32_t CMissionDetailPanel::HandleFleetAndAirControls(CKVEvent* event, CUnit* unit, int32_t result)
{
    if (result != 0)
        return result;
    // The old state is remembered so that clearing the box can be told from a box that was already
    // clear. Only the moment of clearing replaces the end date; otherwise the player's own end
    // would be lost on every event.
    const uint8_t wasUnlimited = shown.unlimited;
    result = PassToBox(unlimited_box, shown.unlimited, event);
    if (shown.unlimited) {
        for (int32_t i = 0; i < 4; ++i) {
            plus[i][1]->Disable();
            minus[i][1]->Disable();
        }
        // Worked out again from the start on each event that gets here, so a changed start carries
        // the end along.
        end = start;
        end.AddYears(100);
    } else if (wasUnlimited) {
        for (int32_t i = 0; i < 4; ++i) {
            plus[i][1]->Enable();
            minus[i][1]->Enable();
        }
        end = start;
        end.AddHours(MissionSettingsTable::Run().records[size_t(kind)].defaults.duration);
        // The new end is only the default length after the start, 720 hours, so going back a year
        // would put it before the start.
        minus[3][1]->Disable();
    }
    if (result != 0)
        return result;
    if (naval) {
        result = PassToBox(convoys_box, shown.attackConvoys, event);
        if (result == 0)
            result = PassToBox(return_box, shown.autoReturn, event);
        if (result == 0)
            result = PassToBox(disengage_box, shown.disengage, event);
        if (result != 0)
            return result;
    }
    // The choice is read back even when the group did not take the event, and a change asks for
    // new map marks. A scope the unit may not have falls back to the preset.
    if (ShowsScopes()) {
        result = scope_group->HandleEvent(event);
        if (scope_group->selected_id != shown.scope)
            marks_wanted = true;
        shown.scope = scope_group->selected_id;
        // A fleet never covers a single province, an air unit a region only where the game allows it.
        if ((!naval && shown.scope == kScopeRegion && !RegionsOffered()) || (naval && shown.scope == kScopeProvince))
            shown.scope = default_scope;
        if (result != 0)
            return result;
    }
    // The request is cleared only when it is served. An event taken earlier, or a mission without
    // a target, leaves it standing for a later event.
    if (ScopesOffered() && marks_wanted && target > 0) {
        marks_wanted = false;
        MarkCoveredProvinces(unit);
    }
    return result;
}

// Shows on the map what the mission would cover: all old marks are cleared, the provinces for the
// chosen scope are marked, and the map is recoloured at the end. It may also change the target, so
// it does more than display.
void CMissionDetailPanel::MarkCoveredProvinces(CUnit* unit)
{
    SizeProvinceMarks();
    for (int32_t id = 1; id < GetProvinceCount(); ++id)
        MarkProvince(id, 0);
    const bool regions = RegionsOffered();
    // Code 1 marks a province the mission can take and 17 one it cannot. When regions are not
    // offered, everything gets 1 without asking CheckMissionOrder.
    auto code = [&](int32_t id) { return !regions || CheckMissionOrder(unit, kind, id) ? 1 : 17; };
    auto markAll = [&](const CLinkedList<CProvince*>& provinces) {
        for (auto* n = provinces.head; n; n = n->next)
            if (n->value && !n->value->ignored) {
                // The position in the province array is the province's id, so the id comes from
                // pointer arithmetic.
                const int32_t id = int32_t(n->value - ProvinceArray);
                MarkProvince(id, code(id));
            }
    };
    // Area and region numbers are range checked before they index the lists; a target without a
    // valid one simply adds no marks for that scope.
    if (const CProvince* t = ProvinceAt(target)) {
        const bool areaKnown = t->area >= 0 && t->area < kAreaCount;
        if (shown.scope == kScopeRegion && t->region >= 0 && t->region < kRegionCount) {
            markAll(RegionProvinces[t->region]);
        } else if (shown.scope == kScopeArea && areaKnown) {
            markAll(AreaProvinces[t->area]);
        } else if (shown.scope == kScopeProvince) {
            if (CheckMissionOrder(unit, kind, target)) {
                MarkProvince(target, 1);
            } else if (areaKnown) {
                // The first province of the area the mission can take becomes the target.
                for (auto* n = AreaProvinces[t->area].head; n; n = n->next) {
                    if (!n->value || n->value->ignored)
                        continue;
                    const int32_t id = int32_t(n->value - ProvinceArray);
                    if (CheckMissionOrder(unit, kind, id)) {
                        MarkProvince(id, 1);
                        // The panel's target itself moves, so a later OK orders the mission to
                        // this province and not to the one first picked.
                        target = id;
                        break;
                    }
                }
            }
            const int32_t baseId = int32_t(unit->base);
            // Scrambles are also marked around the unit's base: for aircraft the base and its
            // neighbours, for fleets the whole sea areas next to it.
            if (const CProvince* base = ProvinceAt(baseId); base && kind == MISSION_AIR_SCRAMBLE) {
                MarkProvince(baseId, 1);
                for (const CNeighbourRecord& link : base->neighbours)
                    if (const CProvince* n = NeighbourOf(link); n && !n->ignored && link.id > 0)
                        MarkProvince(link.id, CheckMissionOrder(unit, MISSION_AIR_SCRAMBLE, link.id) ? 1 : 17);
            } else if (base && kind == MISSION_NAVAL_SCRAMBLE) {
                for (const CNeighbourRecord& link : base->neighbours)
                    if (const CProvince* n = NeighbourOf(link);
                        n && n->IsOcean() && !n->ignored && n->area >= 0 && n->area < kAreaCount)
                        markAll(AreaProvinces[n->area]);
            }
        }
    }
    if (HumanCountry)
        RecolorMap(HumanCountry->GetIndex(), 16);
}

// Offered buttons are packed from the left and the others parked off the screen. For a fleet with
// regions allowed, province is skipped, area lands at px + 16 and region at px + 80.
void CMissionDetailPanel::PlaceScopes(int32_t px, int32_t py)
{
    const bool shownScopes = ShowsScopes();
    bool offered[3] = {shownScopes, shownScopes, shownScopes};
    if (naval) {
        offered[0] = false;
        // A naval combat patrol may choose a region even where the game does not otherwise offer
        // them.
        offered[2] = shownScopes && (RegionsOffered() || kind == MISSION_NAVAL_COMBAT_PATROL);
    } else {
        offered[0] = shownScopes && kind != MISSION_AIR_SUPERIORITY;
        offered[2] = shownScopes && RegionsOffered();
    }
    static const char* const kLabels[3] = {"TARGET_PROVINCE_TEXT", "TARGET_AREA_TEXT", "TARGET_REGION_TEXT"};
    CBitmapFont* normal = CFontRegistry::GetFont("eurostilecond14.bmp");
    int32_t n = 0;
    for (int32_t id = kScopeProvince; id <= kScopeRegion; ++id) {
        CButton* b = GroupButton(scope_group, id);
        if (!b)
            continue;
        if (!offered[id - 1]) {
            PlaceInGroup(b, -100, -100);
            continue;
        }
        PlaceInGroup(b, px + 16 + 64 * n, py + 88);
        if (normal)
            normal->DrawText(TextDB.GetText(kLabels[id - 1]), px + 36 + 64 * n, py + 90, CScreen::backBuffer,
                             RgbToPixel16(0, 0, 0));
        ++n;
    }
    if (!shownScopes)
        return;
    scope_group->Select(shown.scope);
    scope_group->Draw(CScreen::backBuffer);
}

void CMissionDetailPanel::PlaceOptionBoxes(int32_t px, int32_t py)
{
    // All three are parked first, so a box left over from another mission kind cannot stay visible
    // or answer the mouse; only those that fit are then placed.
    for (CButton* box : {convoys_box, return_box, disengage_box})
        box->SetPosition(-100, -100);
    if (!naval)
        return;
    CBitmapFont* normal = CFontRegistry::GetFont("eurostilecond14.bmp");
    auto place = [&](CButton* box, uint8_t state, const char* key, int32_t bx, int32_t by) {
        ShowState(box, state);
        box->SetPosition(bx, by);
        box->Draw(0);
        if (normal)
            normal->DrawText(TextDB.GetText(key), bx + 20, by + 2, CScreen::backBuffer, RgbToPixel16(0, 0, 0));
    };
    const int32_t a = int32_t(GameConstants.combat.value[195]);
    const int32_t b = int32_t(GameConstants.combat.value[196]);
    // Landing kinds can show two boxes at once, so their disengage box goes higher up, at py + 86,
    // leaving py + 202 to the return box.
    const bool landing = kind == MISSION_AMPHIBOUS_ASSAULT || kind == MISSION_SEA_TRANSPORT;
    if ((kind == MISSION_ASW || kind == MISSION_NAVAL_INTERDICTION || kind == MISSION_SHORE_BOMBARDMENT ||
         kind == MISSION_NAVAL_COMBAT_PATROL) &&
        a != 0)
        place(convoys_box, shown.attackConvoys, "ATTACK_CONVOYS_TEXT", px + 20, py + 202);
    else if (landing && b != 0)
        place(return_box, shown.autoReturn, "AUTO_RETURN_TO_BASE_TEXT", px + 20, py + 202);
    if (kind == MISSION_ATTACK || kind == MISSION_CONVOY_RAIDING || kind == MISSION_SNEAK_MOVE)
        place(disengage_box, shown.disengage, "DISENGAGE_FROM_COMBAT_TEXT", px + 20, py + 202);
    else if (landing)
        place(disengage_box, shown.disengage, "DISENGAGE_FROM_COMBAT_TEXT", px + 20, py + 86);
}

void CMissionDetailPanel::DrawFleetAndAirControls(int32_t px, int32_t py)
{
    CBitmapFont* normal = CFontRegistry::GetFont("eurostilecond14.bmp");
    const uint16_t black = RgbToPixel16(0, 0, 0);
    // The selection is restored from the flags at every draw, which is how a reset or a new Setup
    // reaches the radio buttons.
    time_group->Select(TimeOfDayId(shown.day, shown.night));
    for (int32_t id = 1; id <= 3; ++id)
        if (CButton* b = GroupButton(time_group, id))
            PlaceInGroup(b, px + 16, py + 37 + 16 * (id - 1));
    time_group->Draw(CScreen::backBuffer);
    static const char* const kTimes[3] = {"DAY_MISSION", "NIGHT_MISSION", "BOTH_MISSION"};
    for (int32_t i = 0; i < 3; ++i)
        if (normal)
            normal->DrawText(TextDB.GetText(kTimes[i]), px + 36, py + 37 + 16 * i, CScreen::backBuffer, black);
    ShowState(unlimited_box, shown.unlimited);
    unlimited_box->SetPosition(px + 20, py + 182);
    unlimited_box->Draw(0);
    if (normal)
        normal->DrawText(TextDB.GetText("INFINITE_MISSION_TIME_TEXT"), px + 40, py + 184, CScreen::backBuffer, black);
    PlaceScopes(px, py);
    PlaceOptionBoxes(px, py);
}

// The first control under the point wins, and null means there is no tooltip here. The reset
// button skips the parked test because Draw places it for every unit.
const char* CMissionDetailPanel::GetTooltipText1(int32_t px, int32_t py)
{
    // Boxes not shown are parked off the screen and so answer no point.
    auto over = [&](CButton* box) { return box->x >= 0 && box->y >= 0 && box->HitTestPixel(px, py); };
    if (over(unlimited_box))
        return TextDB.GetText("INFINITE_MISSION_TIME_TOOLTIP");
    if (over(convoys_box))
        return TextDB.GetText("ATTACK_CONVOYS_TOOLTIP");
    if (over(return_box))
        return TextDB.GetText("AUTO_RETURN_TO_BASE_TOOLTIP");
    if (reset_button->HitTestPixel(px, py))
        return TextDB.GetText("MISSION_RESET_BUTTON_TOOLTIP");
    if (over(disengage_box))
        return TextDB.GetText("MISSION_DISENGAGE_FROM_COMBAT_TOOLTIP");
    return nullptr;
}
