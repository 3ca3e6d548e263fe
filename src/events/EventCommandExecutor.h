// Carrying out event commands for a country: an event's chosen action, a technology's effects when
// it is gained, lost, or held by a scenario's country as it is read.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"

class CCountry;
class CEventCommand;
class CScriptedEvent;

/** Runs the applicable commands for the country in list order (host only). Without an event a
 *  temporary one stands for the country; provinceOwner is read by "trigger" and "event" alone. */
void ExecuteEventCommand(const CLinkedList<CEventCommand*>& commands, CCountry* country, CScriptedEvent* event,
                         CCountry* provinceOwner);
/** A lost technology takes its effects back: modifiers reversed, a few rows delivered otherwise,
 *  the rest applied once more; the area and region core rows do nothing (host only). */
void UndoEventCommands(const CLinkedList<CEventCommand*>& commands, CCountry* country, CScriptedEvent* event,
                       CCountry* provinceOwner);
/** The lasting effects of a scenario country's starting technology: every event routed at once on
 *  this machine alone, nothing sent, queued or scheduled; the commands keep their values as read. */
void ApplyTechnologyEffectsOnLoad(const CLinkedList<CEventCommand*>& commands, CCountry* country);

/** Whether the command applies now for the event's country: its trigger holds and every target it
 *  names exists. Changes nothing; every id is checked before a table is read with it. */
bool IsEventCommandApplicable(const CScriptedEvent& event, const CEventCommand& command);

/** Sees every command the executors carry out (after the applicability test); null for none. */
extern void (*EventCommandObserver)(const CEventCommand& command, uint32_t countryId);
/** The local human's end of the game ("endgame"); set by the game screen, null without one. */
extern void (*EventCommandGameEnd)(int32_t mode, int32_t value, uint32_t eventId);
