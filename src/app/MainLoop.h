// The main loop: each turn empties the window's message queue, polls the network, steps the music
// and a playing video, then runs the front-end frame or the game frame.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

extern uint8_t InGameFrame;        // the game frame's re-entry guard
extern int32_t LastPingTicks;      // rawTicks at the last ping, shared by both frames
extern uint8_t GameFrameStarted;   // set after the first game frame of a new game

/** One turn; false once the quit message was taken (the loop ends after this turn). */
bool RunMainLoopTurn();
/** Turns until the quit message; returns its code. */
int RunMainLoop();

void RunFrontEndFrame();
/** After a page asked for a game: the session from the front end's file with ".kvg" and its seed,
 *  the loading box shown meanwhile. False when no game started (the main menu is open again). */
bool StartGameFromFrontEnd();
void RunGameFrame();
void StepNetworkBootup();
/** Handles one waiting message; never takes the quit message or a close (they wait for the loop). */
intptr_t PumpOneMessage();

/** Tests: when set, every frame step appends its name here. */
extern std::vector<std::string>* FrameTrace;
/** The headless driver: runs after the game frame is presented, before the host's lag watch. A
 *  real frame takes time (its drawing); a driver on a virtual clock lets that time pass here. */
extern void (*FramePresentedHook)();
/** Tests: the front-end frame's 15 ms sleep (0 to skip). */
extern uint32_t FrontEndSleepMs;
