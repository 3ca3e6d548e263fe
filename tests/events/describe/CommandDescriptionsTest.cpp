// The one-line descriptions of event commands: the rows' texts and arguments, the player's point
// of view, the names by index, the multiplier's number form, buffers that cut, and the row tables.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "core/Format.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/CountryFixture.h"
#include "country/LocalPlayer.h"
#include "database/MiscConstants.h"
#include "events/EventCommand.h"
#include "events/Trigger.h"
#include "events/describe/CommandDescriptions.h"
#include "events/describe/DescriptionRows.h"
#include "events/describe/WhichTypeNames.h"
#include "platform/MessageBox.h"

namespace describetest {

// Stores text under tag as a heap copy, terminator included (size() + 1 bytes). The copy outlives
// the std::string argument, which is often a temporary made from a literal, and nothing here
// deletes it. Setting a tag again replaces its text for the rest of the test, so the order of
// calls matters.
void SetText(const char* tag, const std::string& text)
{
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    TextDB.Set(tag, copy);
}

// Two distinct country ids: the commands are described for kPlayer, and kOther is the second party
// where a row names two countries.
constexpr uint32_t kPlayer = 5, kOther = 6;

class CommandDescriptionsTest : public qvtest::CountryFixture {
protected:
    // The order matters: the base fixture first, then fresh registries, then the two countries,
    // and the local player once its country exists. The ASSERTs stop a test here rather than let
    // it go on with a null country.
    void SetUp() override
    {
        qvtest::CountryFixture::SetUp();
        ResetObjectRegistries(CObjectId(), 0);
        player = Make(kPlayer);
        other = Make(kOther);
        ASSERT_NE(player, nullptr);
        ASSERT_NE(other, nullptr);
        // Descriptions are written for the local player. Without one even the empty command gives
        // "", as ThePlayersPointOfView shows, so the tables below depend on this call.
        SetLocalPlayer(player, nullptr);
        // Making a country in an empty folder reports its missing pictures and leaves the dialogs
        // switched off: the reports these tests count come after.
        plat::TakeShownMessageBoxes();
        detail::ResetLogState();
    }
    // Undoes SetUp in reverse: the local player is dropped before the base fixture is torn down,
    // so that it no longer refers to a country of this test, and pending message boxes are drained
    // so the next test starts its count from none.
    void TearDown() override
    {
        SetLocalPlayer(nullptr, nullptr);
        plat::TakeShownMessageBoxes();
        qvtest::CountryFixture::TearDown();
    }

    // Runs one description into a buffer of exactly capacity bytes and returns the text up to the
    // first zero. The buffer starts full of 'x', so a description that writes nothing or leaves
    // out its terminator can't pass for an empty one. Capacity must be at least 1.
    static std::string Describe(const CEventCommand& c, size_t capacity = 1024)
    {
        std::vector<char> out(capacity, 'x');
        DescribeEventCommand(c, out.data(), out.size());
        return std::string(out.data());
    }

