/*
 * Keeps the computer players' preference files as text constants and hands them out as pairs of
 * file path and content; nothing here writes to disk. Three functions serve three cases: the
 * sample world with its mod, the two default files alone, and a generated world. Longer files are
 * joined from a part of their own and a shared ending, so an edit to a shared part reaches several
 * files. The functions share no changing state and can be called in any order.
 */
#include "AIFiles.h"

namespace {

// U00 sets every key a file may hold (the obsolete bomber block aside), with the sample world's
// sea zones, ports, beaches, areas and unit types.
const char* const kU00 = R"(# U00: the computer opponent's preferences.
switch = no
flags = { u00_ready = 1 }
max_front_ratio = 3.5
max_front_ratios = { U02 = 2.5 }
max_garrison_prop = 0.25
min_garrison_prop = 0.1
evac_islands = yes
use_offensive_supply = yes
neutrality = 10
war = 60
ferocity = no
reinforcement = 0.15
upgrading = 0.1
desperation = 0.3
spyprefs = {
	percentage_on_spies = 0.05
	percentage_foreign_mission = 0.5
	spyprefsdata = { country = U02 country_priorities = 10 NumberOfSpies = 3 steal_blueprint = 20 }
	spyprefsdata = { country = U00 home_defence = yes NumberOfSpies = 3 min_number_of_spies = 1 counter_espionage = 40 }
	spyprefsdata = { country = MIN country_priorities = 5 NumberOfSpies = 2 send_spy = 10 smear_campaign = 5 }
}
strat_redeploy_threshold = 5
max_redeploying = 0.25
max_fuel_offensive = 100
combat = { U02 = 3 U03 U07 = 40 }
resistance = { U02 }
protect = { U01 = 2 }
befriend = { U01 = 5 }
demand_claims = { U02 U07 }
claim_acceptance = 10
liberate = { U01 U04 }
liberate_nation = { U01 }
target = { 8 = 50 9 = 40 }
exp_force_ratio = 0.5
exp_force_ratios = { U01 = 0.3 }
no_exp_forces_to = { U03 }
admiral = {
	target = { 17 = 10 16 = 5 }
	core = { 16 17 }
	base = { 3 6 }
	ignore = { "Kattegat" }
	min_org = 90
	min_dmg = 90
	return_org = 30
	return_dmg = 30
	min_core_attack_fleets = 1
	num_attack_fleets = 2
}
trade = {
	embargo = { U03 }
	favored = { U01 = 20 }
	cancel_deal_threshold = 5
	oil = 2
	supplies = 0.5
}
tech_sharing = {
	embargo = { U02 }
	favored = { U01 = 10 }
}
invasion = {
	invasion = yes
	ignore = no
	help_allies = yes
	province_priorities = no
	base = 1
	random = 0.5
	coastal = 1
	beach = 2
	distance = 1
	max_distance = 800
	max_staging_distance = 5
	pocket = 1
	island = 1
	enemy = 1
	adjacentenemy = 1
	air_base = 0.1
	naval_base = 0.2
	air_support = 0.1
	redirect = home
	target = { 7 = 10 12 = 5 }
	staging_province = { 3 6 }
}
air_marshal = {
	icxdayscostfactor = 10
	manpowercostfactor = 100
	destructionriskthreashold = 0.2
	airsuperioritydesirability = 3
	airsuperioritylosstolerance = 0.8
	groundattacklosstolerance = 1
	groundattackdesirability = 2
	interdictionlosstolerance = 1.5
	inderdictiondesirability = 1
	logisticalstrikelosstolerance = 1.5
	logisticalstrikeefficency = 0.01
	logisticalstrikedesirability = 4
	runwaycrateringlosstolerance = 1
	runwaycrateringefficency = 0.01
	runwaycrateringdesirability = 1
	strategicstriketolerance = 1
	strategicstrikeefficency = 0.01
	strategicstrikedesirability = 5
	nukestriketolerance = 1
	nukestrikedesirability = 5
	installationstriketolerance = 1
	installationstrikeefficency = 0.01
	installationstrikedesirability = 1
	navalstriketolerance = 1
	navalstrikedesirability = 10
	portstriketolerance = 1
	portstrikedesirability = 9
	convoyraidtolerance = 1
	convoyraiddesirability = 0
	min_mission_strength_org = 0.4
	taskforcetype = {
		name = "Fighters"
		desiredratio = 0.6
		rangeweight = 10
		airkillpowerweight = 2000
		transportcapacityweight = -1000000
		airvulnurabilityweight = -1
		idle = yes
		rebase = yes
		reorganize = yes
		air_superiority = yes
	}
	taskforcetype = {
		name = "Bombers"
		desiredratio = 0.4
		rangeweight = 10
		softkillpowerweight = 1000
		hardkillpowerweight = 1000
		strategickillpowerweight = 500
		navalkillpowerweight = 500
		surfacevulnurabilityweight = -1
		idle = yes
		reorganize = yes
		interdiction = yes
		ground_attack = yes
		logistical_strike = yes
		runway_cratering = yes
		strategic_bombardment = yes
		installation_strike = yes
		naval_strike = yes
		port_strike = yes
		convoy_air_raiding = yes
		airborne_assault = no
		air_supply = no
	}
}
garrison = {
	defend_overseas_beaches = yes
	key_point_prio_mult = 1
	revolt_risk_mult = 0.5
	reserves = 20
	beach = 50
	capital = 100
	human_border = 200
	war_target = 100
	opposing_alliance = 100
	claim_threat = 100
	unstable_border = 50
	war_zone_odds = 2
	home_multiplier = 0.5
	overseas_multiplier = 0.3333
	home_peace_cap = 10000
	ignore = { 15 }
	country_priorities = { U02 = 150 }
	province_priorities = { 1 = 20 }
	area_multiplier = { 6 = 1.5 }
}
military = {
	relative_build_scheme = yes
	max_batch_peace = 800
	max_batch_war = 500
	max_batch_home_front = 190
	extra_convoys_peace = 0.05
	extra_convoys_war = 0.1
	infantry = 40
	armor = 20
	interceptor = 15
	destroyer = 15
	transport = 10
	artillery = 20
	anti_air = 10
}
upgrade = { armor = yes cavalry = no }
front = {
	strength = 1
	organisation = 1
	dig_in = 1
	soft_attack = 1
	hard_attack = 1
	ground_defense = 1
	river = 1
	frozen_attack = 0.5
	snow_attack = 0.7
	blizzard_attack = 0.3
	storm_attack = 0.5
	muddy_attack = 0.6
	largefort = 1
	smallfort = 1
	occupied = 0.8
	owned = 0.5
	jungle_attack = 1
	mountain_attack = 0.8
	swamp_attack = 0.8
	forest_attack = 0.9
	hill_attack = 0.9
	urban_attack = 0.8
	support_defense_prop = 0.33
	reserve_prop = 0.2
	panic_ratio_vs_ai = 3
	panic_ratio_vs_human = 2
	base_attack_odds = 2.5
	min_attack_odds = 1
	max_attack_odds = 3
	reinforce_odds = 1
	withdraw_odds = 0.5
	recklessness = 2
	enemy_reinf_days = 6
	distrib_vs_ai = offensive
	distrib_vs_human = op_defensive
	front_leader_home = 8
	front_leader_overseas = 1
	enemy_handicap = { U03 = 30 }
	passivity = { U03 = 20 }
	province_priorities = { 5 = 2 }
}
construction = {
	max_factor = 0.25
	transports = -1
	escorts = -1
	AA_batteries = atwar
	max_AA_level = 5
	AA_provs = { 2 4 }
	coastal_fort = no
	max_coastal_level = 5
	coastal_fort_provs = { }
	radar_station = not_atwar
	max_radar = 3
	radar_provs = { 1 }
	air_base = yes
	max_air_base = 5
	air_base_provs = { 2 }
	naval_base = no
	max_naval_base = 5
	naval_base_provs = { }
	nuclear_reactor = no
	max_nuclear = 10
	nuclear_reactor_prov = 2
	rocket_test = no
	max_rocket = 10
	rocket_test_prov = 1
	land_fort = atwar
	max_land_level = 5
	fort_borders = { U02 }
	fort_provs = { 5 }
	ic_at_war = yes
	force_ic_until = 1937
	ic_end_year = 1944
	IC_provs = { 4 }
}
technology = {
	infantry = 2
	armor = 2
	naval = 1
	aircraft = 1
	industry = 3
	land_doctrines = 1
	secret_weapons = 0
	naval_doctrines = 1
	air_doctrines = 1
}
leader_ratio = {
	land_field_marshal = 0.03
	land_general = 0.06
	land_lt_general = 0.2
	sea_grand_admiral = 0.03
	sea_admiral = 0.05
	sea_vice_admiral = 0.2
	air_marshal = 0.03
	air_general = 0.05
	air_lt_General = 0.2
}
)";

