// The signals the terminal session takes over, with POSIX calls only. Each one whose default action
// ends a process ends the program from its handler, whatever the main flow is doing (even blocked
// on a terminal that no longer reads): the terminal handed back as far as it can be without
// blocking, the program dies by the same signal. A crash does the same on a stack of its own, and
// so does exit(). Stop, continue and resize only raise flags and wake the main flow's wait through
// a pipe. SIGTTIN and SIGTTOU keep their default action.
#pragma once

#include <functional>

namespace compat {

// Returns the descriptor that is readable once a stop, continue or resize has come, even just
// before a wait began; -1 when the wake-up pipe could not be made, and nothing is installed then.
int InstallSignalHandlers();
// Once they were installed: puts back the handlers found, and closes the pipe.
void RemoveSignalHandlers();

// True once per signal received since it was last asked, for SIGTSTP, SIGCONT and SIGWINCH.
bool TakeNoticed(int number);

// Runs `calls` with SIGTTOU blocked: writing and setting modes work even in the background.
void WithoutBackgroundStops(const std::function<void()>& calls);

// Stops the program as Ctrl-Z would have without us; returns once it is in the foreground again.
void StopUntilContinued();
// A job in the background may neither draw nor set modes: it waits, without processor time.
void WaitWhileInBackground();

}  // namespace compat
