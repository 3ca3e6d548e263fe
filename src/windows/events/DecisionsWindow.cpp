/*
 * Shows the player's decisions as a sorted sidebar list and asks the event engine to carry one out
 * when its row is clicked. The page builds its rows from the owner's decision list, and each row
 * rechecks its decision on animation ticks. A row that finds its decision closed does not remove
 * itself but raises a shared flag; the page sees it after the list has finished with the event and
 * rebuilds all rows. A decision's conditions are judged for its `currentCountry`, so that is set
 * before they are evaluated. The last function registers the page and the event window hooks.
 */
#include "windows/events/DecisionsWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/Format.h"
#include "core/ObjectId.h"
#include "core/TextDB.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "events/EventAction.h"
#include "events/EventCommandExecutor.h"
#include "events/EventDatabase.h"
#include "events/ScriptedEvent.h"
#include "events/describe/CommandDescriptions.h"
#include "gamescreen/GameMessages.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Palette.h"
#include "graphics/Screen.h"
#include "platform/Random.h"
#include "ui/Button.h"
#include "ui/SidebarPageMakers.h"
#include "windows/events/EventWindow.h"

// Raised by a row during event handling and cleared at the start of Refill, so several rows
// closing on one tick cost a single rebuild.
uint8_t DecisionsRefreshRequested = 0;

namespace {

constexpr const char* kDecisionFont = "eurostilecond14.bmp";
// While this sidebar page is open, clicking a decision sends nothing.
constexpr int32_t kProductionPage = 15;
// One direct condition described; the describers append without a bound, so it is roomy.
constexpr size_t kConditionLineSize = 65536;

// Both row tooltips are built here.
char RowTooltip[CDecisionsWindow::kTooltipSize];

// `buffer` must already hold a terminated string. Text that does not fit is cut and the result
// stays terminated: with size 10 and 6 characters used, at most 3 more are copied. Null text is
// ignored.
void AppendRowTooltip(char* buffer, size_t size, const char* text)
{
    const size_t used = std::strlen(buffer);
    if (!text || used + 1 >= size)
        return;
    const size_t n = std::min(size - 1 - used, std::strlen(text));
    std::memcpy(buffer + used, text, n);
    buffer[used + n] = '\0';
}

// Folds only A to Z, so the order does not depend on the locale, and compares other bytes as
// unsigned values. A name that is a prefix of another comes first: "Alpha" against "alphabet"
// gives 0 - 98 = -98.
int32_t CompareDecisionNames(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        unsigned char ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
        if (ca >= 'A' && ca <= 'Z')
            ca = static_cast<unsigned char>(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z')
            cb = static_cast<unsigned char>(cb - 'A' + 'a');
        if (ca != cb || ca == 0)
            return int32_t(ca) - int32_t(cb);
    }
}

// A single number that grows with the date, used only to compare two dates. Year 1936, month 5,
// day 10 gives 10 + 30 * (5 + 12 * 1936) = 697120.
int32_t DecisionDateKey(const CGameDate& date) { return date.day + 30 * (date.month + 12 * date.year); }

CButton* DecisionSortButton(const char* file)
{
    auto* button = new CButton(file, 0, -1);
    button->solid = 1;
    button->SetTarget(CScreen::backBuffer);
    return button;
}

}  // namespace

// --- A row ---

CDecisionRow::CDecisionRow(CScriptedEvent* shown, CHumanCountry* player) : decision(shown), owner(player)
{
    plate = new CButton("gfx\\interface\\plate_decision.bmp", 0, -1);
    icon = new CVisual("gfx\\interface\\icon_decision.bmp");
    icon->SetFrameCount(2);
    icon->SetFrame(0);
    char file[kEventTextSize + 32];
    CEventWindow::PictureFile(decision ? decision->decision_picture : "", file, sizeof file);
    // An empty file name means there is no picture, which is why other methods test `picture`
    // before using it.
    if (file[0])
        picture = new CVisual(file);
    // The cast gives all three entries the same type, which a braced list in a range-for needs.
    for (CVisual* v : {static_cast<CVisual*>(plate), icon, picture})
        if (v)
            v->SetTarget(CScreen::backBuffer);
    if (decision) {
        // Set first because CanTakeDecision judges the conditions for this country.
        decision->currentCountry = owner;
        available = decision->CanTakeDecision() ? 1 : 0;
    }
}

