// Creating a country of the class its controller kind selects.
#pragma once
#include <cstdint>

class CCountry;

/** Makes the local player's country (controller kind 1) and its screen. `tutorialSteps` names a
 *  tutorial's step file ("" for the default one), null outside a tutorial. The game screen registers
 *  it at start-up, as the computer opponent does its own. */
using PlayerCountryMaker = CCountry* (*)(const char* tutorialSteps);
void RegisterPlayerCountryMaker(PlayerCountryMaker maker);

/** Builds, enters in the table and the country list, and prepares the country; ids from 344 up do nothing. */
void CreateCountryObject(uint32_t countryId);
/** Every entry of the table back to null. */
void ClearCountryTable();
