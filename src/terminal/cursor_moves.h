// The shortest way to move the cursor that cannot scroll, among the moves a terminal's entry
// has: the absolute one, moves by a number up, down and along the row, steps of one, home and
// the carriage return. Pure.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "terminal/terminal_codes.h"

namespace compat {

class ShortestMove;

class CursorMoves {
 public:
  // Steps of one row repeated are a move only up to this many.
  static constexpr int RepeatedStepsAtMost = 4;

  explicit CursorMoves(const TerminalCodes& codes);
  void SetWindowRows(int rows) { windowRows_ = rows; }

  // From the cursor at fromRow, fromColumn (-1 when not known) to row, column, all from 0; ""
  // when it is there already.
  [[nodiscard]] std::string Between(int fromRow, int fromColumn, int row, int column) const;

 private:
  [[nodiscard]] std::string_view Vertical(int from, int to) const;
  void Relative(ShortestMove& candidates, int fromRow, int fromColumn, int row, int column) const;

  const TerminalCodes& codes_;
  // The absolute move's form for the top-left corner, the fewest digits it prints: no form of it
  // is shorter on the terminals known.
  std::size_t absoluteAtLeast_;
  std::array<std::string, RepeatedStepsAtMost> upSteps_;  // up1 repeated, [steps - 1]
  std::array<std::string, RepeatedStepsAtMost> downSteps_;
  int windowRows_ = ScreenRows;
};

}  // namespace compat
