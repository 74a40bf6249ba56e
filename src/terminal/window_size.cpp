#include "terminal/window_size.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string_view>

#include "terminal/terminfo.h"

namespace compat {

namespace {

// A count of rows or columns from the environment (LINES, COLUMNS), or 0 when it holds none.
int CountFromEnvironment(const char* variable) {
  const char* value = std::getenv(variable);
  if (value == nullptr) {
    return 0;
  }
  const std::string_view text(value);
  int count = 0;
  const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  return error == std::errc{} && rest == text.data() + text.size() && count > 0 ? count : 0;
}

// The window's rows or columns as the terminal reports them; a terminal that reports 0 (a
// serial line, some remote sessions) is taken at the environment's word, then at terminfo's.
int SizeOrFallback(int reported, int fromEnvironment, const char* capability) {
  if (reported > 0) {
    return reported;
  }
  return fromEnvironment > 0 ? fromEnvironment : std::max(terminfo::Number(capability), 0);
}

}  // namespace

WindowSize SizeFromEnvironment() { return {CountFromEnvironment("LINES"), CountFromEnvironment("COLUMNS")}; }

WindowSize MeasureWindow(const WindowSize& fromEnvironment) {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) {
    size = winsize{};
  }
  return {std::min(SizeOrFallback(size.ws_row, fromEnvironment.rows, "lines"), LargestWindow.rows),
          std::min(SizeOrFallback(size.ws_col, fromEnvironment.columns, "cols"), LargestWindow.columns)};
}

}  // namespace compat
