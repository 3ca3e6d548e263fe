// The sections of the AI preferences that read their own blocks: what each keeps, logs and writes.
#include <gtest/gtest.h>

#include <string>

#include "AIPrefsFixture.h"
#include "map/Geography.h"

namespace {

using qvtest::AIPrefsFixture;

/** The printed block of one section of the preferences. */
std::string SectionText(CAIPrefs& prefs, const std::string& key)
{
    // The whole `ai` block is printed and cut, so the section is checked as it appears among its
    // neighbours.
    const std::string all = qvtest::Flat(qvtest::PrintedPair("ai", prefs.Write()), true);
    // The leading blank keeps a longer key that merely ends in this one from matching, and the
    // brace skips plain values such as `invasion = yes` inside the invasion block.
    const size_t start = all.find(" " + key + " = {");
    if (start == std::string::npos)
        return "";
    int depth = 0;
    // The scan starts on the section's own opening brace, so the depth is 1 after the first
    // character and returns to 0 at the matching brace. Quotes are not treated specially: a brace
    // inside a name would be counted too.
    for (size_t i = all.find('{', start); i < all.size(); ++i) {
        depth += all[i] == '{' ? 1 : all[i] == '}' ? -1 : 0;
        // Position start is the blank before the key. Skipping it and taking i - start characters
        // ends exactly on the closing brace: with start 4 and i 20 these are the 16 characters 5
        // to 20.
        if (depth == 0)
            return all.substr(start + 1, i - start);
    }
    // Braces that never balance give an empty text, which then fails against the expected block.
    return "";
}

TEST_F(AIPrefsFixture, SectionsKeepLogAndWrite)
{
    // The area name is taken from the geography at run time, so the case holds whatever area 1 is
    // called.
    const std::string area = GetAreaRawName(1);
    std::string shouting = area;
    // toupper is undefined for negative values, which a plain char can hold for letters outside
    // ASCII, hence the cast to unsigned char.
    for (char& ch : shouting)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // Reporting an entry and dropping it are separate things in these cases. A repeated key stays
    // twice, as in `AAA = 5 AAA = 6`, and a repeated tag in fort_borders stays too, but a repeated
    // number in a plain list is dropped: `5 5 7` becomes `5 7`. An invalid id used as a key is
    // dropped, as `0 = 3` in the invasion targets, while plain lists keep theirs, such as 20 in
    // staging_province. Provinces of the wrong kind are reported and kept.
    const struct {
        const char* name;
        bool validation;
        // Whole-number fields drop the fraction: 2.9 fleets become 2 and a steal_blueprint of 12.7
        // becomes 12. The 1e12 fleets come back as 2147483648.0000, the f32 nearest to the largest
        // int32.
        std::string text;
        // Key of the block that SectionText cuts out of the printed preferences.
        const char* section;
        // Left empty where the section's text is not compared, as in the two cases where reading
        // breaks off inside the section. Elsewhere it is the full block, so a changed default or a
        // new key shows up here. In the spy case the second home defence entry replaces the first,
        // and it is written after the country entries.
        std::string written;
        // The complete log in the order of reporting. In the ignore case the unknown area is
        // reported before the repeated one, although it stands between the two spellings of the
        // same area: repeats are found once the list has been read. Both spellings are written
        // back under the raw name.
        std::string log;
        // Counts reports, not distinct mistakes. In the tech sharing case tech 9 stands twice in
        // one list and gives one report of the repeat and two of the invalid id; with tech 5 that
        // makes 4.
        int32_t errors;
    } cases[] = {
        {"admiral target twice", true, "admiral = { target = { 11 = 10 11 = 20 } }", "admiral",
         "admiral = { target = { 11 = 10 11 = 20 } core = { } base = { } ignore = { } min_org = 100 min_dmg = 100 "
         "return_org = 25 return_dmg = 25 min_core_attack_fleets = 0 num_attack_fleets = 0 }",
         "\tERROR : Province ID [11] (P11) used 2 times in admiral 'target' section in test.ai, line ~ 1!\n", 1},
        {"admiral core, base, fleets", true,
         "admiral = { core = { 12 12 13 4 } base = { 2 3 0 } min_core_attack_fleets = 2.9 num_attack_fleets = 1e12 "
         "return_org = 40.5 }",
         "admiral",
         "admiral = { target = { } core = { 12 13 4 } base = { 2 3 0 } ignore = { } min_org = 100 min_dmg = 100 "
         "return_org = 40.5000 return_dmg = 25 min_core_attack_fleets = 2 num_attack_fleets = 2147483648.0000 }",
         "\tERROR : Duplicated value (12) [int] in 'core' list in test.ai, line 1.\n"
         "\tERROR : Invalid Province ID [4] (P4) in admiral 'core' section [not a sea province] in test.ai, line ~ "
         "1!\n"
         "\tERROR : Province ID [3] (P3) in admiral 'base' section has no port in test.ai, line ~ 1!\n"
         "\tERROR : Invalid Province ID [0] in admiral 'base' section  in test.ai, line ~ 1!\n",
         4},
        {"admiral ignore in other letter case", true,
         "admiral = { ignore = { " + shouting + " \"nowhere\" " + area + " } }", "admiral",
         "admiral = { target = { } core = { } base = { } ignore = { \"" + area + "\" \"" + area +
             "\" } min_org = 100 min_dmg = 100 return_org = 25 return_dmg = 25 min_core_attack_fleets = 0 "
             "num_attack_fleets = 0 }",
         "\tERROR : Invalid Area Name [nowhere] in admiral 'ignore' section in test.ai, line 1\n"
         "\tERROR : Area Name [" + area + "] used 2 times in admiral 'ignore' section in test.ai, line ~ 1\n",
         2},
        {"invasion redirect home", true, "invasion = { redirect = home province_priorities = yes }", "invasion",
         "invasion = { base = 1 random = 1 coastal = 1 beach = 1 distance = 1 max_distance = 99999 "
         "max_staging_distance = 10 pocket = 1 island = 1 enemy = 1 adjacentenemy = 1 air_base = 0.1000 "
         "naval_base = 0.1000 air_support = 0.1000 ignore = no invasion = yes help_allies = yes "
         "province_priorities = yes redirect = home }",
         "", 0},
        {"invasion redirect 5 and targets", true,
         "invasion = { redirect = 5 target = { 0 = 3 3 = 4 3 = 5 11 = 1 } staging_province = { 4 12 20 } }",
         "invasion",
         "invasion = { base = 1 random = 1 coastal = 1 beach = 1 distance = 1 max_distance = 99999 "
         "max_staging_distance = 10 pocket = 1 island = 1 enemy = 1 adjacentenemy = 1 air_base = 0.1000 "
         "naval_base = 0.1000 air_support = 0.1000 ignore = no invasion = yes help_allies = yes redirect = nearest "
         "staging_province = { 4 12 20 } target = { 3 = 4 3 = 5 11 = 1 } }",
         "\tERROR : Invalid Province ID [0] in invasion 'target' section in test.ai, line 1\n"
         "\tERROR : Province ID [3] (P3) used 2 times in invasion 'target' section in test.ai, line 1!\n"
         "\tERROR : Specified province ID [11] (P11) in invasion 'target' section has no beach! test.ai, line 1\n"
         "\tERROR : Specified province ID [12] (P12) in invasion 'staging_province' section is not land! test.ai, "
         "line ~ 1\n"
         "\tERROR : Invalid Province ID [20] in invasion 'staging_province' section in test.ai, line ~ 1!\n",
         5},
        {"garrison country priorities twice", true,
         "garrison = { country_priorities = { AAA = 5 AAA = 6 XYZ = 1 } area_multiplier = { 11 = 1.5 } "
         "reserves = 3 beach = 9 }",
         "garrison",
         "garrison = { defend_overseas_beaches = no key_point_prio_mult = 0 revolt_risk_mult = 0 beach = 9 "
         "reserves = 3 capital = 100 human_border = 200 war_target = 100 opposing_alliance = 100 claim_threat = 100 "
         "unstable_border = 50 war_zone_odds = 2 home_multiplier = 0.5000 overseas_multiplier = 0.3333 "
         "home_peace_cap = 10000 country_priorities = { AAA = 5 AAA = 6 } province_priorities = { } "
         "area_multiplier = { 11 = 1.5000 } ignore = { } }",
         "\tERROR : Country TAG [AAA] is used 2 times in garrison 'country_priorities' section in test.ai, line 1!\n"
         "\tERROR : Invalid country TAG [XYZ] in garrison 'country_priorities' section in test.ai, line 1!\n"
         "\tERROR : Specified province ID [11] (P11) in garrison 'area_multiplier' section is not land! test.ai, "
         "line 1\n",
         3},
        {"front values and lists", true,
         "front = { recklessness = 7 distrib_vs_ai = 3 distrib_vs_human = even strength = 0.33 strength = 3.0 "
         "front_leader_home = 9 province_priorities = { 4 = 1.5 4 = 2 0 = 1 } passivity = { BBB = 30 } }",
         "front",
         "front = { strength = 3 organisation = 1 dig_in = 1 soft_attack = 1 hard_attack = 1 ground_defense = 1 "
         "support_defense_prop = 0.3300 river = 1 frozen_attack = 1 snow_attack = 1 blizzard_attack = 1 "
         "storm_attack = 1 muddy_attack = 1 largefort = 1 smallfort = 1 occupied = 0.8000 owned = 0.5000 "
         "jungle_attack = 1 mountain_attack = 1 swamp_attack = 1 forest_attack = 1 hill_attack = 1 urban_attack = 1 "
         "recklessness = 1 enemy_reinf_days = 6 front_leader_home = 9 front_leader_overseas = 0 "
         "reserve_prop = 0.2000 panic_ratio_vs_ai = 3 panic_ratio_vs_human = 2 base_attack_odds = 2.5000 "
         "min_attack_odds = 1 max_attack_odds = 3 reinforce_odds = 1 withdraw_odds = 0.5000 distrib_vs_ai = offensive "
         "distrib_vs_human = even enemy_handicap = { } passivity = { BBB = 30 } province_priorities = { 4 = 1.5000 "
         "4 = 2 } }",
         "\tERROR : Duplicated section [strength] in test.ai, line 1.\n"
         "\tERROR : Province ID [4] (P4) used 2 times in front 'province_priorities' section in test.ai, line 1!\n"
         "\tERROR : Invalid Province ID [0] in front 'province_priorities' section in test.ai, line 1\n",
         3},
        {"front unknown key ends the section", true, "front = { rain_attack = 2 }\nwar = 7", "front",
         "", "\tERROR : (unknown lhs in frontprefs) 'rain_attack = 2' Line = 1 file = test.ai\n"
             "\tERROR : An extra '}' in AI file found (rest of the file not loaded): test.ai, line 1!\n",
         2},
        {"trade favored twice and goods", true,
         "trade = { favored = { AAA = 5 AAA = 7 } oil = -0.5 money = -1 cancel_deal_threshold = 4 embargo = { } }",
         "trade", "trade = { favored = { AAA = 5 AAA = 7 } cancel_deal_threshold = 4 oil = -0.5000 }",
         "\tERROR : Country TAG [AAA] is used 2 times in trade pref. 'favored' section in test.ai, line 1!\n", 1},
        {"tech sharing lists", true,
         "tech_sharing = { not = { 5 } prioritized = { 9 = 20 9 = 30 } favored = { CCC = 2 } embargo = { BBB } }",
         "tech_sharing",
         "tech_sharing = { embargo = { BBB } favored = { CCC = 2 } prioritized = { 9 = 20 9 = 30 } not = { 5 } }",
         "\tERROR : Invalid Tech ID [5] found in tech share pref. 'not' section\n"
         "\tERROR : Tech ID [9] used 2 times in tech share pref. 'prioritized' section in test.ai, line 1!\n"
         "\tERROR : Invalid Tech ID [9] found in tech share pref. 'prioritized' section in test.ai, line ~ 1\n"
         "\tERROR : Invalid Tech ID [9] found in tech share pref. 'prioritized' section in test.ai, line ~ 1\n",
         4},
        {"spy entries", true,
         "spyprefs = { percentage_on_spies = 0.25 spyprefsdata = { country = BBB steal_blueprint = 12.7 coup = -1 } "
         "spyprefsdata = { home_defence = yes counter_espionage = 3 } spyprefsdata = { home_defence = yes "
         "counter_espionage = 5 } spyprefsdata = { country = XYZ } }",
         "spyprefs",
         "spyprefs = { percentage_on_spies = 0.2500 percentage_foreign_mission = 0 spyprefsdata = { "
         "steal_blueprint = 12 country = BBB } spyprefsdata = { country = MIN } spyprefsdata = { counter_espionage = 5 "
         "home_defence = yes country = MIN } }",
         "\tERROR : Invalid country TAG [XYZ] in spyprefs 'spyprefsdata' section in test.ai, line 1!\n", 1},
        {"construction settings and lists", true,
         "construction = { AA_batteries = sometimes AA_provs = { 5 5 7 11 0 } coastal_fort_provs = { 4 3 } "
         "naval_base_provs = { 2 } nuclear_reactor_prov = 0 rocket_test_prov = 6 max_factor = 0.25 ic_at_war = 0 "
         "fort_borders = { AAA XYZ AAA } land_fort = atwar }",
         "construction",
         "construction = { max_factor = 0.2500 transports = -1 escorts = -1 AA_batteries = no max_AA_level = 10 "
         "AA_provs = { 5 7 11 0 } coastal_fort = no max_coastal_level = 5 coastal_fort_provs = { 4 3 } "
         "radar_station = no max_radar = 5 radar_provs = { } air_base = no max_air_base = 5 air_base_provs = { } "
         "naval_base = no max_naval_base = 5 naval_base_provs = { 2 } land_fort = atwar max_land_level = 5 "
         "fort_borders = { AAA AAA } fort_provs = { } nuclear_reactor = no max_nuclear = 10 rocket_test = no "
         "max_rocket = 10 rocket_test_prov = 6 ic_at_war = no force_ic_until = 1900 ic_end_year = 1946 "
         "IC_provs = { } }",
         "\tERROR : Invalid construction setting [sometimes] for building type [Valid values are: yes, no, atwar, "
         "not_atwar]!\n"
         "\tERROR : Duplicated value (5) [int] in 'AA_provs' list in test.ai, line 1.\n"
         "\tERROR : Specified province ID [11] (P11) in construction 'AA_provs' section is not land! test.ai, line ~ "
         "1\n"
         "\tERROR : Invalid Province ID [0] in construction 'AA_provs' section in test.ai, line ~ 1\n"
         "\tERROR : Specified province ID [4] (P4) in construction 'coastal_fort_provs' section is not coastal! "
         "test.ai, line ~ 1\n"
         "\tERROR : Specified province ID [3] (P3) in construction 'coastal_fort_provs' section is not coastal! "
         "test.ai, line ~ 1\n"
         "\tERROR : Specified province ID [2] (P2) in construction 'naval_base_provs' section cannot have a port! "
         "test.ai, line ~ 1\n"
         "\tERROR : Invalid Province ID [0] in construction 'nuclear_reactor_prov' section in test.ai, line ~ 1\n"
         "\tERROR : Invalid country TAG (XYZ) in 'fort_borders' list in test.ai, line 1.\n"
         "\tERROR : Duplicated country TAG (AAA) in 'fort_borders' list in test.ai, line 1.\n",
         10},
        {"construction list with a stray word", true, "construction = { IC_provs = { 4 x 5 } }\nwar = 3",
         "construction", "",
         "\tERROR : Invalid entry (x) in 'IC_provs' list in test.ai, line 1; the rest of the list is not read.\n"
         "\tERROR : (Missing = in statement.) 'x 5 ' Line = 1 file = test.ai\n"
         "\tERROR : AI file parsing error: test.ai, line 1!\n",
         3},
        {"leader ratios", true, "leader_ratio = { land_general = 0.1 sea_rear_admiral = 4 }", "leader_ratio",
         "leader_ratio = { land_field_marshal = 0.0300 land_general = 0.1000 land_lt_general = 0.2000 "
         "sea_grand_admiral = 0.0300 sea_admiral = 0.0500 sea_vice_admiral = 0.2000 air_marshal = 0.0300 "
         "air_general = 0.0500 air_lt_General = 0.2000 }",
         "", 0},
    };
    for (const auto& c : cases) {
        // Names the case in any failure below, since they all share the same lines.
        SCOPED_TRACE(c.name);
        // FreshLog turns validation on by itself, so the case's own switch has to be set after it.
        FreshLog();
        ValidationSwitch = c.validation;
        CAIPrefs prefs;
        ReadText(prefs, c.text);
        // SectionText returns an empty text for a section it cannot find, so an empty expectation
        // skips the comparison instead of asking for a missing block.
        if (!c.written.empty()) {
            EXPECT_EQ(c.written, SectionText(prefs, c.section));
        }
        // The log and the count are checked before the round trip, because that reads a file again
        // and can report the kept entries a second time.
        EXPECT_EQ(c.log, DebugLog());
        EXPECT_EQ(c.errors, ExternalErrorCount);
        const std::string printed = Printed(prefs);
        // Compares the whole preferences, not just the section, and so also covers the cases
        // without an expected block. Entries kept in spite of a report, such as repeated keys,
        // must survive writing and reading in the same order.
        EXPECT_EQ(printed, RoundTrip(prefs));
    }
}

TEST_F(AIPrefsFixture, SectionLookupsAnswerWithTheFirstEntry)
{
    CAIPrefs prefs;
    ReadText(prefs,
             "invasion = { target = { 3 = 4 3 = 5 } }\ntrade = { favored = { AAA = 5 AAA = 7 } }\n"
             "tech_sharing = { favored = { BBB = 2 } prioritized = { 9 = 20 9 = 30 } }\n"
             "spyprefs = { spyprefsdata = { country = BBB coup = 3 } spyprefsdata = { home_defence = yes } }\n");
    // Province 3 is listed with 4 and then 5: the search stops at the first. A province that is
    // not listed gives 0, as the next line shows.
    EXPECT_EQ(4, prefs.invasion.GetTargetValue(3));
    EXPECT_EQ(0, prefs.invasion.GetTargetValue(4));
    // Countries are looked up by id, not tag: the fixture maps AAA to 1 and BBB to 2.
    EXPECT_EQ(5, prefs.trade.GetFavoredValue(1));
    EXPECT_EQ(2, prefs.tech_sharing.GetFavoredValue(2));
    EXPECT_EQ(20, prefs.tech_sharing.GetPrioritizedValue(9));
    // With the flag set the home defence entry is the answer whatever the country id; 77 belongs
    // to none of the fixture's tags.
    EXPECT_EQ(prefs.spyprefs.home_defence, prefs.spyprefs.GetCountryEntry(77, true));
    // An assertion that ends the test, because the next line reads through the pointer.
    ASSERT_NE(nullptr, prefs.spyprefs.GetCountryEntry(2, false));
    EXPECT_FLOAT_EQ(3.0f, prefs.spyprefs.GetCountryEntry(2, false)->coup);
    CAISpyPrefsEntry* templ = prefs.spyprefs.GetTemplateEntry();
    EXPECT_EQ(164u, templ->country);
    // Asking again returns the same entry and does not lengthen the list, which the count of 2
    // below confirms.
    EXPECT_EQ(templ, prefs.spyprefs.GetTemplateEntry());
    EXPECT_EQ(2, prefs.spyprefs.entries.GetCount());
}

TEST_F(AIPrefsFixture, ASectionEndsAtTheEndOfTheFileAndAtAStatementWithoutEquals)
{
    // The end of the file inside a nested block ends the section and the file.
    CAIPrefs prefs;
    // Both blocks are still open when the text ends. Read still returns 0, and what was complete
    // by then, the war value and the entry for AAA, is kept.
    EXPECT_EQ(0, ReadText(prefs, "war = 3\ngarrison = { country_priorities = { AAA = 2\n"));
    EXPECT_EQ(3, prefs.war);
    EXPECT_EQ(1, prefs.garrison.country_priorities.GetCount());
    // A statement without "=" inside a nested block ends the whole front section: the front's
    // own closing brace is then a stray one of the file.
    FreshLog();
    // Clears what the first read logged, so that the message searched for below can only come from
    // the second.
    CAIPrefs other;
    ReadText(other, "front = { passivity = { AAA = 2 BBB } }\nwar = 9\n");
    EXPECT_EQ(1, other.front.passivity.GetCount());
    // The stray brace stops the file before `war = 9`, so war still has its starting value of 50.
    EXPECT_EQ(50, other.war);
    EXPECT_NE(std::string::npos, DebugLog().find("An extra '}' in AI file found"));

    // The sections that skip such a statement read on past it, and so do a task force type and
    // a spy entry; every section and list ends at the end of the file, whatever it was reading.
    const struct {
        // Each text puts `foo bar`, two words without an equals sign, before a key that must still
        // be read, and a war value after the block.
        const char* text;
        // Picks the one field set after the stray words. A lambda without captures converts to
        // this plain function pointer, so the table needs no wrapper type.
        float (*read)(const CAIPrefs&);
    } skipped[] = {
        {"admiral = { foo bar min_org = 5 }\nwar = 9\n", [](const CAIPrefs& p) { return p.admiral.min_org; }},
        {"air_marshal = { taskforcetype = { foo bar rangeweight = 5 } }\nwar = 9\n",
         [](const CAIPrefs& p) { return p.air_marshal.types.head->value->rangeweight; }},
        {"spyprefs = { spyprefsdata = { foo bar coup = 5 } }\nwar = 9\n",
         [](const CAIPrefs& p) { return p.spyprefs.entries.head->value->coup; }},
    };
    for (const auto& c : skipped) {
        SCOPED_TRACE(c.text);
        FreshLog();
        CAIPrefs p;
        EXPECT_EQ(0, ReadText(p, c.text));
        // war stands behind the closing brace, so 9 shows that the section ended at its own brace
        // and reading went on at file level.
        EXPECT_EQ(9, p.war);
        // The 5 comes from the key behind the stray words; min_org, for one, would otherwise still
        // be 100.
        EXPECT_FLOAT_EQ(5.0f, c.read(p));
    }
    // The texts break off at different points: inside a list, right after an equals sign, and
    // between complete statements. A loop that waited only for its closing brace would never
    // finish on them, so returning at all is part of the check.
    for (const char* cut : {"admiral = { ignore = { Kattegat", "combat = { AAA = ", "technology = { endgoal = { 5",
                            "construction = { AA_provs = { 4", "air_marshal = { taskforcetype = { name = ",
                            "spyprefs = { spyprefsdata = { country = AAA", "military = { infantry = 20",
                            "front = { province_priorities = { 4 = 2", "invasion = { target = { 3 ="}) {
        SCOPED_TRACE(cut);
        // Only the result and the war value are checked here; clearing the log just keeps the
        // reports of one text out of the next.
        FreshLog();
        CAIPrefs p;
        EXPECT_EQ(0, ReadText(p, std::string("war = 7\n") + cut));
        // war is read before the cut section, and the sudden end must not undo it.
        EXPECT_EQ(7, p.war);
    }
}

}  // namespace
