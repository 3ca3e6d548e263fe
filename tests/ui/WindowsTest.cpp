// Framed windows, the window manager's order of input and its speed keys and chat, message boxes
// and pop-ups.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/ModFolder.h"
#include "core/TextDB.h"
#include "engine/EventPosting.h"
#include "engine/NetworkEvent.h"
#include "engine/Scheduler.h"
#include "frontend/UserConfig.h"
#include "gamescreen/chat/ChatEntry.h"
#include "gamescreen/console/Console.h"
#include "gamescreen/GameMessages.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/menu/InGameMenu.h"
#include "gamescreen/messages/HistoryLog.h"
#include "net/DirectPlaySession.h"
#include "scenario/GameSession.h"
#include "ui/InputListener.h"
#include "ui/ListBox.h"
#include "ui/MessageBox.h"
#include "ui/PopupWindow.h"
#include "ui/UiFixture.h"
#include "ui/WindowBase.h"
#include "ui/WindowManager.h"

namespace {

// Checks how windows are sized, placed, dragged and painted, then how the window manager hands
// input on and what message boxes and pop-ups do with it. The first fixture loads the window
// frames and resets the covered spans; the second adds a live manager, a human country, a user
// config and a history log, which the tested code reaches through globals. Recording receivers
// append their names to one shared list, so an order of delivery is compared as a list of strings.
// An observer on event routing collects what goes to the network. Several tests point globals at
// objects on their own stack, and those pointers are set back to null in the test body or in the
// tear-down.
std::vector<std::string> Heard;

// Returning 0 lets the event travel on to the next receiver, so a recorder notes it without ending
// its walk.
struct CRecConsole : CConsole {
    int32_t HandleEvent(CKVEvent*) override { Heard.push_back("console"); return 0; }
};
// The menu returns 0 as well. When nothing behind it hears an event, that is the manager's own
// rule and not the menu consuming the input.
struct CRecMenu : CInGameMenu {
    CRecMenu() : CInGameMenu(Bare{}) {}
    int32_t HandleEvent(CKVEvent*) override { Heard.push_back("menu"); return 0; }
};
struct CRecListener : CInputListener {
    int32_t HandleInput(CKVEvent*) override { Heard.push_back("listener"); return 0; }
};
// The null place makes the window take the next cascade position. Its HandleEvent replaces the
// base one, so this window neither drags nor closes.
struct CRecWindow : CWindowBase {
    CRecWindow() : CWindowBase(nullptr, 64, 64, 16) {}
    int32_t HandleEvent(CKVEvent*) override { Heard.push_back("window"); return 0; }
};

class WindowsTest : public qvtest::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        Heard.clear();
        LoadWindowFrames(16);
        LoadWindowFrames(8);
        ResetCoveredSpans();
        CascadePosition = CPoint{300, 100};
    }
    // The manager is deleted first, while the frames its windows were built with are still loaded.
    // Tests that made no manager reach the delete with a null pointer, which does nothing.
    void TearDown() override
    {
        delete WindowManager;
        WindowManager = nullptr;
        FreeWindowFrames();
        FreeCoveredSpans();
        CascadePosition = CPoint{300, 100};
        UiTest::TearDown();
    }
    uint16_t Back(int32_t x, int32_t y) { return At(*CScreen::backBuffer, x, y); }
};

