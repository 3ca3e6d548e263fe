// The front end's controller and its pages driven by input events, and the loading box.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/TextDB.h"
#include "app/MainLoop.h"
#include "frontend/CreditsScreen.h"
#include "frontend/FamousQuote.h"
#include "frontend/FrontEnd.h"
#include "frontend/FrontEndScreen.h"
#include "frontend/MainMenuScreen.h"
#include "frontend/OkBoxScreen.h"
#include "frontend/ProgressBar.h"
#include "graphics/Image.h"
#include "net/DirectPlaySession.h"
#include "platform/Display.h"
#include "platform/Window.h"
#include "scenario/GameSession.h"
#include "support/TempDir.h"
#include "support/SampleStartPage.h"
#include "ui/Button.h"
#include "ui/ListBox.h"
#include "ui/MessageBox.h"
#include "ui/UiFixture.h"
#include "ui/WindowManager.h"

namespace {

namespace fs = std::filesystem;


// Drives a CFrontEnd with made-up input events and checks which page is shown, how deep the
// history is and how often the settings are saved. The fixture fixes the clock, counts the saves
// and points the global FrontEnd at its own object, so every test starts from the same state. A
// new page swallows five events, so a test must pass that countdown, or zero it, before a key or
// click counts. Later tests build the credits page and the loading box directly from text files
// they have just written, and the last one runs a whole start that fails.
class FrontEndTest : public qvtest::UiTest {
protected:
    void SetUp() override
    {
        // Runs first because the copies below go to relative paths, which resolve against the
        // directory that is current once the base set-up is done.
        qvtest::UiTest::SetUp();
        fs::copy(fs::path(QV_DATA_DIR) / "config", "config", fs::copy_options::recursive);
        fs::create_directories("db");
        fs::copy_file(fs::path(QV_DATA_DIR) / "db" / "credits.txt", "db/credits.txt");
        TextDB.LoadAll(0);
        plat::ClearMessageQueue();
        frontEnd_ = std::make_unique<CFrontEnd>();
        // A frozen time makes the seed of the set-up pages repeatable. The save callback only
        // counts, so the tests can tell one save from two.
        frontEnd_->clock = [] { return FrontEndTime{2026, 12, 4, 17, 9, 30, 15, 250}; };
        frontEnd_->saveSettings = [this] { ++saves_; };
        FrontEnd = frontEnd_.get();
    }
    void TearDown() override
    {
        // The global is cleared before the object it points to is destroyed, so nothing can reach
        // a dead front end through it.
        FrontEnd = nullptr;
        frontEnd_.reset();
        CFrontEndScreen::ReleaseShadows();
        plat::ClearMessageQueue();
        qvtest::UiTest::TearDown();
    }
    int32_t Key(int32_t code) { return frontEnd_->HandleEvent(Input(_CKVEVT_KEYUP_, 0, 0, code).get()); }
    /** The five events every new page swallows. */
    void PassCountdown()
    {
        // An ASSERT in a void helper returns only from the helper: a failure here is recorded, but
        // the calling test runs on.
        for (int i = 0; i < 5; ++i)
            ASSERT_EQ(frontEnd_->HandleEvent(Tick().get()), 3) << "event " << i;
    }
    std::unique_ptr<CFrontEnd> frontEnd_;
    int saves_ = 0;
};

TEST_F(FrontEndTest, PagesForwardBackAndStart)
{
    frontEnd_->SwitchScreen(0);
    ASSERT_EQ(frontEnd_->CurrentScreenNumber(), 0);
    // The countdown keeps even the credits key from the new page.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Key('c'), 3);
    EXPECT_EQ(frontEnd_->CurrentScreenNumber(), 0);
    // This is the sixth key, the first that reaches the page. The same key did nothing five times
    // above.
    EXPECT_EQ(Key('c'), 3);
    EXPECT_EQ(frontEnd_->CurrentScreenNumber(), 12);
    EXPECT_EQ(frontEnd_->historyCount, 1);
    EXPECT_EQ(saves_, 0) << "going forward saves nothing";
    // The credits are a new page with a countdown of their own. Without this the next key would be
    // swallowed too.
    PassCountdown();
    EXPECT_EQ(Key('x'), 3);  // any key leaves the credits
    EXPECT_EQ(frontEnd_->CurrentScreenNumber(), 0);
    EXPECT_EQ(frontEnd_->historyCount, 0);
    EXPECT_EQ(saves_, 1) << "going back saves once";
    EXPECT_EQ(frontEnd_->active, 1);

    // Pages outside the table leave the main menu shown.
    PassCountdown();
    // The pointer is compared, not the page number, to show that the page object itself was left
    // in place.
    for (int n : {10, 11, 14, 99}) {
        CFrontEndScreen* before = frontEnd_->currentScreen;
        frontEnd_->SwitchScreen(n);
        EXPECT_EQ(frontEnd_->currentScreen, before) << n;
    }

    // A page answering 14: its file without extension, no page, inactive, one save.
    frontEnd_->CloseScreen();
    // The page is put in by hand instead of through SwitchScreen, so active has to be set by hand
    // as well. The test never deletes the page.
    frontEnd_->currentScreen = new qvtest::CSampleStartPage();
    frontEnd_->active = 1;
    PassCountdown();
    // The sixth event is the first the sample page acts on. The front end still answers 3 for it,
    // although no page is left afterwards.
    EXPECT_EQ(frontEnd_->HandleEvent(Tick().get()), 3);
    EXPECT_EQ(frontEnd_->active, 0);
    EXPECT_EQ(frontEnd_->currentScreen, nullptr);
    EXPECT_EQ(frontEnd_->startPending, 1);
    EXPECT_STREQ(frontEnd_->chosenFile, "scenarios\\sample");
    // One save from leaving the credits and one from the start make two.
    EXPECT_EQ(saves_, 2);
    EXPECT_EQ(frontEnd_->HandleEvent(Tick().get()), 0) << "no page answers 0";

    // Back from an empty history opens the main menu; a full history refuses the push.
    auto* credits = new CCreditsScreen("GFX\\interface\\frontend\\bg_start.bmp");
    frontEnd_->currentScreen = credits;
    // Zeroing the page's countdown lets the very next key act, without five ticks first.
    credits->ignoreCount = 0;
    EXPECT_EQ(Key('x'), 3);
    EXPECT_EQ(frontEnd_->CurrentScreenNumber(), 0);
    // Only the count is set, as the refusal depends on it. A refused push shows in two ways below:
    // the main menu stays and the count does not grow, yet the key is still answered with 3.
    frontEnd_->historyCount = CFrontEnd::kHistorySize;
    PassCountdown();
    EXPECT_EQ(Key('c'), 3);
    EXPECT_EQ(frontEnd_->CurrentScreenNumber(), 0);
    EXPECT_EQ(frontEnd_->historyCount, CFrontEnd::kHistorySize);
}

TEST_F(FrontEndTest, SeedOfTheSetUpPagesFromTheClock)
{
    // The same values as the fixture's clock, so the seed a page sets can be compared with this
    // one. The five raised factors give 6224800; times 2026, 12 and 17 that is 2572734739200,
    // which wraps to 49328896. Unsigned arithmetic makes the wrap well defined.
    const FrontEndTime t{2026, 12, 4, 17, 9, 30, 15, 250};
    // (4+1)(9+1)(30+1)(15+1)(250+1) 2026 * 12 * 17, wrapping in 32 bits.
    const uint32_t expected = uint32_t(5u * 10u * 31u * 16u * 251u) * 2026u * 12u * 17u;
    EXPECT_EQ(CFrontEnd::SeedFromTime(t), expected);
    // The value the front end holds before any set-up page has taken a seed.
    EXPECT_EQ(frontEnd_->startValue, 4711u);
    frontEnd_->SwitchScreen(2);
    const uint32_t first = frontEnd_->startValue;
    frontEnd_->CloseScreen();
    frontEnd_->SwitchScreen(7);
    EXPECT_EQ(frontEnd_->startValue, first) << "the same millisecond gives the same seed";
    EXPECT_EQ(first, expected);
}

TEST_F(FrontEndTest, MainMenuButtonsAndExit)
{
    frontEnd_->SwitchScreen(0);
    auto* menu = dynamic_cast<CMainMenuScreen*>(frontEnd_->currentScreen);
    ASSERT_NE(menu, nullptr);
    for (int i = 0; i < CMainMenuScreen::kButtonCount; ++i) {
        CButton* b = menu->buttons[i];
        // The buttons are centred on x 512 whatever their width, and stand 40 pixels apart from y
        // 400 down, so the button with index 2 is at 480.
        EXPECT_EQ(b->x + b->GetWidth() / 2, 512) << i;
        EXPECT_EQ(b->y, 400 + 40 * i) << i;
        EXPECT_EQ(b->shortcut, CMainMenuScreen::kButtons[i].shortcut) << i;
    }
    // A click on exit posts the window's destroy message.
    PassCountdown();
    CButton* exit = menu->buttons[CMainMenuScreen::kExit];
    const int32_t cx = exit->x + exit->GetWidth() / 2, cy = exit->y + exit->GetHeight() / 2;
    frontEnd_->Draw(0);
    // A press and a release at the same point make one click.
    frontEnd_->HandleEvent(Input(_CKVEVT_MOUSELBDOWN_, cx, cy).get());
    frontEnd_->HandleEvent(Input(_CKVEVT_MOUSELBUP_, cx, cy).get());
    plat::Message msg;
    bool destroy = false;
    // The whole queue is drained, since other messages may stand before the destroy message. SetUp
    // emptied the queue, so a match cannot be left over from an earlier test.
    while (plat::PeekMessage(&msg, plat::kPeekRemove))
        destroy = destroy || msg.id == plat::kMsgDestroy;
    EXPECT_TRUE(destroy);
    EXPECT_EQ(frontEnd_->CurrentScreenNumber(), 0);
}

TEST_F(FrontEndTest, OkPageLeadsToTheMainMenuAndEmptiesThePlayers)
{
    DirectPlaySession = new CDirectPlaySession();
    DirectPlaySession->players[3].name = "Vera";
    DirectPlaySession->players[3].country = 7;
    for (int page : {8, 9}) {
        frontEnd_->CloseScreen();
        frontEnd_->SwitchScreen(page);
        auto* ok = dynamic_cast<COkBoxScreen*>(frontEnd_->currentScreen);
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->GetScreenNumber(), page);
        ok->SetText("The war is over.");
        frontEnd_->Draw(0);  // places the button
        PassCountdown();
        EXPECT_EQ(Key(13), 3) << "Enter works as OK";
        EXPECT_EQ(frontEnd_->CurrentScreenNumber(), 0);
        EXPECT_EQ(DirectPlaySession->players[3].country, -1);
        EXPECT_TRUE(DirectPlaySession->players[3].name.empty());
    }
    delete DirectPlaySession;
    DirectPlaySession = nullptr;
}

