// An army's transport fields as the host sends them: the block that travels, the intake that takes
// it from the host alone, the repairs where it arrives, and the host's and a client's armies after.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "country/Country.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/NetworkEvent.h"
#include "engine/Scheduler.h"
#include "net/DirectPlaySession.h"
#include "scenario/GameSession.h"
#include "support/ScriptBlock.h"
#include "support/SentMessages.h"
#include "units/SmallWorldFixture.h"
#include "units/Unit.h"

namespace {

using CTransportSession = qvtest::CSentMessagesSession;

class TransportFieldsTest : public qvtest::SmallWorldFixture {
protected:
    void SetUp() override
    {
        qvtest::SmallWorldFixture::SetUp();
        qvtest::StartValidatedLogs();
        std::string pattern = (std::filesystem::temp_directory_path() / "qv_transportfields_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        ASSERT_NE(getcwd(back, sizeof back), nullptr);
        ASSERT_EQ(chdir(dir.c_str()), 0);
        army = Owned<CLandUnit>();
        army->province = 1;
        fleet = Owned<CNavalUnit>();
        fleet->province = 4;
    }
    void TearDown() override
    {
        Scheduler.DeleteAll();
        DirectPlaySession = nullptr;
        GameSession = nullptr;
        EXPECT_EQ(chdir(back), 0);
        std::error_code removed;
        EXPECT_GT(std::filesystem::remove_all(dir, removed), 0u) << removed.message();
        qvtest::EndValidatedLogs();
        qvtest::SmallWorldFixture::TearDown();
    }
    template <typename T>
    T* Owned()
    {
        auto* unit = new T(CountryTable[1]);
        unit->AssignNewId();
        CountryTable[1]->units.AddTail(unit);
        return unit;
    }
    void Open(bool host)
    {
        session.isOpen = 1;
        session.isHost = host ? 1 : 0;
        DirectPlaySession = &session;
    }
    std::vector<std::vector<uint8_t>> Sent()
    {
        Scheduler.FlushOutgoing();
        auto out = session.sent;
        session.sent.clear();
        return out;
    }
    // The message as it arrives from the sender, through the one intake; the event it makes is run.
    bool Arrives(const std::vector<uint8_t>& block, const CNetworkSender& sender)
    {
        std::vector<uint8_t> message(2 + block.size() + 3, 0);
        WriteLE16(message.data(), static_cast<uint16_t>(block.size() + 2));
        std::copy(block.begin(), block.end(), message.begin() + 2);
        message.resize((block.size() + 2 + 3) & ~size_t(3));
        CNetworkEvent received(message.data(), static_cast<uint32_t>(message.size()));
        CKVEvent* made = CreateEventFromNetwork(received, sender);
        if (!made)
            return false;
        RouteEventNow(made);
        return true;
    }
    static std::vector<uint8_t> Block(const CObjectId& to, const CObjectId& at14, int32_t staging, int32_t target,
                                      uint8_t invasion)
    {
        CKVEvent30D e(_CKVEVT_SET_TRANSPORT_FIELDS_, to);
        e.SetIdAt14(at14);
        e.SetI32At20(staging);
        e.SetI32At24(target);
        e.SetU8At28(invasion);
        return std::vector<uint8_t>(e.data, e.data + e.GetDataSize());
    }
    static std::string ArmyText(CLandUnit& unit)
    {
        return qvtest::Flat(qvtest::PrintedPair("landunit", unit.Write()), true);
    }
    void Clear(CLandUnit& unit) { unit.stagingProvince = unit.target = unit.invasion = 0; }

    std::string dir;
    char back[4096] = {};
    CTransportSession session;
    CLandUnit* army = nullptr;
    CNavalUnit* fleet = nullptr;
    const CNetworkSender fromHost{true, -1, 1, 0};
    const CNetworkSender fromOwnersPlayer{false, 1, 7, 1};
};

}  // namespace

TEST_F(TransportFieldsTest, TheBlockThatTravels)
{
    Open(true);
    army->SetId(CObjectId(4712, 0x0A0B0C0D));
    CountryTable[1]->SendTransportFields(army, 6, 0x01020304, 1);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    const std::vector<uint8_t> golden = {
        0x07, 0x02,                          // type 519
        0, 0, 0, 0, 0x94, 0x07,              // stamp: the day it left, in 1940
        0x68, 0x12, 0x0D, 0x0C, 0x0B, 0x0A,  // receiver: the army
        0x68, 0x12, 0x0D, 0x0C, 0x0B, 0x0A,  // +14 the army
        0x06, 0, 0, 0,                       // +20 staging province
        0x04, 0x03, 0x02, 0x01,              // +24 target
        0x01,                                // +28 invasion
        0x00,                                // +29 padding
    };
    EXPECT_EQ(sent[0], golden);
    EXPECT_EQ(army->stagingProvince, 6);
    // A target off the map is sent as given and repaired where it arrives, the host too.
    EXPECT_EQ(army->target, 0);
    EXPECT_EQ(army->invasion, 1);
    // No army, nothing sent.
    CountryTable[1]->SendTransportFields(nullptr, 1, 2, 1);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(TransportFieldsTest, TheHostAppliesItAtOnceWhileItsOtherBroadcastsWait)
{
    CGameSession game;
    game.gameStarted = 1;
    GameSession = &game;
    Open(true);
    // An event waits in the received list: the host's own broadcasts queue behind it.
    Scheduler.AddReceived(new CKVEvent14(APPMSG_LOADGAME, CObjectId()));
    CountryTable[1]->SendOriginalOwner(army->GetId(), 2);
    EXPECT_EQ(army->GetController(), CountryTable[1]);
    CountryTable[1]->SendTransportFields(army, 6, 7, 1);
    EXPECT_EQ(army->stagingProvince, 6);
    EXPECT_EQ(army->target, 7);
    EXPECT_EQ(army->invasion, 1);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(ReadLE16(sent[1].data()), _CKVEVT_SET_TRANSPORT_FIELDS_);
}

TEST_F(TransportFieldsTest, TakenFromTheHostAloneAndRepairedWhereItArrives)
{
    Open(false);
    const CObjectId id = army->GetId();
    // Even the player of the army's owner may not send it.
    EXPECT_FALSE(Arrives(Block(id, id, 3, 5, 1), fromOwnersPlayer));
    EXPECT_EQ(army->target, 0);
    struct Case {
        const char* what;
        int32_t staging, target;
        uint8_t invasion;
        int32_t wantStaging, wantTarget;
        uint8_t wantInvasion;
    } cases[] = {
        {"in range", 3, 5, 1, 3, 5, 1},
        {"the last province and none", 7, 0, 0, 7, 0, 0},
        {"below 0 and at the count", -1, 8, 1, 0, 0, 1},
        {"the ends of the range", INT32_MIN, INT32_MAX, 0, 0, 0, 0},
        {"an invasion flag of 7 is 1", 2, 6, 7, 2, 6, 1},
        {"of 255 too", 2, 6, 255, 2, 6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clear(*army);
        ASSERT_TRUE(Arrives(Block(id, id, c.staging, c.target, c.invasion), fromHost));
        EXPECT_EQ(army->stagingProvince, c.wantStaging);
        EXPECT_EQ(army->target, c.wantTarget);
        EXPECT_EQ(army->invasion, c.wantInvasion);
    }
    const std::string log = qvtest::ReadFile("savedebug.txt");
    EXPECT_NE(log.find("\tWARNING : staging province -1 of army "), std::string::npos) << log;
    EXPECT_NE(log.find("\tWARNING : transport target 8 of army "), std::string::npos) << log;

    // Dropped without a change: no such object, a fleet, and a block naming another unit than its receiver.
    Clear(*army);
    const CObjectId nobody(4712, 999999);
    ASSERT_TRUE(Arrives(Block(nobody, nobody, 3, 5, 1), fromHost));
    ASSERT_TRUE(Arrives(Block(fleet->GetId(), fleet->GetId(), 3, 5, 1), fromHost));
    ASSERT_TRUE(Arrives(Block(id, fleet->GetId(), 3, 5, 1), fromHost));
    ASSERT_TRUE(Arrives(Block(id, nobody, 3, 5, 1), fromHost));
    EXPECT_EQ(army->stagingProvince, 0);
    EXPECT_EQ(army->target, 0);
    EXPECT_EQ(army->invasion, 0);
    // A block cut short or too long is not taken.
    std::vector<uint8_t> shortBlock = Block(id, id, 3, 5, 1);
    shortBlock.resize(29);
    EXPECT_FALSE(Arrives(shortBlock, fromHost));
    std::vector<uint8_t> longBlock = Block(id, id, 3, 5, 1);
    longBlock.resize(32);
    EXPECT_FALSE(Arrives(longBlock, fromHost));
    EXPECT_EQ(army->target, 0);
}

TEST_F(TransportFieldsTest, TheClientsArmyIsSavedAsTheHostsIs)
{
    // The host sets the fields; the client starts from the same army and takes the host's message.
    Open(true);
    CountryTable[1]->SendTransportFields(army, 6, 7, 1);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    const std::string hostArmy = ArmyText(*army);
    EXPECT_NE(hostArmy.find("invasion = yes target = 7 staging_province = 6"), std::string::npos) << hostArmy;

    Clear(*army);
    Open(false);
    ASSERT_TRUE(Arrives(sent[0], fromHost));
    EXPECT_EQ(ArmyText(*army), hostArmy);
    // And back to nothing, as a released army is: the block loses the three keys on both.
    Open(true);
    CountryTable[1]->SendTransportFields(army, 0, 0, 0);
    const auto cleared = Sent();
    ASSERT_EQ(cleared.size(), 1u);
    const std::string hostCleared = ArmyText(*army);
    EXPECT_EQ(hostCleared.find("staging_province"), std::string::npos);
    army->stagingProvince = 6;
    army->target = 7;
    army->invasion = 1;
    Open(false);
    ASSERT_TRUE(Arrives(cleared[0], fromHost));
    EXPECT_EQ(ArmyText(*army), hostCleared);
}
