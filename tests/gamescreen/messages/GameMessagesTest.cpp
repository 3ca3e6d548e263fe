// The game messages: the type table and config.kv, posting by display mode, the texts of a post,
// the pop-ups' pauses, the question box's answer, the setup box and the history log.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/TextDB.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/Scheduler.h"
#include "frontend/UserConfig.h"
#include "gamescreen/GameMessages.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/messages/HistoryLog.h"
#include "gamescreen/messages/MessagePopups.h"
#include "gamescreen/messages/MessageRows.h"
#include "gamescreen/messages/MessageSetupBox.h"
#include "gamescreen/messages/QuestionBox.h"
#include "net/DirectPlaySession.h"
#include "net/NetworkInterface.h"
#include "scenario/GameSession.h"
#include "ui/ButtonGroup.h"
#include "support/TempDir.h"
#include "ui/UiFixture.h"
#include "ui/WindowBase.h"
#include "ui/WindowManager.h"

namespace {

// Copies the text to the heap and hands the raw pointer to TextDB.Set. Nothing here deletes it, so
// the pointer is left with the database. Because of the copy a caller may pass a temporary, as
// FormsOfAddressByVictoryPoints does with the c_str() of a string that dies at the end of the
// statement.
void SetMessageText(const char* tag, const char* text)
{
    const size_t n = std::strlen(text);
    char* copy = new char[n + 1];
    // The n + 1 bytes include the terminator. For "" that is one byte, which stores a key whose
    // text is empty; the tests tell that apart from a key that was never set.
    std::memcpy(copy, text, n + 1);
    TextDB.Set(tag, copy);
}

// Walks the window manager's child list and counts by dynamic_cast, so classes derived from
// CMessagePopup count too and windows of other classes are passed over.
int32_t CountPopups()
{
    int32_t n = 0;
    for (auto* node = WindowManager->windows.children.head; node; node = node->next)
        if (dynamic_cast<CMessagePopup*>(node->value))
            ++n;
    return n;
}

// Starts from the head at each call and returns null when no pop-up is left. A loop that deletes
// the result and asks again therefore holds no list node across the delete, but it ends only
// because a deleted pop-up leaves the list.
CMessagePopup* FirstPopup()
{
    for (auto* node = WindowManager->windows.children.head; node; node = node->next)
        if (auto* popup = dynamic_cast<CMessagePopup*>(node->value))
            return popup;
    return nullptr;
}

// Builds the globals that the message code works on: a window manager, country 5 as the local
// player, a started session and an empty history log. HumanCountry and GameSession are plain
// pointers to objects this fixture owns, so they must be cleared before those objects go.
class GameMessagesTest : public qvtest::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The database is global. A text left by another test would stand in for a missing key,
        // and PopupTexts relies on parts 5 and 6 being missing.
        TextDB.Clear();
        CascadePosition = CPoint{300, 100};  // pop-ups open where the cascade stands
        // The display modes are global as well and many tests change them, so they are reset both
        // here and in TearDown.
        CGameMessageDisplay::ResetToDefaults();
        WindowManager = new CWindowManager();
        // The number 5 matters: the posts that name a country by number and the pop-ups built
        // directly all use 5 to reach this player.
        human = std::make_unique<CHumanCountry>(5);
        HumanCountry = human.get();
        session.gameStarted = 1;
        GameSession = &session;
        HistoryLog = new CHistoryLog();
    }
    void TearDown() override
    {
        // Goes first because closing a pop-up gives back the pause it took on the country, so the
        // country must still be alive at this point.
        delete WindowManager;  // deletes the pop-ups it holds
        WindowManager = nullptr;
        delete HistoryLog;
        HistoryLog = nullptr;
        GameSession = nullptr;
        HumanCountry = nullptr;
        human.reset();
        // Drops events a test left queued, such as the question box's answer, so that the next
        // test finds the queue empty.
        Scheduler.DeleteAll();
        TextDB.Clear();
        CGameMessageDisplay::ResetToDefaults();
        CascadePosition = CPoint{300, 100};
        UiTest::TearDown();
    }
    // Returns the history texts from oldest to newest without their date. The cut is after the
    // first " : ", three characters long, so "0:00 January 2, 1936 : log B C" gives "log B C"; the
    // colon in "0:00" has no spaces around it and does not match. A text without the separator is
    // returned whole.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (auto* n = HistoryLog->head; n; n = n->next) {
            const std::string text = n->value->text;
            const size_t colon = text.find(" : ");
            lines.push_back(colon == std::string::npos ? text : text.substr(colon + 3));
        }
        return lines;
    }
    std::unique_ptr<CHumanCountry> human;
    CGameSession session;
};

