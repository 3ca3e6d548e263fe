/*
 * Builds a command menu row by row, opens it as a framed window at the mouse and passes the chosen
 * row's command to the game screen. The list and its frame point at each other, and whichever is
 * destroyed first clears the other's pointer. Rows have to be added before Show, because it
 * measures them for the size of the frame. From then on drawing starts in the frame, which calls
 * back into the list, and the list checks events against the frame's area.
 */
#include "gamescreen/menus/PopupMenu.h"

#include <algorithm>

#include "engine/EventTypes.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Image.h"
#include "graphics/Screen.h"
#include "ui/InputState.h"
#include "ui/WindowManager.h"

namespace {
uint16_t MenuHighlightColour() { return RgbToPixel16(208, 232, 248); }
}  // namespace

CPopupMenuItem::CPopupMenuItem(int32_t commandId, const char* text, bool isEnabled, int32_t itemValue)
    : CColoredListItem(CFontRegistry::GetFont("eurostilecond14.bmp"), text, CPopupMenuList::kRowWidth,
                       uint32_t(commandId), kNullId),
      command(commandId),
      value(itemValue)
{
    enabled = isEnabled ? 1 : 0;
    colour = 0xFFFF;
    highlight_colour = MenuHighlightColour();
    height = 12;
    // Capped at the row width, so a 260-pixel text counts as 200; Show takes the widest of these
    // as the menu's width.
    text_width = std::min(font ? font->GetTextWidth(shown_text) : 0, CPopupMenuList::kRowWidth);
}

int32_t CPopupMenuItem::Draw(int32_t argument)
{
    // Only a row the player may choose lights up.
    if (!enabled)
        highlighted = 0;
    return CColoredListItem::Draw(argument);
}

CPopupMenuSeparator::CPopupMenuSeparator() { colour = MenuHighlightColour(); }

CPopupMenuFrame::CPopupMenuFrame(CPopupMenuList* owner, CPoint* position, int32_t frameWidth, int32_t frameHeight)
    : menu(owner)
{
    CreateFrame(position, frameWidth, frameHeight, 8, 255, 0);
}

CPopupMenuFrame::~CPopupMenuFrame()
{
    // The window manager may delete the frame first (at its own end): the menu then has none.
    if (menu)
        menu->frame = nullptr;
}

int32_t CPopupMenuFrame::HandleEvent(CKVEvent* event)
{
    if (ui::EventType(event) == _CKVEVT_MOUSELBUP_)
        return 0;
    return CWindowBase::HandleEvent(event);
}

int32_t CPopupMenuFrame::Draw(int32_t argument)
{
    if (menu)
        menu->DrawIntoFrame();
    return CWindowBase::Draw(argument);
}

CPopupMenuList::CPopupMenuList() : CListBox(200, 200, 0, 0) { click_clears_selection = 0; }

CPopupMenuList::~CPopupMenuList()
{
    if (frame) {
        // With the back pointer cleared, the frame's destructor leaves this half-destroyed menu
        // alone.
        frame->menu = nullptr;
        if (WindowManager)
            WindowManager->RemoveWindow(frame);
        delete frame;
        frame = nullptr;
    }
}

CPopupMenuItem* CPopupMenuList::AddItem(int32_t command, const char* text, bool enabled, int32_t itemValue)
{
    auto* row = new CPopupMenuItem(command, text ? text : "", enabled, itemValue);
    row->target = target;
    AddTail(row);
    return row;
}

void CPopupMenuList::AddSeparator()
{
    auto* row = new CPopupMenuSeparator();
    row->target = target;
    AddTail(row);
}

void CPopupMenuList::Show()
{
    // Three text rows and one separator come to 3 * 12 + 5 = 41 pixels, which makes a frame 65
    // high. Separators add height but have no say in the width.
    int32_t rowsHeight = 0, widest = 0;
    for (Node* n = head; n; n = n->next) {
        rowsHeight += n->value->GetHeight();
        if (auto* item = dynamic_cast<CPopupMenuItem*>(n->value))
            widest = std::max(widest, item->text_width);
    }
    height = std::min(rowsHeight, kMaxHeight);
    width = widest;
    // Every row answers clicks across the whole menu; separators span it.
    for (Node* n = head; n; n = n->next) {
        if (auto* item = dynamic_cast<CPopupMenuItem*>(n->value))
            item->width = width;
        else if (auto* line = dynamic_cast<CPopupMenuSeparator*>(n->value))
            line->width = width;
    }
    // A second Show replaces the frame. The old one leaves the window manager before it is
    // deleted, so no window list keeps a dead pointer.
    if (frame) {
        if (WindowManager)
            WindowManager->RemoveWindow(frame);
        frame->menu = nullptr;
        delete frame;
    }
    const CPoint mouse = ui::MouseNow();
    // The rows start 10 right and 12 down in the frame, so the pointer begins 4 pixels inside
    // them. It has to start inside the frame, as HandleEvent answers 1 otherwise.
    CPoint at{mouse.x - 14, mouse.y - 16};
    frame = new CPopupMenuFrame(this, &at, width + 20, height + 24);
    if (WindowManager)
        WindowManager->AddWindow(frame);
    SetTarget(frame->background);
    frame->ClampToScreen();
    // Read from the frame after the clamp, which may have moved it away from the mouse.
    SetPosition(frame->x + 10, frame->y + 12);
    first_visible = head;
}

int32_t CPopupMenuList::HandleEvent(CKVEvent* event)
{
    const CPoint mouse = ui::MouseNow();
    if (!frame || !frame->ContainsPoint(mouse.x, mouse.y))
        return 1;
    const int32_t answer = CListBox::HandleEvent(event);
    // If a row was chosen during the call above, the frame now lies at -10000 and the release no
    // longer falls inside it, so the answer stays 0.
    if (answer == 0 && ui::EventType(event) == _CKVEVT_MOUSELBUP_ && frame &&
        frame->ContainsPoint(ui::EventX(event), ui::EventY(event)))
        return 3;
    return answer;
}

void CPopupMenuList::OnItemChosen(CListItem* row)
{
    // A separator fails the cast and a disabled row fails the test; either way the menu stays
    // where it is.
    auto* item = dynamic_cast<CPopupMenuItem*>(row);
    if (!item || !item->enabled)
        return;
    // Off the screen first: the next event finishes the menu, whatever the command did.
    if (frame) {
        frame->x = -10000;
        frame->y = -10000;
    }
    if (HumanCountry)
        HumanCountry->ExecuteMenuCommand(item->command, item->value);
}

int32_t CPopupMenuList::DrawIntoFrame()
{
    if (!frame)
        return 0;
    frame->ComposeFrame();
    // The rows are drawn in the image's own coordinates, but the mouse is compared in screen
    // coordinates, hence the two positions.
    SetPosition(10, 12);
    CListBox::Draw(0);
    SetPosition(frame->x + 10, frame->y + 12);
    return 0;
}
