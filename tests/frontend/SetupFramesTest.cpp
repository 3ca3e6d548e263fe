// Frames of the game's set-up and end as PNG beside their goldens: the tutorial page from a
// headless run of the program driven by scripted input, and the two kinds of end view drawn here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Alliance.h"
#include "database/GlobalData.h"
#include "events/ScriptedEvent.h"
#include "frontend/EndGameView.h"
#include "frontend/FrontEnd.h"
#include "frontend/OkBoxScreen.h"
#include "map/Province.h"
#include "platform/Display.h"
#include "support/FrameGolden.h"
#include "support/TempDir.h"
#include "ui/UiFixture.h"

namespace {

namespace fs = std::filesystem;

// Passed along for frames that come from the running program; the end views drawn in this process
// are compared without it.
constexpr size_t kBannerRows = 40;

class SetupFramesTest : public qvtest::UiTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because config below is a relative path and lands in the
        // working folder of the moment.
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

TEST_F(SetupFramesTest, TutorialPageFromTheProgram)
{
    // The program runs in its own copy of the data, so the script, the log and the pictures it
    // writes stay out of the source data.
    const fs::path game = fs::current_path() / "game";
    fs::copy(QV_DATA_DIR, game, fs::copy_options::recursive);
    // Each script line starts with the frame it is played on. The shot at frame 60 has to come
    // before the run ends at frame 70.
    qvtest::WriteFile("game/input.txt", "20 char t\n60 shot tutorial.png\n");
    // The shell changes into the copy first, so input.txt and run.log are found there. The quotes
    // keep paths with spaces in one piece.
    const std::string command = "cd '" + game.string() +
                                "' && QV_BACKEND=headless QV_HEADLESS_INPUT=input.txt QV_HEADLESS_FRAMES=70 "
                                "QV_MESSAGEBOX_ANSWERS=ignore '" QV_BINARY_DIR "/quorvane' WINDOWED >run.log 2>&1";
    // A nonzero exit status stops the test here and prints the program's log, as there may be no
    // picture to compare.
    ASSERT_EQ(std::system(command.c_str()), 0) << qvtest::ReadFile("game/run.log");
    qvtest::ExpectFrameGolden((game / "tutorial.png").string(), "tutorial-page.png", kBannerRows);
}

// Single player from the main menu: the sample and a nation, the options box opened and accepted,
// Start, and a save of the running game through the script. (The first game frame's golden is
// taken where the clock is the test's, beside the flow through the main loop.)
TEST_F(SetupFramesTest, SinglePlayerPagesAndTheFirstGameFrameFromTheProgram)
{
    const fs::path game = fs::current_path() / "game";
    fs::copy(QV_DATA_DIR, game, fs::copy_options::recursive);
    // A click is a move followed by a press and a release on frames of their own. The clicks pick
    // the sample, the nation, the options, their acceptance and Start, in this order. Start is
    // released at frame 82, which leaves the game 23 frames to come up before the save at 105; the
    // run ends at 115.
    qvtest::WriteFile("game/input.txt",
                      "21 char s\n"
                      "35 move 60 89\n36 down left\n37 up left\n"
                      "40 move 300 92\n41 down left\n42 up left\n"
                      "50 shot setup.png\n"
                      "55 move 624 718\n56 down left\n57 up left\n"
                      "65 shot options.png\n"
                      "70 move 476 394\n71 down left\n72 up left\n"
                      "80 move 944 718\n81 down left\n82 up left\n"
                      "105 save scenarios\\save games\\from the script.kvg\n");
    const std::string command = "cd '" + game.string() +
                                "' && QV_BACKEND=headless QV_HEADLESS_INPUT=input.txt QV_HEADLESS_FRAMES=115 "
                                "QV_MESSAGEBOX_ANSWERS=ignore '" QV_BINARY_DIR "/quorvane' WINDOWED >run.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << qvtest::ReadFile("game/run.log");
    qvtest::ExpectFrameGolden((game / "setup.png").string(), "single-player-panel.png", kBannerRows);
    qvtest::ExpectFrameGolden((game / "options.png").string(), "single-player-options.png", kBannerRows);
    const fs::path saved = game / "scenarios" / "save games" / "from the script.kvg";
    ASSERT_TRUE(fs::exists(saved)) << qvtest::ReadFile("game/run.log");
    // Looks into the file, since its mere existence would not show that a saved game was written.
    EXPECT_NE(qvtest::ReadFile(saved.string()).find("saved = yes"), std::string::npos);
}

TEST_F(SetupFramesTest, EndViewsOfStandingsAndOfAnEvent)
{
    CFrontEnd frontEnd;
    // The global points to a local object, so it has to be reset before the test returns.
    FrontEnd = &frontEnd;
    CAxisAlliance* axis = nullptr;
    // The registries are reset before the alliances and the event are created.
    ResetObjectRegistries(CObjectId(), 0);
    axis = new CAxisAlliance();
    auto* allies = new CAlliesAlliance();
    auto* comintern = new CCominternAlliance();
    GlobalData.axis = axis;
    GlobalData.allies = allies;
    GlobalData.comintern = comintern;
    std::vector<std::unique_ptr<CCountry>> countries;
    // The vector owns the countries and CountryTable only borrows them, so the table must be
    // emptied before the vector goes. The country and its alliance each have to name the other.
    auto add = [&](uint32_t id, CAlliance* side, float points) {
        countries.push_back(std::make_unique<CCountry>(id));
        CountryTable[id] = countries.back().get();
        countries.back()->alliance = side;
        countries.back()->victory_points = points;
        side->members.AddTail(id);
    };
    // One nation per side with clearly different points, so the standings have a single possible
    // order.
    add(3, axis, 120.0f);
    add(1, allies, 60.0f);
    add(7, comintern, 20.0f);
    auto* event = new CScriptedEvent();
    // The same number is used in the second winner below, which is how the view finds this event.
    event->SetId(77);
    event->SetName("The armistice of the north");
    std::snprintf(event->desc, sizeof event->desc, "The guns fall silent along the whole front. The treaty is "
                                                   "signed in a railway carriage and the war is over.");
    event->country = 3;

    // The winner's id decides the view: an empty one gives the standings, one of the scripted
    // event kind gives that event's text.
    struct Shot {
        CObjectId winner;
        const char* file;
    } shots[] = {{CObjectId(), "end-standings.png"}, {CObjectId(kKindScriptedEvent, 77), "end-event.png"}};
    for (const Shot& s : shots) {
        // Set before the view is created, because the view is built from it. Closing the screen
        // first makes the second pass start with a new one.
        GlobalData.winner = s.winner;
        frontEnd.CloseScreen();
        frontEnd.SwitchScreen(8);
        auto* ok = dynamic_cast<COkBoxScreen*>(frontEnd.currentScreen);
        ASSERT_NE(ok, nullptr);
        ok->SetText("The war is over.");
        ok->CreateEndGameView(0);
        frontEnd.Draw(0);
        // SaveLastFrame writes the frame that was presented, so drawing and presenting must both
        // come first.
        PresentFrame();
        ASSERT_TRUE(plat::SaveLastFrame(s.file));
        qvtest::ExpectFrameGolden(s.file, s.file);
    }
    // The screen is closed while the objects it shows still exist. After that the globals are
    // cleared before the alliances are deleted, and the registries are freed last.
    frontEnd.CloseScreen();
    FrontEnd = nullptr;
    GlobalData.winner = CObjectId();
    delete event;
    for (CCountry*& c : CountryTable)
        c = nullptr;
    GlobalData.axis = GlobalData.allies = GlobalData.comintern = nullptr;
    delete axis;
    delete allies;
    delete comintern;
    FreeObjectRegistries();
}

}  // namespace