TEST_F(WindowsTest, SizesAndPlaces)
{
    CWindowBase a;
    // Sizes are rounded down to whole 16-pixel tiles: 100 gives 6 * 16 = 96.
    a.CreateFrame(nullptr, 100, 100, 16, 255, 0);
    EXPECT_EQ(a.width, 96);
    CWindowBase b;
    // The smallest frame is three tiles each way, so 20 becomes 48 and not 16.
    b.CreateFrame(nullptr, 20, 20, 16, 255, 0);
    EXPECT_EQ(b.width, 48);
    EXPECT_EQ(b.height, 48);

    CascadePosition = CPoint{300, 100};
    std::vector<CPoint> at;
    // Each window is gone before the next one opens, so the steps come from the global
    // CascadePosition and not from the windows on screen. The fourth has moved three steps of 8
    // pixels: 300 + 24 and 100 + 24.
    for (int i = 0; i < 4; ++i) {
        CWindowBase w(nullptr, 64, 64, 16);
        at.push_back(CPoint{w.x, w.y});
    }
    EXPECT_EQ(at.back(), (CPoint{324, 124}));
    EXPECT_EQ(at.front(), (CPoint{300, 100}));
    // A start at x = 700 is still used as it is, but the step after it goes back to the first
    // place, 300, 100.
    CascadePosition = CPoint{700, 100};
    { CWindowBase last(nullptr, 64, 64, 16); EXPECT_EQ(last.x, 700); }
    { CWindowBase wrapped(nullptr, 64, 64, 16); EXPECT_EQ(wrapped.x, 300); EXPECT_EQ(wrapped.y, 100); }
    CascadePosition = CPoint{300, 500};
    { CWindowBase tall(nullptr, 64, 300, 16); EXPECT_EQ(tall.y, 400); }

    CPoint given{100, 10};
    // The constructor writes the corrected place back into the caller's point, so a point used for
    // two windows would not hold the same value for the second.
    CWindowBase placed(&given, 200, 100, 16);
    EXPECT_EQ(given, (CPoint{256, 32}));
    CPoint right{1000, 40};
    // The frame is 192 wide, but the place is worked out from the 200 asked for: 1024 - 200 / 2 =
    // 924. That leaves 100 columns on the screen and 92 beyond it.
    CWindowBase half(&right, 200, 100, 16);
    EXPECT_EQ(half.x, 924);  // half of it stays beyond the right edge

    // Dragging against the right edge stops a pixel short.
    Mouse(half.x + 5, half.y + 5, true);
    EXPECT_EQ(half.HandleEvent(Input(_CKVEVT_MOUSELBDOWN_, half.x + 5, half.y + 5).get()), 2);
    Mouse(1023, half.y + 5, true);
    // The window was gripped 5 pixels from its left edge, so the pointer at 1023 asks for x =
    // 1018. The limit holds it at 1024 - 192 - 1 = 831.
    EXPECT_EQ(half.HandleEvent(Input(_CKVEVT_MOUSELBHELD_, 1023, half.y + 5).get()), 3);
    EXPECT_EQ(half.x, 1024 - half.width - 1);
}

TEST_F(WindowsTest, FreeSpansOccludeAndShade)
{
    CScreen::backBuffer->Fill(0xFFFF);
    CPoint pa{300, 100}, pb{350, 130};
    CWindowBase a(&pa, 96, 96, 16), b(&pb, 96, 96, 16);
    const uint16_t ca = RgbToPixel16(200, 0, 0), cb = RgbToPixel16(0, 0, 200);
    a.background->Fill(ca);
    b.background->Fill(cb);
    // The spans record what is still free in each screen row, so they must be reset before every
    // new picture. Otherwise the windows of the previous one would still hide what is drawn now.
    ResetCoveredSpans();
    a.Draw(0);
    // A window inside one free span splits it in two.
    ASSERT_EQ(CoveredSpanCount(150), 2);
    // Spans are measured in bytes, two to a 16-bit pixel: the left one ends at 2 * 300 = 600 and
    // the right one starts at 2 * 396 = 792.
    EXPECT_EQ(CoveredSpan(150, 0).end, 600);
    EXPECT_EQ(CoveredSpan(150, 1).start, 2 * (300 + 96));
    // Drawing runs from front to back. A was drawn first and took its spans, so B fills only what
    // is left and the shared pixel at 360, 150 stays A's.
    b.Draw(0);
    EXPECT_EQ(Back(360, 150), ca);  // the overlap keeps A
    EXPECT_EQ(Back(420, 200), cb);
    EXPECT_EQ(Back(320, 110), ca);
    // The hit test has to agree with the painted pixels. The point 420, 110 lies inside the
    // rectangle around both windows, but right of A (which ends at 396) and above B (which starts
    // at 130), so it counts as uncovered.
    for (auto [x, y, over] : {std::tuple{320, 110, true}, {420, 200, true}, {360, 150, true}, {200, 200, false},
                              {420, 110, false}}) {
        EXPECT_EQ(IsPointOverWindow(x, y), over) << x << "," << y;
        EXPECT_EQ(Back(x, y) != 0xFFFF, over) << x << "," << y;
    }
    EXPECT_FALSE(IsPointOverWindow(-1, 5));

    // The shade key darkens what lies below to a quarter; the green key is copied as it is.
    CScreen::backBuffer->Fill(0xFFFF);
    a.background->Fill(RgbToPixel16(35, 35, 35));
    Set(*a.background, 5, 5, 0x07E0);
    ResetCoveredSpans();
    a.Draw(0);
    // The shift by two quarters all the colour channels at once, and the mask drops the bits that
    // slid from one channel into its neighbour.
    EXPECT_EQ(Back(320, 120), uint16_t((0xFFFF >> 2) & RgbToPixel16(63, 63, 63)));
    EXPECT_EQ(Back(305, 105), 0x07E0);

    // Above the top the background starts at its 21st row; at the bottom nothing is drawn.
    CPoint up{300, 40};
    CWindowBase high(&up, 96, 96, 16);
    for (int32_t row = 0; row < 96; ++row)
        for (int32_t x = 0; x < 96; ++x)
            Set(*high.background, x, row, static_cast<uint16_t>(row + 1));
    // The position is set directly because the constructor corrects the place it is given, as it
    // did above when it moved a y of 10 to 32.
    high.y = -20;
    ResetCoveredSpans();
    high.Draw(0);
    // Background row n holds the value n + 1. With the window at -20, screen row 0 shows
    // background row 20, which holds 21.
    EXPECT_EQ(Back(310, 0), 21);
    high.y = 767;
    CScreen::backBuffer->Fill(0xFFFF);
    ResetCoveredSpans();
    high.Draw(0);
    EXPECT_EQ(Back(310, 767), 0xFFFF);
    // A single span means the row is still wholly free: the window claimed nothing there, so it
    // would not hide others either.
    EXPECT_EQ(CoveredSpanCount(767), 1);
}

