// The chat: what the intake lets through of chat and pause messages, and what the display shows.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "country/Country.h"
#include "country/CountryTable.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/NetworkEvent.h"
#include "gamescreen/chat/ChatDisplay.h"
#include "gamescreen/chat/ChatEntry.h"
#include "net/DirectPlaySession.h"
#include "ui/TextButton.h"
#include "ui/UiFixture.h"

namespace {

// The message as a peer's bytes: its u16 length, then the block, the text length field replaced.
std::vector<uint8_t> ChatMessageBytes(const CKVEvent& event)
{
    CNetworkEvent sent(event);
    return std::vector<uint8_t>(sent.GetMessage(), sent.GetMessage() + sent.GetMessageSize());
}

bool ChatIntakeTakes(std::vector<uint8_t> message, int32_t slot)
{
    CNetworkEvent form(message.data(), static_cast<uint32_t>(message.size()));
    CKVEvent* made = CreateEventFromNetwork(form, CNetworkSender{false, 3, 40 + uint32_t(slot), slot});
    const bool taken = made != nullptr;
    delete made;
    return taken;
}

TEST(ChatIntakeTest, ChatAndPauseCarryTheSendersOwnSlot)
{
    CKVTextEvent own("hello", 1, 0, 0);
    const std::vector<uint8_t> good = ChatMessageBytes(own);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t slot;
        bool taken;
    };
    std::vector<Case> cases;
    cases.push_back({"the sender's own slot", good, 1, true});
    cases.push_back({"another player's slot", good, 2, false});
    CKVTextEvent far("hello", 40, 0, 0);
    cases.push_back({"a slot out of range", ChatMessageBytes(far), 1, false});
    CKVTextEvent nobody("hello", 1, 40, 0);
    cases.push_back({"a recipient out of range", ChatMessageBytes(nobody), 1, false});
    CKVTextEvent everyone("hello", 1, 0xFFFFFFFFu, 0);
    cases.push_back({"everyone", ChatMessageBytes(everyone), 1, true});
    std::vector<uint8_t> past = good;
    past[2 + 26] = 200;  // the text length past the block
    cases.push_back({"a length past the block", past, 1, false});
    std::vector<uint8_t> noEnd = good;
    noEnd[2 + 26] = 0;
    noEnd[2 + 27] = 0;
    cases.push_back({"no terminator counted", noEnd, 1, false});
    const std::string longText(300, 'x');
    CKVTextEvent tooLong(longText.c_str(), 1, 0, 0);
    cases.push_back({"past 256 characters", ChatMessageBytes(tooLong), 1, false});
    CKVTextEvent negative("news", 0xFFFFFFFFu, 0xFFFFFFFFu, 0);
    cases.push_back({"no sender, from a client", ChatMessageBytes(negative), 1, false});
    for (uint16_t type : {uint16_t(_CKVEVT_PAUSE_), uint16_t(_CKVEVT_UNPAUSE_), uint16_t(_CKVEVT_PAUSEADD_)}) {
        CKVEvent18 pause(type, kSystemReceiverId);
        pause.SetU32(14, 1);
        cases.push_back({"a pause of its own", ChatMessageBytes(pause), 1, true});
        cases.push_back({"a pause naming another", ChatMessageBytes(pause), 2, false});
    }
    for (const Case& c : cases)
        EXPECT_EQ(ChatIntakeTakes(c.bytes, c.slot), c.taken) << c.what;
    // From the host a line without sender passes: it is shown on every machine.
    std::vector<uint8_t> fromHost = ChatMessageBytes(negative);
    CNetworkEvent form(fromHost.data(), static_cast<uint32_t>(fromHost.size()));
    CKVEvent* made = CreateEventFromNetwork(form, CNetworkSender{true, 0, 1, 0});
    EXPECT_NE(made, nullptr);
    delete made;
}

class ChatDisplayTest : public qvtest::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        session_.isOpen = 1;
        session_.playerCount = 3;
        session_.localSlot = 1;
        session_.players[0].name = "Anna";
        session_.players[2].name = "Carl";
        DirectPlaySession = &session_;
    }
    void TearDown() override
    {
        DirectPlaySession = nullptr;
        g_chatChannel = 0;
        UiTest::TearDown();
    }
    CDirectPlaySession session_;
};