// Repeats keys of kU00 with other values rather than adding to that text: war goes from 60 to 70,
// neutrality from 10 to 100, and the combat entry for U02 from 3 to 40, while U03 drops out of
// combat. Blocks such as garrison, front and construction appear only in kU00. The fleet bases and
// the staging provinces are the same pair, 3 and 12, so moving one means looking at the other. The
// numbers are places of the sample world and must follow its map.
const char* const kU00In1936 = R"(# U00 in 1936: a new year chooses the file again.
switch = yes
war = 70
ferocity = no
# It makes no new alliance: U03 fights U02 on its own, and U02's Croatia, beside U03's Bosnia, stays a
# coast U00 may land on.
neutrality = 100
# Marked for war with both neighbours that hold its cores, Memel and Bohemia.
combat = { U02 = 40 U07 = 40 }
# At war its attack fleets patrol the North Sea and the Adriatic, from Hannover and Albania.
admiral = {
	core = { 16 19 }
	base = { 3 12 }
	num_attack_fleets = 2
}
# Its invasions gather in Hannover, beside its home armies, or in Albania, across the Adriatic from Croatia,
# even while its fronts stand at home.
invasion = {
	ignore = yes
	random = 2
	max_staging_distance = 15
	pocket = 1.5
	naval_base = 0.3
	staging_province = { 3 12 }
	target = { 11 = 20 }
}
)";

