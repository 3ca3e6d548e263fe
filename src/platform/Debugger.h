// Breaking into a debugger, for the critical-error dialog's Retry.
#pragma once

namespace plat {

/** Whether a debugger is tracing this process (TracerPid in /proc/self/status). */
bool IsDebuggerAttached();

/** Raises a breakpoint trap when a debugger is attached; otherwise does nothing. */
void BreakIntoDebugger();

}  // namespace plat