// Frees only the pictures. `decision` and `owner` are borrowed, and the decision stays in the
// owner's list when its row goes.
CDecisionRow::~CDecisionRow()
{
    delete plate;
    delete icon;
    delete picture;
}

// The parts keep positions of their own, so the row's position is copied to them before each draw,
// event and hit test; otherwise they would react at the place where the row was before scrolling.
void CDecisionRow::PlaceParts()
{
    plate->SetPosition(x, y);
    icon->SetPosition(x, y);
    if (picture)
        picture->SetPosition(x, y);
}

// The decision is not executed here: a request with its id, the player's country and a random
// number from 0 to 32767 goes to the event engine.
void CDecisionRow::SendTakeRequest()
{
    if (!decision || !owner)
        return;
    auto* request = new CKVEventExecution(_CKVEVT_EXECUTE_EVENT_, EventEngineAddress);
    request->Set(decision->GetId(), CObjectId(kKindCountry, owner->GetIndex()),
                 static_cast<uint32_t>(plat::Random()) & 0x7FFFu);
    SendEventNow(request);
}

int32_t CDecisionRow::HandleEvent(CKVEvent* event)
{
    if (!event || !decision)
        return 0;
    PlaceParts();
    const int32_t answer = plate->HandleEvent(event);
    if (answer == 0 && event->GetType() == _CKVEVT_TICK_ANIMATIONS_) {
        decision->currentCountry = owner;
        if (!decision->IsDecisionOpen()) {
            // The row is still inside its list's event handling, so it only asks for a rebuild;
            // deleting it here would pull it from under the caller.
            DecisionsRefreshRequested = 1;
            return 0;
        }
        available = decision->CanTakeDecision() ? 1 : 0;
        icon->SetFrame(available ? 0 : 1);
        return 0;
    }
    // `available` dates from the last tick or from construction; it is not worked out again for
    // the click.
    if (plate->clicked && available && owner && owner->sidebar_page != uint32_t(kProductionPage))
        SendTakeRequest();
    return answer;
}

// The drawing order is the stacking order: plate, then picture, then icon on top.
int32_t CDecisionRow::Draw(int32_t argument)
{
    (void)argument;
    PlaceParts();
    plate->SetTarget(CScreen::backBuffer);
    plate->Draw(0);
    if (picture)
        picture->Draw(0);
    icon->Draw(0);
    if (!decision)
        return 0;
    char title[kEventTextSize + 64];
    FormatText(title, sizeof title, TextDB.GetText("DECISION_TITLE"), static_cast<const char*>(decision->name));
    if (CBitmapFont* font = CFontRegistry::GetFont(kDecisionFont)) {
        // Limits the title to the 224 by 52 pixel row, so a long name is cut instead of running
        // over its neighbours.
        const plat::Rect clip{x, y, x + 224, y + 52};
        font->DrawText(title, x + 16, y + 2, CScreen::backBuffer, RgbToPixel16(0, 0, 0), &clip);
    }
    return 0;
}

// The icon counts only where the plate is hit too. It explains the status, while the rest of the
// plate gives the name, marked G when the decision can be taken and R when not, and a description.
// An empty `decision_desc` falls back to `desc`.
const char* CDecisionRow::GetTooltipText1(int32_t px, int32_t py)
{
    PlaceParts();
    if (!decision || !plate->HitTestPixel(px, py))
        return nullptr;
    if (icon->HitTestPixel(px, py))
        return TextDB.GetText(available ? "DECISION_ACTIVE_IRO" : "DECISION_INACTIVE_IRO");
    std::snprintf(RowTooltip, sizeof RowTooltip, available ? "\xA7G%s\xA7\xA7\n" : "\xA7R%s\xA7\xA7\n", decision->name);
    AppendRowTooltip(RowTooltip, sizeof RowTooltip, decision->decision_desc[0] ? decision->decision_desc : decision->desc);
    return RowTooltip;
}