// Names no country, province or sea zone, so it fits any world; AIFileTexts and DefaultAIFileTexts
// both hand it out, and an edit changes both sets. The military entries from infantry to transport
// add up to 100 (40 + 15 + 15 + 5 + 10 + 5 + 10), with artillery's 20 on top. kMinorForces follows
// the same pattern: 70 + 10 + 10 + 10, then artillery's 10.
const char* const kDefault = R"(# The preferences of the major powers without a file of their own.
war = 50
neutrality = 0
max_front_ratio = 4
max_garrison_prop = 0.2
min_garrison_prop = 0.1
invasion = { invasion = yes redirect = nearest }
military = {
	infantry = 40
	armor = 15
	interceptor = 15
	tactical_bomber = 5
	destroyer = 10
	submarine = 5
	transport = 10
	artillery = 20
}
technology = { industry = 2 infantry = 2 }
)";

// What the minor countries' files end with: no invasions, the same forces and research.
const char* const kMinorForces = R"(invasion = { invasion = no }
military = {
	infantry = 70
	cavalry = 10
	interceptor = 10
	destroyer = 10
	artillery = 10
}
technology = { industry = 2 }
)";

// Just the opening half of a file: both functions that use it append kMinorForces. The text must
// end with a line break, as it does here, or the invasion block would run on from the last value.
// An invasion, military or technology block added here would appear twice in the finished file.
const char* const kMinorDefault = R"(# The preferences of every other country without a file of its own.
war = 20
neutrality = 20
max_garrison_prop = 0.3
)";

