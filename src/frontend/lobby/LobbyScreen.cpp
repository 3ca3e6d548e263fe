/*
 * Runs the online lobby page, where the player picks a channel, chats, and hosts or joins a game.
 * Slow network calls run on worker threads that hold clientLock; instead of touching widgets they
 * queue changes with Later, and HandleEvent and Draw carry these out through ApplyPending.
 * HandleEvent also drains the client's replies, which rebuild the player and game lists from the
 * lobby's tables. clientLock guards the client and is taken before the lobby's own mutex and
 * before pendingMutex. Hosting and joining both set up the network session first, then tell the
 * lobby, then switch to page 7 or 6.
 */
#include "frontend/lobby/LobbyScreen.h"

#include <chrono>
#include <cstdio>
#include <cstring>

#include "core/Format.h"
#include "core/StartupSettings.h"
#include "core/TextDB.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "frontend/ConnectionScreens.h"
#include "frontend/FrontEnd.h"
#include "frontend/UserConfig.h"
#include "graphics/BitmapFont.h"
#include "graphics/Screen.h"
#include "net/DirectPlaySession.h"
#include "net/lobby/ClientLobby.h"
#include "net/lobby/GameSecret.h"
#include "platform/Process.h"
#include "scenario/GameVersion.h"
#include "ui/Button.h"
#include "ui/InputState.h"
#include "ui/ListBox.h"
#include "ui/MessageBox.h"
#include "ui/WindowManager.h"
#include "ui/input/DropDown.h"
#include "ui/input/EditBox.h"
#include "ui/input/PasswordBox.h"

namespace {
constexpr const char* kListFont = "eurostilecond14.bmp";
constexpr const char* kHeadlineFont = "eurostilecond20bold.bmp";
constexpr uint32_t kThreadWaitMs = 3000;
constexpr uint32_t kStatusPauseMs = 800;
// The search for a host pauses 100 ms after each failed try, so 101 tries wait up to 10.1 seconds,
// plus the time the enumerations take.
constexpr int32_t kSearchTries = 101;
constexpr uint32_t kSearchPauseMs = 100;
constexpr int32_t kNameWidth = 150;

// A key without a text comes back as itself, so callers get a string to show in every case and
// need no null check.
std::string Text(const char* key)
{
    const char* t = TextDB.GetText(key);
    return t ? t : key;
}

std::string PlayerName()
{
    if (!UserConfig)
        return {};
    // The name is read straight from the settings block. strnlen stops at the field's size, so a
    // field without a terminator is not read past its end.
    const char* at = reinterpret_cast<const char*>(UserConfig->GetBlock() + kUserConfigNameOffset);
    return std::string(at, strnlen(at, size_t(kUserConfigNameSize)));
}

int32_t FontHeight()
{
    // The list heights are multiples of this value; the fallback of 14 keeps them above zero when
    // the font is missing or reports no height. The player list is then 27 * 14 + 1 = 379 pixels
    // high.
    CBitmapFont* f = CFontRegistry::GetFont(kListFont);
    return f && f->line_height > 0 ? f->line_height : 14;
}

/** A box of the page; without a window manager to hold boxes the last one is kept alone. */
void OpenBox(const std::string& caption, const std::string& text, int32_t time)
{
    if (!WindowManager)
        delete OpenMessageBox;
    new CMessageBox(caption.c_str(), text.c_str(), time);
}

/** The name cut where it reaches 150 pixels, "..." in place of the rest. */
std::string CutName(const std::string& name)
{
    CBitmapFont* f = CFontRegistry::GetFont(kListFont);
    if (!f)
        return name;
    // Measures ever longer beginnings of the name and stops at the first that reaches the limit.
    // If 20 characters measure 148 pixels and 21 measure 150, the first 20 are kept and the dots
    // follow. A name that stays below the limit comes back whole.
    for (size_t n = 1; n <= name.size(); ++n)
        if (f->GetTextWidth(name.substr(0, n).c_str()) >= kNameWidth)
            return name.substr(0, n - 1) + "...";
    return name;
}
}  // namespace

std::string CLobbyScreen::InfoText(const std::string& version, const std::string& password)
{
    // The text that describes a game to the channel: version "1.2" and password part "ab" give
    // "N:1.2 P:ab". VersionPart, PasswordPart and CarriesPassword take it apart again and rely on
    // these two marks, so change all four together.
    return "N:" + version + " P:" + password;
}

std::string CLobbyScreen::VersionPart(const std::string& info)
{
    if (info.size() <= 2)
        return {};
    size_t from = info.compare(0, 2, "N:") == 0 ? 2 : 0;
    size_t p = info.find("P:", from);
    if (p == std::string::npos)
        return info.substr(from);
    // Drops the one blank that InfoText puts before "P:". In "N:1.2 P:ab" the version starts at 2
    // and "P:" stands at 6 with a blank at 5, so characters 2 to 4, "1.2", are returned.
    size_t end = p > from && info[p - 1] == ' ' ? p - 1 : p;
    return info.substr(from, end - from);
}

