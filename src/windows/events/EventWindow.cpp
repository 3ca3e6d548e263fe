/*
 * Lays out the paper sheet that offers an event to the local player and passes on the answer.
 * OpenEventWindow fills in the event's default texts, makes the window and lets Build measure the
 * texts, pick a paper that holds them, create the frame and draw onto its surface. A button's id
 * is the position of its action in the event's list; the same number leads GetChoiceText to the
 * tooltip and OnChoice to the posted answer, with -1 for cancel. Build depends on its order: the
 * frame needs the final height, and the buttons need the frame's surface.
 */
#include "windows/events/EventWindow.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/CheatSwitches.h"
#include "core/GameDate.h"
#include "core/Log.h"
#include "core/ModFolder.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTags.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "events/EventAction.h"
#include "events/EventCommandExecutor.h"
#include "events/ScriptedEvent.h"
#include "events/describe/CommandDescriptions.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Palette.h"
#include "graphics/Screen.h"
#include "map/Province.h"
#include "platform/Files.h"
#include "platform/Random.h"
#include "scenario/GameSession.h"
#include "ui/ListBox.h"
#include "ui/TextButton.h"
#include "ui/WindowManager.h"

namespace {

constexpr const char* kEventRegularFont = "eurostilecond14.bmp";
constexpr const char* kEventTitleFont = "eurostilecond20bold.bmp";
constexpr const char* kEventBoldFont = "eurostilecond14bold.bmp";
constexpr int32_t kEventKeyEnter = 13;

// Must stay in ascending order, because PaperHeight takes the first entry that is large enough.
// The chosen height also becomes part of the paper's file name in Build, so a new entry needs a
// picture of that height.
constexpr int32_t kEventPaperHeights[] = {96,  128, 176, 208, 224, 240, 256, 288, 320, 368, 384,
                                     432, 464, 488, 528, 576, 624, 672, 736, 800, 864, 928};

// Shared by every event window: the descriptions of one action's commands.
char ChoiceText[CEventWindow::kTooltipSize];

// Height of the wrapped lines, not of the box: three lines in a font with line height 14 give 42.
// Without a font the result is 0.
int32_t EventPaneLinesHeight(const CListBox* pane)
{
    return pane->GetCount() * (pane->font ? pane->font->line_height : 0);
}

// Build uses this to try a country's own news header before it falls back to a more general one.
bool EventFileOpens(const std::string& path)
{
    FILE* f = plat::OpenFile(path.c_str(), "rb");
    if (!f)
        return false;
    std::fclose(f);
    return true;
}

// Counts the live commands whether or not they apply to the event; a null action gives 0.
int32_t EventCommandCount(const CEventAction* action)
{
    int32_t count = 0;
    for (auto* n = action ? action->commands.head : nullptr; n; n = n->next)
        count += !n->removed && n->value ? 1 : 0;
    return count;
}

// Appends within the buffer; what does not fit is cut at its end.
void AppendChoiceText(char* buffer, size_t size, const char* text)
{
    // The buffer must already hold a terminated string. With size 16 and 10 characters used, room
    // is 5, so a text of 8 loses its last 3 and the terminator lands on index 15.
    const size_t used = std::strlen(buffer);
    if (used + 1 >= size)
        return;
    const size_t room = size - 1 - used;
    const size_t n = std::min(room, std::strlen(text));
    std::memcpy(buffer + used, text, n);
    buffer[used + n] = '\0';
}

}  // namespace

CEventWindow::CEventWindow(CScriptedEvent* shown)
    : CEventPopup(HumanCountry ? int32_t(HumanCountry->GetIndex()) : 0), event(shown)
{
    // requested_pause records that this window asked for the pause, so that the destructor takes
    // back its own request and no other.
    if (!IsMultiplayerGame() && !cheatHandsOff && HumanCountry) {
        HumanCountry->RequestPause(true);
        requested_pause = 1;
    }
}

CEventWindow::~CEventWindow()
{
    if (requested_pause && HumanCountry)
        HumanCountry->RequestPause(false);
}

