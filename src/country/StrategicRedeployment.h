// The game switch for strategic redeployment, the flag each country copies from it when it is
// created, and the units a country has under way by redeployment.
#pragma once
#include <cstdint>

#include "country/CountryTable.h"

class CCountry;

/** On unless a game turns strategic redeployment off. */
extern uint8_t StrategicRedeploymentSwitch;
/** Per country id: the switch as the country found it when it was created. */
extern uint8_t CountryStrategicRedeployment[kCountryTableSize];

/** Whether the country may redeploy strategically; false for an id outside the table. */
bool HasStrategicRedeployment(const CCountry& country);
/** The units under strategic redeployment: each unit whose divisions wait in the pool for a target. */
int32_t CountUnitsRedeploying(const CCountry& country);
