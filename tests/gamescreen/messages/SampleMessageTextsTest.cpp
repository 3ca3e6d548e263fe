// The sample's message texts: every type of the table has every form its history line, pop-up and
// settings line read, so nothing shows the missing-text marker, and each text takes no more
// arguments than the game's posters of the type give it (a missing one prints as "%s").
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>

#include "core/TextDB.h"
#include "gamescreen/GameMessages.h"
#include "gamescreen/messages/GameMessageType.h"
#include "support/SampleTexts.h"

namespace {

// What the posters of each type pass: the pop-up's arguments, then the history line's (a Split
// poster leaves the first out of the line). The proposals (window kind 4) and UFIN have no poster:
// their counts are those their texts are written for, the proposer (or the unit) alone.
struct PostedArguments {
    // Must equal the key of the type with the same index; the argument test compares the two
    // before it uses the counts.
    const char* key;
    // The number of placeholders the pop-up's text must contain, no more and no fewer.
    int32_t box;
    // The most placeholders the history line may contain. The test allows one less, for a line
    // that leaves out its last argument.
    int32_t log;
};

// The position of a row is its type number, so rows must stay in the order of the type table. Row
// 8, TECHFINISHED, has 3 and 2: PostSplit3 passes three arguments and the line gets the last two.
// Where both counts are equal, as with PSALLOWED at 1 and 1, the line has as many arguments to
// draw on as the pop-up.
constexpr PostedArguments kPosted[] = {
    {"TUTORIAL", 3, 2}, {"EVENTOTHER", 3, 2}, {"EVENTOTHERS", 4, 3}, {"BFIN", 2, 1}, {"BPFIN", 2, 1},
    {"PFIN", 2, 1}, {"CFIN", 2, 1}, {"UFIN", 2, 1}, {"TECHFINISHED", 3, 2}, {"GAINTECH", 3, 2},
    {"REMOVETECH", 3, 2}, {"PUPPETUS", 2, 1}, {"PUPPET", 3, 2}, {"RPUPPETUS", 2, 1}, {"RPUPPET", 3, 2},
    {"WEINFL", 4, 3}, {"THEYINFL", 5, 4}, {"INFLUS", 4, 3}, {"DECLWAR", 2, 1}, {"PEACEPROP", 1, 1},
    {"PEACEACCEPT", 3, 2}, {"PEACEREJECT", 2, 1}, {"MILALLPROP", 1, 1}, {"MILALLACCEPT", 2, 1},
    {"MILALLREJECT", 2, 1}, {"MILALLINVACCEPT", 3, 2}, {"MILALLJOINPROP", 1, 1}, {"ANNEXACCEPT", 2, 1},
    {"ANNEXREJECT", 2, 1}, {"TCPTUS", 2, 1}, {"TCTAUS", 3, 2}, {"TCNAUS", 2, 1}, {"PEACEEXPIRY", 2, 1},
    {"TRADEEXPIRY", 2, 1}, {"NAPEXPIRY", 2, 1}, {"ANNEXACCEPTOTHER", 3, 2}, {"MILLALLINVACCEPTOTHER", 3, 2},
    {"MILALLBANOTHER", 3, 2}, {"DECLWAROTHER", 3, 2}, {"PEACEACCEPTOTHER", 4, 3}, {"JOINWAROTHER", 4, 3},
    {"MILALLBREAK", 3, 2}, {"WHITEPEACEUS", 3, 2}, {"WHITEPEACEOTHER", 3, 2}, {"NEWNATION", 3, 2},
    {"BROKENUS", 2, 1}, {"BROKENOTHER", 2, 1}, {"WECOUP", 1, 1}, {"THEYCOUPUS", 1, 1}, {"THEYCOUP", 2, 2},
    {"WECOUPF", 2, 2}, {"THEYCOUPUSF", 2, 2}, {"THEYCOUPF", 3, 3}, {"WGEXP", 3, 2}, {"TGEXP", 4, 3},
    {"TGEXPUS", 3, 2}, {"WRETEXP", 3, 2}, {"TRETEXP", 4, 3}, {"TRETEXPUS", 3, 2}, {"DEMTERR", 1, 1},
    {"WEADT", 3, 2}, {"THEYADT", 4, 3}, {"ADTUS", 3, 2}, {"WEDDT", 2, 1}, {"THEYDDT", 3, 2}, {"DDTUS", 2, 1},
    {"WAMC", 2, 1}, {"TAMC", 3, 2}, {"TAMCU", 2, 1}, {"WDMC", 2, 1}, {"TDMC", 3, 2}, {"TDMCU", 2, 1},
    {"WCMC", 2, 1}, {"TCMC", 3, 2}, {"TCMCU", 2, 1}, {"DEALWE", 1, 1}, {"WADD", 2, 1}, {"TADD", 3, 2},
    {"TADDU", 2, 1}, {"WDDD", 2, 1}, {"TDDD", 3, 2}, {"TDDDU", 2, 1}, {"NAGGWE", 1, 1}, {"WANAP", 2, 1},
    {"TANAP", 3, 2}, {"TANAPU", 2, 1}, {"WDNAP", 2, 1}, {"TDNAP", 3, 2}, {"TDNAPU", 2, 1}, {"ANNEXTOUS", 1, 1},
    {"ACCTOUS", 1, 1}, {"GUARATOUS", 2, 1}, {"WEGUARA", 2, 1}, {"GUARAOTHER", 3, 2}, {"GUARACANCEL", 3, 2},
    {"ACCMILUS", 2, 1}, {"DECMILUS", 2, 1}, {"ACCMILOTHER", 3, 2}, {"CANCMILUS", 2, 1}, {"CANMILOTHE", 3, 2},
    {"REVMILUS", 2, 1}, {"REVMILOTHER", 3, 2}, {"AMISFIN", 3, 2}, {"NMISFIN", 3, 2}, {"ARMYMISTERM", 3, 2},
    {"AIRMISTERM", 3, 2}, {"NAVYMISTERM", 3, 2}, {"DIVDEPLOY", 4, 3}, {"CONVOYSPOT", 3, 2},
    {"CONVOYLOSSREP", 4, 3}, {"CONVOYLOSSMC", 5, 4}, {"CONVOYLOSSTREP", 4, 3}, {"CONVOYATTFAIL", 5, 4},
    {"CONVOYDEFSUCC", 4, 3}, {"LEADERDIES", 2, 1}, {"OTHER_LEADERDIES", 2, 1}, {"LEADERNEW", 3, 2},
    {"PROVOWNOCC", 3, 2}, {"ABLOSS", 3, 2}, {"ABWIN", 3, 2}, {"LBLOSS", 3, 2}, {"LBWIN", 3, 2}, {"NBLOSS", 4, 3},
    {"NBWIN", 4, 3}, {"ABLOSSREP", 4, 3}, {"ABDRAWREP", 4, 3}, {"ABWINREP", 4, 3}, {"LBLOSSREP", 4, 3},
    {"LBWINREP", 4, 3}, {"BOMBLANDWE", 4, 3}, {"BOMBLANDTHEY", 4, 3}, {"BOMBNAVYWE", 4, 3},
    {"BOMBNAVYTHEY", 4, 3}, {"PROVAALOSSREP", 5, 4}, {"PROVAAWEREP", 4, 3}, {"WSTRBOMBREP", 4, 3},
    {"TSTRBOMBUSREP", 4, 3}, {"ATTRLOSSWEREP", 4, 3}, {"ATTRLOSSBIGWEREP", 4, 3}, {"LOSTONSHIPWEREP", 4, 3},
    {"ARMYDESTROYREP", 2, 1}, {"NAVYDESTROYREP", 2, 1}, {"AIRDESTROYREP", 2, 1}, {"UNITDESTROYWEREP", 2, 1},
    {"NUKEDBYNEUTRALREP", 5, 4}, {"LBWINOTHERREP", 5, 4}, {"NBWINOTHERREP", 5, 4}, {"ABWINOTHERREP", 5, 4},
    {"ABDRAWOTHERREP", 5, 4}, {"BOMBLANDOTHER", 5, 4}, {"BOMBNAVYOTHER", 5, 4}, {"PROVAAOTHERREP", 5, 4},
    {"TSTRBOMBREP", 5, 4}, {"UNITDESTROYOTHERREP", 2, 1}, {"REVOLT", 2, 1}, {"LBWINOTHER", 4, 3},
    {"NBWINOTHER", 5, 4}, {"ABWINOTHER", 4, 3}, {"ARMYDESTROY", 2, 1}, {"ARMYWASTE", 2, 1}, {"NAVYDESTROY", 2, 1},
    {"NAVYWASTE", 2, 1}, {"AIRDESTROY", 2, 1}, {"AIRARRIVE", 3, 2}, {"FLEETARRIVE", 3, 2}, {"ARMYARRIVE", 3, 2},
    {"WESNCOM", 2, 1}, {"THEYSNCOM", 3, 2}, {"WESLCOM", 2, 1}, {"THEYSLCOM", 3, 2}, {"WESACOM", 2, 1},
    {"THEYSACOM", 3, 2}, {"ARMYLOAD", 3, 2}, {"ARMYUNLOAD", 3, 2}, {"WSTRBOMB", 3, 2}, {"TSTRBOMB", 4, 3},
    {"TSTRBOMBUS", 4, 3}, {"WTACBOMB", 2, 1}, {"WTACBOMBUS", 3, 2}, {"WNAVBOMB", 2, 1}, {"WNAVBOMBUS", 3, 2},
    {"NUKED", 5, 4}, {"LEADTR", 3, 2}, {"SPYFPSE", 4, 3}, {"SPYFPF", 2, 2}, {"SPYBLUES", 3, 3},
    {"SPYBLUEF", 2, 2}, {"SPYMASSS", 2, 2}, {"SPYMASSF", 2, 2}, {"SPYAS", 2, 2}, {"SPYAF", 2, 2},
    {"SPYSMS", 2, 2}, {"SPYSMF", 2, 2}, {"SPYPRODS", 3, 3}, {"SPYPRODF", 2, 2}, {"SPYDTES", 3, 3},
    {"SPYDTEF", 2, 2}, {"SPYDNUCS", 2, 2}, {"SPYDNUCF", 2, 2}, {"SPYASS", 3, 3}, {"SPYASF", 3, 3},
    {"SPY3FPSE", 5, 4}, {"SPY3FPF", 3, 3}, {"SPY3BLUES", 4, 4}, {"SPY3BLUEF", 3, 3}, {"SPY3MASSS", 3, 3},
    {"SPY3MASSF", 3, 3}, {"SPY3AS", 3, 3}, {"SPY3AF", 3, 3}, {"SPY3SMS", 3, 3}, {"SPY3SMF", 3, 3},
    {"SPY3PRODS", 4, 4}, {"SPY3PRODF", 3, 3}, {"SPY3DTES", 4, 4}, {"SPY3DTEF", 3, 3}, {"SPY3DNUCS", 3, 3},
    {"SPY3DNUCF", 3, 3}, {"SPY3ASS", 4, 4}, {"SPY3ASF", 4, 4}, {"SPY2FPSE", 4, 3}, {"SPY2FPF", 3, 3},
    {"SPY2DTES", 3, 3}, {"SPY2DTEF", 2, 2}, {"SPY2BLUES", 3, 3}, {"SPY2BLUEF", 2, 2}, {"SPY2MASSS", 2, 2},
    {"SPY2MASSF", 2, 2}, {"SPY2SMS", 2, 2}, {"SPY2SMF", 2, 2}, {"SPY2PRODS", 3, 3}, {"SPY2PRODF", 2, 2},
    {"SPY2DNUCS", 2, 2}, {"SPY2DNUCF", 2, 2}, {"SPY2ASS", 3, 3}, {"SPY2ASF", 3, 3}, {"PSMOVED", 2, 2},
    {"PSINVALID", 2, 2}, {"PSALLOWED", 1, 1}, {"TD_AUTO_ACCEPT", 2, 2}, {"TD_AUTO_REJECT", 2, 2},
    {"EMBARGO_SET", 3, 2}, {"EMBARGO2_SET", 3, 2}, {"EMBARGO3_SET", 4, 3}, {"EMBARGO_CLR", 3, 2},
    {"EMBARGO2_CLR", 3, 2}, {"EMBARGO3_CLR", 4, 3}, {"NEWDEC", 1, 1}, {"MINISTERRETIRES", 2, 1},
    {"MINISTER2RETIRES", 2, 1}, {"LEADERRETIRES", 2, 1}, {"LEADER2RETIRES", 2, 1},
};
// Catches a type added without its row at compile time. It compares counts alone; two rows that
// changed places are caught by the key check in the argument test.
static_assert(std::size(kPosted) == kGameMessageTypeCount, "one row per message type");

// Adds two things to the sample text fixture: a lookup that turns a missing text into null, and
// the reset of the display modes, which the argument test changes for every type.
class SampleMessageTextsTest : public qvtest::SampleTextsTest {
protected:
    void TearDown() override
    {
        // The modes are global and the argument test leaves each type in log mode, so without this
        // later tests would start from the wrong defaults.
        CGameMessageDisplay::ResetToDefaults();
        qvtest::SampleTextsTest::TearDown();
    }
    /** The text of the key, or null when the sample lacks it. */
    const char* Text(const std::string& key) const
    {
        // The database answers a missing key with its marker text instead of null. Turning that
        // into null lets the tests tell a missing text from an empty one, which is a valid way to
        // end the parts.
        const char* text = TextDB.GetText(key.c_str());
        return text == unknown ? nullptr : text;
    }
};

// Checks that the texts exist and that the numbered parts end in time. It reads the keys directly
// and posts nothing.
TEST_F(SampleMessageTextsTest, EveryTypeHasAllItsForms)
{
    for (const CGameMessageTypeRow& row : kGameMessageTypeRows) {
        // Held as a std::string so that the endings can be added with + below.
        const std::string key = row.key;
        for (const char* form : {"_LOG", "_HEADER", "_1", "_BTN1", "_BTN2", "_SETUP"})
            EXPECT_NE(Text(key + form), nullptr) << key << form;
        // The parts end with an empty one by the sixth: none reads as the marker.
        int32_t part = 2;
        // Starts at part 2, because an empty first part does not end the text. The loop stops in
        // three ways: at an empty part, which is the good end; at a missing one, which leaves text
        // null; or after six filled parts, which leaves part at 7. With "_2" filled and "_3" empty
        // it stops at part 3 and the check passes.
        const char* text = nullptr;
        while (part <= 6 && (text = Text(key + "_" + std::to_string(part))) && *text)
            ++part;
        EXPECT_TRUE(part <= 6 && text) << key << " has no empty last part";
        // A missing line was already reported by the loop over the forms, so null passes here and
        // only an empty text fails.
        const char* log = Text(key + "_LOG");
        EXPECT_TRUE(!log || *log) << key << ": an empty line is never written";
    }
}

// Builds each type's texts in the two forms a post uses, before any argument is put in, and
// compares their placeholders with the table above. Too many would print as "%s", too few would
// drop something the player should read.
TEST_F(SampleMessageTextsTest, TextsTakeTheArgumentsTheirPostersGive)
{
    for (int32_t type = 0; type < kGameMessageTypeCount; ++type) {
        const std::string key = kGameMessageTypeRows[type].key;
        const PostedArguments& posted = kPosted[type];
        // Ends the test at the first row out of place, since from there on each count would be
        // compared with the wrong type.
        ASSERT_EQ(key, posted.key) << "row " << type;
        // The texts as the posting builds them, "%t" given its form.
        char box[2048], log[2048];
        // FormatText picks the form from the type's current mode: box mode gives the header and
        // parts, log mode gives the history line. The mode therefore has to be set before each of
        // the two calls.
        CGameMessageDisplay::GetType(type)->SetMode(kModeBox);
        ASSERT_TRUE(CGameMessageDisplay::FormatText(type, box, sizeof box));
        CGameMessageDisplay::GetType(type)->SetMode(kModeLog);
        ASSERT_TRUE(CGameMessageDisplay::FormatText(type, log, sizeof log));
        // Every argument is a text: a "%d" would print as it stands.
        const CPlaceholderCounts inBox = CountPlaceholders(box);
        // Equal numbers mean that each placeholder counted is a "%s". The built text is printed
        // with the key, so a failure shows which part is at fault.
        EXPECT_EQ(inBox.strings, inBox.total) << key << ": " << box;
        // The built text includes the header, but a header may hold no "%" (checked below), so
        // these placeholders come from the numbered parts alone.
        EXPECT_EQ(inBox.total, posted.box) << key << ": the pop-up shows every argument once: " << box;
        const CPlaceholderCounts inLog = CountPlaceholders(log);
        EXPECT_EQ(inLog.strings, inLog.total) << key << ": " << log;
        // Together with the next check this allows two values. For TECHFINISHED, with 2 arguments,
        // the line may use 2 or 1; for a type with 1 it may use 1 or none.
        EXPECT_LE(inLog.total, posted.log) << key << ": " << log;
        EXPECT_GE(inLog.total, posted.log - 1) << key << ": the line leaves out at most a trailing report: " << log;
        EXPECT_EQ(std::strchr(log, '|'), nullptr) << key << ": the generator's part break in a line: " << log;
        // The buttons and the settings line are shown unformatted.
        for (const char* form : {"_HEADER", "_BTN1", "_BTN2", "_SETUP"}) {
            const char* text = Text(key + form);
            // These texts never go through the argument step, so any "%" would reach the player as
            // it stands. A missing text passes here because EveryTypeHasAllItsForms already
            // reports it.
            EXPECT_TRUE(!text || !std::strchr(text, '%')) << key << form << ": " << text;
        }
    }
}

}  // namespace
