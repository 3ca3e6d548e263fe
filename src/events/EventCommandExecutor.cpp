#include "events/EventCommandExecutor.h"

#include <cstdint>

#include "events/EventCommand.h"

void (*EventCommandObserver)(const CEventCommand& command, uint32_t countryId) = nullptr;

namespace {

void RunEventCommand(const CEventCommand& command, uint32_t countryId)
{
    if (EventCommandObserver)
        EventCommandObserver(command, countryId);
}

}  // namespace

void ExecuteEventCommand(const CLinkedList<CEventCommand*>& commands, uint32_t countryId, int32_t a, int32_t b)
{
    (void)a;
    (void)b;
    for (const CLinkedListNode<CEventCommand*>* n = commands.head; n; n = n->next) {
        if (n->removed || !n->value)
            continue;
        RunEventCommand(*n->value, countryId);
    }
}

void ExecuteEventCommandList(const CLinkedList<CEventCommand*>& commands, uint32_t countryId)
{
    for (const CLinkedListNode<CEventCommand*>* n = commands.head; n; n = n->next) {
        if (n->removed || !n->value)
            continue;
        // A copy: the technology keeps its own values for the next time it is gained.
        CEventCommand negated;
        negated.CopyParametersFrom(*n->value);
        negated.value = -negated.value;
        RunEventCommand(negated, countryId);
    }
}
