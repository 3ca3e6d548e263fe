/*
 * Shows the game options as list rows and moves their values between the player's settings, the
 * radio buttons and the network. Open must run before the rows exist: it copies in the values a
 * scenario fixes, then builds ten fixed rows followed by one for each scenario option. Rows are
 * found again by list position, so building and storing must agree on the order. Choices live in
 * the radio buttons until the host's Accept writes them to UserConfig and, in an open session,
 * sends them. Clients get the same rows with disabled choices and an OK button that stores
 * nothing.
 */
#include "frontend/setup/OptionsBox.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/TextDB.h"
#include "database/GlobalData.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "frontend/FrontEndScreen.h"
#include "frontend/UserConfig.h"
#include "frontend/setup/OptionKeys.h"
#include "frontend/setup/SetupFonts.h"
#include "graphics/BitmapFont.h"
#include "graphics/Visual.h"
#include "net/DirectPlaySession.h"
#include "scenario/GameSession.h"
#include "scenario/ScenarioInfo.h"
#include "ui/Button.h"
#include "ui/InputState.h"
#include "ui/ListBox.h"

namespace {

const char* const kAutosaveKeys[] = {"FEOPT_AUTOSAVE1", "FEOPT_AUTOSAVE2", "FEOPT_AUTOSAVE3", "FEOPT_AUTOSAVE4",
                                     "FEOPT_AUTOSAVE5"};

// One fixed row: where its value is read from, how many choices it has and which texts they show.
// The keys table needs at least count entries, because the row indexes it by value without a
// further check.
struct OptionRowLayout {
    const char* label;
    int32_t option;
    uint32_t count;
    const char* const* keys;
    int offset;
    int32_t fixedIndex;  // into ScenarioInfo::options; -1 never fixed
};

// The order here is the list order, and Store writes by position through kRowOffsets, so a row
// added or moved here must be added or moved there too. The fixed index is a separate numbering:
// difficulty comes first in the list but takes entry 1 of the scenario's options, and aggression
// takes entry 0.
const OptionRowLayout kRows[10] = {
    {"FEOPT_DIFFICULTY", 0, 5, kDifficultyKeys, kUserConfigDifficultyOffset, 1},
    {"FEOPT_AIAGGRE", 1, 5, kAggressionKeys, kUserConfigAiAggressionOffset, 0},
    {"FEOPT_GAMESPEED", 2, 8, kSpeedKeys, kUserConfigGameSpeedOffset, 2},
    {"FEOPT_MULTI", 3, 2, kOnOffKeys, kUserConfigSharedCountriesOffset, 3},
    {"FEOPT_AUTOSAVE", 5, 5, kAutosaveKeys, kUserConfigAutosaveOffset, -1},
    {"FEOPT_COUNTERS", 4, 2, kOnOffKeys, kUserConfigCountersOffset, -1},
    {"FEOPT_DEMWAR", 6, 2, kOnOffKeys, kUserConfigDemocracyWarOffset, 4},
    {"FEOPT_ENDDATE", 7, 8, kEndDateKeys, kUserConfigEndDateOffset, -1},
    {"FEOPT_ICTAKEOVER", 8, 2, kOnOffKeys, kUserConfigIcTakeoverOffset, 6},
    {"FEOPT_TECHTEAMTAKEOVER", 9, 2, kOnOffKeys, kUserConfigTeamTakeoverOffset, 7},
};


}  // namespace

// Must match the order of kRows entry for entry, otherwise Accept stores one option's value in
// another's word.
const int COptionsBox::kRowOffsets[10] = {
    kUserConfigDifficultyOffset,  kUserConfigAiAggressionOffset, kUserConfigGameSpeedOffset,
    kUserConfigSharedCountriesOffset, kUserConfigAutosaveOffset, kUserConfigCountersOffset,
    kUserConfigDemocracyWarOffset, kUserConfigEndDateOffset,   kUserConfigIcTakeoverOffset,
    kUserConfigTeamTakeoverOffset};

