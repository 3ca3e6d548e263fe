// Creating a country of the class its controller kind selects.
#pragma once
#include <cstdint>

/** Builds, enters in the table and the country list, and prepares the country; ids from 344 up do nothing. */
void CreateCountryObject(uint32_t countryId);
/** Every entry of the table back to null. */
void ClearCountryTable();
