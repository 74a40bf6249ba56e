// The first screens in each kind of terminal people use: exact colours where the terminal has
// 16, bright through bold where it has 8, attributes where it has none, ASCII where the locale
// is not UTF-8. Never blank, never a character the program did not mean.
#include <gtest/gtest.h>

#include "compat_runs.h"
#include "tmux_session.h"

namespace compat::e2e {
namespace {

enum class Colors { Sixteen, Eight, None };

struct TerminalKind {
  const char* name;
  const char* environment;
  Colors colors;
  friend std::ostream& operator<<(std::ostream& out, const TerminalKind& kind) { return out << kind.environment; }
};

// How a cell in PC colours `foreground` on `background` must come out (ANSI colour numbers).
struct ExpectedLook {
  int foreground;
  int background;
  bool bold;
  bool reverse;
};

// Red on white (the first screen) and yellow on black (the second) in each kind.
ExpectedLook RedOnWhite(Colors colors) {
  switch (colors) {
    case Colors::Sixteen:
    case Colors::Eight:
      return {1, 7, false, false};
    case Colors::None:
      break;
  }
  return {-1, -1, false, true};
}

ExpectedLook YellowOnBlack(Colors colors) {
  switch (colors) {
    case Colors::Sixteen:
      return {11, 0, false, false};
    case Colors::Eight:
      return {3, 0, true, false};
    case Colors::None:
      break;
  }
  return {-1, -1, true, false};
}

bool IsPrintableAscii(const std::string& character) {
  return character.size() == 1 && character.front() >= ' ' && character.front() < '\x7f';
}

// The screen shows `text` on one row, every other cell blank, in the expected look.
void ExpectScreen(const PaneCapture& pane, std::string_view text, const ExpectedLook& look) {
  ASSERT_GE(pane.RowCount(), 25);
  const int textRow = pane.RowContaining(text);
  ASSERT_NE(textRow, 0) << "not shown: " << text;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const PaneCell& cell = pane.At(row, column);
      ASSERT_TRUE(IsPrintableAscii(cell.character)) << row << "," << column << ": " << cell.character;
      if (row != textRow) {
        ASSERT_EQ(cell.character, " ") << row << "," << column;
      }
    }
  }
  const auto first = static_cast<int>(pane.Text(textRow).find(text)) + 1;
  for (int column = first; column < first + static_cast<int>(text.size()); ++column) {
    const PaneCell& cell = pane.At(textRow, column);
    if (cell.character == " ") {
      continue;
    }
    EXPECT_EQ(cell.foreground, look.foreground) << "column " << column;
    EXPECT_EQ(cell.background, look.background) << "column " << column;
    EXPECT_EQ(cell.bold, look.bold) << "column " << column;
    EXPECT_EQ(cell.reverse, look.reverse) << "column " << column;
    EXPECT_FALSE(cell.blink) << "column " << column;
  }
}

class InTerminalKind : public ::testing::TestWithParam<TerminalKind> {};

TEST_P(InTerminalKind, TheFirstScreensAreReadableInWhatTheTerminalCanDo) {
  const TerminalKind& kind = GetParam();
  TmuxSession session(CompatCommand(kind.environment));
  const std::string_view first = StepsToReport.at(0).shows;
  const std::string_view second = StepsToReport.at(1).shows;
  ASSERT_TRUE(session.WaitForText(first));
  ExpectScreen(session.Capture(), first, RedOnWhite(kind.colors));
  session.Press({std::string(StepsToReport.at(0).key)});
  ASSERT_TRUE(session.WaitForText(second));
  ExpectScreen(session.Capture(), second, YellowOnBlack(kind.colors));
}

INSTANTIATE_TEST_SUITE_P(
    TerminalKinds, InTerminalKind,
    ::testing::Values(TerminalKind{"Xterm256", "TERM=xterm-256color LANG=C.UTF-8", Colors::Sixteen},
                      TerminalKind{"Tmux256", "TERM=tmux-256color LANG=C.UTF-8", Colors::Sixteen},
                      TerminalKind{"Screen256", "TERM=screen-256color LANG=C.UTF-8", Colors::Sixteen},
                      TerminalKind{"Xterm", "TERM=xterm LANG=C.UTF-8", Colors::Eight},
                      TerminalKind{"Screen", "TERM=screen LANG=C.UTF-8", Colors::Eight},
                      TerminalKind{"Linux", "TERM=linux LANG=C.UTF-8", Colors::Eight},
                      TerminalKind{"Vt100", "TERM=vt100 LANG=C.UTF-8", Colors::None},
                      TerminalKind{"Vt220", "TERM=vt220 LANG=C.UTF-8", Colors::None},
                      TerminalKind{"LangC", "TERM=xterm-256color LANG=C", Colors::Sixteen}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace compat::e2e
