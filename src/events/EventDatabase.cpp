#include "events/EventDatabase.h"

#include "engine/EventTypes.h"
#include "engine/KVEvent.h"

int32_t CEventDatabase::ExecuteRequest(CKVEvent* event)
{
    if (!event || event->GetType() != _CKVEVT_EXECUTE_EVENT_ || event->GetReceiver() != kExecuteEventServerId)
        return 0;
    const CObjectId scripted = event->GetId(14);
    const CObjectId country = event->GetId(20);
    // The request travels between players: an event this store lacks is dropped.
    if (!FindEvent(scripted.id))
        return 0;
    ++requestsTaken;
    lastEvent = scripted.id;
    lastCountry = country.id;
    return 1;
}

CScriptedEvent* CEventDatabase::FindEvent(uint32_t number) const
{
    for (auto* node = events.head; node; node = node->next)
        if (node->value && node->value->GetNumber() == number)
            return node->value;
    return nullptr;
}
