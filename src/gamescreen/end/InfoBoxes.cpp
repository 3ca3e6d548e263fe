/*
 * Builds and runs the scenario, resume and end-of-game boxes on one base of eight text panes. A
 * box's texts are joined with ';' and FillPanes gives each segment its own pane; AddButton then
 * lays the box out from the heights of the filled panes, so SetTexts must come before AddButton.
 * Except in the end box, the finished background is kept as a snapshot, and each Draw restores it
 * before the seventh pane is drawn on top. The buttons change nothing themselves: they queue
 * events that start or leave the game.
 */
#include "gamescreen/end/InfoBoxes.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/Format.h"
#include "core/GameDate.h"
#include "core/TextDB.h"
#include "core/TextUtilities.h"
#include "country/Country.h"
#include "country/CountryPictures.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Alliance.h"
#include "database/GlobalData.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "events/EventDatabase.h"
#include "events/ScriptedEvent.h"
#include "gamescreen/GameMessages.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/end/FactionScores.h"
#include "graphics/BitmapFont.h"
#include "graphics/Image.h"
#include "graphics/Palette.h"
#include "graphics/Visual.h"
#include "scenario/GameSession.h"
#include "scenario/ScenarioInfo.h"
#include "scenario/SessionScreens.h"
#include "ui/ListBox.h"
#include "ui/TextButton.h"
#include "ui/WindowManager.h"

namespace {

struct InfoPaneStyle {
    const char* font;
    bool white;
};

// Panes 1 to 8 of each box: font and colour (white, else light blue).
constexpr InfoPaneStyle kScenarioPanes[8] = {
    {"eurostilecond14.bmp", false},     {"eurostilecond18bold.bmp", true}, {"eurostilecond14.bmp", false},
    {"eurostilecond14bold.bmp", true},  {"eurostilecond14.bmp", false},    {"eurostilecond14.bmp", false},
    {"eurostilecond14.bmp", false},     {"eurostilecond14.bmp", false}};
constexpr InfoPaneStyle kEndPanes[8] = {
    {"eurostilecond14.bmp", false},     {"eurostilecond18bold.bmp", true}, {"eurostilecond14bold.bmp", false},
    {"eurostilecond14bold.bmp", true},  {"eurostilecond14.bmp", false},    {"eurostilecond14bold.bmp", true},
    {"eurostilecond14.bmp", false},     {"eurostilecond14.bmp", false}};
constexpr InfoPaneStyle kResumePanes[8] = {
    {"eurostilecond14.bmp", false},     {"eurostilecond18bold.bmp", true}, {"eurostilecond14.bmp", false},
    {"eurostilecond14bold.bmp", true},  {"eurostilecond14.bmp", false},    {"eurostilecond14bold.bmp", true},
    {"eurostilecond14.bmp", false},     {"eurostilecond14.bmp", false}};

constexpr size_t kTriggerDescriptionSize = 28672;

// Indexed by the box's kind, so the order must follow the Kind values.
const char* const kInfoBoxButtonKeys[3] = {"BOX_BUTTON", "END_BUTTON", "RESUME_BUTTON"};

// The key and suffix make one tag, as "END_GOOD" and "_HEADER" make "END_GOOD_HEADER". A null key
// counts as empty and a null text comes back as an empty string, so callers can join results
// without a check.
std::string InfoBoxText(const char* key, const char* suffix)
{
    char tag[128];
    FormatText(tag, sizeof tag, "%s%s", key ? key : "", suffix);
    const char* text = TextDB.GetText(tag);
    return text ? text : "";
}

// The optional texts are added in order while they are not empty; the first empty one ends them.
// Answers whether the last one was added.
bool AppendInfoTexts(std::string& text, const char* key, int32_t first, int32_t last)
{
    // With first 2 and last 4, an empty "_3" leaves only "_2" added; "_4" is not looked up and the
    // answer is false.
    bool all = true;
    for (int32_t i = first; i <= last; ++i) {
        const std::string part = InfoBoxText(key, ("_" + std::to_string(i)).c_str());
        if (part.empty()) {
            all = false;
            break;
        }
        // The ';' before each part gives it a pane of its own in FillPanes.
        text += ";" + part;
    }
    return all;
}

// The joined text is a format with the last day as its one string argument.
std::string InfoTextWithLastDay(const std::string& format, const char* lastDay)
{
    // Room for the inserted date grows with the text but never falls below 1024: 300 characters
    // get 1112 bytes, 100 get 1024.
    std::vector<char> out(std::max<size_t>(format.size() * 2 + 512, 1024));
    FormatText(out.data(), out.size(), format.c_str(), lastDay);
    return out.data();
}

}  // namespace

