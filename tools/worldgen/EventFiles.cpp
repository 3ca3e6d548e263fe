/*
 * Builds the text of the sample event files and the rows of condition wording for the event
 * window, all in memory: nothing here touches the disk. The event side hands back pairs of file
 * path and content, the main file first, and that file pulls in the other two by include lines
 * carrying the same paths. Its longer events are written out as a literal, while the short ones of
 * one answer come from a common template. The wording side flattens two constant tables into pairs
 * of key and text. The two sides share no changing state, so they may be called in any order and
 * as often as wanted, with fresh copies each time.
 */
#include "EventFiles.h"

// Supplies the content that EventFileTexts puts under db\events\sample_decisions.txt. The
// declaration stands outside the unnamed namespace on purpose: inside it the name would belong to
// this source file alone, and the call below would not link to a definition elsewhere.
std::string DecisionSampleEvents();

namespace {

// Every kind of event, each window style, a condition of every kind the readers know, and events of
// the two players of the network test and of a computer country with commands of every group.
const char* const kMain = R"(# The sample world's events. The second file holds the random, invention and computer events.
include = "db\events\sample_more.txt"
include = "db\events\sample_decisions.txt"

event = {
	id = 9001
	country = U00
	name = EVT_9001_NAME
	desc = EVT_9001_DESC
	style = 0
	save_date = yes
	date = { year = 1936 month = february day = 0 }
	offset = 10
	deathdate = { year = 1937 month = january day = 0 }
	trigger = {
		year = 1936
		month = january
		not = { atwar = yes }
		flag = { which = sample_started value = 0 when = 1 }
		money = 0
		vp = 0
		alliance = { country = U00 country = U01 }
		garrison = { province = 2 size = 1 }
		domestic = { type = democratic value = 1 }
		area = { area = Bavaria country = U00 data = 0 value = 50 }
	}
	action_a = {
		name = EVT_9001_A
		ai_chance = 70
		command = { type = setflag which = sample_started }
		command = { type = dissent value = -1 }
	}
	action_b = {
		name = EVT_9001_B
		ai_chance = 30
		command = { type = money value = 50 }
	}
}

event = {
	id = 9002
	tag = { U00 U01 }
	name = EVT_9002_NAME
	desc = EVT_9002_DESC
	style = 1
	persistent = yes
	date = { year = 1936 month = march day = 0 }
	offset = 20
	deathdate = { year = 1940 month = january day = 0 }
	trigger = {
		or = { major = no ai = yes }
		event = { id = 9001 days = 30 }
		difficulty = 0
		owned = { province = 2 data = U00 }
		land_percentage = { country = U02 value = 0.5 }
		relation = { which = U02 value = -200 }
		not = { capital = { province = 2 data = U00 } }
		building = { province = 2 type = ic value = 0 }
		not = { stockpile = oil }
	}
	action_a = {
		name = EVT_9002_A
		command = { type = relation which = U02 value = -5 }
		command = { type = setflag which = sample_renewed }
	}
}

event = {
	id = 9003
	country = U01
	name = EVT_9003_NAME
	desc = EVT_9003_DESC
	style = 2
	date = { year = 1936 month = february day = 0 }
	offset = 30
	deathdate = { year = 1940 month = january day = 0 }
	decision = { exists = U00 }
	decision_trigger = { technology = 1 }
	decision_desc = EVT_9003_DECISION
	action_a = {
		name = EVT_9003_A
		command = { type = local_setflag which = sample_decided }
	}
}

event = {
	id = 9004
	country = U00
	name = EVT_9004_NAME
	desc = EVT_9004_DESC
	style = 0
	date = { year = 1936 month = february day = 10 }
	offset = 5
	deathdate = { year = 1937 month = january day = 0 }
	trigger = { year = 1936 }
	action_a = {
		name = EVT_9004_A
		ai_chance = 60
		command = { type = province_manpower which = -1 value = -1 }
		command = { type = dissent value = -1 }
		command = { type = add_leader_skill which = -1 value = 1 }
		command = { type = money value = 25 }
		command = { type = research_mod value = 1 }
		command = { type = setflag which = u00_reformed }
	}
	action_b = {
		name = EVT_9004_B
		ai_chance = 40
		command = { type = supplies value = 100 }
		command = { type = setflag which = u00_reformed }
	}
}

event = {
	id = 9005
	country = U01
	name = EVT_9005_NAME
	desc = EVT_9005_DESC
	style = 1
	date = { year = 1936 month = march day = 10 }
	offset = 5
	deathdate = { year = 1937 month = january day = 0 }
	trigger = { exists = U00 }
	action_a = {
		name = EVT_9005_A
		ai_chance = 50
		command = { type = relation which = -1 value = 5 }
		command = { type = disorg_division which = -1 value = 10 }
		command = { type = soft_attack which = infantry value = 1 }
		command = { type = domestic which = democratic value = 1 }
		command = { type = local_setflag which = u01_answered }
	}
	action_b = {
		name = EVT_9005_B
		ai_chance = 50
		command = { type = oilpool value = 50 }
		command = { type = local_setflag which = u01_answered }
	}
}

event = {
	id = 9006
	country = U02
	name = EVT_9006_NAME
	desc = EVT_9006_DESC
	style = 0
	date = { year = 1936 month = april day = 10 }
	offset = 5
	deathdate = { year = 1937 month = january day = 0 }
	trigger = { exists = U03 }
	action_a = {
		name = EVT_9006_A
		ai_chance = 100
		command = { type = belligerence value = 1 }
		command = { type = relation which = U03 value = -5 }
		command = { type = event which = 9007 when = 10 where = U02 }
		command = { type = setflag which = u02_armed }
	}
	action_b = {
		name = EVT_9006_B
		ai_chance = 0
		command = { type = metalpool value = 50 }
	}
}

event = {
	id = 9007
	country = U02
	name = EVT_9007_NAME
	desc = EVT_9007_DESC
	action_a = {
		name = EVT_9007_A
		command = { type = energypool value = 25 }
	}
}
)";

