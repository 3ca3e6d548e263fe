/*
 * Lets the player change five settings in a list of rows, of which the selected one shows its
 * radios or slider in the lower part of the menu background. Each row writes its value through a
 * pointer into the dialog's fields, so the dialog must outlive its rows. Volumes are applied again
 * on each event the dialog handles itself, while the config changes only through StoreAndSave. The
 * dialog never deletes itself: it sets done and its owner removes it after HandleEvent returns.
 * While the message settings page is open, that page takes over events and drawing.
 */
#include "gamescreen/menu/InGameOptions.h"

#include <algorithm>

#include "core/Format.h"
#include "core/Rounding.h"
#include "core/TextDB.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "frontend/UserConfig.h"
#include "gamescreen/GameMessages.h"
#include "graphics/BitmapFont.h"
#include "graphics/DirectSound.h"
#include "graphics/MusicPlayer.h"
#include "graphics/Palette.h"
#include "graphics/Screen.h"
#include "graphics/Visual.h"
#include "platform/Audio.h"
#include "scenario/GameSession.h"
#include "ui/ButtonGroup.h"
#include "ui/InputState.h"
#include "ui/ListBox.h"
#include "ui/TextButton.h"
#include "ui/input/Slider.h"

namespace {
constexpr const char* kOptionsFont = "eurostilecond14.bmp";
const char* const kSpeedKeys[8] = {"FEOPT_GAMESPEED0", "FEOPT_GAMESPEED1", "FEOPT_GAMESPEED2", "FEOPT_GAMESPEED3",
                                   "FEOPT_GAMESPEED4", "FEOPT_GAMESPEED5", "FEOPT_GAMESPEED6", "FEOPT_GAMESPEED7"};
const char* const kCounterKeys[2] = {"FEOPT_OFF", "FEOPT_ON"};
const char* const kAutosaveKeys[5] = {"FEOPT_AUTOSAVE1", "FEOPT_AUTOSAVE2", "FEOPT_AUTOSAVE3", "FEOPT_AUTOSAVE4",
                                      "FEOPT_AUTOSAVE5"};

int32_t OptionConfigWord(int offset, int32_t fallback) { return UserConfig ? UserConfig->GetWord(offset) : fallback; }

// The game speed and the autosave are the host's to choose while a network game runs.
bool MultiplayerGameRunning() { return IsMultiplayerGame() && IsInGame(); }

bool OptionRowReleasedInside(const CListItem& row, CKVEvent* event)
{
    return ui::EventType(event) == _CKVEVT_MOUSELBUP_ && row.ContainsPoint(ui::EventX(event), ui::EventY(event));
}
}  // namespace

CInGameOptionRow::CInGameOptionRow(CBitmapFont* rowFont, const char* label, int32_t* value, uint32_t valueCount,
                                   const char* const* valueKeys, int32_t rowId, const CVisual* background)
    : COptionRow(rowFont, label, value ? *value : 0, valueCount, valueKeys, rowId), working(value), row_id(rowId)
{
    const int32_t bx = background ? background->x : 0, by = background ? background->y : 0;
    // The radios stand outside the row, in the area under the list, 17 pixels apart: the third one
    // is at by + 236. The option rows use the same area, so just one of them should be marked at a
    // time.
    for (uint32_t i = 0; i < count; ++i)
        CButtonGroup::SetBase(radios[i], bx + 128, by + 202 + 17 * int32_t(i));
    value_offset = 228;
    chosen_colour = RgbToPixel16(0, 0, 0);
}

int32_t CInGameOptionRow::HandleEvent(CKVEvent* event)
{
    // The release that opens the row is also passed on to its radios below; an unmarked row
    // ignores everything else.
    if (OptionRowReleasedInside(*this, event))
        mark = 1;
    if (!mark)
        return 0;
    // Row id 2 is the unit counters, which stay free to change in a multiplayer game. Ids 0 and 3,
    // speed and autosave, are locked.
    if (MultiplayerGameRunning() && row_id != 2)
        for (uint32_t i = 0; i < count; ++i)
            radios[i]->Disable();
    group->HandleEvent(event);
    // A negative value means no radio is chosen; the working value then keeps its last state.
    if (working && GetValue() >= 0)
        *working = GetValue();
    return 0;
}

