#include "app/headless/HeadlessRun.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "ai/AICountry.h"
#include "core/Log.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/espionage/EspionageEvents.h"
#include "database/GlobalData.h"
#include "app/Application.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "events/EventDatabase.h"
#include "engine/GameTimer.h"
#include "engine/TimeServer.h"
#include "gamescreen/end/GameEnd.h"
#include "gamescreen/end/InfoBoxes.h"
#include "engine/KVEvent.h"
#include "app/MainLoop.h"
#include "app/MainWindow.h"
#include "engine/Scheduler.h"
#include "scenario/ScenarioInfo.h"
#include "core/StartupSettings.h"
#include "frontend/UserConfig.h"
#include "gamescreen/GameMessages.h"
#include "country/automation/AutomationOptions.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "gamescreen/lag/PlayerLagDialog.h"
#include "gamescreen/menu/PauseDisplay.h"
#include "engine/InputEvent.h"
#include "graphics/BitmapFont.h"
#include "ui/TextButton.h"
#include "ui/WindowBase.h"
#include "graphics/DrawList.h"
#include "graphics/GameScreenMarkers.h"
#include "graphics/Palette.h"
#include "graphics/RunLength.h"
#include "graphics/Screen.h"
#include "ui/WindowManager.h"
#include "graphics/MapSprite.h"
#include "map/TerrainTypes.h"
#include "combat/LeaderServer.h"
#include "combat/UnitServer.h"
#include "map/Province.h"
#include "country/war/RevoltDefinition.h"
#include "map/WorldMap.h"
#include "net/DirectPlaySession.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/Random.h"
#include "platform/Timer.h"
#include "platform/Window.h"
#include "scenario/GameSession.h"
#include "scenario/GameVersion.h"
#include "units/EquipmentListText.h"
#include "ledger/Ledger.h"
#include "windows/WindowPages.h"

namespace {
constexpr int32_t kFastestSpeed = 7;
// At the fastest speed an hour is two 15 ms ticks; the clock step hands out at most one hour a frame.
constexpr uint64_t kFrameMs = 30;

int32_t CountCountries()
{
    int32_t n = 0;
    for (CCountry* c : CountryTable)
        if (c)
            ++n;
    return n;
}

int32_t CountOwnedProvinces()
{
    int32_t n = 0;
    if (ProvinceArray)
        for (int32_t i = 0; i < ProvinceCount; ++i)
            if (ProvinceArray[i].owner)
                ++n;
    return n;
}
}  // namespace

namespace {
// Month-end saves: the observer runs as every event starts its way, on the host and on a client
// alike, so the world is written between the month's last events and the next date event.
std::string MonthlySaveName;
void (*ObserverBeforeMonthlySaves)(const CKVEvent& event) = nullptr;
int32_t LastMonthlySave = -1;
void SaveAtMonthEnd(const CKVEvent& event)
{
    if (ObserverBeforeMonthlySaves)
        ObserverBeforeMonthlySaves(event);
    if (event.GetType() != _CKVEVT_TIMER_DATE_ || !GameTimer || !GameSession || !GameSession->gameStarted)
        return;
    const CGameDate now = GameTimer->date;
    if (now.day != 0 || now.hour != 0 || now.TotalHours() == LastMonthlySave ||
        now.TotalHours() == GlobalData.startDate.TotalHours())
        return;
    LastMonthlySave = now.TotalHours();
    CGameDate ended = now;
    ended.AddMonths(-1);
    char name[64];
    std::snprintf(name, sizeof name, "-%04d-%02d", static_cast<int>(ended.year), ended.month + 1);
    GameSession->WriteGameFile((MonthlySaveName + name).c_str());
}
}  // namespace

