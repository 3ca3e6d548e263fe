/*
 * Keeps the dated lines of the history log and draws the panel that shows them. Each line lives
 * twice, as an entry in the log's own linked list and as a row in the list box, and the row points
 * at the entry. AddEntry appends to both lists and RemoveOldest takes the head off both, so the
 * two stay in the same order, and rows are deleted before the entries they point at. The open flag
 * decides which of the two buttons gets events and is drawn, and whether the list takes part.
 */
#include "gamescreen/messages/HistoryLog.h"

#include <cstring>

#include "core/Log.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/messages/MessageRows.h"
#include "graphics/BitmapFont.h"
#include "graphics/Image.h"
#include "graphics/Palette.h"
#include "graphics/Screen.h"
#include "scenario/GameSession.h"
#include "scenario/SessionScreens.h"
#include "ui/Button.h"
#include "ui/ListBox.h"
#include "ui/WindowManager.h"

CHistoryLog* HistoryLog = nullptr;

namespace {
// Every game the world starts gets an empty, open history log.
const bool kHistoryLogHooked = [] {
    // Runs during static initialisation, so the factory is in place without any call from game
    // code. Deleting the old log first also covers the first game, as delete on null does nothing.
    SessionScreens.newHistoryLog = [] {
        delete HistoryLog;
        HistoryLog = new CHistoryLog();
    };
    return true;
}();
}  // namespace

namespace {
CBitmapFont* LineFont() { return CFontRegistry::GetFont("eurostilecond14.bmp"); }
int32_t FontHeight(const char* name)
{
    const CBitmapFont* font = CFontRegistry::GetFont(name);
    return font ? font->line_height : 0;
}
// The screen too low for the panel below 768 rows: the panel leaves the lower left corner free.
bool SmallScreen(int32_t panelHeight) { return GetScreenHeight() <= panelHeight + 768; }
}  // namespace

CHistoryLogEntry::CHistoryLogEntry(const char* line)
{
    // A null line becomes an empty string, so text can be read as a C string without a null test.
    const size_t n = line ? std::strlen(line) : 0;
    text = new char[n + 1];
    if (n)
        std::memcpy(text, line, n);
    text[n] = '\0';
}

CHistoryLogEntry::~CHistoryLogEntry() { delete[] text; }

CHistoryLog::CHistoryLog() : CDrawable("historylog")
{
    const int32_t h14 = FontHeight("eurostilecond14.bmp");
    // Must be set before SmallScreen is asked. With both fonts 14 high it is 5 * 14 + 14 = 84, and
    // screens up to 852 rows count as small.
    panel_height = 5 * h14 + FontHeight("eurostilecond14bold.bmp");
    const int32_t W = GetScreenWidth(), H = GetScreenHeight();
    const bool small = SmallScreen(panel_height);
    // Both layouts end 32 pixels short of the right edge: 264 + (W - 296) and 8 + (W - 40) are
    // each W - 32.
    list = new CListBox(small ? W - 296 : W - 40, 5 * h14, 0, 0);
    list->font = LineFont();
    list->SetPosition(small ? 264 : 8, H - 7 * h14 + h14 / 2);
    min_button = new CButton("GFX\\interface\\button_historylog_min.bmp", kButtonId, -1);
    max_button = new CButton("GFX\\interface\\button_historylog_max.bmp", kButtonId, -1);
    // Starting positions only: Draw places each button again from GetLeft.
    min_button->SetPosition(256, H - panel_height - 15);
    max_button->SetPosition(256, H - panel_height - 15);
    open = 1;
}

CHistoryLog::~CHistoryLog()
{
    // The rows point at the entries: the list goes first.
    for (auto* n = list->head; n; n = n->next)
        delete n->value;
    list->RemoveAll();
    delete min_button;
    delete max_button;
    delete list;
    for (auto* n = head; n; n = n->next)
        delete n->value;
    RemoveAll();
}

int32_t CHistoryLog::GetLeft() const { return SmallScreen(panel_height) ? 256 : 0; }