int32_t CEventWindow::PaperHeight(int32_t needed)
{
    // Rounds up to a multiple of 16, adds a margin of 16 and takes the next paper: 200 becomes
    // 208, then 224, which is in the table. A need of 30 ends at 48 and gets the minimum of 64;
    // 913 becomes 944, beyond the table, and gets 992.
    int32_t h = needed;
    if (h % 16 != 0)
        h += 16 - ((h % 16) + 16) % 16;
    h += 16;
    if (h < 64)
        return 64;
    for (int32_t paper : kEventPaperHeights)
        if (paper >= h)
            return paper;
    return 992;
}

void CEventWindow::PictureFile(const char* name, char* out, size_t size)
{
    if (!out || size == 0)
        return;
    out[0] = '\0';
    if (!name || !name[0])
        return;
    // One character outside the plain set leaves the result empty, so a name with a dot or a
    // backslash cannot lead out of the picture folder.
    for (const char* p = name; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (!(std::isalnum(c) || c == '_' || c == '-' || c == ' '))
            return;
    }
    std::snprintf(out, size, "gfx\\events_pics\\%s.bmp", name);
}

void CEventWindow::Build()
{
    if (!event)
        return;
    // Relayout runs this method again, so the buttons and panes of the previous layout are deleted
    // before new ones are made.
    CScriptedEvent& ev = *event;
    // A second layout starts from no buttons.
    for (auto* n = popup_buttons.children.head; n; n = n->next)
        delete n->value;
    popup_buttons.children.RemoveAll();
    // 1. The base's own picture stays empty; the event's comes from its plain name.
    SetPicture("gfx\\empty.bmp");
    char pictureFile[kEventTextSize + 32];
    PictureFile(ev.picture, pictureFile, sizeof pictureFile);
    CVisual picture;
    if (pictureFile[0])
        picture.SetImageByName(pictureFile);

    // 2. The eight panes, left-aligned in black.
    const int32_t paneHeight = std::strcmp(ev.picture, "532") == 0 ? 320 : 400;
    const uint16_t black = RgbToPixel16(0, 0, 0);
    static const char* const kFonts[kPaneCount] = {kEventRegularFont, kEventTitleFont,   kEventRegularFont, kEventBoldFont,
                                                   kEventRegularFont, kEventRegularFont, kEventRegularFont, kEventRegularFont};
    for (int32_t i = 0; i < kPaneCount; ++i) {
        delete panes[i];
        // With style 0 the title shares its rows with the picture on the right and therefore wraps
        // in a narrower box.
        panes[i] = new CListBox(i == 1 && ev.style == 0 ? 216 : 336, paneHeight, 4, 0);
        panes[i]->centred = 0;
        panes[i]->alternate = 0;
        panes[i]->font = CFontRegistry::GetFont(kFonts[i]);
        panes[i]->text_colour = black;
    }

    // 3. The head by style.
    int32_t y = 0;
    CVisual header;
    bool hasHeader = false;
    // Each style sets where the picture goes and leaves in y the row where the title starts: below
    // the picture for style 1, below header, date line and picture for style 2, and at 32 beside
    // the picture otherwise.
    if (ev.style == 1) {
        picture_x = 0;
        picture_y = 0;
        y = picture.GetHeight() + 8;
    } else if (ev.style == 2) {
        const char* tag = HumanCountry ? GetCountryTag(HumanCountry->GetIndex()) : nullptr;
        std::string file;
        // The header is looked for in the mod folder first, then among the game's own files by
        // country tag; the general header is the last resort.
        if (ModFolder[0] && tag) {
            const std::string modded = std::string(ModFolder) + "\\gfx\\interface\\news_header_" + tag + ".bmp";
            if (EventFileOpens(modded))
                file = modded;
        }
        if (file.empty() && tag) {
            const std::string own = std::string("gfx\\interface\\news_header_") + tag + ".bmp";
            if (EventFileOpens(own))
                file = own;
        }
        if (file.empty())
            file = "gfx\\interface\\news_header.bmp";
        header.SetImageByName(file.c_str());
        hasHeader = true;
        y = header.GetHeight();
        char date[64] = {};
        FormatGameDate(date, sizeof date, Today());
        const CProvince* capital = HumanCountry ? HumanCountry->GetCapitalProvince() : nullptr;
        char line[256];
        std::snprintf(line, sizeof line, "%s %s", date, capital && capital->GetName() ? capital->GetName() : "");
        panes[0]->AddWrappedText(line);
        panes[0]->SetPosition(20, y);
        y += EventPaneLinesHeight(panes[0]);
        picture_x = 0;
        picture_y = y;
        y += picture.GetHeight() + 8;
    } else {
        picture_x = 216;
        picture_y = 0;
        y = 32;
    }
    picture_width = picture.GetWidth();
    picture_height = picture.GetHeight();

    // 4. Title.
    panes[1]->AddWrappedText(ev.name);
    panes[1]->SetPosition(32, y);
    // The description starts no higher than 116. A title line of 20 at y 32 gives 80 and is moved
    // down to 116, while three such lines give 120 and push it further.
    y = std::max(y + EventPaneLinesHeight(panes[1]) + 28, 116);
    // 5. Description.
    panes[2]->AddWrappedText(ev.desc);
    panes[2]->SetPosition((kWidth - panes[2]->GetWidth()) / 2, y);
    y += EventPaneLinesHeight(panes[2]) + 21;

    // 6. The effect line.
    int32_t count = 0;
    // index also advances over removed and unavailable actions, so first is a position in the
    // whole list, as the button ids are.
    int32_t first = -1;
    int32_t index = 0;
    for (auto* n = ev.actions.head; n; n = n->next, ++index)
        if (!n->removed && n->value && ev.IsActionAvailable(n->value)) {
            if (first < 0)
                first = index;
            ++count;
        }
    if (ev.one_action && count > 0) {
        // The world's generator goes on on every machine as if no window had asked.
        const uint32_t own = plat::RandomState();
        first = ev.ChooseActionForComputer();
        plat::SeedRandom(own);
        count = 1;
    }
    // A lone choice with at most four commands has its effects printed on the sheet. In the other
    // cases, including an event with one_action set, the general hint appears and the effects are
    // left to the tooltips.
    if (!ev.one_action && count == 1 && EventCommandCount(ev.GetAction(uint32_t(first))) < 5)
        panes[3]->AddWrappedText(GetChoiceText(first));
    else
        panes[3]->AddWrappedText(TextDB.GetText("EVENTBUTTON_INFO"));
    panes[3]->SetPosition((kWidth - panes[3]->GetWidth()) / 2, y);

    // 7. The paper.
    int32_t h = y + 23 * count + EventPaneLinesHeight(panes[3]) + 5;
    if (ev.decision)
        h += 23;
    paper_height = PaperHeight(h);
    const int32_t H = paper_height;

    // 10 (first half). The frame, so that the buttons can take its surface; centred on the screen.
    CPoint at{(GetScreenWidth() - kWidth) / 2, (GetScreenHeight() - H) / 2};
    CreateFrame(&at, kWidth, H, 8, 255, 0);
    asked_height = H;

    // 8. Buttons, bottom up.
    int32_t by = H - 31;
    auto add = [&](const char* label, int32_t id) {
        auto* button = new CTextButton(label, id, -kWidth / 2, by, 320, background);
        AddButton(button);
        by -= button->GetHeight() + 4;
    };
    if (ev.decision)
        add(TextDB.GetText("CANCEL_DECISION_BTN"), -1);
    if (ev.one_action) {
        if (first >= 0)
            add(ev.GetActionName(uint32_t(first)), first);
    } else {
        // Walks the list backwards to keep the first action on top. The count includes removed
        // nodes so that index matches the numbering used above: of three actions with the middle
        // one unavailable, ids 2 and 0 are added.
        int32_t last = 0;
        for (auto* n = ev.actions.head; n; n = n->next)
            ++last;
        index = last - 1;
        for (auto* n = ev.actions.tail; n; n = n->prev, --index)
            if (!n->removed && n->value && ev.IsActionAvailable(n->value))
                add(ev.GetActionName(uint32_t(index)), index);
    }
    // 9. A single button answers Enter.
    if (popup_buttons.children.GetCount() == 1)
        if (auto* only = dynamic_cast<CButton*>(popup_buttons.children.head->value))
            only->shortcut = kEventKeyEnter;

    // 10. The paper, the picture and the clip or header, then the texts.
    for (CListBox* pane : panes)
        pane->SetTarget(background);
    char paperFile[64];
    std::snprintf(paperFile, sizeof paperFile, "gfx\\interface\\paper_400_%d.bmp", H);
    CVisual paper(paperFile);
    paper.SetTarget(background);
    paper.DrawAt(0, 0);
    picture.SetTarget(background);
    picture.DrawAt(picture_x, picture_y);
    if (ev.style == 0) {
        CVisual clip("gfx\\interface\\paperclip.bmp");
        clip.SetTarget(background);
        clip.DrawAt(250, 0);
    } else if (ev.style == 2 && hasHeader) {
        header.SetTarget(background);
        header.DrawAt(0, 0);
    }
    for (CListBox* pane : panes)
        pane->Draw(0);
}

