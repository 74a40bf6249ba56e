// What a renderer sends one cell at a time: cells and blanks where the cursor is, and the
// shortest move that cannot scroll. Pure.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "console/screen.h"
#include "terminal/shown_alike.h"
#include "terminal/terminal_codes.h"

namespace compat {

enum class Known { No, Yes, Unknown };

// What the terminal has in force: its look, its character set, where its cursor is.
struct Pen {
  std::optional<CellLook> look;  // nothing when not known
  int lookIndex = -1;            // the look of this index is in force whole; -1 when not known so
  Known lineDrawing = Known::Unknown;
  Known cursorShown = Known::Unknown;
  int row = -1;  // -1 when not known
  int column = -1;
};

class ShortestMove;

class CellWriter {
 public:
  // Steps of one row repeated are a move only up to this many.
  static constexpr int RepeatedStepsAtMost = 4;

  explicit CellWriter(const TerminalCodes& codes);

  void SetWindow(int rows, int columns);
  [[nodiscard]] int WindowRows() const { return windowRows_; }
  [[nodiscard]] int WindowColumns() const { return windowColumns_; }
  // Line drawing gives way to the glyphs' stand-ins from now on.
  void StopLineDrawing() { drawsLines_ = false; }
  [[nodiscard]] const ShownAlike& Alike() const { return alike_; }
  // From the pen's cursor to row, column (from 0); "" when it is there already.
  [[nodiscard]] std::string MoveCodes(const Pen& pen, int row, int column) const;
  // Where writing a character would scroll the whole window at once.
  [[nodiscard]] bool IsCorner(int row, int column) const;

  // Each appends what it takes to `out` and moves `pen` on. Blanks erases `count` cells from the
  // cursor, or the rest of its line.
  void SetLook(std::string& out, Pen& pen, int look, bool blank) const;
  void Move(std::string& out, Pen& pen, int row, int column) const;
  void WriteCell(std::string& out, Pen& pen, const Cell& cell) const;
  void Blanks(std::string& out, Pen& pen, int look, int count, bool toLineEnd) const;

  // What writing cells `first` to `last` of the screen's row would take from `pen`.
  [[nodiscard]] std::size_t CellsCost(const Pen& pen, const Screen& screen, int row, int first, int last) const;
  [[nodiscard]] std::size_t BlanksCost(const Pen& pen, const Screen& screen, int row, int first, int last) const;

 private:
  [[nodiscard]] std::string_view Vertical(int from, int to) const;
  void Relative(ShortestMove& candidates, const Pen& pen, int row, int column) const;

  const TerminalCodes& codes_;
  ShownAlike alike_;
  // The absolute move's form for the top-left corner, the fewest digits it prints: no form of it
  // is shorter on the terminals known.
  std::size_t absoluteAtLeast_;
  std::array<std::string, RepeatedStepsAtMost> upSteps_;  // up1 repeated, [steps - 1]
  std::array<std::string, RepeatedStepsAtMost> downSteps_;
  bool drawsLines_ = false;  // some glyph is drawn from the line-drawing set
  int windowRows_ = ScreenRows;
  int windowColumns_ = ScreenColumns;
  mutable std::string trialBytes_;  // what CellsCost writes to count
};

}  // namespace compat
