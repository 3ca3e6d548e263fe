// The game messages' settings page inside the in-game options: a list of the types under their
// headers, the selected type's mode as four radio buttons, and OK, CANCEL and DEFAULT. Changes act
// at once on the flags posting reads; CANCEL puts back the flags of the moment the page opened.
#include <algorithm>
#include <iterator>

#include "core/Format.h"
#include "core/TextDB.h"
#include "frontend/UserConfig.h"
#include "gamescreen/GameMessages.h"
#include "gamescreen/messages/MessageRows.h"
#include "gamescreen/messages/MessageSettingsPage.h"
#include "graphics/BitmapFont.h"
#include "graphics/Image.h"
#include "graphics/Palette.h"
#include "graphics/Screen.h"
#include "graphics/Visual.h"
#include "platform/Window.h"
#include "ui/ButtonGroup.h"
#include "ui/ListBox.h"
#include "ui/TextButton.h"

namespace {

// One instance serves the whole page. CloseSettingsPage resets it to its defaults, so between two
// openings the widget pointers are null, open is 0 and selected_type is -1.
CGameMessageDisplay::SettingsPage Page;

// A header's key, then its types; -1 ends a group.
struct PageGroup {
    const char* header;
    const int16_t* types;
    // The loop in OpenSettingsPage runs by this length, which std::size takes from the array, so a
    // type can be added to an array without touching a count.
    size_t count;
};
// The order in these arrays is the order of the rows on the page. OpenSettingsPage uses what
// GetType returns for each number directly, so a number may stand here only if it has a type.
constexpr int16_t kMissions[] = {1, 2};
constexpr int16_t kEconomy[] = {8, 9, 10, 3, 4, 5, 6, 7, 235, 236, 237, 246};
constexpr int16_t kDiplomacy[] = {11,  12,  13,  14,  15,  16,  17,  18,  19,  20,  21,  22,  23,  24,  25,  26,
                                  27,  28,  29,  30,  31,  32,  33,  34,  35,  36,  37,  38,  39,  40,  41,  44,
                                  45,  46,  53,  54,  55,  56,  57,  58,  59,  60,  61,  62,  63,  64,  65,  66,
                                  67,  68,  69,  70,  71,  72,  73,  74,  75,  76,  238, 77,  78,  79,  239, 80,
                                  81,  82,  83,  84,  85,  86,  87,  88,  89,  90,  91,  92,  93,  94,  95,  96,
                                  97,  98,  99,  100, 101, 240, 241, 242, 243, 244, 245, 247, 248};
constexpr int16_t kMilitary[] = {102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115,
                                 249, 250, 116, 117, 118, 119, 120, 121, 122, 123, 154, 155, 156, 157,
                                 158, 159, 160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171,
                                 172, 173, 174, 175, 176, 177, 178, 179, 180, 181, 182};
constexpr int16_t kLosses[] = {124, 125, 126, 127, 128, 129, 130, 133, 134, 135, 136, 131, 132, 137, 138,
                               139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153};
constexpr int16_t kIntelligence[] = {189, 183, 184, 219, 220, 201, 202, 195, 196, 221, 222, 213, 214, 185,
                                     186, 223, 224, 203, 204, 187, 188, 225, 226, 205, 206, 191, 192, 227,
                                     228, 209, 210, 193, 194, 229, 230, 211, 212, 197, 198, 231, 232, 215,
                                     216, 199, 200, 233, 234, 217, 218, 47,  50,  48,  51,  49,  52};
constexpr PageGroup kGroups[] = {
    {"HEADER_MISSIONS_AND_MONARCHS", kMissions, std::size(kMissions)},
    {"HEADER_ECONOMICAL", kEconomy, std::size(kEconomy)},
    {"HEADER_DIPLOMATIC", kDiplomacy, std::size(kDiplomacy)},
    {"HEADER_BATTLES_AND_MILITARY", kMilitary, std::size(kMilitary)},
    {"HEADER_BATTLES_LOSSES", kLosses, std::size(kLosses)},
    {"HEADER_INTELLIGENCE", kIntelligence, std::size(kIntelligence)},
};

// Distances from the parent's top, 17 apart, for radios 1 to 4. The radios, their labels and
// ButtonRowTop all read this array, so a change here moves them together.
constexpr int32_t kPageRadioY[4] = {337, 354, 371, 388};
constexpr int32_t kButtonGap = 4;

/** The buttons' top: 48 above the parent's bottom, but never over the last mode's label (the in-game
 *  options window is shorter than that row needs). */
int32_t ButtonRowTop(int32_t y, int32_t h)
{
    const CBitmapFont* label = CFontRegistry::GetFont("eurostilecond14.bmp");
    const int32_t labelHeight = label && label->line_height > 0 ? label->line_height : 14;
    const int32_t belowLabels = y + kPageRadioY[3] + labelHeight + kButtonGap;
    // With y = 100 and a label height of 14, belowLabels is 100 + 388 + 14 + 4 = 506. A parent 400
    // high would give 452, so 506 wins; one 600 high gives 652, which is used.
    return std::max(y + h - 48, belowLabels);
}

// Off has no picture: it falls to the default case, and the row is given a null icon name.
const char* ModeIcon(int32_t mode)
{
    switch (mode) {
    case kModeLog: return "gfx\\settings\\msg_setting_log.bmp";
    case kModeBox: return "gfx\\settings\\msg_setting_box.bmp";
    case kModePause: return "gfx\\settings\\msg_setting_pause.bmp";
    default: return nullptr;
    }
}

// A number without a type counts as no proposal. The answer decides both whether radio 1 is locked
// and which label stands beside radio 2.
bool IsProposal(int32_t type)
{
    const CGameMessageType* t = CGameMessageDisplay::GetType(type);
    return t && t->window_kind == CGameMessageType::kProposalKind;
}

CTextButton* PageButton(const char* key, int32_t id, int32_t centre, int32_t top)
{
    auto* b = new CTextButton(TextDB.GetText(key), CFontRegistry::GetFont("eurostilecond14bold.bmp"), 0);
    b->id = id;
    b->SetTarget(CScreen::backBuffer);
    // The width is known once the button has been built with its text, so centring comes after
    // that. For a centre of 200 and a width of 61 the left edge is 200 - 30 = 170.
    b->SetPosition(centre - b->GetWidth() / 2, top);
    return b;
}

// Radio 1 (off) cannot be chosen for a proposal.
void GateFirstRadio(int32_t type)
{
    // The radio with id 1 sits at index 0. This has to run again whenever the type shown changes,
    // because the lock belongs to the type and the button is shared by all of them.
    CButton* off = Page.radios[0];
    if (!off)
        return;
    if (IsProposal(type)) {
        off->SetUp();
        off->Disable();
    } else {
        off->Enable();
    }
}

// Walks every type number and not just the rows, so types that no group lists, such as 0, 42 and
// 43, are saved, restored and set to default along with the others.
void CopyAll(CGameMessageType::ECopy from, CGameMessageType::ECopy to)
{
    for (int32_t t = 0; t < kGameMessageTypeCount; ++t)
        CGameMessageDisplay::GetType(t)->CopyFlags(from, to);
}
}  // namespace

