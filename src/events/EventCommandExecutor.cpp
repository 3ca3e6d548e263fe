#include "events/EventCommandExecutor.h"

#include "events/EventAction.h"

void (*EventCommandObserver)(const CEventCommand& command, uint32_t countryId) = nullptr;

void ExecuteEventCommand(const CLinkedList<CEventCommand*>& commands, uint32_t countryId, int32_t a, int32_t b)
{
    (void)a;
    (void)b;
    for (const CLinkedListNode<CEventCommand*>* n = commands.head; n; n = n->next) {
        if (n->removed || !n->value)
            continue;
        if (EventCommandObserver)
            EventCommandObserver(*n->value, countryId);
    }
}