std::string CLobbyScreen::PasswordPart(const std::string& info)
{
    size_t from = info.compare(0, 2, "N:") == 0 ? 2 : 0;
    size_t p = info.find("P:", from);
    // Everything after the mark counts, blanks included. An info text without "P:" and one that
    // ends with it both give an empty string.
    return p == std::string::npos ? std::string() : info.substr(p + 2);
}

bool CLobbyScreen::CarriesPassword(const std::string& info)
{
    size_t p = info.find("P:");
    // A game without a password still carries the mark, so finding it is not enough. "N:1.2 P:"
    // has the mark at 6 and a length of 8, and 6 + 2 < 8 is false; one more character makes it
    // true.
    return p != std::string::npos && p + 2 < info.size();
}

CLobbyScreen::CLobbyScreen(const char* backgroundName) : CFrontEndScreen(backgroundName)
{
    lobbyHost = LobbyServerHost;
    lobbyPort = uint16_t(LobbyServerPort == 0 ? 3943 : LobbyServerPort);
    noChannelText = Text("KN_NO_CHANNEL");
    gameIdentifier = Text("KN_GAME_NAME");
    versionText = GameVersion.versionText;
    CFontRegistry::GetFont(kHeadlineFont);
    if (GameTimer)
        GameTimer->running = false;
    RenewNetworkSession();

    const int32_t x0 = OriginX(), y0 = OriginY(), h = FontHeight();
    hostButton = MakeFrontEndButton("FETCPIPXBTN_HOST", 0);
    hostButton->SetPosition(x0 + 800, y0 + 596);
    joinButton = MakeFrontEndButton("FETCPIPXBTN_JOIN", 14);
    joinButton->SetPosition(x0 + 800, y0 + 636);
    backButton = MakeFrontEndButton("FEBTN_BACK", 0);
    backButton->SetPosition(x0 + 800, y0 + 676);
    hostButton->Disable();
    joinButton->Disable();
    playerList = NewList(170, 27 * h + 1, x0 + 548, y0 + 210, 0xFFFF, 0);
    chatList = NewList(400, 30 * h + 1, x0 + 80, y0 + 176, 0, 30);
    gameList = NewList(160, 6 * h, x0 + 788, y0 + 152, 0xFFFF, 0);
    gameInfoList = NewList(204, 17 * h + 1, x0 + 788, y0 + 356, 0xFFFF, 0);
    chatField = new CEditBox(440, 150, 440, 120, CFontRegistry::GetFont(kListFont), CScreen::backBuffer, "");
    chatField->SetColorCode("%777");
    chatField->SetPosition(x0 + 64, y0 + 668);
    channelDropDown = new CDropDown(200, 300, 1);
    channelDropDown->SetPosition(x0 + 536, y0 + 132);

    // Counted before the thread starts, so nobody sees zero while it is getting under way. The
    // thread takes the count back when it ends; if it cannot start, the failure branch does so
    // instead.
    busyThreads += 1;
    if (!connectThread.Start([this] {
            Connect();
            busyThreads -= 1;
        })) {
        busyThreads -= 1;
        AddChatLine(Text("KN_NOT_CREATE_CONNECT_THREAD"), RgbToPixel16(255, 255, 255));
    }
}

CLobbyScreen::~CLobbyScreen()
{
    // The threads end with their network calls: the client's socket is shut for them.
    stopping = true;
    connecting = false;
    {
        // stopping is already set, and Later tests it under this same mutex. Once the queue is
        // cleared, nothing can be added to it by a thread that is still finishing.
        plat::MutexLock lock(pendingMutex);
        pending.clear();
    }
    // The thread bodies use members of this object, so they are joined before anything is deleted.
    // connectThread goes first because it is the one that starts statusThread.
    connectThread.Join();
    statusThread.Join();
    channelThread.Join();
    delete passwordBox;
    delete hostButton;
    delete joinButton;
    delete backButton;
    delete playerList;
    delete chatList;
    delete gameList;
    delete gameInfoList;
    delete chatField;
    delete channelDropDown;
    std::lock_guard<plat::RecursiveMutex> lock(clientLock);
    client.reset();
}

CListBox* CLobbyScreen::NewList(int32_t width, int32_t height, int32_t x, int32_t y, uint16_t colour, int32_t log)
{
    // The caller owns the new list. Refreshes delete the old list and build another here rather
    // than emptying it, so font, target and place are set again each time.
    auto* list = new CListBox(width, height, 0, log);
    list->font = CFontRegistry::GetFont(kListFont);
    list->text_colour = colour;
    list->alternate = 0;
    list->SetTarget(CScreen::backBuffer);
    list->SetPosition(x, y);
    return list;
}

