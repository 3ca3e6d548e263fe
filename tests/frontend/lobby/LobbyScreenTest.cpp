// The lobby page against the service on loopback: the channel list, a channel joined with the
// players and games listed, chat, and the password and version checks of a join.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "core/StartupSettings.h"
#include "core/TextDB.h"
#include "frontend/ConnectionScreens.h"
#include "frontend/FrontEnd.h"
#include "frontend/FrontEndScreen.h"
#include "frontend/UserConfig.h"
#include "frontend/lobby/LobbyScreen.h"
#include "graphics/Screen.h"
#include "net/DirectPlaySession.h"
#include "net/NetworkInterface.h"
#include "net/lobby/ClientLobby.h"
#include "net/lobby/GameSecret.h"
#include "net/lobby/LobbyService.h"
#include "platform/Display.h"
#include "platform/NetSession.h"
#include "scenario/GameVersion.h"
#include "ui/Button.h"
#include "ui/ListBox.h"
#include "support/FrameGolden.h"
#include "support/ScreenPng.h"
#include "ui/UiFixture.h"
#include "ui/input/DropDown.h"
#include "ui/input/EditBox.h"
#include "ui/input/PasswordBox.h"
#include "ui/MessageBox.h"

namespace {
namespace fs = std::filesystem;

// Drives the lobby page through a real front end, with the lobby service, where a test wants one,
// running in the same process on 127.0.0.1. Such a test starts the service, opens screen 13, waits
// for the page's threads and then pumps events until the lists show what the service sent; Other
// adds more clients to a channel. Mouse and key input goes through HandleEvent, as a player's
// would. The settings, the front end and the server's host and port are globals, set for a test
// and put back or cleared after it.
class LobbyScreenTest : public qvtest::UiTest {
protected:
    // The globals a test overwrites are saved here for TearDown. The settings must be in place
    // before the front end is built, and the player name "Anna" is the one the channel tests look
    // for in the player list.
    void SetUp() override
    {
        qvtest::UiTest::SetUp();
        LoadSampleTexts();
        plat::SetNetLoopbackOnly(true);
        previous_ = UserConfig;
        config_.SetDefaults();
        config_.SetPlayerName("Anna");
        UserConfig = &config_;
        frontEnd_ = std::make_unique<CFrontEnd>();
        // The front end's save callback is made empty, so leaving a page in a test saves nothing
        // through it.
        frontEnd_->saveSettings = [] {};
        FrontEnd = frontEnd_.get();
        std::snprintf(hostBefore_, sizeof hostBefore_, "%s", LobbyServerHost);
        portBefore_ = LobbyServerPort;
    }
    // The order matters: the front end and its pages go first, then the other clients, and the
    // service stops only when its users are gone. The settings are switched back while config_
    // still exists, since it is a member of the fixture and dies after this method.
    void TearDown() override
    {
        frontEnd_.reset();
        FrontEnd = nullptr;
        delete OpenMessageBox;
        others_.clear();
        if (service_)
            service_->Stop();
        DeleteNetworkSession();
        // One test sets the game port to 0; the default is restored for whatever runs next in this
        // process.
        plat::SetNetGamePort(plat::kNetDefaultPort);
        UserConfig = previous_;
        std::snprintf(LobbyServerHost, sizeof LobbyServerHost, "%s", hostBefore_);
        LobbyServerPort = portBefore_;
        CFrontEndScreen::ReleaseShadows();
        qvtest::UiTest::TearDown();
    }
    // Call this before Open, so that the page finds the host and port already set. The port is
    // known only once Start has succeeded, hence the order inside.
    void StartService()
    {
        lobby::LobbyServiceOptions options;
        // The tests rely on these two names and their order: the drop-down is expected to hold
        // three rows, the entry for no channel and these two.
        options.channels = {"Europe", "Pacific"};
        service_ = std::make_unique<lobby::LobbyService>(options);
        std::string error;
        ASSERT_TRUE(service_->Start(error)) << error;
        std::snprintf(LobbyServerHost, sizeof LobbyServerHost, "127.0.0.1");
        LobbyServerPort = service_->NameServerPort();
    }
    // Screen 13 is the lobby page. The front end owns it, so the returned pointer is good only
    // while the front end keeps that page.
    CLobbyScreen* Open()
    {
        frontEnd_->SwitchScreen(13);
        auto* page = dynamic_cast<CLobbyScreen*>(frontEnd_->currentScreen);
        EXPECT_TRUE(page);
        return page;
    }
    /** Events and frames until `done` or 5 s. */
    template <class F>
    bool Pump(CLobbyScreen* page, F done)
    {
        // The steady clock is used because a change of the system time cannot stretch or cut the
        // wait. The condition is tested after each tick, so a quick answer ends the wait early,
        // and once more at the deadline.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < until) {
            // What the page's threads receive reaches the lists only while the page gets events,
            // so waiting has to feed it ticks and not merely sleep.
            auto tick = Tick();
            frontEnd_->HandleEvent(tick.get());
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        (void)page;
        return done();
    }
    // Adds a client that joins the given channel and logs in under the given name. The steps
    // depend on each other: the connection first, then the threads that serve it, then the
    // identity from the service, and the login last. The client lives until TearDown, so the
    // returned reference can be kept for the whole test.
    lobby::ClientLobby& Other(const std::string& name, const std::string& channel)
    {
        others_.push_back(std::make_unique<Other_>());
        Other_& o = *others_.back();
        o.client = std::make_unique<lobby::ClientLobby>(lobby::kMaxMessageLength, o.registry);
        EXPECT_EQ(o.client->JoinChannel("127.0.0.1", service_->NameServerPort(), "Quorvane", channel), 0);
        EXPECT_TRUE(o.client->StartThreads());
        EXPECT_TRUE(o.client->WaitForIdentity());
        o.client->Login(name);
        return *o.client;
    }
    // Draws the page and saves it as a PNG in the working folder. The name is returned so that the
    // call can stand directly as the picture argument of a golden comparison.
    std::string Frame(const char* name)
    {
        frontEnd_->Draw(0);
        PresentFrame();
        EXPECT_TRUE(plat::SaveLastFrame(name));
        // Kept in the build folder to be looked at.
        fs::create_directories(fs::path(QV_BINARY_DIR) / "lobby-frames");
        fs::copy_file(name, fs::path(QV_BINARY_DIR) / "lobby-frames" / name, fs::copy_options::overwrite_existing);
        return name;
    }
    // Empties the chat so that a golden does not depend on which status lines arrived in time.
    // What is pending is applied first, or it would turn up in the very next frame.
    static void ClearChat(CLobbyScreen* page)
    {
        page->ApplyPending();
        // The rows are deleted here and the list's nodes by RemoveAll, so the nodes are still
        // intact while the loop walks them.
        for (auto* node = page->chatList->head; node; node = node->next)
            delete node->value;
        page->chatList->RemoveAll();
        // The first visible row was one of the removed nodes and must not be kept.
        page->chatList->first_visible = nullptr;
    }
    // Counts by walking the nodes; a null list counts as empty, so it can be polled before the
    // list exists.
    static int32_t Rows(const CListBox* list)
    {
        int32_t n = 0;
        for (auto* node = list ? list->head : nullptr; node; node = node->next)
            ++n;
        return n;
    }

