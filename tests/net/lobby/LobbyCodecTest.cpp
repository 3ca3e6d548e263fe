// The lobby's bytes: frames, big-endian words, call headers and texts, and the malformed ones.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/lobby/GameProvider.h"
#include "net/lobby/LobbyFraming.h"
#include "net/lobby/LobbyIdentity.h"
#include "net/lobby/LobbyMessages.h"

using namespace lobby;

namespace {
// Built from the string's size and not from a terminator, so the NULs inside the test frames are
// kept.
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

/** Counts the calls that reached it. */
class RecordingClient final : public CLobbyClientCalls {
public:
    using CLobbyClientCalls::CLobbyClientCalls;
    // Raised by one in each override, so a comparison before and after a dispatch shows whether a
    // call got through, whichever one it was.
    int calls = 0;
    // Set by the announcement and the chat line; the other calls leave the earlier text standing.
    std::string lastText;
    void OnStatus(uint32_t, uint32_t) override { ++calls; }
    void OnAssignIdentity(uint32_t) override { ++calls; }
    // Of the four texts the second is kept, which is "g" in the announcement built further down.
    void OnGameAnnounced(uint32_t, uint32_t, const char*, const char* name, const char*, uint32_t, const char*) override
    {
        ++calls;
        lastText = name;
    }
    void OnGameClosed(uint32_t) override { ++calls; }
    void OnPlayerJoined(uint32_t, uint32_t) override { ++calls; }
    void OnPlayerLeft(uint32_t) override { ++calls; }
    void OnUserLeft(uint32_t) override { ++calls; }
    void OnUserJoined(const char*, const char*, uint32_t) override { ++calls; }
    void OnGameEvent(uint32_t, uint32_t) override { ++calls; }
    void OnChatLine(const char* line) override
    {
        ++calls;
        lastText = line;
    }
};
}  // namespace

TEST(LobbyCodecTest, WordsFramesAndTextsHaveTheirBytes)
{
    uint8_t b[4];
    // 258 is 1 * 256 + 2, hence the bytes 0, 0, 1, 2.
    WriteBigEndian32(b, 258);
    EXPECT_EQ(std::vector<uint8_t>(b, b + 4), (std::vector<uint8_t>{0, 0, 1, 2}));
    // The top bit is set: 0x80000001 must come back as 2147483649 and not as a negative number.
    const uint8_t high[4] = {0x80, 0, 0, 1};
    EXPECT_EQ(ReadBigEndian32(high), 2147483649u);

    MemoryStream out;
    std::vector<uint8_t> payload(27, 'a');
    // The result counts the payload alone, while 30 bytes go out: the two digits of "27", a NUL
    // and the 27 bytes.
    EXPECT_EQ(SendFrame(out, payload.data(), 27), 27);
    ASSERT_EQ(out.output.size(), 30u);
    EXPECT_EQ(out.output[0], '2');
    EXPECT_EQ(out.output[1], '7');
    EXPECT_EQ(out.output[2], 0);

    // Two texts "" and "x" in a message body.
    auto m = MessageBuilder({1, 2}, {3, 4}, kMsgChat).Text("").Text("x").Finish();
    // The body starts behind the 24 header bytes. A text is a big-endian length that counts the
    // NUL, then the characters and the NUL, so "" still takes five bytes: 0, 0, 0, 1, 0.
    EXPECT_EQ(std::vector<uint8_t>(m.begin() + 24, m.end()),
              (std::vector<uint8_t>{0, 0, 0, 1, 0, 0, 0, 0, 2, 'x', 0}));
    auto login = MessageBuilder({kUserSite, 7}, {kUserSite, 7}, kMsgLogin).Text("abc").Finish();
    // 24 for the header, 4 for the text's length word and 4 for "abc" with its NUL.
    ASSERT_EQ(login.size(), 32u);
    // The header is little-endian: length, caller, target, id.
    EXPECT_EQ((std::vector<uint8_t>(login.begin(), login.begin() + 24)),
              (std::vector<uint8_t>{32, 0, 0, 0, 0x06, 0x0d, 0, 0, 7, 0, 0, 0, 0x06, 0x0d, 0, 0, 7, 0, 0, 0, 12, 0, 0, 0}));
}