const char* CDecisionRow::GetTooltipText2(int32_t px, int32_t py)
{
    PlaceParts();
    if (!decision || !plate->HitTestPixel(px, py))
        return nullptr;
    // The buffer is shared by all rows and both tooltips, so it must be emptied before anything is
    // appended.
    RowTooltip[0] = '\0';
    decision->currentCountry = owner;
    if (icon->HitTestPixel(px, py)) {
        // The conditions that decide whether it can be taken, each described on its own.
        CTriggerAnd& conditions = decision->hasDecisionTrigger ? decision->decisionTrigger : decision->trigger;
        // Allocated on the heap because of its size and reused for each condition; only what fits
        // is then copied into the tooltip.
        std::vector<char> line(kConditionLineSize);
        for (auto* n = conditions.head; n; n = n->next) {
            if (n->removed || !n->value)
                continue;
            line[0] = '\0';
            n->value->Describe(owner, line.data(), false, 0);
            line.back() = '\0';
            AppendRowTooltip(RowTooltip, sizeof RowTooltip, line.data());
        }
        return RowTooltip;
    }
    bool anyAction = false;
    char text[1024];
    uint32_t index = 0;
    // `index` also counts the actions skipped below, because GetActionName takes the position in
    // the full list. If the first action is unavailable, the second still asks for name 1.
    for (auto* a = decision->actions.head; a; a = a->next, ++index) {
        if (a->removed || !a->value || !decision->IsActionAvailable(a->value))
            continue;
        anyAction = true;
        AppendRowTooltip(RowTooltip, sizeof RowTooltip, "\n");
        // The literal is split because B is a hexadecimal digit and would otherwise be read as
        // part of the escape. G and R in the other tooltip are not, so they need no split.
        std::snprintf(text, sizeof text, "\xA7" "B%s\xA7\xA7\n", decision->GetActionName(index));
        AppendRowTooltip(RowTooltip, sizeof RowTooltip, text);
        bool described = false;
        for (auto* c = a->value->commands.head; c; c = c->next) {
            if (c->removed || !c->value || !IsEventCommandApplicable(*decision, *c->value))
                continue;
            // Emptied before each command, so that one without a description can be told apart and
            // adds no blank line.
            text[0] = '\0';
            DescribeEventCommand(*c->value, text, sizeof text);
            if (!text[0])
                continue;
            AppendRowTooltip(RowTooltip, sizeof RowTooltip, text);
            AppendRowTooltip(RowTooltip, sizeof RowTooltip, "\n");
            described = true;
        }
        if (!described)
            AppendRowTooltip(RowTooltip, sizeof RowTooltip, TextDB.GetText("EE_NO_EFFECT"));
    }
    // Covers a decision with no available action at all; the check inside the loop covers an
    // available action whose commands describe nothing.
    if (!anyAction) {
        AppendRowTooltip(RowTooltip, sizeof RowTooltip, "\n");
        AppendRowTooltip(RowTooltip, sizeof RowTooltip, TextDB.GetText("EE_NO_EFFECT"));
    }
    return RowTooltip;
}

// --- The page ---

CDecisionsWindow::CDecisionsWindow(CHumanCountry* newOwner) : CSidebarWindow(newOwner)
{
    list = new CListBox(224, 520, 0, 0);
    list->SetTarget(CScreen::backBuffer);
    name_sort = DecisionSortButton("gfx\\interface\\button_sort_alphabetic.bmp");
    date_sort = DecisionSortButton("gfx\\interface\\button_sort_date.bmp");
    status_sort = DecisionSortButton("gfx\\interface\\button_sort_status.bmp");
}

CDecisionsWindow::~CDecisionsWindow()
{
    // The rows are deleted by hand and the list is emptied afterwards, so that it no longer holds
    // pointers to freed rows when it is deleted itself.
    for (auto* n = list->head; n; n = n->next)
        delete n->value;
    list->RemoveAll();
    delete list;
    delete name_sort;
    delete date_sort;
    delete status_sort;
}

// Returns null for a negative index or one past the end.
CDecisionRow* CDecisionsWindow::RowAt(int32_t index) const
{
    int32_t i = 0;
    for (auto* n = list->head; n; n = n->next)
        if (i++ == index)
            return static_cast<CDecisionRow*>(n->value);
    return nullptr;
}

