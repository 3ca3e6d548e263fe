// The program from its front end through the main loop, as a player's mouse drives it, up to a
// running game: the start-up that the front end's first page needs, raw input turns, and the
// view image that the first game frames draw.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/TextDB.h"
#include "country/CountryTable.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/Scheduler.h"
#include "app/Application.h"
#include "app/MainLoop.h"
#include "app/MainWindow.h"
#include "core/StartupSettings.h"
#include "frontend/FrontEnd.h"
#include "frontend/FrontEndScreen.h"
#include "frontend/setup/ScenarioInfoPanel.h"
#include "frontend/setup/ScenarioPlate.h"
#include "frontend/setup/SinglePlayerSetupScreen.h"
#include "ui/Button.h"
#include "ui/TextButton.h"
#include "ui/WindowBase.h"
#include "country/CountryTags.h"
#include "graphics/GameScreenMarkers.h"
#include "gamescreen/end/InfoBoxes.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/messages/HistoryLog.h"
#include "graphics/BitmapFont.h"
#include "graphics/DrawList.h"
#include "graphics/Image.h"
#include "graphics/Palette.h"
#include "graphics/MapSprite.h"
#include "graphics/RunLength.h"
#include "graphics/Screen.h"
#include "map/MapRenderer.h"
#include "map/Minimap.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "platform/Display.h"
#include "platform/HeadlessBackend.h"
#include "platform/HeadlessInput.h"
#include "platform/RandomSource.h"
#include "platform/Window.h"
#include "scenario/ScenarioFixture.h"
#include "support/FrameGolden.h"
#include "support/FolderPalettes.h"
#include "ui/MessageBox.h"
#include "ui/WindowBase.h"
#include "ui/WindowManager.h"

namespace qvtest {

namespace fs = std::filesystem;

class GameStartFixture : public ScenarioFixture {
protected:
    void SetUp() override
    {
        ScenarioFixture::SetUp();
        fs::copy(QV_DATA_DIR, ".", fs::copy_options::recursive);
        // A palette an earlier test asked for in a folder without it is black: read again from this one.
        ReloadFolderPalettes();
        // What start-up has done when the front end first shows.
        plat::Headless() = plat::HeadlessSettings{};
        plat::ClearMessageQueue();
        // Windows open where, and look as, a fresh program's do, whatever ran before: the cascade at
        // its start and no window frames or button skins an earlier test loaded.
        CascadePosition = CPoint{300, 100};
        FreeWindowFrames();
        FreeButtonSkins();
        AppActive = 1;
        plat::WindowDesc desc;
        desc.width = 1024;
        desc.height = 768;
        desc.proc = MainWindowProc;
        ASSERT_TRUE(plat::CreateMainWindow(desc));
        BuildBlendTables();
        Screen = new CScreen(false);
        ASSERT_TRUE(Screen->SetVideoMode(1024, 768, 16, true));
        SetStartupDefaults();
        ScreenWidth = 1024;
        ScreenHeight = 768;
        WindowedMode = 1;
        ReadMapChoice();
        // The countries' colours and army pictures, as start-up reads them.
        ASSERT_TRUE(LoadCountryTable());
        TextDB.LoadAll(0);
        LoadStartupFonts();
        GlobalData.LoadMiscConstants();
        WorldMap = new CWorldMap();
        LoadWorldMap();
        // A fresh program has no unit sprites yet: the first map sprite reads them from this folder.
        // One made by an earlier test in a folder without them left the cache empty.
        FreeSpriteCache();
        GlobalData.LoadUnitDatabase();
        ExternalErrorCount = 0;
        UserConfig = &config_;
        GameTimer = new CGameTimer();
        // Input reaches the front end through the window manager.
        DrawList = new CDrawList();
        WindowManager = new CWindowManager();
        WindowManager->Start();
        FrontEndSleepMs = 0;
        FrontEnd = new CFrontEnd();
        FrontEnd->clock = [] { return FrontEndTime{2026, 12, 4, 17, 9, 30, 15, 250}; };
        FrontEnd->saveSettings = [] {};
        // The map's symbols start at a presentation draw's frame: the same one in every run.
        plat::SeedPresentationRandom(71);
    }
    void TearDown() override
    {
        delete FrontEnd;
        FrontEnd = nullptr;
        delete WindowManager;
        WindowManager = nullptr;
        // The list does not own its drawables: a dead unit's fading picture would outlive the test.
        ClearMapPictures();
        delete DrawList;
        DrawList = nullptr;
        FrontEndSleepMs = 15;
        UserConfig = nullptr;
        HumanCountry = nullptr;
        delete GameSession;
        GameSession = nullptr;
        // Every game start makes a new history log; the last one goes with the test.
        delete HistoryLog;
        HistoryLog = nullptr;
        GameFrameStarted = 0;
        Scheduler.DeleteAll();
        delete GameTimer;
        GameTimer = nullptr;
        GlobalData.FreeUnitDatabase();
        GameConstants = CGameConstants();
        GlobalData.misc = CMiscBlocks();
        DestroyWorldMap();
        delete WorldMap;
        WorldMap = nullptr;
        // The view's zoom is the map's module state: the next test starts at the closest again.
        SetMapZoom(0);
        FreeGameScreenMarkers();  // they keep a font of this test's
        FreeStartupFonts();
        FreeCursorImages();
        CFrontEndScreen::ReleaseShadows();
        CloseHeadlessScreen();
        for (int32_t& kind : CountryControllerKind)
            kind = 0;
        ResetCountryTagRecords();
        plat::ClearMessageQueue();
        plat::Headless() = plat::HeadlessSettings{};
        ScenarioFixture::TearDown();
    }

