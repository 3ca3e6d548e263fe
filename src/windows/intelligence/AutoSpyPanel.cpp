// The automatic espionage panel of the intelligence page: the switches, the settings of the own
// country, of a target and of the default entry, and the events that carry every change.
#include <cmath>
#include <cstring>

#include "core/Format.h"
#include "core/GameSettings.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/InputEvent.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Screen.h"
#include "ui/Button.h"
#include "ui/TextButton.h"
#include "ui/input/Slider.h"
#include "windows/diplomacy/DiplomacyWindow.h"
#include "windows/diplomacy/RelationRows.h"
#include "windows/intelligence/IntelligenceWindow.h"

namespace {

// Targets used in place of a country's index in the settings and removal events: the first
// addresses the template entry that GetTemplateEntry returns here, the second goes with the
// buttons that act on all entries.
constexpr uint32_t kDefaultEntry = 164;
constexpr uint32_t kAllEntries = 344;

// Indexed by the button numbers that PressPanelButton switches on, so the order must match them.
// PanelTooltip also builds its keys from these by adding "_TOOLTIP".
const char* const kPanelButtonKeys[CIntelligenceWindow::kPanelButtonCount] = {
    "AUTO_SPY_EDIT_DEF_BUTTON",       "AUTO_SPY_APPLY_TO_ALL_BUTTON", "AUTO_SPY_REMOVE_ALL_BUTTON",
    "AUTO_SPY_ADD_COUNTRY_BUTTON",    "AUTO_SPY_REMOVE_COUNTRY_BUTTON", "AUTO_SPY_SET_TO_DEF_BUTTON",
    "AUTO_SPY_APPLY_BUTTON",          "AUTO_SPY_EDIT_BUTTON",         "AUTO_SPY_INFO_BUTTON"};
// This table and the next run in parallel: box k shows text k and flips the setting at offset k.
// Box 0 is the main switch, box 1 lets pending changes be sent without the apply button, and box 2
// decides whether the panel opens for editing.
const char* const kCheckBoxKeys[3] = {"AUTO_SPY_ENABLE_CHECKBOX", "AUTO_SPY_APPLY_CHECKBOX", "AUTO_SPY_EDIT_CHECKBOX"};
const int32_t kConfigOffsets[3] = {kUserConfigSpyOffset, kUserConfigSpyApplyOffset, kUserConfigSpyEditOffset};

// The range and step a slider is built with, and the text key of its label.
struct SliderRow {
    float minimum, maximum, step;
    const char* label;
};
// The positions are fixed by the code below: 0 to 3 are shown for the own country, 4 is the
// priority, and 5 to 13 are the missions in the order of kMissionValues.
const SliderRow kSliderRows[CIntelligenceWindow::kSliderCount] = {
    {0, 10, 0.01f, "AUTO_SPY_FUNDING"},        {0, 1, 0.01f, "AUTO_SPY_ACTIVITY"},
    {0, 20, 1, "AUTO_SPY_MAX_LEVEL"},          {0, 20, 1, "AUTO_SPY_MIN_LEVEL"},
    {0, 100, 1, "AUTO_SPY_COUNTRY_PRIO"},      {0, 100, 1, "SPY_STEAL_TECH"},
    {0, 100, 1, "SPY_MINISTER_ASSASSINATION"}, {0, 100, 1, "SPY_SMEAR_CAMPAIGN"},
    {0, 100, 1, "SPY_COUP"},                   {0, 100, 1, "SPY_SABOTAGE_INDUSTRY"},
    {0, 100, 1, "SPY_NUCLEAR_SABOTAGE"},       {0, 100, 1, "SPY_FOUND_PARTISANS"},
    {0, 100, 1, "SPY_MASSMEDIA"},              {0, 100, 1, "SPY_DISRUPT_TECHTEAM"}};

/** The nine mission values of an entry, in the sliders' order (missions 0..8). */
float CAISpyPrefsEntry::* const kMissionValues[9] = {
    &CAISpyPrefsEntry::steal_blueprint, &CAISpyPrefsEntry::minister_assassination, &CAISpyPrefsEntry::smear_campaign,
    &CAISpyPrefsEntry::coup,            &CAISpyPrefsEntry::sabotage_industry,      &CAISpyPrefsEntry::nuclear_sabotage,
    &CAISpyPrefsEntry::found_partisans, &CAISpyPrefsEntry::massmedia,              &CAISpyPrefsEntry::disrupt_techteam};

// The first five rows are placed by hand to leave room for headings; the missions follow 18 apart,
// from 230 for slider 5 to 374 for slider 13.
int32_t PanelRowY(int32_t slider)
{
    static const int32_t kFirst[5] = {130, 148, 166, 184, 212};
    return slider < 5 ? kFirst[slider] : 230 + 18 * (slider - 5);
}

// Without settings each switch reads as 0, so the panel behaves as if automatic espionage were
// off.
int32_t Word(int offset) { return GameSettings ? GameSettings->GetWord(offset) : 0; }
void SetWord(int offset, int32_t value)
{
    if (GameSettings)
        GameSettings->SetWord(offset, value);
}

uint16_t PanelOrange() { return RgbToPixel16(255, 189, 0); }
uint16_t PanelWhite() { return RgbToPixel16(255, 255, 255); }

/** The entry's 14 values in the order the settings event carries them. */
void EntryValues(const CAISpyPrefsEntry& e, float out[14])
{
    // This order is not that of the sliders: send_spy stands between minister_assassination and
    // smear_campaign, and the priority comes before the spy numbers. A change here changes the
    // meaning of the event's fields. The out array must have room for 14 values.
    const float values[14] = {e.country_priorities, e.number_of_spies,   e.min_number_of_spies, e.steal_blueprint,
                              e.minister_assassination, e.send_spy,      e.smear_campaign,      e.coup,
                              e.sabotage_industry,  e.nuclear_sabotage,  e.found_partisans,     e.massmedia,
                              e.disrupt_techteam,   e.counter_espionage};
    std::memcpy(out, values, sizeof values);
}

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

void CIntelligenceWindow::BuildPanel()
{
    for (int32_t i = 0; i < kSliderCount; ++i) {
        const SliderRow& row = kSliderRows[i];
        // The starting value of 0 is provisional, since PlaceSettings writes the current value
        // into a slider whenever it places it.
        settings_sliders[i] =
            new CSlider(row.minimum, row.maximum, 0.0f, row.step, "gfx\\interface\\button area\\btn_minus_Small.bmp",
                        "gfx\\interface\\button area\\btn_plus_small.bmp", "gfx\\interface\\button area\\btn_slider.bmp",
                        "gfx\\interface\\sprite_slider.bmp");
        settings_sliders[i]->accelerated = 1;
        settings_sliders[i]->SetTarget(CScreen::backBuffer);
    }
    CBitmapFont* bold = CFontRegistry::GetFont("eurostilecond14bold.bmp");
    for (int32_t i = 0; i < kPanelButtonCount; ++i) {
        panel_buttons[i] = new CTextButton(TextDB.GetText(kPanelButtonKeys[i]), bold, 140);
        panel_buttons[i]->SetTarget(CScreen::backBuffer);
    }
    for (CButton*& box : check_boxes) {
        box = new CButton("gfx\\interface\\btn_kryssruta_small.bmp", 0, -1);
        box->springs_back = 0;
        box->solid = 1;
        box->SetTarget(CScreen::backBuffer);
        box->SetUp();
    }
    working_entry.country = 0;
}

void CIntelligenceWindow::DeletePanel()
{
    // The loops go by reference so that the members themselves become null, which makes a second
    // call harmless.
    for (CSlider*& s : settings_sliders) {
        delete s;
        s = nullptr;
    }
    for (CTextButton*& b : panel_buttons) {
        delete b;
        b = nullptr;
    }
    for (CButton*& b : check_boxes) {
        delete b;
        b = nullptr;
    }
}

void CIntelligenceWindow::HidePanel()
{
    // Moves the controls off the screen; drawing the panel brings back those that the current view
    // needs. PlaceSettings relies on the negative x to tell which sliders were not placed.
    for (CSlider* s : settings_sliders)
        s->SetPosition(-100, -100);
    for (CTextButton* b : panel_buttons)
        b->SetPosition(-100, -100);
    for (CButton* b : check_boxes)
        b->SetPosition(-100, -100);
}

void CIntelligenceWindow::ResetPanel()
{
    // Forgets unsent changes and returns to the selected country's own entry. The view opens with
    // information if the edit switch is off and with the sliders if it is on.
    editing_default = false;
    settings_dirty = false;
    info_mode = Word(kUserConfigSpyEditOffset) == 0;
}

void CIntelligenceWindow::SendSpySettings(uint32_t target, const float values[14], float funding, float activity)
{
    CCountry* player = Player();
    if (!player)
        return;
    // The event carries the player's index at 14 and the target at 18, then the 14 values from 22
    // in steps of 4, the last one at 74. Funding and activity follow at 78 and 82, so another
    // value in the list would run into them.
    CKVEvent* event = new CCatalogueEvent(_CKVEVT_AUTO_SPY_EDIT_COUNTRY_, *player->GetObjectId());
    event->SetU32(14, player->GetIndex());
    event->SetU32(18, target);
    for (int32_t i = 0; i < 14; ++i)
        event->SetF32(22 + 4 * i, values[i]);
    event->SetF32(78, funding);
    event->SetF32(82, activity);
    SendEventNow(event);
}

void CIntelligenceWindow::SendSpyRemoval(uint32_t target)
{
    CCountry* player = Player();
    if (!player)
        return;
    CKVEvent* event = new CCatalogueEvent(_CKVEVT_AUTO_SPY_REMOVE_COUNTRY_, *player->GetObjectId());
    event->SetU32(14, player->GetIndex());
    event->SetU32(18, target);
    SendEventNow(event);
}

void CIntelligenceWindow::SendPendingSettings()
{
    // Sends nothing unless a slider was moved, the apply switch is on and a country is selected.
    // The dirty mark is left for the caller to clear.
    if (!settings_dirty || Word(kUserConfigSpyApplyOffset) == 0 || selected_country == 0)
        return;
    float values[14];
    EntryValues(working_entry, values);
    // The target depends on editing_default, so callers must run this before they change that
    // flag. The values are those PlaceSettings last put into working_entry.
    SendSpySettings(editing_default ? kDefaultEntry : selected_country, values, funding_value, activity_value);
}

void CIntelligenceWindow::PressPanelButton(int32_t button)
{
    CCountry* player = Player();
    if (!player)
        return;
    float values[14];
    const float zeros[14] = {};
    switch (button) {
    case kInfo:
        // Leaving a view first sends its changes if the apply switch allows it. Otherwise they are
        // dropped, because the mark is cleared at the end of this method.
        SendPendingSettings();
        info_mode = true;
        editing_default = false;
        break;
    case kEdit:
        SendPendingSettings();
        info_mode = false;
        editing_default = false;
        break;
    case kEditDefault:
        SendPendingSettings();
        editing_default = true;
        info_mode = false;
        break;
    case kApply:
        // The apply button sends at once and does not ask the apply switch; afterwards the edit
        // switch decides which view is shown.
        if (selected_country != 0) {
            EntryValues(working_entry, values);
            SendSpySettings(editing_default ? kDefaultEntry : selected_country, values, funding_value, activity_value);
        }
        info_mode = Word(kUserConfigSpyEditOffset) == 0;
        break;
    case kRemoveAll:
        // Pending changes go out before the removal, so that they cannot arrive after it and bring
        // an entry back.
        SendPendingSettings();
        SendSpyRemoval(kAllEntries);
        SelectFilterTab(0);
        break;
    case kApplyToAll:
        SendPendingSettings();
        // The event carries zeros for all values, so the target is what marks it as a request for
        // all entries. The pending changes are sent ahead of it.
        SendSpySettings(kAllEntries, zeros, 0.0f, 0.0f);
        break;
    case kAddCountry:
        // A new entry is requested with zeros for its values; the panel then goes straight to the
        // sliders.
        SendSpySettings(selected_country, zeros, 0.0f, 0.0f);
        SelectFilterTab(8);
        info_mode = false;
        break;
    case kRemoveCountry:
        // The own country's entry is not removed, even if the button is pressed while that country
        // is selected.
        if (selected_country != player->GetIndex())
            SendSpyRemoval(selected_country);
        SelectFilterTab(0);
        break;
    case kSetToDefault:
        // Takes the 14 values from the template entry; funding and activity are not part of an
        // entry and are sent as they stand.
        EntryValues(*player->ai_prefs.spyprefs.GetTemplateEntry(), values);
        SendSpySettings(selected_country, values, funding_value, activity_value);
        break;
    default: return;
    }
    // With the mark cleared, the next draw reads the stored entry again instead of the sliders. An
    // unknown button returns earlier and leaves the mark alone.
    settings_dirty = false;
}

void CIntelligenceWindow::SyncCheckBox(int32_t k)
{
    // Only a box that disagrees with its switch is set, so that a press in progress stays.
    const bool on = Word(kConfigOffsets[k]) != 0;
    // Called before and after a possible toggle in HandlePanel and again on drawing, so the box
    // follows the setting even if that was changed elsewhere.
    if (check_boxes[k]->IsDown() != on) {
        if (on)
            check_boxes[k]->SetDown();
        else
            check_boxes[k]->SetUp();
    }
}

void CIntelligenceWindow::HandlePanel(CKVEvent* event, int32_t& r)
{
    CCountry* player = Player();
    if (!player || !event)
        return;
    // r holds the answer given so far and is passed on to the caller. Anything other than 0 means
    // that the event is taken, and the controls further down then ignore it.
    const bool own = selected_country == player->GetIndex();
    // A box changes on the press, the release only stays on it.
    const uint16_t type = event->GetType();
    auto box = [&](int32_t k) {
        SyncCheckBox(k);
        bool changed = false;
        if (r == 0 && (type == _CKVEVT_MOUSELBDOWN_ || type == _CKVEVT_MOUSELBUP_) &&
            check_boxes[k]->HitTestPixel(MousePosition.x, MousePosition.y)) {
            if (type == _CKVEVT_MOUSELBDOWN_) {
                // The setting is flipped, not the box; the second SyncCheckBox below then brings
                // the box in line with it. A release over the box is taken as well, so that it
                // does not reach the controls behind.
                SetWord(kConfigOffsets[k], Word(kConfigOffsets[k]) != 0 ? 0 : 1);
                changed = true;
            }
            r = 3;
        }
        SyncCheckBox(k);
        return changed;
    };
    // While the main switch is off, the one live control is its own box, and that just on the own
    // country's page.
    if (Word(kUserConfigSpyOffset) == 0) {
        if (own)
            box(0);
        return;
    }
    // A change of any of the three switches discards slider changes that have not been sent.
    if (box(0)) {
        SelectFilterTab(check_boxes[0]->IsDown() ? 8 : 0);
        settings_dirty = false;
    }
    if (box(1))
        settings_dirty = false;
    if (box(2))
        settings_dirty = false;
    static const int32_t kOrder[kPanelButtonCount] = {kInfo,       kEdit,      kEditDefault,  kApply,       kRemoveAll,
                                                      kApplyToAll, kAddCountry, kRemoveCountry, kSetToDefault};
    for (int32_t b : kOrder) {
        if (r != 0)
            break;
        r = panel_buttons[b]->HandleEvent(event);
        // The flag is cleared before the action runs, so that one click cannot be carried out
        // twice.
        if (panel_buttons[b]->clicked) {
            panel_buttons[b]->clicked = 0;
            PressPanelButton(b);
        }
    }
    // Sliders get the event when no box or button has taken it and the editing view is open.
    // Clearing changed first makes sure that it reports this event and not an earlier one.
    if (r == 0 && !info_mode)
        for (CSlider* s : settings_sliders) {
            s->changed = 0;
            s->HandleEvent(event);
            if (s->changed)
                settings_dirty = true;
        }
}

void CIntelligenceWindow::PlaceSettings(CCountry& player, CCountry& shown, bool own)
{
    CBitmapFont* font = CFontRegistry::GetFont("eurostilecond14.bmp");
    CBitmapFont* heading = CFontRegistry::GetFont("eurostilecond18bold.bmp");
    CAISpyPrefs& prefs = player.ai_prefs.spyprefs;
    char text[64];
    for (int32_t k = 0; k < 9; ++k)
        if (font)
            font->DrawTextAlt(TextDB.GetText(kSliderRows[5 + k].label), 588, PanelRowY(5 + k), CScreen::backBuffer,
                              PanelWhite());
    // Shows either the template or the entry of the country; without an entry there are no values
    // to show, and the method stops after the mission labels.
    const CAISpyPrefsEntry* source =
        editing_default ? prefs.GetTemplateEntry() : prefs.GetCountryEntry(shown.GetIndex(), false);
    if (!source)
        return;
    working_entry.country = source->country;
    // Once a slider has moved, the sliders are the source and the stored entry no longer
    // overwrites them. Values are cut to whole numbers, so 12.7 becomes 12, and that is also what
    // is written back to the slider and sent.
    if (settings_dirty) {
        working_entry.country_priorities = std::trunc(settings_sliders[4]->value);
        working_entry.number_of_spies = std::trunc(settings_sliders[2]->value);
        working_entry.min_number_of_spies = std::trunc(settings_sliders[3]->value);
        for (int32_t k = 0; k < 9; ++k)
            working_entry.*kMissionValues[k] = std::trunc(settings_sliders[5 + k]->value);
    } else {
        working_entry.country_priorities = source->country_priorities;
        working_entry.number_of_spies = source->number_of_spies;
        working_entry.min_number_of_spies = source->min_number_of_spies;
        for (int32_t k = 0; k < 9; ++k)
            working_entry.*kMissionValues[k] = source->*kMissionValues[k];
    }
    // These two have no slider, so they are taken from the stored entry in both cases and travel
    // through the settings event unchanged.
    working_entry.send_spy = source->send_spy;
    working_entry.counter_espionage = source->counter_espionage;
    for (int32_t k = 0; k < 9; ++k) {
        const float v = working_entry.*kMissionValues[k];
        FormatText(text, sizeof text, "%.0f", double(v));
        if (font)
            font->DrawTextRightAlt(text, 574, PanelRowY(5 + k), CScreen::backBuffer, v > 0 ? PanelOrange() : PanelWhite());
        settings_sliders[5 + k]->value = Clamp(v, 0, 100);
        settings_sliders[5 + k]->SetPosition(397, PanelRowY(5 + k));
    }
    // Draws and places the priority slider for the template and for foreign countries. The own
    // country's view leaves it out and has the heading of the mission values at that height.
    auto priorityRow = [&](bool orangeLabel) {
        const float v = working_entry.country_priorities;
        if (font) {
            font->DrawTextAlt(TextDB.GetText("AUTO_SPY_COUNTRY_PRIO"), 588, PanelRowY(4), CScreen::backBuffer,
                              orangeLabel ? PanelOrange() : PanelWhite());
            FormatText(text, sizeof text, "%.0f", double(v));
            font->DrawTextRightAlt(text, 574, PanelRowY(4), CScreen::backBuffer, v > 0 ? PanelOrange() : PanelWhite());
        }
        settings_sliders[4]->value = Clamp(v, 0, 100);
        settings_sliders[4]->SetPosition(397, PanelRowY(4));
    };
    if (own && !editing_default) {
        // This view is the one that refreshes funding and activity; the others leave both as they
        // are, and the settings events carry them along.
        if (!settings_dirty) {
            funding_value = prefs.percentage_on_spies;
            activity_value = prefs.percentage_foreign_mission;
        } else {
            funding_value = settings_sliders[0]->value;
            activity_value = settings_sliders[1]->value;
        }
        if (heading) {
            heading->DrawTextCenteredAlt(TextDB.GetText("AUTO_SPY_SETTINGS_TEXT"), 561, 106, CScreen::backBuffer, PanelOrange());
            heading->DrawTextCenteredAlt(TextDB.GetText("AUTO_SPY_MIN_CHANCES_TEXT"), 561, 208, CScreen::backBuffer,
                                         PanelOrange());
        }
        // Falls back to 100 if the constant is 0, so that the funding figure does not vanish. Just
        // the printed numbers are scaled: an activity of 0.35 reads as 35, while the slider keeps
        // 0.35 in its range of 0 to 1.
        const float scale = GameConstants.intelligence.value[15] != 0.0f ? GameConstants.intelligence.value[15] : 100.0f;
        const float shown_values[4] = {funding_value * scale, activity_value * 100.0f, working_entry.number_of_spies,
                                       working_entry.min_number_of_spies};
        const float slider_values[4] = {funding_value, activity_value, working_entry.number_of_spies,
                                        working_entry.min_number_of_spies};
        for (int32_t k = 0; k < 4; ++k) {
            if (font) {
                font->DrawTextAlt(TextDB.GetText(kSliderRows[k].label), 588, PanelRowY(k), CScreen::backBuffer, PanelWhite());
                FormatText(text, sizeof text, "%.0f", double(shown_values[k]));
                font->DrawTextRightAlt(text, 574, PanelRowY(k), CScreen::backBuffer, PanelOrange());
            }
            settings_sliders[k]->value = Clamp(slider_values[k], kSliderRows[k].minimum, kSliderRows[k].maximum);
            settings_sliders[k]->SetPosition(397, PanelRowY(k));
        }
    } else if (own) {
        if (heading)
            heading->DrawTextCenteredAlt(TextDB.GetText("AUTO_SPY_DEFAULT_TEXT"), 561, 166, CScreen::backBuffer, PanelOrange());
        priorityRow(true);
    } else {
        priorityRow(false);
        if (font) {
            font->DrawTextAlt("\\%%", 706, 212, CScreen::backBuffer, PanelOrange());
            font->DrawTextRightAlt("$", 736, 212, CScreen::backBuffer, PanelOrange());
            // For a foreign country each mission row also gets the player's chance and the cost of
            // the mission; without diplomacy data the cost is shown as 0.
            for (uint32_t k = 0; k < 9; ++k) {
                FormatText(text, sizeof text, "%d", PlayerSpyChance(k, selected_country));
                font->DrawTextRightAlt(text, 714, PanelRowY(5 + int32_t(k)), CScreen::backBuffer, PanelOrange());
                const float cost = player.GetDiplomacy() ? player.GetDiplomacy()->GetSpyActionCost(k, 0, selected_country) : 0;
                FormatText(text, sizeof text, "%.0f", double(cost));
                font->DrawTextRightAlt(text, 742, PanelRowY(5 + int32_t(k)), CScreen::backBuffer, PanelWhite());
            }
        }
    }
    // A slider with a negative x was not placed for this view and is skipped.
    for (CSlider* s : settings_sliders)
        if (s->x >= 0)
            s->Draw(0);
}

void CIntelligenceWindow::DrawPanel()
{
    CCountry* player = Player();
    CCountry* shown = GetSelectedCountry();
    if (!player || !shown)
        return;
    const bool own = shown == player;
    CBitmapFont* font = CFontRegistry::GetFont("eurostilecond14.bmp");
    // Shield and relation list, shared by the view with the switch off, the one for a country
    // without an entry and the information view.
    auto summary = [&]() {
        if (selected_shield)
            selected_shield->DrawAt(384, 112);
        if (relation_list) {
            relation_list->SetTarget(CScreen::backBuffer);
            relation_list->SetPosition(384, 212);
            relation_list->Draw(0);
        }
    };
    auto placeBox = [&](int32_t k) {
        SyncCheckBox(k);
        check_boxes[k]->DrawAt(758, 224 + 20 * k);
        if (font)
            font->DrawTextAlt(TextDB.GetText(kCheckBoxKeys[k]), 778, 226 + 20 * k, CScreen::backBuffer, PanelWhite());
    };
    auto placeButton = [&](int32_t b, int32_t y) { panel_buttons[b]->DrawAt(758, y); };
    // Picks one of three states: switch off, no entry for the country yet, or the full panel. The
    // first two return early, so the buttons further down are placed just for a country that has
    // an entry.
    if (Word(kUserConfigSpyOffset) == 0) {
        if (!relation_list)
            return;
        summary();
        if (own)
            placeBox(0);
        return;
    }
    if (!player->ai_prefs.spyprefs.GetCountryEntry(shown->GetIndex(), false)) {
        if (!relation_list)
            return;
        summary();
        placeButton(kAddCountry, 364);
        return;
    }
    if (info_mode) {
        if (relation_list)
            summary();
    } else {
        PlaceSettings(*player, *shown, own);
    }
    if (own) {
        for (int32_t k = 0; k < 3; ++k)
            placeBox(k);
        // While the template is being edited, this place holds the way back to the country's own
        // settings. In the information view it stays with the template button, because the edit
        // button is already placed at 364 and can stand in one place at a time.
        placeButton(!info_mode && editing_default ? kEdit : kEditDefault, 304);
        placeButton(kApplyToAll, 324);
        placeButton(kRemoveAll, 344);
    } else {
        // The summary draws the shield in the information view alone, so it is drawn here for the
        // editing view of a foreign country too.
        if (selected_shield)
            selected_shield->DrawAt(384, 112);
        placeButton(kRemoveCountry, 324);
        placeButton(kSetToDefault, 344);
    }
    if (info_mode) {
        placeButton(kEdit, 364);
    } else {
        placeButton(kInfo, 364);
        // The apply button appears once there is something to send, one step above the top button:
        // 284 over 304 for the own country, 304 over 324 for others.
        if (settings_dirty)
            placeButton(kApply, own ? 284 : 304);
    }
}

const char* CIntelligenceWindow::PanelTooltip(int32_t px, int32_t py, bool second)
{
    CCountry* player = Player();
    const bool own = player && selected_country == player->GetIndex();
    // The second text exists for sliders alone. It is tested in the same way as the first, so that
    // both texts belong to the control under the pointer.
    if (second) {
        if (settings_sliders[1]->HitTestAny(px, py))
            return TextDB.GetText("AUTO_SPY_ACTIVITY_TOOLTIP_2");
        if (info_mode)
            return nullptr;
        if (settings_sliders[4]->HitTestAny(px, py))
            return TextDB.GetText("AUTO_SPY_COUNTRY_PRIO_TOOLTIP_2");
        for (int32_t k = 5; k < kSliderCount; ++k)
            if (settings_sliders[k]->HitTestAny(px, py))
                return TextDB.GetText(own && !editing_default ? "AUTO_SPY_SLIDER_MIN_CHANCES_TOOLTIP_2"
                                                              : "AUTO_SPY_MISSION_SLIDER_TOOLTIP_2");
        return nullptr;
    }
    // Holds either a key to look up or the finished text of a mission slider. In the second case
    // the caller gets this buffer itself, and the next call may overwrite it.
    static char text[2048];
    static const char* const kSliderTips[5] = {"AUTO_SPY_FUNDING_TOOLTIP", "AUTO_SPY_ACTIVITY_TOOLTIP",
                                               "AUTO_SPY_MAX_LEVEL_TOOLTIP", "AUTO_SPY_MIN_LEVEL_TOOLTIP",
                                               "AUTO_SPY_COUNTRY_PRIO_TOOLTIP"};
    for (int32_t k = 0; k < 5; ++k)
        if (settings_sliders[k]->HitTestAny(px, py))
            return TextDB.GetText(kSliderTips[k]);
    for (int32_t b = 0; b < kPanelButtonCount; ++b)
        if (panel_buttons[b]->HitTestPixel(px, py)) {
            FormatText(text, sizeof text, "%s_TOOLTIP", kPanelButtonKeys[b]);
            return TextDB.GetText(text);
        }
    for (int32_t k = 0; k < 3; ++k)
        if (check_boxes[k]->HitTestPixel(px, py)) {
            FormatText(text, sizeof text, "%s_TOOLTIP", kCheckBoxKeys[k]);
            return TextDB.GetText(text);
        }
    if (info_mode)
        return nullptr;
    for (int32_t k = 5; k < kSliderCount; ++k)
        if (settings_sliders[k]->HitTestAny(px, py)) {
            // The text from the database serves as the format and receives the slider's label as
            // its one argument, so a translation must not ask for more than one string.
            FormatText(text, sizeof text,
                       TextDB.GetText(own && !editing_default ? "AUTO_SPY_SLIDER_MIN_CHANCES_TOOLTIP"
                                                              : "AUTO_SPY_MISSION_SLIDER_TOOLTIP"),
                       TextDB.GetText(kSliderRows[k].label));
            return text;
        }
    return nullptr;
}