// Callers get null while the page is closed and have to test for it.
CGameMessageDisplay::SettingsPage* CGameMessageDisplay::GetSettingsPage() { return Page.open ? &Page : nullptr; }
bool CGameMessageDisplay::IsSettingsPageOpen() { return Page.open != 0; }

void CGameMessageDisplay::OpenSettingsPage(CVisual* parent)
{
    // An open page is closed first, which frees its widgets. Closing leaves the flags alone, so
    // edits made there stand and become part of the new snapshot taken below.
    if (Page.open)
        CloseSettingsPage();
    Page.parent = parent;
    CPoint at{};
    if (parent)
        parent->GetScreenPosition(&at);
    const int32_t x = at.x, y = at.y;
    const int32_t w = parent ? parent->GetWidth() : 0, h = parent ? parent->GetHeight() : 0;
    Page.x = x;
    Page.y = y;
    Page.w = w;
    Page.h = h;
    // The three buttons share this top and are centred on a quarter, a half and three quarters of
    // the width: x = 100 and w = 400 give 200, 300 and 400.
    const int32_t top = ButtonRowTop(y, h);
    Page.cancel = PageButton("CANCEL", 14, x + w / 4, top);
    Page.defaults = PageButton("DEFAULT", 100, x + w / 2, top);
    Page.ok = PageButton("OK", 13, x + 3 * w / 4, top);
    Page.radio_group = new CButtonGroup();
    Page.radio_group->SetTarget(CScreen::backBuffer);
    for (int32_t id = 1; id <= 4; ++id) {
        // The radio ids 1 to 4 are also the mode values: Select is given what GetMode returns, and
        // SetMode is given selected_id. Renumbering one side would break the other.
        CButton* radio = Page.radio_group->AddButton("gfx\\settings\\btn_radio.bmp", id, false);
        CButtonGroup::SetBase(radio, x + 30, y + kPageRadioY[id - 1]);
        radio->solid = 1;
        Page.radios[id - 1] = radio;
    }
    Page.radio_group->SetOffset(0, 0);
    Page.list = new CListBox(254, 254, 0, 0);
    Page.list->SetTarget(CScreen::backBuffer);
    Page.list->SetPosition(x + 48, y + 60);
    Page.list->ShiftScrollBar(8);
    Page.list->click_clears_selection = 0;
    // This snapshot is what CANCEL copies back. It must be taken before the first edit of this
    // opening.
    CopyAll(CGameMessageType::kCurrent, CGameMessageType::kSaved);
    Page.background = new CVisual("gfx\\settings\\bg_settings_listbox.bmp");
    Page.background->SetTarget(CScreen::backBuffer);
    Page.background->SetPosition(x + 30, y + 50);
    CBitmapFont* bold = CFontRegistry::GetFont("eurostilecond14bold.bmp");
    CBitmapFont* plain = CFontRegistry::GetFont("eurostilecond14.bmp");
    for (const PageGroup& group : kGroups) {
        // Headers are plain text items while types get a CMessageSettingsRow. HandleEvent tells
        // them apart by dynamic_cast, so a selected header counts as no row.
        auto* header = new CTextListItem(bold, TextDB.GetText(group.header), 250, 0xFFFF, false, false);
        Page.list->AddTail(header);
        for (size_t i = 0; i < group.count; ++i) {
            const int32_t type = group.types[i];
            char key[128];
            ::FormatText(key, sizeof key, "%s_SETUP", GetType(type)->key);
            auto* row = new CMessageSettingsRow(plain, TextDB.GetText(key), ModeIcon(GetType(type)->GetMode()), 242);
            row->value = type;
            // The clip is in screen coordinates and repeats the list's position and its size of
            // 254, so these must change together. For x = 100 and y = 50 it runs from (148, 110)
            // to (402, 364).
            row->clip = plat::Rect{x + 48, y + 60, x + 48 + 254, y + 60 + 254};  // the list's own area
            Page.list->AddTail(row);
        }
    }
    Page.list->ScrollToTop();
    Page.selected_type = -1;
    Page.highlighted = nullptr;
    // Set last, once every widget exists, because HandleEvent and Draw test this flag and then use
    // the widgets directly.
    Page.open = 1;
}

