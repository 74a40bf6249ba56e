// What terminfo says about the terminal the program was started in: whether it can show the
// screen at all, and the strings of its capabilities, to read or to write.
#pragma once

#include <string>

namespace compat {

// Why the terminal cannot show the screen (or, `plain`, its text as lines), or "" when it can.
// Reads terminfo, writes nothing. When it can show the screen, TERM's entry stays loaded for the
// terminal to start with.
std::string UsabilityProblem(bool plain);

// A number capability of the current terminal ("lines", "cols"), or 0 when it has none.
int TerminfoNumber(const char* name);

// What enters the program's screen: the terminal's screen for programs, its line-drawing set made
// ready, the cursor hidden until a frame shows it.
std::string EnterCodes();

// What hands the screen back to the shell: normal colours and attributes, the cursor shown, and
// the normal screen (or, on a terminal with only one, the cursor on its last of `rows` rows).
std::string ExitCodes(bool alternateScreen, int rows);

}  // namespace compat
