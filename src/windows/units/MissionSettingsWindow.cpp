/*
 * Opens a small window at the mouse that sends the human country's selected units on one mission
 * to a target province. The constructor offers the mission kinds the first selected unit may take
 * and settles the starting date; HandleEvent then changes kind, date and threshold, and OK runs
 * SendOrders, which checks the units one by one. Draw paints the controls into the window's
 * background and afterwards moves them to screen positions, where HandleEvent expects them. The
 * chosen date and the threshold are static, so they outlive the window. HandleEvent returns 1
 * after OK, Cancel or when the selection is empty.
 */
#include "windows/units/MissionSettingsWindow.h"

#include <algorithm>
#include <cstdio>

#include "combat/Combat.h"
#include "combat/UnitServer.h"
#include "core/Format.h"
#include "core/Rounding.h"
#include "core/TextDB.h"
#include "core/TextUtilities.h"
#include "country/Country.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/DirectSound.h"
#include "graphics/Screen.h"
#include "map/PathFinder.h"
#include "map/Province.h"
#include "ui/Button.h"
#include "ui/ButtonGroup.h"
#include "ui/InputState.h"
#include "ui/TextButton.h"
#include "ui/WindowManager.h"
#include "ui/input/Slider.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {
constexpr int32_t kSettingsNone = 0, kSettingsAttack = 1, kSettingsRebase = 2, kSettingsRedeploy = 3, kSettingsDefense = 8;
constexpr int32_t kSettingsTopBar = 68;
constexpr const char* kSettingsBold = "eurostilecond14bold.bmp";
constexpr const char* kSettingsNormal = "eurostilecond14.bmp";
constexpr const char* kSettingsTitleFont = "eurostilecond20bold.bmp";

CSelectionUnitList* SettingsSelection() { return HumanCountry ? &HumanCountry->selection : nullptr; }

CUnit* SettingsFirst()
{
    CSelectionUnitList* s = SettingsSelection();
    return s && s->head ? s->head->value : nullptr;
}

// The shortcut letter for a kind's radio button; -1 is handed over for a kind without one.
int32_t SettingsKindKey(int32_t kind)
{
    switch (kind) {
    case 1: return 'm';
    case 3: return 's';
    case 4: return 'a';
    case 5: return 'd';
    case 6: return 'r';
    case 7: return 'p';
    case 8: return 'l';
    default: return -1;
    }
}

/** The unit's location is cleared for the search, and put back however the search ends. */
class LocationCleared {
public:
    // The old province is stored by the initialiser before the body sets it to 0, so the two must
    // not change places.
    explicit LocationCleared(CUnit* unit) : unit_(unit), kept_(unit->province) { unit_->province = 0; }
    ~LocationCleared() { unit_->province = kept_; }
    LocationCleared(const LocationCleared&) = delete;
    LocationCleared& operator=(const LocationCleared&) = delete;

private:
    CUnit* unit_;
    uint32_t kept_;
};

bool SettingsHasPath(CUnit* unit, int32_t target)
{
    // Both ends are looked up before the location is cleared, because afterwards unit->province
    // reads 0. The search gets its start as an argument instead.
    CProvince* from = ProvinceAt(int32_t(unit->province));
    CProvince* to = ProvinceAt(target);
    if (!from || !to)
        return false;
    LocationCleared cleared(unit);
    CUnitPathFinder finder;
    return finder.FindPath(unit, from, to);
}

bool SettingsSideHolds(CCombatSide* side, const CUnit* unit)
{
    if (!side)
        return false;
    // A side keeps units in two lists and membership of either counts; a null list is skipped.
    for (CUnitList* list : {side->GetUnits(), side->GetLandUnits()})
        if (list && list->Contains(const_cast<CUnit*>(unit)))
            return true;
    return false;
}

