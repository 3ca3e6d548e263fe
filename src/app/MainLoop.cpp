#include "app/MainLoop.h"

#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/InputEvent.h"
#include "engine/KVEvent.h"
#include "app/InputTranslation.h"
#include "app/MainWindow.h"
#include "engine/NetworkEvent.h"
#include "engine/Scheduler.h"
#include "core/StartupSettings.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

#include "core/Format.h"
#include "core/TextDB.h"
#include "country/CountryTable.h"
#include "database/GlobalData.h"
#include "frontend/FamousQuote.h"
#include "frontend/FrontEnd.h"
#include "frontend/lobby/LobbyScreen.h"
#include "frontend/setup/SetupScreen.h"
#include "gamescreen/console/Console.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/lag/PlayerLagDialog.h"
#include "graphics/DrawList.h"
#include "graphics/Image.h"
#include "graphics/MusicPlayer.h"
#include "graphics/PatternPlayer.h"
#include "graphics/Screen.h"
#include "graphics/VideoPlayer.h"
#include "map/WorldMap.h"
#include "net/DirectPlaySession.h"
#include "net/NetworkInterface.h"
#include "platform/HeadlessInput.h"
#include "platform/Process.h"
#include "platform/Random.h"
#include "platform/Window.h"
#include "scenario/GameSession.h"
#include "ui/MessageBox.h"

uint8_t InGameFrame = 0;
int32_t LastPingTicks = 0;
uint8_t GameFrameStarted = 0;
std::vector<std::string>* FrameTrace = nullptr;
void (*FramePresentedHook)() = nullptr;
uint32_t FrontEndSleepMs = 15;

namespace {
int quitCode = 0;

// A headless script's save: the running game writes it at the end of its next frame. In a network
// game that frame may come before the host's start reached this machine, whose world is then the
// file as read; the save waits for the start, so every machine writes the started game.
std::string pendingScriptedSave;

// A save at a game hour is written as the date event that leaves it starts its way: every machine
// of a network game runs the same events before it, in the host's order, whatever its frames.
std::string hourSaveName;
int32_t hourSaveHours = -1;
void (*ObserverBeforeHourSave)(const CKVEvent& event) = nullptr;

void SaveAtHour(const CKVEvent& event)
{
    if (ObserverBeforeHourSave)
        ObserverBeforeHourSave(event);
    if (event.GetType() != _CKVEVT_TIMER_DATE_ || hourSaveHours < 0 || !GameTimer || !GameSession ||
        !GameSession->gameStarted ||
        GameTimer->date.TotalHours() < GlobalData.startDate.TotalHours() + hourSaveHours)
        return;
    hourSaveHours = -1;
    if (RouteObserver == SaveAtHour)
        RouteObserver = ObserverBeforeHourSave;
    ObserverBeforeHourSave = nullptr;
    if (GameSession->SetGameFileName(hourSaveName.c_str()))
        GameSession->WriteGameFile(GameSession->fileName);
}

bool TakeScriptedSave(const char* name, int hours)
{
    if (!GameSession || !GameSetUp || !name || !*name)
        return false;
    if (hours >= 0) {
        // One at a time: a later line replaces an earlier one not yet written.
        hourSaveName = name;
        hourSaveHours = hours;
        if (RouteObserver != SaveAtHour) {
            ObserverBeforeHourSave = RouteObserver;
            RouteObserver = SaveAtHour;
        }
        return true;
    }
    if (!GameSession->SetGameFileName(name))
        return false;
    if (GameSession->gameStarted)
        GameSession->saveRequested = 1;
    else
        pendingScriptedSave = name;
    return true;
}

void TakePendingScriptedSave()
{
    if (pendingScriptedSave.empty() || !GameSession || !GameSession->gameStarted)
        return;
    if (GameSession->SetGameFileName(pendingScriptedSave.c_str()))
        GameSession->saveRequested = 1;
    pendingScriptedSave.clear();
}

// The states a headless script waits for: "page <n>" (the front end shows that page), "scenario"
// (the set-up page shows a scenario), "nations <n>" (at least n players of the session lead a
// nation), "games <n>" (the lobby page lists that many games), "box" (the last message box opened
// is open), "game" (a game started here) and "saved" (no scripted save waits to be written); "not"
// before one waits for its end.
plat::ScriptedState ScriptedStateNow(const std::string& state)
{
    std::istringstream in(state);
    std::string word, rest;
    long long number = -1;
    in >> word;
    if (word == "not") {
        std::getline(in, rest);
        const plat::ScriptedState inner = ScriptedStateNow(rest);
        if (inner == plat::ScriptedState::Unknown || rest.find(" not ") != std::string::npos)
            return plat::ScriptedState::Unknown;
        return inner == plat::ScriptedState::Holds ? plat::ScriptedState::NotYet : plat::ScriptedState::Holds;
    }
    const bool counted = word == "page" || word == "nations" || word == "games";
    if (counted && !(in >> number))
        return plat::ScriptedState::Unknown;
    if (in >> rest)
        return plat::ScriptedState::Unknown;
    bool holds = false;
    if (word == "page") {
        holds = FrontEnd && FrontEnd->active && FrontEnd->CurrentScreenNumber() == number;
    } else if (word == "scenario") {
        const auto* page = FrontEnd && FrontEnd->active ? dynamic_cast<const CSetupScreen*>(FrontEnd->currentScreen) : nullptr;
        holds = page && page->infoPanel;
    } else if (word == "nations") {
        int32_t led = 0;
        if (DirectPlaySession && DirectPlaySession->isOpen)
            for (int32_t i = 0; i < std::clamp(DirectPlaySession->playerCount, 0, kSessionPlayerSlots); ++i)
                led += DirectPlaySession->players[i].country >= 0 && !DirectPlaySession->players[i].left ? 1 : 0;
        holds = led >= number;
    } else if (word == "games") {
        auto* lobby = FrontEnd && FrontEnd->active ? dynamic_cast<CLobbyScreen*>(FrontEnd->currentScreen) : nullptr;
        holds = lobby && lobby->ListedGameCount() == static_cast<size_t>(number);
    } else if (word == "box") {
        holds = OpenMessageBox != nullptr;
    } else if (word == "game") {
        holds = GameSession && GameSession->gameStarted;
    } else if (word == "saved") {
        holds = pendingScriptedSave.empty() && hourSaveHours < 0 && !(GameSession && GameSession->saveRequested);
    } else {
        return plat::ScriptedState::Unknown;
    }
    return holds ? plat::ScriptedState::Holds : plat::ScriptedState::NotYet;
}

const bool kScriptedSaveTaken = [] {
    plat::SetScriptedSaveTaker(TakeScriptedSave);
    plat::SetScriptedStateProbe(ScriptedStateNow);
    return true;
}();

void Trace(const char* step)
{
    if (FrameTrace)
        FrameTrace->push_back(step);
}

void RouteTickLoop()
{
    Trace("tick loop");
    RouteEventNow(new CKVEvent14(_CKVEVT_TIMER_TICK_LOOP_, kSystemReceiverId));
}

int32_t RawTicks() { return GameTimer ? static_cast<int32_t>(GameTimer->rawTicks.load()) : 0; }

bool InMultiplayerSession() { return DirectPlaySession && DirectPlaySession->isOpen; }

// The lag watch counts milliseconds; a raw tick is 15 ms.
bool AddFrameLag()
{
    if (!NetworkInterface || !GameTimer)
        return false;
    return NetAddLag(static_cast<uint32_t>(GameTimer->lastRawTicks) * 15u, static_cast<uint32_t>(RawTicks()) * 15u);
}

void PrepareNewGame()
{
    Trace("prepare new game");
    if (AppActive && Screen && !Screen->SetVideoMode(ScreenWidth, ScreenHeight, 16, WindowedMode != 0))
        std::exit(1);
}
/** Pings the others once 100 raw ticks have passed since the last ping; true when it pinged. */
bool PingEveryHundredTicks()
{
    Trace("ping");
    const int32_t elapsed = RawTicks() - LastPingTicks;
    if (elapsed < 0) {
        LastPingTicks = 0;
        return false;
    }
    if (elapsed <= 100)
        return false;
    NetSendPing();
    LastPingTicks = RawTicks();
    return true;
}

}  // namespace

