// What the page must repaint to turn one frame into the next: the cells that differ, each as its
// place, its look (colours and blink) and its Unicode glyph. Pure: the device hands the list to
// the page's script.
#pragma once

#include <cstdint>
#include <vector>

#include "console/screen.h"

namespace compat {

// One cell to paint, two 32-bit words as the page reads them: the cell's index (row by row from
// 0) in the low 16 bits of `place` and its look above them; the Unicode glyph.
struct CellChange {
  std::uint32_t place;
  std::uint32_t glyph;
};

// The look of a cell in one byte: foreground 0..15, background 0..7 times 16, 128 for blinking.
std::uint8_t PageLookOf(const Cell& cell);

// The cells of `next` that differ from `shown`, in reading order.
std::vector<CellChange> ChangedCells(const Screen& shown, const Screen& next);
// Every cell of `next`, for the first frame.
std::vector<CellChange> AllCells(const Screen& next);

}  // namespace compat
