// The computer's hourly leader tasks in one pass.
#pragma once

class CCountry;

/** The assignment, then the promotions, as the two tasks one after the other give them; the units
 *  are walked once for both. The automation's observer hears the two tasks' names. */
void AutoAssignAndPromoteLeaders(CCountry& country);