// Where the oldest visible row that is not the blank one is drawn, as the drawing walks up.
int32_t FirstTextRowY(const CCreditsScreen& c)
{
    // The walk starts at the lowest row and takes off each row's height on the way up. A text row
    // counts as the oldest when the slot before it is blank or when it is in slot 1; slot 0 is
    // only looked at as a neighbour. With text in the last slot alone the answer is 726 plus
    // countdown at once.
    int32_t y = 726 + c.countdown;
    for (int i = CCreditsScreen::kVisibleLines - 1; i >= 1; --i) {
        if (c.visible[i] != c.blankRow && (i == 1 || c.visible[i - 1] == c.blankRow))
            return y;
        y -= c.visible[i]->GetHeight();
    }
    return -1;
}

TEST_F(FrontEndTest, CreditsText)
{
    struct Case {
        const char* name;
        std::string text;
        int rows;
    } cases[] = {{"an end first", "-END\nTitle\n", 0},
                 {"a font for one line", "#7Title\nBody\n", 2},
                 {"a dash keeps the font", "#7-\nBig\nSmall\n", 2},
                 {"an unknown digit drops the prefix", "#9Plain\n", 1},
                 {"a hidden line keeps its place", "!hidden\nshown\n", 2}};
    for (const Case& c : cases) {
        qvtest::WriteFile("db/credits.txt", c.text);
        // The page reads the credits file while it is built, so the file must be written before
        // this line.
        CCreditsScreen credits("GFX\\interface\\frontend\\bg_start.bmp");
        ASSERT_EQ(credits.textList->GetCount(), c.rows) << c.name;
        // A new page shows blank rows only; the text enters later by scrolling.
        for (CListItem* line : credits.visible)
            EXPECT_EQ(line, credits.blankRow) << c.name;
        // Steps along the list without a null check, so i must be below the row count asserted
        // above.
        auto row = [&](int i) {
            auto* n = credits.textList->head;
            while (i-- > 0)
                n = n->next;
            return static_cast<CTextListItem*>(n->value);
        };
        // In the first of the two cases "Title" has the large font and "Body" falls back to the
        // small one. In the other the dash line makes no row, and its font passes to "Big" before
        // "Small" falls back.
        if (c.rows == 2 && c.text[0] == '#') {
            EXPECT_EQ(row(0)->font, CFontRegistry::GetFont("eurostilecond20bold.bmp")) << c.name;
            EXPECT_EQ(row(1)->font, CFontRegistry::GetFont("eurostilecond14.bmp")) << c.name;
        }
        if (c.rows == 1) {
            EXPECT_STREQ(row(0)->full_text, "Plain");
        }
    }
    // A line longer than 254 characters goes on as the next.
    qvtest::WriteFile("db/credits.txt", std::string(300, 'w') + "\n");
    // Of the 300 characters 254 fill the first line, and the other 46 go on to the next.
    CCreditsScreen longLine(nullptr);
    EXPECT_GE(longLine.textList->GetCount(), 2);

    // The first line moves up one pixel a frame; a key goes back.
    qvtest::WriteFile("db/credits.txt", "#7Title\nBody\nMore\n");
    CCreditsScreen credits(nullptr);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(credits.HandleEvent(Tick().get()), 3);
    EXPECT_EQ(credits.HandleEvent(Tick().get()), 0);
    int32_t last = FirstTextRowY(credits);
    // The position is worked out from both the slots and countdown, so when the rows move on by a
    // slot, countdown has to make up for it or a frame would jump by more than one pixel.
    for (int frame = 0; frame < 60; ++frame) {
        credits.HandleEvent(Tick().get());
        const int32_t y = FirstTextRowY(credits);
        EXPECT_EQ(y, last - 1) << "frame " << frame;
        last = y;
    }
    // The page's own answer 1 ends it, and goForward 0 makes that a step back. The front end turns
    // such answers into page changes.
    EXPECT_EQ(credits.HandleEvent(Input(_CKVEVT_MOUSELBUP_, 5, 5).get()), 1);
    EXPECT_EQ(credits.goForward, 0);
}