TEST(GameMessageTable, CountsAndTheSettingsFileDefaults)
{
    CGameMessageDisplay::ResetToDefaults();
    int32_t modes[5] = {}, kinds[5] = {};
    for (int32_t t = 0; t < kGameMessageTypeCount; ++t) {
        const CGameMessageType* row = CGameMessageDisplay::GetType(t);
        ASSERT_EQ(row->index, uint32_t(t));
        ++modes[row->GetMode()];
        // Stops the test before the kind is used as an index, since a kind of 5 or more would
        // write past the array.
        ASSERT_LT(row->window_kind, 5u);
        ++kinds[row->window_kind];
        EXPECT_LE(row->category, 8u);
    }
    // The four modes must add up to the whole table: 157 + 55 + 32 + 7 = 251. Changing one type's
    // default moves one unit from one count to another.
    EXPECT_EQ(modes[kModeBox], 157);
    EXPECT_EQ(modes[kModeLog], 55);
    EXPECT_EQ(modes[kModeOff], 32);
    EXPECT_EQ(modes[kModePause], 7);
    // These also add up to 251 (86 + 133 + 24 + 8), so no type has window kind 3.
    EXPECT_EQ(kinds[0], 86);
    EXPECT_EQ(kinds[1], 133);
    EXPECT_EQ(kinds[2], 24);
    EXPECT_EQ(kinds[4], 8);
    EXPECT_STREQ(CGameMessageDisplay::GetType(18)->key, "DECLWAR");
    // The valid types run from 0 to 250; -1 and 251 are the nearest values outside and must give
    // null rather than a neighbouring row.
    EXPECT_EQ(CGameMessageDisplay::GetType(-1), nullptr);
    EXPECT_EQ(CGameMessageDisplay::GetType(251), nullptr);
    EXPECT_TRUE(CGameMessageDisplay::IsProposalShownInBox(19));
    EXPECT_FALSE(CGameMessageDisplay::IsProposalShownInBox(18));  // not a proposal
}

class SettingsFileTest : public qvtest::TempDirTest {};

TEST_F(SettingsFileTest, AFreshFileHoldsTheDefaultsAndAReadFileSetsTheFlags)
{
    // A fresh file takes its flags from the table, so a mode changed by an earlier test would
    // otherwise be written as a default.
    CGameMessageDisplay::ResetToDefaults();
    {
        CUserConfig config;
        config.Load();  // no file: the defaults are written
    }
    const std::string bytes = qvtest::ReadFile("config.kv");
    // The flags lie in three runs of 251 bytes, one byte per type: display from 16, box from 16 +
    // 251 = 267, pause from 267 + 251 = 518. Adding a message type shifts the later runs and
    // changes this size.
    ASSERT_EQ(bytes.size(), 1060u);
    struct Case {
        int32_t type;
        int display, box, pause;
    } cases[] = {{18, 1, 1, 1}, {16, 0, 0, 0}, {12, 1, 0, 0}, {8, 1, 1, 0}};
    // The cases cover the four combinations in use: type 18 has all three flags (pause), 16 none
    // (off), 12 display alone (log) and 8 display with box (box).
    for (const Case& c : cases) {
        EXPECT_EQ(bytes[size_t(16 + c.type)], c.display) << c.type;
        EXPECT_EQ(bytes[size_t(267 + c.type)], c.box) << c.type;
        EXPECT_EQ(bytes[size_t(518 + c.type)], c.pause) << c.type;
    }
    // A file's flags replace the table's; any non-zero byte is set; pause without display is off.
    std::string edited = bytes;
    // Type 8 now has display 0, box 1 and pause 1, and must read as off because display decides
    // first. Type 16 gets display 7 with the other two at 0, and must read as a plain log line.
    edited[16 + 8] = 0;
    edited[518 + 8] = 1;
    edited[16 + 16] = 7;
    qvtest::WriteFile("config.kv", edited);
    {
        CUserConfig config;
        config.Load();
    }
    EXPECT_EQ(CGameMessageDisplay::GetType(8)->GetMode(), kModeOff);
    EXPECT_EQ(CGameMessageDisplay::GetType(16)->GetMode(), kModeLog);
    // This fixture has no TearDown of its own to restore the table, so the flags read from the
    // edited file would stay for later tests.
    CGameMessageDisplay::ResetToDefaults();
}

