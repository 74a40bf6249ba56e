#include "terminal/frame_writer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>
#include <utility>

namespace compat {

namespace {

// A clear pays only where four rows' worth of cells or more become blanks of one background.
constexpr int BlanksForAClear = 4 * ScreenColumns;

// Unchanged cells between two changes are written again, rather than moved past, only up to this
// many: beyond it no move costs more.
constexpr int WriteThroughLimit = 8;

// What the window beyond the 80x25 screen shows, and the too-small notice's text.
constexpr Cell BlackBlank{};
constexpr int BlackLook = LookIndexOf(BlackBlank);

}  // namespace

FrameWriter::FrameWriter(const TerminalCodes& codes) : codes_(codes), cells_(codes), alike_(cells_.Alike()) {}

void FrameWriter::SetWindow(int rows, int columns) {
  cells_.SetWindow(rows, columns);
  Forget();
}

// What was sent stays in place, unread while it is not known: no new screen is made for it.
void FrameWriter::Forget() {
  out_.clear();
  pen_ = Pen{};
  sentKnown_ = false;
  outsideBlack_ = false;
}

// Cells have no padding, so rows compare as memory: most rows of a frame are as they were.
static_assert(std::has_unique_object_representations_v<Cell>);
bool FrameWriter::SameRow(const Screen& screen, int row) const {
  return sentKnown_ &&
         std::memcmp(sent_.cells.at(row).data(), screen.cells.at(row).data(), sizeof(Cell) * ScreenColumns) == 0;
}

void FrameWriter::PaintRow(const Screen& screen, int row) {
  if (SameRow(screen, row)) {
    return;
  }
  const auto& sent = sent_.cells[row];
  const auto& target = screen.cells[row];
  Pen& pen = pen_;
  int column = 0;
  for (;;) {
    // The sent row is kept as it was until the row is done: only cells that show otherwise are written.
    while (column < ScreenColumns && sentKnown_ && alike_.LookAlike(sent[column], target[column])) {
      ++column;
    }
    if (column == ScreenColumns) {
      break;
    }
    std::string move = cells_.MoveCodes(pen, row, column);
    if (pen.row == row && pen.column >= 0 && pen.column < column && column - pen.column <= WriteThroughLimit &&
        cells_.CellsCost(pen, screen, row, pen.column, column - 1) <= move.size()) {
      while (pen.column < column) {
        cells_.WriteCell(out_, pen, target[pen.column]);
      }
      move.clear();
    }
    out_ += move;
    pen.row = row;
    pen.column = column;
    const Cell& cell = target[column];
    const int look = LookIndexOf(cell);
    if (alike_.IsBlank(cell) && codes_.ErasesTo(look)) {
      int end = column;
      while (end < ScreenColumns && alike_.IsBlank(target[end]) && alike_.LookAlike(target[end], cell)) {
        ++end;
      }
      // An erase to the line's end also reaches the window beyond the screen, which stays black.
      const bool toLineEnd = end == ScreenColumns &&
                             (cells_.WindowColumns() == ScreenColumns || alike_.LookAlike(cell, BlackBlank)) &&
                             !codes_.eraseLine.empty();
      std::string erase;
      Pen erased = pen;
      cells_.Blanks(erase, erased, look, end - column, toLineEnd);
      const bool canErase = toLineEnd || !codes_.eraseCharacters.For(1).empty();
      if (end < ScreenColumns) {
        cells_.Move(erase, erased, row, end);
      }
      if (canErase && erase.size() < cells_.BlanksCost(pen, screen, row, column, end - 1)) {
        out_ += erase;
        pen = erased;
        column = end;
        continue;
      }
    }
    if (cells_.IsCorner(row, column)) {
      // Not written: it would scroll the window. A blank still shows by an erase.
      if (alike_.IsBlank(cell) && codes_.ErasesTo(look) && !codes_.eraseLine.empty()) {
        cells_.Blanks(out_, pen, look, 1, true);
      }
    } else {
      cells_.WriteCell(out_, pen, cell);
    }
    ++column;
  }
  // Kept as the screen has it, the row compares as memory while it stays so.
  sent_.cells[row] = target;
}

// Row `row` of the window from column `first` on, black.
void FrameWriter::Blacken(int row, int first) {
  cells_.Move(out_, pen_, row, first);
  if (codes_.ErasesTo(BlackLook) && !codes_.eraseLine.empty()) {
    cells_.Blanks(out_, pen_, BlackLook, cells_.WindowColumns() - first, true);
    return;
  }
  for (int column = first; column < cells_.WindowColumns() && !cells_.IsCorner(row, column); ++column) {
    cells_.WriteCell(out_, pen_, BlackBlank);
  }
}

// The window beyond the 80x25 screen, black.
void FrameWriter::PaintOutside() {
  for (int row = 0; row < cells_.WindowRows(); ++row) {
    if (const int first = row < ScreenRows ? ScreenColumns : 0; first < cells_.WindowColumns()) {
      Blacken(row, first);
    }
  }
  outsideBlack_ = true;
}

// What the clear leaves is kept as the screen has its blanks of that look, where it has one: the
// rows of those blanks alone then compare as memory.
void FrameWriter::ClearTo(const Screen& screen, int look) {
  cells_.SetLook(out_, pen_, look, true);
  out_ += codes_.clear;
  pen_.row = 0;
  pen_.column = 0;
  Cell left = CellOfLook(look);
  for (const auto& row : screen.cells) {
    const auto* found =
        std::find_if(row.begin(), row.end(), [&](const Cell& cell) { return alike_.LookAlike(cell, left); });
    if (found != row.end()) {
      left = *found;
      break;
    }
  }
  for (auto& row : sent_.cells) {
    row.fill(left);
  }
  sentKnown_ = true;
  outsideBlack_ = alike_.LookAlike(CellOfLook(look), BlackBlank);
}

// The look to clear to first, where a clear pays: one clear leaves the many new blanks of one
// background that would each be erased or written. On a screen not known, it always pays.
std::optional<int> FrameWriter::BlankToClearTo(const Screen& screen) const {
  std::array<int, BackgroundCount> counts{};
  for (int row = 0; row < ScreenRows; ++row) {
    if (SameRow(screen, row)) {
      continue;
    }
    for (int column = 0; column < ScreenColumns; ++column) {
      const Cell& cell = screen.cells[row][column];
      if (alike_.IsBlank(cell) && !cell.Blinks() &&
          (!sentKnown_ || !alike_.LookAlike(sent_.cells[row][column], cell))) {
        ++counts.at(cell.background % BackgroundCount);
      }
    }
  }
  const auto commonest = std::max_element(counts.begin(), counts.end()) - counts.begin();
  const int look = LookIndexOf(Cell{' ', BlackBlank.foreground, static_cast<std::uint8_t>(commonest)});
  if ((sentKnown_ && counts.at(commonest) < BlanksForAClear) || !codes_.ErasesTo(look)) {
    return std::nullopt;
  }
  return look;
}

void FrameWriter::HideCursor() {
  if (pen_.cursorShown != Known::No && !codes_.hideCursor.empty()) {
    out_ += codes_.hideCursor;
    pen_.cursorShown = Known::No;
  }
}

void FrameWriter::PlaceCursor(const Screen& screen, bool cursorVisible) {
  // A cursor that cannot be hidden shows where the screen has it.
  if (cursorVisible || codes_.hideCursor.empty()) {
    cells_.Move(out_, pen_, screen.cursorRow - 1, std::clamp(screen.cursorColumn, 1, ScreenColumns) - 1);
  }
  if (cursorVisible && pen_.cursorShown != Known::Yes) {
    out_ += codes_.showCursor;
    pen_.cursorShown = Known::Yes;
  }
}

std::string FrameWriter::Frame(const Screen& screen, bool cursorVisible) {
  out_.clear();
  if (!cursorVisible) {
    HideCursor();
  }
  // A clear of the whole screen would leave the shell's screen in a one-screen terminal's history.
  if (codes_.ownScreen && !codes_.clear.empty()) {
    if (const std::optional<int> blank = BlankToClearTo(screen)) {
      ClearTo(screen, *blank);
    }
  }
  for (int row = 0; row < ScreenRows; ++row) {
    PaintRow(screen, row);
  }
  sentKnown_ = true;
  if (!outsideBlack_) {
    PaintOutside();
  }
  PlaceCursor(screen, cursorVisible);
  sent_.cursorRow = screen.cursorRow;
  sent_.cursorColumn = screen.cursorColumn;
  return std::move(out_);
}

std::string FrameWriter::Notice(std::span<const std::string_view> lines, const Screen& screen) {
  out_.clear();
  sent_ = screen;
  HideCursor();
  for (int row = 0; row < cells_.WindowRows(); ++row) {
    Blacken(row, 0);
  }
  for (int row = 0; row < std::min(static_cast<int>(lines.size()), cells_.WindowRows()); ++row) {
    const std::string_view line = lines[row];
    cells_.Move(out_, pen_, row, 0);
    for (int column = 0; column < static_cast<int>(line.size()) && column < cells_.WindowColumns(); ++column) {
      if (!cells_.IsCorner(row, column)) {
        cells_.WriteCell(out_, pen_, Cell{static_cast<std::uint8_t>(line.at(column)), BlackBlank.foreground, 0});
      }
    }
  }
  sentKnown_ = false;
  outsideBlack_ = false;
  return std::move(out_);
}

// The shell's lines on the normal screen first scroll up into the history, so that the rows go
// over none of them. Where the screen never changed (GNU screen's default, mosh, xterm's
// titeInhibit), the rows go out from the top all the same.
std::string FrameWriter::FinalScreen(const Screen& screen) {
  Forget();
  cells_.StopLineDrawing();
  pen_.cursorShown = Known::Yes;
  if (codes_.ownScreen && !codes_.scrollForward.empty()) {
    cells_.Move(out_, pen_, cells_.WindowRows() - 1, 0);
    for (int row = 0; row < cells_.WindowRows(); ++row) {
      out_ += codes_.scrollForward;
    }
  }
  for (int row = 0; row < ScreenRows; ++row) {
    PaintRow(screen, row);
  }
  cells_.Move(out_, pen_, std::clamp(screen.cursorRow, 1, ScreenRows) - 1,
              std::clamp(screen.cursorColumn, 1, ScreenColumns) - 1);
  out_ += codes_.normal;
  return std::move(out_);
}

}  // namespace compat
