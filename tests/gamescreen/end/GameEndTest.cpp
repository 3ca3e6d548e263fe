// The end of a game: the host scores the factions at the end date and tells every player the
// winner once, in a 28-byte event that only the host may send.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Alliance.h"
#include "database/GlobalData.h"
#include "engine/EventCatalogue.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/NetworkEvent.h"
#include "engine/Scheduler.h"
#include "engine/TimeServer.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/end/FactionScores.h"
#include "gamescreen/end/GameEnd.h"
#include "map/Province.h"
#include "net/DirectPlaySession.h"
#include "scenario/GameSession.h"
#include "scenario/ScenarioInfo.h"
#include "support/TestProvinces.h"

namespace {

// One pair for each time the end-of-game box is asked for: the local country, then the winner. It
// is at namespace scope because the recording lambda captures nothing.
std::vector<std::pair<uint32_t, uint32_t>> GameEndBoxes;
int QueuedLeaves = 0;

class GameEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetObjectRegistries(CObjectId(), 0);
        provinces_ = qvtest::InstallTestProvinces(6);
        // Countries 1 to 4 are there to be put into factions by the tests. The player's country 5
        // joins none, so a winner is never the local country by accident.
        for (uint32_t c = 1; c <= 4; ++c)
            CountryTable[c] = new CCountry(c);
        human_ = new CHumanCountry(5);
        CountryTable[5] = human_;
        GlobalData.axis = new CAxisAlliance();
        GlobalData.allies = new CAlliesAlliance();
        GlobalData.comintern = new CCominternAlliance();
        GlobalData.startDate = CGameDate(0, 0, 0, 1936);
        GlobalData.endDate = CGameDate(0, 3, 0, 1936);
        GameTimer = &timer_;
        // The clock already stands at the end date, so an unforced check may end the game at once.
        // Tests that need an earlier day set the date back themselves.
        timer_.date = GlobalData.endDate;
        timer_.running = true;
        TimeServer = &server_;
        savedBox_ = TimeServerScreens.showEndOfGame;
        // The box is replaced by a recorder, so the tests need no windows and can count how often
        // it was requested.
        TimeServerScreens.showEndOfGame = [](uint32_t local, uint32_t winner) { GameEndBoxes.emplace_back(local, winner); };
        GameEndBoxes.clear();
        GameSession = new CGameSession();
        GameSession->gameStarted = 1;
    }
    void TearDown() override
    {
        Scheduler.DeleteAll();
        delete GameSession;
        GameSession = nullptr;
        TimeServerScreens.showEndOfGame = savedBox_;
        TimeServer = nullptr;
        GameTimer = nullptr;
        GlobalData.scenario = nullptr;
        // The loop goes over the addresses of the globals, so it can both delete each alliance and
        // clear the pointer to it.
        for (CAlliance** a : {&GlobalData.axis, &GlobalData.allies, &GlobalData.comintern}) {
            delete *a;
            *a = nullptr;
        }
        GlobalData.startDate = GlobalData.endDate = CGameDate();
        HumanCountry = nullptr;
        qvtest::RemoveTestWorld(provinces_, 6);
        FreeObjectRegistries();
    }
    // Sets the controller and the points directly in the province. Country 0 is used for a
    // province that nobody controls.
    void Control(uint32_t province, uint32_t country, int32_t points)
    {
        provinces_[province].controller = GetCountry(country);
        provinces_[province].victory_points = points;
    }

    CProvince* provinces_ = nullptr;
    CHumanCountry* human_ = nullptr;
    CGameTimer timer_;
    CTimeServer server_;
    void (*savedBox_)(uint32_t, uint32_t) = nullptr;
};

TEST_F(GameEndTest, TheFactionsAreScoredAndTiesGoToTheAxisThenTheComintern)
{
    struct Row {
        const char* what;
        int32_t axis, allies, comintern;  // points of provinces 1, 2, 3
        float alliesCountryPoints;         // added twice, once per Allied member
        int32_t kind;
        uint32_t winner;
    };
    const Row rows[] = {
        {"all equal: the Axis", 10, 10, 10, 0.0f, 3, 1},
        {"Axis level with the Allies", 10, 10, 4, 0.0f, 3, 1},
        {"Comintern level with the Allies, above the Axis", 4, 10, 10, 0.0f, 7, 4},
        {"Comintern level with the Axis, Allies below: the Axis", 10, 4, 10, 0.0f, 3, 1},
        {"the Allies ahead", 4, 10, 9, 0.0f, 5, 2},
        // 9 + 0.6 + 0.6 truncated after each member stays 9 (10.2 summed whole would win).
        {"member totals truncated one at a time", 10, 9, 0, 0.6f, 3, 1},
        {"member totals that add up", 10, 9, 0, 1.0f, 5, 2},
    };
    // In the last row the Allies have 9 from their province and 1.0 from each of two members, 11
    // in all, and pass the Axis' 10. The winner is a country, not a faction: for the Allies it is
    // 2, the member added first, not 3.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The alliances outlive a row, so their members are removed first; otherwise they would
        // pile up and country points would be added more than once.
        for (CAlliance* a : {GlobalData.axis, GlobalData.allies, GlobalData.comintern})
            a->members.RemoveAll();
        GlobalData.axis->members.AddTail(1);
        GlobalData.allies->members.AddTail(2);
        GlobalData.allies->members.AddTail(3);
        GlobalData.comintern->members.AddTail(4);
        Control(1, 1, r.axis);
        Control(2, 2, r.allies);
        Control(3, 4, r.comintern);
        GetCountry(2)->victory_points = r.alliesCountryPoints;
        GetCountry(3)->victory_points = r.alliesCountryPoints;
        const GameEndResult result = DecideGameEnd();
        EXPECT_EQ(result.kind, r.kind);
        EXPECT_EQ(result.winner, r.winner);
    }
}

