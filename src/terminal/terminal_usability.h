// Whether the terminal the program was started in can show the screen at all, or its text as
// lines: the standard descriptors, TERM and its terminfo entry.
#pragma once

#include <string>

namespace compat {

// Why the terminal cannot show the screen (or, `plain`, its text as lines), or "" when it can.
// Reads terminfo, writes nothing. When it can show the screen, TERM's entry stays loaded for the
// terminal to start with.
std::string UsabilityProblem(bool plain);

}  // namespace compat
