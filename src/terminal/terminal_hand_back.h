// Handing the terminal back on the way out, from a signal handler as from the main flow: what
// the session keeps in the signal record for that (the codes that leave its screen, the modes
// and the status flags as they were found), and the steps that use it.
#pragma once

#include <termios.h>

#include <string_view>

namespace compat {

// True when another process group has the terminal (this program is a job in the background);
// false when this one has it, or when the terminal has gone and has none.
bool InBackground();

// Only async-signal-safe calls. Hands the terminal back as far as it can without blocking: the
// screen, the modes and the status flags as they were found. A job in the background writes
// nothing and sets no modes (that would stop it, or disturb the job in the foreground).
void HandBackTerminal();

// The terminal's modes before the program changed them: put back on every way out.
void KeepModesForRestore(const termios& modes);
// The terminal codes that leave the program's screen (cursor shown, colours reset, the normal
// screen back), written on the way out while the program holds the screen.
void KeepRestoreCodes(std::string_view codes);
// Whether the program's screen is up (false while stopped, after hand-back, or once hung up).
void HoldScreen(bool held);

// The terminal's output blocks while the program drives it, whatever another program left on the
// description it shares (O_NONBLOCK): a write that would block would otherwise be retried at
// once, at full speed. RestoreStatusFlags puts the flags back as they were found; the ways out by
// signal and by exit() do too.
void MakeOutputBlock();
void RestoreStatusFlags();

}  // namespace compat
