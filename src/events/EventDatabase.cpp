#include "events/EventDatabase.h"

#include <cstring>

#include "engine/EventTypes.h"
#include "engine/KVEvent.h"

CEventDatabase::~CEventDatabase()
{
    for (auto* node = events.head; node; node = node->next)
        delete node->value;
    ClearDates();
    for (auto* node = parsedFiles.head; node; node = node->next)
        delete[] node->value;
    parsedFiles.RemoveAll();
}

void CEventDatabase::Parse(const char* path)
{
    // Reading the events themselves comes with the events-file parser.
    const char* text = path ? path : "";
    const size_t length = strnlen(text, kEventFilePathSize - 1);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    parsedFiles.AddTail(copy);
}

void CEventDatabase::ClearDates()
{
    for (auto* node = dates.head; node; node = node->next)
        delete node->value;
    dates.RemoveAll();
}

int32_t CEventDatabase::ExecuteRequest(CKVEvent* event)
{
    if (!event || event->GetType() != _CKVEVT_EXECUTE_EVENT_ || event->GetReceiver() != EventEngineAddress)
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

bool CEventDatabase::HasFired(uint32_t number) const
{
    for (auto* node = history.head; node; node = node->next)
        if (!node->removed && node->value.id == number)
            return true;
    return false;
}