/** A land unit in battle: the orders its battles still allow. */
bool SettingsBattleAllows(CUnit* unit, int32_t kind, int32_t target)
{
    bool engaged = false;
    for (auto* n = unit->combats.head; n; n = n->next) {
        Combat* c = n->value;
        if (!c)
            continue;
        // A unit counts as engaged when it is on the defender's side, or when a land battle is
        // fought in the province where it stands.
        if (SettingsSideHolds(c->defender, unit) || (c->kind == kCombatLand && c->provinceId == unit->province))
            engaged = true;
    }
    const CProvince* here = ProvinceAt(int32_t(unit->province));
    // The target must be the unit's own province or a neighbour of it; anything farther is refused
    // whatever the kind.
    if (int32_t(unit->province) != target && !(here && here->HasNeighbour(target)))
        return false;
    // Ground without a controller is allowed at once, before the kind is looked at; past this
    // point the controller must be friendly to the unit's owner.
    const CProvince* there = ProvinceAt(target);
    if (!there || !there->controller)
        return true;
    if (!unit->GetOwner() || !there->controller->IsFriendly(unit->GetOwner()->GetIndex()))
        return false;
    // On friendly ground an engaged unit may not take these kinds. It may still take kind 1 to a
    // neighbouring province, but not to the one it stands in. Kinds not named here are refused,
    // engaged or not.
    if (kind == kSettingsNone || kind == 6 || kind == 7)
        return !engaged;
    if (kind == kSettingsAttack)
        return !(engaged && target == int32_t(unit->province));
    return false;
}

// Draws a control at its place inside the window's image, then leaves it at its screen position
// for the next event. With the window at 300, 200 the OK button is painted at 96, 248 and rests at
// 396, 448. Without the last step clicks would be tested against window coordinates.
void SettingsPlace(CVisual* v, CImage* into, int32_t rx, int32_t ry, int32_t wx, int32_t wy)
{
    v->SetTarget(into);
    v->SetPosition(rx, ry);
    v->Draw(0);
    v->SetPosition(wx + rx, wy + ry);
}
}  // namespace

// One date for all windows of the run, returned by reference so that the arrows change it in
// place. It starts as a default date, and the constructor takes year 0 as the sign that nothing
// has been chosen yet.
CGameDate& CMissionSettingsWindow::ChosenDate()
{
    static CGameDate chosen;
    return chosen;
}

// The last threshold sent with a defence order. Moving the slider alone does not change it;
// SendOrders writes it, and the constructor presets the next slider from it.
float& CMissionSettingsWindow::Threshold()
{
    static float threshold = 0.8f;
    return threshold;
}