// The other sample countries: the minor default with their diplomatic leanings.
const char* const kU01 = R"(# U01: U00's puppet, wary of U02.
war = 20
neutrality = 30
max_garrison_prop = 0.3
combat = { U02 = 2 }
befriend = { U00 = 20 }
protect = { U00 = 10 }
resistance = { U02 = 3 }
claim_acceptance = 5
# Espionage: no spies wanted at home (a puppet that wants them keeps its money), only U02's secrets.
spyprefs = {
	percentage_on_spies = 0.05
	percentage_foreign_mission = 0.3
	spyprefsdata = { country = U02 country_priorities = 10 steal_blueprint = 10 smear_campaign = 5 massmedia = 5 }
	spyprefsdata = { country = U01 home_defence = yes }
}
)";

// Mixes two forms in one block: in combat, U03 has a number and U00 stands bare. Whatever reads
// the file must take both. Unlike U01 and U03, its home defence entry asks for spies, three with a
// minimum of one, and half of its spy effort goes to foreign missions instead of 0.3. The country
// tags answer those in the other texts, U03 naming U02 as its enemy in turn, so renaming a country
// means changing all of them.
const char* const kU02 = R"(# U02: at war with U03, looking for friends.
war = 40
neutrality = 15
max_garrison_prop = 0.3
combat = { U03 = 5 U00 }
befriend = { U01 = 5 }
protect = { U01 = 2 }
resistance = { U00 = 2 U03 = 5 }
claim_acceptance = 0
# Espionage: a home network, then its enemy U03 and U00.
spyprefs = {
	percentage_on_spies = 0.05
	percentage_foreign_mission = 0.5
	spyprefsdata = { country = U03 country_priorities = 10 steal_blueprint = 10 sabotage_industry = 10 found_partisans = 5 }
	spyprefsdata = { country = U00 country_priorities = 5 steal_blueprint = 10 smear_campaign = 5 }
	spyprefsdata = { country = U02 home_defence = yes NumberOfSpies = 3 min_number_of_spies = 1 }
}
)";

// Close to kU01 in shape, with milder ties to U00 (befriend 15 against 20, protect 5 against 10)
// and a stronger combat entry for U02, 4 against 2. The home defence entry gives no number of
// spies, in line with the note above it. Like the texts for U01 and U02 it has no forces of its
// own and gets them from kMinorForces.
const char* const kU03 = R"(# U03: U00's other puppet, fighting U02.
war = 30
neutrality = 25
max_garrison_prop = 0.3
combat = { U02 = 4 }
befriend = { U00 = 15 }
protect = { U00 = 5 }
resistance = { U02 = 4 }
claim_acceptance = 15
# Espionage: no spies wanted at home (a puppet that wants them keeps its money), only its enemy U02.
spyprefs = {
	percentage_on_spies = 0.05
	percentage_foreign_mission = 0.3
	spyprefsdata = { country = U02 country_priorities = 10 smear_campaign = 10 disrupt_techteam = 5 }
	spyprefsdata = { country = U03 home_defence = yes }
}
)";

// A complete file, not an opening half: nothing is appended to it, so it switches invasions off
// itself and has no military or technology block. Compared with kU01, war falls from 20 to 10 and
// neutrality rises from 30 to 40.
const char* const kModU01 = R"(# U01 in the sample mod: a cautious neighbour.
war = 10
neutrality = 40
befriend = { U00 = 10 }
invasion = { invasion = no }
)";

// Automatic promotion: U01's few divisions still ask for senior generals.
const char* const kU01LeaderRatio = R"(leader_ratio = {
	land_field_marshal = 0.34
	land_general = 0.5
	land_lt_general = 0.67
	sea_grand_admiral = 0.03
	sea_admiral = 0.05
	sea_vice_admiral = 0.2
	air_marshal = 0.03
	air_general = 0.05
	air_lt_General = 0.2
}
)";