namespace {
// Orders given with the mouse need the game screen's pictures, whose hit tests find the units: a
// window of the headless back end and a screen of the game's size, into which nothing draws.
struct HeadlessGameScreen {
    bool own = false;
    explicit HeadlessGameScreen(bool needed)
    {
        if (!needed || Screen)
            return;
        plat::WindowDesc desc;
        desc.width = 1024;
        desc.height = 768;
        desc.proc = MainWindowProc;
        if (!plat::CreateMainWindow(desc))
            return;
        own = true;
        BuildBlendTables();
        Screen = new CScreen(false);
        Screen->SetVideoMode(1024, 768, 16, true);
        ScreenWidth = 1024;
        ScreenHeight = 768;
        WindowedMode = 1;
    }
    ~HeadlessGameScreen()
    {
        if (own)
            CloseHeadlessScreen();
    }
    HeadlessGameScreen(const HeadlessGameScreen&) = delete;
    HeadlessGameScreen& operator=(const HeadlessGameScreen&) = delete;
};

bool HandsInput(const HeadlessOptions& options) { return options.inputDay >= 0 && !options.input.empty(); }

bool GivesMouseOrders(const HeadlessOptions& options)
{
    return !options.lagAnswer.empty() || HandsInput(options) || std::any_of(options.moveOrders.begin(), options.moveOrders.end(),
                                                     [](const HeadlessOptions::MoveOrder& m) { return m.byMouse; });
}

// A winner event came: the clock stands still from here on, so the run is over.
bool GameHasEnded() { return TimeServer && TimeServer->HasWinner(); }

// The raw ticks of a machine whose clock stands for its players (a pause, the lag dialog), or of a
// host waiting for a silent client: they follow the wall clock as a real machine's do, sped up so
// that a pause's 30 seconds take about four. Both machines' pauses then count alike.
class CStandingClock {
public:
    static constexpr uint64_t kSpeedUp = 8;
    void Mark()
    {
        last = std::chrono::steady_clock::now();
        carryUs = 0;
        marked = true;
    }
    /** Milliseconds to let pass now: the sped-up wall time since the last call or mark. */
    uint64_t Next()
    {
        if (!marked) {
            Mark();
            return kFrameMs;
        }
        const auto now = std::chrono::steady_clock::now();
        const uint64_t us =
            uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(now - last).count()) * kSpeedUp + carryUs;
        last = now;
        // A frame held up for long (a loaded machine) lets at most half a second pass.
        const uint64_t ms = std::min<uint64_t>(us / 1000, 16 * kFrameMs);
        carryUs = ms < us / 1000 ? 0 : us % 1000;
        return ms;
    }

private:
    std::chrono::steady_clock::time_point last;
    uint64_t carryUs = 0;
    bool marked = false;
};

// The game frame's presented-hook runs this; null outside a run.
std::function<void()> PresentedStep;

// A press and a release at the button's centre, given to the frame's input as the mouse gives them:
// the frame's tick loop then follows the click, as in a window. The point, for the log.
std::string ClickInTheNextFrame(const CTextButton& button)
{
    // The dialog places its buttons in screen positions.
    const CPoint centre{button.x + button.GetWidth() / 2, button.y + button.GetHeight() / 2};
    MousePosition = centre;
    for (const uint16_t type : {_CKVEVT_MOUSELBDOWN_, _CKVEVT_MOUSELBUP_}) {
        auto* event = new CInputEvent(type, kSystemReceiverId);
        event->Fill(0, 0, centre.x, centre.y);
        Scheduler.AddInputEvent(event);
    }
    return "at " + std::to_string(centre.x) + "," + std::to_string(centre.y);
}
}  // namespace

