// Every message travels whole: each type of the catalogue leaves and arrives byte for byte, and a
// block of another size than its type writes never leaves.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/LinkedList.h"
#include "engine/EventCatalogue.h"
#include "engine/EventClasses.h"
#include "engine/NetworkEvent.h"
#include "net/DirectPlaySession.h"
#include "support/TempDir.h"
#include "units/Unit.h"

namespace {
class CRecordingSession : public CDirectPlaySession {
public:
    bool SendToAll(uint16_t length, const uint8_t* message) override
    {
        sent.emplace_back(message, message + ((length + 3u) & ~3u));
        return true;
    }
    bool SendToPlayer(uint16_t length, const uint8_t* message, uint32_t) override { return SendToAll(length, message); }
    std::vector<std::vector<uint8_t>> sent;
};

// A block reporting a data size of its own, whatever its type writes.
class CCutEvent : public CKVEventBlock {
public:
    CCutEvent(uint16_t allocated, uint16_t type, uint16_t reported)
        : CKVEventBlock(allocated, type, CObjectId(3, 1)), reported_(reported)
    {
    }
    uint16_t GetDataSize() const override { return reported_; }
    uint16_t reported_;
};

class WholeMessagesTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        session.isOpen = 1;
        DirectPlaySession = &session;
    }
    void TearDown() override
    {
        DirectPlaySession = nullptr;
        qvtest::TempDirTest::TearDown();
    }
    // Sends the event as the game does and rebuilds what arrived, as from the host; null if
    // nothing left or the receive side refused it.
    CKVEvent* SendAndReceive(const CKVEvent& event)
    {
        const size_t before = session.sent.size();
        CNetworkEvent form(event);
        session.SendEventToNetwork(&form);
        if (session.sent.size() == before)
            return nullptr;
        const std::vector<uint8_t>& m = session.sent.back();
        CNetworkEvent received(m.data(), static_cast<uint32_t>(m.size()));
        return CreateEventFromNetwork(received, CNetworkSender{true, -1});
    }
    CRecordingSession session;
};
}  // namespace

TEST_F(WholeMessagesTest, EveryTravellingTypeArrivesByteForByte)
{
    int walked = 0;
    for (uint16_t type = 0; type < kEventTypeCount; ++type) {
        const EventTypeInfo& info = kEventCatalogue[type];
        if (info.net == EventNet::No || info.size == 0)
            continue;
        SCOPED_TRACE(GetEventTypeName(type));
        // Counted types carry two entries, so the entries travel too.
        const uint32_t entries = info.countFactor ? 2 : 0;
        const uint32_t size = info.size + info.countFactor * entries;

        // The catalogue's builder sizes the block for its type.
        CCatalogueEvent built(type, CObjectId(3, 7), entries);
        ASSERT_EQ(built.GetDataSize(), size);
        ASSERT_GE(built.blockSize, size);
        // Every byte of the payload differs from its neighbours; texts keep their terminators.
        for (uint32_t i = CEventData::kHeaderSize; i < size; ++i)
            built.data[i] = static_cast<uint8_t>(0x11 + 7 * i + type);
        if (info.countFactor)
            WriteLE16(built.data + info.countOffset, static_cast<uint16_t>(entries));
        if (info.textEnd == kTextEndsWithBlock)
            built.data[28 + entries - 1] = 0;
        else if (info.textEnd)
            built.data[info.textEnd - 1] = 0;
        // The set-up messages' countries and file name hold only what the intake takes.
        if (type == APPMSG_SCENARIO)
            std::memcpy(built.data + 18, "scenarios\\x", 12);
        if (type == APPMSG_COUNTRY)
            WriteLE32(built.data + 18, 5);
        if (type == _CKVEVT_FRONTEND_COUNTRY_CHANGE_) {
            WriteLE32(built.data + 14, 5);
            WriteLE32(built.data + 18, 6);
        }

        // The class the receive side builds reports the same size over the same bytes.
        auto* block = new uint8_t[size];
        std::memcpy(block, built.data, size);
        CKVEvent* asClass = CreateEventOfClass(type, block, static_cast<uint16_t>(size));
        ASSERT_NE(asClass, nullptr);
        EXPECT_EQ(asClass->GetDataSize(), size);

        for (const CKVEvent* sent : {static_cast<const CKVEvent*>(&built), static_cast<const CKVEvent*>(asClass)}) {
            CKVEvent* arrived = SendAndReceive(*sent);
            ASSERT_NE(arrived, nullptr);
            ASSERT_EQ(arrived->GetDataSize(), size);
            EXPECT_EQ(std::memcmp(arrived->data, built.data, size), 0);
            delete arrived;
        }
        delete asClass;
        ++walked;
    }
    EXPECT_GT(walked, 400);
    EXPECT_EQ(qvtest::ReadFile("savedebug.txt").find("refused"), std::string::npos);
}

