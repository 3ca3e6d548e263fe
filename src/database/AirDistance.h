// The great-circle distance table of every province pair: airdist.tbl and the rebuild from
// distances.csv.
#pragma once
#include <cstdint>

/** A point given in degrees, with what every distance from it reads worked out once. */
struct CGreatCirclePoint {
    CGreatCirclePoint(double latitude, double longitude);
    double cosLatitude;
    double sinLatitude;
    double longitudeRadians;
    double unit[3];  // the point as a vector of length one from the globe's centre
};

/** Kilometres between two points given in degrees, as the table stores them (low 16 bits). */
uint16_t GreatCircleKilometres(double latitude1, double longitude1, double latitude2, double longitude2);
/** The same distance between points made beforehand: the same bits. */
uint16_t GreatCircleKilometres(const CGreatCirclePoint& a, const CGreatCirclePoint& b);
/** The same bits again, most pairs without a cosine or an arc cosine: the cosine of the angle from
 *  the points' vectors, checked against the bounds of the kilometre it falls in; a pair near a
 *  half kilometre (one in a hundred or so), or nearly antipodal, takes the plain formula. */
uint16_t QuickGreatCircleKilometres(const CGreatCirclePoint& a, const CGreatCirclePoint& b);
/** Writes airdist.tbl of the map folder from distances.csv; false when the csv does not fit the map. */
bool RebuildAirDistanceFile(const char* why = "not found");