// Hands a change of the page from a worker thread to the thread that calls HandleEvent and Draw.
// The change runs after the caller has moved on, so it must capture its data by value; during
// shut-down it is dropped.
void CLobbyScreen::Later(std::function<void()> change)
{
    plat::MutexLock lock(pendingMutex);
    if (!stopping)
        pending.push_back(std::move(change));
}

void CLobbyScreen::ApplyPending()
{
    std::vector<std::function<void()>> now;
    {
        plat::MutexLock lock(pendingMutex);
        // The queue is swapped out under the mutex and run without it. ChangeChannel calls Later
        // while it holds clientLock, and some queued changes take clientLock; running them under
        // pendingMutex would take the two locks in opposite orders and could deadlock. A change
        // queued meanwhile waits for the next call.
        now.swap(pending);
    }
    for (auto& change : now)
        change();
}

bool CLobbyScreen::WaitForThreads(uint32_t ms)
{
    // Polls every 5 ms until no worker is counted or the time is up. The steady clock keeps the
    // wait right when the system time is changed. False means that a thread was still busy at the
    // end.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (busyThreads.load() > 0 && std::chrono::steady_clock::now() < until)
        plat::SleepMs(5);
    return busyThreads.load() == 0;
}

void CLobbyScreen::AddChatLine(const std::string& text, uint16_t colour)
{
    if (chatList)
        chatList->AddLogTextColored(text.c_str(), colour);
}

void CLobbyScreen::ShowBox(const char* key, int32_t time)
{
    OpenBox(Text("KN_NAME"), Text(key), time);
}

void CLobbyScreen::Connect()
{
    // Set before the status thread starts, because StatusLoop runs only while it is true and would
    // otherwise end at once.
    connecting = true;
    busyThreads += 1;
    if (!statusThread.Start([this] {
            StatusLoop();
            busyThreads -= 1;
        })) {
        busyThreads -= 1;
        Later([this] { AddChatLine(Text("KN_NOT_CREATE_STATUS_THREAD"), RgbToPixel16(255, 255, 255)); });
    }
    std::vector<std::string> names;
    {
        // Held during the whole network call. HandleEvent only tries this lock, so it skips the
        // client's replies in the meantime instead of waiting for the server.
        std::lock_guard<plat::RecursiveMutex> lock(clientLock);
        if (!client) {
            lobby::CKNRegistry::Process().Init({});
            client = std::make_unique<lobby::ClientLobby>(lobby::kMaxMessageLength);
        }
        if (client->GetChannelList(lobbyHost, lobbyPort, gameIdentifier) == 0)
            names = client->GetChannelNames();
    }
    // Ends StatusLoop, which looks at this flag every 20 ms during its pause, so the count of
    // tries stops soon after the answer.
    connecting = false;
    Later([this, names] {
        // The drop-down shows its entries in capitals: a row's id leads back to the channel's name.
        channelNames = names;
        // Id 0 is the entry for no channel, and channel i gets id i + 1. HandleEvent turns it
        // back: id 3 means channelNames[2]. Both places must keep the same shift.
        channelDropDown->AddEntry(noChannelText.c_str(), 0, true);
        for (size_t i = 0; i < names.size(); ++i)
            channelDropDown->AddEntry(names[i].c_str(), uint32_t(i + 1), true);
        // No channel at all is as good as no name server.
        if (names.empty()) {
            ShowBox("KN_NO_NAME_SERVER");
            return;
        }
        ShowBox("KN_CHOOSE_CHANNEL", 2);
        AddChatLine(Text("KN_CHOOSE_CHANNEL"), RgbToPixel16(255, 255, 255));
    });
}

void CLobbyScreen::StatusLoop()
{
    // Adds a numbered line to the chat about every 800 ms while Connect waits. It counts the lines
    // shown and not real requests, since Connect asks for the list once.
    for (int32_t count = 1; connecting && !stopping; ++count) {
        char line[1024];
        FormatText(line, sizeof line, "%s try:%d", Text("KN_GETTING_CHANNEL_LIST").c_str(), count);
        std::string copy = line;
        Later([this, copy] { AddChatLine(copy, RgbToPixel16(255, 255, 255)); });
        // The pause is cut into 40 steps of 20 ms so that the thread notices the end of the
        // connection, or of the page, without sleeping out the full 800 ms.
        for (uint32_t waited = 0; waited < kStatusPauseMs && connecting && !stopping; waited += 20)
            plat::SleepMs(20);
    }
}

