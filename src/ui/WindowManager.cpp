/*
 * Owns the interface's screen furniture and passes events along until one of its parts takes them.
 * Start loads the skin and cursors and enters the manager three times in the draw list; in a game,
 * Draw picks the layer by its argument: 0 the top bar and sidebar, 4 the log and buttons, another
 * value the windows. HandleEvent serves broadcasts and HandleInputEvent serves input, each in its
 * own order, and both turn to the front end outside a running game. SetGameSpeed is where a speed
 * change is stored, applied, logged and sent.
 */
#include "ui/WindowManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/BinaryFile.h"
#include "core/ModFolder.h"
#include "core/TextDB.h"
#include "core/TextUtilities.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/InputEvent.h"
#include "engine/KVEvent.h"
#include "frontend/FrontEnd.h"
#include "frontend/UserConfig.h"
#include "gamescreen/chat/ChatEntry.h"
#include "gamescreen/console/Console.h"
#include "gamescreen/menus/GotoBox.h"
#include "gamescreen/menus/UnitMarkers.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/menu/InGameMenu.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "gamescreen/messages/HistoryLog.h"
#include "graphics/BitmapFont.h"
#include "graphics/DrawList.h"
#include "graphics/Image.h"
#include "map/WorldMap.h"
#include "net/DirectPlaySession.h"
#include "platform/Files.h"
#include "scenario/GameSession.h"
#include "ui/Button.h"
#include "ui/InputListener.h"
#include "ui/InputState.h"
#include "ui/WindowBase.h"

CWindowManager* WindowManager = nullptr;

namespace {
// The routing below the screens reaches the window manager through its broadcast entry and the
// input events' handler.
const bool kWindowManagerHooked = [] {
    // The initialiser runs for its side effects, without needing a manager. Each hook looks up
    // WindowManager when it is called and reports the event as unhandled, or does nothing, if
    // there is none.
    BroadcastScreens.windowManager = [](CKVEvent* event) {
        return WindowManager ? WindowManager->HandleEvent(event) : 0;
    };
    InputEventHandler = [](CKVEvent* event) {
        return WindowManager ? WindowManager->HandleInputEvent(event) : kEventNotHandled;
    };
    BroadcastScreens.tickLoop = [] {
        if (WindowManager)
            WindowManager->hover_token = 1;
    };
    return true;
}();

bool Opens(const char* path)
{
    FILE* f = plat::OpenFile(path, "rb");
    if (!f)
        return false;
    std::fclose(f);
    return true;
}

// The map takes the key releases no one else took.
int32_t WorldMapInput(CKVEvent* event)
{
    if (event && event->GetType() == _CKVEVT_KEYUP_ && WorldMap)
        return WorldMap->OnKeyUp(event);
    // Button presses and releases on the minimap, once a game runs.
    if (event && WorldMap && GameSession && GameSession->gameStarted)
        if (const int32_t taken = WorldMap->OnMouseButton(event))
            return taken;
    return 0;
}
}  // namespace

CWindowManager::CWindowManager() : CDrawable("windowmanager") {}

CWindowManager::~CWindowManager()
{
    // Windows that unregister themselves find no manager while the list deletes them.
    if (WindowManager == this)
        WindowManager = nullptr;
    delete top_bar_plate;
    if (started)
        FreeCursorImages();
    if (DrawList)
        DrawList->Remove(this);
    delete top_bar;
    delete sidebar_background;
    delete fullscreen_background;
    delete attached;
    delete go_to_box;
    if (unit_markers && DrawList)
        DrawList->Remove(unit_markers);
    delete unit_markers;
    listeners.RemoveAll();
}

void CWindowManager::Start()
{
    LoadSkin();
    // The third values match the arguments that Draw tells apart, so the top bar, the buttons and
    // the windows form separate layers.
    if (DrawList) {
        DrawList->Insert(this, 1000, 0);
        DrawList->Insert(this, 2200, 4);
        DrawList->Insert(this, 2500, 2);
    }
    ResetCoveredSpans();
    started = 1;
    LoadCursors();
}

void CWindowManager::LoadCursors()
{
    FreeCursorImages();
    cursor_images[0] = LoadCursorImage("gfx\\interface\\cursor_active.bmp");
    cursor_images[1] = LoadCursorImage("gfx\\interface\\cursor_inactive.bmp");
}

void CWindowManager::SetCursor(int32_t n)
{
    if (n == 0 || n == 1)
        SetCurrentCursor(cursor_images[n]);
}