// The band reaches 16 pixels above panel_height; Draw puts its line on this row and the button one
// row lower.
int32_t CHistoryLog::GetTop() const { return GetScreenHeight() - panel_height - 16; }

// Takes ownership of the entry and drops no older line; making room is a separate call to
// RemoveOldest.
void CHistoryLog::AddEntry(CHistoryLogEntry* entry, int32_t messageType)
{
    if (!entry)
        return;
    AddTail(entry);
    // The text goes in as an argument, so a percent sign in a message is not read as a format.
    LogHistory("%s", entry->text);
    // The ledger's page belongs to the player's screen: a game without one (the headless driver)
    // keeps the player's own lines out of its saves.
    if (HumanCountry && GameSession && GameSession->gameStarted && WindowManager)
        HumanCountry->GetHumanLedger()->AddHistoryLine(entry->text);
    auto* row = new CHistoryLogRow(LineFont(), entry->text, nullptr, GetScreenWidth() - 296,
                                   RgbToPixel16(208, 232, 248));
    // The row's event handler reads these two: the type for the setup box, the entry for where a
    // double click leads.
    row->message_type = messageType;
    row->entry = entry;
    list->AddTail(row);
    // Scrolling walks the rows: a game without a screen (the headless driver) shows none.
    if (!CScreen::backBuffer)
        return;
    if (!list->first_visible)
        list->SetFirstVisibleItem(nullptr);
    for (int i = 0; i < 5; ++i)
        list->ScrollDown();
}

void CHistoryLog::RemoveOldest()
{
    if (IsEmpty())
        return;
    CHistoryLogEntry* entry = head->value;
    // The list box may still refer to the row in three places, and each is released before the row
    // is deleted. If it was the only row, first_visible becomes null, which AddEntry tests for.
    if (list->head) {
        CListItem* row = list->head->value;
        if (list->selected == row)
            list->ForgetSelection();
        if (list->active == row)
            list->active = nullptr;
        if (list->first_visible == list->head)
            list->first_visible = list->head->next;
        list->RemoveNode(list->head);
        delete row;
    }
    RemoveNode(head);
    delete entry;
}

// Only the left and top edges are tested, because the band runs to the right and bottom of the
// screen. A folded panel is never hit, not even over its button.
bool CHistoryLog::HitTest(int32_t px, int32_t py) const { return open && py >= GetTop() && px >= GetLeft(); }

int32_t CHistoryLog::HandleEvent(CKVEvent* event)
{
    const uint8_t wasOpen = open;
    // Chosen before the event is handled, so one click cannot fold and unfold the panel at once.
    CButton* button = open ? min_button : max_button;
    const int32_t answer = button->HandleEvent(event);
    if (button->clicked) {
        open = button == max_button ? 1 : 0;
        button->clicked = 0;
        button->SetUp();
    }
    // The list sees the event only if the panel was open before and after and the button did not
    // answer. A click on max_button sets open to 1 while wasOpen is 0, so the list is skipped and
    // 3 is returned.
    if (open && wasOpen && answer == 0) {
        const int32_t listed = list->HandleEvent(event);
        if (listed)
            return listed;
    }
    if (open != wasOpen)
        return 3;
    return answer;
}

int32_t CHistoryLog::Draw(int32_t pass)
{
    if (pass != 0)
        return 0;
    const int32_t W = GetScreenWidth(), H = GetScreenHeight();
    const int32_t X = GetLeft();
    if (!open) {
        max_button->SetPosition(X, H - max_button->GetHeight());
        max_button->Draw(0);
        return 0;
    }
    if (CImage* screen = CScreen::backBuffer) {
        screen->DarkenRect(plat::Rect{X, GetTop(), W, H});
        list->SetTarget(screen);
        list->Draw(0);
        screen->pen_color = RgbToPixel16(128, 128, 128);
        screen->DrawLine(X, GetTop(), W, GetTop());
    }
    min_button->SetPosition(X, H - panel_height - 15);
    min_button->Draw(0);
    return 0;
}
