#include "floor_encoder.h"

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace compat::bench {

namespace {

using Row = std::array<VtCell, VtColumns>;

std::string Csi(int number, char final) { return "\x1b[" + std::to_string(number) + final; }

std::string Utf8(char32_t character) {
  std::string bytes;
  if (character < 0x80) {
    bytes += static_cast<char>(character);
  } else if (character < 0x800) {
    bytes += static_cast<char>(0xC0 | (character >> 6));
    bytes += static_cast<char>(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    bytes += static_cast<char>(0xE0 | (character >> 12));
    bytes += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (character & 0x3F));
  } else {
    bytes += static_cast<char>(0xF0 | (character >> 18));
    bytes += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
    bytes += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (character & 0x3F));
  }
  return bytes;
}

// setaf and setab of xterm-256color.
std::string ColorCode(int color, bool background) {
  if (color < 8) {
    return Csi((background ? 40 : 30) + color, 'm');
  }
  if (color < 16) {
    return Csi((background ? 100 : 90) + color - 8, 'm');
  }
  return std::string("\x1b[") + (background ? "48" : "38") + ";5;" + std::to_string(color) + "m";
}

const std::string& Shortest(const std::vector<std::string>& candidates) {
  return *std::min_element(
      candidates.begin(), candidates.end(),
      [](const std::string& first, const std::string& second) { return first.size() < second.size(); });
}

// Paints on a model of the terminal, so that every choice is made from what the screen holds.
struct Painter {
  VtScreen screen;
  std::string out;

  void Emit(const std::string& bytes) {
    out += bytes;
    screen.Replay(bytes);
  }

  [[nodiscard]] std::string MoveCodes(int row, int column) const {
    const int fromRow = screen.row;
    const int fromColumn = screen.column;
    if (row == fromRow && column == fromColumn && !screen.pendingWrap) {
      return "";
    }
    std::vector<std::string> candidates;
    candidates.push_back(row == 0 && column == 0
                             ? "\x1b[H"
                             : "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H");
    const auto vertical = [&](int from) -> std::string {
      if (row == from) {
        return "";
      }
      std::vector<std::string> moves = {Csi(row + 1, 'd')};
      if (row > from) {
        moves.push_back(row - from == 1   ? "\n"
                        : row - from <= 4 ? std::string(row - from, '\n')
                                          : Csi(row - from, 'B'));
      } else {
        moves.push_back(from - row == 1 ? "\x1b[A" : Csi(from - row, 'A'));
      }
      return Shortest(moves);
    };
    // Moves by one line keep the column; after the last column has been written only absolute
    // moves are sure.
    const std::string carriage = column == 0 ? "\r" : "\r" + (column == 1 ? std::string("\x1b[C") : Csi(column, 'C'));
    candidates.push_back(vertical(fromRow) + carriage);
    candidates.push_back(vertical(fromRow) + Csi(column + 1, 'G'));
    if (!screen.pendingWrap) {
      std::string horizontal;
      if (column > fromColumn) {
        horizontal = column - fromColumn == 1 ? "\x1b[C" : Csi(column - fromColumn, 'C');
      } else if (column < fromColumn) {
        horizontal = fromColumn - column <= 3 ? std::string(fromColumn - column, '\b') : Csi(fromColumn - column, 'D');
      }
      candidates.push_back(vertical(fromRow) + horizontal);
    }
    return Shortest(candidates);
  }

  void Move(int row, int column) { Emit(MoveCodes(row, column)); }

  // The codes that make `wanted` the look in force; a blank only needs its background (and
  // whatever foreground is in force will do).
  [[nodiscard]] std::string LookCodes(const VtLook& wanted, bool blank) const {
    const VtLook& now = screen.look;
    // A blank shows its background only: the attributes in force do not show on it.
    if (blank && (now.reverse ? now.foreground : now.background) == wanted.background) {
      return "";
    }
    VtLook target = wanted;
    if (blank) {
      target = VtLook{now.foreground, wanted.background};
    }
    if (target == now) {
      return "";
    }
    std::vector<std::string> candidates;
    const auto colors = [&](const VtLook& from) {
      std::string codes;
      const bool toDefault = (target.foreground == DefaultColor && from.foreground != DefaultColor) ||
                             (target.background == DefaultColor && from.background != DefaultColor);
      VtLook reached = from;
      if (toDefault) {
        codes += "\x1b[39;49m";
        reached.foreground = reached.background = DefaultColor;
      }
      if (target.foreground != reached.foreground && !(blank && target.foreground == DefaultColor)) {
        codes += ColorCode(target.foreground, false);
      }
      if (target.background != reached.background) {
        codes += ColorCode(target.background, true);
      }
      return codes;
    };
    // From nothing: terminfo's sgr (or sgr0) with the attributes wanted, then the colours.
    std::string reset = "\x1b(B\x1b[0";
    reset += target.bold ? ";1" : "";
    reset += target.reverse ? ";7" : "";
    reset += target.blink ? ";5" : "";
    reset += "m";
    if (!target.bold && !target.reverse && !target.blink) {
      reset = "\x1b(B\x1b[m";
    }
    if (blank) {
      // Whatever foreground comes with a reset will do.
      target.foreground = DefaultColor;
    }
    candidates.push_back(reset + colors(VtLook{}));
    const bool keepsAttributes =
        (!now.bold || target.bold) && (!now.blink || target.blink) && (!now.reverse || target.reverse);
    if (keepsAttributes) {
      std::string codes;
      codes += target.bold && !now.bold ? "\x1b[1m" : "";
      codes += target.blink && !now.blink ? "\x1b[5m" : "";
      codes += target.reverse && !now.reverse ? "\x1b[7m" : "";
      if (blank) {
        target.foreground = now.foreground;
      }
      candidates.push_back(codes + colors(now));
    }
    return Shortest(candidates);
  }

  void SetLook(const VtCell& cell) { Emit(LookCodes(cell.look, cell.character == U' ')); }

  // Writes the target cells of `row` from `first` to `last`, the cursor already at `first`: a run
  // of one cell repeated goes out with rep where that is shorter.
  void Paint(int row, const Row& target, int first, int last) {
    for (int column = first; column <= last;) {
      int end = column + 1;
      while (end <= last && target[end] == target[column]) {
        ++end;
      }
      const int count = end - column;
      SetLook(target[column]);
      const std::string character = Utf8(target[column].character);
      std::string plain;
      for (int repeat = 0; repeat < count; ++repeat) {
        plain += character;
      }
      const std::string repeated = character + (count > 1 ? Csi(count - 1, 'b') : "");
      Emit(repeated.size() < plain.size() ? repeated : plain);
      column = end;
      (void)row;
    }
  }
};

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