// HandleEvent does not call this on OK or CANCEL; it returns 1 and leaves the closing to its
// caller. A second call is harmless, since deleting null does nothing.
void CGameMessageDisplay::CloseSettingsPage()
{
    delete Page.list;  // and its rows
    delete Page.radio_group;
    delete Page.ok;
    delete Page.cancel;
    delete Page.defaults;
    delete Page.background;
    // The reset also clears highlighted and radios, which would otherwise point into the list and
    // the group just deleted.
    Page = SettingsPage{};
}

// Carries the type's mode to the radio buttons; ApplySelectedMode goes the other way. Both do
// nothing until a type has been chosen.
void CGameMessageDisplay::ShowSelectedMode()
{
    if (Page.radio_group && Page.selected_type >= 0)
        Page.radio_group->Select(GetType(Page.selected_type)->GetMode());
}

void CGameMessageDisplay::ApplySelectedMode()
{
    if (Page.radio_group && Page.selected_type >= 0)
        GetType(Page.selected_type)->SetMode(Page.radio_group->selected_id);
}

// Returns 1 when OK or CANCEL ends the page, 3 when a radio changed a mode, 0 when nothing
// reacted, and otherwise the answer of the widget that did. The current row is read before the
// list sees the event, so a row clicked now becomes the radios' type at the next call.
int32_t CGameMessageDisplay::HandleEvent(CKVEvent* event)
{
    if (!Page.open)
        return 0;
    // 1. The list's current row, when it is a type's.
    CMessageSettingsRow* row = nullptr;
    if (Page.list->selected && Page.list->selected->IsMarked())
        row = dynamic_cast<CMessageSettingsRow*>(Page.list->selected);
    // While a header or nothing is selected, row is null but highlighted keeps the last type row,
    // so DEFAULT can still update its icon.
    if (row && row != Page.highlighted) {
        if (Page.highlighted)
            Page.highlighted->m_clicked = 0;
        Page.highlighted = row;
    }
    // 2. DEFAULT: the selected type shows its default, then every type takes its own.
    int32_t answer = Page.defaults->HandleEvent(event);
    if (Page.defaults->clicked) {
        // Cleared by hand because the page stays open; left set, it would run DEFAULT again at the
        // next event.
        Page.defaults->clicked = 0;
        if (Page.selected_type >= 0) {
            GetType(Page.selected_type)->CopyFlags(CGameMessageType::kDefault, CGameMessageType::kCurrent);
            ShowSelectedMode();
            if (Page.highlighted)
                Page.highlighted->SetIcon(ModeIcon(GetType(Page.selected_type)->GetMode()));
            GateFirstRadio(Page.selected_type);
        }
        // The saved flags are not touched, so CANCEL can still undo a DEFAULT.
        CopyAll(CGameMessageType::kDefault, CGameMessageType::kCurrent);
        // Every row shows its type's default.
        for (auto* n = Page.list->head; n; n = n->next)
            if (auto* r = dynamic_cast<CMessageSettingsRow*>(n->value))
                r->SetIcon(ModeIcon(GetType(r->value)->GetMode()));
        return answer;
    }
    // 3. The radio buttons act on the current row's type.
    const int32_t before = Page.radio_group->selected_id;
    const int32_t radioAnswer = Page.radio_group->HandleEvent(event);
    bool pressed = Page.radio_group->selected_id != before;
    if (pressed && (!row || (IsProposal(row->value) && Page.radio_group->selected_id == kModeOff))) {
        Page.radio_group->Select(before);  // no type to act on, or off for a proposal
        pressed = false;
    }
    if (row) {
        if (pressed) {
            // The type must be set before ApplySelectedMode, which writes to selected_type. If the
            // row changed since the last call, the press thus goes to the new row and not to the
            // old one.
            Page.selected_type = row->value;
            row->SetIcon(ModeIcon(Page.radio_group->selected_id));
            GateFirstRadio(row->value);
            ApplySelectedMode();
            return 3;
        }
        // Runs after the press test, so that this Select is not mistaken for a press. With
        // selected_type 5 and a current row of 8, the radios switch to the mode of 8; with equal
        // numbers they are left alone.
        if (Page.selected_type == -1 || Page.selected_type != row->value) {
            Page.selected_type = row->value;
            ShowSelectedMode();
            GateFirstRadio(row->value);
        }
    }
    if (radioAnswer)
        return radioAnswer;
    // 4. The list.
    if (const int32_t listAnswer = Page.list->HandleEvent(event))
        return listAnswer;
    // 5. OK keeps the edits and hands them to the settings block.
    answer = Page.ok->HandleEvent(event);
    if (Page.ok->clicked) {
        if (Page.selected_type >= 0)
            ShowSelectedMode();
        // The flags already hold the edits. Without a UserConfig they still stand, and just the
        // storing is skipped.
        if (UserConfig)
            StoreDisplaySettings(*UserConfig);
        return 1;
    }
    if (answer)
        return answer;
    // 6. CANCEL puts back the flags of the moment the page opened.
    answer = Page.cancel->HandleEvent(event);
    if (Page.cancel->clicked) {
        CopyAll(CGameMessageType::kSaved, CGameMessageType::kCurrent);
        return 1;
    }
    return answer;
}