// Creates the parts but places nothing: positions and targets wait for Layout, which needs the
// filled panes. The shield stays optional, so Layout tests for it before drawing.
CInformationBox::CInformationBox(Kind boxKind, int32_t countryId) : kind(boxKind), country_id(countryId)
{
    const InfoPaneStyle* styles = kind == kScenarioBox ? kScenarioPanes : kind == kEndBox ? kEndPanes : kResumePanes;
    const uint16_t light = RgbToPixel16(208, 232, 248), white = RgbToPixel16(255, 255, 255);
    for (int32_t i = 0; i < kPaneCount; ++i) {
        // The first five panes are narrower because Layout sets them between the two shields.
        panes[i] = new CListBox(i < 5 ? 160 : 288, 320, 0, 0);
        panes[i]->centred = 1;
        panes[i]->font = CFontRegistry::GetFont(styles[i].font);
        panes[i]->text_colour = styles[i].white ? white : light;
    }
    if (kind != kScenarioBox)
        for (int32_t f = 0; f < kFactionCount; ++f) {
            const CAlliance* alliance = FactionAlliance(f);
            faction_pictures[f] = new CVisual(alliance ? alliance->ledger_picture : "");
        }
    if (const char* file = GetCountryShieldFile(static_cast<uint32_t>(countryId))) {
        shield = new CVisual(file);
        shield->SetFrameCount(4);
        shield->SetFrame(0);
        shield->SetPalette(GetPalette("shield palette.bmp"));
    }
}

// The box leaves the window manager before its parts are deleted, so the manager holds no pointer
// to a half-destroyed window. The box owns its pictures, shield, button, panes and list.
CInformationBox::~CInformationBox()
{
    if (WindowManager)
        WindowManager->RemoveWindow(this);
    for (CVisual*& picture : faction_pictures) {
        delete picture;
        picture = nullptr;
    }
    delete shield;
    delete button;
    for (CListBox*& pane : panes) {
        delete pane;
        pane = nullptr;
    }
    delete faction_list;
}

bool CInformationBox::IsMissionScenario() { return GlobalData.scenario && GlobalData.scenario->combat; }

// The host ends the game as soon as the date reaches the end date, so the last day played is the
// one before: an end date of the 20th reads as the 19th. The day is taken off a copy.
void CInformationBox::LastDayText(char* out, size_t size)
{
    CGameDate last = GlobalData.endDate;
    last.AddDays(-1);
    FormatGameDateAlt(out, size, last);
}

// Segment numbers start at 1, in the text as in the upper list, and segment n goes to panes[n -
// 1]. An empty segment still uses up its number: "A;;B" puts B in the third pane. Segments beyond
// the last pane are dropped, and a null text counts as empty.
void CInformationBox::FillPanes(const char* text, std::initializer_list<int32_t> upper)
{
    const char* p = text ? text : "";
    for (int32_t segment = 1; segment <= kPaneCount; ++segment) {
        const char* end = std::strchr(p, ';');
        const size_t length = end ? size_t(end - p) : std::strlen(p);
        // A longer segment keeps its first 511 characters.
        char part[kSegmentSize];
        const size_t kept = std::min(length, size_t(kSegmentSize - 1));
        std::memcpy(part, p, kept);
        part[kept] = '\0';
        if (std::find(upper.begin(), upper.end(), segment) != upper.end()) {
            char shouted[kSegmentSize];
            ToUpperText(part, shouted);
            std::memcpy(part, shouted, sizeof part);
        }
        panes[segment - 1]->AddWrappedText(part);
        if (!end)
            break;
        p = end + 1;
    }
}

