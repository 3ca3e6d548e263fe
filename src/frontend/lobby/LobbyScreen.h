// The lobby page: the channels of the lobby service, their chat, players and games, and hosting or
// joining a game there, which hands over to the network set-up pages. The page's own threads (the
// channel list, its status lines, a channel change) never touch a widget: they hand each change to
// the main thread, which applies it at its next event or frame.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontend/FrontEndScreen.h"
#include "platform/Thread.h"

namespace lobby {
class ClientLobby;
}
class CButton;
class CDropDown;
class CEditBox;
class CListBox;
class CListItem;
class CPasswordBox;

class CLobbyScreen : public CFrontEndScreen {
public:
    explicit CLobbyScreen(const char* background);
    ~CLobbyScreen() override;
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    int32_t GetScreenNumber() override { return 13; }
    int32_t GetNextScreen() override { return nextScreen; }
    /** The games the channel's list shows (a headless script waits for them). */
    size_t ListedGameCount();

    /** "N:<version> P:<sealed password>", the text a hosted game publishes. */
    static std::string InfoText(const std::string& version, const std::string& password);
    /** The version part of an info text. */
    static std::string VersionPart(const std::string& info);
    /** What follows "P:": the sealed password, empty for none. */
    static std::string PasswordPart(const std::string& info);
    static bool CarriesPassword(const std::string& info);
    /** The longest host address the player's settings keep. */
    static constexpr size_t kMaxAddress = 31;

    /** Applies what the page's threads handed over; the main thread's part of their work. */
    void ApplyPending();
    /** A choice in the channel drop-down (its selected text, null for none). */
    void ChooseChannel(const char* chosen);
    /** True once no thread of the page runs (waits at most `ms`). */
    bool WaitForThreads(uint32_t ms);

    CButton* hostButton = nullptr;
    CButton* joinButton = nullptr;
    CButton* backButton = nullptr;
    CListBox* playerList = nullptr;
    CListBox* chatList = nullptr;
    CListBox* gameList = nullptr;
    CListBox* gameInfoList = nullptr;
    CEditBox* chatField = nullptr;
    CDropDown* channelDropDown = nullptr;
    CPasswordBox* passwordBox = nullptr;
    int32_t nextScreen = -1;
    int32_t selectedGameId = -1;
    std::string joinedChannel;
    std::string gamePassword;

    std::unique_ptr<lobby::ClientLobby> client;  // under clientLock
    plat::RecursiveMutex clientLock;

private:
    struct GameRow {
        CListItem* row;
        int32_t gameId;
        std::string fullName;
    };
    void Later(std::function<void()> change);
    void AddChatLine(const std::string& text, uint16_t colour);
    void ShowBox(const char* key, int32_t time = 4);
    void Connect();
    void StatusLoop();
    void ChangeChannel(const std::string& name);

    int32_t ProcessReplies(int32_t code, int32_t value);
    void RefreshPlayerList();
    void RefreshGameList();
    void ShowGameInfo();
    void SendChatLine();
    bool SelectedGameNeedsPassword();
    std::string SelectedGameSeal();
    bool CheckSelectedGame();
    void StartHosting();
    void StartJoining();
    CListBox* NewList(int32_t width, int32_t height, int32_t x, int32_t y, uint16_t colour, int32_t log);

    std::string lobbyHost;
    uint16_t lobbyPort = 0;
    std::string gameIdentifier;
    std::string noChannelText;
    std::string versionText;
    bool hosting = false;
    std::string selectedName;       // the full name of the selected game
    std::string selectedHostAddress;
    std::vector<GameRow> gameRows;  // the rows of gameList
    std::vector<std::string> channelNames;  // the drop-down's rows after its first, by id

    std::atomic<bool> connecting{false};
    std::atomic<bool> stopping{false};
    std::atomic<int32_t> busyThreads{0};
    plat::Thread connectThread;
    plat::Thread statusThread;
    plat::Thread channelThread;
    std::string requestedChannel;
    std::string changingTo;  // the channel the last change went for
    bool channelWaiting = false;  // picked while a thread was busy: joined once none is

    plat::Mutex pendingMutex;
    std::vector<std::function<void()>> pending;
};
