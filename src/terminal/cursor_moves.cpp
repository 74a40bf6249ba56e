#include "terminal/cursor_moves.h"

#include <cstdlib>
#include <string_view>
#include <utility>

namespace compat {

namespace {

// The shortest of the strings it is given that are not empty, the first of those as short; ""
// when none is. A string may come in parts, joined only when it is the shortest so far.
class Shortest {
 public:
  void Consider(std::string_view first, std::string_view second = {}, std::string_view third = {}) {
    const std::size_t size = first.size() + second.size() + third.size();
    if (size != 0 && (best_.empty() || size < best_.size())) {
      best_.assign(first).append(second).append(third);
    }
  }
  std::string Take() { return std::move(best_); }

 private:
  std::string best_;
};

}  // namespace

// The shortest move from row `from` to row `to` in the same column, by a number, to the row, or by
// one row at a time, none of them from a row where it would scroll; "" when the entry has none.
std::string CursorMoves::Vertical(int from, int to) const {
  if (from == to) {
    return "";
  }
  constexpr int RepeatedStepsAtMost = 4;
  const int steps = std::abs(to - from);
  const std::string& step = to < from ? codes_.up1 : codes_.down1;
  Shortest candidates;
  candidates.Consider(to < from ? codes_.up.For(steps) : codes_.down.For(steps));
  candidates.Consider(codes_.toRow.For(to));
  // Moving up ends on row 0 at the highest: no step starts there. Moving down no step starts
  // on the bottom row.
  if (!step.empty() && steps <= RepeatedStepsAtMost && to < windowRows_) {
    std::string repeated;
    for (int count = 0; count < steps; ++count) {
      repeated += step;
    }
    candidates.Consider(repeated);
  }
  return candidates.Take();
}

// Only moves that cannot scroll: the absolute one, and moves by a number up or down and along the
// row, each the shortest way the entry has; the absolute move is kept on a tie. A relative move
// shorter than any absolute one is taken without working the absolute one out: that lookup, with
// the caches cold after a wait for a key, costs more than the rest of the moves (7 to 10 us of a
// frame's 15 us, some 5 % of a key's latency).
std::string CursorMoves::Between(int fromRow, int fromColumn, int row, int column) const {
  if (fromRow == row && fromColumn == column) {
    return "";
  }
  std::string relative = Relative(fromRow, fromColumn, row, column);
  if (!relative.empty() && relative.size() < absoluteAtLeast_) {
    return relative;
  }
  Shortest candidates;
  candidates.Consider(codes_.moveTo.For(row, column));
  candidates.Consider(relative);
  return candidates.Take();
}

// The shortest move other than the absolute one; "" when there is none.
std::string CursorMoves::Relative(int fromRow, int fromColumn, int row, int column) const {
  Shortest candidates;
  if (row == 0 && column == 0) {
    candidates.Consider(codes_.home);
  }
  if (fromRow < 0) {
    return candidates.Take();
  }
  const std::string vertical = Vertical(fromRow, row);
  if (row != fromRow && vertical.empty()) {
    return candidates.Take();
  }
  if (column == fromColumn) {
    candidates.Consider(vertical);
    return candidates.Take();
  }
  const int distance = column - fromColumn;
  const std::string along = distance > 0
                                ? (distance == 1 && !codes_.right1.empty() ? codes_.right1 : codes_.right.For(distance))
                                : (distance == -1 && !codes_.left1.empty() ? codes_.left1 : codes_.left.For(-distance));
  if (!along.empty()) {
    candidates.Consider(vertical, along);
  }
  if (const std::string toColumn = codes_.toColumn.For(column); !toColumn.empty()) {
    candidates.Consider(vertical, toColumn);
  }
  if (!codes_.carriageReturn.empty()) {
    const std::string right =
        column == 0 ? "" : (column == 1 && !codes_.right1.empty() ? codes_.right1 : codes_.right.For(column));
    if (column == 0 || !right.empty()) {
      candidates.Consider(vertical, codes_.carriageReturn, right);
    }
  }
  return candidates.Take();
}

}  // namespace compat