// Builds a radio button for each value, with the value as its id. The count is cut to kMaxValues
// because radios is a fixed array. A value of 7 in a row of five choices selects button 4.
COptionRow::COptionRow(CBitmapFont* rowFont, const char* label, int32_t value, uint32_t valueCount,
                       const char* const* valueKeys, int32_t optionNumber)
    : CScenarioPlate(rowFont, label, " ", optionNumber), option(optionNumber),
      count(std::min(valueCount, kMaxValues)), keys(valueKeys)
{
    group = new CButtonGroup();
    chosen_colour = RgbToPixel16(255, 255, 255);
    const int32_t x0 = CFrontEndScreen::OriginX(), y0 = CFrontEndScreen::OriginY();
    // Each row puts its buttons in the same column, 17 pixels apart, so button 3 stands 51 below
    // the first. Only the marked row may draw them or pass them events.
    for (uint32_t i = 0; i < count; ++i) {
        CButton* b = group->AddButton("gfx\\settings\\btn_radio.bmp", int32_t(i), false);
        b->springs_back = 0;
        b->solid = 1;
        CButtonGroup::SetBase(b, x0 + 694, y0 + 216 + 17 * int32_t(i));
        radios[i] = b;
    }
    group->SetOffset(0, 0);
    // The table has no text past its end: such a value stands for the highest one.
    if (count > 0 && value >= int32_t(count))
        value = int32_t(count) - 1;
    group->Select(value);
}

COptionRow::~COptionRow() { delete group; }

// The buttons themselves hold the value; no copy is kept that could fall out of step.
int32_t COptionRow::GetValue() const
{
    for (uint32_t i = 0; i < count; ++i)
        if (radios[i]->IsDown())
            return int32_t(i);
    return -1;
}

int32_t COptionRow::HandleEvent(CKVEvent* event)
{
    // A release of the left button over the row marks it and opens its choices. The mark is taken
    // away by the box when another row is picked.
    if (ui::EventType(event) == _CKVEVT_MOUSELBUP_ && ContainsPoint(ui::EventX(event), ui::EventY(event)))
        mark = 1;
    if (!mark)
        return 0;
    // Comes after the marking, so a client or a locked row can still open the choices and read
    // them but not change them.
    if (!IsHost() || !changeable)
        for (uint32_t i = 0; i < count; ++i)
            radios[i]->Disable();
    return group->HandleEvent(event);
}

int32_t COptionRow::Draw(int32_t argument)
{
    CScenarioPlate::Draw(argument);
    CImage* image = target ? target : CScreen::backBuffer;
    CBitmapFont* small = CFontRegistry::GetFont(kSetupSmallFont);
    if (!image || !small || count == 0)
        return 0;
    // GetValue gives -1 when no button is down, which must not index the keys; the first text is
    // shown then.
    const int32_t value = std::max(0, GetValue());
    small->DrawText(TextDB.GetText(keys[value]), x + value_offset, y, image, 0xFFFF);
    if (!mark)
        return 0;
    group->SetTarget(image);
    group->Draw(image);
    for (uint32_t i = 0; i < count; ++i) {
        CPoint at{};
        radios[i]->GetScreenPosition(&at);
        small->DrawText(TextDB.GetText(keys[i]), at.x + 22, at.y + 2, image,
                        int32_t(i) == GetValue() ? chosen_colour : RgbToPixel16(128, 128, 128));
    }
    return 0;
}

// The back and accept buttons are borrowed and may be null; the destructor leaves them alone. The
// OK button, the background and the list belong to the box.
COptionsBox::COptionsBox(CButton* backButton, CButton* acceptButton)
    : CDrawable("optionsbox"), back_button(backButton), accept_button(acceptButton)
{
    background = new CVisual("gfx\\interface\\frontend\\box_options.bmp");
    ok_button = new CButton("gfx\\interface\\frontend\\btn_frontend.bmp", 0, 0);
    // The label is drawn into the button's image, so the image is made private first.
    ok_button->MakeImagePrivate();
    DrawButtonLabel("FEOPT_OK", ok_button, CFontRegistry::GetFont(kSetupBoldFont));
}

