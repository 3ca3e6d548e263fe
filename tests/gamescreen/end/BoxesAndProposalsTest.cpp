// The scenario information box's button starts the clock (298 alone, 299 in a network game), and
// the proposals and leader news the local player gets: a peace taken without asking, automatic
// trade answers at the threshold, no leader news in the first ten days.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/DiplomaticPayload.h"
#include "country/trade/TradeOffer.h"
#include "database/GlobalData.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "frontend/UserConfig.h"
#include "gamescreen/GameMessages.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/end/InfoBoxes.h"
#include "net/DirectPlaySession.h"
#include "net/NetworkInterface.h"
#include "scenario/GameSession.h"
#include "support/TestProvinces.h"
#include "units/Leader.h"

namespace {

// A start event as it was found in the scheduler. The events are deleted right after they are
// collected, so the values the tests check are copied into this struct.
struct QueuedStart {
    uint16_t type;
    uint32_t slot;
    uint8_t network;
};
// The recorders sit at namespace scope because the lambdas that fill them capture nothing and so
// cannot reach the fixture's members. SetUp empties them, so a test never sees what an earlier one
// recorded.
std::vector<QueuedStart> BoxQueued;
std::vector<uint16_t> ProposalRouted;
std::vector<int32_t> ProposalPosts;
// The pop-ups the country asked the windows for: the maker's name and the proposer (or alliance id).
struct OpenedPopup {
    std::string kind;
    uint32_t who;
    // With the defaulted comparison a test can compare whole vectors, which checks the kind, the
    // proposer and the number of pop-ups in one expectation.
    bool operator==(const OpenedPopup&) const = default;
};
std::vector<OpenedPopup> ProposalOpened;

// Builds makers that only write down what they were asked for, so no window is needed. Where a
// maker gets two ids, both are packed into one number as id * 1000 + country, which stays readable
// while country numbers are below 1000.
CProposalPopupMakers RecordingMakers()
{
    CProposalPopupMakers m;
    m.trade = [](CHumanCountry*, const uint8_t* block) {
        // The proposer is read from the raw block as a 16-bit number, low byte first: bytes 2 and
        // 0 give country 2.
        ProposalOpened.push_back({"trade", uint32_t(block[22]) | uint32_t(block[23]) << 8});
    };
    m.demand = [](CHumanCountry*, uint32_t who) { ProposalOpened.push_back({"demand", who}); };
    m.pact = [](CHumanCountry*, uint32_t who) { ProposalOpened.push_back({"pact", who}); };
    m.invitation = [](CHumanCountry*, const CObjectId& alliance, uint32_t) {
        ProposalOpened.push_back({"invitation", alliance.id});
    };
    m.join = [](CHumanCountry*, const CObjectId& alliance, uint32_t who) {
        // Alliance 31 asked by country 2 is recorded as 31002.
        ProposalOpened.push_back({"join", alliance.id * 1000 + who});
    };
    m.peace = [](CHumanCountry*, const CObjectId& offer, uint32_t who) {
        // Offer 77 from country 2 is recorded as 77002.
        ProposalOpened.push_back({"peace", offer.id * 1000 + who});
    };
    m.annexation = [](CHumanCountry*, uint32_t who) { ProposalOpened.push_back({"annexation", who}); };
    m.access = [](CHumanCountry*, uint32_t who) { ProposalOpened.push_back({"access", who}); };
    return m;
}

// The using declarations make the constructor and the button handler public here, so a test can
// press the button by a plain call, without a window or a mouse event.
struct CInfoBoxProbe : CScenarioInfoBox {
    using CScenarioInfoBox::CScenarioInfoBox;
    using CScenarioInfoBox::OnButton;
};

class BoxesAndProposalsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The registries are reset before any province, country or leader is made, so each test
        // starts with fresh ones; TearDown frees them last, after the world is removed.
        ResetObjectRegistries(CObjectId(), 0);
        provinces_ = qvtest::InstallTestProvinces(4);
        CountryTable[2] = new CCountry(2);
        human_ = new CHumanCountry(5);
        CountryTable[5] = human_;
        // This entry is what makes country 5 the local player. The pop-up test below sets it to 0
        // and then expects no pop-up from the same events.
        CountryControllerKind[5] = kControllerLocalHuman;
        UserConfig = &config_;
        GlobalData.startDate = CGameDate(0, 0, 0, 1936);
        GameTimer = &timer_;
        timer_.date = GlobalData.startDate;
        GameSession = new CGameSession();
        GameSession->gameStarted = 1;
        BoxQueued.clear();
        ProposalRouted.clear();
        ProposalPosts.clear();
        ProposalOpened.clear();
        // The makers are a global table. The previous ones are kept so that TearDown can put them
        // back for the tests that follow.
        saved_makers_ = ProposalPopupMakers;
        ProposalPopupMakers = RecordingMakers();
        RouteObserver = [](const CKVEvent& e) { ProposalRouted.push_back(e.GetType()); };
        CGameMessages::watcher = [](const CGameMessages::Posted& post) { ProposalPosts.push_back(post.type); };
    }
    void TearDown() override
    {
        // The hooks go first, so nothing done during the clean-up is recorded.
        RouteObserver = nullptr;
        CGameMessages::watcher = nullptr;
        ProposalPopupMakers = saved_makers_;
        Scheduler.DeleteAll();
        delete GameSession;
        GameSession = nullptr;
        // The timer and the settings are members of this fixture, and the session and network
        // interface are locals of a test body, so none of these globals may keep its pointer
        // beyond the test.
        GameTimer = nullptr;
        UserConfig = nullptr;
        DirectPlaySession = nullptr;
        NetworkInterface = nullptr;
        CountryControllerKind[5] = 0;
        GlobalData.startDate = CGameDate();
        HumanCountry = nullptr;
        qvtest::RemoveTestWorld(provinces_, 4);
        FreeObjectRegistries();
    }
    // Copies the queued start events into BoxQueued and then empties the scheduler, so each call
    // reports only what was queued since the one before. Events of other types are dropped without
    // being counted.
    static void CollectStarts()
    {
        BoxQueued.clear();
        Scheduler.ForEach([](CKVEvent* e) {
            if (e->GetType() == _CKVEVT_START_GAME_TIMER_ || e->GetType() == _CKVEVT_PLAYER_START_)
                BoxQueued.push_back({e->GetType(), e->GetU32(14), e->network});
        });
        // The queue is emptied after the walk, because the walk still reads the events.
        Scheduler.DeleteAll();
    }
    // Makes a trade request from country 2 to country 5 with a single good filled in. The caller
    // owns the event and has to delete it.
    static CKVEvent* TradeProposal(uint32_t action, float oil)
    {
        namespace dp = diplomatic_payload;
        auto* event = new CCatalogueEvent(_CKVEVT_DIPLOMATIC_EVENT_, CObjectId(kKindCountry, 5));
        event->SetU32(dp::kAction, action);
        event->SetU32(dp::kReply, dp::kRequest);
        event->SetU32(dp::kSender, 2);
        event->SetU32(dp::kTarget, 5);
        event->SetF32(dp::kGoods + 4, oil);
        return event;
    }

    CProvince* provinces_ = nullptr;
    CHumanCountry* human_ = nullptr;
    CUserConfig config_;
    CGameTimer timer_;
    CProposalPopupMakers saved_makers_;
};

