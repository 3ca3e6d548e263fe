// The console: its history and recall, the line reader, the always-there commands and the cheats
// as golden transcripts, the switch block's reset and the statistics report.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ai/AICountry.h"
#include "ai/AIKing.h"
#include "ai/AIPlan.h"
#include "ai/king/UnitTask.h"
#include "core/CheatSwitches.h"
#include "core/ObjectRegistry.h"
#include "database/UnitDatabase.h"
#include "map/Province.h"
#include "map/ProvinceGraph.h"
#include "support/TestProvinces.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/espionage/Espionage.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/Scheduler.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/console/Console.h"
#include "net/DirectPlaySession.h"
#include "net/NetworkInterface.h"
#include "scenario/GameSession.h"
#include "support/TempDir.h"
#include "ui/InputState.h"
#include "units/Unit.h"

namespace {

// Drives a CConsole by key events and checks the lines it prints, the events it sends and the
// globals it changes. ConsoleTest puts one local human country in slot 7; its Run method types a
// line, presses Enter and returns the output, which the tests compare with expected transcripts.
// ConsoleWorldTest adds six provinces, a second country and an observer that copies routed events
// into RoutedEvents. Much of this state is global (country table, cheat switches, session,
// scheduler), so the fixtures set it up before a test and clear it afterwards.
constexpr uint32_t kConsolePlayer = 7;

class ConsoleTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ResetCheatSwitches();
        cheatsInMultiplayer = 0;
        human_ = std::make_unique<CHumanCountry>(kConsolePlayer);
        std::snprintf(human_->tag, sizeof human_->tag, "U07");
        CountryTable[kConsolePlayer] = human_.get();
        CountryControllerKind[kConsolePlayer] = kControllerLocalHuman;
        console_ = std::make_unique<CConsole>();
    }
    void TearDown() override
    {
        console_.reset();
        // The table holds a raw pointer, so the slot is cleared before human_ frees the country.
        CountryTable[kConsolePlayer] = nullptr;
        CountryControllerKind[kConsolePlayer] = kControllerComputer;
        human_.reset();
        DirectPlaySession = nullptr;
        NetworkInterface = nullptr;
        Scheduler.DeleteAll();
        ResetCheatSwitches();
        cheatsInMultiplayer = 0;
        // ResetCheatSwitches leaves cheatShowId as it is, so a test that turned it on would pass
        // it to the next one without this line.
        cheatShowId = cheatShowXY = 0;
        TempDirTest::TearDown();
    }
    /** Types the line and Enter; the lines printed for it, oldest first. */
    std::vector<std::string> Run(const char* line)
    {
        // The output is found by the growth of m_lineCount. This works only while the history is
        // below its 200 lines: once it is full the count stands still and Run would return
        // nothing.
        const int32_t before = console_->m_lineCount;
        console_->SetInput(line);
        console_->m_open = 1;
        Key(13);
        std::vector<std::string> printed;
        const int32_t added = console_->m_lineCount - before;
        // GetLine(0) is the newest line, so counting down gives the oldest first. For "help" the
        // count grows by 14: index 13 is the typed line and 12 to 0 are the 13 printed ones.
        for (int32_t i = added - 2; i >= 0; --i)  // entry added - 1 is the typed line
            printed.push_back(console_->GetLine(i));
        return printed;
    }
    // Returns what HandleEvent returns: 3 when the open console consumed the key, 0 when it is
    // closed. Codes 1 and 2 are arrow up and down, 13 is Enter, and a letter is its own character
    // code.
    int32_t Key(int32_t code)
    {
        CKVEvent18 key(_CKVEVT_KEYUP_, kSystemReceiverId);
        key.SetU32(14, static_cast<uint32_t>(code));
        return console_->HandleEvent(&key);
    }
    /** A network game of two players with this machine in slot 0. */
    void JoinNetworkGame()
    {
        session_.isOpen = 1;
        session_.playerCount = 2;
        session_.localSlot = 0;
        // The globals point at members of the fixture, so TearDown has to null them before the
        // fixture is destroyed.
        DirectPlaySession = &session_;
        NetworkInterface = &net_;
    }
    std::unique_ptr<CHumanCountry> human_;
    std::unique_ptr<CConsole> console_;
    CDirectPlaySession session_;
    CNetworkInterface net_{0};
};

