/*
 * Runs the pages outside a game as a state machine keyed by screen number. HandleEvent passes an
 * event to the current page, and an answer of 1 makes it replace that page: forward to the page's
 * next number, back to the last number in history, or out to a game by setting startPending. The
 * old page is deleted before the next one is made, so whatever is needed from it is read first. A
 * lobby that opened a set-up page is the exception: it waits in keptLobby until the set-up page
 * goes.
 */
#include "frontend/FrontEnd.h"

#include <chrono>
#include <ctime>

#include "core/Log.h"
#include "engine/KVEvent.h"
#include "frontend/ConnectionScreens.h"
#include "frontend/CreditsScreen.h"
#include "frontend/FrontEndScreen.h"
#include "frontend/MainMenuScreen.h"
#include "frontend/OkBoxScreen.h"
#include "frontend/TutorialChaptersScreen.h"
#include "frontend/setup/SinglePlayerSetupScreen.h"
#include "frontend/setup/NetSetupScreens.h"
#include "frontend/UserConfig.h"
#include "frontend/lobby/LobbyScreen.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "scenario/SessionScreens.h"

CFrontEnd* FrontEnd = nullptr;

namespace {
// Outside a game the system broadcast goes to the front end.
const bool kFrontEndHooked = [] {
    // Both hooks read FrontEnd when they are called, not when they are set, so they can be
    // installed during static initialisation and answer 0 or false until a front end exists. The
    // bool is there to make the lambda run.
    BroadcastScreens.frontEnd = [](CKVEvent* event) { return FrontEnd ? FrontEnd->HandleEvent(event) : 0; };
    SessionScreens.frontEndActive = [] { return FrontEnd && FrontEnd->active; };
    return true;
}();

FrontEndTime WallClock()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    return FrontEndTime{utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_wday, utc.tm_mday,
                        utc.tm_hour,        utc.tm_min,     utc.tm_sec,  static_cast<int32_t>(ms)};
}

const char kStartBackground[] = "GFX\\interface\\frontend\\bg_start.bmp";
const char kSetupBackground[] = "GFX\\interface\\frontend\\bg_frontend.bmp";
const char kLobbyBackground[] = "GFX\\interface\\frontend\\bg_tornhallnet.bmp";
}  // namespace

CFrontEnd::CFrontEnd() : CDrawable("frontend"), clock(WallClock)
{
    saveSettings = [] {
        if (UserConfig)
            UserConfig->Save();
    };
}

CFrontEnd::~CFrontEnd() { DeletePage(); }

// The + 1 keeps a zero field from wiping out the product: at midnight the hour enters as 1, so
// weekday 2 with hour 0 starts the seed at 3 * 1 = 3.
uint32_t CFrontEnd::SeedFromTime(const FrontEndTime& t)
{
    // Unsigned arithmetic wraps; the date fields enter without the + 1.
    uint32_t seed = uint32_t(t.dayOfWeek + 1) * uint32_t(t.hour + 1);
    seed *= uint32_t(t.minute + 1);
    seed *= uint32_t(t.second + 1);
    seed *= uint32_t(t.milliseconds + 1);
    seed *= uint32_t(t.year);
    seed *= uint32_t(t.month);
    seed *= uint32_t(t.day);
    return seed;
}

int32_t CFrontEnd::CurrentScreenNumber() const { return currentScreen ? currentScreen->GetScreenNumber() : -1; }

void CFrontEnd::DeletePage()
{
    // The number is read while the page still exists. Leaving page 6 or 7 ends the kept lobby as
    // well, and so does a deletion while active is 0; the set-up page goes before its lobby.
    const int32_t number = currentScreen ? currentScreen->GetScreenNumber() : -1;
    delete currentScreen;
    currentScreen = nullptr;
    if (number == 6 || number == 7 || !active)
        ReleaseKeptLobby();
}

void CFrontEnd::MakePage(int32_t screen)
{
    switch (screen) {
    case 0:
        currentScreen = new CMainMenuScreen(kStartBackground);
        break;
    case 1:
        currentScreen = new CTutorialChaptersScreen("GFX\\interface\\frontend\\bg_tutorial.bmp");
        break;
    case 2:
        currentScreen = new CSinglePlayerSetupScreen(kSetupBackground);
        break;
    case 3:
        currentScreen = new CConnectionScreen(kStartBackground);
        break;
    case 4:
        currentScreen = new CIpxGameScreen(kStartBackground);
        break;
    case 5:
        currentScreen = new CTcpIpGameScreen(kStartBackground);
        break;
    case 6:
        currentScreen = new CClientSetupScreen(kSetupBackground);
        break;
    case 7:
        currentScreen = new CHostSetupScreen(kSetupBackground);
        break;
    case 8:
        currentScreen = new COkBoxScreen(kStartBackground);
        break;
    case 9:
        currentScreen = new COkBoxScreen2(kStartBackground);
        break;
    case 12:
        currentScreen = new CCreditsScreen(kStartBackground);
        break;
    case 13:
        currentScreen = new CLobbyScreen(kLobbyBackground);
        break;
    default:
        // Pages still to come leave the main menu shown: the one that was, or a new one.
        if (!loggedMissing_[screen]) {
            loggedMissing_[screen] = 1;
            LogDebug("The front-end page %d is not there yet; the main menu stays.\n", screen);
        }
        if (!currentScreen) {
            historyCount = 0;
            currentScreen = new CMainMenuScreen(kStartBackground);
        }
        break;
    }
}