// Appends to the seventh pane, so it must run after FillPanes if the events are to follow that
// pane's own text. Each listed event gives its name and country, its dates if it has any, and its
// trigger.
void CInformationBox::ListEndingEvents()
{
    CListBox* pane = panes[6];
    int32_t listed = 0;
    CEventDatabase* database = GlobalData.eventDatabase;
    // Without an event database the loop does not run, and the pane says that no end is possible.
    for (auto* n = database ? database->events.head : nullptr; n; n = n->next) {
        CScriptedEvent* event = n->value;
        if (!event || !event->HasEndgameCommand())
            continue;
        const CCountry* country = GetCountry(event->country);
        if (!country)
            continue;
        char line[512];
        // The literal is split after \xA7 because a hex escape takes in every hex digit that
        // follows, and would swallow "067". The second one needs no split, as W is not a hex
        // digit.
        FormatText(line, sizeof line, "\xA7" "067%s - \xA7W%s\n", event->name, country->GetName());
        pane->AddWrappedText(line);
        if (event->date.year > 0) {
            char first[kGameDateTextSize], second[kGameDateTextSize];
            const CGameDate computed = event->GetDate();
            FormatGameDate(first, sizeof first, event->date);
            FormatGameDate(second, sizeof second, computed);
            char when[512];
            // Dates equal to the hour are told as one date; otherwise the event's own date and the
            // computed one are given as a span.
            if (computed.TotalHours() == event->date.TotalHours())
                FormatText(when, sizeof when, TextDB.GetText("AT_DATE"), first);
            else
                FormatText(when, sizeof when, TextDB.GetText("BETWEEN_DATE"), first, second);
            pane->AddWrappedText(when);
        }
        // The description appends line by line; the buffer holds far more than a trigger writes.
        std::vector<char> trigger(kTriggerDescriptionSize, '\0');
        event->trigger.Describe(GetCountry(event->country), trigger.data(), false, 0);
        // The buffer starts zeroed, so a first byte of 0 means the trigger wrote nothing.
        pane->AddWrappedText(trigger[0] ? trigger.data() : TextDB.GetText("NO_TRIGGERS_IN_GAME"));
        ++listed;
    }
    if (listed == 0)
        pane->AddWrappedText(TextDB.GetText("NO_END_POSSIBLE"));
}

// Needs shows_factions set beforehand. The points are worked out once per layout and kept, so
// DrawFactions shows the same numbers on every redraw, even if the provinces change hands
// meanwhile.
void CInformationBox::ComputeFactions()
{
    for (int32_t f = 0; f < kFactionCount; ++f) {
        const CAlliance* alliance = FactionAlliance(f);
        faction_shown[f] = shows_factions && FactionHasMembers(alliance);
        faction_points[f] = faction_shown[f] ? FactionScore(alliance) : 0;
    }
}

// The full height of the text, not the visible part of a scrolling pane; a pane without a font
// counts as 0.
int32_t CInformationBox::PaneHeight(int32_t pane) const
{
    const CListBox* p = panes[pane];
    return p->GetCount() * (p->font ? p->font->line_height : 0);
}