TEST_F(ChatDisplayTest, ShowsWhatIsForThisPlayerForEighteenSeconds)
{
    CChatDisplay display;
    CKVTextEvent forUs("hi there", 0, 1, 2);
    CKVTextEvent forCarl("not for us", 0, 2, 0);
    CKVTextEvent everyone("to all", 2, 0xFFFFFFFFu, 0);
    CKVTextEvent news("the host speaks", 0xFFFFFFFFu, 0, 0);
    for (CKVEvent* e : std::initializer_list<CKVEvent*>{&forUs, &forCarl, &everyone, &news})
        EXPECT_EQ(display.HandleEvent(e), 0);
    std::vector<std::string> lines;
    for (auto* n = display.m_lines.head; n; n = n->next)
        lines.push_back(n->value->text);
    // The channel's name follows the writer's: "TCHAT_ALLIES" is the key's own text without a file.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("Anna (", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("):hi there"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1].rfind("Carl (", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], "the host speaks");
    // 18 units of 70 raw ticks later the animation tick takes them away.
    Now(18 * 70 - 1);
    CKVEvent18 tick(_CKVEVT_TICK_ANIMATIONS_, kSystemReceiverId);
    display.HandleEvent(&tick);
    EXPECT_EQ(display.m_lines.count, 3);
    Now(18 * 70 + 1);
    display.HandleEvent(&tick);
    EXPECT_EQ(display.m_lines.count, 0);
}

TEST_F(ChatDisplayTest, ChannelButtonsChooseTheRecipients)
{
    CChatEntry entry(264, 728);
    ASSERT_NE(entry.m_allButton, nullptr);
    // Players without a country get no button and hear nothing.
    EXPECT_EQ(entry.m_playerButtons[0], nullptr);
    session_.players[0].country = 2;
    session_.players[1].country = 3;
    session_.players[0].chatRecipient = 1;
    CChatEntry second(264, 728);
    EXPECT_EQ(second.m_playerButtons[0], nullptr) << "country 2 is not in the table";
    EXPECT_EQ(session_.players[0].chatRecipient, 0);
    // Escape closes the entry.
    CKVEvent18 escape(_CKVEVT_KEYUP_, kSystemReceiverId);
    escape.SetU32(14, 14);
    EXPECT_EQ(second.HandleEvent(&escape), 1);
    EXPECT_STREQ(ChatChannelName(7), "");
}

// The entry opens on "(all)": every other player with a country is chosen, so that the first line
// reaches them without a click; the player's own button stays off.
TEST_F(ChatDisplayTest, TheEntryOpensWithEveryPlayerChosenForAll)
{
    std::vector<std::unique_ptr<CCountry>> countries;
    for (uint32_t id : {2u, 3u, 4u}) {
        countries.push_back(std::make_unique<CCountry>(id));
        CountryTable[id] = countries.back().get();
    }
    session_.players[0].country = 2;
    session_.players[1].country = 3;
    session_.players[2].country = 4;
    ASSERT_EQ(g_chatChannel, 0u);
    {
        CChatEntry entry(264, 728);
        for (int32_t slot : {0, 2}) {
            EXPECT_EQ(session_.players[slot].chatRecipient, 1) << slot;
            ASSERT_NE(entry.m_playerButtons[slot], nullptr);
            EXPECT_TRUE(entry.m_playerButtons[slot]->IsDown()) << slot;
        }
        EXPECT_EQ(session_.players[1].chatRecipient, 0);
    }
    // A choice of the player's own is kept when the entry opens again.
    g_chatChannel = 4;
    session_.players[2].chatRecipient = 0;
    {
        CChatEntry entry(264, 728);
        EXPECT_EQ(session_.players[0].chatRecipient, 1);
        EXPECT_EQ(session_.players[2].chatRecipient, 0);
        EXPECT_FALSE(entry.m_playerButtons[2]->IsDown());
    }
    for (uint32_t id : {2u, 3u, 4u})
        CountryTable[id] = nullptr;
}

}  // namespace
