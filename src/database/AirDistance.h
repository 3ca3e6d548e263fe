// The great-circle distance table of every province pair: airdist.tbl and the rebuild from
// distances.csv.
#pragma once
#include <cstdint>

/** Kilometres between two points given in degrees, as the table stores them (low 16 bits). */
uint16_t GreatCircleKilometres(double latitude1, double longitude1, double latitude2, double longitude2);
/** Writes airdist.tbl of the map folder from distances.csv; false when the csv does not fit the map. */
bool RebuildAirDistanceFile(const char* why = "not found");