/** An event of one answer with one command (and a second when given): its number names its texts
 *  (EVT_<id>_...). */
std::string OneAnswerEvent(const std::string& id, const char* head, const char* name, const char* tail,
                           const char* trigger, const char* command, const char* second = nullptr)
{
    // The id is text, not a number, so it can be joined directly: "9101" gives EVT_9101, from
    // which come EVT_9101_NAME, EVT_9101_DESC and EVT_9101_A. A name passed in replaces the first
    // of these only. Event 9103 is thus named AI_EVENT but still uses EVT_9103_DESC and
    // EVT_9103_A. TriggerTextRows gives no rows for such keys, so a new id here brings new text
    // keys with it.
    const std::string key = "EVT_" + id;
    // The head goes in between the id and the name, the tail between the description and the
    // trigger, both as they are; each must therefore bring its own tab and line end, or be "" when
    // there is nothing to add. Trigger and commands get their braces here, so callers pass only
    // the inside. Only name and second may be null: adding a null pointer to a string is
    // undefined. The brackets around the two choices are needed because + binds tighter than ?:,
    // and the std::string around the second command's opening because two plain character pointers
    // cannot be added.
    return "event = {\n\tid = " + id + "\n" + head + "\tname = " + (name ? std::string(name) : key + "_NAME") +
           "\n\tdesc = " + key + "_DESC\n" + tail + "\ttrigger = { " + trigger + " }\n\taction_a = {\n\t\tname = " + key +
           "_A\n\t\tcommand = { " + command + " }\n" +
           (second ? std::string("\t\tcommand = { ") + second + " }\n" : std::string()) + "\t}\n}\n";
}

