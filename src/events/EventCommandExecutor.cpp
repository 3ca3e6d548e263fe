/*
 * Walks a list of event commands for one country and hands each applicable one to the group of
 * rows that carries out its type. The three public entry points differ only in the mode they pass
 * to one shared walk, which fills a run context, tests each command, tells the observer and then
 * dispatches. The mode travels in that context, so the rows can tell applying, undoing and loading
 * apart.
 */
#include "events/EventCommandExecutor.h"

#include <memory>

#include "country/Country.h"
#include "events/EventCommand.h"
#include "events/ScriptedEvent.h"
#include "events/commands/CommandRun.h"
#include "events/commands/CommandTables.h"

void (*EventCommandObserver)(const CEventCommand& command, uint32_t countryId) = nullptr;
void (*EventCommandGameEnd)(int32_t mode, int32_t value, uint32_t eventId) = nullptr;

namespace {

/** Codes each executor has rows for; the others are passed over. */
bool HasRow(CommandRunMode mode, int32_t type)
{
    switch (mode) {
    case CommandRunMode::Apply: return type >= 0 && type < kCommandCodeCount;
    // Undo ends at 309: a higher type is passed over when effects are taken back, even where Apply
    // accepts it.
    case CommandRunMode::Undo: return type >= 0 && type <= 309;
    case CommandRunMode::Load: return IsLoadTimeCommand(type);
    }
    return false;
}

void RunRow(CCommandRun& run, const CEventCommand& c)
{
    // The order of the tests matters, since each branch relies on the lower ranges being taken
    // already. Type 300 goes to the model commands, 280 to the military ones, and 250, which is in
    // none of the listed ranges, falls through to policy.
    const int32_t t = c.type;
    if (t <= 104)
        RunPoliticsCommand(run, c);
    else if (t <= 214 || (t >= 298 && t <= 303))
        RunModelCommand(run, c);
    else if (t <= 232 || (t >= 276 && t <= 281) || (t >= 295 && t <= 297) || (t >= 304 && t <= 309))
        RunMilitaryCommand(run, c);
    else
        RunPolicyCommand(run, c);
}

void RunCommandList(const CLinkedList<CEventCommand*>& commands, CCountry* country, CScriptedEvent* event,
                    CCountry* provinceOwner, CommandRunMode mode)
{
    if (!country)
        return;
    // Technology effects and the computer opponent give no event: the applicability test and the
    // rows that read one see a temporary event of the country.
    std::unique_ptr<CScriptedEvent> temporary;
    if (!event) {
        temporary = std::make_unique<CScriptedEvent>();
        temporary->currentCountry = country;
        temporary->country = country->GetIndex();
        event = temporary.get();
    }
    CCommandRun run;
    run.country = country;
    run.event = event;
    run.provinceOwner = provinceOwner;
    run.mode = mode;
    const CLinkedListNode<CEventCommand*>* node = commands.head;
    while (node) {
        // A row may route events whose handlers touch lists; the walk has its next node already.
        const CLinkedListNode<CEventCommand*>* next = node->next;
        const CEventCommand* command = node->removed ? nullptr : node->value;
        node = next;
        // The test runs just before its own command, not for the whole list beforehand, so it sees
        // what earlier commands in the list have changed.
        if (!command || !IsEventCommandApplicable(*event, *command) || !HasRow(mode, command->type))
            continue;
        if (EventCommandObserver)
            EventCommandObserver(*command, country->GetIndex());
        RunRow(run, *command);
    }
}

}  // namespace

void ExecuteEventCommand(const CLinkedList<CEventCommand*>& commands, CCountry* country, CScriptedEvent* event,
                         CCountry* provinceOwner)
{
    RunCommandList(commands, country, event, provinceOwner, CommandRunMode::Apply);
}

void UndoEventCommands(const CLinkedList<CEventCommand*>& commands, CCountry* country, CScriptedEvent* event,
                       CCountry* provinceOwner)
{
    RunCommandList(commands, country, event, provinceOwner, CommandRunMode::Undo);
}

void ApplyTechnologyEffectsOnLoad(const CLinkedList<CEventCommand*>& commands, CCountry* country)
{
    RunCommandList(commands, country, nullptr, nullptr, CommandRunMode::Load);
}
