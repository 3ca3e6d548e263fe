/*
 * Shows one chosen entry in a framed field and, once opened, a box with the whole list. Each state
 * has its own widgets; the collapsed flag decides which set SetPosition puts on screen and which
 * it parks, and Draw paints that same set. An event goes to the list first, then to the two
 * buttons, and last to a check that closes the box when the mouse is outside it. The chosen
 * pointer refers to a row held by the list, so it is not deleted separately.
 */
#include "ui/input/DropDown.h"

#include <algorithm>
#include <cstring>

#include "core/TextDB.h"
#include "core/TextUtilities.h"
#include "engine/EventTypes.h"
#include "graphics/BitmapFont.h"
#include "graphics/Screen.h"
#include "ui/Button.h"
#include "ui/InputState.h"
#include "ui/ListBox.h"
#include "ui/input/FramedBox.h"

namespace {
// Far enough off screen that the mouse does not reach a parked widget, so HandleEvent can offer
// events to all of them without asking which are shown.
constexpr int32_t kParked = -1000;
}

uint16_t CDropDown::Outline() const { return style == 1 ? RgbToPixel16(192, 168, 0) : RgbToPixel16(116, 101, 94); }
uint16_t CDropDown::Fill() const { return style == 1 ? RgbToPixel16(0, 0, 0) : RgbToPixel16(208, 200, 160); }
uint16_t CDropDown::EntryColour() const
{
    return style == 1 ? RgbToPixel16(160, 160, 160) : RgbToPixel16(0, 0, 0);
}

// The field must be built first, because its height places the separator; without it the box comes
// out plain. The caller owns the result.
CFramedBox* CDropDown::MakeBox(int32_t w, int32_t h) const
{
    auto* made = new CFramedBox(w, h, nullptr, Outline(), Fill());
    if (made->image && field) {
        made->image->pen_color = Outline();  // the separator below the field's row
        made->image->DrawLine(0, field->GetHeight() - 1, made->GetWidth() - 1, field->GetHeight() - 1);
    }
    return made;
}

CDropDown::CDropDown(int32_t width, int32_t height, int32_t newStyle) : CDrawable("d"), style(newStyle)
{
    target = CScreen::backBuffer;
    font = CFontRegistry::GetFont("eurostilecond14.bmp");
    const int32_t lineHeight = font && font->line_height > 0 ? font->line_height : 14;
    field = new CFramedBox(width, lineHeight + 4, nullptr, Outline(), Fill());
    // Rounded down to whole text lines before the field and margins come off: height 200 with
    // lines of 14 gives 14 * 14 = 196, and a field 18 high leaves 196 - 18 - 10 = 168.
    list = new CListBox(width - 24, (height / lineHeight) * lineHeight - field->GetHeight() - 10, 0, 0);
    list->text_colour = 0;
    list->alternate = 0;
    box = MakeBox(width, height);
    const char* picture = style == 1 ? "gfx\\interface\\btn_dropdown_dark.bmp" : "gfx\\interface\\btn_dropdown.bmp";
    open_button = new CButton(picture, 0, -1);
    close_button = new CButton(picture, 0, -1);
    no_selection_text = TextDB.GetText("DROPDOWN_NO_SELECTION");
    SetPosition(0, 0);
}

CDropDown::~CDropDown()
{
    delete list;
    delete field;
    delete box;
    delete open_button;
    delete close_button;
}

// Grey rows are compared as well, so a grey row blocks an entry with the same shown text.
bool CDropDown::HasShownText(const char* text) const
{
    for (auto* n = list->head; n; n = n->next)
        if (auto* row = dynamic_cast<CTextListItem*>(n->value); row && std::strcmp(row->shown_text, text) == 0)
            return true;
    return false;
}

void CDropDown::AddEntry(const char* text, uint32_t id, bool enabled)
{
    if (!text || HasShownText(text))
        return;
    char upper[CTextListItem::kTextSize];
    ToUpperText(text, upper);
    auto* row = new CColoredListItem(font, upper, field->GetWidth() - 20, id, CObjectId{});
    row->alternate = 0;
    // HandleEvent takes a picked row only if it is marked, so a disabled entry stays visible but a
    // click does not choose it.
    row->SetMark(enabled ? 1 : 0);
    row->enabled = enabled ? 1 : 0;
    row->colour = EntryColour();
    row->target = target;
    // Tested before the row goes in. A grey row added earlier already makes the list non-empty,
    // and then nothing is chosen until a pick or SelectById.
    if (list->IsEmpty())
        chosen = row;
    list->AddTail(row);
    list->SetSelected(row);
}