TEST_F(BoxesAndProposalsTest, TheInformationBoxButtonStartsTheClockForEachKindOfGame)
{
    // The same box is pressed three times: first with no session, then as host and as client. Only
    // the session changes in between, so it alone decides which event is queued.
    CInfoBoxProbe box(5);
    box.OnButton();
    CollectStarts();
    ASSERT_EQ(BoxQueued.size(), 1u);
    EXPECT_EQ(BoxQueued[0].type, _CKVEVT_START_GAME_TIMER_) << "single player";

    CNetworkInterface net(0);
    CDirectPlaySession session;
    session.isOpen = 1;
    session.playerCount = 2;
    NetworkInterface = &net;
    DirectPlaySession = &session;
    for (const bool host : {true, false}) {
        SCOPED_TRACE(host ? "host" : "client");
        session.isHost = host ? 1 : 0;
        // The host takes slot 0 and the client slot 1, so a slot number that ignored the session
        // would fail one of the two passes.
        session.localSlot = host ? 0 : 1;
        box.OnButton();
        CollectStarts();
        ASSERT_EQ(BoxQueued.size(), 1u);
        EXPECT_EQ(BoxQueued[0].type, _CKVEVT_PLAYER_START_);
        EXPECT_EQ(BoxQueued[0].slot, host ? 0u : 1u);
        EXPECT_EQ(BoxQueued[0].network, host ? 0 : 1) << "the host queues its own locally, a client for all";
    }
}

