/*
 * Walks the screen in reading order and packs the cells a predicate picks into word pairs; the two
 * public lists differ only in that predicate.
 */
#include "web/cell_changes.h"

#include "console/cp437.h"

namespace compat {

namespace {

constexpr std::uint8_t BlinkLook = 128;

CellChange ChangeOf(int index, const Cell& cell) {
  // An index of 65536 or more would spill into the look.
  return {static_cast<std::uint32_t>(index) | static_cast<std::uint32_t>(PageLookOf(cell)) << 16U,
          static_cast<std::uint32_t>(GlyphOf(cell.character))};
}

template <typename Wanted>
std::vector<CellChange> CellsWhere(const Screen& next, Wanted wanted) {
  std::vector<CellChange> changes;
  int index = 0;
  for (int row = 1; row <= ScreenRows; ++row) {
    // The index also counts cells passed over, so it stays tied to the position.
    for (int column = 1; column <= ScreenColumns; ++column, ++index) {
      if (wanted(row, column)) {
        changes.push_back(ChangeOf(index, next.At(row, column)));
      }
    }
  }
  return changes;
}

}  // namespace

std::uint8_t PageLookOf(const Cell& cell) {
  const int blink = cell.Blinks() ? BlinkLook : 0;
  // Text colour 7 on background 1, blinking: 7 + 16 + 128 = 151. A background above 7 would run
  // into the blink bit.
  return static_cast<std::uint8_t>(cell.TextColor() | cell.background << 4 | blink);
}

std::vector<CellChange> ChangedCells(const Screen& shown, const Screen& next) {
  return CellsWhere(next, [&](int row, int column) { return shown.At(row, column) != next.At(row, column); });
}

std::vector<CellChange> AllCells(const Screen& next) {
  return CellsWhere(next, [](int, int) { return true; });
}

}  // namespace compat