TEST_F(WindowsTest, CloseAllDeletesEveryWindowAndPressRaises)
{
    WindowManager = new CWindowManager();
    // Both windows take cascade places, so B lies 8 pixels right of and below A. The point 2
    // pixels into A is therefore outside B.
    auto* a = new CWindowBase(nullptr, 96, 96, 16);
    auto* b = new CWindowBase(nullptr, 96, 96, 16);
    WindowManager->AddWindow(a);
    WindowManager->AddWindow(b);
    // A press in the overlap reaches the top window; one only over A raises A.
    Mouse(a->x + 2, a->y + 2, true);
    EXPECT_EQ(WindowManager->windows.HandleEvent(Input(_CKVEVT_MOUSELBDOWN_, a->x + 2, a->y + 2).get()), 3);
    // The tail of the list is the top window, so raising A means moving it to the end.
    EXPECT_EQ(WindowManager->windows.children.tail->value, a);
    CKVEvent14 close(_CKVEVT_CLOSEALLWINDOWS_, kSystemReceiverId);
    // The event is sent again until a call returns 0, which is the sign that no window is left to
    // close.
    while (WindowManager->windows.HandleEvent(&close) != 0) {
    }
    EXPECT_EQ(WindowManager->windows.children.GetCount(), 0);
}

class ManagerTest : public WindowsTest {
protected:
    void SetUp() override
    {
        WindowsTest::SetUp();
        WindowManager = new CWindowManager();
        GameSetUp = 1;
        human = std::make_unique<CHumanCountry>(5);
        HumanCountry = human.get();
        UserConfig = new CUserConfig();
        log = std::make_unique<CHistoryLog>();
        HistoryLog = log.get();
    }
    // The globals are cleared before the objects behind them go. The console, menu and session
    // pointers may refer to locals of a test body that has already returned, so they must be null
    // before the scheduler runs its remaining input events. The base tear-down comes last because
    // it deletes the manager.
    void TearDown() override
    {
        RouteObserver = nullptr;
        HistoryLog = nullptr;
        log.reset();
        delete UserConfig;
        UserConfig = nullptr;
        HumanCountry = nullptr;
        human.reset();
        GameSetUp = 0;
        g_console = nullptr;
        InGameMenu = nullptr;
        DirectPlaySession = nullptr;
        Scheduler.RunInputEvents();
        Scheduler.DeleteAll();
        WindowsTest::TearDown();
    }
    std::unique_ptr<CHumanCountry> human;
    std::unique_ptr<CHistoryLog> log;
};