TEST_F(WholeMessagesTest, ABlockCutShortIsRefusedWithItsTypeNamed)
{
    struct Case {
        const char* what;
        uint16_t allocated, type, reported, count;
        const char* name;
    } cases[] = {
        {"leader kill as a bare header", 20, _CKVEVT_KILL_LEADER_, 14, 0, "_CKVEVT_KILL_LEADER_"},
        {"move path as a bare header", 32, _CKVEVT_UNITMOVEPATH_, 14, 2, "_CKVEVT_UNITMOVEPATH_"},
        {"move path without its last province", 32, _CKVEVT_UNITMOVEPATH_, 30, 2, "_CKVEVT_UNITMOVEPATH_"},
        {"battle won without its losers", 46, _CKVEVT_PROVBATTLEWON_, 38, 2, "_CKVEVT_PROVBATTLEWON_"},
        {"fixed block one byte short", 24, _CKVEVT_SET_SEND_DATE_, 23, 0, "_CKVEVT_SET_SEND_DATE_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t logged = qvtest::ReadFile("savedebug.txt").size();
        CCutEvent event(c.allocated, c.type, c.reported);
        const EventTypeInfo& info = kEventCatalogue[c.type];
        if (info.countFactor)
            event.SetU16(info.countOffset, c.count);
        EXPECT_EQ(SendAndReceive(event), nullptr);
        const std::string log = qvtest::ReadFile("savedebug.txt").substr(logged);
        EXPECT_NE(log.find(std::string("ERROR : network message refused: ") + c.name + " "), std::string::npos) << log;
    }
    EXPECT_TRUE(session.sent.empty());

    // A block longer than its type, which every receiver would drop, stays home too; so does a
    // counted block longer than its count.
    CCutEvent longer(32, _CKVEVT_REDEPLOY_UNIT_, 32);
    EXPECT_FALSE(OutgoingMessageIsWhole(CNetworkEvent(longer)));
    CCutEvent counted(46, _CKVEVT_PROVBATTLEWON_, 46);
    counted.SetU16(28, 1);
    EXPECT_FALSE(OutgoingMessageIsWhole(CNetworkEvent(counted)));
    counted.SetU16(28, 2);
    EXPECT_TRUE(OutgoingMessageIsWhole(CNetworkEvent(counted)));
    EXPECT_TRUE(session.sent.empty());
}

TEST_F(WholeMessagesTest, TheGamesBuildersFillTheirPayloads)
{
    // The move path: the replace flag and every province of the path.
    CLinkedList<uint32_t> path;
    for (uint32_t p : {5u, 6u, 700u})
        path.AddTail(p);
    CKVEvent* move = CreateMovePathEvent(CObjectId(4712, 9), true, path);
    CKVEvent* arrived = SendAndReceive(*move);
    ASSERT_NE(arrived, nullptr);
    EXPECT_EQ(arrived->GetDataSize(), 34);
    EXPECT_EQ(arrived->GetU16(20), 1);
    EXPECT_EQ(arrived->GetU16(22), 3);
    EXPECT_EQ(arrived->GetU16(28), 700);
    delete arrived;
    delete move;

    // The battle won with its losers; the leader kill with its leader.
    CCatalogueEvent won(_CKVEVT_PROVBATTLEWON_, CObjectId(3, 1), 3);
    EXPECT_EQ(won.GetU16(28), 3);
    won.SetU32(38, 77);
    arrived = SendAndReceive(won);
    ASSERT_NE(arrived, nullptr);
    EXPECT_EQ(arrived->GetDataSize(), 50);
    EXPECT_EQ(arrived->GetU32(38), 77u);
    delete arrived;

    CCatalogueEvent kill(_CKVEVT_KILL_LEADER_, CObjectId(3, 1));
    kill.SetId(14, CObjectId(1234, 56));
    arrived = SendAndReceive(kill);
    ASSERT_NE(arrived, nullptr);
    EXPECT_EQ(arrived->GetId(14), CObjectId(1234, 56));
    delete arrived;
    EXPECT_EQ(qvtest::ReadFile("savedebug.txt").find("refused"), std::string::npos);
}