// Posts the same message under each mode and checks the three effects together: history lines,
// pop-ups and the pause.
TEST_F(GameMessagesTest, PostingByDisplayMode)
{
    SetMessageText("TECHFINISHED_LOG", "log %s %s");
    SetMessageText("TECHFINISHED_HEADER", "Head");
    SetMessageText("TECHFINISHED_1", "box %s %s %s");
    // The empty second part ends the pop-up's text, so the parts after it need not be set.
    SetMessageText("TECHFINISHED_2", "");
    SetMessageText("PEACEPROP_LOG", "offer %s");
    struct Case {
        int32_t mode;
        size_t lines;
        int32_t popups;
    } cases[] = {{kModeOff, 0, 0}, {kModeLog, 1, 0}, {kModeBox, 1, 1}, {kModePause, 1, 1}};
    for (const Case& c : cases) {
        // One call is enough, as a round leaves at most one line behind. In the first round the
        // log is empty and the call does nothing.
        HistoryLog->RemoveOldest();
        CGameMessageDisplay::GetType(8)->SetMode(c.mode);
        // Taken before the post and compared after it, so a flag that posting changes for a while
        // and fails to put back would show.
        const uint8_t flags[3] = {CGameMessageDisplay::GetType(8)->Display(), CGameMessageDisplay::GetType(8)->Box(),
                                  CGameMessageDisplay::GetType(8)->Pause()};
        CGameMessages::PostSplit3(8, human.get(), "A", "B", "C");
        // An assertion rather than an expectation, because the next check reads element 0.
        ASSERT_EQ(Lines().size(), c.lines) << c.mode;
        if (c.lines) {
            EXPECT_EQ(Lines()[0], "log B C") << "the Split members leave a1 out of the line";
        }
        EXPECT_EQ(CountPopups(), c.popups) << c.mode;
        // The box flag is set again after the line.
        EXPECT_EQ(CGameMessageDisplay::GetType(8)->Display(), flags[0]);
        EXPECT_EQ(CGameMessageDisplay::GetType(8)->Box(), flags[1]);
        EXPECT_EQ(CGameMessageDisplay::GetType(8)->Pause(), flags[2]);
        if (c.popups) {
            auto* popup = dynamic_cast<CMessageGotoPopup*>(WindowManager->windows.children.head->value);
            ASSERT_NE(popup, nullptr);
            ASSERT_GT(popup->panes[1]->GetCount(), 0);
            // The box gets all three arguments while the line above got two, from the same post.
            EXPECT_STREQ(static_cast<CTextListItem*>(popup->panes[1]->head->value)->full_text, "box A B C");
            EXPECT_EQ(human->IsPaused(), c.mode == kModePause);
            // Closing it takes the window off the list, so the next round counts from zero, and
            // must also end the pause.
            delete popup;
            EXPECT_FALSE(human->IsPaused());
        }
    }
    // A proposal in box mode: the line, no window of this service.
    HistoryLog->RemoveOldest();
    CGameMessages::PostSplit2(19, human.get(), "x", "Ruritania");
    EXPECT_EQ(Lines(), std::vector<std::string>{"offer Ruritania"});
    EXPECT_EQ(CountPopups(), 0);
}