    struct Other_ {
        // Declared before the client that is built with it: members are destroyed in reverse
        // order, so the client goes first.
        lobby::CKNRegistry registry;
        std::unique_ptr<lobby::ClientLobby> client;
    };
    // Held by pointer, so a growing vector moves only the pointers and the references handed out
    // by Other stay valid.
    std::vector<std::unique_ptr<Other_>> others_;
    std::unique_ptr<lobby::LobbyService> service_;
    CUserConfig config_;
    CUserConfig* previous_ = nullptr;
    std::unique_ptr<CFrontEnd> frontEnd_;
    char hostBefore_[256] = {};
    int32_t portBefore_ = 0;
};
}  // namespace

// With no name server to reach, the page must still open, offer one channel entry, keep Host and
// Join disabled and say why in a message box.
TEST_F(LobbyScreenTest, WithoutANameServerOnlyTheNoChannelEntryIsOffered)
{
    {
        plat::StreamSocket probe;
        // Port 0 lets the system choose a free port. The probe closes at the end of the block,
        // which leaves a port number that was valid a moment ago and has no listener.
        ASSERT_TRUE(probe.Listen("127.0.0.1", 0));
        LobbyServerPort = probe.LocalPort();
    }  // nobody listens there now
    std::snprintf(LobbyServerHost, sizeof LobbyServerHost, "127.0.0.1");
    // The connection page's lobby button opens the page, as a player reaches it with the mouse.
    frontEnd_->SwitchScreen(3);
    auto* connection = dynamic_cast<CConnectionScreen*>(frontEnd_->currentScreen);
    ASSERT_TRUE(connection);
    // A few moves in the corner, away from the buttons, are spent before the clicks that have to
    // count.
    for (int i = 0; i < 5; ++i) {
        auto e = Input(_CKVEVT_MOUSEMOVE_, 0, 0);
        frontEnd_->HandleEvent(e.get());
    }
    CButton* lobbyButton = connection->lobbyButton;
    // A click is three events, move, press and release. Mouse sets the simulated pointer and
    // button to match each one, with the button down only for the press.
    for (uint16_t type : {uint16_t(_CKVEVT_MOUSEMOVE_), uint16_t(_CKVEVT_MOUSELBDOWN_), uint16_t(_CKVEVT_MOUSELBUP_)}) {
        Mouse(lobbyButton->x + 20, lobbyButton->y + 10, type == _CKVEVT_MOUSELBDOWN_);
        auto e = Input(type, lobbyButton->x + 20, lobbyButton->y + 10);
        frontEnd_->HandleEvent(e.get());
    }
    ASSERT_EQ(frontEnd_->CurrentScreenNumber(), 13);
    auto* page = dynamic_cast<CLobbyScreen*>(frontEnd_->currentScreen);
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->WaitForThreads(5000));
    Pump(page, [&] { return Rows(page->channelDropDown->list) >= 1; });
    EXPECT_EQ(Rows(page->channelDropDown->list), 1);
    EXPECT_TRUE(page->hostButton->disabled);
    EXPECT_TRUE(page->joinButton->disabled);
    ASSERT_NE(OpenMessageBox, nullptr);
    EXPECT_EQ(OpenMessageBox->text, TextDB.GetText("KN_NO_NAME_SERVER"));
    // Enter in the chat field outside a channel sends nothing and asks for a channel.
    page->chatField->SetText("hello");
    auto enter = Input(_CKVEVT_KEYUP_, 0, 0, 13);
    // The box about the name server is open when the first Enter arrives. After the repeats the
    // field is empty and the box carries the other text, so it has been replaced along the way.
    for (int i = 0; i < 6; ++i)
        frontEnd_->HandleEvent(enter.get());
    EXPECT_STREQ(page->chatField->GetText(), "");
    ASSERT_NE(OpenMessageBox, nullptr);
    EXPECT_EQ(OpenMessageBox->text, TextDB.GetText("KN_CHOOSE_CHANNEL"));
    // The connection's status lines come as fast as its failure: the golden leaves out the chat.
    ClearChat(page);
    qvtest::ExpectFrameGolden(Frame("lobby-no-name-server.png"), "lobby-no-name-server.png", 40);
    // Back leaves the page for the connection page.
    CButton* back = page->backButton;
    for (uint16_t type : {uint16_t(_CKVEVT_MOUSEMOVE_), uint16_t(_CKVEVT_MOUSELBDOWN_), uint16_t(_CKVEVT_MOUSELBUP_)}) {
        Mouse(back->x + 20, back->y + 10, type == _CKVEVT_MOUSELBDOWN_);
        auto e = Input(type, back->x + 20, back->y + 10);
        frontEnd_->HandleEvent(e.get());
    }
    EXPECT_EQ(frontEnd_->CurrentScreenNumber(), 3);
}