// The range is 0 to maximum and starts at the working value, or at 0 without one. title keeps the
// label pointer without copying the text, so the label has to live as long as the row.
CInGameSliderRow::CInGameSliderRow(CBitmapFont* rowFont, const char* label, int32_t* value, int32_t maximum,
                                   const CVisual* background)
    : CScenarioPlate(rowFont, label, " ", 0), working(value), title(label ? label : "")
{
    slider = new CSlider(0.0f, float(maximum), float(value ? *value : 0), 1.0f,
                         "gfx\\interface\\button area\\btn_minus.bmp", "gfx\\interface\\button area\\btn_plus.bmp",
                         "gfx\\interface\\button area\\btn_slider.bmp", "gfx\\interface\\sprite_slider.bmp");
    slider->SetTarget(CScreen::backBuffer);
    const int32_t bx = background ? background->x : 0, by = background ? background->y : 0;
    const int32_t bw = background ? background->GetWidth() : 0;
    slider->SetPosition(bx + bw / 2 - slider->GetWidth() / 2, by + 320);
}

CInGameSliderRow::~CInGameSliderRow() { delete slider; }

// The drawn figure, the working value and the stored setting all come from here, so they are
// rounded alike.
int32_t CInGameSliderRow::GetValue() const { return slider ? RoundHalfEven(double(slider->value)) : 0; }

int32_t CInGameSliderRow::HandleEvent(CKVEvent* event)
{
    if (OptionRowReleasedInside(*this, event))
        mark = 1;
    // The slider hears events only while its row is open, so a hidden slider cannot be moved from
    // the place where another row's controls are drawn.
    if (mark && slider) {
        slider->HandleEvent(event);
        if (working)
            *working = GetValue();
    }
    return 0;
}

int32_t CInGameSliderRow::Draw(int32_t argument)
{
    CScenarioPlate::Draw(argument);
    CImage* image = target ? target : CScreen::backBuffer;
    CBitmapFont* small = CFontRegistry::GetFont(kOptionsFont);
    if (!image || !small)
        return 0;
    char value[16];
    FormatText(value, sizeof value, "%d", GetValue());
    small->DrawText(value, x + 228, y, image, 0xFFFF);
    // A closed row ends here with just its number beside the label. The open one adds the slider,
    // with the title above it and the value in large type below.
    if (!mark || !slider)
        return 0;
    slider->SetTarget(image);
    slider->Draw(0);
    const int32_t centre = slider->x + slider->GetWidth() / 2;
    if (CBitmapFont* bold = CFontRegistry::GetFont("eurostilecond18bold.bmp"))
        bold->DrawTextCentered(title, centre, slider->y - 23, image, 0xFFFF);
    if (CBitmapFont* big = CFontRegistry::GetFont("eurostilecond20bold.bmp"))
        big->DrawTextCentered(value, centre, slider->y + 19, image, 0xFFFF);
    return 0;
}