// Every country of a generated world: war-minded, making peace, invading across the sea from its port.
const char* const kRandomDefault = R"(# The preferences of every country of a generated world.
war = 80
neutrality = 0
ferocity = no
max_garrison_prop = 0.3
min_garrison_prop = 0.1
claim_acceptance = 0
)";

// Every front stands in its home area on a generated continent: `ignore` lets the invasions start anyway.
const char* const kRandomForces = R"(invasion = {
	invasion = yes
	ignore = yes
	random = 2
	distance = 0.5
	max_staging_distance = 20
	island = 1.5
	naval_base = 0.3
}
military = {
	infantry = 60
	marine = 10
	interceptor = 10
	destroyer = 5
	transport = 10
	artillery = 10
}
technology = { industry = 2 infantry = 2 }
)";

}  // namespace

// Builds the full set for the sample world: eight pairs, in new strings that the caller owns.
// U00's two files, the major default and the mod's file are used as they stand; the minor default,
// U01, U02 and U03 are joined with kMinorForces. U01 also gets kU01LeaderRatio at the end. The
// mod's U01 file has a path of its own, so it stands beside the plain one in the list instead of
// replacing it.
std::vector<std::pair<std::string, std::string>> AIFileTexts()
{
    // The paths use backslashes on every platform; "ai\\U00.ai" is the text ai\U00.ai. In the
    // joined entries the first part is made a std::string because two plain character pointers
    // cannot be added.
    return {{"ai\\U00.ai", kU00},
            {"ai\\U00_1936.ai", kU00In1936},
            {"ai\\default.ai", kDefault},
            {"ai\\minor_default.ai", std::string(kMinorDefault) + kMinorForces},
            {"ai\\U01.ai", std::string(kU01) + kMinorForces + kU01LeaderRatio},
            {"ai\\U02.ai", std::string(kU02) + kMinorForces},
            {"ai\\U03.ai", std::string(kU03) + kMinorForces},
            {"SampleMod\\ai\\U01.ai", kModU01}};
}

// For worlds that do not have the sample countries: none of the texts used here mentions a country
// tag. The two pairs are written out again rather than taken from AIFileTexts, so a change to how
// a default file is joined has to be made in both places.
std::vector<std::pair<std::string, std::string>> DefaultAIFileTexts()
{
    return {{"ai\\default.ai", kDefault}, {"ai\\minor_default.ai", std::string(kMinorDefault) + kMinorForces}};
}

// Makes one text from the tags and gives it to all seven files, so no country differs from another
// in its preferences. Tags go in unquoted and unchecked, so each must be a single word, and a
// repeated tag gives a repeated entry. As the text is shared, a country in the list also finds its
// own tag in the combat block.
std::vector<std::pair<std::string, std::string>> RandomAIFileTexts(const std::vector<std::string>& tags)
{
    // Marked for war (30 and more) against every country: the war desire of a neighbour on bad terms
    // then passes the war goal's threshold now and then, and wars come within the first year.
    std::string combat = "combat = {";
    // The space before each tag parts it from the brace or from the entry before it. Tags U01 and
    // U02 give "combat = { U01 = 40 U02 = 40 }", and an empty list gives "combat = { }", still a
    // closed block.
    for (const std::string& tag : tags)
        combat += " " + tag + " = 40";
    // The line break matters, since kRandomForces follows directly and begins with its invasion
    // block.
    combat += " }\n";
    const std::string text = std::string(kRandomDefault) + combat + kRandomForces;
    // Major and minor countries get the same text here, unlike in the sample world, where the
    // minor default forbids invasions.
    std::vector<std::pair<std::string, std::string>> files = {{"ai\\default.ai", text}, {"ai\\minor_default.ai", text}};
    // These are the five country files that AIFileTexts also names under ai. Giving them the
    // generated text, whatever tags were passed in, means that writing this set over the sample
    // one leaves none of the sample leanings in them. A country file added to AIFileTexts needs
    // its name here too.
    for (const char* name : {"U00", "U00_1936", "U01", "U02", "U03"})
        files.push_back({std::string("ai\\") + name + ".ai", text});
    return files;
}