// Posts the same type first without and then with a sink, to show that a message with no screen to
// take it is still recorded.
TEST_F(GameMessagesTest, APostBeforeTheScreenRegistersReachesTheHistoryFileAndAfterThePlayersBox)
{
    SetMessageText("TECHFINISHED_LOG", "log %s %s");
    SetMessageText("TECHFINISHED_HEADER", "Head");
    SetMessageText("TECHFINISHED_1", "box %s %s %s");
    SetMessageText("TECHFINISHED_2", "");
    CGameMessageDisplay::GetType(8)->SetMode(kModeBox);
    detail::ResetLogState();  // the history file opens in this test's folder
    ASSERT_EQ(CGameMessages::sink, &CGameMessageDisplay::Take) << "the screen registers at start-up";
    CGameMessages::sink = nullptr;
    CGameMessages::PostSplit3(8, human.get(), "A", "B", nullptr);
    // Restored before the checks, since the sink is static and later tests post through it.
    CGameMessages::sink = &CGameMessageDisplay::Take;
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(CountPopups(), 0);
    const std::string unshown = qvtest::ReadFile("history.txt");
    // Each argument is followed by "; ", and the null third argument adds nothing, so the record
    // ends after "B; ".
    EXPECT_NE(unshown.find("Game message 8 to country 5, no screen to show it: A; B; \n"), std::string::npos)
        << unshown;

    CGameMessages::PostSplit3(8, human.get(), "A", "B", "C");
    EXPECT_EQ(Lines(), std::vector<std::string>{"log B C"});
    ASSERT_EQ(CountPopups(), 1);
    auto* popup = dynamic_cast<CMessageGotoPopup*>(WindowManager->windows.children.head->value);
    ASSERT_NE(popup, nullptr);
    EXPECT_STREQ(static_cast<CTextListItem*>(popup->panes[1]->head->value)->full_text, "box A B C");
    const std::string shown = qvtest::ReadFile("history.txt");
    ASSERT_GT(shown.size(), unshown.size());
    // The search starts at the length the file had before the second post, so only text appended
    // by that post can match.
    EXPECT_NE(shown.find("log B C\n", unshown.size()), std::string::npos) << shown;
    // The log state is global; resetting it keeps the next test from carrying on with this
    // folder's file.
    detail::ResetLogState();
}

// Type 168 fills its line in the order posted and type 169 swaps the two. With "1", "2", "3" the
// first is left out of both lines, giving "2 then 3" for 168 and "3 then 2" for 169.
TEST_F(GameMessagesTest, TheySankLinesTakeTheirArgumentsReversed)
{
    SetMessageText("THEYSLCOM_LOG", "%s then %s");
    SetMessageText("WESLCOM_LOG", "%s then %s");
    CGameMessageDisplay::GetType(169)->SetMode(kModeLog);
    CGameMessageDisplay::GetType(168)->SetMode(kModeLog);
    CGameMessages::PostSplit3WithTarget(169, 5, "1", "2", "3", CObjectId(kKindProvince, 3));
    CGameMessages::PostSplit3WithTarget(168, 5, "1", "2", "3", CObjectId(kKindProvince, 3));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"3 then 2", "2 then 3"}));
    // The head is the oldest entry, here the one from type 169. The object id given to the post
    // ends up as the entry's province.
    EXPECT_EQ(HistoryLog->head->value->province, 3);
}

