// The renderer: the bytes that take the terminal from what it was last sent to each new screen.
// It keeps the one copy of what the terminal shows and diffs each row against it, writing only the
// cells that show otherwise, and starts with a clear where many cells become blanks of one
// background. Pure: it writes nothing itself.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/screen.h"
#include "terminal/cell_writer.h"
#include "terminal/terminal_codes.h"

namespace compat {

class FrameWriter {
 public:
  explicit FrameWriter(const TerminalCodes& codes);

  void SetWindow(int rows, int columns);
  // Something else wrote to the terminal (a stop, a return): nothing it shows is known.
  void Forget();

  [[nodiscard]] std::string Frame(const Screen& screen, bool cursorVisible);
  // `lines` in light grey at the top of a black window, in front of `screen`, which Shown gives.
  [[nodiscard]] std::string Notice(std::span<const std::string_view> lines, const Screen& screen);
  // The screen last given, to draw again after a resize or a stop: the one copy of it.
  [[nodiscard]] const Screen& Shown() const { return sent_; }
  // `screen` left on the normal screen once the terminal is handed back, with stand-ins for line
  // drawing and the normal look. The last call: the line-drawing set is not used again.
  [[nodiscard]] std::string FinalScreen(const Screen& screen);

 private:
  void PaintRow(const Screen& screen, int row);
  void PaintOutside();
  void Blacken(int row, int first);
  void HideCursor();
  void ClearTo(const Screen& screen, int look);
  void PlaceCursor(const Screen& screen, bool cursorVisible);

  [[nodiscard]] bool SameRow(const Screen& screen, int row) const;
  [[nodiscard]] std::optional<int> BlankToClearTo(const Screen& screen) const;

  const TerminalCodes& codes_;
  CellWriter cells_;
  const ShownAlike& alike_;
  // The frame being drawn, and what the terminal then shows.
  std::string out_;
  Pen pen_;
  Screen sent_;
  bool sentKnown_ = false;
  bool outsideBlack_ = false;  // the window beyond 80x25 is black
};

}  // namespace compat
