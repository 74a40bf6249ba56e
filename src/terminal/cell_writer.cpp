#include "terminal/cell_writer.h"

#include <algorithm>

namespace compat {

CellWriter::CellWriter(const TerminalCodes& codes) : codes_(codes), moves_(codes), alike_(codes) {
  drawsLines_ =
      std::any_of(codes.glyphs.begin(), codes.glyphs.end(), [](const GlyphCode& glyph) { return glyph.lineDrawing; });
}

void CellWriter::SetWindow(int rows, int columns) {
  windowRows_ = rows;
  windowColumns_ = columns;
  moves_.SetWindowRows(rows);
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
