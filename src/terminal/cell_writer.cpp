#include "terminal/cell_writer.h"

#include <algorithm>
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
std::array<std::string, CellWriter::RepeatedStepsAtMost> Repeated(const std::string& step) {
  std::array<std::string, CellWriter::RepeatedStepsAtMost> repeated;
  std::string steps;
  for (std::string& each : repeated) {
    steps += step;
    each = steps;
  }
  return repeated;
}

}  // namespace

CellWriter::CellWriter(const TerminalCodes& codes)
    : codes_(codes),
      alike_(codes),
      absoluteAtLeast_(codes.moveTo.For(0, 0).size()),
      upSteps_(Repeated(codes.up1)),
      downSteps_(Repeated(codes.down1)) {
  drawsLines_ =
      std::any_of(codes.glyphs.begin(), codes.glyphs.end(), [](const GlyphCode& glyph) { return glyph.lineDrawing; });
}

void CellWriter::SetWindow(int rows, int columns) {
  windowRows_ = rows;
  windowColumns_ = columns;
}

// A blank needs only its background (and no reverse or blink it lacks): whatever foreground is in
// force will do. Turning an attribute off takes them all off.
void CellWriter::SetLook(std::string& out, Pen& pen, int look, bool blank) const {
  if (pen.lookIndex == look) {
    return;
  }
  const CellLook& wanted = codes_.looks.at(look);
  const bool lenient = blank && !wanted.reverse;
  if (pen.look.has_value()) {
    const CellLook& now = *pen.look;
    const bool same = lenient
                          ? now.background == wanted.background && !now.reverse && now.blink == wanted.blink
                          : now.foreground == wanted.foreground && now.background == wanted.background &&
                                now.bold == wanted.bold && now.blink == wanted.blink && now.reverse == wanted.reverse;
    if (same) {
      pen.lookIndex = lenient ? pen.lookIndex : look;
      return;
    }
  }
  const bool reset = !pen.look.has_value() || (pen.look->reverse && !wanted.reverse) ||
                     (pen.look->blink && !wanted.blink) || (!lenient && pen.look->bold && !wanted.bold);
  CellLook now = reset ? CellLook{.foreground = -1, .background = -1} : *pen.look;
  if (reset) {
    out += codes_.normal;
    // Some terminals leave the line-drawing set with the attributes, some do not.
    if (pen.lineDrawing != Known::No) {
      pen.lineDrawing = Known::Unknown;
    }
  }
  if (wanted.bold && !now.bold && !lenient) {
    out += codes_.bold;
    now.bold = true;
  }
  if (wanted.blink && !now.blink) {
    out += codes_.blink;
    now.blink = true;
  }
  if (wanted.reverse && !now.reverse) {
    out += codes_.reverse;
    now.reverse = true;
  }
  if (now.foreground != wanted.foreground && !lenient) {
    out += codes_.setForeground.For(wanted.foreground);
    now.foreground = wanted.foreground;
  }
  if (now.background != wanted.background) {
    out += codes_.setBackground.For(wanted.background);
    now.background = wanted.background;
  }
  pen.look = now;
  pen.lookIndex = lenient ? -1 : look;
}

bool CellWriter::IsCorner(int row, int column) const {
  return codes_.WrapsAtOnce() && row == windowRows_ - 1 && column == windowColumns_ - 1;
}

// The shortest move between rows in one column, none from a row where it would scroll; "" when
// the entry has none.
std::string_view CellWriter::Vertical(int from, int to) const {
  if (from == to) {
    return "";
  }
  const int steps = std::abs(to - from);
  ShortestMove candidates;
  candidates.Consider(to < from ? codes_.up.For(steps) : codes_.down.For(steps));
  candidates.Consider(codes_.toRow.For(to));
  // No step down starts on the bottom row; steps up end on row 0 at the highest.
  if (steps <= RepeatedStepsAtMost && to < windowRows_) {
    candidates.Consider((to < from ? upSteps_ : downSteps_).at(steps - 1));
  }
  return candidates.Part();
}

// Only moves that cannot scroll, the shortest the entry has; the absolute one wins a tie. A
// relative move shorter than any absolute one is taken without looking the absolute one up: with
// the caches cold after a wait for a key, that lookup costs more than the rest of the moves (7 to
// 10 us of a frame's 15 us, some 5 % of a key's latency).
std::string CellWriter::MoveCodes(const Pen& pen, int row, int column) const {
  if (pen.row == row && pen.column == column) {
    return "";
  }
  ShortestMove relative;
  Relative(relative, pen, row, column);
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
void CellWriter::Relative(ShortestMove& candidates, const Pen& pen, int row, int column) const {
  const int fromRow = pen.row;
  const int fromColumn = pen.column;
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

void CellWriter::Move(std::string& out, Pen& pen, int row, int column) const {
  out += MoveCodes(pen, row, column);
  pen.row = row;
  pen.column = column;
}

void CellWriter::WriteCell(std::string& out, Pen& pen, const Cell& cell) const {
  const bool blank = alike_.IsBlank(cell);
  // Checked here, not only in SetLook: most cells are in the look of the cell before them.
  if (const int look = LookIndexOf(cell); look != pen.lookIndex) {
    SetLook(out, pen, look, blank);
  }
  const GlyphCode& glyph = codes_.glyphs.at(cell.character);
  const bool lineDrawing = glyph.lineDrawing && drawsLines_ && !blank;
  const Known wanted = lineDrawing ? Known::Yes : Known::No;
  if (pen.lineDrawing != wanted && drawsLines_) {
    out += lineDrawing ? codes_.enterLineDrawing : codes_.leaveLineDrawing;
    pen.lineDrawing = wanted;
  }
  out += blank ? std::string_view(" ") : lineDrawing || !glyph.lineDrawing ? glyph.bytes : glyph.standIn;
  ++pen.column;
  // Past the last column the cursor waits to wrap, or has wrapped, as the terminal goes.
  if (pen.column >= windowColumns_) {
    pen.row = -1;
    pen.column = -1;
  }
}

void CellWriter::Blanks(std::string& out, Pen& pen, int look, int count, bool toLineEnd) const {
  SetLook(out, pen, look, true);
  out += toLineEnd ? codes_.eraseLine : codes_.eraseCharacters.For(count);
}

// A run of blanks that show alike costs its first cell and a byte for each after it: the first
// sets the look and leaves the line-drawing set, and the look of a blank holds for the rest.
std::size_t CellWriter::BlanksCost(const Pen& pen, const Screen& screen, int row, int first, int last) const {
  return CellsCost(pen, screen, row, first, first) + static_cast<std::size_t>(last - first);
}

std::size_t CellWriter::CellsCost(const Pen& pen, const Screen& screen, int row, int first, int last) const {
  Pen trial = pen;
  // A trial's bytes go where the last trial's went: no allocation each time.
  trialBytes_.clear();
  for (int column = first; column <= last; ++column) {
    WriteCell(trialBytes_, trial, screen.cells.at(row).at(column));
  }
  return trialBytes_.size();
}

}  // namespace compat
