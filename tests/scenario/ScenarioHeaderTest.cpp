// The scenario header block: reading, writing back, the selectable list, the dynamic ids and the
// version text with the database check code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ScriptNode.h"
#include "core/StartupSettings.h"
#include "scenario/GameVersion.h"
#include "units/UnitTypeTokens.h"
#include "scenario/ScriptHelpers.h"
#include "scenario/ScenarioFixture.h"

namespace {

using qvtest::ReadFile;
using qvtest::WriteFile;

class ScenarioHeaderTest : public qvtest::ScenarioFixture {};

// A header body and the ScenarioInfo fields expected after it is read. enddate is compared with
// options[kGameLengthOption]; -1 there or in startyear means that the statement was not given.
struct HeaderCase {
    const char* body;
    uint8_t saved, free, tutorial, combat;
    int32_t optionmode, startyear, enddate;
};

TEST_F(ScenarioHeaderTest, StatementsSetTheirFields)
{
    // endyear and optionmode set the same field, so the later one wins: endyear = 3 then
    // optionmode = 1 leaves 1, the reverse order leaves 3. Numbers lose their fraction (1938.7
    // becomes 1938), and a word in place of a number reads as 0, not as the -1 of a missing
    // statement.
    const HeaderCase cases[] = {
        {"", 0, 1, 0, 0, 0, -1, -1},
        {"saved = no", 1, 1, 0, 0, 0, -1, -1},  // any value marks a saved game
        {"saved = yes", 1, 1, 0, 0, 0, -1, -1},
        {"endyear = 3", 0, 1, 0, 0, 3, -1, -1},
        {"endyear = 3 optionmode = 1", 0, 1, 0, 0, 1, -1, -1},
        {"optionmode = 1 endyear = 3", 0, 1, 0, 0, 3, -1, -1},
        {"free = no tutorial = yes combat = yes", 0, 0, 1, 1, 0, -1, -1},
        {"free = 1 tutorial = 1", 0, 0, 0, 0, 0, -1, -1},  // only the keyword yes is yes
        {"startyear = 1938.7 enddate = 2", 0, 1, 0, 0, 0, 1938, 2},
        {"enddate = x startyear = -5", 0, 1, 0, 0, 0, -5, 0},
        {"which = \"v\" desc = { a = b } picture = p.bmp enddate = 1", 0, 1, 0, 0, 0, -1, 1},
    };
    for (const HeaderCase& c : cases) {
        ScenarioInfo* h = ReadHeader(c.body);
        ASSERT_NE(h, nullptr) << c.body;
        EXPECT_EQ(h->saved, c.saved) << c.body;
        EXPECT_EQ(h->free, c.free) << c.body;
        EXPECT_EQ(h->tutorial, c.tutorial) << c.body;
        EXPECT_EQ(h->combat, c.combat) << c.body;
        EXPECT_EQ(h->optionmode, c.optionmode) << c.body;
        EXPECT_EQ(h->startyear, c.startyear) << c.body;
        EXPECT_EQ(h->options[kGameLengthOption], c.enddate) << c.body;
    }
    EXPECT_EQ(ExternalErrorCount, 0);
}

TEST_F(ScenarioHeaderTest, SelectableListIsSortedByNameAndNationsKeepFileOrder)
{
    // The names must be loaded before the header is read, because selectable is already in name
    // order when ReadHeader returns.
    LoadTexts("GER;Germany\nENG;Britain\nFRA;France\nITA;Italy\n");
    ValidationSwitch = true;
    ScenarioInfo* h = ReadHeader("selectable = { GER ITA XYZ ENG FRA ITA } ITA = { } GER = { } ENG = { }");
    ASSERT_NE(h, nullptr);
    std::vector<uint32_t> ids;
    for (auto* n = h->selectable.head; n; n = n->next)
        ids.push_back(n->value);
    const uint32_t ger = GetCountryIdByTag("GER"), ita = GetCountryIdByTag("ITA");
    const uint32_t eng = GetCountryIdByTag("ENG"), fra = GetCountryIdByTag("FRA");
    // XYZ is left out, while the second ITA stays in the list although it is reported. nationOrder
    // follows the nation blocks alone, so FRA, selectable but without a block, is no nation.
    EXPECT_EQ(ids, (std::vector<uint32_t>{eng, fra, ger, ita, ita}));
    ASSERT_EQ(h->nationCount, 3);
    EXPECT_EQ(h->nationOrder[0], ita);
    EXPECT_EQ(h->nationOrder[1], ger);
    EXPECT_EQ(h->nationOrder[2], eng);
    EXPECT_TRUE(h->HasNation(ger));
    EXPECT_FALSE(h->HasNation(fra));
    // The unknown tag and the duplicate are reported.
    EXPECT_EQ(ExternalErrorCount, 2);
}

TEST_F(ScenarioHeaderTest, IdStatementOfTheLocalKindContinuesTheDynamicCounter)
{
    struct Case {
        const char* body;
        CObjectId next;
    };
    // The next id is one above the id read, 900 giving 901, but only for kind 4712. A later 4713
    // statement does not undo an earlier 4712 one: the third row still goes from 5 to 6.
    const Case cases[] = {
        {"saved = yes id = { type = 4712 id = 900 }", CObjectId(4712, 901)},
        {"id = { type = 4713 id = 900 }", CObjectId(4712, 1)},  // another player's kind
        {"id = { type = 4712 id = 5 } id = { type = 4713 id = 50 }", CObjectId(4712, 6)},
        {"id = { type = 0 id = 0 }", CObjectId(4712, 1)},
    };
    for (const Case& c : cases) {
        // NewDynamicId uses up the id it returns, so the counter restarts for each row. Without
        // this the second row would go on from the first and give 902 instead of 1.
        ResetObjectRegistries(CObjectId(), 0);
        ASSERT_NE(ReadHeader(c.body), nullptr);
        EXPECT_EQ(NewDynamicId(), c.next) << c.body;
    }
    // No id statement and no registries yet: the header creates them.
    FreeObjectRegistries();
    ASSERT_NE(ReadHeader("name = x"), nullptr);
    EXPECT_TRUE(RegistriesPresent);
    EXPECT_EQ(NewDynamicId(), CObjectId(4712, 1));
}

TEST_F(ScenarioHeaderTest, WrittenHeaderCarriesThePlayersOptionsAndTheSaveDate)
{
    ComputeDatabaseChecksum();  // no database files here: the code is AAAA
    // Option i gets 10 + i, so a written value tells which option it came from: set_difficulty =
    // 11 is option 1. SetPlayerOption also points UserConfig at config_, where the header's option
    // block is found after the read.
    for (int i = 0; i < kScenarioOptionCount; ++i)
        SetPlayerOption(i, 10 + i);
    // The session must know its file name before the header is written, since optionfile is that
    // name with .cfg added. The fixture's TearDown deletes the session.
    GameSession = new CGameSession();
    GameSession->SetGameFileName("scenarios\\save games\\autosave.kvg");
    ScenarioInfo* h = ReadHeader(
        "name = \"Spring\" which = \"old\" tutorial = yes tutorialfile = \"t.csv\" startyear = 1936 endyear = 2 "
        "startdate = { year = 1936 month = march day = 4 hour = 5 } set_difficulty = 4 "
        "option = { tag = fog name = FOG_KEY status = yes } selectable = { ENG GER } "
        "GER = { songs = \"g.txt\" } ENG = { bottom = yes } FRA = { }");
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(config_.options.size(), 1u);
    EXPECT_EQ(config_.options[0].tag, "fog");
    EXPECT_EQ(config_.options[0].status, 1);
    Make(GetCountryIdByTag("GER"));
    Make(GetCountryIdByTag("ENG"));  // FRA has no country: its nation is not written
    {
        // The inner scope destroys the writer before ReadFile opens the same file.
        CStatementReader writer("out.kvg", "w");
        auto* pair = new CPairNode(QV_KW("header"), h->Write());
        CScriptNode::Hold(pair);
        EXPECT_EQ(pair->Print(writer, 0), 0);
        CScriptNode::Release(pair);
    }
    const std::string text = ReadFile("out.kvg");
    // Several values differ from the header that was read: which becomes the current version text,
    // saved is yes though it was not given, optionmode holds the 2 of endyear, and set_difficulty
    // is the player's 11, not the header's 4.
    const char* const expectedInOrder[] = {
        "name = \"Spring\"", "which = \"Quorvane v 1.05.1 (AAAA)\"", "tutorial = yes", "startdate = {",
        "year = 1936", "month = march", "day = 4", "hour = 5", "startyear = 1936", "saved = yes", "combat = no",
        "free = yes", "optionmode = 2", "set_ai_aggresive = 10", "set_difficulty = 11", "set_gamespeed = 12",
        "share_country = 13", "democracy_war = 14", "enddate = 15", "ictakeover = 16", "teamtakeover = 17",
        "optionfile = \"scenarios\\save games\\autosave.kvg.cfg\"", "selectable = { ENG GER }",
        "GER = {", "songs = \"g.txt\"", "ENG = {", "bottom = yes"};
    size_t at = 0;
    for (const char* piece : expectedInOrder) {
        // Each search starts where the last piece was found, so the pieces must come in this order
        // but may have other text between them.
        const size_t found = text.find(piece, at);
        ASSERT_NE(found, std::string::npos) << piece << "\n" << text;
        at = found;
    }
    EXPECT_EQ(text.find("tutorialfile"), std::string::npos);
    EXPECT_EQ(text.find("option ="), std::string::npos);
    EXPECT_EQ(text.find("FRA"), std::string::npos);
    EXPECT_STREQ(h->optionfile, "scenarios\\save games\\autosave.kvg.cfg");

    // Read back: the option values are the player's, which and tutorialfile are gone.
    ScenarioInfo* back = ReadGame(text);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->saved, 1);
    EXPECT_EQ(back->tutorial, 1);
    EXPECT_STREQ(back->tutorialfile, "");
    EXPECT_EQ(back->options[1], 11);
    EXPECT_EQ(back->options[kGameLengthOption], 15);
    EXPECT_EQ(back->nationCount, 2);
    // Months count from 0 in CGameDate, so march is 2.
    EXPECT_EQ(back->startdate.TotalHours(), CGameDate(5, 4, 2, 1936).TotalHours());
}

