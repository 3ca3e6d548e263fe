#include "events/ScriptedEvent.h"

#include <cstring>

#include "events/EventAction.h"

CScriptedEvent::~CScriptedEvent()
{
    for (auto* node = actions.head; node; node = node->next)
        delete node->value;
    actions.RemoveAll();
}

CGameDate CScriptedEvent::GetDate() const
{
    if (deathdate.IsAfter(date))
        return deathdate;
    CGameDate last = date;
    last.AddDays(offset);
    return last;
}

void CScriptedEvent::SetName(const char* text)
{
    const char* source = text ? text : "";
    const size_t length = strnlen(source, kScriptedEventNameSize - 1);
    std::memcpy(name, source, length);
    name[length] = '\0';
}

bool CScriptedEvent::IsDecisionOffered(uint32_t) const { return done == 0; }

bool CScriptedEvent::IsDecisionTakeable(uint32_t) const { return true; }