void CLobbyScreen::ChooseChannel(const char* chosen)
{
    // Null, or a text that shares its first five characters with noChannelText, means leaving the
    // channel and goes to the branch at the end.
    if (chosen && std::strncmp(chosen, noChannelText.c_str(), 5) != 0) {
        requestedChannel = chosen;
        const bool busy = busyThreads.load() > 0;
        // The channel joined, or the one being joined, is picked again: nothing to do.
        channelWaiting = false;
        // changingTo counts only while a thread is busy, since it keeps its value after the change
        // has ended.
        if (requestedChannel == joinedChannel || (busy && requestedChannel == changingTo))
            return;
        // A change under way (or the channel list's threads winding down) finishes first.
        channelWaiting = busy;
        if (channelWaiting)
            return;
        // The previous run has finished its work by now, but its thread object must be joined
        // before it can be started again.
        channelThread.Join();
        // The thread gets its own copy of the name, because a later pick may overwrite
        // requestedChannel while it runs.
        std::string name = requestedChannel;
        changingTo = name;
        busyThreads += 1;
        if (!channelThread.Start([this, name] {
                ChangeChannel(name);
                busyThreads -= 1;
            }))
            busyThreads -= 1;
        return;
    }
    channelWaiting = false;
    joinedChannel = noChannelText;
    hostButton->Disable();
    {
        std::lock_guard<plat::RecursiveMutex> lock(clientLock);
        client.reset();
    }
    delete playerList;
    // Must be null and not dangling: Draw and HandleEvent test it, and RefreshPlayerList deletes
    // whatever it points to before it builds the next list.
    playerList = nullptr;
}

// Runs on channelThread. The old client is dropped first, then a new one joins the channel, starts
// its threads, waits for its identity and logs in, in that order. Every failure drops the new
// client and queues a message box.
void CLobbyScreen::ChangeChannel(const std::string& name)
{
    Later([this] {
        selectedGameId = -1;
        AddChatLine(Text("KN_CHANGING_CHANNEL"), RgbToPixel16(255, 255, 255));
        joinButton->Disable();
    });
    // Stays locked until the method returns, so no other thread meets a client that is half set
    // up. The queued refreshes at the end need this lock too and wait for the return if they run
    // early.
    std::lock_guard<plat::RecursiveMutex> lock(clientLock);
    client.reset();
    lobby::CKNRegistry::Process().Init({});
    client = std::make_unique<lobby::ClientLobby>(lobby::kMaxMessageLength);
    int result = client->JoinChannel(lobbyHost, lobbyPort, gameIdentifier, name);
    if (result != 0) {
        const char* key = result == 1   ? "KN_NO_NAME_SERVER"
                          : result == 2 ? "KN_SERVER_TIMED_OUT"
                          : result == 3 ? "KN_CONNECTION_BROKE"
                          : result == 4 ? "KN_GAME_NOT_FOUND"
                          : result == 5 ? "KN_CHANNEL_NOT_FOUND"
                                        : "KN_NO_CONNECTION";
        client.reset();
        Later([this, key] { ShowBox(key); });
        return;
    }
    Later([this, name] {
        joinedChannel = name;
        AddChatLine(Text("KN_GAME_CHANNEL_FOUND"), RgbToPixel16(255, 255, 255));
    });
    if (!client->StartThreads()) {
        client.reset();
        Later([this] { ShowBox("KN_ERROR_RPC_THREAD"); });
        return;
    }
    // A service that never names the connection leaves it unusable: drop it after the wait.
    if (!client->WaitForIdentity()) {
        client.reset();
        Later([this] { ShowBox("KN_SERVER_TIMED_OUT"); });
        return;
    }
    client->Login(PlayerName());
    client->SendChat(Text("KN_PLAYER_LOGGED_IN_TO_CHANNEL"));
    // Hosting opens up only here, after the login, because StartHosting builds the game's name
    // from the client's user name.
    Later([this] {
        hostButton->Enable();
        RefreshGameList();
        RefreshPlayerList();
    });
}

