// The two-machine check compares the whole saved game: only the saving country and the countries'
// AI preferences are left out, found by brace depth.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/TempDir.h"

namespace {

// A country as the game writes it: a spread AI block, a unit block, and a one-line block.
std::string Country(const std::string& tag, const std::string& ai, const std::string& unitLine,
                    const std::string& extra = "")
{
    // The unit's name holds a quoted pair of braces, and the unit block closes before extra and
    // money, so a wrong depth count here shifts whatever follows in the country.
    return "country = { \n\ttag = " + tag + " \n" + ai +
           "\tlandunit = { \n\t\tid = { type = 4712 id = 7 } \n\t\tname = \"1st {Army}\" \n" + unitLine +
           "\t\tlocation = 12 \n\t\t} \n" + extra + "\tmoney = 5.000 \n\t} \n";
}
// The quoted name holds a lone opening brace. A depth count that took it for a real one would miss
// the end of this block and leave out the units after it.
const std::string kSpreadAi = "\tai = { \n\t\tswitch = no \n\t\tflags = { mob = 2 } \n\t\tname = \"x { y\" \n"
                              "\t\tmax_front_ratio = 4 \n\t\t} \n";
// It differs from kSpreadAi in its values and has one line fewer, so the two saves match only if
// the whole block is dropped on both sides.
const std::string kOtherAi = "\tai = { \n\t\tswitch = yes \n\t\tflags = { } \n\t\tmax_front_ratio = 2 \n\t\t} \n";
// The block opens and closes on one line, so the skipping has to end on the line where it began.
const std::string kOneLineAi = "\tai = { switch = yes } \n";
const std::string kUnit = "\t\tmovement = { 12 13 } \n";

class SaveCompareTest : public qvtest::TempDirTest {
protected:
    // Both saves and the output use relative names in the working directory. fields goes onto the
    // command line unquoted, so the shell splits "last_battle phases" into two arguments.
    int Compare(const std::string& a, const std::string& b, const std::string& fields = "")
    {
        qvtest::WriteFile("a.kvg", a);
        qvtest::WriteFile("b.kvg", b);
        const std::string command = std::string(QV_SOURCE_DIR) + "/tools/savecompare.sh a.kvg b.kvg " + fields +
                                    " >out.txt 2>&1";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not the exit code. A script that did not exit
        // normally gives -1, which equals none of the expected statuses.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

std::string Save(const std::string& saved, const std::string& body)
{
    return "name = \"Sample world\" saved = " + saved + " \n" + body + "date = { year = 1937 } \n";
}

TEST_F(SaveCompareTest, FindsEveryDifferenceOutsideTheAIPreferences)
{
    const std::string host = Save("U00", Country("U00", kSpreadAi, kUnit) + Country("U01", kSpreadAi, kUnit));
    struct Case {
        const char* what;
        std::string client;
        std::string fields;
        // 0 stands for equal saves and 1 for a difference.
        int status;
    } cases[] = {
        {"the same game, saved by the other player, other AI preferences", 
         Save("U01", Country("U00", kOtherAi, kUnit) + Country("U01", kOneLineAi, kUnit)), "", 0},
        {"one line inside a unit block", Save("U01", Country("U00", kSpreadAi, kUnit) +
                                                       Country("U01", kSpreadAi, "\t\tmovement = { 12 14 } \n")),
         "", 1},
        {"a country's AI block missing on one side",
         Save("U01", Country("U00", kSpreadAi, kUnit) + Country("U01", "", kUnit)), "", 1},
        {"a country missing on one side", Save("U01", Country("U00", kSpreadAi, kUnit)), "", 1},
        {"a block whose name starts like the AI's is compared",
         Save("U01", Country("U00", kSpreadAi, kUnit, "\tair = { 1 } \n") + Country("U01", kSpreadAi, kUnit)), "",
         1},
        {"a left-out field: the host's phase count", 
         Save("U01", Country("U00", kSpreadAi, "\t\tphases = 7 \n" + kUnit) + Country("U01", kSpreadAi, kUnit)),
         "phases", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The output is read only when the check fails, after Compare has run, so it belongs to
        // the failing case.
        EXPECT_EQ(Compare(host, c.client, c.fields), c.status) << qvtest::ReadFile("out.txt");
    }
    // An AI-named block outside a country's own fields is compared too.
    const std::string top = Save("U00", "ai = { \n\tswitch = no \n\t} \n" + Country("U00", kSpreadAi, kUnit));
    const std::string topOther = Save("U00", "ai = { \n\tswitch = yes \n\t} \n" + Country("U00", kSpreadAi, kUnit));
    EXPECT_EQ(Compare(top, topOther), 1);
    // The first difference is shown.
    EXPECT_NE(qvtest::ReadFile("out.txt").find("switch = yes"), std::string::npos);
}

TEST_F(SaveCompareTest, LeftOutFieldsAndMissingSaves)
{
    const std::string phases3 = Save("U00", Country("U00", kSpreadAi, "\t\tphases = 3 \n" + kUnit));
    const std::string phases9 = Save("U00", Country("U00", kSpreadAi, "\t\tphases = 9 \n" + kUnit));
    EXPECT_EQ(Compare(phases3, phases9), 1);
    EXPECT_EQ(Compare(phases3, phases9, "phases"), 0);
    // Several names may be given, and one that occurs in neither save does no harm.
    EXPECT_EQ(Compare(phases3, phases9, "last_battle phases"), 0);
    // A left-out field is left out only by its whole key.
    const std::string sub3 = Save("U00", Country("U00", kSpreadAi, "\t\tsubphases = 3 \n" + kUnit));
    const std::string sub9 = Save("U00", Country("U00", kSpreadAi, "\t\tsubphases = 9 \n" + kUnit));
    // "subphases" ends in "phases", so a match on part of the key would wrongly give 0.
    EXPECT_EQ(Compare(sub3, sub9, "phases"), 1);
    // A date block is left out by its depth: the war's last-battle date.
    const std::string war1 = Save("U00", "war = { \n\tenddate = { \n\t\tyear = 1936 \n\t\tmonth = march \n\t\t} \n\t} \n");
    const std::string war2 = Save("U00", "war = { \n\tenddate = { \n\t\tyear = 1936 \n\t\tmonth = april \n\t\t} \n\t} \n");
    EXPECT_EQ(Compare(war1, war2), 1);
    EXPECT_EQ(Compare(war1, war2, "enddate"), 0);
    // An empty save gives 2, apart from the 1 of a real difference.
    EXPECT_EQ(Compare(phases3, ""), 2);
}

}  // namespace
