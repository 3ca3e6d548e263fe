#include "EventFiles.h"

namespace {

// Every kind of event, each window style, a condition of every kind the readers know, and events of
// the two players of the network test and of a computer country with commands of every group.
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
		ai_chance = 80
		command = { type = belligerence value = 1 }
		command = { type = relation which = U03 value = -5 }
		command = { type = event which = 9007 when = 10 }
		command = { type = setflag which = u02_armed }
	}
	action_b = {
		name = EVT_9006_B
		ai_chance = 20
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