// Works through the given reply and then through the client's queue until a code of -1 says it is
// empty. HandleEvent calls it with clientLock held. It returns -1 when the client is gone, which
// tells the caller not to ask it for chat, and 0 otherwise.
int32_t CLobbyScreen::ProcessReplies(int32_t code, int32_t value)
{
    const uint16_t white = RgbToPixel16(255, 255, 255);
    while (code != -1) {
        switch (code) {
        case 1:
            if (value == 0) {
                RefreshGameList();
                RefreshPlayerList();
            } else if (value == 1) {
                ShowBox("KN_GAME_EXISTS");
            } else if (value == 2) {
                ShowBox("KN_GAME_LIMIT_REACHED");
                AddChatLine("the game limit at the server has been reached", white);
            }
            break;
        case 3:
            if (value == 0)
                RefreshPlayerList();
            else if (value == 2)
                ShowBox("KN_GAME_FULL");
            else if (value == 3)
                ShowBox("KN_GAME_JOINED_FAILED_NOT_EXIST");
            break;
        case 5:
            if (value == 3 || value == 4)
                AddChatLine(Text("KN_GAME_JOINED_FAILED_NOT_EXIST"), white);
            else if (value == 5)
                AddChatLine(Text("KN_GAME_LEAVE_HOST"), white);
            break;
        case 7:
        case 13:
            if (value == 0) {
                RefreshGameList();
                RefreshPlayerList();
            } else if (code == 13 && value == 12) {
                ShowBox("KN_USER_EXISTS_CHANNEL");
                // The client is dropped in the middle of the loop, so the method must leave here;
                // going on would call PopReply on a null pointer.
                client.reset();
                hostButton->Disable();
                return -1;
            }
            break;
        case 11:
            if (value == 3)
                OpenBox(Text("KN_NAME"), "launch failed the game does not exist.", 4);
            break;
        case 19:
        case 20: RefreshPlayerList(); break;
        case 21:
            if (value == 10)
                AddChatLine(Text("KN_RPC_UPDATE_MESSAGE_GAME_LAUNCH") + client->LaunchAddress(), white);
            else if (value == 11)
                AddChatLine(Text("KN_RPC_UPDATE_MESSAGE_GAME_FORCE_LEAVE"), white);
            break;
        default: break;
        }
        if (!client)
            return -1;
        auto next = client->PopReply();
        code = next.first;
        value = next.second;
    }
    return 0;
}

void CLobbyScreen::RefreshPlayerList()
{
    std::lock_guard<plat::RecursiveMutex> lock(clientLock);
    if (!client)
        return;
    // Reached only with a client; without one the old list stays on the page. Deleting is fine
    // after ChooseChannel has set the pointer to null.
    delete playerList;
    const int32_t h = FontHeight();
    playerList = NewList(170, 27 * h + 1, OriginX() + 548, OriginY() + 210, 0xFFFF, 0);
    const std::string me = client->UserName();
    // Held while the table is walked, so that the client's threads cannot change it under the
    // loop. It is taken after clientLock, as everywhere on this page.
    plat::MutexLock copy(client->Lobby().mutex);
    for (const auto& [id, user] : client->Lobby().Users()) {
        // The player's own name is tested first, so the own row stays gold even inside a game.
        // Others are grey when they are in a game and white when free.
        uint16_t colour = user->name == me      ? RgbToPixel16(255, 189, 0)
                          : user->gameId != 0 ? RgbToPixel16(128, 128, 128)
                                              : RgbToPixel16(255, 255, 255);
        auto* row = new CTextListItem(CFontRegistry::GetFont(kListFont), user->name.c_str(), 170, colour, false, true);
        row->target = CScreen::backBuffer;
        playerList->AddTail(row);
    }
    playerList->SetFirstVisibleItem(nullptr);  // shown from the first frame, not the first event
}

size_t CLobbyScreen::ListedGameCount()
{
    std::lock_guard<plat::RecursiveMutex> lock(clientLock);
    return gameRows.size();
}

void CLobbyScreen::RefreshGameList()
{
    std::lock_guard<plat::RecursiveMutex> lock(clientLock);
    if (!client)
        return;
    delete gameList;
    delete gameInfoList;
    const int32_t h = FontHeight();
    gameList = NewList(160, 6 * h, OriginX() + 788, OriginY() + 152, 0xFFFF, 0);
    gameInfoList = NewList(204, 17 * h + 1, OriginX() + 788, OriginY() + 356, 0xFFFF, 0);
    joinButton->Disable();
    // The rows hold pointers into the list just deleted, and HandleEvent compares them with the
    // selected row, so list and rows must be renewed together.
    gameRows.clear();
    bool keep = false;
    plat::MutexLock copy(client->Lobby().mutex);
    for (const auto& [id, game] : client->Lobby().Games()) {
        auto* row = new CTextListItem(CFontRegistry::GetFont(kListFont), CutName(game.name).c_str(), 160,
                                      RgbToPixel16(255, 255, 255), false, false);
        row->target = CScreen::backBuffer;
        gameList->AddTail(row);
        // The id finds the selection again after a refresh. The full name is kept because the row
        // may show a cut one, and the lookups in the lobby compare full names.
        gameRows.push_back({row, int32_t(id), game.name});
        if (int32_t(id) == selectedGameId) {
            gameList->SetSelected(row);
            keep = true;
        }
    }
    // The selected game has left the table. With -1, the checks before joining give up early. The
    // join button is off after every refresh until a row is clicked, even if the selection was
    // found again.
    if (!keep)
        selectedGameId = -1;
    gameList->SetFirstVisibleItem(nullptr);
}