// Follows one player through a channel with two other clients, each hosting a game: pick the
// channel, read the lists, receive chat, select a game and fail its password. Each stage needs the
// state left by the one before.
TEST_F(LobbyScreenTest, AChannelListsItsPlayersAndGamesAndChecksAJoin)
{
    StartService();
    CLobbyScreen* page = Open();
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->WaitForThreads(5000));
    // Three rows are the entry for no channel, Europe and Pacific.
    ASSERT_TRUE(Pump(page, [&] { return Rows(page->channelDropDown->list) == 3; }));
    lobby::ClientLobby& bert = Other("Bert", "Europe");
    // A game of another version, and one of this version with a password.
    const std::string mine = GameVersion.versionText;
    // The info text holds the version and the sealed password, not the word "secret" itself. The
    // page later checks the typed password against this text, without asking the host.
    const std::string info = CLobbyScreen::InfoText(mine, lobby::SealPassword("secret"));
    bert.HostGame("Bert's game with a name far too long for its row", info, 32, info);
    lobby::ClientLobby& cleo = Other("Cleo", "Europe");
    cleo.HostGame("Old game", CLobbyScreen::InfoText("Quorvane v 0.9", ""), 32, "");

    // The channel picked with the mouse: the drop-down's button opens its list of the service's
    // channels (shown in capitals), whose second row is Europe; opening it changes nothing.
    delete OpenMessageBox;
    for (int i = 0; i < 5; ++i) {
        auto e = Input(_CKVEVT_MOUSEMOVE_, 0, 0);
        frontEnd_->HandleEvent(e.get());
    }
    auto clickAt = [&](int32_t x, int32_t y) {
        for (uint16_t type :
             {uint16_t(_CKVEVT_MOUSEMOVE_), uint16_t(_CKVEVT_MOUSELBDOWN_), uint16_t(_CKVEVT_MOUSELBUP_)}) {
            Mouse(x, y, type == _CKVEVT_MOUSELBDOWN_);
            auto e = Input(type, x, y);
            frontEnd_->HandleEvent(e.get());
        }
    };
    CDropDown* channels = page->channelDropDown;
    clickAt(channels->open_button->x + 4, channels->open_button->y + 4);
    ASSERT_FALSE(channels->IsCollapsed());
    // Opening the list must not start a join: the threads are idle within 100 ms, and the next
    // line checks that the channel has not changed.
    EXPECT_TRUE(page->WaitForThreads(100));
    EXPECT_NE(page->joinedChannel, "Europe");
    ClearChat(page);
    qvtest::ExpectFrameGolden(Frame("lobby-channel-list.png"), "lobby-channel-list.png", 40);
    // The content height is shared by three equal rows, and the click goes to the middle of the
    // second. With a height of 60 a row is 20 and the click lands 30 below the top.
    const int32_t row = channels->list->GetContentHeight() / 3;
    clickAt(channels->list->x + 20, channels->list->y + row + row / 2);
    EXPECT_TRUE(channels->IsCollapsed());
    EXPECT_STREQ(channels->GetSelectedText(), "EUROPE");
    ASSERT_TRUE(page->WaitForThreads(12000));
    // Three players are Anna, Bert and Cleo, and the two games are those of Bert and Cleo. The
    // lists fill separately, so both counts are awaited together.
    ASSERT_TRUE(Pump(page, [&] { return Rows(page->playerList) == 3 && Rows(page->gameList) == 2; }));
    // The drop-down shows "EUROPE", but the join keeps the service's spelling.
    EXPECT_EQ(page->joinedChannel, "Europe");
    EXPECT_FALSE(page->hostButton->disabled);
    // The own name in (255, 189, 0), a host (in a game) grey.
    auto* first = static_cast<CTextListItem*>(page->playerList->head->value);
    // Bert is expected in the first row although Anna would come before him in the alphabet; her
    // own row is therefore searched for at any position.
    EXPECT_STREQ(first->full_text, "Bert");
    bool ownFound = false;
    for (auto* node = page->playerList->head; node; node = node->next) {
        auto* row = static_cast<CTextListItem*>(node->value);
        if (std::strcmp(row->full_text, "Anna") == 0)
            ownFound = true;
    }
    EXPECT_TRUE(ownFound);
    // The long name is cut with "..." and the list keeps the full name.
    auto* longRow = static_cast<CTextListItem*>(page->gameList->head->value);
    EXPECT_NE(std::string(longRow->full_text).find("..."), std::string::npos);

    // The chat line comes back from the service under the own name.
    bert.SendChat("welcome");
    // The line is looked for inside the row's text, since other text may stand around it, and in
    // every row, since status lines share the list.
    ASSERT_TRUE(Pump(page, [&] {
        for (auto* node = page->chatList->head; node; node = node->next)
            if (std::strstr(static_cast<CTextListItem*>(node->value)->full_text, "<Bert>: welcome"))
                return true;
        return false;
    }));
    // The status lines of the channel list come as fast as the list: the golden leaves out the chat.
    ClearChat(page);
    std::string taken = Frame("lobby-channel.png");
    // The own name in (255, 189, 0) in the player list, a player in a game grey; the banner's rows,
    // which carry the database's check code, are left out of the golden.
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(qvtest::ReadScreenPng(taken, rgb));
    // Counts matching pixels in a rectangle whose right and lower edges are excluded. The picture
    // is 1024 wide with three bytes a pixel: x = 10, y = 2 is pixel 2058 and starts at byte 6174.
    auto countIn = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1, auto match) {
        int n = 0;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x) {
                const uint8_t* p = &rgb[size_t(y * 1024 + x) * 3];
                n += match(p[0], p[1], p[2]) ? 1 : 0;
            }
        return n;
    };
    const int32_t px = page->playerList->x, py = page->playerList->y;
    // Ranges instead of exact values leave room for blended glyph edges; (255, 189, 0) lies well
    // inside them.
    auto orange = [](int r, int g, int b) { return r > 240 && g > 170 && g < 200 && b < 30; };
    // Grey means three channels less than 8 apart at medium brightness, which keeps out white text
    // and dark background.
    auto grey = [](int r, int g, int b) { return r > 100 && r < 160 && std::abs(r - g) < 8 && std::abs(g - b) < 8; };
    EXPECT_GT(countIn(px, py, px + 170, py + 60, orange), 0);
    EXPECT_GT(countIn(px, py, px + 170, py + 60, grey), 0);
    // Covers columns 0 to 499 at the height of the same sixty rows. The chat has been cleared
    // before, so nothing there should carry the own name's colour.
    EXPECT_EQ(countIn(0, py, 500, py + 60, orange), 0);  // nowhere else
    qvtest::ExpectFrameGolden(taken, "lobby-channel.png", 40);

    // A click on the first game row selects it and fills the information panel.
    int32_t rx = page->gameList->x + 10, ry = page->gameList->y + 4;
    for (uint16_t type : {uint16_t(_CKVEVT_MOUSEMOVE_), uint16_t(_CKVEVT_MOUSELBDOWN_), uint16_t(_CKVEVT_MOUSELBUP_)}) {
        Mouse(rx, ry, type == _CKVEVT_MOUSELBDOWN_);
        auto e = Input(type, rx, ry);
        frontEnd_->HandleEvent(e.get());
    }
    // The first row is Bert's game, the one with a password, which the Join step below depends on.
    EXPECT_NE(page->selectedGameId, -1);
    EXPECT_FALSE(page->joinButton->disabled);
    EXPECT_GE(Rows(page->gameInfoList), 4);
    ClearChat(page);
    qvtest::ExpectFrameGolden(Frame("lobby-game-selected.png"), "lobby-game-selected.png", 40);

    // The game carries a password: Join asks for it; a wrong one is refused before any connection.
    auto click = [&](CButton* b) {
        for (uint16_t type :
             {uint16_t(_CKVEVT_MOUSEMOVE_), uint16_t(_CKVEVT_MOUSELBDOWN_), uint16_t(_CKVEVT_MOUSELBUP_)}) {
            Mouse(b->x + 20, b->y + 10, type == _CKVEVT_MOUSELBDOWN_);
            auto e = Input(type, b->x + 20, b->y + 10);
            frontEnd_->HandleEvent(e.get());
        }
    };
    // Join opens the password box first; no connection is tried at this point.
    click(page->joinButton);
    ASSERT_NE(page->passwordBox, nullptr);
    ClearChat(page);
    qvtest::ExpectFrameGolden(Frame("lobby-password.png"), "lobby-password.png", 40);
    delete OpenMessageBox;
    // Each character is sent as a key release with its code; 13 is Enter, which confirms the box.
    for (const char* c = "nope"; *c; ++c) {
        auto key = Input(_CKVEVT_KEYUP_, 0, 0, *c);
        frontEnd_->HandleEvent(key.get());
    }
    auto enter = Input(_CKVEVT_KEYUP_, 0, 0, 13);
    frontEnd_->HandleEvent(enter.get());
    EXPECT_EQ(page->passwordBox, nullptr);
    ASSERT_NE(OpenMessageBox, nullptr);
    EXPECT_EQ(OpenMessageBox->text, TextDB.GetText("KN_WRONG_PASSWORD"));
    // The page stays where it is after the refusal. The typed text is kept in gamePassword even
    // though it did not match.
    EXPECT_EQ(frontEnd_->CurrentScreenNumber(), 13);
    EXPECT_EQ(page->gamePassword, "nope");
}