// Returns the first candidate that opens and, given a visual, sets it as the image; with a null
// visual it just finds the path. Without a country the default folders alone are tried. With mod
// M, tag ABC and suffix x the order is M ABCx, ABCx, M ABC, ABC, M default, default: the suffix
// outranks the mod.
std::string CWindowManager::FindSkinFile(CVisual* visual, const char* fileName)
{
    char path[1024];
    const bool mod = ModFolder[0] != '\0';
    const char* tag = HumanCountry ? HumanCountry->tag : "";
    const char* suffix = HumanCountry ? HumanCountry->flag_ext : "";
    auto take = [&](bool test) {
        if (test && !Opens(path))
            return false;
        if (visual)
            visual->SetImageByName(path);
        return true;
    };
    if (HumanCountry) {
        if (mod) {
            std::snprintf(path, sizeof path, "%s\\gfx\\skins\\%s%s\\%s", ModFolder, tag, suffix, fileName);
            if (take(true))
                return path;
        }
        std::snprintf(path, sizeof path, "gfx\\skins\\%s%s\\%s", tag, suffix, fileName);
        if (take(true))
            return path;
        if (mod) {
            std::snprintf(path, sizeof path, "%s\\gfx\\skins\\%s\\%s", ModFolder, tag, fileName);
            if (take(true))
                return path;
        }
        std::snprintf(path, sizeof path, "gfx\\skins\\%s\\%s", tag, fileName);
        if (take(true))
            return path;
    }
    if (mod) {
        std::snprintf(path, sizeof path, "%s\\gfx\\skins\\default\\%s", ModFolder, fileName);
        if (take(true))
            return path;
    }
    std::snprintf(path, sizeof path, "gfx\\skins\\default\\%s", fileName);
    // The last candidate is not tested, so the caller gets a path even when no file is there.
    take(false);
    return path;
}

void CWindowManager::LoadSkin()
{
    delete go_to_box;
    delete top_bar_plate;
    delete top_bar;
    delete sidebar_background;
    delete fullscreen_background;
    top_bar_plate = new CVisual("gfx\\interface\\topbar_plate.bmp");
    top_bar = new CVisual();
    sidebar_background = new CVisual();
    fullscreen_background = new CVisual();
    // These choices depend on HumanCountry and ModFolder, so the skin has to be loaded again once
    // either changes.
    FindSkinFile(top_bar, "topbar.bmp");
    FindSkinFile(sidebar_background, "sidebar_A.bmp");
    FindSkinFile(fullscreen_background, "fullscreen.bmp");
    go_to_box = new CGotoBox();
}

void CWindowManager::DrawTopBar()
{
    if (!top_bar)
        return;
    // A new video mode makes a new back buffer after the skin was loaded: draw on the one in use.
    for (CVisual* part : {top_bar, sidebar_background, fullscreen_background, top_bar_plate})
        part->SetTarget(CScreen::backBuffer);
    top_bar->SetPosition(0, 0);
    sidebar_background->SetPosition(0, top_bar->GetHeight());
    fullscreen_background->SetPosition(0, top_bar->GetHeight());
    top_bar->Draw(0);
    const uint32_t page = HumanCountry ? HumanCountry->sidebar_page : 0;
    if (HumanCountry && (page == 15 || page == 16 || page == 20 || page == 22 || page == 23))
        fullscreen_background->Draw(0);
    else
        sidebar_background->Draw(0);
    top_bar_plate->DrawAt(624, 0);
}

bool CWindowManager::ScreenIsTall()
{
    // A negative tall_ means not measured yet. The height is read at the first call, where 864
    // counts as tall and 768 does not; a later mode change does not alter the kept value.
    if (tall_ < 0)
        tall_ = GetScreenHeight() >= 864 ? 1 : 0;
    return tall_ == 1;
}

bool CWindowManager::LogShown()
{
    return ScreenIsTall() || (HumanCountry && HumanCountry->IsStandardSidebarPage());
}

int32_t CWindowManager::Draw(int32_t argument)
{
    if (IsFrontEndActive()) {
        ResetCoveredSpans();
        windows.DrawReversed(0);
        return 0;
    }
    if (!IsInGame())
        return 0;
    if (argument == 0) {
        if (IsMultiplayerGame() && DirectPlaySession && DirectPlaySession->waitingForPlayers)
            if (CBitmapFont* font = CFontRegistry::GetFont("eurostilecond14bold.bmp")) {
                char text[256];
                ToUpperText(TextDB.GetText("WAITING_FOR_PLAYERS"), text);
                font->DrawTextAlt(text, 256, 380, CScreen::backBuffer, 0xFFFF);
            }
        DrawTopBar();
        return 0;
    }
    if (argument == 4) {
        if (HumanCountry && (ScreenIsTall() || HumanCountry->IsStandardSidebarPage()) && HistoryLog)
            HistoryLog->Draw(0);
        buttons.Draw(4);
        return 0;
    }
    // The spans must be free again before the windows draw, or last frame's windows would mask
    // this one's. Drawing starts at the tail, where AddWindow puts the newest, so the topmost
    // window claims its spans first.
    ResetCoveredSpans();
    windows.DrawReversed(argument);
    if (go_to_box)
        go_to_box->Draw(argument);
    return 0;
}

