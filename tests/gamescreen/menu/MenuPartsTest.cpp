// The in-game menu, its options, the pause display and the hints on the sample world's texts and
// pictures, without a running world: the clock rules, the save name and its filter, the quit
// question by role, the five option values, the pause rules of one and of several players, the
// hints' paging; and their frames, compared with goldens in tests/gamescreen/golden/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/TextDB.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/Scheduler.h"
#include "frontend/UserConfig.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/menu/HintsWindow.h"
#include "gamescreen/menu/InGameMenu.h"
#include "gamescreen/menu/InGameOptions.h"
#include "gamescreen/menu/PauseDisplay.h"
#include "gamescreen/GameMessages.h"
#include "gamescreen/messages/MessageRows.h"
#include "gamescreen/messages/MessageSettingsPage.h"
#include "gamescreen/messages/QuestionBox.h"
#include "gamescreen/overlays/InfoCountdown.h"
#include "graphics/DirectSound.h"
#include "graphics/BitmapFont.h"
#include "graphics/DrawList.h"
#include "graphics/Image.h"
#include "graphics/Palette.h"
#include "net/DirectPlaySession.h"
#include "net/NetworkInterface.h"
#include "platform/Audio.h"
#include "platform/Display.h"
#include "platform/Timer.h"
#include "scenario/GameSession.h"
#include "support/FrameGolden.h"
#include "ui/Button.h"
#include "ui/ButtonGroup.h"
#include "ui/ListBox.h"
#include "ui/TextButton.h"
#include "ui/UiFixture.h"
#include "ui/WindowBase.h"
#include "ui/WindowManager.h"
#include "ui/input/EditBox.h"
#include "ui/input/FileSelector.h"
#include "ui/input/Slider.h"

namespace {

// Scheduler.ForEach is handed a plain function with no argument of its own to carry state, so the
// wanted type and the running count pass through these two variables. Queued() sets both before
// each walk.
int32_t QueuedOfType = 0;
uint16_t QueuedTypeWanted = 0;
// Called once per event of the walk. A null event is skipped before its type is read and adds
// nothing to the count.
void CountQueuedOfType(CKVEvent* event)
{
    if (event && event->GetType() == QueuedTypeWanted)
        ++QueuedOfType;
}

// The fixture fills the globals that the menu code reads with objects it owns, and the tests then
// call the handlers directly with hand-made events. No loop delivers anything in between: what a
// handler puts into the scheduler stays there until a test counts it, clears it or sends the
// matching event itself.
class MenuPartsTest : public qvtest::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        LoadSampleWindowParts();
        UserConfig = &config_;
        GameSession = new CGameSession();
        DrawList = new CDrawList();
        WindowManager = new CWindowManager();
        // The unique_ptr owns the country and the global is a plain second pointer to it, so
        // TearDown clears the global before it releases the owner.
        human = std::make_unique<CHumanCountry>(5);
        HumanCountry = human.get();
    }
    void TearDown() override
    {
        // The sessions were the test's own: gone before the menu asks for them.
        DirectPlaySession = nullptr;
        NetworkInterface = nullptr;
        GameSetUp = 0;
        // The menu goes while the country, the windows, the draw list and the session still exist.
        // A test that has already deleted its menu leaves null here, which delete accepts.
        delete InGameMenu;
        InGameMenu = nullptr;
        // The scheduler is shared by all tests of the program, so events left waiting here would
        // be counted by the next test's Queued().
        Scheduler.DeleteAll();
        HumanCountry = nullptr;
        human.reset();
        delete WindowManager;
        WindowManager = nullptr;
        delete DrawList;
        DrawList = nullptr;
        delete GameSession;
        GameSession = nullptr;
        UserConfig = nullptr;
        TextDB.Clear();
        FreeButtonSkins();
        UiTest::TearDown();
    }
    // Counts the waiting events of one type and leaves them in the queue. A test that counts twice
    // has to empty the scheduler in between, or the earlier events are counted again.
    static int32_t Queued(uint16_t type)
    {
        QueuedOfType = 0;
        QueuedTypeWanted = type;
        Scheduler.ForEach(CountQueuedOfType);
        return QueuedOfType;
    }
    // Presses and releases at the button's centre: a button at x 100 with width 50 is hit at 125.
    // The centre is worked out before the first event and the button is not read afterwards, so
    // the click may destroy it, as CANCEL does with its whole window. The result is the answer to
    // the release; the answer to the press is dropped.
    int32_t Click(CDrawable* taker, const CButton* b)
    {
        const int32_t bx = b->x + b->GetWidth() / 2, by = b->y + b->GetHeight() / 2;
        Mouse(bx, by, false);
        taker->HandleEvent(Input(_CKVEVT_MOUSELBDOWN_, bx, by).get());
        return taker->HandleEvent(Input(_CKVEVT_MOUSELBUP_, bx, by).get());
    }
    // Returns the first question box in the window manager's list, or null when there is none. The
    // cast passes over the other kinds of window. The tests delete the box they get.
    static CQuestionBox* OpenQuestion()
    {
        for (auto* n = WindowManager->windows.children.head; n; n = n->next)
            if (auto* box = dynamic_cast<CQuestionBox*>(n->value))
                return box;
        return nullptr;
    }
    /** Draws twice on a plain ground, presents and compares with the golden. */
    template <typename Drawing>
    void ExpectFrame(const char* name, Drawing draw)
    {
        // Each pass starts from the same fill and from reset spans, so the pixels compared are
        // those of the second pass alone. A drawing that changes its object's state on the first
        // pass therefore shows in the golden.
        for (int i = 0; i < 2; ++i) {
            CScreen::backBuffer->Fill(RgbToPixel16(24, 40, 56));
            ResetCoveredSpans();
            draw();
        }
        PresentFrame();
        // A failed assertion in a helper returns from the helper only, so the calling test goes on
        // with its next step.
        ASSERT_TRUE(plat::SaveLastFrame(name));
        // The copy is made before the comparison, so the build directory holds the new frame even
        // when it differs from the golden. An earlier copy is overwritten.
        std::filesystem::copy_file(name, std::string(QV_BINARY_DIR) + "/" + name,
                                   std::filesystem::copy_options::overwrite_existing);
        qvtest::ExpectFrameGoldenIn("gamescreen", name, name);
    }
    // Builds a pause event that carries the number of the player who asks. The handlers take a
    // bare pointer, and the temporary returned here lives until the end of the full expression,
    // which covers the call it is passed to.
    std::unique_ptr<CKVEvent18> PauseBy(uint16_t type, uint32_t player)
    {
        auto e = std::make_unique<CKVEvent18>(type, kSystemReceiverId);
        e->SetU32At14(player);
        return e;
    }
    // UserConfig points at this member, so values set here are what the menu reads, and what its
    // dialogs store can be read back here.
    CUserConfig config_;
    std::unique_ptr<CHumanCountry> human;
};

