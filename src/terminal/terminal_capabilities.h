// What terminfo says about the terminal the program was started in: whether it can show the
// screen at all, and the strings of its capabilities, to read or to write.
#pragma once

#include <string>

namespace compat {

// Why the terminal cannot show the screen, or "" when it can. Reads terminfo, writes nothing.
std::string UsabilityProblem();

// A string capability of the current terminal ("cup", "smcup", ...), or "" when it has none.
std::string TerminfoString(const char* name);
// A string capability as the program writes it itself (without the delays that only curses
// understands), plain or with its numbers filled in; "" when the terminal has none.
std::string TerminfoToWrite(const char* name);
std::string TerminfoWithNumbers(const char* name, int first, int second = 0);
// A number capability of the current terminal ("lines", "cols"), or 0 when it has none.
int TerminfoNumber(const char* name);

// Writes a string capability of the current terminal to standard output at once, its delays as
// padding; nothing when the terminal has none.
void WriteTerminfo(const char* name);

// What hands the screen back to the shell: normal colours and attributes, the cursor shown, and
// the normal screen (or, on a terminal with only one, the cursor on its last of `rows` rows).
std::string ExitCodes(bool alternateScreen, int rows);

}  // namespace compat