TEST_F(FrontEndTest, LoadingBoxProgressAndQuotes)
{
    // The pick is a static hook shared by all boxes, so it is set back at the end of the test;
    // otherwise later tests would keep drawing the first quote.
    CFamousQuote::pick = [](uint32_t) { return 0u; };
    {
        CFamousQuote box(0);
        ASSERT_NE(box.quote, nullptr);
        EXPECT_STRNE(box.quote, "") << "the first quote after the header";
        box.CaptureBackground();
        // Drawing writes the clamped value back to progress: 120 becomes 95 and fills 191 columns,
        // 50 fills 101, and -5 becomes 0 and fills none, without the extra column.
        for (const auto& [given, drawn] : std::vector<std::pair<int32_t, int32_t>>{{120, 95}, {-5, 0}, {50, 50}}) {
            box.progress = given;
            box.Draw(0);
            EXPECT_EQ(box.progress, drawn);
            EXPECT_EQ(box.bar->FilledWidth(), drawn ? 200 * drawn / 100 + 1 : 0) << "the fill takes one column more";
        }
    }
    for (const char* file : {"", "#QUOTE;#AUTHOR", "#QUOTE;#AUTHOR\n"}) {
        qvtest::WriteFile("config/famous_quotes.csv", file);
        CFamousQuote box(0);
        // The first character is tested before back() is called, because back() on an empty string
        // is undefined.
        if (file[0] && std::string(file).back() == '\n') {
            // A header alone: the pick reads past it, and the texts are empty.
            ASSERT_NE(box.quote, nullptr);
            EXPECT_STREQ(box.quote, "");
        } else {
            EXPECT_EQ(box.quote, nullptr) << "no whole line, no quote";
        }
    }
    // With nothing to choose from the pick gives 0, which also avoids a remainder by zero.
    CFamousQuote::pick = [](uint32_t n) { return n ? static_cast<uint32_t>(std::time(nullptr)) % n : 0u; };
}

TEST_F(FrontEndTest, FailedStartReturnsToTheMainMenuWithTheReason)
{
    WindowManager = new CWindowManager();
    fs::create_directories("scenarios");
    // The name is stored as a page leaves it, without an extension. The message checked below
    // names the file with .kvg added.
    std::snprintf(frontEnd_->chosenFile, sizeof frontEnd_->chosenFile, "scenarios\\missing");
    frontEnd_->startPending = 1;
    EXPECT_FALSE(StartGameFromFrontEnd());
    EXPECT_EQ(GameSession, nullptr);
    EXPECT_EQ(frontEnd_->CurrentScreenNumber(), 0);
    EXPECT_EQ(frontEnd_->active, 1);
    // The pending start is used up even though it failed, so the same file is not left waiting for
    // another start.
    EXPECT_EQ(frontEnd_->startPending, 0);
    ASSERT_NE(OpenMessageBox, nullptr);
    EXPECT_NE(OpenMessageBox->text.find("scenarios\\missing.kvg"), std::string::npos) << OpenMessageBox->text;
    delete WindowManager;
    WindowManager = nullptr;
}

}  // namespace