// Puts three template events one after another, with ids from 9101 up so that they stay apart from
// 9001 to 9007 in the main text. They differ mainly in the head: random = yes for the first,
// invention = yes for the second, and an owning country for the third, which is also the only one
// with a date and with a name of its own.
std::string MoreEvents()
{
    // Each event ends with its closing brace and a line end, so the single "\n" between two calls
    // makes one blank line. Joining the literal to the first call works because that call returns
    // a std::string. For 9101 the seventh argument adds a second command line to the same answer,
    // so it gives supplies and sets the flag random_came; the other two leave it out and get one
    // command. The date of 9103 travels in the tail and so lands after its description, just
    // before the trigger.
    return "# More sample events: drawn at random, invented, and one only the computer sees.\n" +
           OneAnswerEvent("9101", "\trandom = yes\n", nullptr, "", "random = 50 army = 1", "type = supplies value = 10",
                          "type = local_setflag which = random_came") +
           "\n" +
           OneAnswerEvent("9102", "\tinvention = yes\n", nullptr, "", "lost_VP = { value = 100 }",
                          "type = research_mod value = 1") +
           "\n" +
           OneAnswerEvent("9103", "\tcountry = U02\n", "AI_EVENT", "\tdate = { year = 1936 month = june day = 0 }\n",
                          "not = { participant = { value = 0 } }", "type = belligerence value = 1");
}

}  // namespace

// Returns each event file as a pair, the path first and the whole content second. The last two
// paths must stay equal to the include lines at the top of kMain: renaming a file here without
// changing its include there would leave the main file pointing at a path that is no longer in the
// list. The caller owns the strings, which are copies and do not depend on the constants.
std::vector<std::pair<std::string, std::string>> EventFileTexts()
{
	// The paths are ordinary literals and need doubled backslashes, while kMain is a raw literal
	// where one is enough; both come out as db\events\sample_more.txt. In kMain a closing bracket
	// followed directly by a double quote would end the literal, so event text there must not
	// contain that pair. Its events also refer to each other by number: the trigger of 9002 names
	// 9001, and the first answer of 9006 names 9007, which has neither date nor trigger of its
	// own. Renumbering an event means changing those references too.
	return {{"db\\events\\sample.txt", kMain}, {"db\\events\\sample_more.txt", MoreEvents()},
	        {"db\\events\\sample_decisions.txt", DecisionSampleEvents()}};
}