    /** Turns of the main loop, each fed its frame's lines of the script first, until the game
     *  runs or the turns run out; the turns taken. */
    int PlayUntilTheGameRuns(const std::string& script, int turns)
    {
        std::vector<plat::ScriptedInput> lines;
        std::string error;
        EXPECT_TRUE(plat::ParseInputScript(script, &lines, &error)) << error;
        plat::InputScript input;
        input.Load(lines);
        for (int turn = 0; turn < turns; ++turn) {
            input.FeedFrame(uint64_t(turn));
            EXPECT_TRUE(RunMainLoopTurn());
            if (GameSession && GameFrameStarted)
                return turn + 1;
        }
        return turns;
    }

    /** A left click at (x, y) as raw input over three turns, then two more turns; in the front
     *  end the turns stop once a game frame has run, in a game (inGame) they all run. */
    void ClickAt(int32_t x, int32_t y, bool inGame = false)
    {
        const std::string script =
            "0 move " + std::to_string(x) + " " + std::to_string(y) + "\n1 down left\n2 up left\n";
        std::vector<plat::ScriptedInput> lines;
        std::string error;
        ASSERT_TRUE(plat::ParseInputScript(script, &lines, &error)) << error;
        plat::InputScript input;
        input.Load(lines);
        for (int turn = 0; turn < 5 && (inGame || !GameFrameStarted); ++turn) {
            input.FeedFrame(uint64_t(turn));
            ASSERT_TRUE(RunMainLoopTurn());
        }
    }
    /** Raw input lines (frame numbers from 0), each fed before its turn, over `turns` turns. */
    static void PlayInput(const std::string& script, int turns)
    {
        std::vector<plat::ScriptedInput> lines;
        std::string error;
        ASSERT_TRUE(plat::ParseInputScript(script, &lines, &error)) << error;
        plat::InputScript input;
        input.Load(lines);
        for (int turn = 0; turn < turns; ++turn) {
            input.FeedFrame(uint64_t(turn));
            ASSERT_TRUE(RunMainLoopTurn());
        }
    }
    /** A key pressed and released as raw input, then three turns in all. */
    static void PressKey(int32_t virtualKey) { PlayInput("0 key " + std::to_string(virtualKey) + "\n", 3); }
    /** The mouse moves there as raw input, then one turn of the main loop. */
    static void MoveMouseTo(int32_t x, int32_t y)
    {
        PlayInput("0 move " + std::to_string(x) + " " + std::to_string(y) + "\n", 1);
    }
    static void Turns(int n)
    {
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(RunMainLoopTurn());
    }
    void ClickOn(const CButton* b) { ClickAt(b->x + b->GetWidth() / 2, b->y + b->GetHeight() / 2); }
    /** Single player from the front end: the sample, the shield of the tag, Start, and the first
     *  frames of the game; the game screen, or null when it was not reached. */
    CHumanCountry* StartSampleAs(const char* tag, const char* scenarioFile = nullptr, bool startClock = true)
    {
        FrontEnd->SwitchScreen(2);
        auto* page = dynamic_cast<CSinglePlayerSetupScreen*>(FrontEnd->currentScreen);
        EXPECT_NE(page, nullptr);
        if (!page)
            return nullptr;
        Turns(6);
        if (!page->scenarioList->head)
            return nullptr;
        auto* sample = static_cast<CScenarioPlate*>(page->scenarioList->head->value);
        // Another scenario of the list by its file name.
        for (auto* n = page->scenarioList->head; scenarioFile && n; n = n->next)
            if (auto* plate = dynamic_cast<CScenarioPlate*>(n->value);
                plate && plate->GetFileName() && std::strstr(plate->GetFileName(), scenarioFile))
                sample = plate;
        ClickAt(sample->x + 20, sample->y + sample->GetHeight() / 2);
        const uint32_t country = GetCountryIdByTag(tag);
        for (CCountrySelectButton* b : page->infoPanel->shields)
            if (b && b->country == int32_t(country))
                ClickOn(b);
        ClickOn(page->startButton);
        for (int i = 0; i < 8 && !(GameSession && GameSession->gameStarted); ++i)
            Turns(1);
        Turns(1);
        // The game opens with its information box: its button starts the clock.
        if (CScenarioInfoBox* box = startClock ? OpenInformationBox() : nullptr) {
            ClickAt(box->button->x + box->button->GetWidth() / 2, box->button->y + box->button->GetHeight() / 2, true);
            EXPECT_EQ(OpenInformationBox(), nullptr) << "the button closes the box";
        }
        return HumanCountry;
    }