TEST_F(ScenarioHeaderTest, CheckCodeFollowsTheByteSum)
{
    // All five rows fit one rule: take the sum as signed, shift it right by 4 more bits for each
    // letter, and let the size of the remainder by 26 pick the letter, 0 being A. For 25 that
    // gives 25, 1, 0, 0, so ZBAA. 0xFFFFFFFF stays -1 under each shift, hence BBBB.
    const struct {
        uint32_t sum;
        const char* code;
    } codes[] = {{0, "AAAA"}, {26, "ABAA"}, {25, "ZBAA"}, {0xFFFFFFFFu, "BBBB"}, {0x80000000u, "YIUY"}};
    for (const auto& c : codes) {
        char code[5];
        MakeCheckCode(c.sum, code);
        EXPECT_STREQ(code, c.code) << c.sum;
    }
    // Counted once, from the mod folder; the per-type files are named by the type keywords.
    WriteFile("mod/db/misc.txt", std::string(1, '\x0a'));
    WriteFile("db/misc.txt", std::string(1, '\x40'));
    WriteFile("db/units/divisions/infantry.txt", std::string(1, '\x05'));
    WriteFile("db/units/divisions/d_01.txt", std::string(1, '\x05'));
    WriteFile("db/units/brigades/b_rsv_36.txt", std::string(1, '\x06'));
    WriteFile("db/notlisted.txt", std::string(1, '\x06'));
    CopyText(ModFolder, sizeof ModFolder, "mod");
    ComputeDatabaseChecksum();
    ModFolder[0] = '\0';
    EXPECT_EQ(GameVersion.versionNumber, 60405u);
    // 10 from the mod's misc.txt, read in place of the one in db, plus 5, 5 and 6 from the unit
    // files make 26. notlisted.txt adds nothing.
    EXPECT_EQ(GameVersion.databaseSum, 26u);
    EXPECT_STREQ(GameVersion.versionText, "Quorvane v 1.05.1 (ABAA)");
    EXPECT_EQ(FileByteSum("db\\missing.txt"), 0u);
    // Every byte as it is on disk, over many reads: the high bytes unsigned, CR LF as two bytes.
    std::string big;
    uint32_t expected = 0;
    for (int i = 0; i < 40000; ++i) {
        // Every seven bytes begin with a CR LF pair. Others exceed 127, such as 148 at i = 4,
        // which a signed char would turn negative.
        big += static_cast<char>(i % 7 == 0 ? '\r' : i % 7 == 1 ? '\n' : (i * 37) & 0xFF);
        expected += static_cast<unsigned char>(big.back());
    }
    WriteFile("db/big.txt", big);
    EXPECT_EQ(FileByteSum("db\\big.txt"), expected);
    ComputeDatabaseChecksum();
}

TEST_F(ScenarioHeaderTest, TypeKeywordsNameThePerTypeFiles)
{
    // Numbered types start at 41, so 41 is d_01 and 139 is d_99 or b_99. 140 is past the end and
    // falls back to the word of type 0.
    const struct {
        bool division;
        uint32_t type;
        const char* word;
    } cases[] = {{true, 0, "infantry"},   {true, 30, "transport"}, {true, 32, "rocket_interceptor"},
                 {true, 33, "d_rsv_33"},  {true, 40, "d_rsv_40"},  {true, 41, "d_01"},
                 {true, 139, "d_99"},     {true, 140, "infantry"}, {false, 0, "none"},
                 {false, 24, "naval_fire_controll_l"}, {false, 35, "super_heavy_artillery"},
                 {false, 36, "b_rsv_36"}, {false, 139, "b_99"},    {false, 140, "none"}};
    for (const auto& c : cases) {
        const char* word = GetTokenText(c.division ? DivisionTypeToken(c.type) : BrigadeTypeToken(c.type));
        ASSERT_NE(word, nullptr) << c.type;
        EXPECT_STREQ(word, c.word) << c.division << " " << c.type;
    }
}

}  // namespace