namespace {

// The event window's condition lines: each trigger's text as it holds ("TC_") and as it fails or is
// negated ("TCNOT_"), with the placeholders its describer fills in.
const char* const kTriggerTexts[][3] = {
    {"LEADER_EXISTS", "%s is in service", "%s is not in service"},
    {"MINISTER_EXISTS", "%s is in office", "%s is not in office"},
    {"HEAD_OF_STATE", "%s is head of state", "%s is not head of state"},
    {"HEAD_OF_GOV", "%s is head of government", "%s is not head of government"},
    {"IN_CABINET", "%s serves as %s", "%s does not serve as %s"},
    {"FLAG", "The world flag %s is set%s", "The world flag %s is not set%s"},
    {"LOCAL_FLAG", "Our flag %s is set%s", "Our flag %s is not set%s"},
    {"EVENT_OCCURRED", "The event \"%s\" has happened", "The event \"%s\" has not happened"},
    {"EVENT_OCCURRED_DAYS", "The event \"%s\" happened within %d days",
     "The event \"%s\" did not happen within %d days"},
    {"RANDOM_CHANCE", "A chance of %d in 100", "No chance of %d in 100"},
    {"LOST_VP", "At least %d%% of the victory points of %s are lost",
     "Less than %d%% of the victory points of %s are lost"},
    {"LOST_NATIONAL", "At least %d%% of the national provinces of %s are lost",
     "Less than %d%% of the national provinces of %s are lost"},
    {"LOST_IC", "At least %d%% of the industry of %s is lost", "Less than %d%% of the industry of %s is lost"},
    {"TECH_KNOWN", "%s is researched", "%s is not researched"},
    {"OTHER_TECH_KNOWN", "%s has researched %s", "%s has not researched %s"},
    {"TECH_ACTIVE", "%s is in use", "%s is not in use"},
    {"DIVISION", "At least %d divisions of %s", "Fewer than %d divisions of %s"},
    {"OTHER_DIVISION", "%s has at least %d divisions of %s", "%s has fewer than %d divisions of %s"},
    {"DISSENT", "Dissent of at least %d", "Dissent below %d"},
    {"MANPOWER", "Manpower of at least %d", "Manpower below %d"},
    {"YEAR", "The year is %d or later", "The year is before %d"},
    {"DAY", "Day %d of the month or later", "Before day %d of the month"},
    {"MONTH", "Month %d or later", "Before month %d"},
    {"IDEOLOGY", "The government is %s", "The government is not %s"},
    {"GOV_TYPE", "The government is %s", "The government is not %s"},
    {"IS_PUPPET", "%s is a puppet", "%s is not a puppet"},
    {"COUNTRY_EXISTS", "%s exists", "%s does not exist"},
    {"CONTINENT", "Our capital is in %s", "Our capital is not in %s"},
    {"COUNTRY_AT_WAR", "%s is at war", "%s is at peace"},
    {"AT_WAR", "We are at war", "We are at peace"},
    {"OIL", "At least %d oil in store", "Less than %d oil in store"},
    {"ENERGY", "At least %d energy in store", "Less than %d energy in store"},
    {"METAL", "At least %d metal in store", "Less than %d metal in store"},
    {"RARE_MATERIALS", "At least %d rare materials in store", "Less than %d rare materials in store"},
    {"MONEY", "At least %d money in the treasury", "Less than %d money in the treasury"},
    {"SUPPLIES", "At least %d supplies in store", "Less than %d supplies in store"},
    {"CONVOY_POOL", "At least %d convoy transports", "Fewer than %d convoy transports"},
    {"ESCORT_POOL", "At least %d convoy escorts", "Fewer than %d convoy escorts"},
    {"DIFFICULTY", "The difficulty is %s", "The difficulty is not %s"},
    {"VP", "At least %d victory points", "Fewer than %d victory points"},
    {"VP_RANGE", "Between %d and %d victory points", "Not between %d and %d victory points"},
    {"ALLIES_VP", "The Allies hold at least %d victory points", "The Allies hold fewer than %d victory points"},
    {"AXIS_VP", "The Axis holds at least %d victory points", "The Axis holds fewer than %d victory points"},
    {"COMINTERN_VP", "The Comintern holds at least %d victory points",
     "The Comintern holds fewer than %d victory points"},
    {"ARMY_SIZE", "At least %d land divisions", "Fewer than %d land divisions"},
    {"NAVY_SIZE", "At least %d ships", "Fewer than %d ships"},
    {"AIR_SIZE", "At least %d air wings", "Fewer than %d air wings"},
    {"ALLIED", "%s is allied with %s", "%s is not allied with %s"},
    {"WAR", "%s is at war with %s", "%s is not at war with %s"},
    {"ACCESS", "%s grants military access to %s", "%s grants no military access to %s"},
    {"NON_AGGRESSION", "%s has a non-aggression pact with %s", "%s has no non-aggression pact with %s"},
    {"GUARANTEE", "%s guarantees %s", "%s does not guarantee %s"},
    {"TRADE", "%s has a trade agreement with %s", "%s has no trade agreement with %s"},
    {"PUPPET", "%s is the master of %s", "%s is not the master of %s"},
    {"UNDER_ATTACK", "%s is under attack", "%s is not under attack"},
    {"ATTACK", "We attack %s", "We do not attack %s"},
    {"INTEL_DIFF", "Our intelligence leads by at least %d", "Our intelligence leads by less than %d"},
    {"CONTROLLED", "%s is held by %s", "%s is not held by %s"},
    {"OWNED", "%s is owned by %s", "%s is not owned by %s"},
    {"GARRISON_BY", "%s keeps at least %d divisions in %s", "%s keeps fewer than %d divisions in %s"},
    {"GARRISON_NAV_BY", "%s keeps at least %d ships in %s", "%s keeps fewer than %d ships in %s"},
    {"GARRISON", "At least %d divisions in %s", "Fewer than %d divisions in %s"},
    {"GARRISON_NAV", "At least %d ships in %s", "Fewer than %d ships in %s"},
    {"ARMYPER_BY", "Our army is at least %.0f%% of the army of %s",
     "Our army is less than %.0f%% of the army of %s"},
    {"AIRPER_BY", "Our air force is at least %.0f%% of the air force of %s",
     "Our air force is less than %.0f%% of the air force of %s"},
    {"NAVALPER_BY", "Our navy is at least %.0f%% of the navy of %s", "Our navy is less than %.0f%% of the navy of %s"},
    {"DIVISION_EXISTS", "The division %d/%d exists", "The division %d/%d does not exist"},
    {"DIVISION_EXISTS_2", "The division %s exists", "The division %s does not exist"},
    {"DIVISION_IN_PROV", "The division %d/%d is in %s", "The division %d/%d is not in %s"},
    {"DIVISION_IN_PROV_2", "The division %s is in %s", "The division %s is not in %s"},
    {"LOSSES_TAKEN", "%s has lost %s: at least %d", "%s has lost %s: fewer than %d"},
    {"LOSSES_INFLICTED", "%s has destroyed %s: at least %d", "%s has destroyed %s: fewer than %d"},
    {"LOSSES_DIFF", "%s is ahead in %s destroyed: by at least %d", "%s is ahead in %s destroyed: by less than %d"},
    {"NUKES", "At least %d atomic bombs ready", "Fewer than %d atomic bombs ready"},
    {"NUKE", "%s has dropped at least %d atomic bombs%s%s", "%s has dropped fewer than %d atomic bombs%s%s"},
    {"NUKED", "%s has been struck by at least %d atomic bombs%s",
     "%s has been struck by fewer than %d atomic bombs%s"},
    {"IS_COUNTRY", "We are %s", "We are not %s"},
    {"DOMESTIC", "%s is at least %d", "%s is below %d"},
    {"CANCHANGEPOLICY", "%s can be moved by %d", "%s cannot be moved by %d"},
    {"POLICY", "%s: %s is at least %d", "%s: %s is below %d"},
    {"BELLIGERENCE_OF", "The belligerence of %s is at least %d", "The belligerence of %s is below %d"},
    {"BELLIGERENCE", "Our belligerence is at least %d", "Our belligerence is below %d"},
    {"RELATION", "Relations with %s of at least %d", "Relations with %s below %d"},
    {"IN_ALLIANCE", "%s is in an alliance", "%s is in no alliance"},
    {"ALLIANCE_LEADER", "%s leads %s", "%s does not lead %s"},
    {"EMBARGO", "%s has an embargo on %s", "%s has no embargo on %s"},
    {"MILITARY_CONTROL", "%s commands the forces of %s", "%s does not command the forces of %s"},
    {"RESEARCH_MOD", "Research speed of at least %.0f\\%%", "Research speed below %.0f\\%%"},
    {"TECH_TEAM", "Research team %d is available", "Research team %d is not available"},
    {"CAPITAL", "%s is the capital of %s", "%s is not the capital of %s"},
    {"CORE", "%s is a national province of %s", "%s is not a national province of %s"},
    {"CLAIM", "%s is claimed by %s", "%s is not claimed by %s"},
    {"AREA_OWN", "We own all of %s", "We do not own all of %s"},
    {"AREA_CONTROL", "We hold all of %s", "We do not hold all of %s"},
    {"REGION_OWN", "We own all of %s", "We do not own all of %s"},
    {"REGION_CONTROL", "We hold all of %s", "We do not hold all of %s"},
    {"REVOLTRISK", "The revolt risk in %s is at least %.1f", "The revolt risk in %s is below %.1f"},
    {"PROVINCE_BUILDING", "%s in %s of at least %.1f", "%s in %s below %.1f"},
    {"COUNTRY_IC", "%s has an industry of at least %d", "%s has an industry below %d"},
    {"COUNTRY_NUCLEAR_REACTORS", "%s has reactors of at least %.1f", "%s has reactors below %.1f"},
    {"COUNTRY_ROCKET", "%s has rocket test sites of at least %.1f", "%s has rocket test sites below %.1f"},
    {"TRADE_PANIC", "Our stock of %s is running out", "Our stock of %s is not running out"},
};

// The lines and words that are not a trigger's two forms.
const char* const kTriggerWords[][2] = {
    {"TC_AND", "All of these:\\n"},
    {"TC_OR", "One of these:\\n"},
    {"TC_MAJOR", "We are a great power"},
    {"TC_NOT_MAJOR", "We are not a great power"},
    {"TC_US", "us"},
    {"TC_HOSTILE", "an enemy"},
    {"TC_FRIENDLY", "a friend"},
    {"MIN", "no country"},
    {"TC_NUKED_PROVINCE", " on %s"},
    {"TC_NUKED_AGAINST", " against %s"},
    {"TC_ALLIANCE_LEADER_ANY", "an alliance"},
    {"TC_ALLIANCE_LEADER_MINOR", "a minor alliance"},
    {"TC_AUTOTRADE_OPTIONS", "Automatic trade, %s of %s: %s"},
    {"AUTO_TRADE_STOCKPILE", "stockpiling"},
    {"AUTO_TRADE_IMPORT", "imports"},
    {"AUTO_TRADE_EXPORT", "exports"},
    {"OIL", "oil"},
    {"ENERGY", "energy"},
    {"METAL", "metal"},
    {"RARE_MATERIALS", "rare materials"},
    {"MONEY", "money"},
    {"SUPPLIES", "supplies"},
    {"ALIGN_C", "communist"},
    {"ALIGN_D", "democratic"},
    {"ALIGN_F", "fascist"},
};

}  // namespace