    /** The scenario information box the window manager holds; null when none is open. */
    static CScenarioInfoBox* OpenInformationBox()
    {
        if (!WindowManager)
            return nullptr;
        for (auto* n = WindowManager->windows.children.head; n; n = n->next)
            if (auto* box = dynamic_cast<CScenarioInfoBox*>(n->value))
                return box;
        return nullptr;
    }

    /** Beside the game screen's sidebar, below its top bar's buttons and off the history log's
     *  band: the map itself. */
    static bool OnTheOpenMap(int32_t x, int32_t y)
    {
        return x >= 264 && y >= 96 && !(HistoryLog && HistoryLog->HitTest(x, y));
    }

    /** The open map's pixels outside the minimap (and outside a window kept in view) become the
     *  view image. */
    // The window's own pixels, without the edge column and row its hit test counts in: those show
    // the map, whose symbols blink.
    static bool Inside(const CWindowBase* w, int32_t x, int32_t y)
    {
        return w && x >= w->x && x < w->x + w->width && y >= w->y && y < w->y + w->height;
    }
    static void CoverSymbolsWithTheView(const CWindowBase* kept = nullptr)
    {
        // A page that covers the screen hides the map: nothing of it to cover.
        if (HumanCountry && !HumanCountry->IsStandardSidebarPage())
            return;
        plat::Surface& back = *CScreen::backBuffer->surface;
        const CImage& view = *MapViewImage;
        const CMinimap* minimap = WorldMap ? WorldMap->minimap : nullptr;
        uint8_t* pixels = back.Lock();
        ASSERT_NE(pixels, nullptr);
        for (int32_t y = 0; y < 768; ++y)
            for (int32_t x = 0; x < 1024; ++x)
                if (OnTheOpenMap(x, y) && !(minimap && minimap->Contains(x, y)) && !Inside(kept, x, y))
                    reinterpret_cast<uint16_t*>(pixels + size_t(y) * size_t(back.Pitch()))[x] =
                        view.surface->PixelAt((x + view.origin_x) % view.width, (y + view.origin_y) % view.height);
        back.Unlock();
    }

    /** The open map's pixels that differ from the world map's view image, through its ring;
     *  the minimap, which the map draws over its view, and the tooltip beside the mouse are left
     *  out. The provinces' symbols (cities, flags, units) are drawn over the view too: a handful
     *  of pixels. */
    static int32_t PixelsOffTheViewImage()
    {
        const plat::Surface& back = *CScreen::backBuffer->surface;
        const CImage& view = *MapViewImage;
        const CMinimap* minimap = WorldMap ? WorldMap->minimap : nullptr;
        const int32_t* tip = HumanCountry ? HumanCountry->tooltip_drawn : nullptr;
        auto underTooltip = [tip](int32_t x, int32_t y) {
            return tip && x >= tip[0] && x < tip[0] + tip[2] && y >= tip[1] && y < tip[1] + tip[3];
        };
        int32_t off = 0;
        for (int32_t y = 0; y < 768; ++y)
            for (int32_t x = 0; x < 1024; ++x)
                if (OnTheOpenMap(x, y) && !(minimap && minimap->Contains(x, y)) && !underTooltip(x, y) &&
                    back.PixelAt(x, y) !=
                    view.surface->PixelAt((x + view.origin_x) % view.width, (y + view.origin_y) % view.height))
                    ++off;
        return off;
    }
};

}  // namespace qvtest