// Rebuilds all rows, so row pointers taken earlier are invalid afterwards. It must not be called
// from within a row's own event handling.
void CDecisionsWindow::Refill()
{
    DecisionsRefreshRequested = 0;
    // Read before the rows go, so that the scroll position can be restored once the new ones are
    // in place.
    const float ratio = list->GetScrollRatio();
    list->DeleteRows();
    if (!owner)
        return;
    const CGameDate now = Today();
    std::vector<CScriptedEvent*> leaving;
    for (auto* n = owner->decisions.head; n; n = n->next) {
        CScriptedEvent* d = n->value;
        if (n->removed || !d)
            continue;
        // Finished or expired decisions leave the owner's list for good, though on the death date
        // itself a decision still counts. One that is merely not open is skipped but kept, and can
        // appear in a later refill.
        if (d->done || now.IsAfter(d->deathdate)) {
            leaving.push_back(d);
            continue;
        }
        d->currentCountry = owner;
        if (!d->IsDecisionOpen())
            continue;
        auto* row = new CDecisionRow(d, owner);
        auto* before = list->head;
        switch (sort_mode) {
        case 0:
            // Passing over equal names puts the new row after them, so ties keep the order of the
            // owner's list. The date sort does the same.
            while (before && CompareDecisionNames(static_cast<CDecisionRow*>(before->value)->decision->name, d->name) <= 0)
                before = before->next;
            break;
        case 1:
            while (before && DecisionDateKey(static_cast<CDecisionRow*>(before->value)->decision->date) <= DecisionDateKey(d->date))
                before = before->next;
            break;
        case 2:
            // Available rows go to the front and the others to the end. With A available, B not
            // and C available the list becomes C, A, B, so the available ones stand in reverse
            // order.
            if (!row->available)
                before = nullptr;
            break;
        default: before = nullptr; break;
        }
        // A null `before` means the end of the list, which also covers the first row.
        if (before)
            list->InsertBefore(row, before);
        else
            list->AddTail(row);
    }
    list->ScrollToTop();
    list->ScrollToRatio(ratio);
    // Removed only now, because taking them out during the loop above would change the list being
    // walked.
    for (CScriptedEvent* d : leaving)
        owner->decisions.Remove(d);
}

int32_t CDecisionsWindow::HandleEvent(CKVEvent* event)
{
    if (!event)
        return 0;
    // The list gets the event first, and the sort buttons only while nobody has answered. By the
    // time Refill can run, the list has returned and no row is in use.
    int32_t answer = list->HandleEvent(event);
    CButton* const sorts[3] = {name_sort, date_sort, status_sort};
    for (int32_t mode = 0; mode < 3 && answer == 0; ++mode) {
        answer = sorts[mode]->HandleEvent(event);
        if (sorts[mode]->clicked) {
            sort_mode = mode;
            Refill();
        }
    }
    if (answer)
        return answer;
    // Reached only when the event was not answered; otherwise the request waits for a later event.
    if (DecisionsRefreshRequested)
        Refill();
    return CSidebarWindow::HandleEvent(event);
}

int32_t CDecisionsWindow::Draw(int32_t argument)
{
    CSidebarWindow::Draw(argument);
    if (list_header) {
        list_header->SetTarget(CScreen::backBuffer);
        list_header->DrawAt(0, 96);
    }
    name_sort->DrawAt(176, 96);
    date_sort->DrawAt(200, 96);
    status_sort->DrawAt(224, 96);
    if (CBitmapFont* font = CFontRegistry::GetFont(kDecisionFont))
        font->DrawText(TextDB.GetText("DECISIONS_LIST"), 16, 104, CScreen::backBuffer, RgbToPixel16(255, 255, 255));
    list->SetTarget(CScreen::backBuffer);
    list->SetPosition(14, 128);
    list->Draw(0);
    return 0;
}

const char* CDecisionsWindow::GetTooltipText1(int32_t px, int32_t py)
{
    if (name_sort->HitTestPixel(px, py))
        return TextDB.GetText("PRLI_NAME_IRO");
    if (date_sort->HitTestPixel(px, py))
        return TextDB.GetText("DCLI_DATE_IRO");
    if (status_sort->HitTestPixel(px, py))
        return TextDB.GetText("DCLI_STATUS_IRO");
    return list->GetTooltipText1(px, py);
}

// The sort buttons have only a first tooltip, so null is returned over them instead of asking the
// list.
const char* CDecisionsWindow::GetTooltipText2(int32_t px, int32_t py)
{
    if (name_sort->HitTestPixel(px, py) || date_sort->HitTestPixel(px, py) || status_sort->HitTestPixel(px, py))
        return nullptr;
    return list->GetTooltipText2(px, py);
}

namespace {
void ExpandTitleToken(char* text, size_t size) { ExpandMasterCall(text, size); }
}  // namespace

// Has to run before sidebar page 10 is opened or an event window is needed, since both are reached
// through what is stored here. The page maker creates a new window on each call.
void RegisterEventWindows()
{
    RegisterSidebarPageMaker(10, [](CHumanCountry* o) -> CSidebarWindow* { return new CDecisionsWindow(o); });
    EventWindowOpener = OpenEventWindow;
    EventTitleTokenHook = ExpandTitleToken;
}