CInGameOptionsDialog::CInGameOptionsDialog(CVisual* menuBackground) : CDrawable("ingameoptions"), background(menuBackground)
{
    // Clamping keeps a damaged or foreign config word inside the range of its row: a stored speed
    // of 9 becomes 7, the last entry of kSpeedKeys, and -1 becomes 0.
    game_speed = std::clamp(OptionConfigWord(kUserConfigGameSpeedOffset, 3), 0, 7);
    counters = std::clamp(OptionConfigWord(kUserConfigCountersOffset, 0), 0, 1);
    sound_volume = std::clamp(OptionConfigWord(kUserConfigSoundVolumeOffset, 100), 0, 100);
    music_volume = std::clamp(OptionConfigWord(kUserConfigMusicVolumeOffset, 100), 0, 100);
    autosave = std::clamp(OptionConfigWord(kUserConfigAutosaveOffset, 1), 0, 4);
    const int32_t bx = background ? background->x : 0, by = background ? background->y : 0;
    rows = new CListBox(228, 188, 0, 0);
    rows->SetTarget(CScreen::backBuffer);
    rows->SetPosition(bx + 62, by + 72);
    rows->click_clears_selection = 0;
    CBitmapFont* font = CFontRegistry::GetFont(kOptionsFont);
    ok_button = new CTextButton(TextDB.GetText("OK"), font, 80);
    cancel_button = new CTextButton(TextDB.GetText("CANCEL"), font, 80);
    messages_button = new CTextButton(TextDB.GetText("INGAME_MESSAGES"), font, 176);
    ok_button->SetPosition(bx + 196, by + 403);
    cancel_button->SetPosition(bx + 88, by + 403);
    messages_button->SetPosition(bx + 88, by + 374);
    // The order of these AddTail calls is the numbering that RowValue, StoreAndSave and the volume
    // code rely on: 1 speed, 2 counters, 3 autosave, 4 effects, 5 music. A row put in between
    // shifts the ones after it. The ids passed to the option rows are separate from these
    // positions.
    rows->AddTail(new CInGameOptionRow(font, TextDB.GetText("FEOPT_GAMESPEED"), &game_speed, 8, kSpeedKeys, 0,
                                       background));
    rows->AddTail(new CInGameOptionRow(font, TextDB.GetText("FEOPT_COUNTERS"), &counters, 2, kCounterKeys, 2,
                                       background));
    rows->AddTail(new CInGameOptionRow(font, TextDB.GetText("FEOPT_AUTOSAVE"), &autosave, 5, kAutosaveKeys, 3,
                                       background));
    rows->AddTail(new CInGameSliderRow(font, TextDB.GetText("OPTION_SFXVOLUME"), &sound_volume, 100, background));
    rows->AddTail(new CInGameSliderRow(font, TextDB.GetText("OPTION_MUSICVOLUME"), &music_volume, 100, background));
    rows->ScrollToTop();
}

CInGameOptionsDialog::~CInGameOptionsDialog()
{
    // The settings page is opened through static calls and does not go away with this object, so
    // it is closed here if the dialog is deleted under it.
    if (message_settings_open)
        CGameMessageDisplay::CloseSettingsPage();
    delete rows;  // and its rows
    delete ok_button;
    delete cancel_button;
    delete messages_button;
}

CListItem* CInGameOptionsDialog::Row(int32_t index) const
{
    // Counting starts at 1, so index 0 or one past the last row gives null, and RowValue turns
    // that null into 0.
    int32_t i = 1;
    if (rows)
        for (auto* n = rows->head; n; n = n->next, ++i)
            if (i == index)
                return n->value;
    return nullptr;
}

int32_t CInGameOptionsDialog::RowValue(int32_t index) const
{
    CListItem* row = Row(index);
    if (auto* radio = dynamic_cast<CInGameOptionRow*>(row))
        return std::max(0, radio->GetValue());
    if (auto* slider = dynamic_cast<CInGameSliderRow*>(row))
        return slider->GetValue();
    return 0;
}

void CInGameOptionsDialog::ApplyVolumes(int32_t effects, int32_t music)
{
    // Turning sound on is the one time a missing sound device is looked for again.
    const bool turnedOn = (applied_effects == 0 && effects > 0) || (applied_music == 0 && music > 0);
    applied_effects = effects;
    applied_music = music;
    // Done before the volumes are set, so that they are applied after the new attempt at a device.
    if (turnedOn) {
        if (DirectSound)
            DirectSound->TryDeviceAgain();
        else
            plat::audio::AllowDeviceRetry();
    }
    if (DirectSound)
        DirectSound->SetMasterVolume(effects);
    SetMusicVolume(music);
}