TEST_F(BoxesAndProposalsTest, APeaceOfferToACountryWithoutProvincesIsTakenAtOnce)
{
    // Sends the same offer each time, with the offer's id at 18 and the proposer at 24. Both
    // recorders are cleared first, so each call is judged alone.
    auto offer = [&] {
        CCatalogueEvent event(_CKVEVT_OFFER_PEACE_, CObjectId(kKindCountry, 5));
        event.SetId(18, CObjectId(4712, 77));
        event.SetU32(24, 2);
        ProposalRouted.clear();
        ProposalOpened.clear();
        human_->OnOfferPeace(&event);
    };
    offer();
    EXPECT_EQ(ProposalRouted, std::vector<uint16_t>{_CKVEVT_REQ_ACCEPT_PEACE_});
    EXPECT_TRUE(ProposalOpened.empty());
    // One controlled province is the only difference between the two offers, and it turns the
    // immediate acceptance into a question to the player.
    human_->controlled_provinces.AddTail(1);
    offer();
    EXPECT_TRUE(ProposalRouted.empty());
    EXPECT_EQ(ProposalOpened, (std::vector<OpenedPopup>{{"peace", 77002}})) << "the player is asked";
}

TEST_F(BoxesAndProposalsTest, TradeOffersAreAnsweredByTheSettingsAtTheThreshold)
{
    CTradeOffer probe;
    CKVEvent* first = TradeProposal(18, 5.0f);
    probe.SetFromActionData(first->data);
    // The threshold is derived from the value the proposer's side computes, not from a fixed
    // number, so the rows test the comparison itself: a threshold equal to the value accepts, one
    // point more refuses.
    const int32_t value = GetCountry(2)->EvaluateTradeOffer(human_, probe);
    struct Row {
        const char* what;
        uint32_t action;
        int32_t switchOffset;
        int32_t threshold;
        int32_t post;  // 238 accepted, 239 refused, 0 answered without a message, -1 the dialog
    };
    // Single deals follow the single offers' switch (930), agreements the reply switch (926).
    const Row rows[] = {
        {"switch off: the dialog", 18, kUserConfigTradeSingleOffset, value, -1},
        {"value equal to the threshold", 18, kUserConfigTradeSingleOffset, value, 238},
        {"threshold above the value", 18, kUserConfigTradeSingleOffset, value + 1, 239},
        {"the reply switch leaves a deal to the dialog", 18, kUserConfigTradeAnswerOffset, value, -1},
        {"the trade agreement's own switch, silently", 21, kUserConfigTradeAnswerOffset, value, 0},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.what);
        // The settings object is shared by all rows, so both switches are turned off before a row
        // sets its own.
        config_.SetWord(kUserConfigTradeAnswerOffset, 0);
        config_.SetWord(kUserConfigTradeSingleOffset, 0);
        // The first row expects the dialog and names the single offers' switch, so nothing is
        // turned on. The fourth also expects the dialog but names the reply switch, which is
        // turned on to show that it has no effect on action 18.
        if (r.post != -1 || r.switchOffset == kUserConfigTradeAnswerOffset)
            config_.SetWord(r.switchOffset, 1);
        config_.SetWord(kUserConfigTradeThresholdOffset, r.threshold);
        ProposalPosts.clear();
        ProposalOpened.clear();
        // The first row uses up the event the value was computed from; the others build an equal
        // one. Either way the event is deleted in the same pass.
        CKVEvent* event = i == 0 ? first : TradeProposal(r.action, 5.0f);
        human_->OnDiplomaticEvent(event);
        delete event;
        if (r.post == -1) {
            EXPECT_EQ(ProposalOpened, (std::vector<OpenedPopup>{{"trade", 2}}));
            EXPECT_TRUE(ProposalPosts.empty());
        } else if (r.post == 0) {
            EXPECT_TRUE(ProposalPosts.empty());
            EXPECT_TRUE(ProposalOpened.empty()) << "answered, nothing waits";
        } else {
            EXPECT_EQ(ProposalPosts, std::vector<int32_t>{r.post});
            EXPECT_TRUE(ProposalOpened.empty());
        }
    }
    // A reply opens nothing.
    CKVEvent* reply = TradeProposal(18, 5.0f);
    // The settings are still those of the last row, which match the fourth row's, where a request
    // with action 18 opened the dialog. Only the reply field differs, so it is the reason nothing
    // opens.
    reply->SetU32(diplomatic_payload::kReply, diplomatic_payload::kAccepted);
    ProposalOpened.clear();
    human_->OnDiplomaticEvent(reply);
    delete reply;
    EXPECT_TRUE(ProposalOpened.empty());
}

