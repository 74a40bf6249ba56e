#include "floor_encoder.h"

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "floor_painter.h"

namespace compat::bench {

namespace {

bool Differs(const VtScreen& screen, const Row& target, int row, int column) {
  return !LookAlike(screen.cells[row][column], target[column]);
}

// Draws the cells of `row` that differ from `first` on: each changed stretch in turn, and the
// unchanged cells between two stretches written again where that is shorter than moving past.
void PaintChanges(Painter& painter, const Row& target, int row, int first = 0) {
  int column = first;
  while (true) {
    while (column < VtColumns && !Differs(painter.screen, target, row, column)) {
      ++column;
    }
    if (column == VtColumns) {
      return;
    }
    if (painter.screen.row == row && !painter.screen.pendingWrap && painter.screen.column < column &&
        painter.screen.column >= first) {
      Painter across = painter;
      across.Paint(row, target, painter.screen.column, column - 1);
      if (across.out.size() < painter.out.size() + painter.MoveCodes(row, column).size()) {
        painter = std::move(across);
      }
    }
    painter.Move(row, column);
    int end = column;
    while (end + 1 < VtColumns && Differs(painter.screen, target, row, end + 1)) {
      ++end;
    }
    painter.Paint(row, target, column, end);
    column = end + 1;
  }
}

// The backgrounds of the blanks in `cells`, the commonest first.
std::vector<int> BlankBackgrounds(const std::vector<VtCell>& cells) {
  std::map<int, int> counts;
  for (const VtCell& cell : cells) {
    if (cell.character == U' ') {
      ++counts[cell.look.reverse ? cell.look.foreground : cell.look.background];
    }
  }
  std::vector<std::pair<int, int>> ranked(counts.begin(), counts.end());
  std::sort(ranked.begin(), ranked.end(),
            [](const auto& first, const auto& second) { return first.second > second.second; });
  std::vector<int> backgrounds;
  for (std::size_t index = 0; index < ranked.size() && index < 3; ++index) {
    backgrounds.push_back(ranked[index].first);
  }
  return backgrounds;
}

VtCell BlankIn(int background) { return VtCell{U' ', VtLook{DefaultColor, background}}; }

void Keep(Painter& best, const Painter& candidate) {
  if (candidate.out.size() < best.out.size()) {
    best = candidate;
  }
}

// The cheapest found of: the changes alone; erasing to a background from some column to the end
// of the row (el) or from the start to some column (el1) first; shifting the row by inserting or
// deleting characters first.
void PaintRow(Painter& painter, const Row& target, int row) {
  int firstChange = 0;
  while (firstChange < VtColumns && !Differs(painter.screen, target, row, firstChange)) {
    ++firstChange;
  }
  if (firstChange == VtColumns) {
    return;
  }
  Painter best = painter;
  PaintChanges(best, target, row);
  for (const int background : BlankBackgrounds(std::vector<VtCell>(target.begin(), target.end()))) {
    const VtCell blank = BlankIn(background);
    int tail = VtColumns;
    while (tail > 0 && LookAlike(target[tail - 1], blank)) {
      --tail;
    }
    int lead = 0;
    while (lead < VtColumns && LookAlike(target[lead], blank)) {
      ++lead;
    }
    for (const int from : {firstChange, tail}) {
      if (from >= VtColumns || from < firstChange) {
        continue;
      }
      // The changes before `from` first, then the erase, then what the erase did not draw.
      Painter erased = painter;
      Row partial = target;
      for (int column = from; column < VtColumns; ++column) {
        partial[column] = painter.screen.cells[row][column];
      }
      PaintChanges(erased, partial, row);
      erased.Move(row, from);
      erased.SetLook(blank);
      erased.Emit("\x1b[K");
      PaintChanges(erased, target, row, from);
      Keep(best, erased);
    }
    if (lead > 0 && lead > firstChange) {
      Painter erased = painter;
      erased.Move(row, lead - 1);
      erased.SetLook(blank);
      erased.Emit("\x1b[1K");
      PaintChanges(erased, target, row);
      Keep(best, erased);
    }
  }
  for (int shift = 1; shift <= 8; ++shift) {
    for (const char final : {'P', '@'}) {
      Painter shifted = painter;
      shifted.Move(row, firstChange);
      shifted.Emit(Csi(shift, final) == "\x1b[1P" ? "\x1b[P" : Csi(shift, final));
      PaintChanges(shifted, target, row);
      Keep(best, shifted);
    }
  }
  painter = std::move(best);
}

void PaintScreen(Painter& painter, const VtScreen& after) {
  for (int row = 0; row < VtRows; ++row) {
    PaintRow(painter, after.cells[row], row);
  }
  if (after.cursorVisible) {
    painter.Move(after.row, after.column);
    if (!painter.screen.cursorVisible) {
      painter.Emit("\x1b[?12l\x1b[?25h");
    }
  }
}

}  // namespace

std::string FloorBytes(const VtScreen& before, const VtScreen& after) {
  Painter start{before, ""};
  if (!after.cursorVisible && before.cursorVisible) {
    start.Emit("\x1b[?25l");
  }
  Painter best = start;
  PaintScreen(best, after);
  std::vector<VtCell> all;
  for (const auto& row : after.cells) {
    all.insert(all.end(), row.begin(), row.end());
  }
  for (const int background : BlankBackgrounds(all)) {
    Painter cleared = start;
    cleared.SetLook(BlankIn(background));
    cleared.Emit(Shortest({"\x1b[H\x1b[2J", cleared.MoveCodes(0, 0) + "\x1b[J"}));
    PaintScreen(cleared, after);
    Keep(best, cleared);
  }
  return best.out;
}

}  // namespace compat::bench