TEST_F(MenuPartsTest, TheSinglePlayerClockStandsStillWhileTheMenuIsOpenTheNetworkClockRuns)
{
    GameSetUp = 1;  // a game runs: the clock may be resumed
    GameTimer->running = true;
    OpenInGameMenu();
    EXPECT_FALSE(GameTimer->running);
    GameTimer->Resume();
    EXPECT_FALSE(GameTimer->running) << "nothing resumes the clock under the open menu";
    // The menu is deleted through the global and the global is not reset by hand: its destructor
    // is expected to clear it and to resume the clock.
    delete InGameMenu;
    EXPECT_EQ(InGameMenu, nullptr);
    EXPECT_TRUE(GameTimer->running) << "the menu's end resumes it";

    // The interface and the session are locals, and the globals still point at them when the test
    // body ends. TearDown clears both pointers first and deletes neither.
    CNetworkInterface net(0);
    NetworkInterface = &net;
    CDirectPlaySession session;
    session.isOpen = 1;
    session.playerCount = 2;
    DirectPlaySession = &session;
    OpenInGameMenu();
    EXPECT_TRUE(GameTimer->running) << "the others play on";
    delete InGameMenu;
    EXPECT_TRUE(GameTimer->running);
}

TEST_F(MenuPartsTest, TheProposedNameAndTheOneFilterOfATypedName)
{
    // A date of zeros and the year 1936 has to print as January and day 1, so the numbers stored
    // are one below those shown.
    GameTimer->date = CGameDate(0, 0, 0, 1936);
    EXPECT_EQ(CInGameMenu::DefaultSaveName(),
              std::string(human->GetName()) + "_1936_" + TextDB.GetText("JANUARY") + "_1");
    // The rows show the filter's steps. What stands before the last slash or backslash is cut,
    // then +, ? and * are dropped and | becomes an underscore; the folder and .kvg are added at
    // the end. So "a*b|c" gives ab_c.kvg, and "C:\games\war" gives war.kvg. When nothing usable
    // remains, as for "..", "x\.." or "+?*", the whole path is empty, without folder or extension.
    const struct {
        const char* typed;
        const char* path;
    } kNames[] = {
        {"..\\x+?", "scenarios\\save games\\x.kvg"},
        {"scenarios\\save games\\Berlin 1939", "scenarios\\save games\\Berlin 1939.kvg"},
        {"C:\\games\\war", "scenarios\\save games\\war.kvg"},
        {"../../etc/passwd", "scenarios\\save games\\passwd.kvg"},
        {"a*b|c", "scenarios\\save games\\ab_c.kvg"},
        {"..", ""},
        {"x\\..", ""},
        {"+?*", ""},
        {"", ""},
    };
    for (const auto& row : kNames)
        EXPECT_EQ(CInGameMenu::SavePathOfTypedName(row.typed), row.path) << row.typed;

    // Typed into the save window and accepted: the session saves inside "save games".
    CInGameMenu* menu = OpenInGameMenu();
    Click(menu, menu->buttons[CInGameMenu::kSave]);
    ASSERT_NE(menu->file_window, nullptr);
    EXPECT_EQ(menu->save_window_open, 1);
    menu->file_window->name_field->SetText("..\\x+?");
    // The caret goes behind the last character, where typing the name would have left it.
    menu->file_window->name_field->caret = menu->file_window->name_field->GetLength();
    EXPECT_NE(menu->HandleEvent(Input(_CKVEVT_KEYUP_, 0, 0, 13).get()), 0);
    // Enter leaves the filtered path and a request flag on the session, takes the file window away
    // and marks the menu as closing. The menu object itself still exists and needs one more event
    // to finish.
    EXPECT_STREQ(GameSession->fileName, "scenarios\\save games\\x.kvg");
    EXPECT_EQ(GameSession->saveRequested, 1);
    EXPECT_EQ(menu->file_window, nullptr);
    EXPECT_EQ(menu->closing, 1);
    EXPECT_EQ(menu->HandleEvent(Tick().get()), 1) << "a closing menu finishes at the next event";
    EXPECT_EQ(InGameMenu, nullptr);
    // Finishing clears the global but does not free the object. TearDown would find null there, so
    // the test deletes the menu through its own pointer.
    delete menu;
}