TEST_F(BoxesAndProposalsTest, EachProposalOpensItsOwnPopUpForTheLocalPlayerOnly)
{
    namespace dp = diplomatic_payload;
    struct Row {
        uint16_t type;
        uint32_t action;  // of a 137
        OpenedPopup expected;
    };
    const Row rows[] = {
        {_CKVEVT_DIPLOMATIC_EVENT_, dp::actions::kDemandTerritory, {"demand", 2}},
        {_CKVEVT_DIPLOMATIC_EVENT_, dp::actions::kNonAggression, {"pact", 2}},
        {_CKVEVT_DIPLOMATIC_EVENT_, dp::actions::kTradeAgreement, {"trade", 2}},
        {_CKVEVT_EXEC_INVITE_ALLIANCE_, 0, {"invitation", 31}},
        {_CKVEVT_EXEC_ASKJOIN_ALLIANCE_, 0, {"join", 31002}},
        {_CKVEVT_EXEC_OFFER_ANNEXATION_, 0, {"annexation", 2}},
        {_CKVEVT_EXEC_OFFER_MILITARY_ACCESS_, 0, {"access", 2}},
    };
    for (const bool local : {true, false}) {
        // Each row runs once for the local player and once with the controller kind at 0, with
        // identical events, so the missing pop-up can only come from who controls the country.
        CountryControllerKind[5] = local ? kControllerLocalHuman : 0;
        for (const Row& r : rows) {
            SCOPED_TRACE(std::to_string(r.type) + "/" + std::to_string(r.action) + (local ? " local" : " remote"));
            CCatalogueEvent event(r.type, CObjectId(kKindCountry, 5));
            // The proposer's place depends on the event: a named payload field for the diplomatic
            // event, 14 for the annexation, 18 for military access and 24 for the alliance events,
            // whose alliance id is at 18.
            if (r.type == _CKVEVT_DIPLOMATIC_EVENT_) {
                event.SetU32(dp::kAction, r.action);
                event.SetU32(dp::kReply, dp::kRequest);
                event.SetU32(dp::kSender, 2);
                event.SetU32(dp::kTarget, 5);
            } else if (r.type == _CKVEVT_EXEC_OFFER_ANNEXATION_) {
                event.SetU32(14, 2);
            } else if (r.type == _CKVEVT_EXEC_OFFER_MILITARY_ACCESS_) {
                event.SetU32(18, 2);
            } else {
                event.SetId(18, CObjectId(4712, 31));
                event.SetU32(24, 2);
            }
            ProposalOpened.clear();
            switch (r.type) {
            case _CKVEVT_DIPLOMATIC_EVENT_: human_->OnDiplomaticEvent(&event); break;
            case _CKVEVT_EXEC_INVITE_ALLIANCE_: human_->OnExecInviteAlliance(&event); break;
            case _CKVEVT_EXEC_ASKJOIN_ALLIANCE_: human_->OnExecAskjoinAlliance(&event); break;
            case _CKVEVT_EXEC_OFFER_ANNEXATION_: human_->OnExecOfferAnnexation(&event); break;
            default: human_->OnExecOfferMilitaryAccess(&event); break;
            }
            if (local)
                EXPECT_EQ(ProposalOpened, std::vector<OpenedPopup>{r.expected});
            else
                EXPECT_TRUE(ProposalOpened.empty());
        }
    }
    Scheduler.DeleteAll();
}

TEST_F(BoxesAndProposalsTest, ANewLeaderIsNewsFromTheTenthDayOn)
{
    auto* leader = new CLeader(CObjectId(6, 4242));
    leader->name = "General Tenth";
    // Days 9 and 10 lie on either side of the limit, so a comparison that is off by one fails in
    // one of the passes.
    for (const int32_t day : {9, 10}) {
        SCOPED_TRACE(day);
        // AddDays moves the date in place, so it is set back first; otherwise the second pass
        // would land on day 19.
        timer_.date = GlobalData.startDate;
        timer_.date.AddDays(day);
        ProposalPosts.clear();
        CCatalogueEvent event(_CKVEVT_ACTIVATE_LEADER_, CObjectId(kKindCountry, 5));
        // The event carries only the leader's id, not a pointer to the leader.
        event.SetId(20, leader->GetId());
        human_->OnActivateLeader(&event);
        EXPECT_EQ(ProposalPosts.size(), day == 10 ? 1u : 0u);
        if (!ProposalPosts.empty()) {
            EXPECT_EQ(ProposalPosts[0], 116);
        }
    }
    // The country lives on until TearDown, so its list has to let go of the leader before the
    // leader is deleted.
    human_->leaders.Remove(leader);
    delete leader;
}

}  // namespace
