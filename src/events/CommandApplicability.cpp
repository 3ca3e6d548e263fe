// Whether a command applies now. Stands in with the checks every command shares until the
// per-command catalogue of targets comes with the command executor.
#include "events/EventCommand.h"
#include "events/ScriptedEvent.h"

namespace {
constexpr int32_t kFirstSecession = 27;
constexpr int32_t kLastSecession = 29;
}  // namespace

bool CScriptedEvent::IsEventCommandApplicable(const CEventCommand& command) const
{
    auto& trigger = const_cast<CTriggerAnd&>(command.trigger);
    if (command.hasTrigger && !trigger.Evaluate(currentCountry))
        return false;
    // An unresolved random target leaves a negative which: the command does not apply.
    if (command.which < 0 && (command.type < kFirstSecession || command.type > kLastSecession))
        return false;
    return true;
}
