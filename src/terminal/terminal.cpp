#include "terminal/terminal.h"

#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "console/printable.h"
#include "terminal/line_device.h"
#include "terminal/screen_device.h"
#include "terminal/terminfo.h"

namespace compat {

namespace {

// A TERM that shows longer than this is cut in messages: real terminal type names are shorter.
constexpr std::size_t LongestTypeShown = 32;

// The program would set the modes of one terminal and read keys from the other. /dev/tty is a device of
// its own that stands for the controlling terminal, so device numbers alone can differ for one
// terminal: two descriptors that are both this session's controlling terminal are the same.
bool OnDifferentTerminals() {
  struct stat input = {};
  struct stat output = {};
  if (fstat(STDIN_FILENO, &input) != 0 || fstat(STDOUT_FILENO, &output) != 0 || input.st_rdev == output.st_rdev) {
    return false;
  }
  const pid_t session = getsid(0);
  return tcgetsid(STDIN_FILENO) != session || tcgetsid(STDOUT_FILENO) != session;
}

// Why the terminal cannot show the screen (or, `plain`, its text as lines), or "" when it can.
// When it can show the screen, TERM's entry stays loaded for the terminal to start with.
std::string UsabilityProblem(bool plain) {
  if (isatty(STDIN_FILENO) == 0) {
    return "standard input is not a terminal";
  }
  if (isatty(STDOUT_FILENO) == 0) {
    return "standard output is not a terminal";
  }
  if (OnDifferentTerminals()) {
    return "standard input and standard output are different terminals";
  }
  if (plain) {
    return "";
  }
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') {
    return "TERM is not set, so the type of terminal is unknown";
  }
  const std::string named = "the terminal type " + Printable(type, LongestTypeShown) + " (TERM)";
  // Known to have no cursor moves, with or without an entry on this system.
  const bool dumb = std::string_view(type) == "dumb";
  if (!dumb && !terminfo::Load(type)) {
    return named + " is not known to terminfo";
  }
  if (dumb || terminfo::Code("cup").empty()) {
    terminfo::Unload();
    return named + " cannot place the cursor: try compat --plain";
  }
  return "";
}

}  // namespace

std::unique_ptr<Terminal> OpenTerminal(Palette palette, bool plain) {
  if (const std::string problem = UsabilityProblem(plain); !problem.empty()) {
    throw TerminalUnusable(problem);
  }
  if (plain) {
    return std::make_unique<LineDevice>();
  }
  return std::make_unique<ScreenDevice>(palette);
}

}  // namespace compat
