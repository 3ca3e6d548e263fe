// The host's lag dialog: whom it lists, when it lets go, and save-and-quit's file and game end.
#include <gtest/gtest.h>

#include <string>

#include "engine/EventTypes.h"
#include "engine/Scheduler.h"
#include "gamescreen/lag/PlayerLagDialog.h"
#include "net/DirectPlaySession.h"
#include "scenario/GameSession.h"
#include "ui/TextButton.h"
#include "ui/UiFixture.h"

namespace {

// Each test runs on one session owned by the fixture. Globals point at it, so SetUp and TearDown
// must stay paired or the next test inherits a dangling session, a stale dialog or replaced clock
// hooks.
class PlayerLagDialogTest : public qvtest::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        session_.isOpen = 1;
        session_.isHost = 1;
        session_.playerCount = 4;
        session_.localSlot = 0;
        session_.players[0].lagMs = 50000;  // the host itself is never listed
        // The one slot that should be listed: it is not the local slot, has not left, and its lag
        // is well above that of slot 2. The tests rely on this when they read m_lagging[0].
        session_.players[1] = Slot(11, "Bert", 20000);
        session_.players[2] = Slot(12, "Cleo", 500);  // opened for another, not listed
        session_.players[3] = Slot(13, "Dora", 30000);
        session_.players[3].left = 1;  // dropped already
        DirectPlaySession = &session_;
        GameSession = new CGameSession();
        GameTimer->SetDate(CGameDate(0, 3, 5, 1941));
        GameTimer->running = true;
        // The hooks are copied whole before one is replaced, so TearDown can put all of them back.
        savedHooks_ = ClockHooks;
        ClockHooks.inGame = [] { return true; };
    }
    void TearDown() override
    {
        // Goes first, while the session and game it works with still exist. A test that deleted
        // its dialog has left this pointer null, which makes the delete harmless.
        delete g_playerLagDialog;
        delete GameSession;
        GameSession = nullptr;
        DirectPlaySession = nullptr;
        // Drops events that a test only peeked at, such as the game winner event.
        Scheduler.DeleteAll();
        ClockHooks = savedHooks_;
        UiTest::TearDown();
    }
    static CPlayerSlot Slot(uint32_t id, const char* name, uint32_t lag)
    {
        CPlayerSlot s;
        s.playerId = id;
        s.name = name;
        s.lagMs = lag;
        return s;
    }
    // Presses and releases at the button's centre and returns the release's result; the press's is
    // ignored. The button must already have its position, so the dialog has to handle some event
    // before this is called.
    int32_t Click(CPlayerLagDialog& dialog, CTextButton* b)
    {
        const int32_t x = b->x + b->GetWidth() / 2, y = b->y + b->GetHeight() / 2;
        Mouse(x, y, true);
        dialog.HandleEvent(Input(_CKVEVT_MOUSELBDOWN_, x, y).get());
        Mouse(x, y, false);
        return dialog.HandleEvent(Input(_CKVEVT_MOUSELBUP_, x, y).get());
    }
    CDirectPlaySession session_;
    decltype(ClockHooks) savedHooks_;
};

TEST_F(PlayerLagDialogTest, ListsTheLaggingPlayersAndClosesWhenThePlayersChange)
{
    WatchPlayerLag(true, 15);
    CPlayerLagDialog* dialog = g_playerLagDialog;
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(GameTimer->running.load()) << "the clock stands while it is open";
    ASSERT_EQ(dialog->m_laggingCount, 1);
    EXPECT_EQ(dialog->m_lagging[0].name, "Bert");
    EXPECT_TRUE(dialog->m_dropButton->disabled);
    // A player leaving changes the count: the next event closes it and clears the lag.
    session_.playerCount = 3;
    EXPECT_EQ(dialog->HandleEvent(Input(_CKVEVT_MOUSEMOVE_, 1, 1).get()), 1);
    EXPECT_EQ(session_.players[1].lagMs, 0u);
    // Result 1 only asks for closing; the caller deletes the dialog, and that clears the global
    // and restarts the clock.
    delete dialog;
    EXPECT_EQ(g_playerLagDialog, nullptr);
    EXPECT_TRUE(GameTimer->running.load()) << "the clock goes on";
    // The lag ends: the watch lets go and the dialog closes itself at its next event.
    session_.playerCount = 4;
    // The first close set this lag to 0, so it must be raised again or the watch would have nobody
    // to list.
    session_.players[1].lagMs = 20000;
    WatchPlayerLag(true, 15);
    // Kept because the next call clears the global, after which TearDown could no longer find the
    // dialog to delete it.
    dialog = g_playerLagDialog;
    WatchPlayerLag(false, 15);
    EXPECT_EQ(g_playerLagDialog, nullptr);
    EXPECT_EQ(dialog->HandleEvent(Input(_CKVEVT_MOUSEMOVE_, 1, 1).get()), 1);
    delete dialog;
}

TEST_F(PlayerLagDialogTest, SaveAndQuitWritesTheYearsDropFileThenEndsTheGameForAll)
{
    WatchPlayerLag(true, 15);
    CPlayerLagDialog* dialog = g_playerLagDialog;
    ASSERT_NE(dialog, nullptr);
    dialog->HandleEvent(Input(_CKVEVT_MOUSEMOVE_, 1, 1).get());  // places the buttons
    EXPECT_EQ(Click(*dialog, dialog->m_saveQuitButton), 3);
    // The year comes from the date set in SetUp, 1941.
    EXPECT_EQ(std::string(GameSession->fileName), "scenarios\\save games\\playerdrop1941.kvg");
    EXPECT_EQ(GameSession->saveRequested, 1);
    EXPECT_EQ(Scheduler.Peek(), nullptr) << "the end waits for the next event";
    EXPECT_EQ(dialog->HandleEvent(Input(_CKVEVT_MOUSEMOVE_, 1, 1).get()), 1);
    CKVEvent* winner = Scheduler.Peek();
    ASSERT_NE(winner, nullptr);
    EXPECT_EQ(winner->GetType(), _CKVEVT_GAME_WINNER_);
    EXPECT_EQ(winner->GetU32(14), 0xFFFFFFFFu);
    EXPECT_EQ(winner->network, 1);
    delete dialog;
}

TEST_F(PlayerLagDialogTest, TheDropButtonWaitsNineHundredNinetyRawTicks)
{
    WatchPlayerLag(true, 15);
    CPlayerLagDialog* dialog = g_playerLagDialog;
    ASSERT_NE(dialog, nullptr);
    CKVEvent18 tick(_CKVEVT_TICK_ANIMATIONS_, kSystemReceiverId);
    // The ticks add up over events: 989 leaves the button disabled, and 1 more makes 990 and
    // enables it.
    tick.SetU32(14, 989);
    dialog->HandleEvent(&tick);
    EXPECT_TRUE(dialog->m_dropButton->disabled);
    tick.SetU32(14, 1);
    dialog->HandleEvent(&tick);
    EXPECT_FALSE(dialog->m_dropButton->disabled);
    EXPECT_EQ(Click(*dialog, dialog->m_dropButton), 1);
    EXPECT_EQ(session_.players[1].left, 1);
    EXPECT_EQ(session_.players[1].lagMs, 0u);
    delete dialog;
}

}  // namespace