void CLobbyScreen::ShowGameInfo()
{
    // The old panel goes before the client is looked at, so the page shows an empty panel, not
    // another game's data, when the client or the game is gone.
    delete gameInfoList;
    gameInfoList = NewList(204, 17 * FontHeight() + 1, OriginX() + 788, OriginY() + 356, 0xFFFF, 0);
    std::lock_guard<plat::RecursiveMutex> lock(clientLock);
    if (!client)
        return;
    plat::MutexLock copy(client->Lobby().mutex);
    const uint16_t white = RgbToPixel16(255, 255, 255);
    for (const auto& [id, game] : client->Lobby().Games()) {
        if (game.name != selectedName)
            continue;
        // StartJoining connects to this address, so a click on a game does more than fill the
        // panel: it also chooses the host.
        selectedHostAddress = game.host.address;
        gameInfoList->AddWrappedTextColored((Text("KN_VERSION") + VersionPart(game.info)).c_str(), white);
        gameInfoList->AddWrappedTextColored((Text("KN_GAME_INFO_HOSTED_BY") + game.host.name).c_str(), white);
        gameInfoList->AddWrappedTextColored(Text("KN_GAME_INFO_PLAYERS").c_str(), white);
        for (const lobby::CLobbyUser* p : game.players)
            gameInfoList->AddWrappedTextColored(p->name.c_str(), white);
        break;
    }
}

void CLobbyScreen::SendChatLine()
{
    std::lock_guard<plat::RecursiveMutex> lock(clientLock);
    if (client && client->ChannelJoined() && joinedChannel != noChannelText && !joinedChannel.empty()) {
        // An empty line is neither sent nor answered with a box. The box below appears only when
        // no channel is joined.
        if (chatField->GetLength() == 0)
            return;
        client->SendChat(chatField->GetText());
        chatField->Clear();
        return;
    }
    chatField->Clear();
    ShowBox("KN_CHOOSE_CHANNEL");
}

// Decides what the join button does: true opens the password box first, false goes straight to
// StartJoining.
bool CLobbyScreen::SelectedGameNeedsPassword()
{
    std::lock_guard<plat::RecursiveMutex> lock(clientLock);
    if (!client || selectedGameId == -1)
        return false;
    plat::MutexLock copy(client->Lobby().mutex);
    for (const auto& [id, game] : client->Lobby().Games())
        if (game.name == selectedName && CarriesPassword(game.info))
            return true;
    return false;
}

std::string CLobbyScreen::SelectedGameSeal()
{
    std::lock_guard<plat::RecursiveMutex> lock(clientLock);
    if (!client || selectedGameId == -1)
        return {};
    plat::MutexLock copy(client->Lobby().mutex);
    for (const auto& [id, game] : client->Lobby().Games())
        if (game.name == selectedName)
            return PasswordPart(game.info);
    return {};
}

bool CLobbyScreen::CheckSelectedGame()
{
    std::lock_guard<plat::RecursiveMutex> lock(clientLock);
    if (!client || selectedGameId == -1)
        return false;
    // Stays null when the game is no longer in the table; the method then returns false without a
    // box.
    const char* box = nullptr;
    {
        plat::MutexLock copy(client->Lobby().mutex);
        for (const auto& [id, game] : client->Lobby().Games()) {
            if (game.name != selectedName)
                continue;
            // The password alone differs only when the version is the same.
            if (VersionPart(game.info) != versionText)
                box = "KN_WRONG_VERSION";
            else if (!lobby::PasswordMatches(PasswordPart(game.info), gamePassword))
                box = "KN_WRONG_PASSWORD";
            else
                return true;
            break;
        }
    }
    // Shown after the lobby's mutex has been released, so the table is not locked while the box is
    // built.
    if (box)
        ShowBox(box);
    return false;
}

void CLobbyScreen::StartHosting()
{
    std::lock_guard<plat::RecursiveMutex> lock(clientLock);
    if (!client)
        return;
    const std::string name = client->UserName();
    // The channel sees a salted hash of the password, never the password; the session asks joiners
    // to prove that hash.
    const std::string sealed = lobby::SealPassword(gamePassword);
    const std::vector<uint8_t> joinKey = lobby::JoinKey(sealed, gamePassword);
    if (!gamePassword.empty() && joinKey.empty())
        return;  // no hash: a game with a password nobody could join
    // The session must be open before the channel hears of the game, or players could pick one
    // that nobody serves yet. When it fails, a fresh session replaces it and the page stays.
    if (!DirectPlaySession || !DirectPlaySession->HostSession(name.c_str(), joinKey)) {
        RenewNetworkSession();
        return;
    }
    DirectPlaySession->ResetPlayers();
    if (UserConfig) {
        UserConfig->SetNetworkAddress("localhost");
        UserConfig->SetPlayerName(name.c_str());
    }
    nextScreen = 7;
    const std::string info = InfoText(versionText, sealed);
    const std::string gameName = name + Text("KN_HOST_GAME_NAME");
    client->HostGame(gameName, info, 32, info);
    client->SendChat(Text("KN_GAME_STARTED_WITH_NAME") + gameName);
    if (FrontEnd)
        FrontEnd->SwitchScreenWithArgument(7, this);
}

