/*
 * Turns events into their wire bytes and back, and checks sizes, stamps, refusals and traffic
 * counts on the way. Outgoing events pass through CNetworkEvent, which frames them with a length
 * word and padding; incoming bytes pass through a second CNetworkEvent into
 * CreateEventFromNetwork, which answers null for a message it refuses. The sending tests put a
 * recording session into the global DirectPlaySession and compare what it kept. That session is a
 * local of the test, so the global has to be cleared before the test returns.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <cstring>
#include <string>
#include <vector>

#include "engine/EventCatalogue.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/GameTimer.h"
#include "engine/NetworkEvent.h"
#include "engine/Scheduler.h"
#include "net/DirectPlaySession.h"
#include "support/TempDir.h"

namespace {
class CRecordingSession : public CDirectPlaySession {
public:
    bool SendToAll(uint16_t length, const uint8_t* message) override
    {
        // Rounds up to a multiple of four: 17 gives 20, and 20 stays 20. The copy runs past the
        // stated length into the padding, so the caller's buffer must hold the padding too.
        uint32_t padded = (length + 3u) & ~3u;
        sent.emplace_back(message, message + padded);
        return true;
    }
    // The player's number is dropped, so messages to one player and to all land in the same list
    // in sending order.
    bool SendToPlayer(uint16_t length, const uint8_t* message, uint32_t) override { return SendToAll(length, message); }
    std::vector<std::vector<uint8_t>> sent;
};

// An event that reports whatever data size it was built with, so the framing can be tried at sizes
// that are not a multiple of four.
class CSizedEvent : public CKVEventBlock {
public:
    CSizedEvent(uint16_t size) : CKVEventBlock(size, 1, CObjectId(3, 1)), size_(size) {}
    uint16_t GetDataSize() const override { return size_; }
    uint16_t size_;
};

// Copies the bytes out, so the result outlives the local form and a test may alter it before
// reading it back.
std::vector<uint8_t> Message(const CKVEvent& event)
{
    CNetworkEvent form(event);
    return std::vector<uint8_t>(form.GetMessage(), form.GetMessage() + form.GetMessageSize());
}
}  // namespace

TEST(NetworkEvent, LengthWordAndPadding)
{
    // The length counts the data and its own two bytes; the message is that rounded up to four.
    // Data of 15 gives length 17 and a message of 20, while 18 gives 20 and needs no padding.
    struct Case {
        uint16_t size, length, bytes;
    } cases[] = {{14, 16, 16}, {15, 17, 20}, {18, 20, 20}};
    for (const Case& c : cases) {
        CSizedEvent event(c.size);
        CNetworkEvent form(event);
        EXPECT_EQ(form.GetLength(), c.length);
        EXPECT_EQ(form.GetMessageSize(), c.bytes);
        EXPECT_EQ(form.GetDataSize(), c.size);
    }
    CUnitPathEvent path(CObjectId(4712, 3), 1, {5, 6, 7});
    EXPECT_EQ(CNetworkEvent(path).GetDataSize(), 34);
    CKVEvent* options = CreateOptionsEvent(CObjectId(3, 1), {});
    CNetworkEvent optionsForm(*options);
    // Length 22 means 20 bytes of data, and two bytes of padding make the 24 that travel.
    EXPECT_EQ(optionsForm.GetLength(), 22);
    EXPECT_EQ(optionsForm.GetMessageSize(), 24u);
    delete options;
}

TEST(NetworkEvent, StampIsWrittenAtFlushTime)
{
    CRecordingSession session;
    session.isOpen = 1;
    DirectPlaySession = &session;
    GameTimer = new CGameTimer;
    GameTimer->date = CGameDate(3, 4, 5, 1936);

    auto* event = new CKVEvent18(306, CObjectId(3, 2));
    // A stamp that must not show up on the wire: neither this one nor the date at sending may be
    // in the bytes, just the date set before the flush.
    event->SetStamp(CGameDate(1, 1, 1, 1900));
    SendEventToNetworkNow(event);
    GameTimer->date = CGameDate(7, 8, 9, 1937);
    Scheduler.FlushOutgoing();
    ASSERT_EQ(session.sent.size(), 1u);
    const std::vector<uint8_t>& m = session.sent[0];
    ASSERT_EQ(m.size(), 20u);
    // Low bytes come first: the length at 0, the type at 2, the hour, day and month bytes of the
    // stamp from 4, and the year at 8. 1937 is 0x0791, so byte 8 holds 0x91 and byte 9 holds 0x07.
    EXPECT_EQ(m[0], 20);
    EXPECT_EQ(m[2], 306 & 0xFF);
    EXPECT_EQ(m[4], 7);
    EXPECT_EQ(m[5], 8);
    EXPECT_EQ(m[6], 9);
    EXPECT_EQ(m[8] | (m[9] << 8), 1937);

    // Outside a session the copy is deleted unsent.
    session.isOpen = 0;
    SendEventToNetworkNow(new CKVEvent18(306, CObjectId(3, 2)));
    Scheduler.FlushOutgoing();
    // The one message is still the one from the open session; the empty queue shows that the
    // second was not merely held back.
    EXPECT_EQ(session.sent.size(), 1u);
    EXPECT_EQ(Scheduler.GetOutgoingCount(), 0);

    delete GameTimer;
    GameTimer = nullptr;
    DirectPlaySession = nullptr;
}

TEST(NetworkEvent, ReceivedBytesRebuildTheRightClass)
{
    CKVEvent30 request(197, CObjectId(2, 9));
    request.SetCountryAt24(12);
    std::vector<uint8_t> m = Message(request);
    CNetworkEvent form(m.data(), static_cast<uint32_t>(m.size()));
    CNetworkSender sender{false, 12};
    CKVEvent* event = CreateEventFromNetwork(form, sender);
    ASSERT_NE(event, nullptr);
    // Sent as a plain CKVEvent30, it comes back as the class that belongs to type 197: the type
    // number chooses the class, not the sender's object.
    EXPECT_NE(dynamic_cast<CAllianceRequestEvent*>(event), nullptr);
    EXPECT_EQ(event->GetDataSize(), 30);
    // A received event is to be handled here and not sent out again, hence the flags.
    EXPECT_EQ(event->network, 0);
    EXPECT_EQ(event->local, 1);
    delete event;

    // Types 24 to 26 share one class; each keeps its own number.
    for (uint16_t type : {24, 25, 26}) {
        CCatalogueEvent day(type, kSystemReceiverId);
        std::vector<uint8_t> dm = Message(day);
        CNetworkEvent dayForm(dm.data(), static_cast<uint32_t>(dm.size()));
        CKVEvent* built = CreateEventFromNetwork(dayForm, CNetworkSender{true, -1});
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(built->GetType(), type);
        EXPECT_EQ(built->GetDataSize(), 20);
        delete built;
    }

    // A chat text without its terminator arrives terminated.
    CKVTextEvent chat("abc", 1, 2, 0);
    std::vector<uint8_t> cm = Message(chat);
    // Two bytes of length word, 28 up to the text and three letters put the terminator at byte 33.
    cm[2 + 28 + 3] = 'x';
    CNetworkEvent chatForm(cm.data(), static_cast<uint32_t>(cm.size()));
    CKVEvent* text = CreateEventFromNetwork(chatForm, CNetworkSender{false, 1, 0, 1});
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(static_cast<CKVTextEvent*>(text)->GetTextAt28(), "abc");
    delete text;
}

TEST(NetworkEvent, MalformedMessagesAreDropped)
{
    CKVEvent24 sendDate(_CKVEVT_SET_SEND_DATE_, CObjectId(3, 5));  // from the host only
    std::vector<uint8_t> good = Message(sendDate);  // L = 26, 28 bytes
    CKVEvent18 ping(306, CObjectId(8, 1));
    CKVEvent30 request(197, CObjectId(2, 9));
    request.SetCountryAt24(12);

    // The received count is kept apart from the bytes, so a case can claim that 20 of 28 arrived
    // without cutting the vector.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        uint32_t received;
        CNetworkSender sender;
        bool accepted;
    };
    // Changes the length word alone; the type and the 28 bytes stay as they were, so a refusal
    // comes from the length.
    auto withLength = [&](uint16_t length) {
        std::vector<uint8_t> m = good;
        m[0] = static_cast<uint8_t>(length);
        m[1] = static_cast<uint8_t>(length >> 8);
        return m;
    };
    auto withType = [&](uint16_t type) {
        std::vector<uint8_t> m = Message(ping);
        m[2] = static_cast<uint8_t>(type);
        m[3] = static_cast<uint8_t>(type >> 8);
        return m;
    };
    std::vector<Case> cases = {
        {"good, from the host", good, 28, {true, -1}, true},
        {"host-only type from a client", good, 28, {false, 3}, false},
        {"a kill never travels", Message(CKVEvent24(_CKVEVT_KILL_, CObjectId(4712, 5))), 28, {true, -1}, false},
        {"an AI tick never travels", withType(_CKVEVT_AI_TICK_), 20, {true, -1}, false},
        {"short: length 15", withLength(15), 28, {true, -1}, false},
        {"long: more than arrived", withLength(40), 28, {true, -1}, false},
        {"cut off in transit", good, 20, {true, -1}, false},
        {"wrong size for the type", withLength(24), 28, {true, -1}, false},
        {"type 520", withType(520), 20, {true, -1}, false},
        {"type 0xFFFF", withType(0xFFFF), 20, {true, -1}, false},
        {"animation tick never travels", withType(28), 20, {true, -1}, false},
        // 383 follows the host's technology effects: it travels, from the host only.
        {"unnamed type 383 travels", withType(383), 20, {true, -1}, true},
        {"unnamed type 383 from a client", withType(383), 20, {false, 1}, false},
        {"request for another country", Message(request), 32, {false, 11}, false},
        {"request for the sender's country", Message(request), 32, {false, 12}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counter runs on across cases, so each one is compared with its value just before.
        uint32_t dropped = DroppedNetworkMessages;
        CNetworkEvent form(c.bytes.data(), c.received);
        CKVEvent* event = CreateEventFromNetwork(form, c.sender);
        EXPECT_EQ(event != nullptr, c.accepted);
        EXPECT_EQ(DroppedNetworkMessages, dropped + (c.accepted ? 0 : 1));
        delete event;
    }
}

class TrafficTest : public qvtest::TempDirTest {};

TEST_F(TrafficTest, TrafficFileIsWrittenOnceAfterTheMark)
{
    CRecordingSession session;
    session.isOpen = 1;
    DirectPlaySession = &session;
    // Starts from zero counts, as earlier sends in the same run would change the sums below.
    NetworkTraffic = CNetworkTraffic();

    CCatalogueEvent date(_CKVEVT_TIMER_DATE_, TimeServerAddress);  // L = 24
    CNetworkEvent form(date);
    // The first send brings the total to exactly 1,000,000, the one to a player to 1,000,024, and
    // the next send to all to 1,000,048, which writes the file.
    NetworkTraffic.totalBytes = 1000000 - 24;
    session.SendEventToNetwork(&form);  // exactly 1,000,000: nothing
    EXPECT_TRUE(qvtest::ReadFile("traffic.csv").empty());
    session.SendEventToNetworkTo(&form, 7);  // passes the mark through one player: counts only
    EXPECT_TRUE(qvtest::ReadFile("traffic.csv").empty());
    session.SendEventToNetwork(&form);
    std::string csv = qvtest::ReadFile("traffic.csv");
    int lines = 0;
    for (char ch : csv)
        lines += ch == '\n';
    EXPECT_EQ(lines, kEventTypeCount);
    // Three sends of 24 bytes make 72; the send to a single player is counted as well.
    EXPECT_NE(csv.find("_CKVEVT_TIMER_DATE_;72;3\n"), std::string::npos);
    EXPECT_NE(csv.find("Uknown event 208;0;0\n"), std::string::npos);
    EXPECT_EQ(csv.find("APPMSG_CHATSTRING;0;0\n"), 0u);

    // With the file gone, another send past the mark would show at once if it were written a
    // second time.
    std::remove("traffic.csv");
    session.SendEventToNetwork(&form);
    EXPECT_TRUE(qvtest::ReadFile("traffic.csv").empty());  // once a run
    DirectPlaySession = nullptr;
}

// A peer's NaN or infinity reaches no handler: each reads as 0; finite values, -0 and the
// smallest ones are read as sent.
TEST(NetworkEvent, NonFiniteFloatsReadAsZero)
{
    const struct {
        uint32_t bits;
        float read;
    } cases[] = {
        {0x7FC00000u, 0.0f}, {0xFFC00001u, 0.0f}, {0x7F800000u, 0.0f}, {0xFF800000u, 0.0f},
        {0x3F800000u, 1.0f}, {0x80000000u, -0.0f}, {0x00000001u, 1.401298464e-45f}, {0x7F7FFFFFu, 3.402823466e38f},
    };
    for (const auto& c : cases) {
        CKVEvent30 event(197, CObjectId(2, 9));
        // The raw bits are stored, so the value reaches GetF32 just as a peer could have sent it.
        event.SetU32(14, c.bits);
        EXPECT_EQ(event.GetF32(14), c.read) << std::hex << c.bits;
        // 0 and -0 compare equal, so the sign needs its own check: 0x80000000 must stay negative,
        // while negative infinity must read as positive 0.
        EXPECT_EQ(std::signbit(event.GetF32(14)), std::signbit(c.read)) << std::hex << c.bits;
    }
}
