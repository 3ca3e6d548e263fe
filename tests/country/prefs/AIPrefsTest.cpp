// The AI preferences' top level: defaults and the writer's order, the round trip through a saved
// game's block, the messages of broken files, and the lists of countries, provinces and ratios.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "AIPrefsFixture.h"

namespace {

using qvtest::AIPrefsFixture;

// The kDefault strings are joined into one expected text that is compared character for character,
// so spacing, key order and number format all count. Whole values stand without decimals, as in
// min_org = 100, while fractions carry four places, as in 0.1000. The spelling of each key is part
// of the comparison too.
const char* const kDefaultAdmiral =
    "admiral = { target = { } core = { } base = { } ignore = { } min_org = 100 min_dmg = 100 return_org = 25 "
    "return_dmg = 25 min_core_attack_fleets = 0 num_attack_fleets = 0 }";
// Yes/no settings and named choices are written as words here, as in invasion = yes and redirect =
// nearest, so a number in their place would fail the comparison.
const char* const kDefaultInvasion =
    "invasion = { base = 1 random = 1 coastal = 1 beach = 1 distance = 1 max_distance = 99999 "
    "max_staging_distance = 10 pocket = 1 island = 1 enemy = 1 adjacentenemy = 1 air_base = 0.1000 "
    "naval_base = 0.1000 air_support = 0.1000 ignore = no invasion = yes help_allies = yes redirect = nearest }";
// Lists without entries still appear here as "{ }" with one blank inside, such as ignore = { }.
// Top-level lists like combat behave differently: the default text leaves them out altogether.
const char* const kDefaultGarrison =
    "garrison = { defend_overseas_beaches = no key_point_prio_mult = 0 revolt_risk_mult = 0 beach = 50 "
    "reserves = 20 capital = 100 human_border = 200 war_target = 100 opposing_alliance = 100 claim_threat = 100 "
    "unstable_border = 50 war_zone_odds = 2 home_multiplier = 0.5000 overseas_multiplier = 0.3333 "
    "home_peace_cap = 10000 country_priorities = { } province_priorities = { } area_multiplier = { } ignore = { } }";
const char* const kDefaultFront =
    "front = { strength = 1 organisation = 1 dig_in = 1 soft_attack = 1 hard_attack = 1 ground_defense = 1 "
    "support_defense_prop = 0.3300 river = 1 frozen_attack = 1 snow_attack = 1 blizzard_attack = 1 "
    "storm_attack = 1 muddy_attack = 1 largefort = 1 smallfort = 1 occupied = 0.8000 owned = 0.5000 "
    "jungle_attack = 1 mountain_attack = 1 swamp_attack = 1 forest_attack = 1 hill_attack = 1 urban_attack = 1 "
    "recklessness = 1 enemy_reinf_days = 6 front_leader_home = 5 front_leader_overseas = 0 reserve_prop = 0.2000 "
    "panic_ratio_vs_ai = 3 panic_ratio_vs_human = 2 base_attack_odds = 2.5000 min_attack_odds = 1 "
    "max_attack_odds = 3 reinforce_odds = 1 withdraw_odds = 0.5000 distrib_vs_ai = op_defensive "
    "distrib_vs_human = op_defensive enemy_handicap = { } passivity = { } province_priorities = { } }";
// A limit is written even when its switch is off: coastal_fort = no is still followed by
// max_coastal_level = 5 and an empty province list.
const char* const kDefaultConstruction =
    "construction = { max_factor = 0.2000 transports = -1 escorts = -1 AA_batteries = no max_AA_level = 10 "
    "AA_provs = { } coastal_fort = no max_coastal_level = 5 coastal_fort_provs = { } radar_station = no "
    "max_radar = 5 radar_provs = { } air_base = no max_air_base = 5 air_base_provs = { } naval_base = no "
    "max_naval_base = 5 naval_base_provs = { } land_fort = no max_land_level = 5 fort_borders = { } "
    "fort_provs = { } nuclear_reactor = no max_nuclear = 10 rocket_test = no max_rocket = 10 ic_at_war = yes "
    "force_ic_until = 1900 ic_end_year = 1946 IC_provs = { } }";
// Only the nine weights appear by default. The endgoal, preference and ignore lists are missing
// while they are empty, and when filled they come before armor, as EveryTopLevelKeyRoundTrips
// expects.
const char* const kDefaultTechnology =
    "technology = { armor = 1 infantry = 1 industry = 1 aircraft = 1 naval = 1 land_doctrines = 1 "
    "secret_weapons = 1 air_doctrines = 1 naval_doctrines = 1 }";

const char* const kDefaultLeaderRatio =
    "leader_ratio = { land_field_marshal = 0.0300 land_general = 0.0500 land_lt_general = 0.2000 "
    "sea_grand_admiral = 0.0300 sea_admiral = 0.0500 sea_vice_admiral = 0.2000 air_marshal = 0.0300 "
    "air_general = 0.0500 air_lt_General = 0.2000 }";

// DefaultText puts this section between garrison and front, so the order of these constants is not
// the order of the output.
const char* const kDefaultMilitary =
    "military = { relative_build_scheme = yes max_batch_peace = 800 max_batch_war = 500 max_batch_home_front = 190 "
    "extra_convoys_war = 0.0500 extra_convoys_peace = 0.0500 infantry = 30 cavalry = 5 motorized = 10 "
    "mechanized = 5 light_armor = 0 armor = 10 paratrooper = 0 marine = 0 bergsjaeger = 0 garrison = 0 hq = 0 "
    "militia = 0 multi_role = 8 interceptor = 10 strategic_bomber = 0 tactical_bomber = 2 naval_bomber = 0 cas = 0 "
    "transport_plane = 0 flying_bomb = 0 flying_rocket = 0 battleship = 0 light_cruiser = 2 heavy_cruiser = 0 "
    "battlecruiser = 0 destroyer = 5 carrier = 0 escort_carrier = 0 submarine = 5 nuclear_submarine = 0 "
    "transport = 8 artillery = 15 sp_artillery = 5 }";

/** A default task force type: the ten weights as written, then the allowed plans. */
std::string TaskForceType(const char* name, const char* ratio, const char* weights, const char* plans)
{
    // The nine keys are paired with the weights by position alone. For "10 2000 0 0 0 0 -1000000
    // -1 0" rangeweight gets 10, airkillpowerweight 2000, transportcapacityweight -1000000,
    // airvulnurabilityweight -1 and surfacevulnurabilityweight 0. Reordering the keys means
    // reordering every weights string in DefaultAirMarshal.
    const char* const keys[] = {"rangeweight",          "airkillpowerweight",       "hardkillpowerweight",
                                "softkillpowerweight",  "navalkillpowerweight",     "strategickillpowerweight",
                                "transportcapacityweight", "airvulnurabilityweight", "surfacevulnurabilityweight"};
    std::string text = std::string("taskforcetype = { name = \"") + name + "\" desiredratio = " + ratio;
    std::string rest = weights;
    for (const char* key : keys) {
        // Each pass cuts one weight off the front of rest. At the last weight find returns npos,
        // so substr takes all that remains and rest becomes empty. A weights string with too few
        // numbers would not stop the loop; it would leave the remaining keys with nothing after
        // their "=".
        const size_t blank = rest.find(' ');
        text += std::string(" ") + key + " = " + rest.substr(0, blank);
        rest = blank == std::string::npos ? "" : rest.substr(blank + 1);
    }
    std::string flags = plans;
    size_t at = 0;
    while (at < flags.size()) {
        const size_t blank = flags.find(' ', at);
        // Each plan becomes a flag: "idle reorganize" yields " idle = yes reorganize = yes". For
        // the last word blank is npos, and blank - at is then still far longer than the text, so
        // substr stops at its end.
        text += " " + flags.substr(at, blank - at) + " = yes";
        // Moving to flags.size() after the last word ends the loop. Adding one to npos instead
        // would wrap to 0 and start the list again.
        at = blank == std::string::npos ? flags.size() : blank + 1;
    }
    return text + " }";
}

// Joins the marshal's own settings with six task force types in fixed order. Their desired ratios,
// 0.4 + 0.2 + 0.1 + 0.1 + 0.1 + 0.1, add up to 1. The blanks between the types are added here,
// because TaskForceType returns its text without any at either end.
std::string DefaultAirMarshal()
{
    return "air_marshal = { icxdayscostfactor = 10 manpowercostfactor = 100 destructionriskthreashold = 0.2000 "
           "airsuperioritydesirability = 3 airsuperioritylosstolerance = 0.8000 groundattacklosstolerance = 1 "
           "groundattackdesirability = 2 interdictionlosstolerance = 1.5000 inderdictiondesirability = 1 "
           "logisticalstrikelosstolerance = 1.5000 logisticalstrikeefficency = 0.0100 "
           "logisticalstrikedesirability = 4 runwaycrateringlosstolerance = 1 runwaycrateringefficency = 0.0100 "
           "runwaycrateringdesirability = 1 strategicstriketolerance = 1 strategicstrikeefficency = 0.0100 "
           "strategicstrikedesirability = 5 nukestriketolerance = 1 nukestrikedesirability = 5 "
           "installationstriketolerance = 1 installationstrikeefficency = 0.0100 "
           "installationstrikedesirability = 1 navalstriketolerance = 1 navalstrikedesirability = 10 "
           "portstriketolerance = 1 portstrikedesirability = 9 convoyraidtolerance = 1 convoyraiddesirability = 0 "
           "min_mission_strength_org = 0.5000 " +
           TaskForceType("Air Superiority", "0.4000", "10 2000 0 0 0 0 -1000000 -1 0",
                         "idle reorganize air_superiority") +
           " " +
           TaskForceType("Soft Bombing", "0.2000", "10 0 0 2000 0 0 -1000000 0 -1",
                         "idle reorganize interdiction ground_attack") +
           " " +
           TaskForceType("Hard Bombing", "0.1000", "10 0 2000 0 0 0 -1000000 0 -1",
                         "idle reorganize interdiction ground_attack") +
           " " +
           TaskForceType("Strategic Bombing", "0.1000", "10 0 0 0 0 2000 -1000000 -0.5000 -0.5000",
                         "idle reorganize logistical_strike runway_cratering strategic_bombardment "
                         "installation_strike") +
           " " +
           TaskForceType("Naval Bombing", "0.1000", "10 0 0 0 2000 0 -1000000 0 -1",
                         "idle reorganize naval_strike port_strike convoy_air_raiding") +
           " " +
           TaskForceType("Airlift", "0.1000", "10 0 -2000 -2000 0 -2000 1000000 -1 0",
                         "idle reorganize airborne_assault air_supply") +
           " }";
}

// Builds what an untouched CAIPrefs is expected to write, as one line. A new key or section in the
// writer has to be added here at the very place where it is written.
std::string DefaultText()
{
    // The leading std::string is needed so that the + operators join strings; two plain literals
    // or char pointers cannot be added. In this default form admiral follows exp_force_ratios
    // directly, since no optional list such as no_exp_forces_to has entries.
    return std::string("ai = { switch = no flags = { } max_front_ratio = 4 max_front_ratios = { } "
                       "max_garrison_prop = 0.2000 min_garrison_prop = 0.1000 evac_islands = yes "
                       "use_offensive_supply = yes neutrality = 0 war = 50 ferocity = no reinforcement = 0.1000 "
                       "upgrading = 0.1000 desperation = 0.3000 "
                       "spyprefs = { percentage_on_spies = 0 percentage_foreign_mission = 0 } "
                       "strat_redeploy_threshold = 5 "
                       "max_redeploying = 0.2500 max_fuel_offensive = 100 exp_force_ratio = 0.6600 "
                       "exp_force_ratios = { } ") +
           kDefaultAdmiral + " trade = { cancel_deal_threshold = 4 } tech_sharing = { } " + kDefaultInvasion + " " +
           DefaultAirMarshal() + " " + kDefaultGarrison + " " + kDefaultMilitary + " " + kDefaultFront + " " + kDefaultConstruction + " " + kDefaultTechnology + " " + kDefaultLeaderRatio + " }";
}

TEST_F(AIPrefsFixture, DefaultsAreWrittenInTheWritersOrderAndComeBackUnchanged)
{
    CAIPrefs prefs;
    EXPECT_EQ(DefaultText(), Printed(prefs));
    // Comparing with DefaultText rather than with the first printout ties the reader to the same
    // fixed text. The zero error count and empty log then show that the reader accepts every key
    // the writer produces by default.
    EXPECT_EQ(DefaultText(), RoundTrip(prefs));
    EXPECT_EQ(0, ExternalErrorCount);
    EXPECT_EQ("", DebugLog());
}

// Nearly every value in the text differs from its default, so a key that is read but not stored,
// or stored but not written, shows up in the printout. The fixture's tags stand for country ids in
// order: AAA is 1, BBB is 2 and CCC is 3, which the lookups at the end rely on.
TEST_F(AIPrefsFixture, EveryTopLevelKeyRoundTrips)
{
    CAIPrefs prefs;
    const char* text =
        "switch = yes flags = { mob = 2 } max_front_ratio = 3.5 max_front_ratios = { AAA = 2 BBB = 0.33 }\n"
        "max_garrison_prop = 0.3 min_garrison_prop = 0.05 evac_islands = no use_offensive_supply = no\n"
        "neutrality = 12 war = 80 ferocity = yes reinforcement = 0.2 upgrading = 0.15 desperation = 0.4\n"
        "strat_redeploy_threshold = 7 max_redeploying = 0.5 max_fuel_offensive = 250\n"
        "combat = { AAA BBB = 3 } resistance = { CCC = -2 } protect = { AAA = 4 } befriend = { BBB }\n"
        "demand_claims = { CCC } claim_acceptance = 15 liberate = { AAA } liberate_nation = { BBB }\n"
        "target = { 4 = 20 5 = 30 } exp_force_ratio = 0.5 exp_force_ratios = { CCC = 1.5 }\n"
        "no_exp_forces_to = { AAA CCC }\n"
        "technology = { infantry = 2.5 naval_doctrines = 3 endgoal = { 1200 } preference = { 7 8 } ignore = { 9 } }\n";
    EXPECT_EQ(0, ReadText(prefs, text));
    const std::string printed = Printed(prefs);
    // The expected start of the printout runs as far as the opening of admiral, so it also pins
    // where the optional lists go: combat to target before exp_force_ratio, and no_exp_forces_to
    // after exp_force_ratios. A bare tag in combat or befriend comes out with the value 1, while
    // demand_claims and the liberate lists hold tags alone.
    const std::string head =
        "ai = { switch = yes flags = { mob = 2 } max_front_ratio = 3.5000 max_front_ratios = { AAA = 2 "
        "BBB = 0.3300 } max_garrison_prop = 0.3000 min_garrison_prop = 0.0500 evac_islands = no "
        "use_offensive_supply = no neutrality = 12 war = 80 ferocity = yes reinforcement = 0.2000 upgrading = 0.1500 "
        "desperation = 0.4000 spyprefs = { percentage_on_spies = 0 percentage_foreign_mission = 0 } "
        "strat_redeploy_threshold = 7 max_redeploying = 0.5000 max_fuel_offensive = 250 "
        "combat = { AAA = 1 BBB = 3 } resistance = { CCC = -2 } protect = { AAA = 4 } befriend = { BBB = 1 } "
        "demand_claims = { CCC } claim_acceptance = 15 liberate = { AAA } liberate_nation = { BBB } "
        "target = { 4 = 20 5 = 30 } exp_force_ratio = 0.5000 exp_force_ratios = { CCC = 1.5000 } "
        "no_exp_forces_to = { AAA CCC } admiral = {";
    EXPECT_EQ(head, printed.substr(0, head.size()));
    // This part is searched for rather than compared by position, because the sections from
    // admiral to construction lie in between. The weight infantry = 2.5 is kept as a whole number
    // and comes out as 2.
    const std::string technology =
        "technology = { endgoal = { 1200 } preference = { 7 8 } ignore = { 9 } armor = 1 infantry = 2 industry = 1 "
        "aircraft = 1 naval = 1 land_doctrines = 1 secret_weapons = 1 air_doctrines = 1 naval_doctrines = 3 } "
        "leader_ratio = {";
    EXPECT_NE(std::string::npos, printed.find(technology)) << printed;
    // The unregistered technologies are reported and kept.
    EXPECT_EQ(4, ExternalErrorCount) << DebugLog();
    // The printout must be stable: 2.5 has already become 2, so reading it back changes nothing
    // more. The text includes the technologies 1200, 7, 8 and 9, the four ids counted as errors
    // above, so they must survive the second reading too.
    EXPECT_EQ(printed, RoundTrip(prefs));
    EXPECT_EQ(3, prefs.GetCombatValue(2));
    EXPECT_EQ(1, prefs.GetCombatValue(1));
    // CCC is not in the combat list, so the answer is 0. A front ratio falls back differently:
    // without an entry of its own CCC gets the general max_front_ratio of 3.5, as the last check
    // shows.
    EXPECT_EQ(0, prefs.GetCombatValue(3));
    EXPECT_EQ(-2, prefs.GetResistanceValue(3));
    EXPECT_EQ(1, prefs.GetBefriendValue(2));
    EXPECT_FLOAT_EQ(0.33f, prefs.GetMaxFrontRatio(2));
    EXPECT_FLOAT_EQ(3.5f, prefs.GetMaxFrontRatio(3));
}

TEST_F(AIPrefsFixture, BrokenFilesLogTheirLinesAndKeepWhatWasRead)
{
    // The result does not tell whether the whole file was read. A missing "=" or an unexpected
    // field gives -2, but a stray brace ends reading with 0, and war stays at 20 because the later
    // war = 30 is never reached. Duplicated sections are reported and reading goes on: war ends at
    // 30, and the second combat list replaces the first, leaving BBB = 2 without AAA. An obsolete
    // bomber block with known fields is skipped over, so war = 30 after it still counts.
    const struct {
        const char* name;
        const char* text;
        int32_t result;
        const char* log;
        int32_t errors;
        const char* printedPart;  // found in the written text afterwards; '|' separates several
    } cases[] = {
        {"duplicated section", "war = 20\ncombat = { AAA }\ncombat = { BBB = 2 }\nwar = 30\n", 0,
         "\tERROR : Duplicated section [combat] in test.ai, line 3.\n"
         "\tERROR : Duplicated section [war] in test.ai, line 4.\n",
         2, "war = 30 ferocity|max_fuel_offensive = 100 combat = { BBB = 2 } exp_force_ratio"},
        {"extra brace", "war = 20\n}\nwar = 30\n", 0,
         "\tERROR : An extra '}' in AI file found (rest of the file not loaded): test.ai, line 2!\n", 1, "war = 20"},
        {"no equals", "war = 20\nferocity yes\nwar = 30\n", -2,
         "\tERROR : (Missing = in statement.) 'ferocity yes ' Line = 2 file = test.ai\n"
         "\tERROR : AI file parsing error: test.ai, line 2!\n",
         2, "war = 20"},
        {"unexpected field", "war = 20\nhunger = 3\nwar = 30\n", -2,
         "\tERROR : (ai-prefs : Unexpected field) 'hunger = 3' Line = 2 file = test.ai\n", 1, "war = 20"},
        {"obsolete bomber", "bomber = { defensiveIC = 3 occupied = 2 }\nwar = 30\n", 0,
         "\tERROR : The 'bomber' clause is obsolete and should be replaced with an 'air_marshal' clause in test.ai, "
         "line ~ 1.\n",
         1, "war = 30"},
        {"unexpected field in a bomber block", "bomber = { fleet = 3 }\nwar = 30\n", 0,
         "\tERROR : The 'bomber' clause is obsolete and should be replaced with an 'air_marshal' clause in test.ai, "
         "line ~ 1.\n"
         "\tERROR : (ai-prefs : Unexpected field) 'fleet = 3' Line = 1 file = test.ai\n"
         // The bomber block's own brace is then a stray one of the file.
         "\tERROR : An extra '}' in AI file found (rest of the file not loaded): test.ai, line 1!\n",
         3, "war = 50"},
        {"empty file", "", 0, "", 0, "war = 50 ferocity = no"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected log and error count belong to one case alone, so nothing may carry over
        // from the case before.
        FreshLog();
        CAIPrefs prefs;
        EXPECT_EQ(c.result, ReadText(prefs, c.text));
        EXPECT_EQ(c.log, DebugLog());
        EXPECT_EQ(c.errors, ExternalErrorCount);
        const std::string parts = c.printedPart;
        // Splits printedPart at each bar and looks for every piece. min turns npos into the
        // length, so the last piece also ends properly: for "war = 20" bar is 8, at becomes 9 and
        // the loop stops. The pieces are searched independently, so their order is not checked.
        for (size_t at = 0; at <= parts.size();) {
            const size_t bar = std::min(parts.find('|', at), parts.size());
            EXPECT_NE(std::string::npos, Printed(prefs).find(parts.substr(at, bar - at))) << Printed(prefs);
            at = bar + 1;
        }
    }
}

TEST_F(AIPrefsFixture, AStrayBraceEndsASavedGamesBlockSilently)
{
    qvtest::WriteFile("game.txt", "ai = { war = 20 }\nnext = 1\n");
    CStatementReader reader("game.txt", "r");
    // The reader must already have taken the ai statement before Read is handed the block. ASSERT
    // leaves the test on failure, and it does so before nestedPrefs is set, so the static flag
    // cannot stay on for later tests.
    ASSERT_EQ(1, reader.ReadStatement());
    CAIPrefs prefs;
    // With this flag a closing brace is the normal end of the block, whereas in a plain AI file
    // the same brace is logged as an extra one. The flag is shared by all CAIPrefs objects and so
    // is switched off again right after the reading.
    CAIPrefs::nestedPrefs = true;
    EXPECT_EQ(0, prefs.Read(reader));
    CAIPrefs::nestedPrefs = false;
    EXPECT_EQ(20, prefs.war);
    // The reader must stand just behind the block's brace. If Read took one statement too many,
    // "next" would be lost to whoever reads the rest of the saved game.
    EXPECT_EQ(1, reader.ReadStatement());
    EXPECT_STREQ("next", reader.lhs.text);
    EXPECT_EQ(0, ExternalErrorCount);
}

// Reading a file lays it over the existing values instead of starting from the defaults. Single
// values that the file does not name stay, but a list that it does name is replaced as a whole:
// after combat = { BBB } the count is 1 and AAA answers 0.
TEST_F(AIPrefsFixture, ALaterFileChangesOnlyTheKeysItHolds)
{
    CAIPrefs prefs;
    ReadText(prefs, "war = 20\nferocity = yes\ncombat = { AAA }\n");
    const std::string before = Printed(prefs);
    EXPECT_EQ(0, ReadText(prefs, ""));
    EXPECT_EQ(before, Printed(prefs)) << "an empty file changes nothing";
    ReadText(prefs, "war = 80\n");
    EXPECT_EQ(80, prefs.war);
    EXPECT_EQ(1, prefs.ferocity);
    EXPECT_EQ(1, prefs.GetCombatValue(1));
    ReadText(prefs, "combat = { BBB }\n");
    EXPECT_EQ(0, prefs.GetCombatValue(1));
    EXPECT_EQ(1, prefs.combat.GetCount());
}

TEST_F(AIPrefsFixture, AnUnexpectedFieldEndsTheProgramWithoutValidation)
{
    // With validation off, an unexpected field exits with code 1 instead of returning an error
    // code. EXPECT_EXIT runs the statement in a child process, so the test program itself
    // survives, and the empty pattern accepts whatever is printed to stderr.
    ValidationSwitch = false;
    CAIPrefs prefs;
    EXPECT_EXIT(ReadText(prefs, "hunger = 3\n"), ::testing::ExitedWithCode(1), "");
}

TEST_F(AIPrefsFixture, ListEntries)
{
    // Reporting an entry and dropping it are separate matters. A repeated tag in protect is logged
    // but kept, while in max_front_ratios it is dropped when validated and kept silently
    // otherwise. In target the second entry for 4 and the ids 0 and 15 are dropped, yet 11, which
    // is no land province, is logged and kept. After the unknown tag XYZ, "=" and "3" are each
    // taken for tags as well, giving three errors. The unknown technology key leaves its block's
    // brace as a stray one, so war = 9 is not read and 50 remains.
    const struct {
        const char* name;
        bool validation;
        const char* text;
        const char* printedPart;  // "" when only the absence of the key matters
        const char* absentKey;    // a key that must not be written, or null
        const char* log;
        int32_t errors;
    } cases[] = {
        {"tag and tag = value", true, "combat = { AAA BBB = 3 }", "combat = { AAA = 1 BBB = 3 }", nullptr, "", 0},
        {"unknown tag then = 3", true, "combat = { XYZ = 3 }", "", "combat = {",
         "\tERROR : Invalid country TAG [XYZ] in a country list section in test.ai, line 1\n"
         "\tERROR : Invalid country TAG [=] in a country list section in test.ai, line 1\n"
         "\tERROR : Invalid country TAG [3] in a country list section in test.ai, line 1\n",
         3},
        {"a tag twice in protect", true, "protect = { AAA = 4 AAA = 9 }", "protect = { AAA = 4 AAA = 9 }", nullptr,
         "\tERROR : Duplicated country TAG (AAA) in 'protect' list in test.ai, line 1.\n", 1},
        {"max_front_ratios twice, validated", true, "max_front_ratios = { AAA = 2 AAA = 3 }",
         "max_front_ratios = { AAA = 2 }", nullptr,
         "\tERROR : Country TAG [AAA] is used more then once in 'max_front_ratios' section in test.ai, line 1.\n", 1},
        {"max_front_ratios twice, unvalidated", false, "max_front_ratios = { AAA = 2 AAA = 3 }",
         "max_front_ratios = { AAA = 2 AAA = 3 }", nullptr, "", 0},
        {"exp_force_ratios unknown tag", true, "exp_force_ratios = { XYZ = 2 }", "exp_force_ratios = { }", nullptr,
         "\tERROR : Invalid country TAG [XYZ] in 'exp_force_ratios' section in test.ai, line 1.\n", 1},
        {"target value 0, validated", true, "target = { 4 = 0 }", "", "target = { 4",
         "\tERROR : Invalid value [0] (must be > 0) used for province [4] in 'target' section in test.ai, line 1.\n",
         1},
        {"target value 0, unvalidated", false, "target = { 4 = 0 }", "target = { 4 = 0 }", nullptr, "", 0},
        {"target twice and at sea", true, "target = { 4 = 5 4 = 6 11 = 2 0 = 3 15 = 1 }", "target = { 4 = 5 11 = 2 }",
         nullptr,
         "\tERROR : Province ID [4] used more then once in 'target' section in test.ai, line 1.\n"
         "\tERROR : Invalid Province ID [11] - not a land province in 'target' section in test.ai, line 1.\n"
         "\tERROR : Invalid Province ID [0] in 'target' section in test.ai, line 1.\n"
         "\tERROR : Invalid Province ID [15] in 'target' section in test.ai, line 1.\n",
         4},
        {"infantry 2.5", true, "technology = { infantry = 2.5 }", "infantry = 2 industry", nullptr, "", 0},
        {"unknown endgoal kept", true, "technology = { endgoal = { 77 } }", "endgoal = { 77 }", nullptr,
         "\tERROR : Invalid Tech ID [77] found in 'endgoal' section in test.ai, line ~ 1\n", 1},
        {"preference message", true, "technology = { preference = { 78 } }", "preference = { 78 }", nullptr,
         "\tERROR : Invalid Tech ID [78] found in 'preference' section is test.ai, line ~ 1\n", 1},
        {"unknown technology key", true, "technology = { rocketry = 1 }\nwar = 9", "war = 50", nullptr,
         "\tERROR : (ai-prefs : Unexpected field) 'rocketry = 1' Line = 1 file = test.ai\n"
         "\tERROR : An extra '}' in AI file found (rest of the file not loaded): test.ai, line 1!\n",
         2},
        {"tag list with an unknown tag", false, "liberate = { XYZ BBB }", "liberate = { BBB }", nullptr,
         "\tERROR : Invalid country TAG (XYZ) in 'liberate' list in test.ai, line 1.\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FreshLog();
        // The switch is set for every case before anything is read, because several rows give the
        // same text twice and expect different results with and without validation.
        ValidationSwitch = c.validation;
        CAIPrefs prefs;
        ReadText(prefs, c.text);
        const std::string printed = Printed(prefs);
        // An empty printedPart is found at position 0 of any text, so such a row passes here and
        // rests on absentKey, the log and the error count.
        EXPECT_NE(std::string::npos, printed.find(c.printedPart)) << printed;
        // Rows without a forbidden key hold a null pointer, which must not be passed to find.
        if (c.absentKey) {
            EXPECT_EQ(std::string::npos, printed.find(c.absentKey)) << printed;
        }
        EXPECT_EQ(c.log, DebugLog());
        EXPECT_EQ(c.errors, ExternalErrorCount);
    }
}

TEST_F(AIPrefsFixture, LookupsAnswerWithTheFirstEntry)
{
    CAIPrefs prefs;
    // Validation is off so that both BBB entries stay in max_front_ratios; with it the second
    // would be dropped and there would be no choice between 2 and 3 to test.
    ValidationSwitch = false;
    ReadText(prefs, "protect = { AAA = 4 AAA = 9 } max_front_ratios = { BBB = 2 BBB = 3 } max_front_ratio = 6");
    EXPECT_EQ(4, prefs.GetProtectValue(1));
    EXPECT_EQ(0, prefs.GetProtectValue(2));
    EXPECT_FLOAT_EQ(2.0f, prefs.GetMaxFrontRatio(2));
    EXPECT_FLOAT_EQ(6.0f, prefs.GetMaxFrontRatio(1));
}

// Needs a list with at least one entry, since head is followed without a check. The entry's
// pointer is fetched while the node still exists, and the entry is deleted separately once the
// node is out of the list.
static void DropFirstCombatEntry(CAIPrefs& prefs)
{
    const CountryListEntry* first = prefs.combat.head->value;
    prefs.combat.RemoveNode(prefs.combat.head);
    delete first;
}

TEST_F(AIPrefsFixture, LookupsFollowEveryChangeOfTheirLists)
{
    CAIPrefs prefs;
    ValidationSwitch = false;
    ReadText(prefs, "combat = { AAA = 4 BBB = 7 AAA = 9 } befriend = { CCC = 2 }");
    // These questions come before the first change on purpose: anything the lookups remember from
    // answering them would be out of date after the next step.
    EXPECT_EQ(4, prefs.GetCombatValue(1));
    EXPECT_EQ(2, prefs.GetBefriendValue(3));
    // Each step changes the lists as they stand after the one before; every answer is asked again.
    const struct {
        // The steps build on each other, so they cannot be reordered or run alone. Dropping AAA =
        // 4 uncovers the later AAA = 9, which is why combat1 goes from 4 to 9. The id 5000 lies
        // far above the others, so it tests a lookup that depends on the range of ids. Emptying
        // befriend must leave the combat answers as they were.
        const char* name;
        void (*change)(CAIPrefs&);
        int32_t combat1, combat2, combat3, combatFar, befriend3;
    } steps[] = {
        {"first entry dropped", [](CAIPrefs& p) { DropFirstCombatEntry(p); }, 9, 7, 0, 0, 2},
        {"entry added", [](CAIPrefs& p) { p.combat.Append({3, 5}); }, 9, 7, 5, 0, 2},
        {"entry of a far id added", [](CAIPrefs& p) { p.combat.Append({5000, 8}); }, 9, 7, 5, 8, 2},
        {"one entry for another, the count unchanged",
         [](CAIPrefs& p) {
             // By now the first entry is BBB = 7. It goes and {2, 11} comes in at the end, so the
             // list still has four entries. A lookup that noticed changes by the count alone would
             // go on answering 7.
             DropFirstCombatEntry(p);
             p.combat.Append({2, 11});
         },
         9, 11, 5, 8, 2},
        {"another list emptied", [](CAIPrefs& p) { p.befriend.RemoveAll(); }, 9, 11, 5, 8, 0},
        {"emptied", [](CAIPrefs& p) { p.combat.RemoveAll(); }, 0, 0, 0, 0, 0},
        {"read again", [](CAIPrefs& p) { p.combat.Append({2, 1}); p.befriend.Append({3, -6}); }, 0, 1, 0, 0, -6},
    };
    for (const auto& s : steps) {
        s.change(prefs);
        // All five answers are checked after every step, including those the step should not
        // touch, and the step's name is added to a failure message.
        EXPECT_EQ(s.combat1, prefs.GetCombatValue(1)) << s.name;
        EXPECT_EQ(s.combat2, prefs.GetCombatValue(2)) << s.name;
        EXPECT_EQ(s.combat3, prefs.GetCombatValue(3)) << s.name;
        EXPECT_EQ(s.combatFar, prefs.GetCombatValue(5000)) << s.name;
        EXPECT_EQ(s.befriend3, prefs.GetBefriendValue(3)) << s.name;
    }
}

TEST_F(AIPrefsFixture, ClearListsEmptiesTheListsAndKeepsTheRest)
{
    CAIPrefs prefs;
    ReadText(prefs,
             "war = 70 combat = { AAA } resistance = { BBB } befriend = { CCC } protect = { AAA } target = { 4 = 2 }\n"
             "demand_claims = { BBB } liberate = { CCC } exp_force_ratios = { AAA = 1 } max_front_ratios = { AAA = 1 }\n"
             "trade = { embargo = { BBB } favored = { AAA = 3 } } tech_sharing = { favored = { BBB = 1 } }\n"
             "garrison = { country_priorities = { AAA = 1 } } front = { passivity = { AAA = 30 } }\n");
    // Must empty lists inside the sections as well as those at the top level: trade, tech_sharing,
    // garrison and front each hold one here. The liberate list and single values such as war are
    // expected to stay.
    prefs.ClearLists();
    const std::string printed = Printed(prefs);
    // One search can cover several lists: "AAA = 1" would turn up for combat, exp_force_ratios,
    // max_front_ratios or country_priorities, and "favored" for both trade and tech_sharing. The
    // target list is searched with its first id because the admiral section always writes an empty
    // target list of its own.
    for (const char* gone : {"combat", "resistance", "befriend", "protect", "target = { 4", "demand_claims", "AAA = 1",
                             "embargo", "favored", "AAA = 30"})
        EXPECT_EQ(std::string::npos, printed.find(gone)) << gone << ": " << printed;
    EXPECT_NE(std::string::npos, printed.find("war = 70"));
    EXPECT_NE(std::string::npos, printed.find("liberate = { CCC }"));
}

}  // namespace