bool StartGameFromFrontEnd()
{
    if (!FrontEnd)
        return false;
    FrontEnd->startPending = 0;
    PrepareNewGame();
    Trace("start game");
    // The loading picture, and the quote box over it while the file loads.
    if (CScreen::backBuffer)
        CScreen::backBuffer->Fill(0);
    CFamousQuote box(0);
    box.CaptureBackground();
    box.progress = 10;
    box.Draw(0);
    delete GameSession;
    GameSession = nullptr;
    // A set-up page read the file's first statements: what they made (weather, wars, treaties,
    // registered ids) goes before the game reads the whole file, or it would be there twice.
    CGameSession().EndGame();
    char path[sizeof FrontEnd->chosenFile + 8];
    FormatText(path, sizeof path, "%s.kvg", FrontEnd->chosenFile);
    plat::SeedRandom(FrontEnd->startValue);
    GameSession = new CGameSession(path, FrontEnd->startValue);
    box.progress = 95;
    box.Draw(0);
    // The player's first sight of the game, the own capital, comes with the game-started event.
    if (GameSetUp)
        return true;
    // No game: back to the main menu, with the reason in a box.
    const std::string reason = GameSession->startError.empty() ? "?" : GameSession->startError;
    delete GameSession;
    GameSession = nullptr;
    FrontEnd->SwitchScreen(0);
    char text[1024];
    FormatText(text, sizeof text, TextDB.GetText("FESTART_FAILED"), path, reason.c_str());
    new CMessageBox(text, 666);
    return false;
}

