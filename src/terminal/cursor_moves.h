// The shortest way to move the cursor that cannot scroll, among the moves a terminal's entry
// has: the absolute one, moves by a number up, down and along the row, steps of one, home and
// the carriage return. Pure.
#pragma once

#include <cstddef>
#include <string>

#include "terminal/terminal_codes.h"

namespace compat {

class CursorMoves {
 public:
  explicit CursorMoves(const TerminalCodes& codes) : codes_(codes), absoluteAtLeast_(codes.moveTo.For(0, 0).size()) {}
  void SetWindowRows(int rows) { windowRows_ = rows; }

  // From the cursor at fromRow, fromColumn (-1 when not known) to row, column, all from 0; ""
  // when it is there already.
  [[nodiscard]] std::string Between(int fromRow, int fromColumn, int row, int column) const;

 private:
  [[nodiscard]] std::string Vertical(int from, int to) const;
  [[nodiscard]] std::string Relative(int fromRow, int fromColumn, int row, int column) const;

  const TerminalCodes& codes_;
  // The absolute move's form for the top-left corner, the fewest digits it prints: no form of it
  // is shorter on the terminals known.
  std::size_t absoluteAtLeast_;
  int windowRows_ = ScreenRows;
};

}  // namespace compat