// Works in a fixed order: the factions and filled panes give the height, the height gives the
// frame, and shields and panes are then drawn on its background. Only after that is the box handed
// to the window manager.
void CInformationBox::Layout()
{
    shows_factions = kind == kEndBox || (kind == kResumeBox && !IsMissionScenario());
    ComputeFactions();
    int32_t shown = 0, picturesHeight = 0;
    for (int32_t f = 0; f < kFactionCount; ++f)
        if (faction_shown[f]) {
            ++shown;
            picturesHeight += faction_pictures[f] ? faction_pictures[f]->GetHeight() : 0;
        }
    // The first two panes are not summed here. Each later pane adds its height and a gap of 5,
    // capped at 320 except in the end box: 40 lines of 14 pixels count as 560 there but as 320 in
    // the other boxes.
    int32_t h = kind == kScenarioBox ? 100 : 116;
    for (int32_t i = 2; i < kPaneCount; ++i)
        h += (kind == kEndBox ? PaneHeight(i) : std::min(PaneHeight(i), 320)) + 5;
    h += picturesHeight;
    // Centred in the screen less 256 pixels of its width: on a screen 1024 wide the box's middle
    // lies at 384, not 512.
    CPoint corner{(GetScreenWidth() - 256) / 2 - kWidth / 2, GetScreenHeight() / 2 - h / 2};
    CreateFrame(&corner, kWidth, h, 16, 0, 0);
    const int32_t axisHeight = faction_pictures[0] ? faction_pictures[0]->GetHeight() : 0;
    // The pictures stack downwards from here, with room reckoned by the first picture's height:
    // three shown at 40 each start at height - 174.
    list_top = kind == kScenarioBox ? height - 46 : height - shown * axisHeight - 54;
    // Made only once, so laying out again does not leave an earlier list behind.
    if (kind != kScenarioBox && !faction_list) {
        faction_list = new CListBox(kWidth, 0, 0, 0);
        faction_list->SetPosition(0, height - 46);
    }
    if (shield) {
        shield->SetTarget(background);
        shield->DrawAt(12, 14);
        shield->DrawAt(254, 14);
    }
    int32_t py = 17;
    for (int32_t i = 0; i < kPaneCount; ++i) {
        panes[i]->SetTarget(background);
        // The narrow panes span 80 to 240 and so end before the right shield at 254; the wide ones
        // span 16 to 304.
        panes[i]->SetPosition(i < 5 ? 80 : 16, py);
        // Outside the end box the seventh pane is left off the background, because Draw paints it
        // anew each time. Drawn here, its first lines would be in the snapshot and show beneath
        // the scrolled text.
        if (!(i == 6 && kind != kEndBox))
            panes[i]->Draw(0);
        py += PaneHeight(i) + 5;
    }
    // Taken once shields and panes are on the background, but before the button, the points and
    // the seventh pane are, so that restoring it wipes those.
    if (kind != kEndBox)
        TakeSnapshot();
    if (WindowManager)
        WindowManager->AddWindow(this);
}

// Finishes the box: call it once the panes are filled, since Layout measures them. A button from
// an earlier call is replaced.
void CInformationBox::AddButton()
{
    Layout();
    delete button;
    CBitmapFont* font = CFontRegistry::GetFont("eurostilecond14bold.bmp");
    const char* label = TextDB.GetText(kInfoBoxButtonKeys[kind]);
    // The skins measure the text; without them the plate still takes the whole label.
    const int32_t needed = CTextButton::NeededWidth(font, label, nullptr);
    // The label gets at least 24 pixels beyond its own width: a text of 80 makes a button of 104
    // or more.
    const int32_t textWidth = font ? font->GetTextWidth(label) + 24 : 0;
    button = new CTextButton(label, font, std::max(needed, textWidth));
    button->shortcut = 13;
}

// Clearing first means that a failed lock leaves an empty snapshot, which RestoreSnapshot tells by
// its size and ignores.
void CInformationBox::TakeSnapshot()
{
    snapshot.clear();
    uint8_t* pixels = background ? background->Lock() : nullptr;
    if (!pixels)
        return;
    snapshot.resize(size_t(width) * size_t(height));
    // Rows are copied one by one because the background's rows lie pitch bytes apart while the
    // snapshot's are packed at two bytes a pixel. The loop stops at the smaller of the two
    // heights.
    for (int32_t row = 0; row < height && row < background->height; ++row)
        std::memcpy(&snapshot[size_t(row) * size_t(width)], pixels + ptrdiff_t(row) * background->pitch,
                    size_t(width) * 2);
    background->Unlock();
}

void CInformationBox::RestoreSnapshot()
{
    // A snapshot of another size, from a failed lock or an earlier layout, is not copied back.
    if (snapshot.size() != size_t(width) * size_t(height))
        return;
    uint8_t* pixels = background ? background->Lock() : nullptr;
    if (!pixels)
        return;
    for (int32_t row = 0; row < height && row < background->height; ++row)
        std::memcpy(pixels + ptrdiff_t(row) * background->pitch, &snapshot[size_t(row) * size_t(width)],
                    size_t(width) * 2);
    background->Unlock();
}