CMissionSettingsWindow::CMissionSettingsWindow(int32_t targetProvince)
    : CWindowBase(nullptr, kWidth, kHeight, 16), target(targetProvince)
{
    CImage* into = background;
    backdrop = new CVisual("gfx\\interface\\attackplatta_year.bmp");
    day_picture = new CVisual("gfx\\interface\\day.bmp");
    night_picture = new CVisual("gfx\\interface\\night.bmp");
    sync_box = new CButton("gfx\\interface\\btn_kryssruta_small.bmp", 0, -1);
    // The box stays down after a click, so it can be read later as a setting.
    sync_box->springs_back = 0;
    threshold_slider = new CSlider(0.0f, 1.0f, 0.8f, 0.01f, "gfx\\empty.bmp", "gfx\\empty.bmp",
                                   "gfx\\interface\\button area\\btn_slider.bmp", "gfx\\interface\\sprite_slider.bmp");
    threshold_slider->SetTarget(into);
    threshold_slider->value = std::clamp(Threshold(), threshold_slider->minimum, threshold_slider->maximum);
    ok_button = new CTextButton(TextDB.GetText("OK"), CFontRegistry::GetFont(kSettingsBold), 64);
    ok_button->shortcut = 13;
    cancel_button = new CTextButton(TextDB.GetText("CANCEL"), CFontRegistry::GetFont(kSettingsBold), 64);
    cancel_button->shortcut = 14;
    for (int32_t i = 0; i < 4; ++i) {
        plus[i] = new CButton("gfx\\interface\\button area\\btn_plus.bmp", 0, -1);
        minus[i] = new CButton("gfx\\interface\\button area\\btn_minus.bmp", 0, -1);
    }
    for (CVisual* v : {static_cast<CVisual*>(backdrop), static_cast<CVisual*>(day_picture),
                       static_cast<CVisual*>(night_picture), static_cast<CVisual*>(sync_box),
                       static_cast<CVisual*>(ok_button), static_cast<CVisual*>(cancel_button)})
        v->SetTarget(into);
    for (int32_t i = 0; i < 4; ++i) {
        plus[i]->SetTarget(into);
        minus[i]->SetTarget(into);
    }

    const CGameDate now = Today();
    CGameDate& chosen = ChosenDate();
    if (chosen.year == 0)
        chosen = now;
    // A date remembered from an earlier window may have passed meanwhile; it is then moved up to
    // today.
    earliest = now;
    if (earliest.IsAfter(chosen))
        chosen = earliest;
    bool blocked = false, noRebase = false;
    CSelectionUnitList* selection = SettingsSelection();
    for (auto* n = selection ? selection->head : nullptr; n; n = n->next) {
        CUnit* unit = n->value;
        if (!unit)
            continue;
        CCountry* controller = unit->GetController();
        // One unit without a controller, without permission or without a path is enough to take
        // redeployment off the list for the whole selection.
        if (!controller || !controller->CanRedeployUnitTo(unit, target) || !SettingsHasPath(unit, target))
            blocked = true;
        if (unit->IsAirUnit() && unit->HasFlyingBombDivision())
            noRebase = true;
        CGameDate ready;
        unit->GetReadyDate(ready);
        // The chosen date climbs to the latest ready date: from 3 May, units ready on 5 May and 4
        // May leave it at 5 May.
        if (ready.IsAtOrAfter(chosen))
            chosen = earliest = ready;
    }
    kind_group = new CButtonGroup();
    CUnit* first = SettingsFirst();
    int32_t firstKind = 0;
    bool anyAdded = false;
    for (int32_t k = 1; k <= 33; ++k) {
        if (k == kSettingsRedeploy && blocked)
            continue;
        // The first unit alone decides which kinds are offered. The others may not be able to
        // follow, which is why SendOrders asks again for each of them.
        if (!first || !CheckMissionOrder(first, k, target))
            continue;
        if (k == kSettingsRebase && noRebase)
            continue;
        kind_group->AddButton("gfx\\settings\\btn_radio.bmp", k, false)->shortcut = SettingsKindKey(k);
        // The first kind that passes all the tests becomes the preselected one.
        if (!anyAdded)
            firstKind = k;
        anyAdded = true;
    }
    // Kind 0 is added, last in the list, when a selected unit with a mission stands in the target
    // province. It does not touch firstKind, so it starts selected just when no other kind was
    // offered.
    bool missionHere = false;
    for (auto* n = selection ? selection->head : nullptr; n; n = n->next)
        missionHere = missionHere || (n->value && n->value->mission.type != kSettingsNone && int32_t(n->value->province) == target);
    if (missionHere)
        kind_group->AddButton("gfx\\settings\\btn_radio.bmp", kSettingsNone, false);
    kind_group->Select(firstKind);
    kind_group->SetTarget(into);
    int32_t n = 0;
    // Buttons stand 16 pixels apart from 8 down, so the third is at 40. Draw writes the names with
    // the same step and order, and both places must change together.
    for (auto* b = kind_group->buttons.children.head; b; b = b->next, ++n)
        CButtonGroup::SetBase(static_cast<CButton*>(b->value), 8, 8 + 16 * n);
    if (WindowManager)
        WindowManager->AddWindow(this);

    const CPoint mouse = ui::MouseNow();
    // Centred on the mouse, then pushed back onto the screen. The left edge is tested last, so on
    // a screen narrower than the window the left side stays visible.
    x = mouse.x - kWidth / 2;
    y = mouse.y - kHeight / 2;
    if (y < 0)
        y = 0;
    if (y < kSettingsTopBar && x <= 1024)
        y = kSettingsTopBar;
    if (y + kHeight > GetScreenHeight() - 1)
        y = GetScreenHeight() - kHeight - 1;
    if (x + kWidth > GetScreenWidth() - 1)
        x = GetScreenWidth() - kWidth - 1;
    if (x < 0)
        x = 0;
}