TEST_F(MenuPartsTest, QuitAsksByRoleAndAPressWithoutReleaseDoesNothing)
{
    CDirectPlaySession session;
    // The first role keeps the session pointer set with isOpen at 0, so the plain question depends
    // on whether the session is open and not on whether one exists.
    const struct {
        bool open;
        bool host;
        const char* prefix;
    } kRoles[] = {{false, false, "QUIT"}, {true, true, "QUITHOST"}, {true, false, "QUITCLIENT"}};
    for (const auto& role : kRoles) {
        session.isOpen = role.open ? 1 : 0;
        session.isHost = role.host ? 1 : 0;
        DirectPlaySession = &session;
        CInGameMenu* menu = OpenInGameMenu();
        EXPECT_EQ(Click(menu, menu->buttons[CInGameMenu::kQuit]), 1);
        EXPECT_EQ(InGameMenu, nullptr) << "the quit question replaces the menu";
        CQuestionBox* box = OpenQuestion();
        ASSERT_NE(box, nullptr);
        EXPECT_STREQ(box->prefix, role.prefix);
        // OpenQuestion returns the first box it meets, so this round's box has to be gone before
        // the next role looks for its own. The menu is deleted by hand as well, because the quit
        // question has already cleared the global.
        delete box;
        delete menu;
    }
    DirectPlaySession = nullptr;

    CInGameMenu* menu = OpenInGameMenu();
    const CButton* back = menu->buttons[CInGameMenu::kBack];
    // The press lands on the button and the release at (5, 5) instead. The release answers 0 and
    // the menu stays open; the full click that follows shows that the same button does close it.
    menu->HandleEvent(Input(_CKVEVT_MOUSELBDOWN_, back->x + 4, back->y + 4).get());
    EXPECT_EQ(menu->HandleEvent(Input(_CKVEVT_MOUSELBUP_, 5, 5).get()), 0);
    EXPECT_EQ(menu->closing, 0);
    EXPECT_EQ(Click(menu, back), 1);
    EXPECT_EQ(menu->closing, 1);
}

