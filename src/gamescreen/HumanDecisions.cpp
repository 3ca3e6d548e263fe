// The human player's decisions list: validation and the sidebar page that shows it.
#include <vector>

#include "engine/GameTimer.h"
#include "events/ScriptedEvent.h"
#include "gamescreen/HumanCountry.h"

namespace {
// A decision keeps its state while the game lasts, as long as its event's id.
uint64_t DecisionKey(const CScriptedEvent* decision)
{
    const CObjectId& id = decision->GetId();
    // The kind fills the high 32 bits and the id the low ones, so kind 1 with id 5 gives
    // 0x100000005.
    return (uint64_t(id.kind) << 32) | uint64_t(id.id);
}
}  // namespace

// Recounts the listed decisions from scratch and returns true if at least one rose in state since
// the previous call; text then holds the names of those that rose.
bool CHumanCountry::ValidateDecisions(std::string& text)
{
    text.clear();
    active_decisions = inactive_decisions = 0;
    new_decisions = 0;
    const CGameDate now = Today();
    std::vector<CScriptedEvent*> leaving;
    for (CLinkedListNode<CScriptedEvent*>* n = decisions.head; n; n = n->next) {
        CScriptedEvent* decision = n->value;
        if (n->removed || !decision)
            continue;
        if (decision->done || now.IsAfter(decision->GetDate())) {
            // Removal waits until the walk is over, because the loop still needs this node's next
            // pointer.
            leaving.push_back(decision);
            continue;
        }
        // 0 is closed, 1 open but not takeable, 2 takeable.
        uint32_t state = 0;
        decision->currentCountry = this;
        if (decision->IsDecisionOpen()) {
            if (decision->CanTakeDecision()) {
                state = 2;
                ++active_decisions;
            } else {
                state = 1;
                ++inactive_decisions;
            }
        }
        // Must be read before the next line overwrites it.
        const uint32_t before = DecisionState(decision);
        decision_states[DecisionKey(decision)] = state;
        // A fall from 2 to 1 is stored silently, so a later return to 2 is reported again.
        if (state > before) {
            if (!text.empty())
                text += ", ";
            text += decision->name;
            new_decisions = 1;
        }
    }
    for (CScriptedEvent* decision : leaving)
        decisions.Remove(decision);
    return new_decisions != 0;
}

uint32_t CHumanCountry::DecisionState(const CScriptedEvent* decision) const
{
    const auto found = decision_states.find(DecisionKey(decision));
    // A decision without an entry counts as closed, so its first opening is reported.
    return found == decision_states.end() ? 0 : found->second;
}