CMissionSettingsWindow::~CMissionSettingsWindow()
{
    // The pointer is cleared only while it still names this window, so one that already points to
    // another window is left alone.
    if (HumanCountry && HumanCountry->mission_window == this)
        HumanCountry->mission_window = nullptr;
    if (WindowManager)
        WindowManager->RemoveWindow(this);
    delete kind_group;
    delete ok_button;
    delete cancel_button;
    delete threshold_slider;
    delete sync_box;
    delete backdrop;
    delete day_picture;
    delete night_picture;
    for (int32_t i = 0; i < 4; ++i) {
        delete plus[i];
        delete minus[i];
    }
}

// Without a group the answer is 0, the same number as the choice of no mission.
int32_t CMissionSettingsWindow::ChosenKind() const { return kind_group ? kind_group->selected_id : 0; }

// A unit without a valid province makes this false, but an empty selection gives true;
// ShowsSyncBox adds its own count of more than one unit.
bool CMissionSettingsWindow::AllAdjacent() const
{
    const CSelectionUnitList* selection = SettingsSelection();
    if (!selection)
        return false;
    for (auto* n = selection->head; n; n = n->next) {
        const CProvince* at = n->value ? ProvinceAt(int32_t(n->value->province)) : nullptr;
        if (!at || !at->HasNeighbour(target))
            return false;
    }
    return true;
}

bool CMissionSettingsWindow::ShowsSyncBox() const
{
    const CSelectionUnitList* selection = SettingsSelection();
    return ChosenKind() == kSettingsAttack && AllAdjacent() && selection && selection->GetCount() > 1;
}

// The measure depends on the chosen kind: days for a redeployment, which Draw adds as days, and
// hours otherwise, which SendOrders adds as hours. Callers must not mix them.
int32_t CMissionSettingsWindow::GetLongestTravelTime() const
{
    const CSelectionUnitList* selection = SettingsSelection();
    int32_t longest = 0;
    for (auto* n = selection ? selection->head : nullptr; n; n = n->next) {
        CUnit* unit = n->value;
        if (!unit)
            continue;
        if (ChosenKind() == kSettingsRedeploy) {
            // Redeployment asks the controller and counts immobile units too; the other kinds
            // leave units with an immobile division out of the maximum.
            if (CCountry* controller = unit->GetController())
                longest = std::max(longest, controller->GetStrategicRedeploymentTime(unit, uint32_t(target)));
        } else if (!unit->HasImmobileDivision()) {
            longest = std::max(longest, UnitServer::GetMoveTime(unit, unit->province, uint32_t(target)));
        }
    }
    return longest;
}