COptionsBox::~COptionsBox()
{
    delete list;
    delete background;
    delete ok_button;
}

// Walks the list from its head and gives null past the end or before Open. The cast holds because
// Open adds nothing but COptionRow objects.
COptionRow* COptionsBox::RowAt(int32_t index) const
{
    int32_t i = 0;
    if (list)
        for (auto* n = list->head; n; n = n->next, ++i)
            if (i == index)
                return static_cast<COptionRow*>(n->value);
    return nullptr;
}

int32_t COptionsBox::RowCount() const { return list ? list->GetCount() : 0; }

void COptionsBox::Open()
{
    // The old rows go with their list, so choices not yet stored are dropped and the new rows
    // start from the settings.
    delete list;
    const int32_t x0 = CFrontEndScreen::OriginX(), y0 = CFrontEndScreen::OriginY();
    list = new CListBox(158, 222, 0, 0);
    list->SetTarget(CScreen::backBuffer);
    background->SetTarget(CScreen::backBuffer);
    background->SetPosition(x0 + 384, y0 + 208);
    if (accept_button)
        accept_button->SetPosition(x0 + 396, y0 + 380);
    if (back_button)
        back_button->SetPosition(x0 + 760, y0 + 380);
    ok_button->SetPosition(x0 + 656 - ok_button->GetWidth() / 2, y0 + 368);
    list->SetPosition(x0 + 392, y0 + 212);
    list->click_clears_selection = 0;
    // Pointed at a row of the deleted list.
    remembered = nullptr;
    // Without settings the box stays open with an empty list.
    if (!UserConfig)
        return;
    const ScenarioInfo* header = GlobalData.scenario;
    const bool fixing = header && header->optionmode == 1;
    // Runs before the rows are built, because they read their values from the settings. The fixed
    // values are therefore in UserConfig as soon as the box opens, even if it is left with Back.
    // An entry of -1 leaves that option to the player.
    if (fixing)
        for (const OptionRowLayout& layout : kRows)
            if (layout.fixedIndex >= 0 && header->options[layout.fixedIndex] != -1)
                UserConfig->SetWord(layout.offset, header->options[layout.fixedIndex]);
    CBitmapFont* font = CFontRegistry::GetFont(kSetupBoldFont);
    for (const OptionRowLayout& layout : kRows) {
        int32_t value = UserConfig->GetWord(layout.offset);
        // Only the speed is also limited from below: a stored -1 becomes 0 here, while in the
        // other rows a negative value selects no choice.
        if (layout.offset == kUserConfigGameSpeedOffset)
            value = std::clamp(value, 0, 7);
        auto* row = new COptionRow(font, TextDB.GetText(layout.label), value, layout.count, layout.keys, layout.option);
        if (fixing && layout.fixedIndex >= 0 && header->options[layout.fixedIndex] != -1)
            row->changeable = 0;
        list->AddTail(row);
    }
    // These rows start at position 10, in the order of UserConfig->options, and Store relies on
    // that.
    for (const CScenarioOption& option : UserConfig->options)
        list->AddTail(new COptionRow(font, TextDB.GetText(option.name.c_str()), option.status ? 1 : 0, 2,
                                     kOnOffKeys, -1));
}

void COptionsBox::Store()
{
    for (int32_t i = 0; i < 10; ++i)
        if (COptionRow* row = RowAt(i))
            UserConfig->SetWord(kRowOffsets[i], row->GetValue());
    // Row 10 belongs to the first scenario option, so row 12 sets the third. The walk stops at the
    // first missing row and leaves the remaining options as they were.
    int32_t i = 10;
    for (CScenarioOption& option : UserConfig->options) {
        COptionRow* row = RowAt(i++);
        if (!row)
            break;
        option.status = row->GetValue() != 0 ? 1 : 0;
    }
}