HeadlessSummary RunHeadless(const HeadlessOptions& options)
{
    HeadlessSummary summary;
    const auto wallStart = std::chrono::steady_clock::now();
    // The start reads thousands of files from a few dozen folders: each folder is looked at once.
    std::optional<plat::LookupBatch> startLookups;
    startLookups.emplace();
    // The world reaches the computer opponent only through its table.
    RegisterComputerOpponent();
    RegisterWindowPages();
    RegisterPlayerCountry();
    RegisterLedger();
    // The start-up steps that need no window: defaults, settings.cfg, the map choice.
    SetStartupDefaults();
    ReadSettingsFile();
    UnitSpriteFilesEnabled = UnitSpritesEnabled != 0;
    ReadMapChoice();
    // The countries' colours and army sprites, as start-up reads them before the player's settings;
    // the caller's table comes back at the end.
    std::vector<CountryTagRecord> callerTags(std::begin(CountryTagRegistry), std::end(CountryTagRegistry));
    LoadCountryTable();
    // Before the map and the observer's screen parts, which load their pictures for it.
    const HeadlessGameScreen gameScreen(GivesMouseOrders(options));
    ComputeDatabaseChecksum();
    // Start-up gives every country the computer, the rebels and country 163 their own kinds; the
    // caller's kinds come back at the end.
    std::array<int32_t, kCountryTableSize> callerKinds;
    std::copy(std::begin(CountryControllerKind), std::end(CountryControllerKind), callerKinds.begin());
    ResetCountryControllerKinds();
    TextDB.LoadAll(LanguageIndex);
    LoadTerrainTypes();
    LoadRandomLeaders();
    LoadUnitNameLists();
    // The game constants, then the map, as start-up loads them before the front end.
    GlobalData.LoadMiscConstants();
    const bool ownMap = !WorldMap;
    if (ownMap)
        WorldMap = new CWorldMap();
    LoadWorldMap();
    GlobalData.LoadUnitDatabase();
    plat::SeedRandom(options.seed);
    plat::UseVirtualTimers(true);
    CUserConfig* previousConfig = UserConfig;
    CUserConfig config;
    for (int i = 0; i < 4; ++i)
        config.block[kUserConfigGameSpeedOffset + i] = static_cast<uint8_t>(kFastestSpeed >> (8 * i));
    UserConfig = &config;
    // The clock runs at the fastest whatever speed the settings record: a loaded game's own speed
    // is saved back as it was read.
    const auto previousSpeedHook = ClockHooks.gameSpeed;
    ClockHooks.gameSpeed = [] { return kFastestSpeed; };
    config.onChange = SetAutomationOptions;
    config.Changed();
    CGameMessageDisplay::ResetToDefaults();
    if (options.messageMode != 0)
        for (int32_t t = 0; t < kGameMessageTypeCount; ++t)
            CGameMessageDisplay::GetType(t)->SetMode(options.messageMode);
    SetEquipmentListStyle(static_cast<int32_t>(ReadLE32(config.block + kUserConfigEquipmentStyleOffset)));
    // A person's hand at the game screen needs the screen's windows and its drawing, from the start:
    // the player's screen joins them when the game makes it.
    const bool ownInputScreen = HandsInput(options) && !WindowManager;
    const bool ownInputDrawList = ownInputScreen && !DrawList;
    if (ownInputScreen) {
        LoadStartupFonts();
        LoadButtonSkins();
        LoadWindowFrames(16);
        if (ownInputDrawList)
            DrawList = new CDrawList();
        WindowManager = new CWindowManager();
        WindowManager->Start();
    }
    plat::InputScript inputScript;
    inputScript.Load(options.input);
    uint64_t inputFrame = 0;
    size_t inputLogged = 0;
    // No player: an observer outside the country table, never paused, lets the clock count.
    CHumanCountry* previousHuman = HumanCountry;
    CHumanCountry observer;
    HumanCountry = &observer;
    // It only lets the clock count: its game screen is neither drawn nor given input.
    if (DrawList)
        DrawList->Remove(&observer);
    if (WindowManager)
        WindowManager->RemoveThirdWindow(&observer);
    const bool ownTimer = !GameTimer;
    if (ownTimer)
        CreateGameTimer(15);

    const uint64_t routedBefore = RoutedEventCount;
    std::unique_ptr<CHeadlessNetGame> net;
    bool setUp = true;
    if (options.net.role != HeadlessNetRole::None) {
        net = std::make_unique<CHeadlessNetGame>(options.net);
        setUp = net->SetUp(options.scenario);
        if (!setUp)
            summary.netError = net->error;
    }
    // One machine with a chosen country: the local player leads it, as the scenario screen's choice does.
    uint32_t localCountry = 0;
    if (!net && !options.net.countryTag.empty() && options.net.countryTag != "-") {
        localCountry = GetCountryIdByTag(options.net.countryTag.c_str());
        if (localCountry == 0 || localCountry >= uint32_t(kCountryTableSize)) {
            setUp = false;
            summary.startError = "has no country with the tag " + options.net.countryTag;
        } else {
            CountryControllerKind[localCountry] = kControllerLocalHuman;
        }
    }
    // As the front end does when it starts a game.
    if (setUp) {
        GameSession = new CGameSession(options.scenario.c_str(), 0);
        summary.started = GameSetUp != 0;
        if (!summary.started)
            summary.startError = GameSession->startError.empty() ? "did not start" : GameSession->startError;
    }
    // A saved game carries the player's game options of its moment, as the set-up screen restores
    // them from the file saved beside it.
    if (summary.started && GlobalData.scenario && GlobalData.scenario->saved)
        for (int32_t i = 0; i < kScenarioOptionCount; ++i)
            if (GlobalData.scenario->options[i] >= 0)
                SetPlayerGameOption(i, GlobalData.scenario->options[i]);
    if (net && summary.started)
        if (CHumanCountry* human = net->AfterScenarioStart())
            HumanCountry = human;
    if (localCountry && summary.started) {
        if (CHumanCountry* human = dynamic_cast<CHumanCountry*>(GetCountry(localCountry)))
            HumanCountry = human;
        else {
            summary.started = false;
            summary.startError = "has no country " + options.net.countryTag + " to lead";
        }
    }
    if (GameTimer) {
        GameTimer->date = GlobalData.startDate;
        // A network game's clock waits for every player's start.
        GameTimer->running = !net;
        GameTimer->lastGameTicks = GameTimer->gameTicks;
    }
    summary.startDate = GlobalData.startDate;
    startLookups.reset();
    const int32_t target = GlobalData.startDate.TotalHours() + options.days * 24;
    // A cap, so that a clock that stops moving cannot hang the run.
    const uint64_t maxFrames = uint64_t(options.days > 0 ? options.days : 0) * 24 * 4 + 16;
    const auto daysStart = std::chrono::steady_clock::now();
    if (summary.started && GameSession && options.beforeDays)
        options.beforeDays(summary);
    // Scripted espionage requests go out as the player's dialog sends them, to the espionage server.
    std::vector<bool> spySent(options.spyRequests.size(), false);
    auto sendSpyRequests = [&] {
        if (!GameTimer)
            return;
        const int32_t day = (GameTimer->date.TotalHours() - GlobalData.startDate.TotalHours()) / 24;
        for (size_t i = 0; i < options.spyRequests.size(); ++i) {
            const HeadlessOptions::SpyRequest& r = options.spyRequests[i];
            if (spySent[i] || day < r.day)
                continue;
            spySent[i] = true;
            CSpyAction request;
            request.type = r.type;
            request.actor = GetCountryIdByTag(r.actor.c_str());
            request.target = GetCountryIdByTag(r.target.c_str());
            request.mission = r.mission;
            request.area = r.extra;
            request.position = r.extra;
            SendEventNowHostOrClient(MakeSpyActionEvent(request, CObjectId(2, 10)));
        }
    };
    std::vector<bool> diplomaticSent(options.diplomaticOrders.size(), false);
    std::vector<bool> moveSent(options.moveOrders.size(), false);
    std::vector<bool> peaceSent(options.peaceOrders.size(), false);
    std::vector<bool> chatSent(options.chatLines.size(), false);
    auto sendDiplomaticOrders = [&] {
        if (!GameTimer)
            return;
        const int32_t day = (GameTimer->date.TotalHours() - GlobalData.startDate.TotalHours()) / 24;
        for (size_t i = 0; i < options.diplomaticOrders.size(); ++i)
            if (!diplomaticSent[i] && day >= options.diplomaticOrders[i].day) {
                diplomaticSent[i] = true;
                SendHeadlessDiplomaticOrder(options.diplomaticOrders[i]);
            }
        for (size_t i = 0; i < options.peaceOrders.size(); ++i)
            if (!peaceSent[i] && day >= options.peaceOrders[i].day) {
                peaceSent[i] = true;
                SendHeadlessPeaceOrder(options.peaceOrders[i]);
            }
        // The start of a game stops every unit: map orders wait for it.
        if (!GameSession || !GameSession->gameStarted)
            return;
        for (size_t i = 0; i < options.chatLines.size(); ++i)
            if (!chatSent[i] && day >= options.chatLines[i].day) {
                chatSent[i] = true;
                SendHeadlessChatLine(options.chatLines[i].text);
            }
        for (size_t i = 0; i < options.moveOrders.size(); ++i)
            if (!moveSent[i] && day >= options.moveOrders[i].day) {
                moveSent[i] = true;
                if (options.moveOrders[i].byMouse)
                    SendHeadlessMouseMoveOrder(options.moveOrders[i]);
                else
                    SendHeadlessMoveOrder(options.moveOrders[i]);
            }
    };
    // Tag change: the host alone sends the changes and schedules the dated events, as the game's own
    // senders do.
    std::vector<bool> tagSent(options.tagChanges.size(), false);
    bool datedScheduled = false;
    auto sendTagChanges = [&] {
        if (!GameTimer || !IsHost())
            return;
        if (!datedScheduled) {
            datedScheduled = true;
            CEventDatabase* store = GlobalData.eventDatabase;
            for (const HeadlessOptions::DatedEvent& e : options.datedEvents) {
                // The option names an event the scenario's events files hold.
                if (!store || !store->FindEvent(e.number)) {
                    LogDebug("--datedevent: no scripted event %u was read; nothing is scheduled.\n", e.number);
                    continue;
                }
                CGameDate due = GlobalData.startDate;
                due.AddDays(e.day);
                auto* request = new CKVEventExecution(_CKVEVT_EXECUTE_EVENT_, EventEngineAddress);
                request->Set(CObjectId(kKindScriptedEvent, e.number), CObjectId(kKindCountry, GetCountryIdByTag(e.tag.c_str())), 0);
                ScheduleEventLocal(request, due);
            }
        }
        const int32_t day = (GameTimer->date.TotalHours() - GlobalData.startDate.TotalHours()) / 24;
        for (size_t i = 0; i < options.tagChanges.size(); ++i) {
            const HeadlessOptions::TagChange& t = options.tagChanges[i];
            if (tagSent[i] || day < t.day)
                continue;
            tagSent[i] = true;
            auto* change = new CKVEvent20C(_CKVEVT_CHANGE_TAG_, CObjectId(kKindCountry, GetCountryIdByTag(t.from.c_str())));
            change->SetU32(14, GetCountryIdByTag(t.to.c_str()));
            change->SetU8(18, 1);
            SendEventNow(change);
        }
    };
    auto gameDay = [] {
        return GameTimer ? (GameTimer->date.TotalHours() - GlobalData.startDate.TotalHours()) / 24 : 0;
    };
    auto netLog = [&](const std::string& line) {
        if (options.net.log)
            options.net.log(line);
    };
    // The pause button pressed by the player's hand, on its day and into another player's pause;
    // each change of the pause display's state is reported with the raw ticks it lasted.
    struct PauseHand {
        bool paused = false;
        uint32_t player = 0;
        uint32_t since = 0;
        int32_t presses = 0;
        bool pressedOnDay = false;
    } pauseHand;
    auto handPause = [&] {
        if (!net || !GameTimer || !GameSession || !GameSession->gameStarted)
            return;
        CHumanCountry* human = HumanCountry;
        if (!human || human == &observer || !human->pause_display)
            return;
        const CPauseDisplay& display = *human->pause_display;
        const uint32_t raw = GameTimer->rawTicks.load();
        if (display.IsPaused() != pauseHand.paused) {
            pauseHand.paused = display.IsPaused();
            if (pauseHand.paused) {
                pauseHand.player = display.m_pausingPlayer;
                pauseHand.since = raw;
                pauseHand.presses = 0;
                netLog("pause: player " + std::to_string(pauseHand.player) + " paused the game");
            } else {
                netLog("pause: lifted after " + std::to_string(raw - pauseHand.since) + " raw ticks");
            }
        }
        if (!pauseHand.pressedOnDay && options.pauseDay >= 0 && gameDay() >= options.pauseDay && !pauseHand.paused) {
            pauseHand.pressedOnDay = true;
            netLog("pause: pressed on day " + std::to_string(gameDay()));
            human->OnButtonPressed(CInterfaceButtonSet::kPauseButton);
        }
        if (pauseHand.paused && options.unpauseTicks > 0 && pauseHand.player != LocalPlayerIndex()) {
            const uint32_t into = raw - pauseHand.since;
            // The removal countdown has run out: anyone may lift the pause now.
            const bool over = !display.m_startPhase && !display.m_countdown;
            if ((pauseHand.presses == 0 && into >= uint32_t(options.unpauseTicks)) || (pauseHand.presses == 1 && over)) {
                ++pauseHand.presses;
                netLog("pause: pressed " + std::to_string(into) + " raw ticks into player " +
                       std::to_string(pauseHand.player) + "'s pause (" +
                       (over ? "its 30 seconds over" : "its 30 seconds still running") + ")");
                human->OnButtonPressed(CInterfaceButtonSet::kPauseButton);
            }
        }
    };
    // The host's hand in its lag dialog, through the window manager as the mouse gives it.
    struct LagHand {
        const CPlayerLagDialog* seen = nullptr;
        bool dropUsable = false;
        bool answered = false;
        bool done = false;
    } lagHand;
    auto handLag = [&] {
        if (!net || !net->IsHost() || options.lagAnswer.empty() || lagHand.done)
            return;
        CPlayerLagDialog* dialog = g_playerLagDialog;
        if (dialog != lagHand.seen) {
            lagHand = LagHand{dialog};
            if (dialog) {
                std::string names;
                for (int32_t i = 0; i < dialog->m_laggingCount; ++i)
                    names += (i ? ", " : "") + dialog->m_lagging[i].name + " (" + std::to_string(dialog->m_lagging[i].lagMs) + " ms)";
                netLog(std::string("lag dialog: open, the clock ") + (GameTimer && GameTimer->running ? "runs" : "stands") +
                       "; lagging: " + names);
            }
        }
        if (!dialog || lagHand.answered || !dialog->m_dropButton)
            return;
        if (!lagHand.dropUsable && !dialog->m_dropButton->disabled) {
            lagHand.dropUsable = true;
            netLog("lag dialog: the drop button can be used after " + std::to_string(dialog->m_elapsedTicks) + " raw ticks");
        }
        CTextButton* button = options.lagAnswer == "wait"   ? dialog->m_waitButton
                              : !lagHand.dropUsable          ? nullptr
                              : options.lagAnswer == "drop" ? dialog->m_dropButton
                                                             : dialog->m_saveQuitButton;
        if (!button)
            return;
        lagHand.answered = true;
        // The save ends the game: a dialog that the lag opens again before the end is left alone.
        lagHand.done = options.lagAnswer == "savequit";
        netLog("lag dialog: " + options.lagAnswer + " pressed " + ClickInTheNextFrame(*button));
    };
    // The person's hand: the script's lines of this frame go in as the platform's input, which the
    // frame then reads as a window's would be; each line is logged as it goes.
    bool infoBoxAnswered = false;
    auto handInput = [&] {
        if (!HandsInput(options) || !GameSession || !GameSession->gameStarted)
            return;
        // The scenario's information box holds the clock until its button is pressed: the hand
        // presses it first, as a headless game's clock runs from the start.
        if (!infoBoxAnswered && WindowManager)
            for (auto* n = WindowManager->windows.children.head; n; n = n->next)
                if (auto* box = dynamic_cast<CScenarioInfoBox*>(n->value); box && box->button) {
                    infoBoxAnswered = true;
                    LogDebug("headless input: the scenario's information box pressed %s\n",
                             ClickInTheNextFrame(*box->button).c_str());
                    break;
                }
        if (gameDay() < options.inputDay)
            return;
        for (; inputLogged < options.input.size() &&
               options.input[inputLogged].frame + inputScript.Delay() <= inputFrame;
             ++inputLogged) {
            const plat::ScriptedInput& line = options.input[inputLogged];
            static const char* const kKinds[] = {"move", "down", "up",      "key",  "char",    "wheel",
                                                 "shot", "save", "hold", "release", "wait", "hoursave"};
            const size_t kind = static_cast<size_t>(line.kind);
            LogDebug("headless input, frame %llu of day %d: %s %d,%d button %d value %d %s\n",
                     static_cast<unsigned long long>(line.frame), gameDay(), kind < 12 ? kKinds[kind] : "?", line.x,
                     line.y, line.button, line.value, line.text.c_str());
        }
        inputScript.FeedFrame(inputFrame++);
        plat::Message msg;
        while (plat::PeekMessage(&msg, plat::kPeekRemove))
            if (msg.id != plat::kMsgQuit) {
                plat::TranslateMessage(msg);
                plat::DispatchMessage(msg);
            }
    };
    // The host's hand needs the window manager, which gives the dialog its input, and the draw list,
    // which gives the window manager the animation ticks that count the dialog's delay.
    const bool ownWindowManager = net && net->IsHost() && !options.lagAnswer.empty() && !WindowManager && summary.started;
    const bool ownDrawList = ownWindowManager && !DrawList;
    if (ownWindowManager) {
        // The dialog's buttons take their size from their font and skin.
        LoadStartupFonts();
        LoadButtonSkins();
        LoadWindowFrames(16);
        WindowManager = new CWindowManager();
        if (ownDrawList)
            DrawList = new CDrawList();
        DrawList->Insert(WindowManager, 1000, 0);
    }
    CStandingClock standing;
    CStandingClock waiting;
    // The host's frames that wait for a silent client take time between the clock step and the lag
    // watch, as a real frame's drawing does.
    if (net && net->IsHost() && options.lagFromDay >= 0) {
        PresentedStep = [&] {
            const bool waits = !net->ClockStandsForPlayers() && DirectPlaySession &&
                               DirectPlaySession->NextHourWaitsForClients() && gameDay() >= options.lagFromDay;
            if (waits)
                plat::AdvanceVirtualTime(waiting.Next());
            else
                waiting.Mark();
        };
        FramePresentedHook = [] {
            if (PresentedStep)
                PresentedStep();
        };
    }
    // The settings words hold from the game start on, as boxes the player keeps ticked: a new game's
    // start clears some of them, and on a client its start may come in more than one frame.
    auto frame = [&] {
        if (GameSession && GameSession->gameStarted)
            for (const auto& [offset, value] : options.settingWords)
                if (int32_t(ReadLE32(config.block + offset)) != value)
                    config.SetWord(offset, value);
        sendSpyRequests();
        sendDiplomaticOrders();
        sendTagChanges();
        // The host's timer moves only in a frame that posts an hour, so its raw ticks (which seed
        // the scripted events' chance) stand at the same count at each hour of every run however
        // long it waited for its clients.
        handPause();
        handLag();
        handInput();
        if (net && net->ClockStandsForPlayers()) {
            plat::AdvanceVirtualTime(standing.Next());
        } else {
            standing.Mark();
            if (!net || !net->HostHoldsHour())
                plat::AdvanceVirtualTime(kFrameMs);
        }
        RunGameFrame();
        ++summary.frames;
        if (options.afterFrame)
            options.afterFrame();
    };
    const bool monthly = options.monthlySaves && !options.saveName.empty();
    if (monthly) {
        MonthlySaveName = options.saveName;
        LastMonthlySave = -1;
        ObserverBeforeMonthlySaves = RouteObserver;
        RouteObserver = SaveAtMonthEnd;
    }
    if (!net) {
        while (summary.started && GameSession && GameTimer && GameTimer->date.TotalHours() < target &&
               summary.frames < maxFrames && !GameHasEnded())
            frame();
    } else {
        // The host's hours come over the network: a clock that stands still for the whole bound ends the run.
        auto lastHour = std::chrono::steady_clock::now();
        int32_t lastHours = GameTimer ? GameTimer->date.TotalHours() : 0;
        while (summary.started && GameSession && GameTimer && GameTimer->date.TotalHours() < target &&
               !GameHasEnded()) {
            if (!net->BeforeFrame()) {
                summary.netError = "the session was lost";
                break;
            }
            frame();
            net->AfterFrame();
            const auto now = std::chrono::steady_clock::now();
            if (GameTimer->date.TotalHours() != lastHours) {
                lastHours = GameTimer->date.TotalHours();
                lastHour = now;
            } else if (now - lastHour > std::chrono::milliseconds(options.net.timeoutMs)) {
                summary.netError = "no game hour came in time";
                break;
            } else {
                // Waiting: the client for the host's next hour, the host for its clients' pings.
                net->WaitBetweenFrames();
            }
        }
        if (!net->IsHost() && summary.netError.empty() && GameSession)
            net->Settle(frame);
    }
    if (monthly) {
        RouteObserver = ObserverBeforeMonthlySaves;
        ObserverBeforeMonthlySaves = nullptr;
    }
    FramePresentedHook = nullptr;
    PresentedStep = nullptr;
    // The session's end request deleted the game in a frame (the lag dialog's save and quit).
    summary.endedBySession = summary.started && !GameSession;
    summary.daysWallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - daysStart).count();
    if (GameTimer)
        summary.dateReached = GameTimer->date;
    if (GameHasEnded()) {
        summary.gameEnded = true;
        summary.endKind = TimeServer->GetEndKind();
        summary.winnerCountry = TimeServer->GetWinnerCountry();
        if (HumanCountry && HumanCountry != &observer) {
            summary.playerCountry = HumanCountry->GetIndex();
            summary.playerWon = IsGameEndWin(summary.endKind, summary.playerCountry);
        }
    }
    summary.countries = CountCountries();
    if (const CEventDatabase* store = GlobalData.eventDatabase) {
        summary.scriptedTaken = store->requestsTaken;
        summary.lastScriptedEvent = store->lastEvent;
        summary.lastScriptedCountry = store->lastCountry;
    }
    summary.provinces = CountOwnedProvinces();
    if (summary.started && GameSession && options.afterDays)
        options.afterDays(summary);
    // A game that never started is not saved: it would write an empty world.
    if (summary.started && GameSession && !options.saveName.empty()) {
        GameSession->SetGameFileName(options.saveName.c_str());
        GameSession->saveRequested = 1;
        summary.saved = GameSession->RunPendingFileRequest();
    }
    summary.eventsRouted = RoutedEventCount - routedBefore;
    if (net) {
        net->Finish();
        net.reset();
    }
    // The countries go with the session; the observer stands in until the end.
    HumanCountry = &observer;
    delete GameSession;
    GameSession = nullptr;
    // With its windows: a lag dialog the game's end left open.
    if (ownWindowManager)
        delete WindowManager;
    if (ownDrawList) {
        delete DrawList;
        DrawList = nullptr;
    }
    if (ownWindowManager) {
        FreeWindowFrames();
        FreeButtonSkins();
        FreeStartupFonts();
    }
    if (ownInputScreen) {
        delete WindowManager;
        WindowManager = nullptr;
        // The list does not own its drawables: the map's pictures go before it.
        ClearMapPictures();
        if (ownInputDrawList) {
            delete DrawList;
            DrawList = nullptr;
        }
        FreeGameScreenMarkers();
        FreeCursorImages();
        FreeWindowFrames();
        FreeButtonSkins();
        FreeStartupFonts();
    }
    Scheduler.DeleteAll();
    GlobalData.FreeUnitDatabase();
    if (ownTimer)
        DestroyGameTimer();
    DestroyWorldMap();
    if (ownMap) {
        delete WorldMap;
        WorldMap = nullptr;
    }
    UserConfig = previousConfig;
    ClockHooks.gameSpeed = previousSpeedHook;
    CGameMessageDisplay::ResetToDefaults();
    if (UserConfig)
        UserConfig->Changed();
    else
        ClearAutomationOptions();
    HumanCountry = previousHuman;
    std::copy(callerKinds.begin(), callerKinds.end(), std::begin(CountryControllerKind));
    std::copy(callerTags.begin(), callerTags.end(), std::begin(CountryTagRegistry));
    plat::UseVirtualTimers(false);
    summary.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return summary;
}