int32_t CMissionSettingsWindow::HandleEvent(CKVEvent* event)
{
    // Cleared on each event and set again below while the slider is in play, so the window can be
    // dragged once more after another kind is chosen.
    pinned = 0;
    CSelectionUnitList* selection = SettingsSelection();
    if (!selection || selection->IsEmpty())
        return 1;
    if (y < kSettingsTopBar && x < 1024)
        y = kSettingsTopBar;
    // OK is asked before the other controls, and its orders go out with the date and kind as they
    // stood before this event.
    int32_t r = ok_button->HandleEvent(event);
    if (ok_button->clicked) {
        SendOrders();
        return 1;
    }
    // SendOrders synchronises whenever the box is down, so it is raised as soon as one unit is not
    // next to the target.
    if (!AllAdjacent())
        sync_box->SetUp();
    const int32_t kind = ChosenKind();
    // Cleared first, so that a click left from before cannot close the window when the button is
    // not offered this event.
    cancel_button->clicked = 0;
    if (r == 0) {
        bool passed = false;
        if (ShowsSyncBox())
            passed = sync_box->HandleEvent(event) != 0;
        if (!passed && kind == kSettingsDefense) {
            pinned = 1;  // dragging the knob does not move the window
            const int32_t slid = threshold_slider->HandleEvent(event);
            // The knob stops at 0.05 although the slider's scale begins at 0: a value of 0.02
            // comes back as 0.05.
            threshold_slider->value =
                std::clamp(std::max(threshold_slider->value, 0.05f), threshold_slider->minimum, threshold_slider->maximum);
            passed = slid != 0;
        }
        if (!passed)
            cancel_button->HandleEvent(event);
    }
    if (cancel_button->clicked)
        return 1;
    // An event taken by the kind buttons ends here; the date rules below then run with the next
    // event.
    int32_t result = kind_group->HandleEvent(event);
    if (result)
        return result;

    const CGameDate now = Today();
    CGameDate& chosen = ChosenDate();
    // For orders whose date is not the player's to choose: the arrows are raised and disabled and
    // the date goes back to today.
    auto holdDate = [&] {
        for (int32_t i = 0; i < 4; ++i)
            for (CButton* b : {plus[i], minus[i]}) {
                b->SetUp();
                b->Disable();
            }
        chosen = now;
    };
    if (ChosenKind() == kSettingsRedeploy) {
        holdDate();
    } else {
        // Enabled afresh on each event, because holdDate or floorAt may have disabled them on an
        // earlier one. floorAt turns the minus buttons off again while the date is at its limit.
        for (int32_t i = 0; i < 4; ++i) {
            plus[i]->Enable();
            minus[i]->Enable();
        }
    }
    if (sync_box->IsDown() && ChosenKind() == kSettingsAttack)
        holdDate();
    // Only the clicks of this event count: a button not offered it has none.
    for (int32_t i = 0; i < 4; ++i)
        plus[i]->clicked = minus[i]->clicked = 0;
    // The first arrow that consumes the event ends the round, so the rest are not asked.
    for (int32_t i = 0; i < 4 && result == 0; ++i) {
        result = plus[i]->HandleEvent(event);
        if (result == 0)
            result = minus[i]->HandleEvent(event);
    }
    // The index names the part of the date: 0 hour, 1 day, 2 month, 3 year. Draw puts the arrows
    // and the texts in the same order.
    for (int32_t i = 0; i < 4; ++i) {
        if (plus[i]->clicked)
            switch (i) {
            case 0: chosen.AddHours(1); break;
            case 1: chosen.AddDays(1); break;
            case 2: chosen.AddMonths(1); break;
            default: chosen.AddYears(1); break;
            }
        if (minus[i]->clicked)
            switch (i) {
            case 0: chosen.AddHours(-1); break;
            case 1: chosen.AddDays(-1); break;
            case 2: chosen.AddMonths(-1); break;
            default: chosen.year = int16_t(chosen.year - 1); break;
            }
    }
    // A date at or before the limit is set to it and the minus arrows go dead, so equality counts
    // as the floor too.
    auto floorAt = [&](const CGameDate& limit) {
        if (chosen.IsAfter(limit))
            return;
        chosen = limit;
        for (CButton* b : minus) {
            b->SetUp();
            b->Disable();
        }
    };
    // With earliest at 5 May and today 1 May, a chosen 4 May is lifted to 5 May and the second
    // call changes nothing. The second matters once the game clock has run past earliest with the
    // window still open.
    floorAt(earliest);
    floorAt(now);
    if (result == 0)
        result = CWindowBase::HandleEvent(event);
    return result;
}