// In box mode FormatText joins the header and the numbered parts with semicolons.
TEST_F(GameMessagesTest, PopupTexts)
{
    char out[2048];
    CGameMessageDisplay::GetType(8)->SetMode(kModeBox);
    SetMessageText("TECHFINISHED_HEADER", "H");
    SetMessageText("TECHFINISHED_1", "");
    SetMessageText("TECHFINISHED_2", "two");
    SetMessageText("TECHFINISHED_3", "");
    SetMessageText("TECHFINISHED_4", "four");
    ASSERT_TRUE(CGameMessageDisplay::FormatText(8, out, sizeof out));
    // An empty first part keeps its place, hence the two semicolons in a row. From the second part
    // on an empty one ends the text: part 3 is empty, so "four" is not reached.
    EXPECT_STREQ(out, "H;;two");
    // A missing key is the database's marker, which is not empty: the parts go on.
    SetMessageText("TECHFINISHED_3", "three");
    // With part 3 filled, the text runs on through 4, and the unset parts 5 and 6 each add the
    // marker. It stops after part 6 even though no empty part was met.
    ASSERT_TRUE(CGameMessageDisplay::FormatText(8, out, sizeof out));
    EXPECT_STREQ(out,
                 "H;;two;three;four;UNKNOWN STRING WANTED\n;UNKNOWN STRING WANTED\n");
    CGameMessageDisplay::GetType(8)->SetMode(kModeOff);
    EXPECT_FALSE(CGameMessageDisplay::FormatText(8, out, sizeof out));
}

TEST_F(GameMessagesTest, FormsOfAddressByVictoryPoints)
{
    // Each form contains "%t" itself, which shows whether inserted text is expanded a second time.
    for (int i = 1; i <= 6; ++i) {
        const std::string tag = "MESS_MASTERCALL" + std::to_string(i);
        SetMessageText(tag.c_str(), ("call" + std::to_string(i) + " %t").c_str());
    }
    // The cases fit one form per 100 points, held between the first and the sixth: 99.9 gives form
    // 1, 100 gives 2, 499.5 gives 5, 500 gives 6 and -20 stays at 1.
    struct Case {
        float points;
        const char* want;
    } cases[] = {{99.9f, "call1 %t, call1 %t!"},
                 {100.0f, "call2 %t, call2 %t!"},
                 {499.5f, "call5 %t, call5 %t!"},
                 {500.0f, "call6 %t, call6 %t!"},
                 {-20.0f, "call1 %t, call1 %t!"}};
    for (const Case& c : cases) {
        human->victory_points = c.points;
        char text[64] = "%t, %t!";
        ExpandMasterCall(text, sizeof text);
        // Both marks are replaced, and the "%t" brought in by the form stays as it is. Expanding
        // that one again would never end.
        EXPECT_STREQ(text, c.want) << c.points;
    }
    HumanCountry = nullptr;  // no local player: 0 points
    char text[64] = "%t";
    ExpandMasterCall(text, sizeof text);
    EXPECT_STREQ(text, "call1 %t");
    HumanCountry = human.get();
    // A long text is cut at the buffer, never written past it.
    char small[8] = "ab%tcd";
    // The full result "abcall1 %tcd" has 12 characters. The buffer holds 8 bytes, so 7 characters
    // and the terminator remain.
    ExpandMasterCall(small, sizeof small);
    EXPECT_STREQ(small, "abcall1");
}

TEST_F(GameMessagesTest, AModTextsFormatPrintsLiterally)
{
    SetMessageText("REVOLT_LOG", "%n%s%s%d");
    CGameMessageDisplay::GetType(154)->SetMode(kModeLog);
    CGameMessages::PostSplit2WithIdTarget(154, human.get(), "a", "b", kNullId);
    ASSERT_EQ(Lines().size(), 1u);
    // The line is given "b" alone, which fills the first "%s". The second "%s" has no argument
    // left and stays, as do "%n" and "%d". With a printf function "%n" would write through a
    // pointer, so these texts must not be used as its format.
    EXPECT_EQ(Lines()[0], "%nb%s%d");
}