void CDropDown::AddGreyEntry(const char* text)
{
    if (!text || HasShownText(text))
        return;
    char upper[CTextListItem::kTextSize];
    ToUpperText(text, upper);
    // A plain text item, not a coloured one: the casts in SelectById and HandleEvent fail on it,
    // which keeps it from being chosen.
    auto* row = new CTextListItem(font, upper, field->GetWidth() - 20, RgbToPixel16(128, 128, 128), false, false);
    row->alternate = 0;
    row->target = target;
    list->AddTail(row);
}

// Moves only the chosen pointer; the list's own selected row stays as it was.
void CDropDown::SelectById(uint32_t id)
{
    chosen = nullptr;
    for (auto* n = list->head; n; n = n->next)
        if (auto* row = dynamic_cast<CColoredListItem*>(n->value); row && row->id == id)
            chosen = row;
}

// The wider type keeps -1 apart from every id: 0xFFFFFFFF comes back as 4294967295.
int64_t CDropDown::GetSelectedId() const { return chosen ? int64_t(chosen->id) : -1; }

const char* CDropDown::GetSelectedText() const { return chosen ? chosen->shown_text : nullptr; }

void CDropDown::SetPosition(int32_t newX, int32_t newY)
{
    x = newX;
    y = newY;
    if (collapsed) {
        field->SetPosition(x, y);
        open_button->SetPosition(x + field->GetWidth() - open_button->GetWidth(), y);
        close_button->SetPosition(kParked, kParked);
        box->SetPosition(kParked, kParked);
        list->SetPosition(kParked, kParked);
    } else {
        box->SetPosition(x, y);
        close_button->SetPosition(x + field->GetWidth() - close_button->GetWidth(), y);
        list->SetPosition(x + 4, y + 23);
        field->SetPosition(kParked, kParked);
        open_button->SetPosition(kParked, kParked);
    }
}

void CDropDown::SetOpenHeight(int32_t h)
{
    // The content limit wins over the lower one: h 50, list height 168, content 70 and field 18
    // give max(50, 184) = 184, then min(184, 96) = 96.
    const int32_t wanted =
        std::min(std::max(h, list->height + 16), list->GetContentHeight() + field->GetHeight() + 8);
    const int32_t width = box->GetWidth();
    delete box;
    box = MakeBox(width, std::max(1, wanted));
    SetPosition(x, y);
}

void CDropDown::Collapse(bool yes)
{
    collapsed = yes ? 1 : 0;
    // Placed at once: the frame's next mouse event is tested against the box, not its parked place.
    SetPosition(x, y);
}

int32_t CDropDown::HandleEvent(CKVEvent* event)
{
    int32_t answer = list->HandleEvent(event);
    if (answer) {
        CListItem* picked = list->selected;
        if (picked && picked != chosen && picked->IsMarked())
            if (auto* row = dynamic_cast<CColoredListItem*>(picked)) {
                chosen = row;
                Collapse(true);
            }
        return answer;
    }
    answer = open_button->HandleEvent(event);
    if (answer) {
        // The button also answers events that are no click. Returning here matters after a click,
        // since the close button now lies where the open one was and would react to the same
        // event.
        if (open_button->clicked)
            Collapse(false);
        return answer;
    }
    answer = close_button->HandleEvent(event);
    if (answer) {
        if (close_button->clicked)
            Collapse(true);
        return answer;
    }
    if (!collapsed) {
        switch (ui::EventType(event)) {
        case _CKVEVT_MOUSEMOVE_:
        case _CKVEVT_MOUSELBUP_:
        case _CKVEVT_MOUSERBUP_:
        case _CKVEVT_MOUSEMBUP_:
        case _CKVEVT_MOUSELBDOWN_:
        case _CKVEVT_MOUSELBHELD_:
        case _CKVEVT_MOUSELBDOUBLECLICK_:
            // Even a plain move off the box closes it. The event still counts as unhandled, so 0
            // is returned.
            if (!box->HitTestPixel(ui::EventX(event), ui::EventY(event)))
                Collapse(true);
            break;
        default:
            break;
        }
    }
    return 0;
}

int32_t CDropDown::Draw(int32_t)
{
    // Repeated at each draw, so the widgets follow a direct change of x or y.
    SetPosition(x, y);
    if (collapsed) {
        field->Draw(0);
        open_button->Draw(0);
    } else {
        box->Draw(0);
        close_button->Draw(0);
        list->Draw(0);
    }
    if (font && target) {
        if (chosen)
            font->DrawText(chosen->shown_text, x + 4, y + 2, target, style == 1 ? EntryColour() : 0);
        else
            font->DrawText(no_selection_text, x + 4, y + 2, target, RgbToPixel16(255, 0, 0));
    }
    return 0;
}
