// What a country needs whenever it takes on a country id during play: the human player's
// decisions list for the new id, and its dated scripted events in the scheduler.
#pragma once
#include <cstdint>

class CCountry;

/** With the decisions switch on and the country (under its old id) led by the local player:
 *  empties the decisions list, refills it for the new id and validates it. */
void RebuildDecisionsList(CCountry* country, uint32_t newId);
/** On the host: every dated event that applies to the country becomes an execute-event request
 *  due on its date. Draws the game's generator (see the definition for the order). */
void ScheduleCountryEvents(CCountry* country);
/** `mod` 15 = 1. */
bool DecisionsSwitchOn();