void CLobbyScreen::StartJoining()
{
    // A wrong version or password ends the attempt here, before the settings are changed and the
    // search holds up the page.
    if (!CheckSelectedGame())
        return;
    const std::string address = selectedHostAddress;
    // The settings hold 31 characters: a longer address is not cut into another one.
    if (address.size() > kMaxAddress || address.empty()) {
        OpenBox(Text("FETCP_FAIL"), Text("KN_NO_CONNECTION"), 4);
        return;
    }
    if (UserConfig) {
        UserConfig->SetNetworkAddress(address.c_str());
        UserConfig->Save();
    }
    RenewNetworkSession(address.c_str());
    if (!DirectPlaySession)
        return;
    for (int32_t tries = 0; tries < kSearchTries; ++tries) {
        // Reset before each try, so that the count tested below belongs to this enumeration alone.
        DirectPlaySession->sessionsFound = 0;
        DirectPlaySession->EnumerateSessions();
        if (DirectPlaySession->sessionsFound > 0)
            break;
        plat::SleepMs(kSearchPauseMs);
    }
    if (DirectPlaySession->sessionsFound <= 0) {
        DirectPlaySession->CloseSession();
        char text[1024];
        const std::string format = Text("FETCP_FAILTEXT");
        // A negative result means the text could not be formatted; the box then shows the raw text
        // without the address filled in.
        if (FormatText(text, sizeof text, format.c_str(), address.c_str()) < 0)
            FormatText(text, sizeof text, "%s", format.c_str());
        OpenBox(Text("FETCP_FAIL"), text, 4);
        return;
    }
    // The key is made from the seal in the game's info text and the typed password, the
    // counterpart of the key StartHosting gives to the session. Only a refusal is reported as a
    // wrong password; other failures close the session without a box.
    if (DirectPlaySession->JoinSession(PlayerName().c_str(), 0, lobby::JoinKey(SelectedGameSeal(), gamePassword)) != 0) {
        if (DirectPlaySession->lastJoin == plat::NetJoinResult::Refused)
            ShowBox("KN_WRONG_PASSWORD");
        DirectPlaySession->CloseSession();
        return;
    }
    nextScreen = 6;
    {
        std::lock_guard<plat::RecursiveMutex> lock(clientLock);
        // Checked again because the search may have taken seconds and the game may have changed or
        // gone. CheckSelectedGame locks clientLock a second time on this thread, which the
        // recursive mutex allows. It also rules out an id of -1 before the cast.
        if (client && CheckSelectedGame())
            client->JoinGame(uint32_t(selectedGameId));
    }
    if (FrontEnd)
        FrontEnd->SwitchScreenWithArgument(6, this);
}