TEST_F(GameEndTest, ProvincesCountOnlyWithPointsAControllerAndAnIdAboveZero)
{
    // Country 2 is the only member of any faction, so the expected 6 can come only from province
    // 4. Counting province 0 would add 50, and counting the negative province 2 would lower the
    // sum to 1.
    GlobalData.allies->members.AddTail(2);
    Control(0, 2, 50);  // the province without an id
    Control(1, 2, 0);
    Control(2, 2, -5);
    Control(3, 0, 7);  // no controller
    Control(4, 2, 6);
    Control(5, 1, 9);  // not a member
    EXPECT_EQ(FactionScore(GlobalData.allies), 6);
    EXPECT_EQ(FactionScore(GlobalData.axis), 0);
    // A faction without members does not compete: the Allies win with 6 over the Axis' nothing.
    const GameEndResult result = DecideGameEnd();
    EXPECT_EQ(result.kind, 5);
    EXPECT_EQ(result.winner, 2u);
}

TEST_F(GameEndTest, TheWinnerEventGoesOutOnceWithTwentyEightBytes)
{
    EXPECT_EQ(kEventCatalogue[_CKVEVT_WE_HAVE_A_WINNER_].size, 28);
    GlobalData.comintern->members.AddTail(4);
    Control(1, 4, 3);
    // Before the end date nothing happens.
    timer_.date = GlobalData.startDate;
    // The first argument forces the end and the second is the kind a forced end reports. With both
    // at 0 the date decides, and here it is still the start date.
    human_->CheckGameEnd(0, 0, CObjectId());
    EXPECT_FALSE(server_.HasWinner());
    timer_.date = GlobalData.endDate;
    human_->CheckGameEnd(0, 0, CObjectId());
    // The winner is known as soon as the check returns, so the event reaches the time server
    // directly and does not wait in the scheduler.
    ASSERT_TRUE(server_.HasWinner());
    EXPECT_EQ(server_.GetEndKind(), 7u);
    EXPECT_EQ(server_.GetWinnerCountry(), 4u);
    EXPECT_FALSE(timer_.running) << "the winner stops the clock";
    EXPECT_EQ(GameEndBoxes, (std::vector<std::pair<uint32_t, uint32_t>>{{5u, 4u}}));
    // Later checks, forced ones too, send nothing more.
    human_->CheckGameEnd(0, 0, CObjectId());
    // A second event would show up as kind 6 or as another recorded box. The kind stays 7 and the
    // count stays 1.
    human_->CheckGameEnd(1, 6, CObjectId());
    EXPECT_EQ(GameEndBoxes.size(), 1u);
    EXPECT_EQ(server_.GetEndKind(), 7u);
}

TEST_F(GameEndTest, NoMemberAnywhereEndsWithNobodyAndKindZero)
{
    // No faction has a member, yet the end date still ends the game, with 0 for both the kind and
    // the winner.
    human_->CheckGameEnd(0, 0, CObjectId());
    ASSERT_TRUE(server_.HasWinner());
    EXPECT_EQ(server_.GetEndKind(), 0u);
    EXPECT_EQ(server_.GetWinnerCountry(), 0u);
}

TEST_F(GameEndTest, AForcedEndNeedsNoEndDateAndATutorialNeverEnds)
{
    // At the start date only the force flag can end the game, so the later success is not owed to
    // the date.
    timer_.date = GlobalData.startDate;
    ScenarioInfo tutorial;
    tutorial.tutorial = 1;
    GlobalData.scenario = &tutorial;
    human_->CheckGameEnd(1, 4, CObjectId());
    human_->CheckGameEnd(0, 0, CObjectId());
    EXPECT_FALSE(server_.HasWinner()) << "a tutorial game";
    GlobalData.scenario = nullptr;
    // The scripted end names its event: the time server then ends the game without the box.
    human_->CheckGameEnd(1, 4, CObjectId(kKindScriptedEvent, 9001));
    ASSERT_TRUE(server_.HasWinner());
    // The forced kind 4 is passed on as given and no scores are computed, while the scripted
    // event's id ends up in GlobalData.winner.
    EXPECT_EQ(server_.GetEndKind(), 4u);
    EXPECT_EQ(GlobalData.winner, CObjectId(kKindScriptedEvent, 9001));
    EXPECT_TRUE(GameEndBoxes.empty());
}