int32_t CMissionSettingsWindow::Draw(int32_t argument)
{
    CImage* into = background;
    ComposeFrame();
    backdrop->SetTarget(into);
    backdrop->DrawAt(0, 0);
    const CProvince* province = ProvinceAt(target);
    CGameDate& chosen = ChosenDate();
    CVisual* light = province && province->DaylightTest(chosen) ? night_picture : day_picture;
    light->SetTarget(into);
    light->DrawAt(148, 142);
    // The radio buttons are drawn in window coordinates, so their offset is zeroed here and set to
    // the window's position after they are drawn; otherwise clicks would miss them.
    kind_group->SetOffset(0, 0);
    const uint16_t white = RgbToPixel16(255, 255, 255), black = RgbToPixel16(0, 0, 0);
    CBitmapFont* bold = CFontRegistry::GetFont(kSettingsBold);
    CBitmapFont* normal = CFontRegistry::GetFont(kSettingsNormal);
    CBitmapFont* titleFont = CFontRegistry::GetFont(kSettingsTitleFont);
    if (province) {
        char title[256];
        ToUpperText(province->GetName(), title);
        // A name wider than 130 pixels in the title font is written in the smaller one, 3 pixels
        // lower.
        if (titleFont && titleFont->GetTextWidth(title) > 130) {
            if (normal)
                normal->DrawTextCenteredAlt(title, 78, 118, into, white);
        } else if (titleFont) {
            titleFont->DrawTextCenteredAlt(title, 78, 115, into, white);
        }
    }
    const int32_t kind = ChosenKind();
    // For a redeployment the date shown is the arrival: today plus the slowest unit's days, so 3
    // May and 4 days show 7 May. It is written into the shared date, which HandleEvent sets back
    // on a later event.
    if (kind == kSettingsRedeploy) {
        chosen = Today();
        chosen.AddDays(GetLongestTravelTime());
    }
    if (ShowsSyncBox()) {
        SettingsPlace(sync_box, into, 8, 91, x, y);
        const float factor = GameConstants.combat.value[202];
        // The factor is named in the text when it differs from 1 and at least one of the three
        // other constants is in effect. Constant 201 is cut to a whole number first, so 0.5 counts
        // as 0.
        const bool scaled = factor != 1.0f && (int32_t(GameConstants.combat.value[201]) > 0 ||
                                               GameConstants.combat.value[205] != 1.0f ||
                                               GameConstants.combat.value[206] != 1.0f);
        char text[256];
        if (scaled)
            FormatText(text, sizeof text, TextDB.GetText("SYNC_ARRIVAL2_TEXT"), double(factor));
        else
            FormatText(text, sizeof text, "%s", TextDB.GetText("SYNC_ARRIVAL"));
        if (bold)
            bold->DrawTextAlt(text, 32, 93, into, black);
    } else {
        // A control not shown is moved far off the screen, so the mouse cannot meet it at its old
        // place.
        sync_box->SetPosition(-1000, -1000);
        if (kind == kSettingsDefense) {
            SettingsPlace(threshold_slider, into, 12, 93, x, y);
            char percent[16];
            // The percentage is cut, not rounded: 0.555 shows 55.
            FormatText(percent, sizeof percent, "%d", int32_t(threshold_slider->value * 100.0f));
            if (bold)
                bold->DrawTextAlt(percent, 155, 93, into, black);
            if (normal)
                normal->DrawTextAlt(TextDB.GetText("MISSION_THRESHOLD"), 12, 77, into, black);
        } else {
            threshold_slider->SetPosition(-1000, -1000);
        }
    }
    SettingsPlace(ok_button, into, 96, 248, x, y);
    SettingsPlace(cancel_button, into, 16, 248, x, y);
    // Rows are 26 pixels apart from 141, giving 141, 167, 193 and 219; each text below sits 6
    // pixels under the top of its row.
    for (int32_t i = 0; i < 4; ++i) {
        SettingsPlace(plus[i], into, 122, 141 + 26 * i, x, y);
        SettingsPlace(minus[i], into, 10, 141 + 26 * i, x, y);
    }
    if (bold) {
        char line[64];
        FormatText(line, sizeof line, chosen.hour < 10 ? "0%d:00" : "%d:00", int32_t(chosen.hour));
        bold->DrawTextCenteredAlt(line, 78, 147, into, white);
        // Days are stored from 0, so the first of the month is 0 and shows as 1.
        FormatText(line, sizeof line, "%d", int32_t(chosen.day) + 1);
        bold->DrawTextCenteredAlt(line, 78, 173, into, white);
        FormatText(line, sizeof line, "%s", chosen.GetMonthName());
        bold->DrawTextCenteredAlt(line, 78, 199, into, white);
        FormatText(line, sizeof line, "%d", int32_t(chosen.year));
        bold->DrawTextCenteredAlt(line, 78, 225, into, white);
        int32_t n = 0;
        for (auto* b = kind_group->buttons.children.head; b; b = b->next, ++n)
            if (const char* name = GetMissionKindName(static_cast<CButton*>(b->value)->id))
                bold->DrawTextAlt(name, 32, 11 + 16 * n, into, black);
    }
    kind_group->Draw(into);
    kind_group->SetOffset(x, y);
    return CWindowBase::Draw(argument);
}

