#include "EventFiles.h"

namespace {

// Every kind of event, each window style, and a condition of every kind the readers know.
const char* const kMain = R"(# The sample world's events. The second file holds the random, invention and computer events.
include = "db\events\sample_more.txt"

event = {
	id = 9001
	country = U00
	name = EVT_9001_NAME
	desc = EVT_9001_DESC
	style = 0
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
	save_date = yes
	date = { year = 1936 month = march day = 0 }
	offset = 30
	deathdate = { year = 1940 month = january day = 0 }
	trigger = {
		or = { major = no ai = yes }
		event = 9001
		difficulty = 0
		owned = { province = 2 data = U00 }
		land_percentage = { country = U02 value = 0.5 }
		relation = { which = U02 value = -200 }
		capital = { province = 2 data = U00 }
		building = { province = 2 type = ic value = 0 }
		stockpile = oil
	}
	action_a = {
		name = EVT_9002_A
		command = { type = relation which = U02 value = 5 }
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
)";

/** An event of one answer with one command: its number names its texts (EVT_<id>_...). */
std::string OneAnswerEvent(const std::string& id, const char* head, const char* name, const char* tail,
                           const char* trigger, const char* command)
{
    const std::string key = "EVT_" + id;
    return "event = {\n\tid = " + id + "\n" + head + "\tname = " + (name ? std::string(name) : key + "_NAME") +
           "\n\tdesc = " + key + "_DESC\n" + tail + "\ttrigger = { " + trigger + " }\n\taction_a = {\n\t\tname = " + key +
           "_A\n\t\tcommand = { " + command + " }\n\t}\n}\n";
}

std::string MoreEvents()
{
    return "# More sample events: drawn at random, invented, and one only the computer sees.\n" +
           OneAnswerEvent("9101", "\trandom = yes\n", nullptr, "", "random = 50 army = 1", "type = supplies value = 10") +
           "\n" +
           OneAnswerEvent("9102", "\tinvention = yes\n", nullptr, "", "lost_VP = { value = 100 }",
                          "type = research_mod value = 1") +
           "\n" +
           OneAnswerEvent("9103", "\tcountry = U02\n", "AI_EVENT", "\tdate = { year = 1936 month = june day = 0 }\n",
                          "participant = { value = 0 }", "type = belligerence value = 1");
}

}  // namespace

std::vector<std::pair<std::string, std::string>> EventFileTexts()
{
	return {{"db\\events\\sample.txt", kMain}, {"db\\events\\sample_more.txt", MoreEvents()}};
}