TEST_F(MenuPartsTest, OptionsStoreTheFiveValuesAndPreviewTheVolumes)
{
    CDirectSound sound;
    // Clears the global on every way out, a failed ASSERT included. It is declared after the sound
    // object and so is destroyed before it, and the global does not outlive what it points at.
    struct SoundBack {
        ~SoundBack() { DirectSound = nullptr; }
    } soundBack;
    DirectSound = &sound;
    // The offsets and kValues share one order: speed, counters, autosave, sound, music. Index 3 is
    // the sound volume, the one word the rows below change; the dialog's Row() counts from one, so
    // the same setting is Row(4) there.
    const int kOffsets[5] = {kUserConfigGameSpeedOffset, kUserConfigCountersOffset, kUserConfigAutosaveOffset,
                             kUserConfigSoundVolumeOffset, kUserConfigMusicVolumeOffset};
    const int32_t kValues[5] = {5, 1, 2, 70, 60};
    for (int i = 0; i < 5; ++i)
        config_.SetWord(kOffsets[i], kValues[i]);
    CInGameMenu* menu = OpenInGameMenu();
    // A file that is not there gives an empty vector, because a stream that failed to open yields
    // no characters. The CANCEL case relies on this.
    const auto readConfig = [] {
        std::ifstream in("config.kv", std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // Puts a word together from four bytes, lowest first: 70, 0, 0, 0 gives 70. Each byte is
    // widened to unsigned before the shift, so the top one cannot overflow a signed int. There is
    // no bounds check, so the file's size has to be asserted first.
    const auto word = [](const std::vector<uint8_t>& b, int at) {
        return int32_t(uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24);
    };
    struct Row {
        float effects;      // the effects slider, or < 0 unmoved
        bool ok;            // OK, else CANCEL
        int32_t stored;     // the effects word afterwards
        int32_t heard;      // the effect volume afterwards
    };
    // The rows build on each other through config_, so their order counts. The first leaves the
    // slider alone and keeps 70; 37.6 is stored as 38, and 36.5 as 36, not 37; the last previews
    // 40 and CANCEL brings back the 36 of the row before. The volume heard is a hundred times the
    // stored number.
    const Row kRows[] = {{-1.0f, true, 70, 7000}, {37.6f, true, 38, 3800}, {36.5f, true, 36, 3600},
                         {40.0f, false, 36, 3600}};
    for (const Row& row : kRows) {
        // Without this, the file of the row before would still be there and CANCEL would seem to
        // have written it.
        std::filesystem::remove("config.kv");
        auto* dialog = new CInGameOptionsDialog(menu->background);
        auto* effects = dynamic_cast<CInGameSliderRow*>(dialog->Row(4));
        ASSERT_NE(effects, nullptr);
        if (row.effects >= 0) {
            effects->slider->value = row.effects;
            // The slider is set directly, so the dialog learns of it with its next event. That
            // event sets the volume heard from the rounded value: 37.6 becomes 38, hence 3800.
            dialog->HandleEvent(Tick().get());
            EXPECT_EQ(sound.master_volume, effects->GetValue() * 100) << "heard before OK";
        }
        // The cast gives both arms of the choice the same base pointer type.
        CButton* button = row.ok ? static_cast<CButton*>(dialog->ok_button) : dialog->cancel_button;
        const int32_t bx = button->x + 4, by = button->y + 4;
        // The dialog's OK and CANCEL act on the press alone, unlike the menu's buttons, which wait
        // for the release.
        EXPECT_NE(dialog->HandleEvent(Input(_CKVEVT_MOUSELBDOWN_, bx, by).get()), 0);
        EXPECT_EQ(dialog->done, 1);
        EXPECT_EQ(config_.GetWord(kUserConfigSoundVolumeOffset), row.stored);
        EXPECT_EQ(sound.master_volume, row.heard);
        const std::vector<uint8_t> file = readConfig();
        if (row.ok) {
            ASSERT_EQ(file.size(), size_t(kUserConfigSize)) << "OK writes config.kv even unchanged";
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(word(file, kOffsets[i]), i == 3 ? row.stored : kValues[i]) << kOffsets[i];
        } else {
            EXPECT_TRUE(file.empty()) << "CANCEL writes nothing";
        }
        delete dialog;
    }

    // In a running network game the speed row's choices are disabled once it opens; the counters stay.
    CNetworkInterface net(0);
    NetworkInterface = &net;
    CDirectPlaySession session;
    session.isOpen = 1;
    session.playerCount = 2;
    DirectPlaySession = &session;
    GameSetUp = 1;
    // Declared after the session and the interface, the dialog is destroyed before them, so both
    // globals still point at living objects when it ends.
    CInGameOptionsDialog dialog(menu->background);
    auto* speed = dynamic_cast<CInGameOptionRow*>(dialog.Row(1));
    auto* counters = dynamic_cast<CInGameOptionRow*>(dialog.Row(2));
    ASSERT_NE(speed, nullptr);
    ASSERT_NE(counters, nullptr);
    speed->SetMark(1);
    counters->SetMark(1);
    // A row sets its choices when it handles an event, so a mark alone would leave them unchanged.
    // Both rows get the same tick, and only the speed is locked.
    speed->HandleEvent(Tick().get());
    counters->HandleEvent(Tick().get());
    EXPECT_EQ(speed->radios[0]->disabled, 1);
    EXPECT_EQ(counters->radios[0]->disabled, 0);
}

// Without a sound device, a volume raised from 0 (sound or music turned on) looks for it once more;
// the dialog's other events, and a volume that was on already, do not.
TEST_F(MenuPartsTest, TurningSoundOnLooksForAMissingDeviceOnce)
{
    plat::UseVirtualTimers(true);
    plat::audio::SetHeadlessOutputFile("");
    // The failure is switched on before the sound object is made, so that it starts without a
    // device.
    plat::audio::SetDeviceFailure(true);
    struct Back {
        ~Back()
        {
            DirectSound = nullptr;
            plat::audio::SetDeviceFailure(false);
            plat::UseVirtualTimers(false);
        }
    } back;
    CDirectSound sound;
    DirectSound = &sound;
    ASSERT_FALSE(sound.HasDevice());
    config_.SetWord(kUserConfigSoundVolumeOffset, 0);
    config_.SetWord(kUserConfigMusicVolumeOffset, 40);
    CInGameMenu* menu = OpenInGameMenu();
    CInGameOptionsDialog dialog(menu->background);
    auto* effects = dynamic_cast<CInGameSliderRow*>(dialog.Row(4));
    auto* music = dynamic_cast<CInGameSliderRow*>(dialog.Row(5));
    ASSERT_NE(effects, nullptr);
    ASSERT_NE(music, nullptr);
    // Tries made while the sound object, the menu and the dialog were set up are taken off, so the
    // steps count from 0.
    const uint32_t start = plat::audio::DeviceOpenTries();
    struct Step {
        float effects, music;
        uint32_t tries;  // after the step, counted from the start
    } steps[] = {
        {0.0f, 40.0f, 0}, {0.0f, 40.0f, 0}, {0.0f, 70.0f, 0},  // music was on already
        {60.0f, 70.0f, 1}, {80.0f, 70.0f, 1},                   // sound turned on, then louder
        {0.0f, 0.0f, 1},  {0.0f, 25.0f, 2},                     // off, and music on again
    };
    // Each step is compared with the volumes the step before left, so the order matters. The
    // sound's change from 0 to 60 costs one try and 60 to 80 none; the music's change from 0 to 25
    // costs the second. The device goes on failing, so no success ends the count early.
    for (const Step& step : steps) {
        effects->slider->value = step.effects;
        music->slider->value = step.music;
        dialog.HandleEvent(Tick().get());
        EXPECT_EQ(plat::audio::DeviceOpenTries() - start, step.tries) << step.effects << " " << step.music;
    }
    EXPECT_FALSE(sound.HasDevice());
}

TEST_F(MenuPartsTest, PauseRulesOfOneAndOfSeveralPlayers)
{
    CPauseDisplay& pause = *human->pause_display;
    // One player: the second request lifts the pause.
    GameTimer->running = true;
    // A handled event is answered with 3 and one that is not consumed with 0, as the last two
    // checks show.
    EXPECT_EQ(pause.HandleEvent(PauseBy(_CKVEVT_PAUSE_, 0).get()), 3);
    EXPECT_TRUE(pause.IsPaused());
    EXPECT_FALSE(GameTimer->running);
    EXPECT_STREQ(pause.m_bannerText, TextDB.GetText("PAUSE"));
    EXPECT_EQ(pause.HandleEvent(PauseBy(_CKVEVT_PAUSE_, 0).get()), 3);
    EXPECT_EQ(Queued(_CKVEVT_UNPAUSE_), 1) << "the second request sends the unpause";
    // The display only queues the unpause, and nothing delivers it here. The test empties the
    // queue and hands the event over itself; until then the pause stays on.
    Scheduler.DeleteAll();
    EXPECT_EQ(pause.HandleEvent(PauseBy(_CKVEVT_UNPAUSE_, 0).get()), 3);
    EXPECT_FALSE(pause.IsPaused());

    // Several players: player 1 pauses; for 30 seconds only player 1 lifts it.
    CDirectPlaySession session;
    session.isOpen = 1;
    session.playerCount = 3;
    session.localSlot = 0;
    DirectPlaySession = &session;
    Now(1000);
    EXPECT_EQ(pause.HandleEvent(PauseBy(_CKVEVT_PAUSE_, 1).get()), 3);
    EXPECT_EQ(pause.m_startPhase, 1);
    Now(1001);
    pause.HandleEvent(Tick().get());
    EXPECT_EQ(pause.m_startPhase, 0) << "the start phase lasts until the next event";
    ASSERT_NE(pause.m_countdown, nullptr);
    EXPECT_EQ(Queued(_CKVEVT_PAUSEADD_), 0) << "another player's pause schedules nothing here";
    // A second is 70 ticks, and the countdown is taken from tick 1001. At 3031, 29 seconds in,
    // player 2 is refused and player 1, who paused, is heard; at 3171, 31 seconds in, player 2 is
    // heard too.
    const struct {
        uint32_t rawTicks;
        uint32_t player;
        int32_t unpauses;
    } kRequests[] = {{1001 + 29 * 70, 2, 0}, {1001 + 29 * 70, 1, 1}, {1001 + 31 * 70, 2, 1}};
    for (const auto& request : kRequests) {
        Now(request.rawTicks);
        // The tick comes before the request so that the display has handled an event at the new
        // time.
        pause.HandleEvent(Tick().get());
        EXPECT_EQ(pause.HandleEvent(PauseBy(_CKVEVT_PAUSE_, request.player).get()), 3);
        EXPECT_EQ(Queued(_CKVEVT_UNPAUSE_), request.unpauses) << request.rawTicks << " " << request.player;
        // The queued unpause is thrown away, so the same pause still stands for the next request
        // and its count starts at 0.
        Scheduler.DeleteAll();
    }
    // A pause-available event for another player is not consumed.
    pause.HandleEvent(PauseBy(_CKVEVT_UNPAUSE_, 1).get());
    // The local slot is 0, so the event naming player 2 is passed on and the one naming player 0
    // is taken.
    EXPECT_EQ(pause.HandleEvent(PauseBy(_CKVEVT_PAUSEADD_, 2).get()), 0);
    EXPECT_EQ(pause.HandleEvent(PauseBy(_CKVEVT_PAUSEADD_, 0).get()), 3);
}

TEST_F(MenuPartsTest, HintsPageRoundAndTheCheckBoxIsStoredOnClose)
{
    // The window opens on the number stored here. The sample's hints end at 12, so one step
    // forward already goes round to 1.
    config_.SetWord(kUserConfigNextHintOffset, 12);
    config_.SetWord(kUserConfigHintsAtStartOffset, 1);
    auto* hints = new CHintsWindow();
    EXPECT_EQ(hints->m_hintNumber, 12);
    hints->ShowNextHint();
    EXPECT_EQ(hints->m_hintNumber, 1) << "after the last hint the first";
    hints->ShowPreviousHint();
    EXPECT_EQ(hints->m_hintNumber, 12) << "before the first the last, counting down from 100";
    hints->ShowNextHint();
    EXPECT_EQ(hints->m_hintNumber, 1);
    hints->m_showHintsBox->SetUp();
    // The window leaves the manager's list before it is deleted, so the list keeps no pointer to
    // it. The deletion is what stores the check box.
    WindowManager->RemoveWindow(hints);
    delete hints;
    EXPECT_EQ(config_.GetWord(kUserConfigHintsAtStartOffset), 0);
    std::ifstream in("config.kv", std::ios::binary);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(file.size(), size_t(kUserConfigHintsAtStartOffset));
    EXPECT_EQ(file[kUserConfigHintsAtStartOffset], 0) << "saved at once";

    // Opening twice in a row shows two consecutive hints; without any hint text the search ends.
    auto* first = new CHintsWindow();
    const int32_t shown = first->m_hintNumber;
    WindowManager->RemoveWindow(first);
    delete first;
    auto* second = new CHintsWindow();
    // The number to show next is kept in the settings between two windows. The check needs a first
    // number below 12, since after the last hint the count goes back to 1.
    EXPECT_EQ(second->m_hintNumber, shown + 1);
    TextDB.Clear();
    second->ShowPreviousHint();
    EXPECT_EQ(second->m_hintNumber, 1);
    WindowManager->RemoveWindow(second);
    delete second;
}

TEST_F(MenuPartsTest, FramesOfTheMenuTheSaveWindowTheOptionsTheHintsAndThePauseBanner)
{
    // The proposed save name contains the date and the options show the stored values, so all of
    // them are fixed for the goldens to repeat.
    GameTimer->date = CGameDate(0, 0, 0, 1936);
    config_.SetWord(kUserConfigGameSpeedOffset, 3);
    config_.SetWord(kUserConfigAutosaveOffset, 1);
    config_.SetWord(kUserConfigSoundVolumeOffset, 80);
    config_.SetWord(kUserConfigMusicVolumeOffset, 60);
    CInGameMenu* menu = OpenInGameMenu();
    ExpectFrame("ingame-menu.png", [&] { menu->Draw(0); });
    Click(menu, menu->buttons[CInGameMenu::kSave]);
    ASSERT_NE(menu->file_window, nullptr);
    ExpectFrame("ingame-save-window.png", [&] { menu->Draw(0); });
    menu->file_window->HandleEvent(Input(_CKVEVT_KEYUP_, 0, 0, 14).get());
    Click(menu, menu->file_window->cancel_button);
    ASSERT_EQ(menu->file_window, nullptr) << "CANCEL returns to the menu";
    EXPECT_EQ(menu->closing, 0);
    Click(menu, menu->buttons[CInGameMenu::kOptions]);
    ASSERT_NE(menu->options_dialog, nullptr);
    // The effects row opened: its slider under the rows.
    CListItem* effects = menu->options_dialog->Row(4);
    effects->SetMark(1);
    menu->options_dialog->open_row = effects;
    ExpectFrame("ingame-options.png", [&] { menu->Draw(0); });
    // Every choice of the sample's rows ends inside the window's frame (12 pixels wide): the chosen
    // one is drawn 228 pixels right of the rows.
    {
        const CVisual* window = menu->options_dialog->background;
        const CBitmapFont* font = Font("eurostilecond14.bmp");
        ASSERT_NE(font, nullptr);
        // The room follows the window's own width: a window 500 pixels wide would leave 198 for
        // the text. A narrower picture or a longer translation fails here even before its golden
        // is looked at.
        const int32_t room = window->GetWidth() - 62 - 228 - 12;
        for (const char* key : {"FEOPT_OFF", "FEOPT_ON", "FEOPT_AUTOSAVE1", "FEOPT_AUTOSAVE2", "FEOPT_AUTOSAVE3",
                                "FEOPT_AUTOSAVE4", "FEOPT_AUTOSAVE5", "FEOPT_GAMESPEED0", "FEOPT_GAMESPEED3",
                                "FEOPT_GAMESPEED7"})
            EXPECT_LE(font->GetTextWidth(TextDB.GetText(key)), room) << key << ": " << TextDB.GetText(key);
    }
    delete InGameMenu;

    config_.SetWord(kUserConfigNextHintOffset, 3);
    auto* hints = new CHintsWindow();
    hints->x = 312;
    hints->y = 284;
    ExpectFrame("ingame-hints.png", [&] { hints->Draw(0); });
    WindowManager->RemoveWindow(hints);
    delete hints;

    human->pause_display->HandleEvent(PauseBy(_CKVEVT_PAUSE_, 0).get());
    ExpectFrame("pause-banner.png", [&] { human->pause_display->Draw(4); });
}

// The index found is the type's number. Keys are compared exactly, case included, and -1 means
// that no type has the key.
int32_t TypeByKey(const char* key)
{
    for (int32_t t = 0; t < kGameMessageTypeCount; ++t)
        if (std::strcmp(CGameMessageDisplay::GetType(t)->key, key) == 0)
            return t;
    return -1;
}

// Header lines are not settings rows, so the cast drops them. Null means that the type has no row
// on the page, which is how the hidden types are checked.
CMessageSettingsRow* RowOfType(CListBox* list, int32_t type)
{
    for (auto* n = list->head; n; n = n->next)
        if (auto* row = dynamic_cast<CMessageSettingsRow*>(n->value); row && row->value == type)
            return row;
    return nullptr;
}

TEST_F(MenuPartsTest, TheMessagesPageStaysOpenAndItsModesActAtOnce)
{
    // The types' modes are static and outlive a test. They are reset here as well as at the end,
    // because a failed ASSERT would skip the last line.
    CGameMessageDisplay::ResetToDefaults();
    CInGameMenu* menu = OpenInGameMenu();
    Click(menu, menu->buttons[CInGameMenu::kOptions]);
    CInGameOptionsDialog* dialog = menu->options_dialog;
    ASSERT_NE(dialog, nullptr);
    // The whole click on the button: the page opens on its release and the release does not close it.
    Click(menu, dialog->messages_button);
    ASSERT_EQ(dialog->message_settings_open, 1);
    CGameMessageDisplay::SettingsPage* page = CGameMessageDisplay::GetSettingsPage();
    ASSERT_NE(page, nullptr);
    menu->HandleEvent(Tick().get());
    EXPECT_NE(CGameMessageDisplay::GetSettingsPage(), nullptr) << "still open after the next event";

    // 245 types under six headers; the six kept off the page are not there.
    int32_t rows = 0, headers = 0;
    // The choice picks which counter is raised: whatever is not a settings row counts as a header,
    // so 251 items are expected in all.
    for (auto* n = page->list->head; n; n = n->next)
        (dynamic_cast<CMessageSettingsRow*>(n->value) ? rows : headers) += 1;
    EXPECT_EQ(rows, 245);
    EXPECT_EQ(headers, 6);
    for (int32_t hidden : {0, 42, 43, 190, 207, 208})
        EXPECT_EQ(RowOfType(page->list, hidden), nullptr) << hidden;

    // TECHFINISHED: off keeps the box flag, then log.
    const int32_t tech = TypeByKey("TECHFINISHED");
    ASSERT_GE(tech, 0);
    CGameMessageType* t = CGameMessageDisplay::GetType(tech);
    const uint8_t box = t->Box();
    // Selecting in the list does not reach the page by itself; the page takes over the type and
    // its mode with the next event.
    page->list->SetSelected(RowOfType(page->list, tech));
    menu->HandleEvent(Tick().get());
    EXPECT_EQ(page->selected_type, tech);
    EXPECT_EQ(page->radio_group->selected_id, t->GetMode());
    // The radios write to the type itself, so its flags are read right after the click, without
    // OK.
    Click(menu, page->radios[0]);
    EXPECT_EQ(t->Display(), 0);
    EXPECT_EQ(t->Pause(), 0);
    EXPECT_EQ(t->Box(), box);
    EXPECT_EQ(t->GetMode(), kModeOff);
    Click(menu, page->radios[1]);
    EXPECT_EQ(t->GetMode(), kModeLog);
    EXPECT_TRUE(t->Display() == 1 && t->Box() == 0 && t->Pause() == 0);
    ExpectFrame("ingame-messages-page.png", [&] { menu->Draw(0); });
    // The options window is shorter than the page's rows: the buttons move down below the last
    // mode's label ("Show in a box and pause") and stay inside the window.
    const int32_t labelsBottom = page->y + 388 + CFontRegistry::GetFont("eurostilecond14.bmp")->line_height;
    for (CTextButton* b : {page->cancel, page->defaults, page->ok}) {
        EXPECT_GE(b->y, labelsBottom);
        EXPECT_LE(b->y + b->GetHeight(), page->y + page->h);
    }
    // This reads the back buffer as ExpectFrame left it, so nothing may be drawn between that call
    // and this count. The lower limit of 40 asks for some yellow text and not for an exact shape,
    // which the golden covers.
    int32_t yellow = 0;
    for (int32_t y = page->list->y; y < page->list->y + 254; ++y)
        for (int32_t x = page->list->x; x < page->list->x + 254; ++x)
            yellow += CScreen::backBuffer->surface->PixelAt(x, y) == RgbToPixel16(255, 255, 0) ? 1 : 0;
    EXPECT_GT(yellow, 40) << "the selected type's row is drawn in yellow";

    // A proposal cannot be switched off.
    const int32_t peace = TypeByKey("PEACEPROP");
    page->list->SetSelected(RowOfType(page->list, peace));
    menu->HandleEvent(Tick().get());
    EXPECT_EQ(page->selected_type, peace);
    EXPECT_EQ(page->radios[0]->disabled, 1);
    // The mode is noted before the click, so the check does not depend on which default the type
    // has.
    const int32_t peaceMode = CGameMessageDisplay::GetType(peace)->GetMode();
    Click(menu, page->radios[0]);
    EXPECT_EQ(CGameMessageDisplay::GetType(peace)->GetMode(), peaceMode);

    // DEFAULT resets every type; CANCEL then brings back the flags of the moment the page opened,
    // the change to TECHFINISHED gone with the defaults too, and closes the page.
    t->SetMode(kModePause);
    CGameMessageDisplay::GetType(TypeByKey("DECLWAR"))->SetMode(kModeOff);
    Click(menu, page->defaults);
    EXPECT_EQ(t->GetMode(), t->GetMode(CGameMessageType::kDefault));
    EXPECT_EQ(CGameMessageDisplay::GetType(TypeByKey("DECLWAR"))->GetMode(), kModePause);
    // DEFAULT has just set this type to the same mode it had when the page opened. Without this
    // further change, CANCEL would have nothing to undo and the check after it would hold in any
    // case.
    CGameMessageDisplay::GetType(TypeByKey("DECLWAR"))->SetMode(kModeBox);
    Click(menu, page->cancel);
    EXPECT_EQ(dialog->message_settings_open, 0);
    EXPECT_EQ(CGameMessageDisplay::GetSettingsPage(), nullptr);
    EXPECT_EQ(CGameMessageDisplay::GetType(TypeByKey("DECLWAR"))->GetMode(), kModePause)
        << "as when the page opened";
    EXPECT_EQ(menu->options_dialog, dialog) << "back on the options";
    CGameMessageDisplay::ResetToDefaults();
}

}  // namespace