TEST(LobbyCodecTest, FrameLengthsAreBounded)
{
    struct Case {
        std::string bytes;
        int max;
        // The payload's length, or -1 for a frame that is refused.
        int expected;
    };
    std::string twentyNineDigits = std::string(27, '0') + "12";  // the NUL comes as the 30th byte
    // 30 digits push the NUL to the 31st byte. The number still reads 12, so this case is refused
    // for the length of its prefix and not for its value.
    std::string thirtyDigits = std::string(28, '0') + "12";
    // Apart from the malformed numbers, refused frames bring a full payload unless the case is
    // about a short one, so a -1 comes from the rule named beside it.
    const Case cases[] = {
        {std::string("0\0", 2), 100, -1},                                      // below 1
        {std::string("1\0x", 3), 100, 1},                                      // the smallest
        {std::string("100\0", 4) + std::string(100, 'y'), 100, 100},          // the largest string
        {std::string("101\0", 4) + std::string(101, 'y'), 100, -1},           // one over
        {std::string("-5\0", 3), 100, -1},                                     // a sign
        {std::string("x\0", 2), 100, -1},                                      // no number
        {std::string("5\0ab", 4), 100, -1},                                    // a short payload
        {"12", 100, -1},                                                       // no NUL before the end
        {twentyNineDigits + std::string(1, '\0') + std::string(12, 'z'), 100, 12},
        {thirtyDigits + std::string(1, '\0') + std::string(12, 'z'), 100, -1},
        {std::string("10001\0", 6) + std::string(10001, 'q'), kMaxMessageLength, -1},
    };
    for (const Case& c : cases) {
        // A new stream for each case, so that bytes a refused frame left unread can't be taken for
        // the next one.
        MemoryStream in(Bytes(c.bytes));
        std::vector<uint8_t> payload;
        EXPECT_EQ(ReceiveFrame(in, payload, c.max), c.expected) << c.bytes.substr(0, 8);
    }
    // A framed string must end in its NUL and hold no other.
    std::string text;
    MemoryStream good(Bytes(std::string("4\0abc\0", 6)));
    // The result counts the NUL, the text doesn't: 4 against the three characters of "abc".
    EXPECT_EQ(ReceiveString(good, text, 100), 4);
    EXPECT_EQ(text, "abc");
    // The payload has the 3 bytes it promised, but the last is 'c' and not a NUL.
    MemoryStream unended(Bytes(std::string("3\0abc", 5)));
    EXPECT_EQ(ReceiveString(unended, text, 100), -1);
    // The last byte is a NUL as it should be; the one after 'a' is what makes this fail.
    MemoryStream inner(Bytes(std::string("4\0a\0c\0", 6)));
    EXPECT_EQ(ReceiveString(inner, text, 100), -1);
}

TEST(LobbyCodecTest, MalformedCallsCallNothing)
{
    CKNRegistry registry;
    registry.Init({});
    RecordingClient client(registry);
    // The messages below name kConnectionId as their target, so the client has to stand in the
    // registry under it to be found.
    client.Register(kConnectionId.site, kConnectionId.serial);
    auto good = MessageBuilder(kConnectionId, kConnectionId, kMsgChatLine).Text("hello").Finish();
    // The untouched message must work first: only then does a failure below come from the byte
    // that was changed.
    ASSERT_EQ(DispatchMessage(registry, good.data(), good.size()), Dispatched::kCalled);
    EXPECT_EQ(client.lastText, "hello");

    // Takes the message by value, so `good` stays whole for the next case. The offsets follow the
    // header: 0 length, 4 caller, 12 target site, 16 target serial, 20 id, then 24 the text's
    // length and 28 its first character.
    auto with = [](std::vector<uint8_t> m, size_t at, uint8_t value) {
        m[at] = value;
        return m;
    };
    auto announced = MessageBuilder(kConnectionId, kConnectionId, kMsgGameAnnounced)
                         .Word(1000).Word(1000).Text("1.2.3.4").Text("g").Text("N:v P:").Word(2).Text("e").Finish();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        Dispatched why;
    };
    // 23 bytes, one less than the header.
    std::vector<uint8_t> shortOne(good.begin(), good.begin() + 23);
    std::vector<uint8_t> cut(good.begin(), good.end() - 1);
    // The length word is made to agree with the cut message, 33 instead of 34, so it passes the
    // length check and fails in the text. One byte is enough because the word is little-endian and
    // the size is below 256.
    cut[0] = uint8_t(cut.size());
    const Case cases[] = {
        {"shorter than a header", shortOne, Dispatched::kShort},
        {"id 24", with(good, 20, 24), Dispatched::kBadId},
        {"id 8", with(good, 20, 8), Dispatched::kBadId},
        {"id 9", with(good, 20, 9), Dispatched::kBadId},
        {"an unknown target", with(good, 16, 99), Dispatched::kNoTarget},
        {"a request to a client object", with(good, 20, kMsgChat), Dispatched::kWrongClass},
        {"a length word unlike the frame's", with(good, 0, 99), Dispatched::kBadLength},
        {"a text past the end", cut, Dispatched::kBadArguments},
        {"a text whose length is 0", with(with(good, 27, 0), 0, uint8_t(good.size())), Dispatched::kBadArguments},
        {"a text without its NUL at its end", with(good, good.size() - 1, 'x'), Dispatched::kBadArguments},
        {"a text with a NUL inside", with(good, 29, 0), Dispatched::kBadArguments},
        {"a huge text length", with(good, 24, 0x7f), Dispatched::kBadArguments},
        {"the announcement's last text cut", std::vector<uint8_t>(announced.begin(), announced.end() - 2),
         Dispatched::kBadLength},
    };
    for (const Case& c : cases) {
        int before = client.calls;
        EXPECT_EQ(DispatchMessage(registry, c.bytes.data(), c.bytes.size()), c.why) << c.what;
        EXPECT_EQ(client.calls, before) << c.what;
    }
    // The same announcement uncut is accepted, so its case above failed for the two missing bytes
    // and not for its contents.
    EXPECT_EQ(DispatchMessage(registry, announced.data(), announced.size()), Dispatched::kCalled);
    EXPECT_EQ(client.lastText, "g");
}