// Turns the two tables into one list of key and text: two rows for each trigger, then one for each
// single word or line. Texts are passed on unchanged, with their placeholders unfilled. Both forms
// of a trigger take the same placeholders in the same order, as LOSSES_TAKEN does with %s, %s, %d
// in each, so that one set of values fits either; an edit to one form has to keep to that.
std::vector<std::pair<std::string, std::string>> TriggerTextRows()
{
    // Nothing checks for a key that is already in the list, so a name entered twice in a table
    // would come out as two rows with the same key.
    std::vector<std::pair<std::string, std::string>> rows;
    // Each entry must have all three strings. One written with only two would still compile,
    // leaving the third pointer null, and making a std::string from null is undefined.
    for (const auto& row : kTriggerTexts) {
        // The prefix is made a std::string first because a literal and a character pointer cannot
        // be added. The entry YEAR gives the key TC_YEAR with "The year is %d or later".
        rows.emplace_back(std::string("TC_") + row[0], row[1]);
        // The same entry now gives TCNOT_YEAR with "The year is before %d". The second form is
        // worded as the exact opposite, so limits must match: "at least %d" goes with "below %d"
        // or "fewer than %d", and the value itself belongs to the first form.
        rows.emplace_back(std::string("TCNOT_") + row[0], row[2]);
    }
    // These keys are stored whole, since some carry no prefix and none has a negated twin made for
    // it. That keeps the word OIL, "oil", apart from TC_OIL, "At least %d oil in store", made
    // above. TC_MAJOR is not built from the trigger table either: its opposite is the separate
    // entry TC_NOT_MAJOR. In TC_AND and TC_OR the "\\n" stays a backslash and an n, two
    // characters, so the text holds no real line break.
    for (const auto& row : kTriggerWords)
        rows.emplace_back(row[0], row[1]);
    // The order follows the tables: the holding form, its negation, the next trigger, and the
    // words last.
    return rows;
}
