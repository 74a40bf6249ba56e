#include "terminal/terminal_output.h"

#include <sys/select.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "terminal/terminal_capabilities.h"

// clang-format off
// Last: term.h defines macros with short lower-case names.
#include <curses.h>
#include <term.h>
// clang-format on

namespace compat {

namespace {

constexpr std::array<std::string_view, 2> SmallWindowNotice = {
    "This window is too small for compat.",
    "Please make it at least 80 columns by 25 rows.",
};

// Every byte, even on a terminal that another program made non-blocking: a write that would
// block waits until the terminal takes more.
void WriteAll(std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(STDOUT_FILENO, text.data(), text.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      fd_set writable;
      FD_ZERO(&writable);
      FD_SET(STDOUT_FILENO, &writable);
      select(STDOUT_FILENO + 1, nullptr, &writable, nullptr, nullptr);
      continue;
    }
    if (written <= 0) {
      return;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

// Cells are three bytes with no padding, so a row compares as memory at once.
static_assert(std::has_unique_object_representations_v<Cell>);
bool SameCells(const Cell* first, const Cell* second, int count) {
  return std::memcmp(first, second, static_cast<std::size_t>(count) * sizeof(Cell)) == 0;
}

// A move by `count` with the terminal's move by a number, or else its move by one, repeated.
std::string MoveBy(const char* byNumber, const char* byOne, int count) {
  if (std::string moves = TerminfoWithNumbers(byNumber, count); !moves.empty()) {
    return moves;
  }
  std::string moves;
  const std::string one = TerminfoToWrite(byOne);
  for (int step = 0; step < count; ++step) {
    moves += one;
  }
  return moves;
}

}  // namespace

void TerminalOutput::SetUp(const std::string& charset, Palette palette, Look mainLook) {
  canHideCursor_ = !TerminfoString("civis").empty();
  glyphs_ = GlyphBytesIn(charset);
  looks_.SetUp(glyphs_, palette, mainLook);
}

void TerminalOutput::PaintRun(const Screen& shown, int line, int start, int length) {
  std::array<cchar_t, ScreenColumns> run;  // only its first `length` cells are used
  const auto& cells = shown.cells.at(line);
  for (int index = 0; index < length; ++index) {
    run.at(index) = looks_.CellOf(cells.at(start + index));
  }
  mvadd_wchnstr(line, start, run.data(), length);
}

// Only the runs of cells that differ from the frame already in the window go to curses again.
void TerminalOutput::PaintCells(const Screen& shown) {
  const bool whole = !painted_.has_value();
  for (int line = 0; line < ScreenRows; ++line) {
    if (whole) {
      PaintRun(shown, line, 0, ScreenColumns);
      continue;
    }
    const auto& now = shown.cells.at(line);
    const auto& before = painted_->cells.at(line);
    if (SameCells(before.data(), now.data(), ScreenColumns)) {
      continue;
    }
    for (int column = 0; column < ScreenColumns;) {
      if (before.at(column) == now.at(column)) {
        ++column;
        continue;
      }
      const int start = column;
      while (column < ScreenColumns && before.at(column) != now.at(column)) {
        ++column;
      }
      PaintRun(shown, line, start, column - start);
    }
  }
  painted_ = shown;
  if (!whole) {
    return;
  }
  // Whatever the window has beyond 80x25 stays black.
  const cchar_t black = looks_.CellOf(Cell{});
  for (int line = 0; line < LINES; ++line) {
    if (line >= ScreenRows) {
      mvhline_set(line, 0, &black, COLS);
    } else if (COLS > ScreenColumns) {
      mvhline_set(line, ScreenColumns, &black, COLS - ScreenColumns);
    }
  }
}

void TerminalOutput::PaintNotice() {
  painted_.reset();
  const cchar_t black = looks_.CellOf(Cell{});
  for (int line = 0; line < LINES; ++line) {
    mvhline_set(line, 0, &black, COLS);
  }
  std::array<cchar_t, ScreenColumns> row{};
  for (std::size_t line = 0; line < SmallWindowNotice.size() && static_cast<int>(line) < LINES; ++line) {
    const std::string_view text = SmallWindowNotice.at(line);
    const int length = std::min({static_cast<int>(text.size()), COLS, ScreenColumns});
    for (int column = 0; column < length; ++column) {
      row.at(column) = looks_.CellOf(Cell{static_cast<std::uint8_t>(text.at(column)), 7, 0});
    }
    mvadd_wchnstr(static_cast<int>(line), 0, row.data(), length);
  }
}

void TerminalOutput::Draw(const Screen& shown, bool cursorVisible, bool tooSmall) {
  const bool showCursor = cursorVisible && !tooSmall;
  if (!showCursor) {
    curs_set(0);
  }
  // A hidden cursor can stay where the last change left it: no move at the end of the frame.
  const bool leaveCursor = !showCursor && canHideCursor_;
  leaveok(stdscr, leaveCursor);
  if (tooSmall) {
    PaintNotice();
    move(0, 0);
  } else {
    PaintCells(shown);
    move(shown.cursorRow - 1, std::min(shown.cursorColumn, ScreenColumns) - 1);
  }
  refresh();
  if (showCursor) {
    curs_set(1);
  }
}

void TerminalOutput::LeaveFinalScreen(const Screen& finalScreen, bool alternateScreen) const {
  TerminalStrings strings;
  strings.normal = TerminfoToWrite("sgr0");
  strings.bold = TerminfoToWrite("bold");
  strings.blink = TerminfoToWrite("blink");
  strings.reverse = TerminfoToWrite("rev");
  strings.foreground = [this](int color) { return TerminfoWithNumbers("setaf", looks_.SentColor(color)); };
  strings.background = [this](int color) { return TerminfoWithNumbers("setab", looks_.SentColor(color)); };
  strings.up = [](int count) { return MoveBy("cuu", "cuu1", count); };
  strings.right = [](int count) { return MoveBy("cuf", "cuf1", count); };
  // On a terminal with one screen the frame is still there: the rows go over it from the top.
  if (!alternateScreen) {
    strings.start = TerminfoWithNumbers("cup", 0, 0);
  }
  strings.wrapsAtOnce = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
  WriteAll(FinalScreenText(finalScreen, FinalScreenCodesFor(looks_.Colors(), glyphs_, strings)));
}

}  // namespace compat