void COptionsBox::SendOptions()
{
    // The 194 option bytes as they stand, then the scenario options' switches.
    // The catalogue's event, so that the whole 208 bytes travel.
    auto* options = new CCatalogueEvent(APPSET_OPTIONS, kSystemReceiver);
    // The copy below writes the whole option block behind the header, so a smaller event is
    // deleted here and nothing is sent, the switches included.
    if (options->blockSize < CEventData::kHeaderSize + kUserConfigOptionsSize) {
        delete options;
        return;
    }
    std::memcpy(options->data + CEventData::kHeaderSize, UserConfig->GetBlock() + kUserConfigOptionsOffset,
                kUserConfigOptionsSize);
    SendEventToNetworkNow(options);
    std::vector<uint8_t> switches;
    // One byte for each option with no name beside it: the receiver has just the order to go by.
    for (const CScenarioOption& option : UserConfig->options)
        switches.push_back(option.status);
    SendEventToNetworkNow(CreateOptionsEvent(kSystemReceiver, switches));
}

// Answers 1 to close the box, with accepted telling how it ended. Buttons come before the list,
// and Back is asked only if Accept did not take the event. Back changes nothing in the settings;
// Accept stores before it sends, as the message is copied from the settings.
int32_t COptionsBox::HandleEvent(CKVEvent* event)
{
    int32_t buttonAnswer = 0;
    if (IsHost()) {
        if (accept_button) {
            buttonAnswer = accept_button->HandleEvent(event);
            if (accept_button->clicked) {
                accepted = 1;
                if (UserConfig) {
                    Store();
                    if (DirectPlaySession && DirectPlaySession->isOpen)
                        SendOptions();
                }
                return 1;
            }
        }
        if (back_button && !buttonAnswer) {
            buttonAnswer = back_button->HandleEvent(event);
            if (back_button->clicked) {
                accepted = 0;
                return 1;
            }
        }
    } else {
        buttonAnswer = ok_button->HandleEvent(event);
        if (ok_button->clicked) {
            accepted = 1;
            return 1;
        }
    }
    if (!list)
        return buttonAnswer;
    // At most one row may stay marked, since the choices of all rows share one place. When the
    // selection moves from row A to row B, A loses its mark and B is remembered; a further event
    // answered with B still selected marks B again. An empty selection clears the mark too.
    const int32_t answer = list->HandleEvent(event);
    if (answer) {
        auto* now = static_cast<COptionRow*>(list->selected);
        if (now && now == remembered) {
            now->SetMark(1);
        } else {
            if (remembered)
                remembered->SetMark(0);
            remembered = now;
        }
        return answer;
    }
    return buttonAnswer;
}

// The background goes first so that the buttons and rows lie on top of it. Which buttons appear
// follows the same host test as in HandleEvent, so a hidden button gets no events.
int32_t COptionsBox::Draw(int32_t)
{
    const int32_t x0 = CFrontEndScreen::OriginX(), y0 = CFrontEndScreen::OriginY();
    CImage* image = CScreen::backBuffer;
    if (CBitmapFont* font = CFontRegistry::GetFont(kSetupBoldFont); font && image)
        font->DrawTextCentered(TextDB.GetText("FEOPT_HEADER"), x0 + 636, y0 + 190, image, 0xFFFF);
    background->SetTarget(image);
    background->Draw(0);
    auto drawButton = [image](CButton* b) {
        if (b) {
            b->SetTarget(image);
            b->Draw(0);
        }
    };
    if (IsHost()) {
        drawButton(back_button);
        drawButton(accept_button);
    } else {
        drawButton(ok_button);
    }
    if (list)
        list->Draw(0);
    return 0;
}