int32_t CGameMessageDisplay::Draw(CImage* target)
{
    if (!Page.open)
        return 0;
    // The widgets were aimed at the back buffer when the page opened, so each is aimed at this
    // image again before it is drawn.
    CImage* image = target ? target : CScreen::backBuffer;
    if (!image)
        return 0;
    Page.background->SetTarget(image);
    Page.background->Draw(0);
    Page.list->SetTarget(image);
    Page.list->Draw(0);
    // Until a type is chosen there is no heading, radio or label. The radio group still receives
    // events then, but HandleEvent takes back a press made without a row.
    if (Page.selected_type >= 0) {
        if (CBitmapFont* big = CFontRegistry::GetFont("eurostilecond24bold.bmp"))
            big->DrawTextCentered(TextDB.GetText("MESSAGE_HEADER"), Page.x + Page.w / 2, Page.y + 24, image, 0xFFFF);
        Page.radio_group->SetTarget(image);
        Page.radio_group->Draw(image);
        if (CBitmapFont* font = CFontRegistry::GetFont("eurostilecond14.bmp")) {
            const char* labels[4] = {"DO_NOT_DISPLAY", IsProposal(Page.selected_type) ? "DISPLAY_TAB" : "DISPLAY_IN_LOG",
                                     "DISPLAY_IN_BOX", "DISPLAY_PAUSE"};
            // Label i belongs to radio i + 1: i = 2 writes DISPLAY_IN_BOX at Page.y + 371, level
            // with radio 3.
            for (int32_t i = 0; i < 4; ++i)
                font->DrawText(TextDB.GetText(labels[i]), Page.x + 48, Page.y + kPageRadioY[i], image, 0xFFFF);
        }
    }
    for (CTextButton* b : {Page.ok, Page.cancel, Page.defaults}) {
        b->SetTarget(image);
        b->Draw(0);
    }
    return 0;
}