TEST_F(GameEndTest, AClientLeavesTheEndToTheHost)
{
    CDirectPlaySession session;
    session.isOpen = 1;
    // An open session without the host flag is what makes this player a client. The date is
    // already the end date, so the role alone holds back the unforced check.
    session.isHost = 0;
    session.playerCount = 2;
    DirectPlaySession = &session;
    human_->CheckGameEnd(0, 0, CObjectId());
    human_->CheckGameEnd(1, 3, CObjectId());
    // The session is a local, so the global pointer is cleared before the test returns.
    DirectPlaySession = nullptr;
    EXPECT_FALSE(server_.HasWinner());
    // A check refused for a client does not mark the end as sent.
    EXPECT_EQ(human_->game_end_sent, 0);
}

TEST_F(GameEndTest, AConfirmedQuitLeavesTheGameInsteadOfScoringIt)
{
    // The end date has been reached here too, so without the confirmed quit this check would score
    // the factions and name a winner.
    GameSession->endConfirmed = 1;
    human_->CheckGameEnd(0, 0, CObjectId());
    EXPECT_FALSE(server_.HasWinner());
    QueuedLeaves = 0;
    // The field at 14 is read only after the type has matched, because other events need not have
    // a country there. The count also shows that the leave is queued exactly once.
    Scheduler.ForEach([](CKVEvent* e) { QueuedLeaves += e->GetType() == _CKVEVT_GAME_WINNER_ && e->GetU32(14) == 5u; });
    EXPECT_EQ(QueuedLeaves, 1) << "79 with the player's country, queued";
}

// Whether the host's intake takes the event from a client in slot 1 leading country 2.
bool TakenFromClient(const CKVEvent& event)
{
    // The message is a two-byte length, the event's own bytes and three zero bytes after them.
    std::vector<uint8_t> message(2 + event.blockSize + 3, 0);
    // The length counts its own two bytes and is written low byte first. A block of 28 bytes gives
    // 30, stored as 30 and 0, in a buffer of 33 bytes.
    const uint16_t length = static_cast<uint16_t>(event.blockSize + 2);
    message[0] = static_cast<uint8_t>(length);
    message[1] = static_cast<uint8_t>(length >> 8);
    std::memcpy(message.data() + 2, event.data, event.blockSize);
    CNetworkEvent form(message.data(), static_cast<uint32_t>(message.size()));
    CNetworkSender sender;
    // The sender's country and slot are given separately from the message, so the intake can
    // compare what the event claims with who sent it.
    sender.countryId = 2;
    sender.playerId = 77;
    sender.slot = 1;
    // A null result means the event was refused. Otherwise the new event belongs to this function,
    // which deletes it once the answer is noted.
    CKVEvent* made = CreateEventFromNetwork(form, sender);
    const bool taken = made != nullptr;
    delete made;
    return taken;
}

TEST_F(GameEndTest, OnlyTheHostEndsTheGameAndAPlayerStartsOnlyItsOwnSlot)
{
    CCatalogueEvent winner(_CKVEVT_WE_HAVE_A_WINNER_, TimeServerAddress);
    // The event names country 2, which the sender itself leads, so it is not refused for speaking
    // for someone else's country. The same holds for the leave event below.
    winner.SetU32(14, 2);
    winner.SetU32(18, 5);
    CKVEvent14 end(_CKVEVT_GAME_END_, kSystemReceiverId);
    CKVEvent18B leave(_CKVEVT_GAME_WINNER_, kSystemReceiverId);
    leave.SetU32(14, 2);
    EXPECT_FALSE(TakenFromClient(winner)) << "300";
    EXPECT_FALSE(TakenFromClient(end)) << "78";
    EXPECT_FALSE(TakenFromClient(leave)) << "79";
    CCatalogueEvent start(_CKVEVT_PLAYER_START_, kSystemReceiverId);
    start.SetU32(14, 1);
    EXPECT_TRUE(TakenFromClient(start)) << "299 for the sender's own slot";
    // Only the slot changes in the event that was just accepted, so the refusal comes from the
    // slot not being the sender's.
    start.SetU32(14, 0);
    EXPECT_FALSE(TakenFromClient(start)) << "299 for another slot";
}

}  // namespace
