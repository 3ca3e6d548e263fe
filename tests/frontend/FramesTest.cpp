// The front end's frames as PNG beside their goldens: the main menu and the credits after 100
// frames from a headless run of the program driven by scripted input, and the two OK pages and
// the loading box at 50 % drawn here.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/TextDB.h"
#include "app/Application.h"
#include "frontend/FamousQuote.h"
#include "frontend/FrontEnd.h"
#include "frontend/FrontEndScreen.h"
#include "frontend/OkBoxScreen.h"
#include "frontend/UserConfig.h"
#include "frontend/setup/NetSetupScreens.h"
#include "frontend/setup/ScenarioPlate.h"
#include "net/DirectPlaySession.h"
#include "platform/NetSession.h"
#include "ui/ListBox.h"
#include "graphics/Image.h"
#include "platform/Display.h"
#include "support/ScreenPng.h"
#include "support/TempDir.h"
#include "ui/UiFixture.h"

namespace {

namespace fs = std::filesystem;

// The version banner carries the check code of the database files, which changes with them: the
// rows under it are compared.
constexpr size_t kBannerRows = 40;

void ExpectGolden(const std::string& taken, const std::string& name)
{
    const std::string golden = std::string(QV_SOURCE_DIR) + "/tests/frontend/golden/" + name;
    if (std::getenv("QV_GOLDEN_UPDATE")) {
        fs::create_directories(fs::path(golden).parent_path());
        fs::copy_file(taken, golden, fs::copy_options::overwrite_existing);
    }
    std::vector<uint8_t> a, b;
    ASSERT_TRUE(qvtest::ReadScreenPng(taken, a)) << taken;
    ASSERT_TRUE(qvtest::ReadScreenPng(golden, b)) << golden;
    const size_t skip = kBannerRows * 1024 * 3;
    EXPECT_TRUE(std::equal(a.begin() + skip, a.end(), b.begin() + skip)) << name << " differs from " << golden;
}

class FramesTest : public qvtest::UiTest {
protected:
    void SetUp() override
    {
        qvtest::UiTest::SetUp();
        fs::copy(fs::path(QV_DATA_DIR) / "config", "config", fs::copy_options::recursive);
        TextDB.LoadAll(0);
    }
    void TearDown() override
    {
        CFrontEndScreen::ReleaseShadows();
        qvtest::UiTest::TearDown();
    }
};

TEST_F(FramesTest, MainMenuAndCreditsFromTheProgram)
{
    const fs::path game = fs::current_path() / "game";
    fs::copy(QV_DATA_DIR, game, fs::copy_options::recursive);
    // The credits key once the menu's countdown is over; the credits shot 100 frames after they open.
    qvtest::WriteFile("game/input.txt", "20 shot menu.png\n21 char c\n122 shot credits.png\n");
    const std::string command = "cd '" + game.string() +
                                "' && QV_BACKEND=headless QV_HEADLESS_INPUT=input.txt QV_HEADLESS_FRAMES=130 "
                                "QV_MESSAGEBOX_ANSWERS=ignore '" QV_BINARY_DIR "/quorvane' WINDOWED >run.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << qvtest::ReadFile("game/run.log");
    ExpectGolden((game / "menu.png").string(), "main-menu.png");
    ExpectGolden((game / "credits.png").string(), "credits-100.png");
    // Only the settings file is new among the game's files besides the shots and the logs.
    EXPECT_TRUE(fs::exists(game / "config.kv"));
}

TEST_F(FramesTest, OkPagesAndLoadingBox)
{
    CFrontEnd frontEnd;
    FrontEnd = &frontEnd;
    for (int page : {8, 9}) {
        frontEnd.CloseScreen();
        frontEnd.SwitchScreen(page);
        auto* ok = dynamic_cast<COkBoxScreen*>(frontEnd.currentScreen);
        ASSERT_NE(ok, nullptr);
        ok->SetText(page == 8 ? "Victory: the alliance holds the field." : "Defeat: the capital has fallen.");
        frontEnd.Draw(0);
        PresentFrame();
        const std::string path = "ok-page-" + std::to_string(page) + ".png";
        ASSERT_TRUE(plat::SaveLastFrame(path.c_str()));
        ExpectGolden(path, path);
    }
    // The loading box over the start background, at half way, with the first quote.
    frontEnd.CloseScreen();
    CFrontEndScreen picture("GFX\\interface\\frontend\\bg_start.bmp");
    picture.Draw(0);
    CFamousQuote::pick = [](uint32_t) { return 0u; };
    {
        CFamousQuote box(0);
        box.CaptureBackground();
        box.SetStatusText("Reading the map");
        box.progress = 50;
        box.Draw(0);
    }
    CFamousQuote::pick = [](uint32_t n) { return n ? static_cast<uint32_t>(std::time(nullptr)) % n : 0u; };
    PresentFrame();
    ASSERT_TRUE(plat::SaveLastFrame("loading-50.png"));
    ExpectGolden("loading-50.png", "loading-50.png");
    FrontEnd = nullptr;
}

TEST_F(FramesTest, LoadingBoxStandsOnTheLoadingPicture)
{
    fs::create_directories("gfx");
    fs::copy_file(fs::path(QV_DATA_DIR) / "gfx" / "load_1024.bmp", "gfx/load_1024.bmp",
                  fs::copy_options::overwrite_existing);
    const uint64_t presented = plat::PresentedFrameCount();
    ShowLoadingPicture();
    EXPECT_EQ(plat::PresentedFrameCount() - presented, 6u) << "the blank frame and the picture five times";
    CFamousQuote::pick = [](uint32_t) { return 0u; };
    {
        CFamousQuote box(0);
        box.CaptureBackground();
        box.progress = 10;
        box.Draw(0);
    }
    CFamousQuote::pick = [](uint32_t n) { return n ? static_cast<uint32_t>(std::time(nullptr)) % n : 0u; };
    PresentFrame();
    ASSERT_TRUE(plat::SaveLastFrame("loading-picture.png"));
    ExpectGolden("loading-picture.png", "loading-picture.png");
    // The picture's sky at the corners, its gold rules, and the box over its middle.
    const plat::Surface& back = *CScreen::backBuffer->surface;
    EXPECT_EQ(back.PixelAt(4, 4), RgbToPixel16(8, 14, 30));
    EXPECT_EQ(back.PixelAt(4, 41), RgbToPixel16(196, 170, 96));
    EXPECT_EQ(back.PixelAt(1019, 726), RgbToPixel16(196, 170, 96));
    EXPECT_NE(back.PixelAt(512, 384), back.PixelAt(4, 384)) << "the globe or the box in the middle";
}

// One machine of the set-up frames: what its intake built is kept for its page.
class CFrameMachine : public CDirectPlaySession {
public:
    explicit CFrameMachine(plat::LoopbackFabric& fabric) : CDirectPlaySession(plat::CreateLoopbackPeer(fabric))
    {
        EnumerateConnections();
        InitializeConnection(1, 0x10001, "127.0.0.1");
    }
    void Deliver(CKVEvent* event) override { received.push_back(event); }
    std::vector<CKVEvent*> received;
};

TEST_F(FramesTest, NetworkSetUpPagesOfTheHostAndAClient)
{
    fs::copy(fs::path(QV_DATA_DIR) / "scenarios", "scenarios", fs::copy_options::recursive);
    fs::copy(fs::path(QV_DATA_DIR) / "db", "db", fs::copy_options::recursive);
    CUserConfig config;
    config.SetDefaults();
    config.SetPlayerName("Host");
    CUserConfig* previousConfig = UserConfig;
    UserConfig = &config;
    auto fabric = plat::CreateLoopbackFabric();
    CFrameMachine host(*fabric), client(*fabric);
    ASSERT_TRUE(host.HostSession("Host"));
    host.ResetPlayers();
    client.EnumerateSessions();
    ASSERT_EQ(client.JoinSession("Guest", 0), 0);
    client.ResetPlayers();
    host.RefreshPlayers();
    CFrontEnd frontEnd;
    frontEnd.clock = [] { return FrontEndTime{2026, 12, 4, 17, 9, 30, 15, 250}; };
    FrontEnd = &frontEnd;

    // The host chooses the sample, as a click on its plate does.
    DirectPlaySession = &host;
    frontEnd.SwitchScreen(7);
    auto* hostPage = dynamic_cast<CHostSetupScreen*>(frontEnd.currentScreen);
    ASSERT_NE(hostPage, nullptr);
    ASSERT_TRUE(hostPage->scenarioList->head);
    hostPage->ChooseFile(static_cast<CScenarioPlate*>(hostPage->scenarioList->head->value));
    hostPage->setup.Announce(hostPage->gameFile);
    hostPage->RefreshPlayersList(true);
    frontEnd.Draw(0);
    PresentFrame();
    ASSERT_TRUE(plat::SaveLastFrame("host-setup.png"));
    ExpectGolden("host-setup.png", "host-setup.png");
    frontEnd.CloseScreen();

    // The client finds the file in place and shows its nations.
    DirectPlaySession = &client;
    config.SetPlayerName("Guest");
    frontEnd.SwitchScreen(6);
    auto* clientPage = dynamic_cast<CClientSetupScreen*>(frontEnd.currentScreen);
    ASSERT_NE(clientPage, nullptr);
    clientPage->ignoreCount = 0;
    client.ReceiveMessages();
    for (CKVEvent* e : client.received) {
        frontEnd.HandleEvent(e);
        delete e;
    }
    client.received.clear();
    EXPECT_TRUE(clientPage->setup.fileReady);
    EXPECT_EQ(std::string(clientPage->gameFile), "scenarios\\sample");
    frontEnd.Draw(0);
    PresentFrame();
    ASSERT_TRUE(plat::SaveLastFrame("client-setup.png"));
    ExpectGolden("client-setup.png", "client-setup.png");
    frontEnd.CloseScreen();
    for (CKVEvent* e : host.received)
        delete e;
    DirectPlaySession = nullptr;
    FrontEnd = nullptr;
    UserConfig = previousConfig;
}
}  // namespace