int32_t CLobbyScreen::HandleEvent(CKVEvent* event)
{
    ApplyPending();
    // Takes up the channel picked while a thread was busy. The name is copied first because
    // ChooseChannel assigns to requestedChannel itself.
    if (channelWaiting && busyThreads.load() == 0) {
        channelWaiting = false;
        const std::string name = requestedChannel;
        ChooseChannel(name.c_str());
    }
    plat::SleepMs(1);
    // The replies and the last chat line; skipped while a thread holds the client.
    if (clientLock.TryLock()) {
        if (client) {
            auto first = client->PopReply();
            // Replies are worked off completely, chat one line per call. The client is tested
            // again because a reply may have dropped it.
            if (ProcessReplies(first.first, first.second) != -1 && client) {
                std::string line;
                if (client->TakeChatLine(line))
                    AddChatLine(line, RgbToPixel16(208, 232, 248));
            }
        }
        clientLock.Unlock();
    }
    if (passwordBox) {
        const int32_t answer = passwordBox->HandleEvent(event);
        if (answer == 1) {
            // The text is copied before the box is deleted. hosting remembers which button opened
            // the box and so what the password is for.
            gamePassword = passwordBox->GetText();
            delete passwordBox;
            passwordBox = nullptr;
            if (hosting)
                StartHosting();
            else
                StartJoining();
            return 0;
        }
        if (answer != 0)
            return answer;
    }
    const uint16_t type = event ? event->GetType() : 0;
    if (type == _CKVEVT_GAME_STARTED_) {
        std::lock_guard<plat::RecursiveMutex> lock(clientLock);
        if (client) {
            // The launch is reported before the client is dropped, since nothing can be sent
            // afterwards.
            client->LaunchGame();
            client.reset();
        }
        return 1;
    }
    if (const int32_t ignored = CFrontEndScreen::HandleEvent(event))
        return ignored;
    // Enter, code 13, sends the line and returns before the chat field further down gets the key.
    if (type == _CKVEVT_KEYUP_ && ui::EventCode(event) == 13) {
        SendChatLine();
        return 3;
    }
    if (hostButton->HandleEvent(event) && hostButton->clicked) {
        std::lock_guard<plat::RecursiveMutex> lock(clientLock);
        if (client) {
            hosting = true;
            passwordBox = new CPasswordBox();
        }
        return 3;
    }
    if (joinButton->HandleEvent(event) && joinButton->clicked) {
        if (SelectedGameNeedsPassword()) {
            hosting = false;
            passwordBox = new CPasswordBox();
        } else {
            StartJoining();
        }
        return 3;
    }
    if (backButton->HandleEvent(event) && backButton->clicked) {
        {
            std::lock_guard<plat::RecursiveMutex> lock(clientLock);
            if (client)
                client->SendChat(Text("KN_USER_LEFT_CHANNEL"));
        }
        connecting = false;
        goForward = 0;
        return 1;
    }
    if (playerList)
        playerList->HandleEvent(event);
    chatList->HandleEvent(event);
    if (gameInfoList && selectedGameId != -1)
        gameInfoList->HandleEvent(event);
    // Only the release of the mouse button selects a game; other events the list answers fall
    // through to the chat field and the drop-down.
    if (const int32_t answer = gameList->HandleEvent(event); answer && type == _CKVEVT_MOUSELBUP_) {
        selectedGameId = -1;
        for (const GameRow& r : gameRows)
            if (r.row == gameList->selected) {
                selectedGameId = r.gameId;
                selectedName = r.fullName;
            }
        if (selectedGameId == -1)
            return 3;
        // Needs selectedName from the loop above, because it looks the game up by that name.
        ShowGameInfo();
        joinButton->Enable();
        return answer;
    }
    if (const int32_t answer = chatField->HandleEvent(event))
        return answer;
    // Only a row picked in the drop-down changes the channel, not the click that opens it.
    const int64_t before = channelDropDown->GetSelectedId();
    const int32_t answer = channelDropDown->HandleEvent(event);
    if (answer == 0)
        return 0;
    const int64_t picked = channelDropDown->GetSelectedId();
    // Id 0, or an id beyond the known channels, is passed on as the no-channel text. With four
    // channels, id 4 gives channelNames[3] and id 5 gives no channel.
    if (type == _CKVEVT_MOUSELBUP_ && picked != before && picked >= 0)
        ChooseChannel(picked >= 1 && size_t(picked) <= channelNames.size() ? channelNames[size_t(picked - 1)].c_str()
                                                                           : noChannelText.c_str());
    return 3;
}

int32_t CLobbyScreen::Draw(int32_t argument)
{
    // Also done here, so that results from the threads reach the page even when no event comes in.
    ApplyPending();
    CFrontEndScreen::Draw(argument);
    if (playerList)
        playerList->Draw(0);
    chatList->Draw(0);
    gameList->Draw(0);
    if (gameInfoList)
        gameInfoList->Draw(0);
    chatField->Draw(0);
    channelDropDown->Draw(0);
    const int32_t x0 = OriginX(), y0 = OriginY();
    if (CBitmapFont* f = CFontRegistry::GetFont(kHeadlineFont)) {
        const uint16_t colour = RgbToPixel16(224, 208, 152);
        f->DrawTextCentered(Text("KELVONET_CHAT_HEADLINE").c_str(), x0 + 260, y0 + 132, CScreen::backBuffer, colour);
        // This headline stands at y 192, below the drop-down at y 132, so it is left out while the
        // opened list needs that space.
        if (channelDropDown->IsCollapsed())
            f->DrawTextCentered(Text("KELVONET_PLAYER_LIST_HEADLINE").c_str(), x0 + 632, y0 + 192, CScreen::backBuffer,
                                colour);
        f->DrawTextCentered(Text("KELVONET_CURRENT_GAMES_HEADLINE").c_str(), x0 + 876, y0 + 132, CScreen::backBuffer,
                            colour);
        f->DrawTextCentered(Text("KELVONET_GAME_INFO").c_str(), x0 + 876, y0 + 336, CScreen::backBuffer, colour);
    }
    for (CButton* b : {hostButton, joinButton, backButton}) {
        DrawShadow(kBigButtonShadow, b->x, b->y);
        b->SetTarget(CScreen::backBuffer);
        b->Draw(0);
    }
    // Drawn last, so that the password box lies on top of the lists and buttons.
    if (passwordBox)
        passwordBox->Draw(0);
    return 0;
}
