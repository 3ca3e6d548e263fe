// Carrying out event commands for a country: a technology's effects and an event's chosen action.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"

class CEventCommand;

/** Runs the commands for the country in list order (a and b as the caller's modes; 0 for a
 *  technology's effects). What each command does comes with the command executor; until then
 *  only the observer sees them. */
void ExecuteEventCommand(const CLinkedList<CEventCommand*>& commands, uint32_t countryId, int32_t a, int32_t b);
/** The same commands with every value negated, in list order: a technology taken away undoes its
 *  effects. */
void ExecuteEventCommandList(const CLinkedList<CEventCommand*>& commands, uint32_t countryId);

/** Sees every command as it is carried out; null for none. */
extern void (*EventCommandObserver)(const CEventCommand& command, uint32_t countryId);
