// A soundness check of the computer opponent's agent trees: every unit and province an agent
// commands or holds must answer to a live agent of some King's tree, and no unit to two agents.
#pragma once
#include <string>
#include <vector>

struct CAgentTreeFault {
    enum class Kind {
        /** A unit's commanding agent is not a live agent of a King's tree. */
        DeadCommander,
        /** A province's holding agent is not a live agent of a King's tree. */
        DeadHolder,
        /** A unit stands in the unit lists of two agents. */
        TwoCommanders,
        /** An agent's unit list names a unit no country has (freed or never placed). */
        UnknownUnit,
    };
    Kind kind;
    std::string text;
};

/** Walks every computer-led country's King tree (each agent answering to its King through its
 *  parents) and reports each fault, in country, unit, province and agent order. Host only: a
 *  client's Kings stay inactive and hold nothing, so its units' agent ids name the host's agents. */
std::vector<CAgentTreeFault> CheckAgentTrees();
