// Drawing a frame: a small change written by curses itself, a larger one through the filter, and
// painting into curses' window: the clear to the frame's common blank, the runs of cells that
// changed since the last frame, and the too-small-window notice.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "terminal/terminal_output.h"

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

// Cells are three bytes with no padding, so a row compares as memory at once.
static_assert(std::has_unique_object_representations_v<Cell>);
bool SameCells(const Cell* first, const Cell* second, int count) {
  return std::memcmp(first, second, static_cast<std::size_t>(count) * sizeof(Cell)) == 0;
}

// The blank cell most of the screen's blanks are: what a clear leaves.
Cell CommonBlank(const Screen& screen) {
  constexpr std::size_t Backgrounds = 8;
  constexpr std::size_t Foregrounds = 32;  // with blink
  std::array<int, Foregrounds * Backgrounds> counts{};
  for (const auto& row : screen.cells) {
    for (const Cell& cell : row) {
      if (cell.character == ' ') {
        ++counts.at((cell.foreground % Foregrounds) * Backgrounds + cell.background % Backgrounds);
      }
    }
  }
  const auto most = static_cast<std::size_t>(std::max_element(counts.begin(), counts.end()) - counts.begin());
  return Cell{' ', static_cast<std::uint8_t>(most / Backgrounds), static_cast<std::uint8_t>(most % Backgrounds)};
}

// Frames that change no more cells than this go to the terminal as curses writes them.
constexpr int SmallChange = 64;

int ChangedCells(const Screen& before, const Screen& after) {
  int changed = 0;
  for (std::size_t row = 0; row < before.cells.size(); ++row) {
    if (SameCells(before.cells.at(row).data(), after.cells.at(row).data(), ScreenColumns)) {
      continue;
    }
    for (std::size_t column = 0; column < before.cells.at(row).size(); ++column) {
      changed += before.cells.at(row).at(column) == after.cells.at(row).at(column) ? 0 : 1;
    }
  }
  return changed;
}

}  // namespace

// Erases the terminal to `blank` and makes curses' picture of it the same, so that the update
// after it draws only what differs from the blank: curses' own clear (clearok) would leave its
// picture in a blank that differs from the window's cells in a field of its own, and so draw
// every blank again. Called before the frame is painted into the window.
void TerminalOutput::ClearTo(const Cell& blank) {
  // What curses still holds back goes out first: the erase is written around its buffer. It
  // replaces any clear curses has planned, and at the start, when the window is still blank,
  // curses' picture of a terminal it has not drawn on yet.
  clearok(curscr, FALSE);
  clearok(stdscr, FALSE);
  clearok(newscr, FALSE);
  if (!drawnBefore_) {
    werase(curscr);
    drawnBefore_ = true;
  }
  refresh();
  const cchar_t cleared = looks_.CellOf(blank);
  std::array<wchar_t, CCHARW_MAX> text{};
  attr_t attributes = A_NORMAL;
  short pair = 0;
  getcchar(&cleared, text.data(), &attributes, &pair, nullptr);
  cchar_t normal{};
  std::array<wchar_t, 2> space = {L' ', L'\0'};
  setcchar(&normal, space.data(), A_NORMAL, 0, nullptr);
  wbkgrndset(curscr, &cleared);
  werase(curscr);
  wbkgrndset(curscr, &normal);
  clearok(curscr, FALSE);
  touchwin(stdscr);
  // These write through standard output's buffer, as curses' update does not.
  vid_attr(attributes, pair, nullptr);
  tputs(clear_screen, 1, std::putchar);
  // The erase leaves the cursor at the top left; a move there from the row below tells curses,
  // and a move up on the top row stays there.
  mvcur(1, 0, 0, 0);
  std::fflush(stdout);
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
    Refresh([this] {
      PaintNotice();
      move(0, 0);
    });
  } else {
    // A small change (a key's echo, a blink) gains nothing from the filter: curses writes it
    // itself. A screen of another background is cleared to its own in one erase, and only what
    // differs from that is drawn.
    if (painted_ && ChangedCells(*painted_, shown) <= SmallChange) {
      LetGo();
      PaintCells(shown);
      move(shown.cursorRow - 1, std::min(shown.cursorColumn, ScreenColumns) - 1);
      refresh();
    } else {
      const Cell blank = CommonBlank(shown);
      const bool clear = canClear_ && (!painted_ || paintedBlank_ != blank);
      paintedBlank_ = blank;
      Refresh([&] {
        if (clear) {
          ClearTo(blank);
        }
        PaintCells(shown);
        move(shown.cursorRow - 1, std::min(shown.cursorColumn, ScreenColumns) - 1);
      });
    }
  }
  if (showCursor) {
    curs_set(1);
  }
}

}  // namespace compat
