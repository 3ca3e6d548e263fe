// The windows' and the ledger's sidebar pages, registered by page number for the game screen.
#pragma once

/** Called once at start-up by the program (and by tests that start games), before a game screen. */
void RegisterWindowPages();
