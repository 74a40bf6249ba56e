// The terminal's modes on top of what curses sets, and a way to let curses leave and come back
// without the terminal seeing it.
#pragma once

namespace compat {

// On top of the modes curses sets: no output flow control, since Ctrl-S would freeze the screen
// with no sign of why; and no minimum count for a read, so that a read returns at once with
// what is there, even when another process took the bytes select saw.
void SetProgramModes();

// Runs `calls` with standard output going nowhere: what curses writes then never reaches the
// terminal. Its modes are not touched: setting them on nowhere fails.
void Unseen(void (*calls)());

// Curses comes back at the first refresh after endwin(): it sets the program's modes again,
// enters the terminal's screen for programs, shows or hides the cursor, and resets the terminal's
// palette to its defaults (terminfo oc), which would undo colours the user chose. That refresh
// goes nowhere; the caller puts the modes and the screen back itself, and the next frame is drawn
// whole on a cleared window.
void ComeBackUnseen();

}  // namespace compat