std::vector<std::pair<uint16_t, uint16_t>> Sent;  // type, data size of events sent to the network
// Only events bound for the network and not marked local are kept, so a sender's own copy does not
// count as sent.
void Observe(const CKVEvent& e)
{
    if (e.network && !e.local)
        Sent.push_back({e.GetType(), e.GetDataSize()});
}

TEST_F(ManagerTest, MenuAloneAndListenersLast)
{
    CRecConsole console;
    CRecMenu menu;
    CRecListener listener;
    g_console = &console;
    WindowManager->AddThirdWindow(&listener);
    WindowManager->AddWindow(new CRecWindow());
    InGameMenu = &menu;
    Mouse(5, 5, false);
    WindowManager->HandleInputEvent(Input(_CKVEVT_MOUSEMOVE_, 5, 5).get());
    CtrlDown = 1;
    // The speed starts at 3, in the middle of its range, so a speed key that slipped past the menu
    // would show up as 4.
    UserConfig->SetWord(kUserConfigGameSpeedOffset, 3);
    WindowManager->HandleInputEvent(Input(_CKVEVT_KEYUP_, 0, 0, '+').get());
    EXPECT_EQ(Heard, (std::vector<std::string>{"console", "menu", "console", "menu"}));
    EXPECT_EQ(ReadLE32(UserConfig->block + kUserConfigGameSpeedOffset), 3u);
    CtrlDown = 0;

    InGameMenu = nullptr;
    Heard.clear();
    WindowManager->HandleInputEvent(Input(_CKVEVT_MOUSEMOVE_, 5, 5).get());
    EXPECT_EQ(Heard, (std::vector<std::string>{"console", "window", "listener"}));
    WindowManager->RemoveThirdWindow(&listener);
}

TEST_F(ManagerTest, SpeedKeysOnTheHostOnly)
{
    Sent.clear();
    RouteObserver = Observe;
    UserConfig->SetWord(kUserConfigGameSpeedOffset, 3);
    CtrlDown = 1;
    CDirectPlaySession client;
    client.isOpen = 1;
    client.isHost = 0;
    DirectPlaySession = &client;
    // On a client the key is still consumed (3), yet neither the setting nor the network sees a
    // change.
    EXPECT_EQ(WindowManager->HandleInputEvent(Input(_CKVEVT_KEYUP_, 0, 0, '+').get()), 3);
    EXPECT_EQ(ReadLE32(UserConfig->block + kUserConfigGameSpeedOffset), 3u);
    EXPECT_TRUE(Sent.empty());
    DirectPlaySession = nullptr;

    // Without a session the game counts as its own host, so the same key now raises the speed from
    // 3 to 4.
    EXPECT_EQ(WindowManager->HandleInputEvent(Input(_CKVEVT_KEYUP_, 0, 0, '+').get()), 3);
    EXPECT_EQ(ReadLE32(UserConfig->block + kUserConfigGameSpeedOffset), 4u);
    // The expected text comes from the same lookup the manager uses, so the test does not depend
    // on the wording.
    const std::string text = TextDB.GetText("GAMESPEED4");
    ASSERT_EQ(log->GetCount(), 1);
    EXPECT_EQ(log->head->value->text, text);
    ASSERT_EQ(Sent.size(), 1u);
    EXPECT_EQ(Sent[0].first, APPMSG_CHATSTRING);
    // The event's data is 32 bytes of fixed fields, then the text and its terminating zero.
    EXPECT_EQ(Sent[0].second, 32 + text.size() + 1);
    // 7 is the highest speed: the key is consumed but the value stays.
    UserConfig->SetWord(kUserConfigGameSpeedOffset, 7);
    EXPECT_EQ(WindowManager->HandleInputEvent(Input(_CKVEVT_KEYUP_, 0, 0, '+').get()), 3);
    EXPECT_EQ(ReadLE32(UserConfig->block + kUserConfigGameSpeedOffset), 7u);
    CtrlDown = 0;
}

