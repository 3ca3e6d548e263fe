// The minister's one way to set an army's transport fields: read back at once on the host, sent to
// the other machines, and never taken on a client's own say.
#include <gtest/gtest.h>

#include <vector>

#include "ai/transport/TransportMinister.h"
#include "country/Country.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/Scheduler.h"
#include "net/DirectPlaySession.h"
#include "scenario/GameSession.h"
#include "units/SmallWorldFixture.h"
#include "units/Unit.h"

namespace {

// Stands in for the network: it records the type of each message instead of sending it, so a test
// can check which events went out and in what order.
struct CFieldsSession : CDirectPlaySession {
    bool SendToAll(uint16_t length, const uint8_t* message) override
    {
        // The type is read from bytes 2 and 3, low byte first, so a message must be at least four
        // bytes long.
        types.push_back(ReadLE16(message + 2));
        (void)length;
        return true;
    }
    std::vector<uint16_t> types;
};

class SetTransportFieldsTest : public qvtest::SmallWorldFixture {
protected:
    void SetUp() override
    {
        qvtest::SmallWorldFixture::SetUp();
        army = new CLandUnit(CountryTable[1]);
        army->AssignNewId();
        army->province = 1;
        CountryTable[1]->units.AddTail(army);
        game.gameStarted = 1;
    }
    void TearDown() override
    {
        Scheduler.DeleteAll();
        // The session and the game are members of this fixture, so the global pointers to them are
        // cleared before the fixture is destroyed.
        DirectPlaySession = nullptr;
        GameSession = nullptr;
        qvtest::SmallWorldFixture::TearDown();
    }
    // A network game under way, with a message waiting: the host's own broadcasts queue behind it.
    void Network(bool host)
    {
        session.isOpen = 1;
        session.isHost = host ? 1 : 0;
        DirectPlaySession = &session;
        GameSession = &game;
        Scheduler.AddReceived(new CKVEvent14(APPMSG_LOADGAME, CObjectId()));
    }
    // Flushes first, because the host's broadcasts wait in the queue until then, and empties the
    // record, so that each call returns only what went out since the last one.
    std::vector<uint16_t> Sent()
    {
        Scheduler.FlushOutgoing();
        auto out = session.types;
        session.types.clear();
        return out;
    }
    CLandUnit* army = nullptr;
    CFieldsSession session;
    CGameSession game;
};

}  // namespace

TEST_F(SetTransportFieldsTest, TheHostReadsThemBackAtOnce)
{
    // The order matters: Network(true) is not undone inside the test, so the case without a
    // session has to run first.
    for (const bool network : {false, true}) {
        SCOPED_TRACE(network ? "network host" : "one machine");
        if (network)
            Network(true);
        AITransportMinister::SetTransportFields(army, 3, 6, 1);
        EXPECT_EQ(army->stagingProvince, 3);
        EXPECT_EQ(army->target, 6);
        EXPECT_EQ(army->invasion, 1);
        EXPECT_EQ(AITransportMinister::GetNextLeg(army), 3);
        AITransportMinister::SetTransportFields(army, 0, 0, 0);
        EXPECT_EQ(army->target, 0);
        EXPECT_EQ(army->invasion, 0);
        if (network) {
            // The whole list is compared: two calls give two messages, and a third message or one
            // of another type would fail.
            EXPECT_EQ(Sent(), (std::vector<uint16_t>{_CKVEVT_SET_TRANSPORT_FIELDS_, _CKVEVT_SET_TRANSPORT_FIELDS_}));
        }
    }
    // No army, or an army without an owner: nothing.
    AITransportMinister::SetTransportFields(nullptr, 3, 6, 1);
    // Built with a null country, so it has an id but no owner.
    CLandUnit stray(nullptr);
    stray.AssignNewId();
    AITransportMinister::SetTransportFields(&stray, 3, 6, 1);
    EXPECT_EQ(stray.target, 0);
    // The network pass already emptied the record, so this covers just the two refused calls
    // above.
    EXPECT_TRUE(Sent().empty());
}

TEST_F(SetTransportFieldsTest, AClientsArmyWaitsForTheHost)
{
    Network(false);
    AITransportMinister::SetTransportFields(army, 3, 6, 1);
    // The army keeps the zeros it started with, because on a client the call alone changes none of
    // the fields.
    EXPECT_EQ(army->stagingProvince, 0);
    EXPECT_EQ(army->target, 0);
    EXPECT_EQ(army->invasion, 0);
}
