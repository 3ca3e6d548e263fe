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

const char* const kMore = R"(# More sample events: drawn at random, invented, and one only the computer sees.
event = {
	id = 9101
	random = yes
	name = EVT_9101_NAME
	desc = EVT_9101_DESC
	trigger = { random = 50 army = 1 }
	action_a = {
		name = EVT_9101_A
		command = { type = supplies value = 10 }
	}
}

event = {
	id = 9102
	invention = yes
	name = EVT_9102_NAME
	desc = EVT_9102_DESC
	trigger = { lost_VP = { value = 100 } }
	action_a = {
		name = EVT_9102_A
		command = { type = research_mod value = 1 }
	}
}

event = {
	id = 9103
	country = U02
	name = AI_EVENT
	desc = EVT_9103_DESC
	date = { year = 1936 month = june day = 0 }
	trigger = { participant = { value = 0 } }
	action_a = {
		name = EVT_9103_A
		command = { type = belligerence value = 1 }
	}
}
)";

}  // namespace

std::vector<std::pair<std::string, std::string>> EventFileTexts()
{
	return {{"db\\events\\sample.txt", kMain}, {"db\\events\\sample_more.txt", kMore}};
}
