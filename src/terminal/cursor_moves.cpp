#include "terminal/cursor_moves.h"

#include <array>
#include <cstdlib>

namespace compat {

// The shortest of the moves it is given that are not empty, the first of those as short; ""
// when none is. A move comes in parts, each a string the codes keep, joined only once chosen.
class ShortestMove {
 public:
  void Consider(std::string_view first, std::string_view second = {}, std::string_view third = {}) {
    const std::size_t size = first.size() + second.size() + third.size();
    if (size != 0 && (size_ == 0 || size < size_)) {
      parts_ = {first, second, third};
      size_ = size;
    }
  }
  [[nodiscard]] std::string Take() const {
    std::string move;
    move.reserve(size_);
    for (const std::string_view part : parts_) {
      move += part;
    }
    return move;
  }
  [[nodiscard]] std::size_t Size() const { return size_; }
  // Only for a move of one part.
  [[nodiscard]] std::string_view Part() const { return parts_[0]; }

 private:
  std::array<std::string_view, 3> parts_;
  std::size_t size_ = 0;
};

namespace {

// `step` once, twice and so on up to RepeatedStepsAtMost times: [steps - 1].
std::array<std::string, CursorMoves::RepeatedStepsAtMost> Repeated(const std::string& step) {
  std::array<std::string, CursorMoves::RepeatedStepsAtMost> repeated;
  std::string steps;
  for (std::string& each : repeated) {
    steps += step;
    each = steps;
  }
  return repeated;
}

}  // namespace

CursorMoves::CursorMoves(const TerminalCodes& codes)
    : codes_(codes),
      absoluteAtLeast_(codes.moveTo.For(0, 0).size()),
      upSteps_(Repeated(codes.up1)),
      downSteps_(Repeated(codes.down1)) {}

// The shortest move from row `from` to row `to` in the same column, by a number, to the row, or by
// one row at a time, none of them from a row where it would scroll; "" when the entry has none.
std::string_view CursorMoves::Vertical(int from, int to) const {
  if (from == to) {
    return "";
  }
  const int steps = std::abs(to - from);
  ShortestMove candidates;
  candidates.Consider(to < from ? codes_.up.For(steps) : codes_.down.For(steps));
  candidates.Consider(codes_.toRow.For(to));
  // Moving up ends on row 0 at the highest: no step starts there. Moving down no step starts
  // on the bottom row.
  if (steps <= RepeatedStepsAtMost && to < windowRows_) {
    candidates.Consider((to < from ? upSteps_ : downSteps_).at(steps - 1));
  }
  return candidates.Part();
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
  ShortestMove relative;
  Relative(relative, fromRow, fromColumn, row, column);
  if (relative.Size() != 0 && relative.Size() < absoluteAtLeast_) {
    return relative.Take();
  }
  const std::string& absolute = codes_.moveTo.For(row, column);
  if (!absolute.empty() && (relative.Size() == 0 || absolute.size() <= relative.Size())) {
    return absolute;
  }
  return relative.Take();
}

// The moves other than the absolute one, as candidates.
void CursorMoves::Relative(ShortestMove& candidates, int fromRow, int fromColumn, int row, int column) const {
  if (row == 0 && column == 0) {
    candidates.Consider(codes_.home);
  }
  if (fromRow < 0) {
    return;
  }
  const std::string_view vertical = Vertical(fromRow, row);
  if (row != fromRow && vertical.empty()) {
    return;
  }
  if (column == fromColumn) {
    candidates.Consider(vertical);
    return;
  }
  const int distance = column - fromColumn;
  const std::string_view along =
      distance > 0 ? (distance == 1 && !codes_.right1.empty() ? codes_.right1 : codes_.right.For(distance))
                   : (distance == -1 && !codes_.left1.empty() ? codes_.left1 : codes_.left.For(-distance));
  if (!along.empty()) {
    candidates.Consider(vertical, along);
  }
  if (const std::string_view toColumn = codes_.toColumn.For(column); !toColumn.empty()) {
    candidates.Consider(vertical, toColumn);
  }
  if (!codes_.carriageReturn.empty()) {
    const std::string_view right = column == 0                             ? std::string_view()
                                   : column == 1 && !codes_.right1.empty() ? codes_.right1
                                                                           : codes_.right.For(column);
    if (column == 0 || !right.empty()) {
      candidates.Consider(vertical, codes_.carriageReturn, right);
    }
  }
}

}  // namespace compat
