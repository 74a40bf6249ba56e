// The cursor's moves on a VT100, which has moves by a number, steps of one, home and the carriage
// return, but no move to a column: each the shortest that cannot scroll.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "terminal/cell_writer.h"
#include "terminal/terminal_codes.h"
#include "terminal/terminfo.h"

namespace compat {
namespace {

struct MoveCase {
  const char* name;
  int fromRow, fromColumn, row, column;  // from 0; a row of -1 is not known
  std::string move;
};

TEST(CursorMoves, TakesTheShortestMoveThatCannotScroll) {
  ASSERT_TRUE(terminfo::Load("vt100")) << "no terminfo entry";
  // The moves by a number are worked out from the entry, which stays loaded.
  const std::unique_ptr<TerminalCodes> codes = ReadTerminalCodes("UTF-8", Palette::Pc);
  const CellWriter cells(*codes);
  const MoveCase cases[] = {
      {"already there", 4, 9, 4, 9, ""},
      {"from anywhere to the top left corner: home", 4, 9, 0, 0, "\x1b[H"},
      {"from a place not known: the absolute move", -1, -1, 10, 20, "\x1b[11;21H"},
      {"to the row's start: a carriage return", 4, 70, 4, 0, "\r"},
      {"near the row's start: a carriage return and a step right", 4, 70, 4, 1, "\r\x1b[C"},
      {"two columns right: by a number", 4, 10, 4, 12, "\x1b[2C"},
      {"two rows up: by a number", 4, 5, 2, 5, "\x1b[2A"},
      {"one row down onto the bottom row: a line feed", 23, 5, 24, 5, "\n"},
  };
  for (const MoveCase& c : cases) {
    Pen pen;
    pen.row = c.fromRow;
    pen.column = c.fromColumn;
    EXPECT_EQ(cells.MoveCodes(pen, c.row, c.column), c.move) << c.name;
  }
  terminfo::Unload();
}

}  // namespace
}  // namespace compat
