// The terminal modes the program runs in, made from those it found.
#pragma once

#include <termios.h>

namespace compat {

// Keys one at a time as typed, not echoed, Enter as a carriage return, output bytes as they stand
// (no carriage return added to a line feed), and signals from Ctrl-C,
// Ctrl-Z and Ctrl-\ as before; no output flow control, since Ctrl-S would freeze the screen with
// no sign of why; no minimum count for a read, so that a read returns at once with what is there,
// even when another process took the bytes select saw; and no flush of the output queue on an
// interrupt, which would cut the codes that hand the terminal back.
termios ProgramModes(termios modes);

}  // namespace compat
