// How well one leader fits one unit: the automatic assignment's measure.
#pragma once

class CLeader;
class CUnit;

/** Single precision; 0 for a missing leader or unit, or a unit of no known kind. A `max_skill` of 0
 *  or below is reported to the debug log and adds no potential. */
float RateLeaderForUnit(CLeader* leader, CUnit* unit);
