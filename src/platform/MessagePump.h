// Lets the main window handle one waiting message from deep inside long operations.
#pragma once

namespace plat {

/** Processes at most one pending window message; a no-op until a window back end sets it. */
extern void (*PumpOneMessage)();

}  // namespace plat
