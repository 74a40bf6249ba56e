#include "console/printable.h"

#include <gtest/gtest.h>

#include <string>

namespace compat {
namespace {

struct PrintableCase {
  std::string text;
  std::size_t longest;
  std::string shown;
};

TEST(Printable, EscapesWhatCouldDriveATerminalAndCutsWhatShowsTooLong) {
  const PrintableCase cases[] = {
      {"xterm-256color", 32, "xterm-256color"},
      {"\x1b[31m\a", 32, R"(\e[31m\a)"},
      {R"(a\b)", 32, R"(a\\b)"},
      {std::string("\x01\x7f\x9b\xc3\xa9", 5), 32, R"(\x01\x7F\x9B\xC3\xA9)"},
      {std::string(6, 'x'), 6, "xxxxxx"},
      {std::string(7, 'x'), 6, "xxxxxx..."},
      // The escapes count as what they show: an escape that would pass the limit is cut whole.
      {"xxxxx\x1b", 6, "xxxxx..."},
      {"", 6, ""},
  };
  for (const PrintableCase& c : cases) {
    EXPECT_EQ(Printable(c.text, c.longest), c.shown) << "text " << c.text;
  }
}

}  // namespace
}  // namespace compat
