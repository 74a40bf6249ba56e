#include "terminal/terminal_capabilities.h"

#include <unistd.h>

#include <cstdlib>

// clang-format off
// Last: term.h defines macros with short lower-case names.
#include <curses.h>
#include <term.h>
// clang-format on

namespace compat {

std::string TerminfoString(const char* name) {
  const char* value = tigetstr(name);
  // terminfo's "not a string capability" is the address -1.
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) {  // NOLINT(performance-no-int-to-ptr)
    return "";
  }
  return value;
}

std::string UsabilityProblem() {
  if (isatty(STDIN_FILENO) == 0) {
    return "standard input is not a terminal";
  }
  if (isatty(STDOUT_FILENO) == 0) {
    return "standard output is not a terminal";
  }
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') {
    return "TERM is not set, so the type of terminal is unknown";
  }
  const std::string name = type;
  if (name == "dumb") {
    return "the terminal type dumb (TERM) cannot place the cursor";
  }
  int error = 0;
  if (setupterm(type, STDOUT_FILENO, &error) != OK) {
    return "the terminal type " + name + " (TERM) is not known to terminfo";
  }
  const bool canPlaceCursor = !TerminfoString("cup").empty();
  del_curterm(cur_term);
  if (!canPlaceCursor) {
    return "the terminal type " + name + " (TERM) cannot place the cursor";
  }
  return "";
}

}  // namespace compat
