/*
 * Builds an event over its own zeroed block, which is freed here if the type has no class and
 * otherwise belongs to the event.
 */
#include "combat/ServerEvents.h"

#include "engine/EventClasses.h"
#include "engine/KVEvent.h"

CKVEvent* NewServerEvent(uint16_t type, uint16_t size, const CObjectId& receiver)
{
    auto* block = new uint8_t[size]();
    WriteLE16(block, type);
    CKVEvent* event = CreateEventOfClass(type, block, size);
    if (!event) {
        delete[] block;
        return nullptr;
    }
    event->ownsData = 1;
    event->SetReceiver(receiver);
    return event;
}
