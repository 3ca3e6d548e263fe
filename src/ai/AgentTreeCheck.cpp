// The agent-tree check: the agents reachable from the Kings, then the units and provinces that
// name an agent, then the agents' unit lists.
#include "ai/AgentTreeCheck.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "ai/AIAgent.h"
#include "ai/AICountry.h"
#include "ai/AIKing.h"
#include "core/Format.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "map/Province.h"
#include "units/Unit.h"
#include "units/UnitList.h"

namespace {

const char* TagOf(const CCountry* country) { return country ? GetCountryTag(country->GetIndex()) : "none"; }

std::string IdText(const CObjectId& id)
{
    char text[32];
    FormatText(text, sizeof text, "%u:%u", unsigned(id.kind), unsigned(id.id));
    return text;
}

std::string AgentText(CAIAgent* agent)
{
    // The transport minister and a sea transport plan share their plan type's name.
    const char* type = agent->IsTransportMinister() ? "transport minister" : agent->GetTypeName();
    char text[160];
    FormatText(text, sizeof text, "%s's %s %s", TagOf(agent->GetCountry()), type, IdText(agent->GetId()).c_str());
    return text;
}

std::string UnitText(const CUnit* unit)
{
    char text[200];
    FormatText(text, sizeof text, "%s unit %s \"%s\"", TagOf(unit->GetOwner()), IdText(unit->GetId()).c_str(),
               unit->GetName());
    return text;
}

// The agents of the Kings' trees: alive, not ended, and answering through their parents to the
// King of a computer-led country. Not every agent is a listed child: the fronts, the Generals'
// plan templates and the air plans that the units hold all name their parent only.
class CTrees {
public:
    CTrees()
    {
        for (CCountry* c : CountryTable)
            if (auto* ai = dynamic_cast<CAICountry*>(c); ai && ai->GetKing())
                kings.insert(ai->GetKing());
    }
    bool Contains(CAIAgent* agent)
    {
        if (auto it = known.find(agent); it != known.end())
            return it->second;
        // The chain up to a King or to a break, every agent on it then known; a cycle is a break.
        std::vector<CAIAgent*> chain;
        bool inTree = false;
        for (CAIAgent* a = agent; IsLiveAgent(a) && !a->IsCancelled() && !a->IsFinished();) {
            if (auto it = known.find(a); it != known.end()) {
                inTree = it->second;
                break;
            }
            if (std::find(chain.begin(), chain.end(), a) != chain.end())
                break;
            chain.push_back(a);
            if (kings.count(a)) {
                inTree = true;
                break;
            }
            a = a->GetParent();
        }
        for (CAIAgent* a : chain)
            known[a] = inTree;
        return inTree || kings.count(agent);
    }

private:
    std::unordered_set<CAIAgent*> kings;
    std::unordered_map<CAIAgent*, bool> known;
};

// Empty when the id names an agent of the trees; why it does not otherwise.
std::string DeadReason(const CObjectId& id, CTrees& trees)
{
    CAIAgent* agent = FindAIAgent(id);
    if (!agent)
        return "which is gone";
    if (trees.Contains(agent))
        return {};
    const char* state = agent->IsCancelled() ? "cancelled" : agent->IsFinished() ? "finished" : "in no King's tree";
    return AgentText(agent) + ", " + state;
}

}  // namespace

std::vector<CAgentTreeFault> CheckAgentTrees()
{
    std::vector<CAgentTreeFault> faults;
    CTrees trees;

    // The units every country has; a list entry outside them is never read through.
    std::unordered_set<const CUnit*> units;
    for (CCountry* c : CountryTable) {
        for (CLinkedListNode<CUnit*>* n = c ? c->units.head : nullptr; n; n = n->next) {
            CUnit* unit = n->removed ? nullptr : n->value;
            if (!unit || !units.insert(unit).second || unit->deleting)
                continue;
            const CObjectId commander = unit->ai_agent;  // a packed field: copied
            if (commander.IsNull())
                continue;
            if (const std::string why = DeadReason(commander, trees); !why.empty())
                faults.push_back({CAgentTreeFault::Kind::DeadCommander,
                                  UnitText(unit) + " is commanded by " + IdText(commander) + ", " + why});
        }
    }
    for (int32_t i = 0; i < ProvinceCount; ++i) {
        const CProvince& p = ProvinceArray[i];
        const CObjectId holder = p.ai_agent;
        if (holder.IsNull())
            continue;
        if (const std::string why = DeadReason(holder, trees); !why.empty()) {
            char text[96];
            FormatText(text, sizeof text, "province %d (controller %s)", i, TagOf(p.controller));
            faults.push_back({CAgentTreeFault::Kind::DeadHolder,
                              std::string(text) + " is held by " + IdText(holder) + ", " + why});
        }
    }
    // The agents' lists in a fixed order: by country, then by id.
    std::vector<CAIAgent*> agents;
    for (CAIAgent* agent : ListLiveAgents())
        if (trees.Contains(agent))
            agents.push_back(agent);
    std::sort(agents.begin(), agents.end(), [](const CAIAgent* a, const CAIAgent* b) {
        // The id's fields are packed: copied out before the comparison binds them.
        const CObjectId ia = a->GetId(), ib = b->GetId();
        const uint32_t ka = ia.kind, kb = ib.kind, na = ia.id, nb = ib.id;
        return std::make_tuple(a->GetCountryId(), ka, na) < std::make_tuple(b->GetCountryId(), kb, nb);
    });
    std::unordered_map<const CUnit*, CAIAgent*> listedBy;
    for (CAIAgent* agent : agents) {
        for (CUnitList* list : {agent->GetArmyList(), agent->GetFleetList(), agent->GetAirList()}) {
            for (CLinkedListNode<CUnit*>* n = list ? list->head : nullptr; n; n = n->next) {
                const CUnit* unit = n->removed ? nullptr : n->value;
                if (!unit)
                    continue;
                if (!units.count(unit)) {
                    faults.push_back({CAgentTreeFault::Kind::UnknownUnit,
                                      AgentText(agent) + " lists a unit that no country has"});
                    continue;
                }
                auto [at, first] = listedBy.emplace(unit, agent);
                if (!first && at->second != agent)
                    faults.push_back({CAgentTreeFault::Kind::TwoCommanders, UnitText(unit) + " is listed by " +
                                                                                AgentText(at->second) + " and by " +
                                                                                AgentText(agent)});
            }
        }
    }
    return faults;
}
