// U00's decisions in the sample: two open from mid-January (one with a trigger of its own to take it,
// one without any, whose picture is missing), one that opens only in 1937 and one whose time ended
// before the game starts. They open after the first days and have no spread (offset 0: no draw of the
// game's generator as they are read), so a game's first days stay as they were.
#include <string>
#include <utility>
#include <vector>

std::string DecisionSampleEvents()
{
    return R"(# U00's decisions.
event = {
	id = 9010
	country = U00
	name = EVT_9010_NAME
	desc = EVT_9010_DESC
	style = 1
	picture = "532"
	date = { year = 1936 month = january day = 14 }
	offset = 0
	deathdate = { year = 1937 month = january day = 0 }
	decision = { exists = U01 }
	decision_trigger = { year = 1936 }
	decision_desc = EVT_9010_DECISION
	decision_picture = decision_reserves
	action_a = {
		name = EVT_9010_A
		command = { type = manpowerpool value = 10 }
		command = { type = money value = -10 }
	}
}

event = {
	id = 9011
	country = U00
	name = EVT_9011_NAME
	desc = EVT_9011_DESC
	style = 1
	date = { year = 1936 month = january day = 14 }
	offset = 0
	deathdate = { year = 1938 month = january day = 0 }
	decision = { exists = U01 }
	decision_desc = EVT_9011_DECISION
	decision_picture = decision_treaty
	action_a = {
		name = EVT_9011_A
		command = { type = relation which = U01 value = 5 }
	}
}

event = {
	id = 9012
	country = U00
	name = EVT_9012_NAME
	desc = EVT_9012_DESC
	style = 1
	date = { year = 1937 month = june day = 0 }
	offset = 0
	deathdate = { year = 1939 month = january day = 0 }
	decision = { exists = U01 }
	decision_desc = EVT_9012_DECISION
	decision_picture = decision_envoys
	action_a = {
		name = EVT_9012_A
		command = { type = money value = 10 }
	}
}

event = {
	id = 9013
	country = U00
	name = EVT_9013_NAME
	desc = EVT_9013_DESC
	style = 1
	date = { year = 1935 month = january day = 0 }
	offset = 0
	deathdate = { year = 1935 month = december day = 0 }
	decision = { exists = U01 }
	decision_desc = EVT_9013_DECISION
	decision_picture = decision_envoys
	action_a = {
		name = EVT_9013_A
		command = { type = money value = 10 }
	}
}
)";
}

std::vector<std::pair<const char*, const char*>> DecisionSampleTextRows()
{
    return {
        {"EVT_9010_NAME", "Summon the Reserves"},
        {"EVT_9010_DESC", "The reserve lists are ready; a word from us calls the men to the depots."},
        {"EVT_9010_DECISION", "Call the reserves up at some cost to the treasury."},
        {"EVT_9010_A", "Call them up"},
        {"EVT_9011_NAME", "Treaty Envoys"},
        {"EVT_9011_DESC", "Our envoys could carry a word of friendship to Brevonia."},
        {"EVT_9011_DECISION", "Send the envoys whenever we please."},
        {"EVT_9011_A", "Send them"},
        {"EVT_9012_NAME", "Royal Works"},
        {"EVT_9012_DESC", "The crown's works programme waits for the budget of 1937."},
        {"EVT_9012_DECISION", "Open the works once the budget allows."},
        {"EVT_9012_A", "Open them"},
        {"EVT_9013_NAME", "Spent Charter"},
        {"EVT_9013_DESC", "The charter of 1935 lapsed before it was used."},
        {"EVT_9013_DECISION", "Too late to sign."},
        {"EVT_9013_A", "Sign it"},
    };
}
