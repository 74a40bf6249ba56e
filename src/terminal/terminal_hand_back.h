// Handing the terminal back on the way out, from a signal handler as from the main flow, with
// what the session keeps for it.
#pragma once

#include <termios.h>

#include <string_view>

namespace compat {

// When the terminal's output, made non-blocking by another program, takes no more for now.
enum class WhenFull { Wait, GiveUp };
// Writes `bytes` to the terminal; true when it took all of them. Async-signal-safe.
bool WriteToTerminal(std::string_view bytes, WhenFull whenFull);

// Another process group has the terminal (this program runs in the background); not once it has gone.
bool InBackground();

// Only async-signal-safe calls, none that blocks: the screen, the modes and the status flags as
// they were found. A job in the background writes nothing and sets no modes (that would stop it,
// or disturb the job in the foreground).
void HandBackTerminal();

void KeepModesForRestore(const termios& modes);
// Written on the way out while the screen is held.
void KeepRestoreCodes(std::string_view codes);
// Whether the program's screen is up (not while stopped, after hand-back, or once hung up).
void HoldScreen(bool held);

// The terminal's output blocks while the program drives it, whatever another program left on the
// description it shares (O_NONBLOCK): a write that would block would otherwise be retried at full
// speed. The ways out put the flags back as they were found.
void MakeOutputBlock();
void RestoreStatusFlags();

}  // namespace compat
