// What terminfo says about the terminal the program was started in: whether it can show the
// screen at all, and the strings of its capabilities.
#pragma once

#include <string>

namespace compat {

// Why the terminal cannot show the screen, or "" when it can. Reads terminfo, writes nothing.
std::string UsabilityProblem();

// A string capability of the current terminal ("cup", "smcup", ...), or "" when it has none.
std::string TerminfoString(const char* name);
// A number capability of the current terminal ("lines", "cols"), or 0 when it has none.
int TerminfoNumber(const char* name);

}  // namespace compat