TEST(LobbyCodecTest, AChannelListStopsAtItsCaps)
{
    // The count says 2^31 - 1; the peer sends far more names than the cap and the reader stops there.
    std::vector<uint8_t> answer = {0, 0, 0, 0, 0x7f, 0xff, 0xff, 0xff};
    // Five names more than the cap are really there, so the stream running out can't be what ends
    // the list.
    for (uint32_t i = 0; i < kMaxChannels + 5; ++i) {
        std::string name = "c" + std::to_string(i);
        // The frame's number counts the name's NUL: "c0" goes out as "3", NUL, "c0", NUL.
        std::string frame = std::to_string(name.size() + 1) + std::string(1, '\0') + name + std::string(1, '\0');
        answer.insert(answer.end(), frame.begin(), frame.end());
    }
    MemoryStream in(answer);
    std::vector<std::string> names;
    EXPECT_EQ(ReadChannelList(in, names), 0);
    EXPECT_EQ(names.size(), kMaxChannels);
    // Long names stop at the byte cap first.
    std::vector<uint8_t> big = {0, 0, 0, 0, 0, 0, 0x03, 0xe8};
    std::string name(99, 'n');
    std::string frame = "100" + std::string(1, '\0') + name + std::string(1, '\0');
    for (int i = 0; i < 1000; ++i)
        big.insert(big.end(), frame.begin(), frame.end());
    MemoryStream bigIn(big);
    names.clear();
    EXPECT_EQ(ReadChannelList(bigIn, names), 0);
    // A name is charged with its 99 letters and its NUL, 100 bytes; the "100" and the NUL in front
    // of it aren't part of this sum.
    EXPECT_EQ(names.size(), kMaxChannelListBytes / 100);
    // A zero or negative count reads nothing; a cut name fails with what came before kept.
    MemoryStream none(std::vector<uint8_t>{0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff});
    names.clear();
    EXPECT_EQ(ReadChannelList(none, names), 0);
    EXPECT_TRUE(names.empty());
    // Two names are promised. "2", NUL, "a", NUL is whole; the next frame promises 5 bytes and has
    // one, so the result is 1 and "a" stays.
    MemoryStream cutIn(std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 2, '2', 0, 'a', 0, '5', 0, 'b'});
    EXPECT_EQ(ReadChannelList(cutIn, names), 1);
    EXPECT_EQ(names, std::vector<std::string>{"a"});
}

TEST(LobbyIdentityTest, BucketsCounterAndRemoval)
{
    // Both identities fall into bucket 16, so the lookups below work only if site and serial are
    // compared within the bucket.
    EXPECT_EQ(CKNRegistry::Bucket({1, 65536}), 16u);
    EXPECT_EQ(CKNRegistry::Bucket({2, 0}), 16u);
    CKNRegistry registry;
    registry.Init({7, 0});
    CKNIdentity a(registry), b(registry), later(registry);
    a.SetId(1, 65536);
    b.SetId(2, 0);
    EXPECT_EQ(registry.Find({1, 65536}), &a);
    EXPECT_EQ(registry.Find({2, 0}), &b);
    // The later of two equal identities is found first; leaving removes its own node only.
    later.SetId(1, 65536);
    EXPECT_EQ(registry.Find({1, 65536}), &later);
    EXPECT_TRUE(a.Unregister());
    EXPECT_EQ(registry.Find({1, 65536}), &later);
    // Its node went with the first call, so the second finds nothing to remove and says so.
    EXPECT_FALSE(a.Unregister());
    // A new identity leaves the old one first; the own counter never repeats a seen serial.
    b.SetId(7, 500);
    EXPECT_EQ(registry.Find({2, 0}), nullptr);
    // The registry's own site is 7, and b has just taken serial 500 there, so the counter goes on
    // from 501.
    EXPECT_EQ(registry.Allocate(), (KNId{7, 501}));
    // `later` and b under its new identity; a is out, and Allocate hands out a number without
    // registering anything.
    EXPECT_EQ(registry.Count(), 2u);
    CKNIdentity fresh(registry);
    fresh.AssignNewId();
    // 501 was used up by the Allocate above, although no object carries it.
    EXPECT_EQ(fresh.Id(), (KNId{7, 502}));
}