int32_t CEventWindow::OnChoice(int32_t id)
{
    if (!event)
        return 1;
    event->currentCountry = HumanCountry.get();
    LogDebug("event window: event %d answered by button %d\n", static_cast<int32_t>(event->GetNumber()), id);
    // Cancel closes the window without posting anything.
    if (id == -1)
        return 1;
    // A decision's choice is posted as a negative number, which keeps it apart from an ordinary
    // event's: action 0 becomes -1 and action 2 becomes -3.
    event->PostSelection(event->decision ? -1 - id : id);
    return 1;
}

const char* CEventWindow::GetChoiceText(int32_t id)
{
    if (id == -1)
        return TextDB.GetText("CANCEL_DECISION_TEXT");
    CEventAction* action = event && id >= 0 ? event->GetAction(uint32_t(id)) : nullptr;
    if (!action)
        return "";
    // The returned pointer is to the shared buffer, so the text lasts until the next call for an
    // action, from whichever event window.
    ChoiceText[0] = '\0';
    bool added = false;
    char line[1024];
    for (auto* n = action->commands.head; n; n = n->next) {
        if (n->removed || !n->value || !IsEventCommandApplicable(*event, *n->value))
            continue;
        // Cleared for each command, so that the text of the previous one cannot be repeated if
        // nothing is written.
        line[0] = '\0';
        DescribeEventCommand(*n->value, line, sizeof line);
        AppendChoiceText(ChoiceText, sizeof ChoiceText, line);
        AppendChoiceText(ChoiceText, sizeof ChoiceText, "\n");
        added = true;
    }
    if (!added)
        AppendChoiceText(ChoiceText, sizeof ChoiceText, TextDB.GetText("EE_NO_EFFECT"));
    return ChoiceText;
}

