// What the codes read from a terminal's entry take from the environment the program runs in.
#include "terminal/terminal_codes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>

#include "terminal/terminfo.h"

namespace compat {
namespace {

struct EnvironmentCase {
  const char* term;
  const char* tmux;  // TMUX, or null where unset
  const char* sty;   // STY
  bool backgroundErase;
};

// GNU screen erases in the default colour whatever TERM's entry claims; tmux run inside it is
// the terminal the program talks to.
TEST(TerminalCodes, EraseInTheBackgroundOnlyWhereTheTerminalTalkedToDoes) {
  const EnvironmentCase cases[] = {
      {"xterm-256color", nullptr, nullptr, true},
      {"xterm-256color", nullptr, "1234.pts-0.host", false},
      {"xterm-256color", "/tmp/tmux-0/default,1,0", "1234.pts-0.host", true},
      {"xterm-256color", "/tmp/tmux-0/default,1,0", nullptr, true},
      {"xterm-256color", nullptr, "", true},
      {"screen", nullptr, "1234.pts-0.host", false},
      {"tmux-256color", "/tmp/tmux-0/default,1,0", nullptr, false},
  };
  for (const EnvironmentCase& c : cases) {
    for (const auto& [variable, value] : {std::pair{"TMUX", c.tmux}, std::pair{"STY", c.sty}}) {
      if (value == nullptr) {
        unsetenv(variable);
      } else {
        setenv(variable, value, 1);
      }
    }
    ASSERT_TRUE(terminfo::Load(c.term)) << "no terminfo entry " << c.term;
    const std::unique_ptr<TerminalCodes> codes = ReadTerminalCodes("UTF-8", Palette::Pc);
    terminfo::Unload();
    EXPECT_EQ(codes->backgroundErase, c.backgroundErase)
        << c.term << " TMUX=" << (c.tmux == nullptr ? "(unset)" : c.tmux)
        << " STY=" << (c.sty == nullptr ? "(unset)" : c.sty);
  }
  unsetenv("TMUX");
  unsetenv("STY");
}

// A relative move shorter than the absolute move's form for the top-left corner is taken without
// working the absolute one out: no form of it may be shorter.
TEST(TerminalCodes, NoAbsoluteMoveIsShorterThanTheOneToTheTopLeftCorner) {
  for (const char* term :
       {"xterm-256color", "tmux-256color", "screen", "linux", "vt100", "vt52", "ansi", "xterm-direct", "kitty"}) {
    ASSERT_TRUE(terminfo::Load(term)) << "no terminfo entry " << term;
    const std::unique_ptr<TerminalCodes> codes = ReadTerminalCodes("UTF-8", Palette::Pc);
    const std::size_t corner = codes->moveTo.For(0, 0).size();
    std::size_t shortest = corner;
    for (int row = 0; row < ScreenRows; ++row) {
      for (int column = 0; column < ScreenColumns; ++column) {
        shortest = std::min(shortest, codes->moveTo.For(row, column).size());
      }
    }
    terminfo::Unload();
    EXPECT_EQ(shortest, corner) << term;
  }
}

}  // namespace
}  // namespace compat
