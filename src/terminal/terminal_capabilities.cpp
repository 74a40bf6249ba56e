#include "terminal/terminal_capabilities.h"

#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "console/printable.h"

// clang-format off
// Last: term.h defines macros with short lower-case names.
#include <curses.h>
#include <term.h>
// clang-format on

namespace compat {

namespace {

// A TERM that shows longer than this is cut in messages: real terminal type names are shorter.
constexpr std::size_t LongestTypeShown = 32;

// Curses would set the modes of one terminal and echo keys on the other. /dev/tty is a device of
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

// Terminfo's delays ($<2>, $<5*/>) tell curses how long to pause; written as they stand they
// would show as text.
std::string WithoutDelays(std::string text) {
  std::size_t at = text.find("$<");
  while (at != std::string::npos) {
    const std::size_t end = text.find('>', at);
    if (end != std::string::npos && text.find_first_not_of("0123456789.*/", at + 2) == end) {
      text.erase(at, end - at + 1);
      at = text.find("$<", at);
    } else {
      at = text.find("$<", at + 2);
    }
  }
  return text;
}

}  // namespace

std::string TerminfoString(const char* name) {
  const char* value = tigetstr(name);
  // terminfo's "not a string capability" is the address -1.
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) {  // NOLINT(performance-no-int-to-ptr)
    return "";
  }
  return value;
}

std::string TerminfoToWrite(const char* name) { return WithoutDelays(TerminfoString(name)); }

std::string TerminfoWithNumbers(const char* name, int first, int second) {
  const std::string format = TerminfoString(name);
  if (format.empty()) {
    return "";
  }
  const char* text = tiparm(format.c_str(), first, second);
  return text == nullptr ? "" : WithoutDelays(text);
}

int TerminfoNumber(const char* name) { return std::max(tigetnum(name), 0); }

void WriteTerminfo(const char* name) {
  if (const std::string text = TerminfoString(name); !text.empty()) {
    tputs(text.c_str(), 1, std::putchar);
    std::fflush(stdout);
  }
}

std::string ExitCodes(bool alternateScreen, int rows) {
  // Written by a signal's handler as they stand, so without the delays.
  std::string codes = TerminfoToWrite("sgr0") + TerminfoToWrite("op") + TerminfoToWrite("cnorm");
  if (alternateScreen) {
    return codes + TerminfoToWrite("rmcup");
  }
  if (rows > 0) {
    codes += TerminfoWithNumbers("cup", rows - 1, 0);
  }
  return codes;
}

std::string UsabilityProblem() {
  if (isatty(STDIN_FILENO) == 0) {
    return "standard input is not a terminal";
  }
  if (isatty(STDOUT_FILENO) == 0) {
    return "standard output is not a terminal";
  }
  if (OnDifferentTerminals()) {
    return "standard input and standard output are different terminals";
  }
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') {
    return "TERM is not set, so the type of terminal is unknown";
  }
  const std::string name = Printable(type, LongestTypeShown);
  if (std::string_view(type) == "dumb") {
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