// The pause is a count, not a flag, and each window has to give back exactly what it took.
TEST_F(GameMessagesTest, PopupsReleaseOnlyTheirOwnPause)
{
    CGameMessageDisplay::GetType(18)->SetMode(kModePause);
    auto* first = new CMessageGotoPopup(5, 18);
    auto* second = new CMessageGotoPopup(5, 18);
    auto* quiet = new CMessageOkPopup(5, 6);  // a box type
    EXPECT_EQ(human->pauseCount.load(), 2);
    delete first;
    delete quiet;
    // One pausing pop-up is still open. Had the quiet one released a pause it never took, the
    // count would already be 0 here.
    EXPECT_TRUE(human->IsPaused());
    delete second;
    EXPECT_FALSE(human->IsPaused());

    // A network game never pauses.
    CDirectPlaySession net;
    net.playerCount = 2;
    // The session object is local to this test, so both globals have to be put back before it goes
    // out of scope.
    CNetworkInterface* savedInterface = NetworkInterface;
    NetworkInterface = reinterpret_cast<CNetworkInterface*>(&net);  // only tested for null
    DirectPlaySession = &net;
    delete new CMessageGotoPopup(5, 18);
    auto* question = new CQuestionBox("QUIT", 0);
    EXPECT_FALSE(human->IsPaused());
    delete question;
    DirectPlaySession = nullptr;
    NetworkInterface = savedInterface;
    // Zero also shows that closing windows in a network game did not release a pause they had not
    // taken, which would leave a negative count.
    EXPECT_EQ(human->pauseCount.load(), 0);
}

// The hourly reminder that a domestic policy may change again, posted for a game day: one box while
// it stays open, a line for every posting, alone and as a network game's client (whose boxes do not
// pause). Closed, the next posting opens a box again; another text opens its own.
TEST_F(GameMessagesTest, AnOpenBoxOfTheSameTypeAndTextIsNotOpenedAgain)
{
    // The "%s" at the end takes the posted text: "" leaves the sentence as it is, while " soon"
    // makes a different one.
    SetMessageText("PSALLOWED_LOG", "We may change a domestic policy again%s");
    SetMessageText("PSALLOWED_HEADER", "Domestic policy");
    SetMessageText("PSALLOWED_1", "We may change a domestic policy again%s");
    constexpr int32_t kReminder = 237;
    for (const bool client : {false, true}) {
        SCOPED_TRACE(client ? "a network game's client" : "one machine");
        CDirectPlaySession net;
        net.playerCount = 2;
        CNetworkInterface* savedInterface = NetworkInterface;
        if (client) {
            NetworkInterface = reinterpret_cast<CNetworkInterface*>(&net);  // only tested for null
            DirectPlaySession = &net;
        }
        // The second round starts with the 26 lines of the first, so the log is emptied to let the
        // same counts hold.
        while (HistoryLog->head)
            HistoryLog->RemoveOldest();
        ASSERT_EQ(CGameMessageDisplay::GetType(kReminder)->GetMode(), kModePause);
        // Posts the same text 24 times: a line each time, but a box only for the first.
        for (int hour = 0; hour < 24; ++hour)
            CGameMessages::Post1(kReminder, 5, "");
        EXPECT_EQ(CountPopups(), 1);
        EXPECT_EQ(Lines().size(), 24u);
        EXPECT_EQ(human->IsPaused(), !client);
        CGameMessages::Post1(kReminder, 5, " soon");
        EXPECT_EQ(CountPopups(), 2) << "another text is another box";
        while (CMessagePopup* popup = FirstPopup())
            delete popup;
        EXPECT_FALSE(human->IsPaused());
        CGameMessages::Post1(kReminder, 5, "");
        EXPECT_EQ(CountPopups(), 1) << "closed, the box opens again";
        // 24 hourly lines, one for the other text and one for the post after closing: 24 + 1 + 1 =
        // 26.
        EXPECT_EQ(Lines().size(), 26u);
        // The last post left a box open. It is closed here while the session pointers are still
        // those it was opened under, and the next round gets an empty manager.
        delete WindowManager;
        WindowManager = new CWindowManager();
        DirectPlaySession = nullptr;
        NetworkInterface = savedInterface;
    }
}

