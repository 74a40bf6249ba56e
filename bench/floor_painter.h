// The painter the floor encoder draws with: it writes codes onto a model of the terminal, so that
// every choice is made from what the screen holds, and picks the shortest of the codes that do
// the same (cursor moves, look changes, runs of a one-byte character with rep).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "support/vt_screen.h"

namespace compat::bench {

// The screen model the tests replay frames into.
using testing::DefaultColor;
using testing::VtCell;
using testing::VtColumns;
using testing::VtLook;
using testing::VtScreen;

using Row = std::array<VtCell, VtColumns>;

std::string Csi(int number, char final);
std::string Utf8(char32_t character);
// setaf and setab of xterm-256color.
std::string ColorCode(int color, bool background);
const std::string& Shortest(const std::vector<std::string>& candidates);

// Paints on a model of the terminal, so that every choice is made from what the screen holds.
struct Painter {
  VtScreen screen;
  std::string out;

  void Emit(const std::string& bytes) {
    out += bytes;
    screen.Replay(bytes);
  }

  [[nodiscard]] std::string MoveCodes(int row, int column) const;

  void Move(int row, int column) { Emit(MoveCodes(row, column)); }

  // The codes that make `wanted` the look in force; a blank only needs its background (and
  // whatever foreground is in force will do).
  [[nodiscard]] std::string LookCodes(const VtLook& wanted, bool blank) const;

  void SetLook(const VtCell& cell) { Emit(LookCodes(cell.look, cell.character == U' ')); }

  // Writes the target cells of `row` from `first` to `last`, the cursor already at `first`: a run
  // of one cell of a one-byte character goes out with rep where that is shorter.
  void Paint(int row, const Row& target, int first, int last);
};

}  // namespace compat::bench
