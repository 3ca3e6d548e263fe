/*
 * Runs spy requests through the espionage server and checks both results: what the countries
 * receive and what leaves over the network. A request is built as an event and handed to the
 * server, the countries of the fixture log each event they get, and the session keeps the outgoing
 * forms. The follow-up event that dates the next action waits in the scheduler, so a test sees it
 * only after collecting the sent forms. Game constants, country table, timer and session are
 * globals, which the fixture sets up before each test and puts back afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "combat/EspionageServer.h"
#include "core/ObjectRegistry.h"
#include "country/CountryTable.h"
#include "country/Country.h"
#include "country/diplomacy/DiplomaticCosts.h"
#include "country/espionage/EspionageEvents.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/EventPosting.h"
#include "engine/GameTimer.h"
#include "engine/NetworkEvent.h"
#include "engine/Scheduler.h"
#include "gamescreen/GameMessages.h"
#include "support/PostedMessages.h"
#include "map/Province.h"
#include "net/DirectPlaySession.h"
#include "net/NetworkInterface.h"
#include "support/SentMessages.h"

namespace {

// What reached a country, and what left for the other players.
struct CSpyHeard {
    uint32_t country;
    std::vector<uint8_t> data;
    // Offsets count from the start of the event block and values are little endian: the type sits
    // at 0, and in a spy action the target is at 14, the actor at 18, success at 22 and undetected
    // at 23.
    uint16_t Type() const { return ReadLE16(data.data()); }
    uint32_t U32(int at) const { return ReadLE32(&data.at(at)); }
    uint8_t U8(int at) const { return data.at(at); }
};
// Global because the countries have no link to the fixture. It outlives a test, hence the clear in
// SetUp.
std::vector<CSpyHeard> SpyHeard;

// A real country that also logs. The event is still handled by the base class, so spies, relations
// and dates change as in the game.
struct CSpyCountry : CCountry {
    using CCountry::CCountry;
    int32_t HandleEvent(CKVEvent* event) override
    {
        // Copied before the base class handles the event, so the entry shows the bytes as they
        // arrived and stays valid after the event is deleted.
        SpyHeard.push_back({GetIndex(), std::vector<uint8_t>(event->data, event->data + event->GetDataSize())});
        return CCountry::HandleEvent(event);
    }
};

using CSpySession = qvtest::CSentMessagesSession;

class EspionageServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SpyHeard.clear();
        ResetObjectRegistries(CObjectId(), 0);
        saved = GameConstants.intelligence;
        GameConstants.intelligence = {};
        // Days until the next action after an ordinary one, as the first test checks with 7.
        GameConstants.intelligence.integer[0] = 7;
        // The fraction is there to show that it is cut off: 30.9 must give 30 days, not 31.
        GameConstants.intelligence.value[1] = 30.9f;
        GameConstants.intelligence.integer[2] = 100;  // every action is found
        GameConstants.intelligence.integer[3] = 10;
        GameConstants.intelligence.value[4] = -1000.0f;
        SpyCostList.RemoveAll();
        // Index 14 is the one entry with 0, which makes the outcome of a 451 request certain
        // without fixing the random numbers.
        for (int i = 0; i < 24; ++i)
            SpyCostList.AddTail(i == 12 + 2 ? 0.0f : 30.0f);  // the smear campaign never succeeds
        session.isOpen = 1;
        session.isHost = 1;
        DirectPlaySession = &session;
        GameTimer = new CGameTimer;
        GameTimer->date = CGameDate(0, 10, 4, 1938);
        // Just slots 1 to 3 are filled. The drop cases rely on 5 and 9 staying empty.
        for (uint32_t i : {1u, 2u, 3u}) {
            auto* c = new CSpyCountry(i);
            CountryTable[i] = c;
            // Each country starts with five spies in itself, the base for the later counts of 6
            // and 5.
            c->spies[i] = 5;
            c->stockpile[kResourceMoney] = 1000.0f;
        }
        qvtest::PostedMessages().clear();
    }
    void TearDown() override
    {
        // Queued events go first, while the countries they may be addressed to still exist.
        Scheduler.DeleteAll();
        // Taken by reference, so that setting null empties the table slot and not a local copy.
        for (CCountry*& c : CountryTable) {
            delete c;
            c = nullptr;
        }
        for (int32_t& kind : CountryControllerKind)
            kind = kControllerComputer;
        GameConstants.intelligence = saved;
        SpyCostList.RemoveAll();
        delete GameTimer;
        GameTimer = nullptr;
        DirectPlaySession = nullptr;
        // Null except in the client test, which creates one; deleting null does nothing.
        delete NetworkInterface;
        NetworkInterface = nullptr;
        qvtest::PostedMessages().clear();
        FreeObjectRegistries();
    }
    // The success and undetected arguments are what the requester claims, not what the server must
    // accept. The event is freed on return, so checks read the logged copies.
    int32_t Request(uint16_t type, uint32_t actor, uint32_t target, uint8_t success, uint8_t undetected,
                    uint8_t mission = 0)
    {
        CSpyAction e;
        e.type = type;
        e.actor = actor;
        e.target = target;
        e.success = success;
        e.undetected = undetected;
        e.mission = mission;
        std::unique_ptr<CKVEvent> event(MakeSpyActionEvent(e, CObjectId(2, 10)));
        return server.HandleEvent(event.get());
    }
    // The network forms sent so far, as data blocks, once the queued ones ran.
    std::vector<std::vector<uint8_t>> Sent()
    {
        // Due events run first, since they may queue forms themselves; the flush then hands these
        // to the session. The session's list is emptied, so each call returns just the forms since
        // the last one.
        Scheduler.RunDue();
        Scheduler.FlushOutgoing();
        auto out = session.sent;
        session.sent.clear();
        return out;
    }
    static CGameDate DateAt(const std::vector<uint8_t>& block, int at)
    {
        CGameDate d;
        // Copied bytewise because the date starts at an offset such as 18, which need not be
        // aligned for the type.
        std::memcpy(&d, &block.at(at), sizeof d);
        return d;
    }
    CMiscDerived<16> saved;
    CSpySession session;
    CEspionageServer server;
};

}  // namespace

TEST_F(EspionageServerTest, AValidRequestGoesOutWithTheHostsRoll)
{
    // The requester claims success and no detection; the host's draw decides.
    EXPECT_EQ(Request(451, 1, 2, 1, 1), 0);
    ASSERT_EQ(SpyHeard.size(), 1u);
    EXPECT_EQ(SpyHeard[0].country, 2u);
    EXPECT_EQ(SpyHeard[0].Type(), 451);
    EXPECT_EQ(SpyHeard[0].U32(14), 2u);
    EXPECT_EQ(SpyHeard[0].U32(18), 1u);
    EXPECT_EQ(SpyHeard[0].U8(22), 0);  // chance 0: the client's 1 does not survive
    EXPECT_EQ(SpyHeard[0].U8(23), 0);  // found, at 100 %
    // Detected: the target's relation fell.
    EXPECT_LT(CountryTable[2]->diplomacy->GetRelation(1)->value, 0.0f);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(ReadLE16(sent[0].data()), 451);
    EXPECT_EQ(sent[0][22], 0);
    // The next date: addressed to the actor, the target at 14, today + 7 days.
    EXPECT_EQ(ReadLE16(sent[1].data()), 460);
    // Layout of the 28 bytes: type at 0, addressee's kind at 8 and number at 10, target at 14,
    // date from 18, and zeros from 24 to the end.
    EXPECT_EQ(sent[1].size(), 28u);
    EXPECT_EQ(ReadLE16(&sent[1][8]), kKindCountry);
    EXPECT_EQ(ReadLE32(&sent[1][10]), 1u);
    EXPECT_EQ(ReadLE32(&sent[1][14]), 2u);
    CGameDate expected = GameTimer->date;
    expected.AddDays(7);
    EXPECT_EQ(DateAt(sent[1], 18).TotalHours(), expected.TotalHours());
    for (int i = 24; i < 28; ++i)
        EXPECT_EQ(sent[1][i], 0);

    // Once the date arrived, a second action against the same target is dropped.
    EXPECT_EQ(CountryTable[1]->country_dates[2].TotalHours(), expected.TotalHours());
    // Needed again here, because delivering the date to country 1 was logged too.
    SpyHeard.clear();
    EXPECT_EQ(Request(454, 1, 2, 1, 1), 0);
    EXPECT_TRUE(SpyHeard.empty());
    EXPECT_TRUE(Sent().empty());
}

TEST_F(EspionageServerTest, RequestsThatAreDropped)
{
    struct Case {
        const char* what;
        uint16_t type;
        uint32_t actor, target;
    };
    // Ten days after the timer's date, so country 1 may not act against country 3 yet. The entry
    // is per target and leaves its other cases alone.
    CountryTable[1]->country_dates[3] = CGameDate(0, 20, 4, 1938);
    CountryTable[3]->spies[3] = 0;
    const Case cases[] = {
        {"an empty target slot", 451, 1, 5},
        {"a target outside the table", 451, 1, 344},
        {"an actor that does not exist", 451, 9, 2},
        {"the date is not yet there", 451, 1, 3},
        {"no spies at home: no intelligence", 456, 3, 2},
        {"the date event is no request", 460, 1, 2},
        {"a type of another server", 449, 1, 2},
    };
    for (const Case& c : cases) {
        // A dropped request returns 0 just like an accepted one, so the proof lies in the empty
        // log and the empty list of forms.
        EXPECT_EQ(Request(c.type, c.actor, c.target, 1, 1), 0) << c.what;
        EXPECT_TRUE(SpyHeard.empty()) << c.what;
        EXPECT_TRUE(Sent().empty()) << c.what;
    }
}

TEST_F(EspionageServerTest, ForgedRequestsStopAtTheIntake)
{
    // A player leading country 3 asks for country 1's spies.
    CSpyAction e;
    e.type = 456;
    e.actor = 1;
    e.target = 2;
    std::unique_ptr<CKVEvent> event(MakeSpyActionEvent(e, CObjectId(2, 10)));
    // The event goes through its network form and back, so the intake works on plain bytes as it
    // would for a remote player.
    CNetworkEvent form(*event);
    const std::vector<uint8_t> bytes(form.GetMessage(), form.GetMessage() + form.GetMessageSize());
    CNetworkEvent received(bytes.data(), uint32_t(bytes.size()));
    EXPECT_EQ(CreateEventFromNetwork(received, CNetworkSender{false, 3}), nullptr);
    // The same bytes pass when the sender leads the acting country, which shows that the sender
    // caused the refusal above. The caller owns the returned event.
    CKVEvent* own = CreateEventFromNetwork(received, CNetworkSender{false, 1});
    ASSERT_NE(own, nullptr);
    delete own;
    // Only the host dates the next action.
    CSpyDate d;
    std::unique_ptr<CKVEvent> date(MakeSpyDateEvent(d, CObjectId(kKindCountry, 1)));
    CNetworkEvent dateForm(*date);
    const std::vector<uint8_t> dateBytes(dateForm.GetMessage(), dateForm.GetMessage() + dateForm.GetMessageSize());
    CNetworkEvent dateReceived(dateBytes.data(), uint32_t(dateBytes.size()));
    // Country 1 is the addressee here and is still refused, as it is not the host.
    EXPECT_EQ(CreateEventFromNetwork(dateReceived, CNetworkSender{false, 1}), nullptr);
    CKVEvent* fromHost = CreateEventFromNetwork(dateReceived, CNetworkSender{true, -1});
    ASSERT_NE(fromHost, nullptr);
    delete fromHost;
}

TEST_F(EspionageServerTest, DatesOfTheNextAction)
{
    struct Case {
        const char* what;
        uint16_t type;
        uint32_t target;
        uint8_t mission;
        // The target named in the date event, which can differ from the target of the request.
        uint32_t datedTarget;
        int32_t days;  // from today
    };
    const Case cases[] = {
        {"a spy placed at home: intelligence[1] whole days", 450, 1, 0, 1, 30},
        {"a spy sent abroad", 450, 2, 1, 2, 30},
        {"counter-espionage from the dialog: yesterday, on the target", 455, 2, 1, 2, -1},
        {"counter-espionage otherwise: yesterday, on itself", 455, 2, 0, 1, -1},
        {"the withdrawal at home", 455, 1, 0, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what an earlier case left. The second case dates country 2 thirty days ahead,
        // which would otherwise stand in the way of the third.
        CountryTable[1]->country_dates[c.target] = CGameDate(0, 0, 0, 1900);
        EXPECT_EQ(Request(c.type, 1, c.target, 0, 0, c.mission), 0);
        auto sent = Sent();
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(ReadLE16(sent[1].data()), 460);
        EXPECT_EQ(ReadLE32(&sent[1][14]), c.datedTarget);
        CGameDate expected = GameTimer->date;
        expected.AddDays(c.days);
        EXPECT_EQ(DateAt(sent[1], 18).TotalHours(), expected.TotalHours());
        // Empties the queue, so that the next case again counts two forms of its own.
        Scheduler.DeleteAll();
    }
}

TEST_F(EspionageServerTest, WhatIsNotRolled)
{
    // A spy placed at home always succeeds unseen; the withdrawal at home is (0, 0).
    GameConstants.intelligence.integer[2] = 0;  // nothing would be found
    EXPECT_EQ(Request(450, 1, 1, 0, 0), 0);
    ASSERT_EQ(SpyHeard.size(), 1u);
    EXPECT_EQ(SpyHeard[0].U8(22), 1);
    EXPECT_EQ(SpyHeard[0].U8(23), 1);
    EXPECT_EQ(CountryTable[1]->GetSpiesIn(1), 6u);
    SpyHeard.clear();
    // Claims the opposite of the expected result, as the request before did. That request's date
    // is still queued and has not reached country 1.
    EXPECT_EQ(Request(455, 1, 1, 1, 1), 0);
    ASSERT_EQ(SpyHeard.size(), 1u);
    EXPECT_EQ(SpyHeard[0].U8(22), 0);
    EXPECT_EQ(SpyHeard[0].U8(23), 0);
    EXPECT_EQ(CountryTable[1]->GetSpiesIn(1), 5u);
    // The cost event repeats the counter-espionage's draw and dates nothing.
    Sent();
    SpyHeard.clear();
    EXPECT_EQ(Request(455, 1, 2, 0, 0, 1), 0);
    EXPECT_EQ(Request(463, 1, 2, 0, 0, 1), 0);
    ASSERT_EQ(SpyHeard.size(), 2u);
    EXPECT_EQ(SpyHeard[1].Type(), 463);
    EXPECT_EQ(SpyHeard[1].U8(22), SpyHeard[0].U8(22));
    EXPECT_EQ(SpyHeard[1].U8(23), SpyHeard[0].U8(23));
    // A date for 463 would make it four.
    EXPECT_EQ(Sent().size(), 3u);  // 455, its date, 463
}

TEST_F(EspionageServerTest, AClientRelaysNothing)
{
    NetworkInterface = new CNetworkInterface(0);
    session.playerCount = 2;
    session.isHost = 0;
    // The same request that the host accepts in the first test, so the difference lies in the
    // client's role and not in the request.
    EXPECT_EQ(Request(451, 1, 2, 1, 1), 0);
    EXPECT_TRUE(SpyHeard.empty());
    EXPECT_TRUE(Sent().empty());
}