void CInGameOptionsDialog::StoreAndSave()
{
    if (!UserConfig)
        return;
    UserConfig->SetWord(kUserConfigGameSpeedOffset, RowValue(1));
    UserConfig->SetWord(kUserConfigCountersOffset, RowValue(2));
    UserConfig->SetWord(kUserConfigAutosaveOffset, RowValue(3));
    UserConfig->SetWord(kUserConfigSoundVolumeOffset, RowValue(4));
    UserConfig->SetWord(kUserConfigMusicVolumeOffset, RowValue(5));
    UserConfig->Save();
}

int32_t CInGameOptionsDialog::HandleEvent(CKVEvent* event)
{
    if (message_settings_open) {
        const int32_t answer = CGameMessageDisplay::HandleEvent(event);
        // An answer of 1 ends the page, and the following events reach the dialog again.
        if (answer == 1) {
            CGameMessageDisplay::CloseSettingsPage();
            message_settings_open = 0;
        }
        return answer;
    }
    // Heard from the next event on: the sliders' values of the last one.
    ApplyVolumes(RowValue(4), RowValue(5));
    if (const int32_t answer = rows ? rows->HandleEvent(event) : 0) {
        // The new selection takes over the lower area: all marks are cleared first, because the
        // clicked row may already have marked itself while the previous one is still open.
        // Selecting the open row again changes nothing. A nonzero answer from the list also keeps
        // the event from the buttons.
        if (rows->selected && rows->selected != open_row) {
            for (auto* n = rows->head; n; n = n->next)
                n->value->SetMark(0);
            open_row = rows->selected;
            open_row->SetMark(1);
        }
        return answer;
    }
    if (const int32_t answer = ok_button->HandleEvent(event)) {
        // Storing comes first, since ApplyVolumes reads the volumes back from the config.
        StoreAndSave();
        done = 1;
        ApplyVolumes(OptionConfigWord(kUserConfigSoundVolumeOffset, 100), OptionConfigWord(kUserConfigMusicVolumeOffset, 100));
        return answer;
    }
    if (const int32_t answer = cancel_button->HandleEvent(event)) {
        // The sliders may have changed what is heard, so the stored volumes are applied again.
        // Speed, counters and autosave need no undoing, because their changes never left the
        // dialog.
        ApplyVolumes(OptionConfigWord(kUserConfigSoundVolumeOffset, 100), OptionConfigWord(kUserConfigMusicVolumeOffset, 100));
        done = 1;
        return answer;
    }
    if (const int32_t answer = messages_button->HandleEvent(event)) {
        // Opened by the completed click: the page's own CANCEL lies under this button's lower
        // edge and would take the release of the same click.
        if (messages_button->clicked) {
            message_settings_open = 1;
            CGameMessageDisplay::OpenSettingsPage(background);
        }
        return answer;
    }
    return 0;
}

int32_t CInGameOptionsDialog::Draw(int32_t argument)
{
    (void)argument;
    CImage* image = CScreen::backBuffer;
    if (!image)
        return 0;
    if (message_settings_open) {
        CGameMessageDisplay::Draw(image);
        return 0;
    }
    const int32_t bx = background ? background->x : 0, by = background ? background->y : 0;
    const int32_t bw = background ? background->GetWidth() : 0;
    if (CBitmapFont* big = CFontRegistry::GetFont("eurostilecond20bold.bmp"))
        big->DrawTextCentered(TextDB.GetText("OPTIONHEADER"), bx + bw / 2, by + 31, image, 0xFFFF);
    // DrawLine takes no colour of its own and uses the image's pen.
    image->pen_color = RgbToPixel16(208, 232, 248);
    image->DrawLine(bx + 62, by + 62, bx + 290, by + 62);
    // The second line separates the list from the controls of the open row; radios start 13 pixels
    // below it, at by + 202. Both lines span the list's width, 62 + 228 = 290.
    image->DrawLine(bx + 62, by + 189, bx + 290, by + 189);
    if (rows) {
        rows->SetTarget(image);
        rows->Draw(0);
    }
    for (CTextButton* button : {ok_button, cancel_button, messages_button}) {
        button->SetTarget(image);
        button->Draw(0);
    }
    return 0;
}