void CFrontEnd::SwitchScreen(int32_t screen)
{
    if (screen < 0 || screen == 10 || screen == 11 || screen > 13)
        return;
    // Drawn before the page is made, so a set-up page is built with the new seed already in place.
    if (screen == 2 || screen == 7)
        startValue = SeedFromTime(clock ? clock() : WallClock());
    if (screen == 0)
        historyCount = 0;
    MakePage(screen);
    active = 1;
}

void CFrontEnd::ReturnToScreen(int32_t screen)
{
    DeletePage();
    SwitchScreen(screen);
}

void CFrontEnd::SwitchScreenWithArgument(int32_t screen, CFrontEndScreen* lobby)
{
    if (screen != 6 && screen != 7)
        return;
    // The lobby lives on under the set-up page, its connection kept, and is told once when that
    // page goes (the game started, back, the session removed, a ban).
    if (lobby && lobby == currentScreen) {
        // keptLobby holds one lobby, so an earlier one is released first. currentScreen is then
        // emptied without a delete, and the lobby's number goes into history, so that going back
        // from the set-up page makes a fresh lobby page.
        ReleaseKeptLobby();
        keptLobby = lobby;
        if (historyCount < kHistorySize)
            history[historyCount++] = lobby->GetScreenNumber();
        currentScreen = nullptr;
    }
    SwitchScreen(screen);
}

void CFrontEnd::ReleaseKeptLobby()
{
    CFrontEndScreen* lobby = keptLobby;
    // Emptied before the lobby hears the event, so a call that comes back here meanwhile finds
    // null and does not delete the lobby twice.
    keptLobby = nullptr;
    if (!lobby)
        return;
    CKVEvent14 started(_CKVEVT_GAME_STARTED_, kSystemReceiver);
    lobby->HandleEvent(&started);
    delete lobby;
}

void CFrontEnd::CloseScreen()
{
    active = 0;
    DeletePage();
}

int32_t CFrontEnd::HandleEvent(CKVEvent* event)
{
    if (!currentScreen)
        return 0;
    const int32_t answer = currentScreen->HandleEvent(event);
    // Answers other than 1, such as the 3 of the ignore countdown, are passed on and the page
    // stays.
    if (answer != 1)
        return answer;
    CFrontEndScreen* page = currentScreen;
    const int32_t number = page->GetScreenNumber();
    // The name typed on the connection page is the player's, whichever way the page is left.
    if (auto* connection = dynamic_cast<CConnectionScreen*>(page); connection && UserConfig)
        UserConfig->SetPlayerName(connection->name);
    if (page->goForward) {
        const int32_t next = page->GetNextScreen();
        if (next != kStartGame) {
            // A flow deeper than the history holds is refused: the page stays.
            if (historyCount >= kHistorySize) {
                LogDebug("The front end's way back is full; page %d stays.\n", number);
                return 3;
            }
            // From the main menu to page 2, history becomes {0}, page 0 is deleted and page 2 is
            // made; going back takes the 0 out again. While active is 0, DeletePage also releases
            // a kept lobby; SwitchScreen sets the flag again.
            history[historyCount++] = number;
            active = 0;
            DeletePage();
            SwitchScreen(next);
            // A page that opens nothing leaves no page: the main menu then.
            if (!currentScreen)
                SwitchScreen(0);
            return 3;
        }
        // Copied before DeletePage because the text may belong to the page. Null becomes an empty
        // name, and a name beyond 319 characters is cut.
        std::snprintf(chosenFile, sizeof chosenFile, "%s", page->GetGameFile() ? page->GetGameFile() : "");
        historyCount = 0;
        active = 0;
        startPending = 1;
        DeletePage();
    } else {
        active = 0;
        DeletePage();
        // No page goes back from an empty history; the main menu is the safe place.
        const int32_t previous = historyCount > 0 ? history[--historyCount] : 0;
        SwitchScreen(previous);
        if (!currentScreen)
            SwitchScreen(0);
    }
    // Reached when a game is to start and after going back; a step forward has already returned
    // above.
    if (saveSettings)
        saveSettings();
    return 3;
}

int32_t CFrontEnd::Draw(int32_t argument)
{
    if (currentScreen)
        currentScreen->Draw(argument);
    return 0;
}