void CMissionSettingsWindow::SendOrders()
{
    CSelectionUnitList* selection = SettingsSelection();
    if (!selection)
        return;
    // A copy, so all units get the same start even if the shared date changes while the orders go
    // out.
    const CGameDate chosen = ChosenDate();
    const CGameDate none;
    uint8_t lastFlag = 1;
    bool synchronise = false;
    CGameDate sync = chosen;
    // The common arrival is the chosen date plus the slowest unit's hours times constant 202: 12
    // hours at a factor of 1.5 give 18 hours after the start.
    if (sync_box->IsDown()) {
        const float hours = float(GetLongestTravelTime()) * GameConstants.combat.value[202];
        sync.AddHours(RoundHalfEven(double(hours)));
        synchronise = true;
        lastFlag = 0;
    }
    const int32_t kind = ChosenKind();
    for (auto* n = selection->head; n; n = n->next) {
        CUnit* unit = n->value;
        // A unit that may not take the mission is passed over and the rest still get their orders.
        if (!unit || !IsMissionAllowed(unit, kind, target))
            continue;
        if (unit->IsLandUnit() && unit->IsInBattle() && !SettingsBattleAllows(unit, kind, target))
            continue;
        if (kind == kSettingsNone) {
            // No mission: an attack on the ground it stands on, which holds it there.
            CMission::Order(unit, kSettingsAttack, int32_t(unit->province), 1.0f, 1, 1, chosen, none, 1, -1, 0, 1, 0, -1.0f,
                            lastFlag);
            continue;
        }
        // Redeployment goes through the unit's controller and carries no date. It comes before the
        // retreat test, which therefore holds back just the kinds below.
        if (kind == kSettingsRedeploy) {
            if (CCountry* controller = unit->GetController())
                controller->SendRedeployUnit(unit, uint32_t(target));
            continue;
        }
        if (unit->retreating)
            continue;
        if (kind == kSettingsDefense) {
            Threshold() = threshold_slider->value;
            CMission::Order(unit, kSettingsDefense, target, Threshold(), 1, 1, chosen, none, 1, -1, 0, 1, 0, -1.0f, 1);
        } else {
            CMission::Order(unit, kind, target, 1.0f, 1, 1, chosen, none, 1, -1, 0, 1, 0, -1.0f, lastFlag);
        }
        // The start and the common arrival follow the order in an event of their own. Units given
        // kind 0 or a redeployment have already left the loop pass and get none.
        if (synchronise) {
            auto* dates = new CCatalogueEvent(_CKVEVT_UNITMOVEDATE_, unit->GetId());
            dates->SetDate(14, chosen);
            dates->SetDate(20, sync);
            QueueEventBroadcast(dates);
        }
    }
    // The sound follows the first unit: land 28, air 26, anything else or no unit 30. It plays
    // even if no unit took the order.
    const CUnit* first = SettingsFirst();
    PlayEffect(first && first->IsLandUnit() ? 28 : first && first->IsAirUnit() ? 26 : 30);
}

// Gives CHumanCountry a way to open this window without knowing its class. The new window enters
// itself in the window manager from its constructor, so the caller must not add it again.
void RegisterMissionSettingsWindow()
{
    CHumanCountry::mission_settings_maker = [](int32_t target) -> CWindowBase* {
        return new CMissionSettingsWindow(target);
    };
}