TEST_F(GameMessagesTest, QuestionBoxAnswersLocally)
{
    SetMessageText("QUIT_HEADER", "Quit?");
    SetMessageText("QUIT_1", "Really");
    SetMessageText("QUIT_2", "two");
    SetMessageText("QUIT_3", "");
    SetMessageText("QUIT_4", "four");
    SetMessageText("QUIT_BTN1", "Yes");
    SetMessageText("QUIT_BTN2", "No");
    auto* box = new CQuestionBox("QUIT", 0);
    EXPECT_TRUE(human->IsPaused());
    // Part 2 fills this pane with one row. Part 3 is empty, so "four" does not turn up in the next
    // pane.
    EXPECT_EQ(box->panes[2]->GetCount(), 1);
    EXPECT_EQ(box->panes[3]->GetCount(), 0) << "the parts end at the first empty one";
    box->Draw(0);
    // Enter presses the first button; Space presses nothing.
    EXPECT_EQ(box->HandleEvent(Input(_CKVEVT_KEYUP_, 0, 0, 32).get()), 0);
    // An answer is an event in the queue, so an empty queue proves that Space gave none.
    EXPECT_TRUE(Scheduler.IsQueueEmpty());
    EXPECT_EQ(box->HandleEvent(Input(_CKVEVT_KEYUP_, 0, 0, 13).get()), 1);
    // The box is gone before the event is looked at: the queued answer must not depend on the
    // window that sent it.
    delete box;
    EXPECT_FALSE(human->IsPaused());
    EXPECT_EQ(Scheduler.GetTotalCount(), 1u);
    CKVEvent* e = Scheduler.Peek();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetType(), _CKVEVT_QUESTIONBOX_OK_);
    EXPECT_EQ(e->GetDataSize(), 18);
    // The last field of the event: four bytes from offset 14 reach the size of 18.
    EXPECT_EQ(e->GetU32(14), 0u);
    EXPECT_EQ(e->GetReceiver(), human->GetId());
    EXPECT_EQ(e->network, 0);
    EXPECT_EQ(e->local, 1);
}

TEST_F(GameMessagesTest, SetupBoxAppliesAtOnceAndCancelRestores)
{
    CGameMessageType* tech = CGameMessageDisplay::GetType(8);
    tech->SetMode(kModeBox);
    auto* box = new CMessageSetupBox(8, CPoint{100, 100});
    // ApplySelection writes into the type table at once, without waiting for the box to close, so
    // each choice can be read back directly.
    box->radio_group->Select(kModeOff);
    box->ApplySelection();
    EXPECT_EQ(tech->Display(), 0);
    EXPECT_EQ(tech->Box(), 1) << "off keeps the box flag";
    EXPECT_EQ(tech->Pause(), 0);
    box->radio_group->Select(kModeLog);
    box->ApplySelection();
    EXPECT_EQ(tech->GetMode(), kModeLog);
    EXPECT_EQ(tech->Box(), 0);
    box->Draw(0);
    // CANCEL (Esc) restores the flags of the moment the box opened.
    const int32_t answer = box->HandleEvent(Input(_CKVEVT_KEYUP_, 0, 0, 14).get());
    EXPECT_EQ(answer, 1);
    // The flags return to box mode, not to off, although two choices were applied in between; the
    // saved flags must not follow the selection.
    EXPECT_EQ(tech->GetMode(), kModeBox);
    delete box;
    // A proposal's box has no radio for off.
    auto* proposal = new CMessageSetupBox(19, CPoint{100, 100});
    // The slot stays null while the other three radios exist, so code that walks the radios has to
    // expect a gap at index 0.
    EXPECT_EQ(proposal->radios[0], nullptr);
    EXPECT_EQ(proposal->radio_group->GetButtonCount(), 3);
    delete proposal;
}

