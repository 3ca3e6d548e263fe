// The computer's hourly leader tasks in one pass.
#pragma once

class CCountry;

/** The assignment, then the promotions, as the two tasks one after the other give them; the units
 *  are walked once for both. The automation's observer hears the two tasks' names. */
void AutoAssignAndPromoteLeaders(CCountry& country);

/** Whether the pass is passed over while the marks of its last quiet run stand (see
 *  CLeaderPassMark); clear, every pass is walked in full. With QV_LEADER_PASS_CHECK set in the
 *  environment each pass passed over is walked dry as well, and the program stops if it would act. */
extern bool LeaderPassSkips;