TEST_F(ConsoleTest, TheLineReaderCountsItsFieldsAsScanfWould)
{
    struct Case {
        const char* line;
        const char* format;
        int32_t count;
    };
    // The count includes the command word. An empty or blank line gives -1, as scanf does at the
    // end of its input, and a field that does not match ends the count: "y" is no number for %d,
    // so "creategroup x y" stays at 2.
    const Case cases[] = {
        {"creategroup x 12", "%s %s %d", 3}, {"creategroup x", "%s %s %d", 2}, {"creategroup x y", "%s %s %d", 2},
        {"", "%s", -1},                      {"   ", "%s", -1},             {"language 10", "%s %d", 2},
        {"nuke", "%s %s", 1},                {"messgroup -3 hi", "%s %d %s", 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScanConsoleLine(c.line, c.format).count, c.count) << c.line;
    // Runs of spaces are skipped, and a number ends at its first character that is not a digit, so
    // "12abc" yields 12. Words and numbers are collected in separate lists.
    const ConsoleFields f = ScanConsoleLine("  creategroup   alpha  12abc", "%s %s %d");
    ASSERT_EQ(f.words.size(), 2u);
    EXPECT_EQ(f.words[1], "alpha");
    EXPECT_EQ(f.numbers, std::vector<int32_t>{12});
}

TEST_F(ConsoleTest, HistoryKeepsTwoHundredLinesNewestFirstAndRecallsTypedOnes)
{
    // Arrow up without a typed line does nothing; every key is consumed while open.
    console_->m_open = 1;
    EXPECT_EQ(Key(1), 3);
    EXPECT_EQ(console_->m_inputLength, 0);
    Run("goto");
    Run("at");
    EXPECT_EQ(console_->m_commandCount, 2);
    Key(1);
    EXPECT_STREQ(console_->m_input, "at");
    Key(1);
    Key(1);  // stops at the oldest
    EXPECT_STREQ(console_->m_input, "goto");
    Key(2);
    // A single step down reaches "at", so the extra press at the oldest line was not counted.
    EXPECT_STREQ(console_->m_input, "at");
    Key(2);  // never below the most recent
    EXPECT_STREQ(console_->m_input, "at");
    // Input stops at 100 characters; characters outside the set are dropped.
    console_->SetInput("");
    for (int i = 0; i < 120; ++i)
        Key('a');
    Key('#');
    EXPECT_EQ(console_->m_inputLength, 100);
    // The 201st line drops the oldest, a typed one: the recall reaches one command fewer.
    for (int i = 0; i < 200; ++i)
        console_->Printf("line %d\n", i);
    EXPECT_EQ(console_->m_lineCount, 200);
    // The 200 new lines push out everything printed before them, both typed commands included, so
    // nothing is left to recall.
    EXPECT_EQ(console_->m_commandCount, 0);
    EXPECT_STREQ(console_->GetLine(0), "line 199\n");
    // A closed console takes nothing and hides at the next event.
    CKVEvent14 toggle(_CKVEVT_TOGGLE_CONSOLE_, kSystemReceiverId);
    console_->HandleEvent(&toggle);
    // The toggle closes the console but leaves its height alone. The height has to be checked
    // before the next key, because that event sets it to 0.
    EXPECT_EQ(console_->m_height, CConsole::kShownHeight);
    EXPECT_EQ(Key('b'), 0);
    EXPECT_EQ(console_->m_height, 0);
}

TEST_F(ConsoleTest, CommandsPrintTheirGoldenTranscripts)
{
    const std::vector<std::string> help = Run("help");
    ASSERT_EQ(help.size(), 13u);
    EXPECT_EQ(help.front(), "%070     Help\n");
    EXPECT_EQ(help.back(), "%070READY.\n");
    EXPECT_EQ(Run("creategroup x"), std::vector<std::string>{"%007Usage: %077creategroup name 0-9\n"});
    // The arguments are checked before the session: a missing number gives the usage, a complete
    // line gets as far as the network test.
    EXPECT_EQ(Run("creategroup x 3"), std::vector<std::string>{"%007Not A Network Game\n"});
    EXPECT_EQ(Run("language 10"), std::vector<std::string>{"%007usage :  %077language num should be between 0 - 9\n"});
    EXPECT_EQ(Run("save"), (std::vector<std::string>{"\n%007Usage :  %077save %077filename\n", "\n"}));
    // Command names match in any case. An unknown name would print the error line as well as the
    // empty one.
    EXPECT_EQ(Run("GoTo"), std::vector<std::string>{"\n"});
    EXPECT_EQ(Run(""), std::vector<std::string>{"\n"});
    EXPECT_EQ(Run("frobnicate"), (std::vector<std::string>{"%007?unknown %006command %005error\n", "\n"}));
    EXPECT_EQ(Run("messall a b"), std::vector<std::string>{"%007Not A Network Game\n"});

    JoinNetworkGame();
    // A group outside 0..9 in a network game is no network game either.
    EXPECT_EQ(Run("creategroup x 12"), std::vector<std::string>{"%007Not A Network Game\n"});
    // The queue is emptied first, so that the event Peek returns is the one this command
    // scheduled.
    Scheduler.DeleteAll();
    EXPECT_EQ(Run("MessAll a b"), std::vector<std::string>{"%070 Message sent to all players\n"});
    CKVEvent* sent = Scheduler.Peek();
    ASSERT_NE(sent, nullptr);
    // The type is asserted before the event is read as a text event, since the text and the
    // addressee have meaning only there.
    ASSERT_EQ(sent->GetType(), APPMSG_CHATSTRING);
    const CKVTextEvent chat(*sent);
    EXPECT_STREQ(chat.GetTextAt28(), "a");  // one word: the first
    // All bits set addresses every player.
    EXPECT_EQ(chat.GetAddressee(), 0xFFFFFFFFu);
    // Unlike creategroup, messgroup answers a group outside 0 to 9 with its usage, even in a
    // network game.
    EXPECT_EQ(Run("messgroup 12 hi"), std::vector<std::string>{"%007Usage: %077messgroup num mess\n"});
    EXPECT_EQ(Run("addplayer 1 ZZZ"), std::vector<std::string>{"%007 Wrong CountryTAG\n"});
}

TEST_F(ConsoleTest, CheatsFollowTheRuleAndTheSwitchesLiveInOneBlock)
{
    // Alone: the gift arrives.
    const float money = human_->GetStockpile(kResourceMoney);
    EXPECT_EQ(Run("money"), (std::vector<std::string>{"[CHEAT] Thanks for the dough!\n", "\n"}));
    EXPECT_FLOAT_EQ(human_->GetStockpile(kResourceMoney), money + 500.0f);
    // In a network game without cheatsInMultiplayer the name is unknown.
    JoinNetworkGame();
    // The refusal has the same text as a mistyped command, and the stock is unchanged.
    EXPECT_EQ(Run("money"), (std::vector<std::string>{"%007?unknown %006command %005error\n", "\n"}));
    EXPECT_FLOAT_EQ(human_->GetStockpile(kResourceMoney), money + 500.0f);
    cheatsInMultiplayer = 1;
    Run("money");
    EXPECT_FLOAT_EQ(human_->GetStockpile(kResourceMoney), money + 1000.0f);

    // Switches: the fog of war reads nofog; showid survives the reset, the block does not.
    EXPECT_TRUE(bool(FogOfWar));
    // The switch is inverted: the cheat being on means that FogOfWar is off.
    EXPECT_EQ(Run("nofog").front(), "[CHEAT ON] The fog of war is now gone!\n");
    EXPECT_FALSE(bool(FogOfWar));
    EXPECT_EQ(Run("showid").front(), "[CHEAT ON] Province ID's now shown!\n");
    EXPECT_EQ(Run("showid").front(), "[CHEAT ON] Province ID's off!\n");
    // showid flips its switch at each call. This third call leaves it on, so the check after the
    // reset can show that it survives.
    Run("showid");
    Run("acceptall");
    EXPECT_EQ(EspionageAcceptAll, 1);
    Run("nolimit");
    // nolimit only switches on: a second call prints the same line and the switch stays 1.
    EXPECT_EQ(Run("nolimit").front(), "[CHEAT] No troop limits!\n");
    EXPECT_EQ(cheatNoLimit, 1);
    human_->dissent = 90.0f;
    Run("dissent");
    EXPECT_FLOAT_EQ(human_->dissent, 100.0f);
    ResetCheatSwitches();
    EXPECT_TRUE(bool(FogOfWar));
    EXPECT_EQ(EspionageAcceptAll, 0);
    EXPECT_EQ(cheatNoLimit, 0);
    EXPECT_EQ(cheatShowId, 1);
}

TEST_F(ConsoleTest, SavestatsWritesItsHeaderAndEveryCountryUpToSlot343)
{
    // The last slot of the table is filled to show that the report runs to its very end.
    CCountry rebels(kCountryTableSize - 1);
    std::snprintf(rebels.tag, sizeof rebels.tag, "REB");
    CountryTable[kCountryTableSize - 1] = &rebels;
    // The report cuts fractions off instead of rounding: 12.9 is written as 12. Output index 0
    // lands in the Oil column, after TotalIC and Coal, which gives ";0;0;12;0;0;".
    human_->province_output_totals[0] = 12.9f;  // oil
    EXPECT_EQ(Run("savestats"), (std::vector<std::string>{"\n%077Stats saved to statistics.csv\n", "\n"}));
    // rebels is a local object, so its slot must be empty before the test returns.
    CountryTable[kCountryTableSize - 1] = nullptr;
    // Binary mode keeps the \r\n line ends that the checks below compare.
    std::ifstream in("statistics.csv", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string csv = text.str();
    EXPECT_EQ(csv.rfind("Tag;Country;TotalIC;Coal;Oil;Steel;RareMaterials;\r\n", 0), 0u) << csv;
    EXPECT_NE(csv.find("U07;"), std::string::npos);
    EXPECT_NE(csv.find(";0;0;12;0;0;\r\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find("REB;"), std::string::npos);
    // Rows follow the table's order, so slot 7 comes before the last slot.
    EXPECT_LT(csv.find("U07;"), csv.find("REB;"));
}

// The fields of an event that the tests compare, copied out so that they stay readable after the
// event itself is gone.
struct Routed {
    uint16_t type;
    CObjectId receiver;
    uint32_t u14;
    std::vector<uint32_t> list;
    uint32_t attacker = 0;  // a war request's sides
    uint32_t defender = 0;
};
// KeepRouted is a plain function without state of its own, so it hands its records to the tests
// through this global.
std::vector<Routed> RoutedEvents;
void KeepRouted(const CKVEvent& e)
{
    Routed r{e.GetType(), e.GetReceiver(), e.GetU32(14), {}};
    // Offsets 32 and 36 are read as the two sides for this event type only; for others both stay
    // 0.
    if (e.GetType() == _CKVEVT_REQ_SETUP_WAR_) {
        r.attacker = e.GetU32(32);
        r.defender = e.GetU32(36);
    }
    // The u16 at 26 counts the provinces, whose ids follow from 28 in steps of 4 bytes. At most
    // eight are kept, the last read at offset 56.
    if (e.GetType() == _CKVEVT_CREATE_COUNTRY_)
        for (uint32_t i = 0; i < e.GetU16(26) && i < 8; ++i)
            r.list.push_back(e.GetU32(28 + 4 * int32_t(i)));
    RoutedEvents.push_back(r);
}

// A land province 2 held by country 3, a sea zone 4 and the player's capital 1.
class ConsoleWorldTest : public ConsoleTest {
protected:
    void SetUp() override
    {
        // The base runs first, because the provinces below take human_ as their owner.
        ConsoleTest::SetUp();
        ResetObjectRegistries(CObjectId(), 0);
        provinces_ = qvtest::InstallTestProvinces(6);
        other_ = new CCountry(3u);
        CountryTable[3] = other_;
        provinces_[2].controller = other_;
        provinces_[2].owner = other_;
        provinces_[1].controller = human_.get();
        provinces_[1].owner = human_.get();
        human_->capital = 1;
        // Terrain 8 makes province 4 a sea zone. It has a controller like province 2, so its
        // refusal cannot come from a missing one.
        provinces_[4].terrain = 8;
        provinces_[4].controller = other_;
        RoutedEvents.clear();
        RouteObserver = KeepRouted;
    }
    void TearDown() override
    {
        RouteObserver = nullptr;
        human_->selection.RemoveAll();
        // The unit lists are emptied while the provinces still exist; the array is deleted further
        // down.
        for (CProvince* p = provinces_; p < provinces_ + 6; ++p)
            p->units.RemoveAll();
        // The cheat country's creation built graph nodes for its province.
        DestroyProvinceGraph();
        delete[] provinces_;
        ProvinceArray = nullptr;
        ProvinceCount = 0;
        CountryTable[3] = nullptr;
        delete other_;
        // Only a successful alienattack creates this country, and no fixture member owns it. It
        // leaves the list and the table before it is deleted, so neither keeps a dangling pointer.
        if (CCountry* aliens = CountryTable[kSpecialCountryId]) {
            CountryList.Remove(aliens);
            CountryTable[kSpecialCountryId] = nullptr;
            delete aliens;
        }
        Scheduler.DeleteAll();
        FreeObjectRegistries();
        ConsoleTest::TearDown();
    }
    // Returns copies in the order of routing, so a result stays valid after RoutedEvents is
    // cleared.
    std::vector<Routed> OfType(uint16_t type) const
    {
        std::vector<Routed> out;
        for (const Routed& r : RoutedEvents)
            if (r.type == type)
                out.push_back(r);
        return out;
    }
    CProvince* provinces_ = nullptr;
    CCountry* other_ = nullptr;
};

TEST_F(ConsoleWorldTest, AlienAttackSendsItsEventAndTeleportItsUsage)
{
    // Refused with an empty line alone: a sea zone, the player's capital, no province, two arguments.
    for (const char* line : {"alienattack 4", "alienattack 1", "alienattack 9", "alienattack 2 3"}) {
        // The provinces are 0 to 5, so 9 names none.
        EXPECT_EQ(Run(line), std::vector<std::string>{"\n"}) << line;
    }
    EXPECT_TRUE(OfType(_CKVEVT_CREATE_COUNTRY_).empty());
    // A land province: the new country 163 out of that one province, asked of its controller.
    EXPECT_EQ(Run("alienattack 2"), std::vector<std::string>{"\n"});
    const auto created = OfType(_CKVEVT_CREATE_COUNTRY_);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].receiver, other_->GetId());
    EXPECT_EQ(created[0].u14, kSpecialCountryId);
    EXPECT_EQ(created[0].list, std::vector<uint32_t>{2});
    // The creation handler takes the cheat country: 163 holds the province and asks for its war.
    CCountry* aliens = GetCountry(kSpecialCountryId);
    // The country exists as soon as Run returns; the test runs no turn in between.
    ASSERT_NE(aliens, nullptr);
    EXPECT_EQ(provinces_[2].owner, aliens);
    const auto war = OfType(_CKVEVT_REQ_SETUP_WAR_);
    ASSERT_EQ(war.size(), 1u);
    EXPECT_EQ(war[0].attacker, kSpecialCountryId);
    EXPECT_EQ(war[0].defender, 3u);
    // Once 163 exists they are already here.
    EXPECT_EQ(Run("alienattack 2"), (std::vector<std::string>{"\n%007But they are already here!\n", "\n"}));
    // The count is still the one from the first attack, so the second try sent nothing.
    EXPECT_EQ(OfType(_CKVEVT_CREATE_COUNTRY_).size(), 1u);

    // teleport without a selection: "Ok" and nothing sent; a bad province: the usage.
    RoutedEvents.clear();
    EXPECT_EQ(Run("teleport 3"), (std::vector<std::string>{"\n%777Ok\n", "\n"}));
    EXPECT_TRUE(OfType(_CKVEVT_SET_IN_PROVINCE_).empty()) << "nothing selected";
    // 6 is one past the last province, the nearest number that must be refused.
    EXPECT_EQ(Run("teleport 6"), (std::vector<std::string>{"\n%007Usage :  %077teleport %077prov\n", "\n"}));
    human_->selection.RemoveAll();
}

// A minimal plan whose pool the test can set, so that the amount of ducats printed by info is
// known.
class ConsolePlan : public CAIPlan {
public:
    using CAIPlan::CAIPlan;
    int32_t GetPlanType() const override { return 1; }
    float GetPool0() const override { return money; }
    float money = 0.0f;
};

TEST_F(ConsoleWorldTest, InfoReadsTheKingAndUnitinfoTheCountrysFigures)
{
    // A computer country with a King of 1234.9 ducats, three money owners and two asks, one satisfied.
    CAICountry ai(9u);
    std::snprintf(ai.tag, sizeof ai.tag, "AIX");
    CountryTable[9] = &ai;
    CAIKing* king = ai.GetKing();
    ASSERT_NE(king, nullptr);
    // The King's pool is printed without its fraction, 1234.9 as 1234, while plan amounts keep two
    // decimals.
    king->pool0 = 1234.9f;
    ConsolePlan a(king), b(king), c(king);
    a.priority = 1.5f;
    b.priority = 2.25f;
    c.priority = 3.0f;
    c.money = 40.0f;
    for (CAIPlan* p : {static_cast<CAIPlan*>(&a), static_cast<CAIPlan*>(&b), static_cast<CAIPlan*>(&c)})
        king->requests[0].AddTail(p);
    // Both tasks count in "2 plans", but only the one with an open amount gets a line: b's 12.50
    // is listed, a's task is not.
    CAIUnitTask satisfied(&a, 0), open(&b, 0);
    open.amount = 12.5f;
    king->task_lists[0].AddTail(&satisfied);
    king->task_lists[0].AddTail(&open);
    // The tag is stored as "AIX" and typed in lower case, so the lookup ignores case.
    const std::vector<std::string> info = Run("info aix");
    // The lists hold pointers to local plans and tasks, which are destroyed before ai and its
    // King, so they are emptied first.
    king->requests[0].RemoveAll();
    king->task_lists[0].RemoveAll();
    CountryTable[9] = nullptr;
    // Owners are listed by falling priority: c with 3.00, then b with 2.25. The header counts all
    // three, but a with 1.50 has no line of its own.
    const std::vector<std::string> want = {"%777Country: " + std::string(ai.GetName() ? ai.GetName() : "") + "\n",
                                           "%777AI King: 1234 ducats\n",
                                           "%777AI Money Owners: 3 agents\n",
                                           "%6663.00 - " + std::string(c.GetTypeName()) + " (40.00 ducats)\n",
                                           "%6662.25 - " + std::string(b.GetTypeName()) + " (0.00 ducats)\n",
                                           "%777AI Money Requests: 2 plans\n",
                                           "%6662.25 - " + std::string(b.GetTypeName()) + " (12.50 ducats)\n",
                                           "%6660 generals with 0 plans\n",
                                           "\n"};
    EXPECT_EQ(info, want);
    // A human country has no King: its name alone.
    EXPECT_EQ(Run("info u07").size(), 2u);

    // unitinfo: the active and building divisions of each type and the day's oil and supply sums.
    const int32_t types = DivisionTypeCount;
    // The report loops over this global count. It is cut to 2 so that only the two types filled in
    // below appear, and restored after the command.
    DivisionTypeCount = 2;
    human_->division_tally_a[0] = 4;
    human_->division_tally_b[0] = 1;
    human_->division_tally_a[1] = 2;
    human_->unit_consumption[0][CCountry::kUsedByOwnTroops] = 1.5f;
    human_->unit_consumption[0][CCountry::kUsedByAlliedTroops] = 0.25f;
    human_->unit_consumption[1][CCountry::kDrawnFromHome] = 3.0f;
    human_->unit_consumption[1][CCountry::kDrawnFromDepots] = 0.5f;
    // The console shows only the heading; the figures go to savedebug.txt.
    EXPECT_EQ(Run("unitinfo U07").front().find("%777Units and oil/supply demands info about"), 0u);
    DivisionTypeCount = types;
    const std::string log = qvtest::ReadFile("savedebug.txt");
    EXPECT_NE(log.find(": 4 / 1\n"), std::string::npos) << log;
    EXPECT_NE(log.find(": 2 / 0\n"), std::string::npos) << log;
    // Each column is summed over both types: 4 + 2 active and 1 + 0 building.
    EXPECT_NE(log.find("TOTAL: 6 / 1\n"), std::string::npos) << log;
    EXPECT_NE(log.find("UsedByOwnTroops = 1.5000\nUsedByAlliedTroops = 0.2500\n"), std::string::npos) << log;
    // Each row of unit_consumption has two sums, one of use and one of supply drawn. Row 0 gives
    // 1.5 + 0.25 = 1.75 used and 0 drawn.
    EXPECT_NE(log.find("TotalUsed1 = 1.7500\nTotalUsed2 = 0.0000\n-------\n"), std::string::npos) << log;
    EXPECT_NE(log.find("UsedFromHome = 3.0000\nUsedFromDepots = 0.5000\n"), std::string::npos) << log;
    // Row 1 has only drawn amounts: 3.0 from home and 0.5 from depots make 3.5.
    EXPECT_NE(log.find("TotalUsed2 = 3.5000\n\n"), std::string::npos) << log;
}

}  // namespace