// Factions that are not shown take no room, so the next picture moves up into their place. Without
// the font the pictures are still drawn, only without points.
void CInformationBox::DrawFactions()
{
    CBitmapFont* font = CFontRegistry::GetFont("eurostilecond24bold.bmp");
    int32_t top = list_top;
    for (int32_t f = 0; f < kFactionCount; ++f) {
        CVisual* picture = faction_pictures[f];
        if (!faction_shown[f] || !picture)
            continue;
        picture->SetTarget(background);
        picture->DrawAt(width / 2 - picture->GetWidth() / 2, top);
        char points[32];
        FormatText(points, sizeof points, "%d", faction_points[f]);
        if (font)
            font->DrawText(points, width / 2 - 20, top + 10, background, RgbToPixel16(255, 255, 255));
        top += picture->GetHeight();
    }
}

// Paints from the bottom up: the restored background, the seventh pane, the button, the factions,
// and at last the base window. The end box has no snapshot and paints straight over its
// background.
int32_t CInformationBox::Draw(int32_t argument)
{
    if (kind != kEndBox) {
        RestoreSnapshot();
        panes[6]->SetTarget(background);
        panes[6]->Draw(0);
    }
    if (button) {
        const int32_t bx = width / 2 - button->GetWidth() / 2;
        const int32_t by = height - 16 - button->GetHeight();
        button->SetTarget(background);
        button->DrawAt(bx, by);
        // The button was drawn at its place within the box; it is now given its screen position
        // for the events. In a box at x 200, a button at 100 is set to 300.
        button->SetPosition(x + bx, y + by);
    }
    if (shows_factions)
        DrawFactions();
    return CWindowBase::Draw(argument);
}

// The button is asked first, then the scrolling pane or the end box's list, then the base window.
// Anything that answers ends the search.
int32_t CInformationBox::HandleEvent(CKVEvent* event)
{
    if (button) {
        const int32_t answer = button->HandleEvent(event);
        if (button->clicked) {
            // Reset before acting, so one click runs OnButton once.
            button->clicked = 0;
            OnButton();
            return 1;
        }
        if (answer != 0)
            return answer;
    }
    if (kind != kEndBox) {
        // The pane keeps its place on the content: the event sees it at its screen position.
        CListBox* pane = panes[6];
        const int32_t px = pane->x, py = pane->y;
        pane->SetPosition(px + x, py + y);
        const int32_t answer = pane->HandleEvent(event);
        // The place within the box must come back before any return, or each event would shift the
        // pane further by the box's own position.
        pane->SetPosition(px, py);
        if (answer != 0)
            return 3;
    } else if (faction_list) {
        const int32_t answer = faction_list->HandleEvent(event);
        if (answer != 0)
            return 3;
    }
    return CWindowBase::HandleEvent(event);
}

// With all texts present the header and "_1" to "_4" fill panes 1 to 5, the standing text goes to
// pane 6, and the upper-case segment 4 is "_3". If an optional text is empty, the standing text
// moves up to the next free pane.
void CScenarioInfoBox::SetTexts(const char* key)
{
    std::string text = InfoBoxText(key, "_HEADER") + ";" + InfoBoxText(key, "_1");
    AppendInfoTexts(text, key, 2, 4);
    text += ";";
    text += TextDB.GetText("SCENARIO_STANDSUP_INFO1");
    text += "\n\n";
    char lastDay[kGameDateTextSize];
    LastDayText(lastDay, sizeof lastDay);
    FillPanes(InfoTextWithLastDay(text, lastDay).c_str(), {4});
    if (IsMissionScenario())
        ListEndingEvents();
}

// A single player's game starts its timer directly. In a multiplayer game the player reports
// himself instead: the host queues the event for itself, the others broadcast it.
void CScenarioInfoBox::OnButton()
{
    if (!IsMultiplayerGame()) {
        QueueEvent(new CKVEvent14(_CKVEVT_START_GAME_TIMER_, kSystemReceiverId));
        return;
    }
    auto* start = new CCatalogueEvent(_CKVEVT_PLAYER_START_, kSystemReceiverId);
    start->SetU32(14, LocalPlayerIndex());
    start->SetU32(18, 0);
    if (IsHost())
        QueueEvent(start);
    else
        QueueEventBroadcast(start);
}

