// The fewest bytes a numbered terminfo string can make, whatever its numbers: exact for the plain
// forms, never more than any form the library makes of a real entry.
#include "terminal/terminfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

namespace compat {
namespace {

struct FormatCase {
  const char* format;
  std::size_t fewest;
};

TEST(TerminfoFewestBytes, CountsThePlainCharactersAndADigitForEachNumber) {
  const std::array cases = {
      FormatCase{"\x1b[%i%p1%d;%p2%dH", 6},  // ESC [ ; H and two numbers
      FormatCase{"\x1b[%p1%dC", 4},
      FormatCase{"%p1%02d", 1},
      FormatCase{"%p1%:-3d|", 2},   // a flag after ':' is no subtraction
      FormatCase{"%p1%p2%-%d", 1},  // a subtraction prints nothing
      FormatCase{"%p1%{10}%/%d%p1%{10}%m%d", 2},
      FormatCase{"%p1%'0'%+%c", 0},  // a character may be the NUL terminfo sends as nothing
      FormatCase{"%p1%s", 0},
      FormatCase{"a%%", 2},
      // What is printed only under a condition is not sure to be.
      FormatCase{"\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", 3},
      // Delays send padding, or nothing.
      FormatCase{"\x1b[%i%p1%d;%p2%dH$<5>", 6},
      FormatCase{"$<2*/>\x1b[H", 3},
      FormatCase{"5\x1b[H", 3},
      FormatCase{"", 0},
  };
  for (const FormatCase& form : cases) {
    EXPECT_EQ(terminfo::FewestBytes(form.format), form.fewest) << form.format;
  }
  EXPECT_EQ(terminfo::FewestBytes(nullptr), 0U);
}

class TerminfoEntries : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { ASSERT_TRUE(terminfo::Load(GetParam())) << "no terminfo entry"; }
  void TearDown() override { terminfo::Unload(); }
};

// Every form the moves and erases take in a window of up to 200 columns and 100 rows.
TEST_P(TerminfoEntries, NoFormIsShorterThanTheFewestBytes) {
  constexpr int Rows = 100;
  constexpr int Columns = 200;
  for (const char* name : {"cup", "hpa", "vpa", "cuf", "cub", "cuu", "cud", "ech"}) {
    const char* format = terminfo::String(name);
    if (format == nullptr) {
      continue;
    }
    const std::size_t fewest = terminfo::FewestBytes(format);
    std::size_t shortest = std::string::npos;
    for (int first = 0; first < Rows; ++first) {
      for (int second = 0; second < (std::string_view(name) == "cup" ? Columns : 1); ++second) {
        shortest = std::min(shortest, terminfo::WithNumbers(format, first, second).size());
      }
    }
    EXPECT_LE(fewest, shortest) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Entries, TerminfoEntries,
                         ::testing::Values("xterm-256color", "tmux-256color", "screen", "linux", "vt100", "vt52",
                                           "ansi", "xterm-direct", "kitty"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
}  // namespace compat
