// End to end: the sample scenario runs headless for a game year, saves, and the save loads again.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ai/AICountry.h"
#include "ai/AIKing.h"
#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/GlobalData.h"
#include "engine/GameTimer.h"
#include "app/headless/HeadlessRun.h"
#include "map/Province.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "scenario/GameVersion.h"
#include "scenario/SavedGameText.h"
#include "support/SampleWorldRun.h"
#include "support/TempDir.h"

namespace {

// Values the sample run reaches through the country passes, kept together so they are re-taken at
// one place when the passes change. The set-up gives starting relations from the ideologies (25
// between the sample's, the rebels included); the daily pass adds the day's dissent change, which
// takes U02, Croatia's occupier, down from the 12 x 0.95^10 its cabinet left (the consumer goods its
// production minister gives it at war with U03 and U03's allies).
// U00's policy, read from its block, makes the drift step negative: the relations below target,
// its own included, fall by it. The relations with U02 and U07 went with them when they were annexed.
const char* const kSampleU00Diplomacy = "diplomacy = { \n\t\trelation = { tag = ALI value = 25 } \n"
                                        "\t\trelation = { tag = U00 value = -0.5000 frustration = 3 } \n"
                                        "\t\trelation = { tag = U01 value = 124 trade = yes } \n"
                                        "\t\trelation = { tag = U02 value = -200 frustration = 3 } \n"
                                        "\t\trelation = { tag = U03 value = 59.7500 } \n"
                                        "\t\trelation = { tag = REB value = 25 } \n\t\t} ";
// The occupier's production minister gives consumer goods their share of the IC from the first day.
constexpr float kOccupierDissentAfterTwoDays = 6.3181763f;

using HeadlessRunTest = qvtest::SampleWorldTest;
using qvtest::RunOptions;

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

/** The lines without the global data's weather section and the provinces' weather: every game
 *  start moves the weather once. */
std::vector<std::string> LinesBesideWeather(const std::string& text)
{
    std::vector<std::string> lines;
    bool inWeather = false;
    for (std::string& line : Lines(text)) {
        if (line == "\tweather = { ")
            inWeather = true;
        else if (inWeather && line.size() > 1 && line[0] == '\t' && line[1] != '\t')
            inWeather = false;
        if (inWeather)
            continue;
        if (line.rfind("\tweather = ", 0) == 0)
            continue;  // a province block's statement
        if (line.rfind("province = { ", 0) == 0) {
            const size_t at = line.find(" weather = ");
            if (at != std::string::npos)
                line.erase(at, line.find(' ', at + 11) - at);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}



// Every computer-led country of the table: its tag and its King's id when it runs one, else a null id.
std::vector<std::pair<std::string, CObjectId>> RunningKings(int32_t& computerCountries)
{
    std::vector<std::pair<std::string, CObjectId>> kings;
    computerCountries = 0;
    for (uint32_t i = 0; i < uint32_t(kCountryTableSize); ++i) {
        CCountry* c = CountryTable[i];
        if (!c || CountryControllerKind[i] != kControllerComputer)
            continue;
        ++computerCountries;
        const auto* ai = dynamic_cast<CAICountry*>(c);
        kings.emplace_back(c->tag,
                           ai && ai->HasKing() && ai->GetKing()->IsActive() ? ai->GetKing()->GetId() : CObjectId());
    }
    return kings;
}

TEST_F(HeadlessRunTest, SampleScenarioRunsAYearAndItsSaveLoadsAgain)
{
    // Each computer country runs its King for as long as it lives; none is left after the game.
    // The month-end saves keep the war that the year's end no longer has.
    HeadlessOptions year = RunOptions("scenarios\\sample.kvg", 360, "scenarios\\a.kvg");
    year.monthlySaves = true;
    std::vector<std::pair<std::string, CObjectId>> kingsAtStart, kingsAtEnd;
    int32_t computerAtStart = 0, computerAtEnd = 0;
    // The Kings start with the game, in its first frames: looked at once the first day is over.
    int32_t firstDayEnds = 0;
    year.beforeDays = [&](const HeadlessSummary& s) { firstDayEnds = s.startDate.TotalHours() + 24; };
    year.afterFrame = [&] {
        if (kingsAtStart.empty() && GameTimer && GameTimer->date.TotalHours() >= firstDayEnds)
            kingsAtStart = RunningKings(computerAtStart);
    };
    year.afterDays = [&](const HeadlessSummary&) { kingsAtEnd = RunningKings(computerAtEnd); };
    const HeadlessSummary a = RunHeadless(year);
    ASSERT_TRUE(a.started);
    EXPECT_EQ(computerAtStart, 5);  // the scenario's four and U07: the rebels and the endless war are of kinds of their own
    // U00's computer took Memel, U07's only province, in February; U02 holds out against U03 until
    // their war ends in December: the survivors keep the Kings they started with.
    std::vector<std::pair<std::string, CObjectId>> survivors;
    for (const auto& entry : kingsAtStart)
        if (entry.first != "U07")
            survivors.push_back(entry);
    EXPECT_EQ(survivors.size(), 4u);
    EXPECT_EQ(kingsAtEnd, survivors);
    EXPECT_EQ(computerAtEnd, 4);
    for (const auto& [tag, king] : kingsAtStart) {
        EXPECT_FALSE(king.IsNull()) << tag;
        EXPECT_EQ(FindRegisteredObject(king), nullptr) << tag;
    }
    EXPECT_TRUE(a.saved);
    EXPECT_EQ(a.startDate.TotalHours(), CGameDate(0, 0, 0, 1936).TotalHours());
    EXPECT_EQ(a.dateReached.TotalHours(), CGameDate(0, 0, 0, 1937).TotalHours());
    EXPECT_EQ(a.countries, 6);  // U00, U01, U02 and U03, the endless-war country and the rebels
    EXPECT_EQ(a.provinces, 17);
    EXPECT_GE(a.eventsRouted, uint64_t(360 * 24));
    const std::string saveA = qvtest::ReadFile("scenarios/a.kvg");
    EXPECT_NE(saveA.find("saved = yes"), std::string::npos);
    // U00 makes no new alliance. U03 fights U02 alone, to the war's end on December's fourteenth
    // day; U00 and U01 go to war with U02 in the middle of August and have peace by the year's end.
    EXPECT_NE(saveA.find("defensive = no participant = { U00 U01 } }"), std::string::npos);
    const size_t firstWar = saveA.find("\twar = { \n\t\tid = { type = 4712 ");
    ASSERT_NE(firstWar, std::string::npos);
    const size_t secondWar = saveA.find("\twar = { \n\t\tid = { type = 4712 ", firstWar + 1);
    ASSERT_NE(secondWar, std::string::npos);
    EXPECT_EQ(saveA.find("\twar = { \n\t\tid = { type = 4712 ", secondWar + 1), std::string::npos);
    const std::string u03War = saveA.substr(firstWar, secondWar - firstWar);
    EXPECT_NE(u03War.find("\t\tenddate = { \n\t\t\tyear = 1936 \n\t\t\tmonth = december \n\t\t\tday = 14 "),
              std::string::npos);
    EXPECT_NE(u03War.find("\t\tattackers = { id = { type = 4712 id = 12 } defensive = no participant = { U02 } } \n"
                          "\t\tdefenders = { id = { type = 4712 id = 13 } defensive = no participant = { U03 } } "),
              std::string::npos);
    EXPECT_NE(saveA.find("\t\tdate = { \n\t\t\tyear = 1936 \n\t\t\tmonth = august \n\t\t\tday = 14 ", secondWar),
              std::string::npos);
    EXPECT_NE(saveA.find("\t\tenddate = { \n\t\t\tyear = 1936 \n\t\t\tmonth = december \n\t\t\tday = 28 ", secondWar),
              std::string::npos);
    EXPECT_NE(saveA.find("defensive = no participant = { U00 U01 } } \n\t\tdefenders = { id = { type = 4712 ", secondWar),
              std::string::npos);
    // The pacts with U02 ended in May and November; the economy ministers' review of the
    // agreements ended the scenario's trade, and U01 made a new one with U00 in November.
    EXPECT_EQ(saveA.find("type = non_aggression"), std::string::npos);
    EXPECT_EQ(saveA.find("type = trade \n\t\tcountry = U00 \n\t\tcountry = U01 "), std::string::npos);
    EXPECT_NE(saveA.find("type = trade \n\t\tcountry = U01 \n\t\tcountry = U00 \n\t\tstartdate = { \n\t\t\tyear = 1936 \n\t\t\tmonth = november \n\t\t\tday = 22 \n\t\t\thour = 0 "),
              std::string::npos);
    // Relations above their target (80 between equal ideologies) fell by one at the start; the
    // frustrations by three.
    // U03, U00's guarantor, stood at 60, below the target, and stays there; U02's fell with U00's
    // ministers' dealings and fell to the floor in the war, U01's rose with the dealings and with the
    // envoys U00 sent by its decision, and it has its trade flag.
    EXPECT_NE(saveA.find(kSampleU00Diplomacy), std::string::npos) << saveA;
    // Annexed, U07 left no war behind; U02 is still there.
    EXPECT_NE(saveA.find("\ttag = U02 \n"), std::string::npos);
    EXPECT_EQ(saveA.find("\ttag = U07 \n"), std::string::npos);
    // April's end: the war block in its order, with its scores, U02 and U03 alone on their sides.
    const std::string april = qvtest::ReadFile("scenarios/a.kvg-1936-04");
    const size_t war = april.find("\twar = { \n\t\tid = { type = 4712 ");
    ASSERT_NE(war, std::string::npos);
    const size_t date = april.find("\t\tdate = { \n\t\t\tyear = 1935 ", war);
    const size_t end = april.find("\t\tenddate = ", war);
    const size_t sides = april.find("\t\tattackers = { id = ", war);
    EXPECT_LT(war, date);
    EXPECT_LT(date, end);
    EXPECT_LT(end, april.find("defenderscore", war));
    EXPECT_LT(april.find("attackerscore", war), sides);
    EXPECT_LT(sides, april.find("\t\tdefenders = { id = ", war));
    EXPECT_NE(april.find("defenderscore = { U03 = { U02 = 7 } } \n\t\tattackerscore = { U02 = { U03 = 21 } } "),
              std::string::npos);
    EXPECT_NE(april.find("defensive = no participant = { U03 } } \n"), std::string::npos);
    // U00's two orders delivered: the division, under a name from its list and at its type's
    // strength cap of 90, was placed by the computer into one of U00's armies; the year ends with it
    // heading the 2nd Corps in Brandenburg and naming its country, while the 4th Infantry Division
    // leads the Albanian Garrison in Albania, its port home; the factory stands in Brandenburg.
    const size_t division = saveA.find("\t\t\tname = \"Grossdeutschland\" \n\t\t\tcountry = U00 \n"
                                       "\t\t\tflag = 34864 \n\t\t\tmod = { 0 0 0 0 0 1 0 0 0 } \n"
                                       "\t\t\tall = { 30 90 ");
    ASSERT_NE(division, std::string::npos);
    const size_t army = saveA.rfind("\tlandunit = { \n", division);
    ASSERT_NE(army, std::string::npos);
    EXPECT_EQ(saveA.find("\t\tname = \"2nd Corps\" \n", army), saveA.find("\t\tname = ", army));
    const size_t armyAt = saveA.find("\t\tlocation = 2 \n", army);
    EXPECT_NE(armyAt, std::string::npos);
    EXPECT_EQ(armyAt, saveA.find("\t\tlocation = ", army));
    EXPECT_EQ(saveA.find("\t\t\tname = ", saveA.find("\t\tdivision = { \n", army)), division) << "the army's first division";
    const size_t garrison = saveA.find("\t\tname = \"Albanian Garrison\" \n\t\tlocation = 12 \n");
    ASSERT_NE(garrison, std::string::npos);
    EXPECT_EQ(saveA.find("\t\t\tname = ", garrison),
              saveA.find("\t\t\tname = \"4th Infantry Division\" \n\t\t\tflag = ", garrison));
    EXPECT_EQ(saveA.rfind("\n\ttag = ", division), saveA.rfind("\n\ttag = U00 \n", division));
    const size_t brandenburg = saveA.find("province = { \n\tid = 2 \n");
    ASSERT_NE(brandenburg, std::string::npos);
    const std::string block = saveA.substr(brandenburg, saveA.find("\n\t} ", brandenburg) - brandenburg);
    EXPECT_NE(block.find("\tic = { size = 6 current_size = 6 } "), std::string::npos) << block;

    // The save starts where the run stopped.
    const HeadlessSummary b = RunHeadless(RunOptions("scenarios\\a.kvg", 2, "scenarios\\b.kvg"));
    ASSERT_TRUE(b.started);
    EXPECT_EQ(b.startDate.TotalHours(), a.dateReached.TotalHours());
    EXPECT_EQ(b.dateReached.TotalHours(), a.dateReached.TotalHours() + 48);
    EXPECT_EQ(b.countries, a.countries);
    EXPECT_EQ(b.provinces, a.provinces);

    // Start-up loaded the game constants and the map tables; the run freed the map again.
    EXPECT_EQ(GlobalData.misc.map[1], 64.0f);
    const std::string log = qvtest::ReadFile("savedebug.txt");
    EXPECT_NE(log.find("Reading map\\navaldist.tbl... Done!"), std::string::npos) << log;
    EXPECT_EQ(ProvinceArray, nullptr);
}

/** The lines beside the weather, with what every load draws anew masked: each unit read makes its
 *  built-in leader under a new number (the header's highest id moves with them), the set-up draws
 *  the units' supplies and fuel again, and a saved game without option entries takes an order's
 *  progress from its completion date, which is saved in whole days. */
std::vector<std::string> LinesBesideLoadDraws(const std::string& text)
{
    std::vector<std::string> lines = LinesBesideWeather(text);
    bool inHeader = false;
    for (std::string& line : lines) {
        if (line.rfind("header = {", 0) == 0 || line.find(" header = { ") != std::string::npos)
            inHeader = true;
        else if (line.rfind("globaldata = {", 0) == 0)
            inHeader = false;
        if ((inHeader && line.rfind("\tid = { type = 4712 id = ", 0) == 0) || line.rfind("\tsupplies = ", 0) == 0 ||
            line.rfind("\toil = ", 0) == 0 || line.rfind("\t\ttotal_progress = ", 0) == 0)
            line = "(drawn on load)";
    }
    return lines;
}

TEST_F(HeadlessRunTest, ScenarioStartSaveLoadSaveKeepsTheGame)
{
    ASSERT_TRUE(RunHeadless(RunOptions("scenarios\\sample.kvg", 3, "scenarios\\a.kvg")).saved);
    const std::string textA = qvtest::ReadFile("scenarios/a.kvg");
    // The top level in its fixed order and spacing.
    std::vector<std::string> keysA = qvtest::TopLevelKeys(textA);
    // The provinces that differ from their definitions follow the global data.
    EXPECT_EQ(std::find(keysA.begin(), keysA.end(), std::string("province")) - keysA.begin(), 4);
    keysA.erase(std::remove(keysA.begin(), keysA.end(), std::string("province")), keysA.end());
    EXPECT_EQ(keysA, (std::vector<std::string>{"name", "saved", "header", "globaldata", "country", "country", "country",
                                               "country", "country", "country", "country", "eyr", "map", "history",
                                               "sleepevent", "event", "interface", "battlehistory"}));
    EXPECT_EQ(textA.rfind("name = \"Sample world\" saved = ", 0), 0u);
    EXPECT_NE(textA.find("\t} \n\nglobaldata = { \n"), std::string::npos);
    // The countries by slot: the endless-war country (163) before U00.
    EXPECT_NE(textA.find("} \n\n\ncountry = { \n\ttag = ALI "), std::string::npos);
    EXPECT_NE(textA.find("\t} \n\ncountry = { \n\ttag = U00 "), std::string::npos);
    EXPECT_NE(textA.find("\t} \n\ncountry = { \n\ttag = U01 "), std::string::npos);
    const std::string tail =
        " } \n\nmap = { } \n\nhistory = { } \n\nsleepevent = { } \n\nevent = \"db\\events\\sample.txt\" ";
    // The player's screen and then the battle history close a single-player save.
    const std::string beforeScreen = textA.substr(0, textA.rfind("\n\ninterface = { "));
    ASSERT_GE(beforeScreen.size(), tail.size());
    EXPECT_EQ(beforeScreen.substr(beforeScreen.size() - tail.size()), tail);
    // The header: a saved game, the version text with the check code of these database files,
    // the option file beside the save, and the nations in their file order.
    EXPECT_STRNE(GameVersion.versionText, "Quorvane v 1.05.1 (AAAA)");
    EXPECT_NE(textA.find(std::string("\twhich = \"") + GameVersion.versionText + "\" \n"), std::string::npos);
    EXPECT_NE(textA.find("\tsaved = yes \n"), std::string::npos);
    EXPECT_NE(textA.find("\toptionfile = \"scenarios\\a.kvg.cfg\" \n"), std::string::npos);
    // Brevonia, Carvel, Dunmere, Valdmark
    EXPECT_NE(textA.find("\tselectable = { U01 U02 U03 U00 } \n"), std::string::npos);
    EXPECT_LT(textA.find("\tU00 = { \n\t\tsongs = \"sample_u00.txt\" "), textA.find("\tU01 = { "));
    const std::string options = qvtest::ReadFile("scenarios/a.kvg.cfg");
    ASSERT_EQ(options.size(), 1060u);
    EXPECT_EQ(options[874], 7);  // the run's game speed

    ASSERT_TRUE(RunHeadless(RunOptions("scenarios\\a.kvg", 0, "scenarios\\b.kvg")).saved);
    const std::string optionsB = qvtest::ReadFile("scenarios/b.kvg.cfg");
    ASSERT_EQ(optionsB.size(), 1060u);
    // The policy reminder and the energy-to-oil switch get their defaults only when a new scenario
    // starts; a saved game takes them from its option file, which the set-up screens read and this
    // run, without them, does not. Every other byte comes back as saved.
    std::vector<size_t> movedBytes;
    for (size_t i = 0; i < options.size(); ++i)
        if (options[i] != optionsB[i])
            movedBytes.push_back(i);
    EXPECT_EQ(movedBytes, (std::vector<size_t>{998, 1002}));
    EXPECT_EQ(options[998], 1);
    EXPECT_EQ(options[1002], 1);
    const std::vector<std::string> a = LinesBesideLoadDraws(qvtest::ReadFile("scenarios/a.kvg"));
    const std::vector<std::string> b = LinesBesideLoadDraws(qvtest::ReadFile("scenarios/b.kvg"));
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GT(a.size(), 100u);
    // Only the option file's name follows the save's name. The rebels, made rather than read on
    // the first start, get their capital when the game starts, so they are saved as they load.
    std::vector<std::string> moved;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            moved.push_back(a[i] + " | " + b[i]);
    ASSERT_EQ(moved.size(), 1u) << ::testing::PrintToString(moved);
    EXPECT_NE(moved[0].find("optionfile"), std::string::npos);

    // A second load and save changes nothing but the option file.
    ASSERT_TRUE(RunHeadless(RunOptions("scenarios\\b.kvg", 0, "scenarios\\c.kvg")).saved);
    const std::vector<std::string> c = LinesBesideLoadDraws(qvtest::ReadFile("scenarios/c.kvg"));
    ASSERT_EQ(b.size(), c.size());
    int differing = 0;
    for (size_t i = 0; i < b.size(); ++i)
        differing += b[i] != c[i];
    EXPECT_EQ(differing, 1);
    EXPECT_EQ(qvtest::ReadFile("scenarios/c.kvg.cfg"), optionsB);
    const std::vector<std::string> gameB = LinesBesideLoadDraws(qvtest::ReadFile("scenarios/b.kvg"));
    ASSERT_TRUE(RunHeadless(RunOptions("scenarios\\b.kvg", 0, "scenarios\\b.kvg")).saved);
    EXPECT_EQ(LinesBesideLoadDraws(qvtest::ReadFile("scenarios/b.kvg")), gameB);
    EXPECT_EQ(qvtest::ReadFile("scenarios/b.kvg.cfg"), optionsB);
}

// A year of the sample's war, saved: once the computer's start has regrouped it, each load and save
// gives the saved file back byte for byte, every convoy, unit, division, relation, stock and the
// weather with it.
TEST_F(HeadlessRunTest, AYearOfWarSavedLoadsAndSavesToTheSameBytes)
{
    // The sample's own war alone: with the computer's diplomacy on, U00's alliance joins it and
    // the convoys this test looks for stop sailing.
    HeadlessOptions war = RunOptions("scenarios\\sample.kvg", 360, "scenarios\\war.kvg");
    war.beforeDays = [](const HeadlessSummary&) { GameRuleSwitches[kRuleDiplomacy] = 0; };
    ASSERT_TRUE(RunHeadless(war).saved);
    EXPECT_NE(qvtest::ReadFile("scenarios/war.kvg").find("\t\tattackers = { id = "), std::string::npos);
    EXPECT_NE(qvtest::ReadFile("scenarios/war.kvg").find("\n\tconvoy = "), std::string::npos);
    // The Kings' start regroups what their commanders took in during the year (a fleet that gained
    // transports goes to the transport minister, which sends its surplus escorts off as a fleet of
    // their own): the first load may change the game once, every later one gives it back.
    ASSERT_TRUE(RunHeadless(RunOptions("scenarios\\war.kvg", 0, "scenarios\\war.kvg")).saved);
    const std::string saved = qvtest::ReadFile("scenarios/war.kvg");
    for (int cycle = 1; cycle <= 3; ++cycle) {
        ASSERT_TRUE(RunHeadless(RunOptions("scenarios\\war.kvg", 0, "scenarios\\war.kvg")).saved) << cycle;
        const std::string again = qvtest::ReadFile("scenarios/war.kvg");
        if (again == saved)
            continue;
        const std::vector<std::string> a = Lines(saved), b = Lines(again);
        size_t i = 0;
        while (i < a.size() && i < b.size() && a[i] == b[i])
            ++i;
        FAIL() << "load " << cycle << " changed line " << i + 1 << ": \"" << (i < a.size() ? a[i] : "")
               << "\" became \"" << (i < b.size() ? b[i] : "") << "\"";
    }
}

// Whether two saved lines differ only where a value written to four places came back whole
// ("3.0000" read as 3 is written "3"), the one change the save's number format makes.
bool SameButWholeReals(const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    std::string cut = a;
    for (size_t at = cut.find(".0000 "); at != std::string::npos; at = cut.find(".0000 ", at))
        cut.erase(at, 5);
    return cut == b;
}

// The sample's year under seed 1 ends with a leader handed between the allies' units, under seed
// 4 (the computer's war) with the Danish Headquarters marching out of Memel into East Prussia: each year's
// save, loaded and saved, keeps every line (the march, its mission and every leader list), and the
// second load gives the first one's text back.
TEST_F(HeadlessRunTest, AYearsSaveLoadedTwiceKeepsEveryLine)
{
    for (const uint32_t seed : {1u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        HeadlessOptions year = RunOptions("scenarios\\sample.kvg", 360, "scenarios\\y0.kvg");
        year.seed = seed;
        ASSERT_TRUE(RunHeadless(year).saved);
        ASSERT_TRUE(RunHeadless(RunOptions("scenarios\\y0.kvg", 0, "scenarios\\y1.kvg")).saved);
        ASSERT_TRUE(RunHeadless(RunOptions("scenarios\\y1.kvg", 0, "scenarios\\y2.kvg")).saved);
        const std::vector<std::string> y0 = Lines(qvtest::ReadFile("scenarios/y0.kvg"));
        const std::vector<std::string> y1 = Lines(qvtest::ReadFile("scenarios/y1.kvg"));
        const std::vector<std::string> y2 = Lines(qvtest::ReadFile("scenarios/y2.kvg"));
        if (seed == 4) {  // the march the save holds
            EXPECT_NE(std::find(y0.begin(), y0.end(), "\t\tmission = { task = 1 location = 6 } "), y0.end());
        }
        ASSERT_EQ(y0.size(), y1.size());
        for (size_t i = 0; i < y0.size(); ++i) {
            if (y0[i].find("optionfile = ") == std::string::npos) {
                EXPECT_TRUE(SameButWholeReals(y0[i], y1[i]))
                    << "line " << i + 1 << ": \"" << y0[i] << "\" became \"" << y1[i] << "\"";
            }
        }
        // A leader stands in one place: a unit or one country's list.
        std::map<std::string, int> leaderIds;
        for (size_t i = 1; i < y0.size(); ++i)
            if (y0[i - 1].find("\tleader = { ") != std::string::npos && y0[i].find("\tid = { type = 6 id = ") != std::string::npos)
                ++leaderIds[y0[i].substr(y0[i].find_first_not_of('\t'))];
        ASSERT_GT(leaderIds.size(), 10u);
        for (const auto& [id, count] : leaderIds)
            EXPECT_EQ(count, 1) << id;
        ASSERT_EQ(y1.size(), y2.size());
        for (size_t i = 0; i < y1.size(); ++i) {
            if (y1[i].find("optionfile = ") == std::string::npos) {
                EXPECT_EQ(y1[i], y2[i]) << "line " << i + 1;
            }
        }
    }
}

TEST_F(HeadlessRunTest, AMissingScenarioOrAFolderStartsNoGameAndSavesNothing)
{
    std::filesystem::create_directories("scenarios/folder.kvg");
    for (const char* path : {"scenarios\\none.kvg", "scenarios\\folder.kvg"}) {
        const HeadlessSummary s = RunHeadless(RunOptions(path, 1, "scenarios\\empty.kvg"));
        EXPECT_FALSE(s.started) << path;
        EXPECT_EQ(s.startError, "cannot be opened") << path;
        EXPECT_FALSE(s.saved) << path;
        EXPECT_FALSE(std::filesystem::exists("scenarios/empty.kvg")) << path;
    }
}

TEST_F(HeadlessRunTest, ASaveThatFailsPartWayKeepsTheEarlierSaveAndSaysSo)
{
    ASSERT_TRUE(RunHeadless(RunOptions("scenarios\\sample.kvg", 3, "scenarios\\a.kvg")).saved);
    const std::string game = qvtest::ReadFile("scenarios/a.kvg");
    const std::string options = qvtest::ReadFile("scenarios/a.kvg.cfg");
    plat::TakeShownMessageBoxes();
    // A disk that fills inside the game file: both files stay as they were.
    plat::FailWritesAfter(4000);
    HeadlessSummary s = RunHeadless(RunOptions("scenarios\\sample.kvg", 5, "scenarios\\a.kvg"));
    plat::FailWritesAfter(-1);
    EXPECT_TRUE(s.started);
    EXPECT_FALSE(s.saved);
    EXPECT_EQ(qvtest::ReadFile("scenarios/a.kvg"), game);
    EXPECT_EQ(qvtest::ReadFile("scenarios/a.kvg.cfg"), options);
    auto boxes = plat::TakeShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Could not save scenarios\\a.kvg: write failed (No space left on device).");

    // One that fills inside the option file: the new game is whole, the earlier option file stays.
    // The weather grows the game file day by day, so the limit comes from a whole save of five days.
    ASSERT_TRUE(RunHeadless(RunOptions("scenarios\\sample.kvg", 5, "scenarios\\five.kvg")).saved);
    const size_t fiveDays = qvtest::ReadFile("scenarios/five.kvg").size();
    plat::TakeShownMessageBoxes();
    plat::FailWritesAfter(int64_t(fiveDays + 500));
    s = RunHeadless(RunOptions("scenarios\\sample.kvg", 5, "scenarios\\a.kvg"));
    plat::FailWritesAfter(-1);
    EXPECT_FALSE(s.saved);
    EXPECT_NE(qvtest::ReadFile("scenarios/a.kvg"), game);
    EXPECT_EQ(qvtest::ReadFile("scenarios/a.kvg.cfg"), options);
    boxes = plat::TakeShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Could not save scenarios\\a.kvg.cfg: write failed (No space left on device).");
    for (const auto& e : std::filesystem::directory_iterator("scenarios"))
        EXPECT_NE(e.path().filename().string()[0], '.') << "a temporary file stayed behind";
}

}  // namespace

namespace {

// What the sample world gives the province rules to work on: an occupied province under a discontented
// occupier, and a colony reached only by sea.
TEST_F(HeadlessRunTest, TheSampleWorldHasOccupiedLandAndAColony)
{
    HeadlessOptions options = RunOptions("scenarios\\sample.kvg", 2, "scenarios\\a.kvg");
    bool looked = false;
    options.afterDays = [&](const HeadlessSummary&) {
        looked = true;
        const CProvince* croatia = GetProvince(11);
        ASSERT_TRUE(croatia->owner && croatia->controller);
        EXPECT_STREQ(croatia->owner->tag, "U03");
        EXPECT_STREQ(croatia->controller->tag, "U02");
        // The scenario's 12, less 5 percent for each of the ten posts the start filled, then two days
        // of the daily change.
        EXPECT_FLOAT_EQ(croatia->controller->dissent, kOccupierDissentAfterTwoDays);
        const CProvince* albania = GetProvince(12);
        ASSERT_TRUE(albania->owner);
        EXPECT_STREQ(albania->owner->tag, "U00");
        EXPECT_TRUE(albania->IsColonial());
        EXPECT_NE(albania->port_units, nullptr);
        EXPECT_NE(albania->graph_node, GetProvince(3)->graph_node);  // no land road home
    };
    ASSERT_TRUE(RunHeadless(options).started);
    EXPECT_TRUE(looked);
}

TEST_F(HeadlessRunTest, TwoYearsFromOneSeedSaveTheSameBytes)
{
    HeadlessOptions options = RunOptions("scenarios\\sample.kvg", 360, "scenarios\\same.kvg");
    options.seed = 7;
    ASSERT_TRUE(RunHeadless(options).saved);
    const std::string one = qvtest::ReadFile("scenarios/same.kvg");
    ASSERT_TRUE(RunHeadless(options).saved);
    // The player's view is the screen's, kept across runs in one process: the world is compared.
    auto world = [](const std::string& text) { return Lines(text.substr(0, text.rfind("\n\ninterface = { "))); };
    const std::vector<std::string> a = world(one);
    const std::vector<std::string> b = world(qvtest::ReadFile("scenarios/same.kvg"));
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i], b[i]) << "line " << i;
    // The scenario's rain front and the patterns the weather update made, under the kind every machine
    // numbers alike.
    EXPECT_NE(one.find("\tweather = { \n\t\tpattern = { \n\t\t\tid = { type = 9424 id = 1 } "), std::string::npos);
    EXPECT_NE(one.find("\t\tpattern = { \n\t\t\tid = { type = 9424 id = 2 } "), std::string::npos);
    // U00's computer annexed Memel and keeps all its land; U02 takes U03's Croatia but loses its
    // Bohemian mountains to U03, which keeps Bosnia and Bulgaria.
    EXPECT_NE(one.find("\townedprovinces = { 1 2 3 4 5 6 12 15 22 } \n\tcontrolledprovinces = { 1 2 3 4 5 6 12 15 22 } \n"),
              std::string::npos);
    EXPECT_NE(one.find("\townedprovinces = { 8 9 } \n\tcontrolledprovinces = { 9 11 } \n"), std::string::npos);
    EXPECT_NE(one.find("\townedprovinces = { 10 11 13 } \n\tcontrolledprovinces = { 13 10 8 } \n"), std::string::npos);
    EXPECT_EQ(one.find("\ttag = U07 \n"), std::string::npos);
    // The game start filled every post; the minister whose last year was 1936 retired in the yearly
    // pass and the review gave his post to the replacement.
    for (const char* post : {"HeadOfState", "HeadOfGovernment", "ForeignMinister", "ArmamentMinister",
                             "MinisterOfSecurity", "MinisterOfIntelligence", "ChiefOfStaff", "ChiefOfArmy",
                             "ChiefOfNavy", "ChiefOfAir"})
        EXPECT_NE(one.find(std::string("\t") + post + " = { type = 9 id = 1"), std::string::npos) << post;
    EXPECT_NE(one.find("\tMinisterOfSecurity = { type = 9 id = 1081 } \n"), std::string::npos);
    // The retired minister stays in the minister list (the country block writes it) but holds no post.
    for (const char* post : {"HeadOfState", "HeadOfGovernment", "ForeignMinister", "ArmamentMinister",
                             "MinisterOfSecurity", "MinisterOfIntelligence", "ChiefOfStaff", "ChiefOfArmy",
                             "ChiefOfNavy", "ChiefOfAir"})
        EXPECT_EQ(one.find(std::string("\t") + post + " = { type = 9 id = 1004 }"), std::string::npos) << post;
}

}  // namespace

// The unit database of the sample world under validation: the log of its steps, byte for byte, and no
// error counted by them.
TEST_F(HeadlessRunTest, SampleUnitDatabaseLogMatchesTheRecordedOne)
{
    int32_t errors = 0;
    const HeadlessSummary s = qvtest::ValidatedSampleStart(errors);
    EXPECT_TRUE(s.started);
    const std::string log = qvtest::ReadFile("savedebug.txt");
    EXPECT_EQ(0, errors) << log;
    const size_t begin = log.find("\nParsing division_types.txt{\n");
    ASSERT_NE(std::string::npos, begin) << log;
    // The brigades' chains are the last step that logs.
    size_t end = log.find("\nReading brigade model files...{\n", begin);
    ASSERT_NE(std::string::npos, end);
    end = log.find("\nUPGRADE PATHS\n", end);
    ASSERT_NE(std::string::npos, end);
    end = log.find("\n}\n", end);
    ASSERT_NE(std::string::npos, end);
    const std::string part = log.substr(begin, end + 3 - begin);
    EXPECT_EQ(std::string::npos, part.find("ERROR")) << part;
    const std::string golden = qvtest::ReadFile(std::string(QV_SOURCE_DIR) + "/tests/scenario/UnitDatabaseGolden.txt");
    if (part != golden) {
        // The test's folder goes with the test: the new log is kept in the build folder.
        const auto now = std::filesystem::path(QV_BINARY_DIR) / "UnitDatabaseGolden.now.txt";
        qvtest::WriteFile(now.string(), part);
        ADD_FAILURE() << "the log differs from tests/scenario/UnitDatabaseGolden.txt; the new one is " << now.string();
    }
}

namespace {

// The first run in a fresh copy rebuilds the air distance table from distances.csv; the second reads
// the file it left, and both leave no message box behind (the unit sprites are found).
TEST_F(HeadlessRunTest, FirstRunRebuildsTheAirDistancesAndTheSecondReadsThem)
{
    std::filesystem::remove("map/airdist.tbl");
    plat::TakeShownMessageBoxes();
    for (int run = 0; run < 2; ++run) {
        std::filesystem::remove("savedebug.txt");
        detail::ResetLogState();
        ExternalErrorCount = 0;
        EXPECT_TRUE(RunHeadless(RunOptions("scenarios\\sample.kvg", 0, "")).started);
        const std::string log = qvtest::ReadFile("savedebug.txt");
        const bool rebuilt = log.find("airdist.tbl not found! Recalculating from map\\distances.csv... Done! "
                                      "(253 calculations for 23 provinces in ") != std::string::npos;
        EXPECT_EQ(run == 0, rebuilt) << log;
        EXPECT_NE(std::string::npos, log.find("Reading distances from map\\airdist.tbl... Done! (23 provinces read in "))
            << log;
        EXPECT_EQ(0, ExternalErrorCount) << log;
        EXPECT_EQ(508u, qvtest::ReadFile("map/airdist.tbl").size());
        EXPECT_TRUE(plat::TakeShownMessageBoxes().empty());
    }
    ExternalErrorCount = 0;
    detail::ResetLogState();
}

}  // namespace
