// The game's one window: its creation, its procedure, and the shut-down that runs when it goes.
#pragma once
#include <cstdint>

/** Set when the window is destroyed: from then on no frame runs. */
extern uint8_t ExitRequested;

/** True when the window exists and is shown; false after showing why when none was made. */
bool CreateMainWindow();
intptr_t MainWindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam);
/** Releases what start-up made, in order, and writes config.kv; safe to call twice. */
void ShutDownApplication();
/** The screen and the window only, for a run that made them itself: the pixel format and colour key
 *  back to their 16-bit defaults, the palette tables rebuilt for them. */
void CloseHeadlessScreen();