TEST_F(ManagerTest, ChatGoesToEachRecipientAndTheIntakeChecksTheSender)
{
    Sent.clear();
    RouteObserver = Observe;
    // This entry reports itself as finished on whatever event it gets, so one key event is enough
    // to make the manager send the text and remove the box.
    struct CSentBox : CChatEntry {
        CSentBox() : CChatEntry(8, 728) {}
        int32_t HandleEvent(CKVEvent*) override
        {
            entered = 1;
            return 3;
        }
    };
    CDirectPlaySession session;
    session.playerCount = 3;
    session.localSlot = 1;
    DirectPlaySession = &session;
    // The box is made before the recipients are chosen, and the manager disposes of it once the
    // line is sent, which is why the test does not delete it.
    human->chat_box = new CSentBox();
    // The entry clears the choice of players without a country: the choice made while it is open.
    session.players[0].chatRecipient = 1;
    session.players[2].chatRecipient = 0;
    human->chat_box->SetText(std::string(70000, 'c').c_str());  // bounded by the entry's 256
    EXPECT_EQ(WindowManager->HandleInputEvent(Input(_CKVEVT_KEYUP_, 0, 0, 13).get()), 3);
    EXPECT_EQ(human->chat_box, nullptr);
    ASSERT_EQ(Sent.size(), 1u);  // player 0 only; the sender's own copy is queued
    EXPECT_LE(Sent[0].second, 0xFFFF);
    DirectPlaySession = nullptr;
    EXPECT_EQ(Scheduler.Peek()->GetType(), APPMSG_CHATSTRING);  // the sender's own copy
    Scheduler.DeleteAll();

    // A chat line whose sender slot is not the sending player's is refused.
    CKVTextEvent chat("hello", 2, 0, 0);
    CNetworkEvent sent(chat);
    std::vector<uint8_t> bytes(sent.GetMessage(), sent.GetMessage() + sent.GetMessageSize());
    // The event is rebuilt from its raw bytes, the way it would arrive from another machine. Both
    // senders below are tried on this same form, so only the sender decides the outcome: the line
    // names slot 2, which matches the second sender and not the first.
    CNetworkEvent form(bytes.data(), static_cast<uint32_t>(bytes.size()));
    CNetworkSender other{false, 7, 44, 1};
    EXPECT_EQ(CreateEventFromNetwork(form, other), nullptr);
    CNetworkSender own{false, 7, 45, 2};
    CKVEvent* accepted = CreateEventFromNetwork(form, own);
    ASSERT_NE(accepted, nullptr);
    delete accepted;
}

// Files are added from the weakest place to the strongest and none is removed, so each new result
// also proves that the new place wins over all the earlier ones. A folder with the flag suffix
// beats the plain tag, and within each of these the mod folder beats the game's own.
TEST_F(ManagerTest, SkinFilesInTheirSixPlaces)
{
    std::snprintf(human->tag, sizeof human->tag, "GER");
    std::snprintf(human->flag_ext, sizeof human->flag_ext, "_x");
    const std::string bmp = qvtest::MakeBmp24(4, 4, 0x102030);
    EXPECT_EQ(WindowManager->FindSkinFile(nullptr, "topbar.bmp"), "gfx\\skins\\default\\topbar.bmp");
    qvtest::WriteFile("gfx/skins/GER/topbar.bmp", bmp);
    EXPECT_EQ(WindowManager->FindSkinFile(nullptr, "topbar.bmp"), "gfx\\skins\\GER\\topbar.bmp");
    qvtest::WriteFile("mod/gfx/skins/GER/topbar.bmp", bmp);
    EXPECT_EQ(WindowManager->FindSkinFile(nullptr, "topbar.bmp"), "gfx\\skins\\GER\\topbar.bmp");  // no mod folder
    std::snprintf(ModFolder, sizeof ModFolder, "mod");
    EXPECT_EQ(WindowManager->FindSkinFile(nullptr, "topbar.bmp"), "mod\\gfx\\skins\\GER\\topbar.bmp");
    qvtest::WriteFile("gfx/skins/GER_x/topbar.bmp", bmp);
    EXPECT_EQ(WindowManager->FindSkinFile(nullptr, "topbar.bmp"), "gfx\\skins\\GER_x\\topbar.bmp");
    qvtest::WriteFile("mod/gfx/skins/GER_x/topbar.bmp", bmp);
    EXPECT_EQ(WindowManager->FindSkinFile(nullptr, "topbar.bmp"), "mod\\gfx\\skins\\GER_x\\topbar.bmp");
    // Without a player only the game's default folder.
    HumanCountry = nullptr;
    EXPECT_EQ(WindowManager->FindSkinFile(nullptr, "topbar.bmp"), "gfx\\skins\\default\\topbar.bmp");
    HumanCountry = human.get();
    // ModFolder is a global buffer that the fixtures do not reset, so leaving it set would
    // redirect file lookups in later tests.
    ModFolder[0] = '\0';
}