TEST_F(GameMessagesTest, HistoryLogPanelAndTrimming)
{
    EXPECT_EQ(HistoryLog->GetLeft(), 256) << "a 1024 by 768 screen leaves the lower left corner free";
    // The panel spans 1024 - 256 = 768 pixels and its list 728, which leaves 40 beside the rows.
    EXPECT_EQ(HistoryLog->list->GetWidth(), 1024 - 296);
    const int32_t top = HistoryLog->GetTop();
    // The next two checks each miss the panel by one pixel, x 255 being left of it and top - 1
    // above it.
    EXPECT_TRUE(HistoryLog->HitTest(300, top));
    EXPECT_FALSE(HistoryLog->HitTest(255, 767));
    EXPECT_FALSE(HistoryLog->HitTest(300, top - 1));
    for (int32_t i = 0; i < 101; ++i)
        HistoryLog->AddEntry(new CHistoryLogEntry(("line " + std::to_string(i)).c_str()), -1);
    // AddEntry removes nothing by itself: all 101 entries stay until RemoveOldest is called.
    EXPECT_EQ(HistoryLog->GetCount(), 101);
    EXPECT_EQ(HistoryLog->list->GetCount(), 101);
    HistoryLog->RemoveOldest();
    EXPECT_EQ(HistoryLog->GetCount(), 100);
    EXPECT_EQ(HistoryLog->list->GetCount(), 100);
    EXPECT_STREQ(HistoryLog->head->value->text, "line 1");
    // Entries and rows are two lists that must be trimmed together. A row left behind would point
    // to an entry that is no longer in the log.
    EXPECT_EQ(static_cast<CHistoryLogRow*>(HistoryLog->list->head->value)->entry, HistoryLog->head->value);
    HistoryLog->open = 0;
    EXPECT_FALSE(HistoryLog->HitTest(300, 767)) << "folded, clicks reach the map";
    while (!HistoryLog->IsEmpty())
        HistoryLog->RemoveOldest();
    HistoryLog->RemoveOldest();  // empty: nothing
    EXPECT_EQ(HistoryLog->list->GetCount(), 0);
}

TEST_F(GameMessagesTest, RowsWrapTheirText)
{
    CBitmapFont* font = Font();
    const int32_t width = font->GetTextWidth("aaaa bbbb ") + 21;  // a line as wide as the wrap width is closed
    // The lines carried over by wrapping begin with four spaces, while a line after a newline does
    // not. Two newlines in a row give an empty line, and an empty text gives no line at all.
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"aaaa", {"aaaa"}},
        {"aaaa bbbb cccc", {"aaaa bbbb ", "    cccc"}},
        {"aaaa\n\nbbbb", {"aaaa", "", "bbbb"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        CHistoryLogRow row(font, c.text, nullptr, width, -1);
        std::vector<std::string> got;
        for (auto* n = row.m_lines.head; n; n = n->next)
            got.emplace_back(n->value);
        EXPECT_EQ(got, c.lines) << c.text;
    }
    // A word longer than the buffer is cut, never written past it.
    const std::string longWord(5000, 'x');
    CHistoryLogRow row(font, longWord.c_str(), nullptr, 2000, -1);
    size_t total = 0;
    // Adds up the characters after each line's indent, so the spaces put before carried-over lines
    // do not count. A total of 5000 shows that cutting the word lost and repeated nothing.
    for (auto* n = row.m_lines.head; n; n = n->next) {
        // 2047 characters and the terminator make 2048 bytes, the most one line may take.
        EXPECT_LE(std::strlen(n->value), 2047u);
        total += std::string(n->value).find_first_not_of(' ') == std::string::npos
                     ? 0
                     : std::string(n->value).size() - std::string(n->value).find_first_not_of(' ');
    }
    EXPECT_EQ(total, 5000u);
    // A right click on a row without a type opens nothing but is consumed.
    CHistoryLogRow plain(font, "aaaa", nullptr, 400, -1);
    // Places the row under the point of the click, as the event has to hit it to be handled.
    plain.SetPosition(300, 700);
    Mouse(310, 702, false);
    EXPECT_EQ(plain.HandleEvent(Input(_CKVEVT_MOUSERBUP_, 310, 702).get()), 3);
    EXPECT_EQ(WindowManager->windows.children.GetCount(), 0);
}

}  // namespace