    CCountry* player = nullptr;
    CCountry* other = nullptr;
};

// One line of GoldenTable. The number in which goes through the command's constructor, while when
// and where are each written to both the current field and the as-read one; a row that needs the
// two to differ belongs in RowsThatReadTheWorld, which sets whichAsRead apart.
struct Case {
    const char* what;
    int32_t type;
    int32_t which;
    float value;
    int32_t when;     // current and as read
    int32_t where;    // current and as read
    const char* expected;
};

TEST_F(CommandDescriptionsTest, GoldenTable)
{
    SetText("EE_NO_EFFECT", "No effect");
    // The %s in front of a number takes the sign as a text of its own. Row 225 leaves it empty for
    // 0.4 while row 91 writes "+" for the same value, and row 19 writes no sign for 0.
    SetText("EE_COUNTERATTACK", "Counterattack %s%.1f");
    SetText("EE_FREE_MP", "Manpower %s%.1f");
    SetText("EE_TC_MOD_NEW", "TC");
    SetText("EE_MAX_AMPHIB_MOD_NEW", "Amphib");
    SetText("EE_INDUSTRIAL_MULTIPLIER", "Conversion");
    SetText("RESOURCE_OIL", "Oil");
    SetText("RESOURCE_ENERGY", "Energy");
    SetText("EE_RESOURCE", "%s %s%.1f");
    SetText("EE_RRISK", "Risk %s%d for %d months");
    SetText("EE_RELATIVE_MANPOWER", "Manpower %s%d%%");
    SetText("EE_N_CONVOY", "[%s] %s-%s");
    SetText("EE_DELETE_UNIT", "%s is gone");
    SetText("EE_VP", "VP %s%d");
    SetText("EE_SECEDE_AREA_1", "Area [%s] handed over");
    SetText("EE_BUILD_DIVISION", "Build [%s]");
    // Gives the floored total something to start from: 0.03 counts as 3 %, the command's -5 would
    // bring it to -2 %, and the row shows 1.0 instead because the total does not go below 1.
    player->tc_mod = 0.03f;

    // Some expected texts rest on conversions inside the rows: risk with which 0 prints 12 months
    // but with 6 prints 6, and relative manpower turns 0.25 into 25. The doubled backslash before
    // a percent sign is one backslash in the output. Names that can't be found leave empty
    // brackets or an empty line, not a failure.
    const Case cases[] = {
        {"no row", 2, 0, 0.0f, 0, 0, "A Not-yet described Event Command"},
        {"outside the codes", 318, 0, 0.0f, 0, 0, "A Not-yet described Event Command"},
        {"below the codes", -2, 0, 0.0f, 0, 0, "A Not-yet described Event Command"},
        {"ai_prepare_war", 39, 0, 0.0f, 0, 0, ""},
        {"songs", 43, 0, 0.0f, 0, 0, ""},
        {"empty command", -1, 0, 0.0f, 0, 0, "No effect"},
        {"rsign of 0.4", 225, 0, 0.4f, 0, 0, "Counterattack 0.4"},
        {"sign of 0.4", 91, 0, 0.4f, 0, 0, "Manpower +0.4"},
        {"sign of nought", 19, 0, 0.0f, 0, 0, "VP 0"},
        {"floored total", 258, 0, -5.0f, 0, 0, "TC : -5.0\\% (1.0\\%)\n"},
        {"set amphibious below 0", 262, 0, -3.0f, 1, 0, "Amphib : 0\n"},
        {"unknown label", 160, 9, 5.0f, 0, 0, "Unknown Which Type: +5.00\\%"},
        {"five digits", 159, 16, 1.05f, 0, 0, "Conversion Oil: 1.05"},
        {"point kept", 159, 16, 12.0f, 0, 0, "Conversion Oil: 12."},
        {"resource 6", 256, 6, 2.0f, 0, 0, " +2.0"},
        {"twelve months", 1, 0, 3.0f, 0, 0, "Risk +3 for 12 months"},
        {"six months", 1, 6, 3.0f, 0, 0, "Risk +3 for 6 months"},
        {"relative manpower", 8, 0, 0.25f, 1, 0, "Manpower +25%"},
        {"cargo", 79, 0, 0.0f, 5, 0, ""},  // no provinces: the convoy's places are missing
        {"unit -1", 104, -1, 7.0f, 0, 0, "-1 is gone"},
        {"area past its table", 28, -1, 9999.0f, 0, 0, "Area [] handed over"},
        {"division type past its table", 217, 9999, 0.0f, 0, 0, "Build []"},
    };
    // EXPECT lets the loop run on after a mismatch, so one run lists all failing lines, each named
    // by its what.
    for (const Case& k : cases) {
        CEventCommand c(k.type, k.which, k.value);
        c.when = c.whenAsRead = k.when;
        c.where = c.whereAsRead = k.where;
        EXPECT_EQ(Describe(c), k.expected) << k.what;
    }

    // A mod's text whose conversions do not fit the row's arguments shows its key.
    SetText("EE_COUNTERATTACK", "%d%s");
    // The row passes a text and then a real number, but "%d%s" asks for an integer first. This
    // check has to follow the loop, because the "rsign of 0.4" line needs the text that was just
    // replaced.
    EXPECT_EQ(Describe(CEventCommand(225, 0, 2.0f)), "EE_COUNTERATTACK");
}

TEST_F(CommandDescriptionsTest, UnitModelAndCountryModifierForms)
{
    // Both toughness texts are present with different words, so the result tells which of the two
    // keys the row picked.
    const std::pair<const char*, const char*> texts[] = {
        {"WHICH_TYPE_LAND", "Land"}, {"EE_NOW", "now"},       {"EE_ON_UPGRADE", "later"}, {"EE_SOFT_ATTACK", "Soft"},
        {"EE_MORALE", "Morale"},     {"EE_WEIGHT", "Weight"}, {"EE_OUT_OF_FUEL_COMBAT_MOD", "Dry"},
        {"EE_SNOW_ATTACK", "Snow"},  {"BINFO_TD", "Tough"},   {"UIW_2_TOUGHNESS", "Tough2"}, {"EE_BUILD_COST", "Cost"},
        {"T_IC", "IC"},              {"EE_HQ_SUPPLY_EFF_NEW", "HQ"}, {"EE_GROUND_DEF_EFF", "Ground"},
        {"EE_HQ_COMBAT_EVENT_CHANCE_NEW", "Chance"}, {"EE_TC_MOD_NEW", "TC"},
    };
    for (const auto& [key, text] : texts)
        SetText(key, text);
    // One form of a model or modifier row. In row 105 when picks the ending, 0 for "now" and 1 for
    // "later"; in the modifier rows it decides between adding to the total and setting it. For the
    // build cost, where picks the unit: 1 gives percent, 0 gives IC. The totals in brackets start
    // from 100 % or 1: HQ supply 2.0 gives 102.0, ground defence 0.1 gives 110.0 and chance 0.5
    // gives 1.50. A TC value of 0.5 is lifted to the floor of 1.0 even when it is set.
    struct Form {
        const char* what;
        int32_t type;
        float value;
        int32_t when, where;
        bool toughnessRule;
        const char* expected;
    } forms[] = {
        {"attribute now", 105, 1.5f, 0, 0, false, "Land: Soft +1.50 now"},
        {"attribute on upgrade", 105, 1.5f, 1, 0, false, "Land: Soft +1.50 later"},
        {"percent by rsign", 116, 2.5f, 0, 0, false, "Land: Morale +2(\\%) now"},
        {"whole number", 124, -3.0f, 0, 0, false, "Land: Weight -3 now"},
        {"hundredths", 139, 0.25f, 0, 0, false, "Land: Dry +25% now"},
        {"terrain without when", 170, 5.0f, 1, 0, false, "Land: Snow +5.0\\%"},
        {"toughness rule off", 113, 1.0f, 0, 0, false, "Land: Tough +1.00 now"},
        {"toughness rule on", 113, 1.0f, 0, 0, true, "Land: Tough2 +1.00 now"},
        {"cost in percent", 119, 10.0f, 0, 1, false, "Land: Cost +10.0% now"},
        {"cost in IC", 119, 10.0f, 0, 0, false, "Land: Cost +10.00 IC now"},
        {"HQ supply added", 165, 2.0f, 0, 0, false, "HQ : +2.0\\% (102.0\\%)\n"},
        {"ground defence set", 164, 0.1f, 1, 0, false, "Ground : +10.0\\% (110.0\\%)"},
        {"chance added", 166, 0.5f, 0, 0, false, "Chance : +0.50 (1.50)\n"},
        {"floored when set", 258, 0.5f, 1, 0, false, "TC : 1.0\\%\n"},
    };
    // GameConstants is shared by the whole test program, so the switch is saved before the loop
    // changes it.
    const uint8_t rule = GameConstants.combat.on[262];
    for (const Form& f : forms) {
        CEventCommand c(f.type, 0, f.value);
        c.unitKind = 1;
        c.when = c.whenAsRead = f.when;
        c.where = c.whereAsRead = f.where;
        // Written for each form, not just for the one that turns it on, so no form inherits the
        // setting of the line before.
        GameConstants.combat.on[262] = f.toughnessRule ? 1 : 0;
        EXPECT_EQ(Describe(c), f.expected) << f.what;
    }
    // The loop uses EXPECT, which does not leave the function, so this restore is reached after a
    // mismatch too. An ASSERT in the loop would return early and leave the changed rule to later
    // tests.
    GameConstants.combat.on[262] = rule;
}

TEST_F(CommandDescriptionsTest, RowsThatReadTheWorld)
{
    // Makes the places the convoy lines look up. Provinces 1 and 2 get names; the "missing place"
    // line asks for 7.5, beyond the four made here, and its whole description comes out empty.
    MakeProvinces(4);
    ProvinceArray[1].SetName("Ardel");
    ProvinceArray[2].SetName("Brask");
    SetText("RESOURCE_OIL", "Oil");
    SetText("RESOURCE_ENERGY", "Energy");
    SetText("EE_N_CONVOY", "[%s] %s-%s");
    SetText("EE_CLEAR_EMBARGO_2", "%s clears both against %s");
    SetText("EE_SET_EMBARGO_2", "%s sets both against %s");
    SetText("EE_DOMESTIC", "%d towards %s");
    SetText("EE_DOMESTIC_CURRENT", " (now %d)");
    SetText("DOMNAME_DEM_L", "Democratic");
    SetText("DOMNAME_DEM_R", "Authoritarian");
    SetText("EE_BELLIGERENCE", "%s %s%.1f");
    SetText("EE_NO_EFFECT", "No effect");
    SetText("AUTO_TRADE_EXPORT", "Export");
    SetText("FEOPT_ON", "on");
    SetText("FEOPT_OFF", "off");
    SetText("EE_AUTO_TRADE_OPTION_CHANGE", "%s of %s: %s");
    SetText("EE_ADD_PROV_RESOURCE", "%s at [%s] %+.0f");
    SetText("ORVPP_NUCLEAR_REACTOR", "the reactor");
    // With export of resource 0 already on, switching it on changes nothing and gives "No effect",
    // while switching it off is a real change and gets its own line.
    player->export_allowed[0] = 1;
    // The expected names are read from the countries rather than written out. The belligerence
    // line is compared with GetCountryName, the embargo lines with the countries' own GetName.
    const std::string a = player->GetName(), b = other->GetName(), cn = GetCountryName(int32_t(kPlayer));
    // The text counts slider positions from one, hence the + 1. The value is read from the player,
    // so the test does not depend on where the slider starts.
    const std::string now = std::to_string(player->GetPolicySlider(0) + 1);

    // Like Case, but with whichAsRead as a separate column and an expected text that can be put
    // together at run time. The convoy line reads its start from which (1, Ardel), its end from
    // value (2.0, Brask) and its cargo from when: 5 names two resources, 0 names none. For the
    // domestic slider the sign picks the side and the number is shown without it, so -3 becomes "3
    // towards Authoritarian".
    struct World {
        const char* what;
        int32_t type, which;
        float value;
        int32_t when, where, whichAsRead;
        std::string expected;
    } cases[] = {
        {"oil and energy", 79, 1, 2.0f, 5, 0, 1, "[Oil, Energy] Ardel-Brask"},
        {"no cargo", 79, 1, 2.0f, 0, 0, 1, "[] Ardel-Brask"},
        {"missing place", 79, 1, 7.5f, 1, 0, 1, ""},
        {"embargo 5 clears both", 293, int32_t(kPlayer), 5.0f, 0, int32_t(kOther), int32_t(kPlayer),
         a + " clears both against " + b},
        {"embargo 3 sets both", 293, int32_t(kPlayer), 3.0f, 0, int32_t(kOther), int32_t(kPlayer),
         a + " sets both against " + b},
        {"domestic to the right", 233, 0, -3.0f, 0, 0, 0, "3 towards Authoritarian (now " + now + ")"},
        {"domestic to the left", 233, 0, 3.0f, 0, 0, 0, "3 towards Democratic (now " + now + ")"},
        {"export already on", 289, 0, 1.0f, 6, 0, 0, "No effect"},
        {"export to switch off", 289, 0, 0.0f, 6, 0, 0, "Export of Oil: off"},
        {"import on from the start", 289, 0, 1.0f, 5, 0, 0, "No effect"},
        {"reactor as the place", 273, -4, 2.0f, 0, 0, -4, "Oil at [the reactor] +2"},
        {"no place", 273, 0, 2.0f, 0, 0, 0, "Oil at [] +2"},
        {"belligerence of the player", 56, int32_t(kOther), 1.5f, 0, 0, 0, cn + " +1.5"},
    };
    for (const World& k : cases) {
        CEventCommand c(k.type, k.which, k.value);
        // Only the belligerence line has the two differ: which holds kOther but whichAsRead is 0,
        // and the text names the player.
        c.whichAsRead = k.whichAsRead;
        c.when = c.whenAsRead = k.when;
        c.where = c.whereAsRead = k.where;
        EXPECT_EQ(Describe(c), k.expected) << k.what;
    }
}

TEST_F(CommandDescriptionsTest, ThePlayersPointOfView)
{
    SetText("EE_NO_EFFECT", "No effect");
    // A trigger false for the player empties every row.
    CEventCommand gated(2, 0, 0.0f);
    // An AND without conditions holds, so the NOT around it is false for any country. That gives a
    // trigger that fails without setting up any world state.
    auto* never = new CTriggerNot;
    never->AddTail(new CTriggerAnd);
    gated.trigger.AddTail(never);
    // The list alone does not gate the command; this flag does. Clearing it below brings the
    // description back although the failing condition is still in the trigger.
    gated.hasTrigger = 1;
    EXPECT_EQ(Describe(gated), "");
    gated.hasTrigger = 0;
    EXPECT_EQ(Describe(gated), "A Not-yet described Event Command");

    // A machine without a local human (a headless host) describes nothing.
    SetLocalPlayer(nullptr, nullptr);
    // With a local player these two commands would give "No effect" and the not-yet-described
    // line, so the empty results come from the missing player.
    EXPECT_EQ(Describe(CEventCommand(-1, 0, 0.0f)), "");
    EXPECT_EQ(Describe(CEventCommand(2, 0, 0.0f)), "");
}

TEST_F(CommandDescriptionsTest, BuffersCutAtTheirEnd)
{
    // Longer than the largest buffer tried, so each combination below has to cut.
    const std::string longText(3000, 'a');
    SetText("EE_NO_EFFECT", longText);
    SetText("EE_ALLOW_DIG_IN", longText);
    SetText("EE_COUNTERATTACK", longText + "%s%.1f");
    // Capacity 1 leaves room for the terminator alone, so the expected text is empty.
    for (size_t capacity : {size_t(1), size_t(16), size_t(256), size_t(1024)}) {
        // Three ways to a text: the empty command, a row with a fixed text, and a row with a
        // format. In the last, the sign and number come after 3000 letters and so fall outside
        // even the largest buffer.
        for (int32_t type : {-1, 144, 225}) {
            const std::string out = Describe(CEventCommand(type, 0, 1.0f), capacity);
            EXPECT_EQ(out.size(), capacity - 1) << type << " in " << capacity;
            EXPECT_EQ(out, longText.substr(0, capacity - 1)) << type << " in " << capacity;
        }
    }
}

TEST_F(CommandDescriptionsTest, HostileNumbersNeverCrash)
{
    // Every field straight from a file: ids, kinds and counts far outside their tables.
    const int32_t ints[] = {INT32_MIN, -4, -1, 0, 7, 344, 65536, INT32_MAX};
    // Includes values that don't fit an int32_t and one that is no number. Converting such a float
    // straight to an integer is undefined in C++, so a row that does so has to check the range
    // first.
    const float values[] = {-3.0e38f, -0.5f, 0.0f, 1.0e9f, std::numeric_limits<float>::quiet_NaN()};
    // 319 codes by 8 integers by 5 values makes 12760 descriptions, so keep the lists short when
    // adding to them.
    for (int32_t code = -1; code <= 317; ++code)
        for (int32_t n : ints)
            for (float v : values) {
                CEventCommand c(code, n, v);
                c.when = c.whenAsRead = n;
                // -INT32_MIN does not fit in an int32_t and the negation would itself be
                // undefined, so the largest value stands in for it.
                c.where = c.whereAsRead = n == INT32_MIN ? INT32_MAX : -n;
                // Both flags follow from n, which covers unit kinds 0 and 1 and brigades on and
                // off without two more loops.
                c.unitKind = uint8_t(n & 1);
                c.whichIsBrigade = uint8_t(n < 0);
                // The text itself is not compared. A length below 64 means the terminator was
                // written inside the buffer.
                EXPECT_LT(Describe(c, 64).size(), 64u) << code;
            }
}

TEST_F(CommandDescriptionsTest, ScenarioNameIsReadForEachCommand)
{
    SetText("EE_CHANGE_CAMPAIGN", "On to %s");
    SetText("SCN_LONG_WAR", "The Long War");
    // A relative path, so the folder is made in the test's working directory, and the description
    // looks for the file there.
    std::filesystem::create_directories("scenarios");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before Describe reads it. The nested header block comes first to show that it counts as one
    // statement and is skipped whole.
    std::ofstream("scenarios/next.eug") << "header = { a = { b = 1 } }\nname = \"SCN_LONG_WAR\"\n";
    CEventCommand c(42, 0, 0.0f);
    // The command holds the bare file name; the "scenarios" folder is added when the file is read.
    std::strcpy(c.text, "next.eug");
    EXPECT_EQ(Describe(c), "On to The Long War");
    // Read afresh: a name without a text stands as written; a name past the third statement is not read.
    std::ofstream("scenarios/next.eug") << "name = Plain\n";
    // The same command object is used again with the file changed under it, so a name remembered
    // from the first description would show here.
    EXPECT_EQ(Describe(c), "On to Plain");
    std::ofstream("scenarios/next.eug") << "a = 1 b = 2 c = 3 name = Late\n";
    // a, b and c use up the three statements that are looked at, so name is the fourth and the
    // place for it stays empty.
    EXPECT_EQ(Describe(c), "On to ");
    // An unusual file is no error: none of the three descriptions above may have raised a box.
    // Taking the boxes also empties the list for the count below.
    EXPECT_TRUE(plat::TakeShownMessageBoxes().empty());

    // A missing file is reported once per command, and the name is empty.
    std::strcpy(c.text, "gone.eug");
    EXPECT_EQ(Describe(c), "On to ");
    int reports = 0;
    // Other boxes may be shown too, so only those with the critical caption are counted, and each
    // of them must name the file.
    for (const plat::MessageBoxRequest& box : plat::TakeShownMessageBoxes())
        if (box.caption == "Critical error!") {
            ++reports;
            EXPECT_NE(box.text.find("gone.eug"), std::string::npos);
        }
    EXPECT_EQ(reports, 1);
}

TEST_F(CommandDescriptionsTest, WhichTypeAndResourceNames)
{
    SetText("WHICH_TYPE_LAND", "Land");
    SetText("EE_NOW", "now");
    SetText("RESOURCE_MONEY", "Money");
    SetText("RESOURCE_SUPPLY", "Supplies");
    SetText("RESOURCE_RARE_MATERIALS", "Rare");
    struct Name {
        int32_t index;
        const char* expected;
    };
    // The valid indexes run from 0 to 20; 21 and -1 are the first values outside on either side.
    for (const Name& n : {Name{0, "Land"}, Name{12, "now"}, Name{20, "Money"}, Name{21, "Unknown Which Type"},
                          Name{-1, "Unknown Which Type"}})
        EXPECT_STREQ(GetWhichTypeName(n.index), n.expected) << n.index;
    // The resource index puts rare materials third, before money and supplies.
    for (const Name& n : {Name{3, "Rare"}, Name{4, "Money"}, Name{5, "Supplies"}, Name{6, ""}, Name{-1, ""},
                          Name{1000000, ""}}) {
        // An index outside 0 to 5 gives an empty string, not a null pointer. The pointer is
        // checked first because callers pass it on as a text.
        const char* name = GetResourceName(n.index);
        ASSERT_NE(name, nullptr) << n.index;
        EXPECT_STREQ(name, n.expected) << n.index;
    }
}

// Trailing zeros go but the decimal point stays, so 12.0 is "12.". The digits are rounded before
// the form is chosen: 99999.7 becomes 100000, which needs six digits, and is written "1.e+005".
// Exponents have at least three digits, and small numbers such as 0.05 use the exponent form as
// well.
TEST(DescriptionNumbers, FiveSignificantDigits)
{
    struct Number {
        double value;
        const char* expected;
    } numbers[] = {
        {1.05, "1.05"},   {12.0, "12."},          {0.0, "0."},         {0.5, "0.5"},   {-2.5, "-2.5"},
        {12345.0, "12345."}, {123456.0, "1.2346e+005"}, {99999.7, "1.e+005"}, {0.05, "5.e-002"},
        {0.123456, "0.12346"}, {1e-5, "1.e-005"}, {-3e120, "-3.e+120"},
    };
    for (const Number& n : numbers) {
        char out[64];
        describe::WriteFiveDigits(n.value, out, sizeof out);
        EXPECT_STREQ(out, n.expected) << n.value;
    }
    // The full text would be "1.2346e+005". Four bytes hold three characters and the terminator,
    // so the cut drops the exponent too.
    char tiny[4];
    describe::WriteFiveDigits(123456.0, tiny, sizeof tiny);
    EXPECT_STREQ(tiny, "1.2");
}

// The four counts add up to 304, which is the 319 codes from -1 to 317 less the fifteen without a
// row. Adding a row means changing its table's count here and taking its code out of withoutRow.
TEST(DescriptionRows, CountsAndCoverage)
{
    using namespace describe;
    EXPECT_EQ(PlainRowCount, 127u);
    EXPECT_EQ(ModelRowCount, 86u);
    EXPECT_EQ(ModifierRowCount, 14u);
    EXPECT_EQ(HandRowCount, 77u);
    // Every code from -1 to 317 has exactly one row, except the fifteen without one.
    std::multiset<int32_t> codes;
    for (size_t i = 0; i < PlainRowCount; ++i)
        codes.insert(PlainRows[i].code);
    for (size_t i = 0; i < ModelRowCount; ++i)
        codes.insert(ModelRows[i].code);
    for (size_t i = 0; i < ModifierRowCount; ++i)
        codes.insert(ModifierRows[i].code);
    for (size_t i = 0; i < HandRowCount; ++i)
        codes.insert(HandRowCodes[i]);
    const std::set<int32_t> withoutRow = {2, 3, 4, 5, 16, 22, 63, 65, 74, 75, 76, 77, 78, 283, 286};
    for (int32_t code = -1; code <= 317; ++code)
        EXPECT_EQ(codes.count(code), withoutRow.count(code) ? 0u : 1u) << code;
    // The loop looks at codes from -1 to 317. A row with a code outside that range would show up
    // only in this total.
    EXPECT_EQ(codes.size(), 319u - withoutRow.size());
}

/** The sample world's texts against the rows: every format takes the arguments its row passes. */
class SampleDescriptionTexts : public CommandDescriptionsTest {
protected:
    // Swaps the hand-set texts for the sample's real ones. The config folder must be copied before
    // LoadAll, which reads it from the working directory.
    void SetUp() override
    {
        CommandDescriptionsTest::SetUp();
        std::filesystem::copy(std::filesystem::path(QV_DATA_DIR) / "config", "config",
                              std::filesystem::copy_options::recursive);
        TextDB.LoadAll(0);
        // The fixture's countries come without the sample's country file: their tags get a name.
        const std::string unknown = TextDB.GetText("NO SUCH TEXT IN THE SAMPLE");
        for (uint32_t id = 0; id < uint32_t(kCountryTableSize); ++id)
            if (TextDB.GetText(GetCountryTag(id)) == unknown)
                SetText(GetCountryTag(id), "Somewhere");
        player->SetName("Ourland");
        other->SetName("Theirland");
    }
};

TEST_F(SampleDescriptionTexts, EveryFormatFitsItsRow)
{
    using namespace describe;
    const std::string unknown = TextDB.GetText("NO SUCH TEXT IN THE SAMPLE");
    for (size_t i = 0; i < PlainRowCount; ++i) {
        const PlainRow& row = PlainRows[i];
        // Literal rows keep their key in textKey, the others in format. A null key ends the test
        // here, before it is looked up.
        const char* key = row.form == RowForm::Literal ? row.textKey : row.format;
        ASSERT_NE(key, nullptr) << row.code;
        EXPECT_NE(TextDB.GetText(key), unknown) << key;
        // The argument check below is for Key rows; the other forms are covered by the pass over
        // all codes at the end.
        if (row.form != RowForm::Key)
            continue;
        // Builds dummy arguments of the kinds the row would pass: integers for NintV, TruncV and
        // W, reals for V and V100, text for the rest. The values don't matter, just the kinds. A
        // new numeric kind of A has to be added to these conditions, or it is tried as text.
        FormatArg args[kMaxRowArgs];
        int count = 0;
        for (A a : row.args) {
            if (a == A::None)
                break;
            FormatArg& f = args[count++];
            if (a == A::NintV || a == A::TruncV || a == A::W) {
                f.kind = FormatArg::Int;
                f.i = 1;
            } else if (a == A::V || a == A::V100) {
                f.kind = FormatArg::Real;
                f.d = 1.0;
            } else {
                f.kind = FormatArg::Text;
                f.s = "x";
            }
        }
        char out[1024];
        // A result of 0 means that the text's conversions accepted the arguments. The mod text
        // "%d%s" in GoldenTable is a mismatch of the sort this looks for.
        EXPECT_EQ(FormatTextArgs(out, sizeof out, TextDB.GetText(key), args, count), 0) << key;
    }
    for (size_t i = 0; i < ModelRowCount; ++i)
        EXPECT_NE(TextDB.GetText(ModelRows[i].label), unknown) << ModelRows[i].label;
    for (size_t i = 0; i < ModifierRowCount; ++i)
        EXPECT_NE(TextDB.GetText(ModifierRows[i].label), unknown) << ModifierRows[i].label;
    for (int32_t w = 0; w <= 20; ++w)
        EXPECT_NE(GetWhichTypeName(w), unknown) << w;
    for (int32_t r = 0; r <= 5; ++r)
        EXPECT_NE(GetResourceName(r), unknown) << r;

    // Every code, described for the player of an empty world: no key shows for a text that
    // does not fit, and no text is missing.
    std::set<std::string> keys;
    for (size_t i = 0; i < PlainRowCount; ++i)
        keys.insert(PlainRows[i].format);
    for (int32_t code = -1; code <= 317; ++code) {
        // Rows choose their wording by when, so each code is described with three values of it to
        // reach more than one branch.
        for (int32_t when : {0, 1, 2}) {
            CEventCommand c(code, 1, 1.0f);
            c.when = c.whenAsRead = when;
            const std::string out = Describe(c);
            EXPECT_EQ(out.find("UNKNOWN STRING WANTED"), std::string::npos) << code << " " << out;
            // A text that doesn't fit is replaced by its key, which starts with "EE_" and has no
            // space. rfind with position 0 tests the start of the string only.
            EXPECT_FALSE(out.rfind("EE_", 0) == 0 && out.find(' ') == std::string::npos) << code << " " << out;
        }
    }
}

}  // namespace describetest