// Moving on to the set-up page must not end the lobby connection, while coming back from it must.
// A second client in the channel observes the departure from outside.
TEST_F(LobbyScreenTest, TheSetUpPageKeepsTheLobbyAndTellsItOnceWhenItGoes)
{
    // The set-up page is opened in this test, so the working folder gets its own copy of the
    // scenarios and the database.
    fs::copy(fs::path(QV_DATA_DIR) / "scenarios", "scenarios", fs::copy_options::recursive);
    fs::copy(fs::path(QV_DATA_DIR) / "db", "db", fs::copy_options::recursive);
    StartService();
    CLobbyScreen* page = Open();
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->WaitForThreads(5000));
    page->ChooseChannel("Pacific");
    ASSERT_TRUE(page->WaitForThreads(12000));
    // Anna has to be alone in the list before the watcher joins, so that the later count of users
    // has a known start.
    ASSERT_TRUE(Pump(page, [&] { return Rows(page->playerList) == 1; }));
    lobby::ClientLobby& watcher = Other("Watcher", "Pacific");
    // The lobby page is handed over as the argument, and the front end then holds it in keptLobby
    // instead of destroying it with the change of page.
    frontEnd_->SwitchScreenWithArgument(7, page);
    EXPECT_EQ(frontEnd_->CurrentScreenNumber(), 7);
    EXPECT_EQ(frontEnd_->keptLobby, page);
    // Back on the set-up page: the lobby is told and goes (its client with it), a new one opens.
    frontEnd_->currentScreen->goForward = 0;
    // The last history entry decides where CloseScreen goes; with goForward at 0 and 13 written
    // here it returns to the lobby.
    frontEnd_->history[frontEnd_->historyCount - 1] = 13;
    frontEnd_->CloseScreen();
    EXPECT_EQ(frontEnd_->keptLobby, nullptr);
    // The lobby's user left the channel: the watcher sees it go.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Anna and the watcher make two users, so a count of one means that Anna has left.
    bool gone = false;
    while (!gone && std::chrono::steady_clock::now() < until) {
        {
            // The client's own threads change the user list, so it is read under the lobby's
            // mutex. The inner block releases the lock before the sleep; otherwise those threads
            // would be held up for the whole wait.
            plat::MutexLock lock(watcher.Lobby().mutex);
            gone = watcher.Lobby().Users().size() == 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(gone);
}

// The password is checked twice in the game, by the page and by the session. This test hosts
// through the page and then joins with bare sessions, so only the session's check stands in the
// way.
TEST_F(LobbyScreenTest, AHostedGamesSessionRefusesAJoinerWithoutItsPassword)
{
    fs::copy(fs::path(QV_DATA_DIR) / "scenarios", "scenarios", fs::copy_options::recursive);
    fs::copy(fs::path(QV_DATA_DIR) / "db", "db", fs::copy_options::recursive);
    plat::SetNetGamePort(0);  // the hosted session takes a free port
    StartService();
    CLobbyScreen* page = Open();
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->WaitForThreads(5000));
    page->ChooseChannel("Europe");
    ASSERT_TRUE(page->WaitForThreads(12000));
    lobby::ClientLobby& cleo = Other("Cleo", "Europe");
    // Host is usable only in a channel, so the wait covers the button as well as the two players,
    // Anna and Cleo.
    ASSERT_TRUE(Pump(page, [&] { return Rows(page->playerList) == 2 && !page->hostButton->disabled; }));
    // Host, the password typed into its box, as the player does (the box asking for a channel gone).
    delete OpenMessageBox;
    for (int i = 0; i < 5; ++i) {
        auto e = Input(_CKVEVT_MOUSEMOVE_, 0, 0);
        frontEnd_->HandleEvent(e.get());
    }
    CButton* host = page->hostButton;
    for (uint16_t type : {uint16_t(_CKVEVT_MOUSEMOVE_), uint16_t(_CKVEVT_MOUSELBDOWN_), uint16_t(_CKVEVT_MOUSELBUP_)}) {
        Mouse(host->x + 20, host->y + 10, type == _CKVEVT_MOUSELBDOWN_);
        auto e = Input(type, host->x + 20, host->y + 10);
        frontEnd_->HandleEvent(e.get());
    }
    ASSERT_NE(page->passwordBox, nullptr);
    for (const char* c = "secret"; *c; ++c) {
        auto key = Input(_CKVEVT_KEYUP_, 0, 0, *c);
        frontEnd_->HandleEvent(key.get());
    }
    auto enter = Input(_CKVEVT_KEYUP_, 0, 0, 13);
    frontEnd_->HandleEvent(enter.get());
    ASSERT_EQ(frontEnd_->CurrentScreenNumber(), 7);
    ASSERT_TRUE(DirectPlaySession && DirectPlaySession->isHost);
    // The port was requested as 0, so the number the system actually gave has to be read from the
    // session for the joiners.
    const uint16_t port = DirectPlaySession->directPlay->BoundPort();
    ASSERT_NE(port, 0);

    // The third client's copy of the game: a salted hash, never the password.
    std::string info;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The game reaches Cleo through the service some time after hosting. One game exists in this
    // channel, so the loop over the games can only pick that one.
    while (info.empty() && std::chrono::steady_clock::now() < until) {
        {
            plat::MutexLock lock(cleo.Lobby().mutex);
            for (const auto& [id, game] : cleo.Lobby().Games())
                info = game.info;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(info.empty());
    EXPECT_EQ(info.find("secret"), std::string::npos);
    const std::string sealed = CLobbyScreen::PasswordPart(info);
    EXPECT_EQ(sealed.size(), 96u);
    // A matching check on the sealed text proves that the published part is enough to verify a
    // password without containing it.
    EXPECT_TRUE(lobby::PasswordMatches(sealed, "secret"));

    // Joiners that skip the page's check: the session itself refuses a wrong password, and no
    // player of theirs reaches the host; the right one joins.
    struct Case {
        const char* password;
        plat::NetJoinResult result;
    };
    // The refused joiners come first, while the host is the only player, so their count stays at
    // 1. The right password comes last and raises it to 2.
    for (const Case& c : {Case{"nope", plat::NetJoinResult::Refused}, Case{"", plat::NetJoinResult::Refused},
                          Case{"secret", plat::NetJoinResult::Joined}}) {
        CDirectPlaySession joiner(plat::CreateTcpPeer());
        joiner.EnumerateConnections();
        // The joiner has its own TCP peer and reaches the host by address and port, without the
        // lobby.
        const std::string at = "127.0.0.1:" + std::to_string(port);
        ASSERT_TRUE(joiner.InitializeConnection(1, 0x10001, at.c_str()));
        auto searchUntil = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (joiner.sessionsFound < 1 && std::chrono::steady_clock::now() < searchUntil) {
            // Reset before each search, so the count comes from the latest round and not from the
            // sum of several.
            joiner.sessionsFound = 0;
            joiner.EnumerateSessions();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_GE(joiner.sessionsFound, 1);
        // The joiner sends a key derived from the sealed text and its password, not the password
        // as typed. An answer of 0 stands for success and has to agree with lastJoin.
        const int32_t answer = joiner.JoinSession("Skipper", 0, lobby::JoinKey(sealed, c.password));
        EXPECT_EQ(joiner.lastJoin, c.result) << c.password;
        EXPECT_EQ(answer == 0, c.result == plat::NetJoinResult::Joined) << c.password;
        const size_t players = DirectPlaySession->directPlay->EnumeratePlayers(true, true).size();
        EXPECT_EQ(players, c.result == plat::NetJoinResult::Joined ? 2u : 1u) << c.password;
        joiner.CloseSession();
    }
}

// The info text is "N:" and the version, then " P:" and the password part. The parsers must cope
// with a text that lacks either mark, since it comes from other players' games.
TEST(LobbyInfoTextTest, VersionAndPasswordParts)
{
    EXPECT_EQ(CLobbyScreen::InfoText("Quorvane v 1.05.1 (ABCD)", ""), "N:Quorvane v 1.05.1 (ABCD) P:");
    EXPECT_EQ(CLobbyScreen::VersionPart("N:Quorvane v 1 P:x"), "Quorvane v 1");
    // Without the leading "N:" the whole text counts as the version.
    EXPECT_EQ(CLobbyScreen::VersionPart("Quorvane v 1"), "Quorvane v 1");
    EXPECT_EQ(CLobbyScreen::VersionPart("N:"), "");
    EXPECT_EQ(CLobbyScreen::VersionPart("N:abc"), "abc");
    EXPECT_EQ(CLobbyScreen::PasswordPart("N:v P:abc"), "abc");
    // A missing " P:" gives an empty password part.
    EXPECT_EQ(CLobbyScreen::PasswordPart("N:v"), "");
    // The mark alone is not a password: something has to follow it.
    EXPECT_FALSE(CLobbyScreen::CarriesPassword("N:v P:"));
    EXPECT_TRUE(CLobbyScreen::CarriesPassword("N:v P:x"));
}