bool RunMainLoopTurn()
{
    bool running = true;
    plat::Message msg;
    while (plat::PeekMessage(&msg, plat::kPeekRemove)) {
        if (msg.id == plat::kMsgQuit) {
            running = false;
            quitCode = static_cast<int>(msg.wParam);
            continue;
        }
        plat::TranslateMessage(msg);
        plat::DispatchMessage(msg);
    }
    // The network session's messages, then the music.
    if (DirectPlaySession)
        DirectPlaySession->PollMessages();
    if (MusicPlayer)
        MusicPlayer->Update();
    // The battles' noise is heard from the centre of the map view.
    PublishMapListeningPoint();
    if (ExitRequested)
        return running;
    if (VideoPlayer && VideoPlayer->playing)
        VideoPlayer->playing = VideoPlayer->UpdateFrame() ? 1 : 0;
    if (FrontEnd && FrontEnd->active) {
        if (FrontEndSleepMs)
            plat::SleepMs(FrontEndSleepMs);
        RunFrontEndFrame();
        GameFrameStarted = 0;
    } else if (FrontEnd && FrontEnd->startPending) {
        // A page asked for a game: a failed start has opened the main menu again.
        if (StartGameFromFrontEnd()) {
            RunGameFrame();
            GameFrameStarted = 1;
        }
    } else if (!GameFrameStarted) {
        PrepareNewGame();
        RunGameFrame();
        GameFrameStarted = 1;
    } else {
        RunGameFrame();
    }
    return running;
}

int RunMainLoop()
{
    quitCode = 0;
    while (RunMainLoopTurn()) {
    }
    return quitCode;
}

void RunFrontEndFrame()
{
    Trace("mouse");
    PollMouse();
    Trace("input events");
    Scheduler.RunInputEvents();
    RouteTickLoop();
    if (GameTimer) {
        Trace("clock step");
        GameClockStep(GameTimer);
    }
    Trace("due events");
    Scheduler.RunDue();
    Trace("draw front end");
    if (FrontEnd)
        FrontEnd->Draw(0);
    Trace("draw list");
    if (DrawList)
        DrawList->DrawAll();
    Trace("present");
    PresentFrame();
    if (InMultiplayerSession() && FrontEnd && (FrontEnd->CurrentScreenNumber() == 6 || FrontEnd->CurrentScreenNumber() == 7)) {
        if (PingEveryHundredTicks())
            AddFrameLag();
    }
    Trace("flush outgoing");
    Scheduler.FlushOutgoing();
}

void StepNetworkBootup()
{
    if (NetworkInterface)
        NetPollReadiness();
}

void RunGameFrame()
{
    if (InGameFrame)
        return;
    InGameFrame = 1;
    if (GameTimer) {
        Trace("clock step");
        GameClockStep(GameTimer);
    }
    Trace("network bootup");
    StepNetworkBootup();
    Trace("mouse");
    PollMouse();
    Trace("input events");
    Scheduler.RunInputEvents();
    Trace("due events");
    Scheduler.RunDue();
    Trace("network bootup");
    StepNetworkBootup();
    Trace("map interaction");
    if (HumanCountry && GameSession && GameSession->gameStarted)
        HumanCountry->UpdateVisibility();
    if (!(FrontEnd && FrontEnd->active) && GameSession && GameSession->gameStarted && !GameSession->drawingSuppressed) {
        Trace("draw");
        if (DrawList)
            DrawList->DrawAll();
        if (g_console)
            g_console->Draw();
    }
    if (GameSession && GameSession->endOfGameRequest) {
        Trace("end of game");
        if (Screen) {
            Screen->ResetVideoMode();
            RecreateMapViewImage();
        }
        if (!IsTutorialGame()) {
            if (HumanCountry)
                HumanCountry->OnGameEnd();
        } else if (FrontEnd) {
            FrontEnd->ReturnToScreen(1);
        }
        // What this frame sent still reaches the others (the lag dialog's end of the game among it):
        // the game's end empties the scheduler.
        Scheduler.FlushOutgoing();
        delete GameSession;
        GameSession = nullptr;
    }
    Trace("present");
    PresentFrame();
    if (FramePresentedHook)
        FramePresentedHook();
    if (InMultiplayerSession() && !(FrontEnd && FrontEnd->HasScreen())) {
        // A machine without a front end (the headless driver) pings for each game hour itself.
        if (FrontEnd)
            PingEveryHundredTicks();
        // The host watches for players it has not heard from, while a game runs: a game that ended
        // in this frame leaves no dialog behind.
        if (IsHost() && GameTimer && GameSession && GameSession->gameStarted) {
            const uint32_t frameMs = static_cast<uint32_t>(RawTicks() - static_cast<int32_t>(GameTimer->lastRawTicks)) * 15u;
            WatchPlayerLag(AddFrameLag(), frameMs);
        }
    }
    Trace("flush outgoing");
    Scheduler.FlushOutgoing();
    RouteTickLoop();
    if (GameSession) {
        Trace("pending file request");
        TakePendingScriptedSave();
        GameSession->RunPendingFileRequest();
    }
    InGameFrame = 0;
}

intptr_t PumpOneMessage()
{
    plat::Message msg;
    if (!plat::PeekMessage(&msg, plat::kPeekRemove | plat::kPeekSmallPump))
        return 0;
    plat::TranslateMessage(msg);
    return plat::DispatchMessage(msg);
}