TEST_F(ManagerTest, MessageBoxes)
{
    CBitmapFont* font = Font();
    ASSERT_NE(font, nullptr);
    std::string twoLines = "word";
    // The text grows until it wraps at 300 pixels, so the test needs no knowledge of the font's
    // letter widths.
    while (font->CountWrappedLines(twoLines.c_str(), 300) < 2)
        twoLines += " word";
    Now(1000);
    auto* box = new CMessageBox(twoLines.c_str(), 666);
    EXPECT_EQ(box->line_count, 2);
    EXPECT_EQ(box->width, 352);
    // Three line heights plus 80 are rounded down to whole tiles. A line height of 14, for
    // example, would give 42 + 80 = 122 and so 112.
    EXPECT_EQ(box->height, (3 * font->line_height + 80) / 16 * 16);
    EXPECT_EQ(WindowManager->windows.children.head->value, box);
    // A result of 1 asks the caller to delete the box. The box does not delete itself, and its
    // destructor takes it off the manager's list, as the count at the end shows.
    EXPECT_EQ(box->HandleEvent(Input(_CKVEVT_KEYUP_, 0, 0, 13).get()), 1);
    delete box;

    auto* one = new CMessageBox("", 666);
    EXPECT_EQ(one->width, 64);
    // The box closes itself 46620 ticks after it was opened at 1000. One tick earlier it must
    // still be there.
    Now(1000 + 46619);
    EXPECT_EQ(one->HandleEvent(Tick().get()), 0);
    Now(1000 + 46620);
    EXPECT_EQ(one->HandleEvent(Tick().get()), 1);
    delete one;
    EXPECT_EQ(WindowManager->windows.children.GetCount(), 0);
}

TEST_F(ManagerTest, PopupPanesAndPause)
{
    CPopupWindow empty(0, false);
    empty.Layout(0);
    EXPECT_EQ(empty.asked_height, 86);

    CPopupWindow popup(0, true);
    popup.SetTexts("one;two;three;four;five;six;seven;eight");
    // The text is split at semicolons, one piece to a pane. The panes at index 3 and 5 show theirs
    // in capitals, and the eighth piece does not reach the last pane.
    const char* const want[7] = {"one", "two", "three", "FOUR", "five", "SIX", "seven"};
    for (int i = 0; i < 7; ++i) {
        ASSERT_EQ(popup.panes[i]->GetCount(), 1) << i;
        EXPECT_STREQ(static_cast<CTextListItem*>(popup.panes[i]->head->value)->full_text, want[i]);
    }
    EXPECT_EQ(popup.panes[7]->GetCount(), 0);
    EXPECT_EQ(WindowManager->windows.children.tail->value, &popup);

    // A message pop-up releases only the pause it asked for.
    CGameSession session;
    session.gameStarted = 1;
    GameSession = &session;
    CGameMessageDisplay::types[3].Pause() = 1;
    // Pauses are counted, not switched: this request makes one, the pop-up of type 3 a second, and
    // the type 4 one adds none. After both pop-ups are gone one must remain; if the quiet one
    // released a pause too, the count would drop to 0 and the game would run on.
    human->RequestPause(true);  // another window's
    {
        CMessagePopup pausing(3, 0);
        CMessagePopup quiet(4, 0);
        EXPECT_EQ(human->pauseCount.load(), 2);
    }
    EXPECT_TRUE(human->IsPaused());
    human->RequestPause(false);
    EXPECT_FALSE(human->IsPaused());
    // The message types are shared by the whole program and the session lives on this stack, so
    // both are put back here; the fixture's tear-down touches neither.
    CGameMessageDisplay::types[3].Pause() = 0;
    GameSession = nullptr;
}

}  // namespace
