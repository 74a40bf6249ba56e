// A whole run typed one key at a time, every cell of every frame as a user sees it through tmux:
// the character, the colours of what is written, the background of every cell (the ones only
// erased too) and the blinking, against the frame the program's own headless model shows for
// the same keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "attached_client.h"
#include "compat_runs.h"
#include "model_frames.h"
#include "tmux_session.h"

namespace compat::e2e {
namespace {

// Each character of `text` as one key.
void AddKeys(std::vector<std::string>& keys, const std::string& text) {
  for (const char character : text) {
    keys.emplace_back(1, character);
  }
}

// Answers on which the report shows all seven remarks and scrolls: the same from both but on
// question 3, 4 to question 2 and 1 to questions 5, 7, 18, 23 and 25.
constexpr std::string_view HerAnswers = "3443131333333333313333131";
constexpr std::string_view HisAnswers = "3433131333333333313333131";

// The title, the instructions, a name prompt refused again and again, both names, both
// interviews with steps back, the report, Q and the closing notice.
std::vector<std::string> WholeRunKeys() {
  std::vector<std::string> keys = {" ", " "};
  // A comma is read again with "Redo from start" two rows down; from the fifth on, each reaches
  // past row 24 and scrolls rows 1 to 24.
  for (int refusal = 1; refusal <= 7; ++refusal) {
    AddKeys(keys, ",\r");
  }
  // One word: the prompt is drawn again.
  AddKeys(keys, "jane\r");
  AddKeys(keys, "jane doe\rjohn doe\r ");
  // She answers 5 to question 2 and steps back to change it; he steps back on question 1, which
  // stays, and from question 11.
  AddKeys(keys, "35b" + std::string(HerAnswers.substr(1)) + "  ");
  AddKeys(keys, "b" + std::string(HisAnswers.substr(0, 10)) + "b" + std::string(HisAnswers.substr(9)));
  AddKeys(keys, " qx");
  return keys;
}

struct TerminalCase {
  const char* name;
  const char* environment;
  EntryColors colors;
  friend std::ostream& operator<<(std::ostream& out, const TerminalCase& kind) { return out << kind.environment; }
};

std::string KeyName(const std::string& key) {
  if (key == " ") {
    return "Space";
  }
  if (key == "\r") {
    return "Enter";
  }
  return "'" + key + "'";
}

std::string Describe(const PaneCell& cell) {
  std::ostringstream text;
  text << "'" << cell.character << "' foreground " << cell.foreground << (cell.bold ? " bold" : "") << " background "
       << cell.background << (cell.blink ? " blinking" : "") << (cell.reverse ? " reversed" : "");
  return text.str();
}

// Whether `seen` shows as `wanted`: the colours of a blank's character do not show.
bool Matches(const PaneCell& wanted, const PaneCell& seen) {
  if (seen.character != wanted.character || seen.background != wanted.background || seen.reverse != wanted.reverse) {
    return false;
  }
  return wanted.character == " " ||
         (seen.foreground == wanted.foreground && seen.bold == wanted.bold && seen.blink == wanted.blink);
}

// The first columns (from 1) of a row where `seen` is not `wanted`, and how many there are.
struct RowMismatch {
  int firstColumn = 0;
  int cells = 0;
};

RowMismatch MismatchIn(const PaneCapture& wanted, const PaneCapture& seen, int row) {
  RowMismatch mismatch;
  for (int column = 1; column <= 80; ++column) {
    if (!Matches(wanted.At(row, column), seen.At(row, column))) {
      mismatch.firstColumn = mismatch.firstColumn == 0 ? column : mismatch.firstColumn;
      ++mismatch.cells;
    }
  }
  return mismatch;
}

constexpr int RowsShown = 3;

// The rows (from 1) where `seen` differs from `wanted`, as "rows 1, 24".
std::string DifferingRows(const PaneCapture& wanted, const PaneCapture& seen) {
  std::string rows;
  for (int row = 1; row <= std::min(25, seen.RowCount()); ++row) {
    if (MismatchIn(wanted, seen, row).cells != 0) {
      rows += (rows.empty() ? "" : ", ") + std::to_string(row);
    }
  }
  return (rows.find(',') == std::string::npos ? "row " : "rows ") + rows;
}

// The first rows where `seen` differs from `wanted`, each with its texts and its first cell
// that differs; "" when every cell matches.
std::string Differences(const PaneCapture& wanted, const PaneCapture& seen) {
  if (seen.RowCount() < 25) {
    return "the client shows " + std::to_string(seen.RowCount()) + " rows\n";
  }
  std::ostringstream text;
  int shown = 0;
  for (int row = 1; row <= 25 && shown < RowsShown; ++row) {
    const RowMismatch mismatch = MismatchIn(wanted, seen, row);
    if (mismatch.cells == 0) {
      continue;
    }
    ++shown;
    const int column = mismatch.firstColumn;
    text << "row " << row << ": " << mismatch.cells << " cells differ, the first at column " << column << "\n"
         << "  expected " << Describe(wanted.At(row, column)) << "\n"
         << "  seen     " << Describe(seen.At(row, column)) << "\n"
         << "  expected |" << wanted.Text(row) << "|\n"
         << "  seen     |" << seen.Text(row) << "|\n";
  }
  return text.str();
}

// A frame comes in a few milliseconds; the limit leaves room for a slow sanitizer build.
constexpr auto FrameTimeout = 5s;
// Beyond these, a differing frame is listed with its rows, not shown.
constexpr int FramesShown = 3;

class EveryCell : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(EveryCell, OfAWholeRunShowsAsTheModelHasIt) {
  const TerminalCase& terminal = GetParam();
  const std::vector<std::string> keys = WholeRunKeys();
  const std::vector<Screen> frames = ModelFramesBefore(keys);
  const TmuxSession program(CompatCommand(terminal.environment));
  const AttachedClient client(program);
  PaneCapture before;
  int differing = 0;
  std::string differingFrames;
  for (std::size_t index = 0; index < keys.size(); ++index) {
    const PaneCapture wanted = SeenInTmux(frames.at(index), terminal.colors);
    const bool stays = index > 0 && frames.at(index).cells == frames.at(index - 1).cells;
    const std::string where = "frame " + std::to_string(index + 1) + " of " + std::to_string(keys.size()) +
                              (index > 0 ? ", after " + KeyName(keys.at(index - 1)) : std::string(", the first"));
    const auto seen = client.WaitForFrame(
        [&wanted](const PaneCapture& pane) { return Differences(wanted, pane).empty(); }, before, stays, FrameTimeout);
    ASSERT_TRUE(seen.has_value()) << where << ": the client did not come to show the program's pane";
    if (const std::string differences = Differences(wanted, *seen); !differences.empty()) {
      ++differing;
      if (differing <= FramesShown) {
        ADD_FAILURE() << where << ":\n" << differences;
      }
      differingFrames += where + ": " + DifferingRows(wanted, *seen) + "\n";
    }
    before = program.Capture();
    program.Type(keys.at(index));
  }
  EXPECT_EQ(differing, 0) << "frames differ from the model's (the first " << FramesShown << " shown above):\n"
                          << differingFrames;
  EXPECT_EQ(program.WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    SeenThroughTmux, EveryCell,
    ::testing::Values(TerminalCase{"Tmux256", "TERM=tmux-256color LANG=C.UTF-8", EntryColors::Table256},
                      TerminalCase{"Screen", "TERM=screen LANG=C.UTF-8", EntryColors::Eight},
                      TerminalCase{"Xterm256OutsideTmux", "-u TMUX TERM=xterm-256color LANG=C.UTF-8",
                                   EntryColors::Table256}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace compat::e2e