int32_t CEventWindow::HandleEvent(CKVEvent* engineEvent)
{
    // The base goes first, and its answer stands if it is not 0. After that, mouse button events
    // and key releases still get 3, so the caller does not take them for unanswered.
    const int32_t answer = CEventPopup::HandleEvent(engineEvent);
    if (answer)
        return answer;
    if (popup_buttons.children.GetCount() == 0)
        return 1;
    const uint16_t type = engineEvent ? engineEvent->GetType() : 0;
    if (type == _CKVEVT_MOUSELBUP_ || type == _CKVEVT_MOUSELBDOWN_ || type == _CKVEVT_MOUSELBDOUBLECLICK_ ||
        type == _CKVEVT_KEYUP_)
        return 3;
    return 0;
}

bool OpenEventWindow(CScriptedEvent* event)
{
    if (!event || !WindowManager)
        return false;
    // Has to come before Build, which measures and draws the event's texts.
    event->FillDefaultTexts();
    auto* window = new CEventWindow(event);
    window->Build();
    char date[64] = {};
    FormatGameDate(date, sizeof date, Today());
    LogDebug("event window: event %d offered to %s on %s\n", static_cast<int32_t>(event->GetNumber()),
             HumanCountry ? GetCountryTag(HumanCountry->GetIndex()) : "", date);
    return true;
}
