// The shortest way to move the cursor that cannot scroll, among the moves a terminal's entry
// has: the absolute one, moves by a number up, down and along the row, steps of one, home and
// the carriage return. Pure.
#pragma once

#include <string>

#include "terminal/terminal_codes.h"

namespace compat {

class CursorMoves {
 public:
  explicit CursorMoves(const TerminalCodes& codes) : codes_(codes) {}
  void SetWindowRows(int rows) { windowRows_ = rows; }

  // From the cursor at fromRow, fromColumn (-1 when not known) to row, column, all from 0; ""
  // when it is there already.
  [[nodiscard]] std::string Between(int fromRow, int fromColumn, int row, int column) const;

 private:
  [[nodiscard]] std::string Vertical(int from, int to) const;
  [[nodiscard]] std::string Relative(int fromRow, int fromColumn, int row, int column) const;

  const TerminalCodes& codes_;
  int windowRows_ = ScreenRows;
};

}  // namespace compat