int32_t CWindowManager::HandleEvent(CKVEvent* event)
{
    if (!IsInGame() || IsFrontEndActive()) {
        // The front end's answer is dropped here; what the windows answer is returned.
        if (FrontEnd)
            FrontEnd->HandleEvent(event);
        return windows.HandleEvent(event);
    }
    // The first answer other than 0 stops the event: panel, windows, pause button, the log if
    // shown, then the buttons.
    int32_t answer = HumanCountry ? HumanCountry->HandlePanelInput(event) : 0;
    if (answer == 0)
        answer = windows.HandleEvent(event);
    if (answer == 0 && HumanCountry && HumanCountry->interface_buttons)
        if (CButton* pause = HumanCountry->interface_buttons->GetButton(CInterfaceButtonSet::kPauseButton))
            answer = pause->HandleEvent(event);
    if (answer)
        return answer;
    if (LogShown() && HistoryLog) {
        answer = HistoryLog->HandleEvent(event);
        if (answer)
            return answer;
    }
    return buttons.HandleEvent(event);
}

void CWindowManager::ChangeGameSpeed(int32_t key)
{
    if (!IsHost() || !UserConfig)
        return;
    const int32_t speed = static_cast<int32_t>(ReadLE32(UserConfig->block + kUserConfigGameSpeedOffset));
    int32_t next = speed;
    if (key == '+' && speed < 7)
        next = speed + 1;
    else if (key == '-' && speed > 0)
        next = speed - 1;
    // At either end of the range next equals speed, so another + at 7 or - at 0 stores, logs and
    // sends nothing.
    if (next == speed || next < 0 || next > 7)
        return;
    SetGameSpeed(next);
}

void CWindowManager::SetGameSpeed(int32_t speed)
{
    // The range test also guards the table index below. Speed 3 gives the text key GAMESPEED3. The
    // setting is stored even without a timer, and the network gets the finished text, not the
    // number.
    if (!IsHost() || !UserConfig || speed < 0 || speed > 7)
        return;
    UserConfig->SetWord(kUserConfigGameSpeedOffset, speed);
    if (GameTimer)
        GameTimer->ticksPerHour = kTicksPerHourBySpeed[speed];
    char key[32];
    std::snprintf(key, sizeof key, "GAMESPEED%d", speed);
    const char* text = TextDB.GetText(key);
    if (HistoryLog)
        HistoryLog->AddEntry(new CHistoryLogEntry(text), -1);
    SendEventToNetworkNow(new CKVTextEvent(text, LocalPlayerIndex(), 0, 0));
}

int32_t CWindowManager::OfferChatBox(CKVEvent* event)
{
    CChatEntry* box = HumanCountry ? HumanCountry->chat_box : nullptr;
    if (!box)
        return 0;
    const int32_t answer = box->HandleEvent(event);
    if (answer == 0)
        return 0;
    // An answer of 1 asks for the box to go. The caller sees 3 instead, so the event still counts
    // as taken once the box is deleted.
    if (answer == 1) {
        delete box;
        HumanCountry->chat_box = nullptr;
        return 3;
    }
    // The text is read from the box, so it is sent before the box is deleted. Clearing the pointer
    // lets HandleInputEvent offer input to go_to_box again.
    if (box->entered) {
        if (HistoryLog)
            HistoryLog->open = HistoryLog->suspended_open;
        SendChatLine(box->GetText());
        delete box;
        HumanCountry->chat_box = nullptr;
    }
    return answer;
}

