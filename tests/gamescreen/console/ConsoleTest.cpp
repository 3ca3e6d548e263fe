// The console: its history and recall, the line reader, the always-there commands and the cheats
// as golden transcripts, the switch block's reset and the statistics report.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/CheatSwitches.h"
#include "country/CountryTable.h"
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
        CountryTable[kConsolePlayer] = nullptr;
        CountryControllerKind[kConsolePlayer] = kControllerComputer;
        human_.reset();
        DirectPlaySession = nullptr;
        NetworkInterface = nullptr;
        Scheduler.DeleteAll();
        ResetCheatSwitches();
        cheatsInMultiplayer = 0;
        cheatShowId = cheatShowXY = 0;
        TempDirTest::TearDown();
    }
    /** Types the line and Enter; the lines printed for it, oldest first. */
    std::vector<std::string> Run(const char* line)
    {
        const int32_t before = console_->m_lineCount;
        console_->SetInput(line);
        console_->m_open = 1;
        Key(13);
        std::vector<std::string> printed;
        const int32_t added = console_->m_lineCount - before;
        for (int32_t i = added - 2; i >= 0; --i)  // entry added - 1 is the typed line
            printed.push_back(console_->GetLine(i));
        return printed;
    }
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
    const Case cases[] = {
        {"creategroup x 12", "%s %s %d", 3}, {"creategroup x", "%s %s %d", 2}, {"creategroup x y", "%s %s %d", 2},
        {"", "%s", -1},                      {"   ", "%s", -1},             {"language 10", "%s %d", 2},
        {"nuke", "%s %s", 1},                {"messgroup -3 hi", "%s %d %s", 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScanConsoleLine(c.line, c.format).count, c.count) << c.line;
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
    EXPECT_EQ(console_->m_commandCount, 0);
    EXPECT_STREQ(console_->GetLine(0), "line 199\n");
    // A closed console takes nothing and hides at the next event.
    CKVEvent14 toggle(_CKVEVT_TOGGLE_CONSOLE_, kSystemReceiverId);
    console_->HandleEvent(&toggle);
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
    EXPECT_EQ(Run("creategroup x 3"), std::vector<std::string>{"%007Not A Network Game\n"});
    EXPECT_EQ(Run("language 10"), std::vector<std::string>{"%007usage :  %077language num should be between 0 - 9\n"});
    EXPECT_EQ(Run("save"), (std::vector<std::string>{"\n%007Usage :  %077save %077filename\n", "\n"}));
    EXPECT_EQ(Run("GoTo"), std::vector<std::string>{"\n"});
    EXPECT_EQ(Run(""), std::vector<std::string>{"\n"});
    EXPECT_EQ(Run("frobnicate"), (std::vector<std::string>{"%007?unknown %006command %005error\n", "\n"}));
    EXPECT_EQ(Run("messall a b"), std::vector<std::string>{"%007Not A Network Game\n"});

    JoinNetworkGame();
    // A group outside 0..9 in a network game is no network game either.
    EXPECT_EQ(Run("creategroup x 12"), std::vector<std::string>{"%007Not A Network Game\n"});
    Scheduler.DeleteAll();
    EXPECT_EQ(Run("MessAll a b"), std::vector<std::string>{"%070 Message sent to all players\n"});
    CKVEvent* sent = Scheduler.Peek();
    ASSERT_NE(sent, nullptr);
    ASSERT_EQ(sent->GetType(), APPMSG_CHATSTRING);
    const CKVTextEvent chat(*sent);
    EXPECT_STREQ(chat.GetTextAt28(), "a");  // one word: the first
    EXPECT_EQ(chat.GetAddressee(), 0xFFFFFFFFu);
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
    EXPECT_EQ(Run("money"), (std::vector<std::string>{"%007?unknown %006command %005error\n", "\n"}));
    EXPECT_FLOAT_EQ(human_->GetStockpile(kResourceMoney), money + 500.0f);
    cheatsInMultiplayer = 1;
    Run("money");
    EXPECT_FLOAT_EQ(human_->GetStockpile(kResourceMoney), money + 1000.0f);

    // Switches: the fog of war reads nofog; showid survives the reset, the block does not.
    EXPECT_TRUE(bool(FogOfWar));
    EXPECT_EQ(Run("nofog").front(), "[CHEAT ON] The fog of war is now gone!\n");
    EXPECT_FALSE(bool(FogOfWar));
    EXPECT_EQ(Run("showid").front(), "[CHEAT ON] Province ID's now shown!\n");
    EXPECT_EQ(Run("showid").front(), "[CHEAT ON] Province ID's off!\n");
    Run("showid");
    Run("acceptall");
    EXPECT_EQ(EspionageAcceptAll, 1);
    Run("nolimit");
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
    CCountry rebels(kCountryTableSize - 1);
    std::snprintf(rebels.tag, sizeof rebels.tag, "REB");
    CountryTable[kCountryTableSize - 1] = &rebels;
    human_->province_output_totals[0] = 12.9f;  // oil
    EXPECT_EQ(Run("savestats"), (std::vector<std::string>{"\n%077Stats saved to statistics.csv\n", "\n"}));
    CountryTable[kCountryTableSize - 1] = nullptr;
    std::ifstream in("statistics.csv", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string csv = text.str();
    EXPECT_EQ(csv.rfind("Tag;Country;TotalIC;Coal;Oil;Steel;RareMaterials;\r\n", 0), 0u) << csv;
    EXPECT_NE(csv.find("U07;"), std::string::npos);
    EXPECT_NE(csv.find(";0;0;12;0;0;\r\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find("REB;"), std::string::npos);
    EXPECT_LT(csv.find("U07;"), csv.find("REB;"));
}

}  // namespace