void CResumeBox::SetTexts(const char* key)
{
    std::string text = InfoBoxText(key, "_HEADER") + ";" + InfoBoxText(key, "_1");
    // The date is formatted in only when "_2" to "_5" are all there; otherwise the text goes to
    // the panes as it stands. Segments 4 and 6, shown in upper case, are then "_3" and "_5".
    if (AppendInfoTexts(text, key, 2, 5)) {
        char lastDay[kGameDateTextSize];
        LastDayText(lastDay, sizeof lastDay);
        text = InfoTextWithLastDay(text, lastDay);
    }
    FillPanes(text.c_str(), {4, 6});
    if (IsMissionScenario())
        ListEndingEvents();
}

CGameEndBox::CGameEndBox(int32_t countryId, int32_t winnerCountryId) : CInformationBox(kEndBox, countryId)
{
    winner_id = winnerCountryId;
}

void CGameEndBox::SetTexts()
{
    const CCountry* local = GetCountry(static_cast<uint32_t>(country_id));
    const CCountry* winner = GetCountry(static_cast<uint32_t>(winner_id));
    // The ending is good for the winner and for members of the winner's alliance. The null test
    // matters: without it, two countries that have no alliance would compare as allies.
    const bool good = country_id == winner_id ||
                      (local && winner && local->GetAlliance() && local->GetAlliance() == winner->GetAlliance());
    ending = good ? "END_GOOD" : "END_BAD";
    std::string joined = InfoBoxText(ending, "_HEADER") + ";" + InfoBoxText(ending, "_1") + ";" + InfoBoxText(ending, "_2");
    // The text is expanded in place, so the buffer leaves room to grow: 500 characters get 3024
    // bytes. The copy takes one byte more than the text, for its terminator.
    std::vector<char> text(joined.size() * 4 + 1024);
    std::memcpy(text.data(), joined.c_str(), joined.size() + 1);
    ExpandMasterCall(text.data(), text.size());
    FillPanes(text.data(), {3});
}

void CGameEndBox::OnButton()
{
    auto* leave = new CKVEvent18B(_CKVEVT_GAME_WINNER_, kSystemReceiverId);
    // The event carries the winner's id, not that of the country whose player pressed the button.
    leave->SetU32(14, static_cast<uint32_t>(winner_id));
    QueueEvent(leave);
}

namespace {
// A new game's information box opens at its start and holds the clock.
const bool kInfoBoxHooked = [] {
    // The constant exists only so that its initialiser runs at program start and sets the hook
    // without an explicit call.
    SessionScreens.openScenarioInfoBox = OpenScenarioInfoBox;
    return true;
}();
}  // namespace

bool OpenScenarioInfoBox()
{
    // A game screen outside the country table (the headless runs' observer) has no player to ask.
    if (!WindowManager || !HumanCountry || IsTutorialGame() || GetCountry(HumanCountry->GetIndex()) != HumanCountry)
        return false;
    // No pointer is kept here: AddButton's layout registers the box with the window manager. The
    // answer is true only when a box was opened.
    auto* box = new CScenarioInfoBox(int32_t(HumanCountry->GetIndex()));
    box->SetTexts(CInformationBox::IsMissionScenario() ? "SCENARIOMISS_INFO" : "STANDARDGAME");
    box->AddButton();
    return true;
}

// Keeps one resume box open at a time; the result is 3 whether or not a new one is made.
int32_t CHumanCountry::OpenResumeBox()
{
    if (!WindowManager)
        return 3;
    // The remembered pointer may belong to a box already deleted, so it is only compared with the
    // open windows and never followed. If it is not among them, a new box takes its place.
    for (auto* n = WindowManager->windows.children.head; n; n = n->next)
        if (resume_box && n->value == resume_box)
            return 3;
    resume_box = new CResumeBox(int32_t(GetIndex()));
    resume_box->SetTexts(CInformationBox::IsMissionScenario() ? "SCENARIOMISS_INFO" : "STANDARDGAME_INFO");
    resume_box->AddButton();
    return 3;
}
