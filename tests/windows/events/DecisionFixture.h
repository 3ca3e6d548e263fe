// U00's decisions for the windows' tests, read into the started sample's store: one open and
// takeable, one without any condition (its picture is missing), one that cannot be taken yet, one
// that starts later and one whose time has passed. Their texts and pictures are the sample's.
#pragma once
#include <fstream>
#include <string>

#include "events/EventDatabase.h"
#include "events/ScriptedEvent.h"
#include "gamescreen/HumanCountry.h"

namespace qvtest {

inline constexpr const char* kFixtureDecisions = R"(# U00's decisions, taken from the decisions page when it suits the player.

event = {
	id = 9201
	country = U00
	name = EVT_9201_NAME
	desc = EVT_9201_DESC
	style = 1
	picture = "532"
	date = { year = 1935 month = december day = 0 }
	offset = 1
	deathdate = { year = 1940 month = january day = 0 }
	decision = { exists = U01 }
	decision_trigger = { year = 1936 }
	decision_desc = EVT_9201_DECISION
	decision_picture = decision_reserves
	action_a = {
		name = EVT_9201_A
		command = { type = manpowerpool value = 20 }
		command = { type = money value = -10 }
		command = { type = supplies value = 20 }
		command = { type = dissent value = 1 }
		command = { type = oilpool value = 10 }
	}
}

event = {
	id = 9202
	country = U00
	name = EVT_9202_NAME
	desc = EVT_9202_DESC
	style = 0
	date = { year = 1935 month = december day = 20 }
	offset = 1
	deathdate = { year = 1940 month = january day = 0 }
	decision = { }
	decision_picture = decision_missing
	action_a = {
		name = EVT_9202_A
		command = { type = relation which = U01 value = 5 }
	}
}

event = {
	id = 9203
	country = U00
	name = EVT_9203_NAME
	desc = EVT_9203_DESC
	date = { year = 1938 month = january day = 0 }
	offset = 1
	deathdate = { year = 1940 month = january day = 0 }
	decision = { }
	action_a = {
		name = EVT_9203_A
		command = { type = supplies value = 50 }
	}
}

event = {
	id = 9204
	country = U00
	name = EVT_9204_NAME
	desc = EVT_9204_DESC
	date = { year = 1935 month = january day = 0 }
	offset = 1
	deathdate = { year = 1935 month = december day = 0 }
	decision = { }
	action_a = {
		name = EVT_9204_A
		command = { type = money value = 10 }
	}
}

event = {
	id = 9205
	country = U00
	name = EVT_9205_NAME
	desc = EVT_9205_DESC
	style = 2
	date = { year = 1935 month = november day = 10 }
	offset = 1
	deathdate = { year = 1940 month = january day = 0 }
	decision = { }
	decision_trigger = { technology = 1 }
	decision_picture = decision_envoys
	action_a = {
		name = EVT_9205_A
		command = { type = dissent value = -1 }
	}
}
)";

/** Reads the decisions into the game's store and hands the filed ones (and the expired 9204) to
 *  the player's list, in file order, as the game start does. */
inline void AddFixtureDecisions(CEventDatabase& store, CHumanCountry& human)
{
    {
        std::ofstream out("db/events/window_decisions.txt", std::ios::binary);
        out << kFixtureDecisions;
    }
    store.Parse("db\\events\\window_decisions.txt");
    for (uint32_t number : {9201u, 9202u, 9203u, 9204u, 9205u})
        if (CScriptedEvent* d = store.FindEvent(number))
            human.decisions.AddTail(d);
    // Their states settled now: no announcement of them pops up while a test looks.
    std::string announced;
    human.ValidateDecisions(announced);
}

}  // namespace qvtest
