// Child processes, sleeping and the computer's name.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

/** The exit code a child reports while it still runs. */
inline constexpr uint32_t kStillActive = 259;

/** A started child process; 0 when none. */
using ProcessHandle = int64_t;

/** Starts a program (a real path, searched in PATH when it has no '/') with its arguments,
 *  sharing our standard streams and environment. 0 when it cannot be started. */
ProcessHandle StartProcess(const std::string& program, const std::vector<std::string>& args);
/** The child's exit code, kStillActive while it runs. False when it cannot be read (no such
 *  child, or its code was already collected). A signal gives 128 + the signal number. */
bool GetProcessExitCode(ProcessHandle process, uint32_t* exitCode);

void SleepMs(uint32_t milliseconds);

/** The short host name (up to the first dot); empty when the system gives none. */
std::string ComputerName();

/** The C library's switches with the heap in large pages added; empty when they already name it. */
std::string TunablesWithLargePages(const char* tunables);
/** Starts this program again, with the same arguments, with the heap in large pages, unless it already
 *  has them; returns only when it does not (already on, or the program cannot be started again). */
void RestartWithLargePages(char** argv);

}  // namespace plat