int32_t CWindowManager::HandleInputEvent(CKVEvent* event)
{
    const uint16_t type = ui::EventType(event);
    int32_t answer = g_console ? g_console->HandleEvent(event) : 0;
    // An open menu shuts out everything after the console, even when it answers 0.
    if (InGameMenu && answer == 0)
        return InGameMenu->HandleEvent(event);
    // While a chat box is open go_to_box gets no input, so it cannot take keys meant for the chat
    // line.
    if (answer == 0 && IsInGame() && go_to_box && !(HumanCountry && HumanCountry->chat_box))
        answer = go_to_box->HandleEvent(event);
    if (!IsInGame() || IsFrontEndActive()) {
        if (answer == 0) {
            // Listeners come before the windows here, and an answer other than 3 is ignored.
            for (auto* n = listeners.head; n; n = n->next)
                if (n->value && n->value->HandleInput(event) == 3)
                    return 3;
            answer = windows.HandleEvent(event);
            if (answer)
                return answer;
            return FrontEnd ? FrontEnd->HandleEvent(event) : 0;
        }
        return answer;
    }
    // Checked without regard to answer: Ctrl with + or - changes the speed even when the console
    // or go_to_box has taken the release.
    if (type == _CKVEVT_KEYUP_ && ui::CtrlHeld()) {
        const int32_t code = ui::EventCode(event);
        if (code == '+' || code == '-') {
            ChangeGameSpeed(code);
            return 3;
        }
    }
    if (answer == 0 && HumanCountry) {
        answer = HumanCountry->HandlePanelInput(event);
        if (answer == 0 && HumanCountry->interface_buttons)
            if (CButton* pause = HumanCountry->interface_buttons->GetButton(CInterfaceButtonSet::kPauseButton))
                answer = pause->HandleEvent(event);
        if (answer == 0)
            answer = OfferChatBox(event);
    }
    if (answer == 0)
        answer = windows.HandleEvent(event);
    // In a tutorial game the filter can keep an event from the log, buttons, listeners and map,
    // though not from the panel, chat box or windows, which came before.
    if (answer == 0 && HumanCountry && IsTutorialGame())
        answer = HumanCountry->FilterEvent(event);
    if (answer == 0 && HumanCountry && !HumanCountry->confirmation_box && LogShown() && HistoryLog)
        answer = HistoryLog->HandleEvent(event);
    if (answer)
        return answer;
    answer = buttons.HandleEvent(event);
    if (answer)
        return answer;
    int32_t last = 0;
    for (auto* n = listeners.head; n; n = n->next) {
        if (!n->value)
            continue;
        // A 3 ends the walk. Otherwise the final listener's answer decides whether the map is
        // asked: 2 followed by 0 still reaches it.
        last = n->value->HandleInput(event);
        if (last == 3)
            return 3;
    }
    if (last)
        return last;
    return WorldMapInput(event);
}

void CWindowManager::AddWindow(CWindowBase* window)
{
    // The tail is the top: drawing and tooltip lookup both start there.
    if (window)
        windows.AddTail(window);
}

void CWindowManager::AddWindowFront(CWindowBase* window)
{
    // The head of the list is drawn last, so despite the name the window goes beneath those
    // already there.
    if (window)
        windows.children.AddHead(window);
}

void CWindowManager::RemoveWindow(CWindowBase* window) { windows.Remove(window); }

void CWindowManager::AddSecondWindow(CDrawable* button)
{
    // Entries here are drawn in the pass with argument 4 and get events after the windows.
    if (button)
        buttons.AddTail(button);
}

void CWindowManager::RemoveSecondWindow(CDrawable* button) { buttons.Remove(button); }

void CWindowManager::AddThirdWindow(CInputListener* listener)
{
    // Listeners are not drawn; in a game they get input after the buttons and before the map.
    if (listener)
        listeners.AddTail(listener);
}

void CWindowManager::RemoveThirdWindow(CInputListener* listener) { listeners.Remove(listener); }

int32_t CWindowManager::GetButtonIdAt(int32_t px, int32_t py)
{
    // Goes from the head, so with overlapping buttons the one nearer the head wins; entries that
    // are not a CButton are passed over.
    for (auto* n = buttons.children.head; n; n = n->next)
        if (auto* b = dynamic_cast<CButton*>(n->value))
            if (b->HitTestPixel(px, py))
                return b->id;
    return -1;
}

const char* CWindowManager::GetWindowTooltip1(const CPoint& point)
{
    // The topmost window under the point decides alone: if it has no text the result is null and
    // no lower window is asked.
    for (auto* n = windows.children.tail; n; n = n->prev)
        if (auto* w = dynamic_cast<CWindowBase*>(n->value))
            if (w->ContainsPoint(point.x, point.y))
                return w->GetTooltipText1(point);
    return nullptr;
}

const char* CWindowManager::GetWindowTooltip2(const CPoint& point)
{
    // The same walk as in GetWindowTooltip1, so both texts come from the same window for the same
    // point.
    for (auto* n = windows.children.tail; n; n = n->prev)
        if (auto* w = dynamic_cast<CWindowBase*>(n->value))
            if (w->ContainsPoint(point.x, point.y))
                return w->GetTooltipText2(point);
    return nullptr;
}
