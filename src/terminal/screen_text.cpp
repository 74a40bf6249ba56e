/*
 * Turns the screen into one string in two steps. FinalScreenCodesFor fills tables by look, glyph
 * and count, and FinalScreenText joins their entries row by row, then moves the cursor back
 * relative to the last row.
 */
#include "terminal/screen_text.h"

#include <algorithm>

#include "terminal/glyph_stand_ins.h"

namespace compat {

FinalScreenCodes FinalScreenCodesFor(ColorKind kind, const GlyphBytes& glyphs, const TerminalStrings& strings) {
  FinalScreenCodes codes;
  for (int index = 0; index < LookCount; ++index) {
    const CellLook look = CellLookOf(CellOfLook(index), kind);
    std::string& text = codes.looks.at(index);
    // Normal goes first: it clears what the previous look left on, and after the colours it would
    // undo them.
    text = strings.normal;
    if (look.bold) {
      text += strings.bold;
    }
    if (look.blink) {
      text += strings.blink;
    }
    if (look.reverse) {
      text += strings.reverse;
    }
    if (kind != ColorKind::Monochrome) {
      text += strings.foreground(look.foreground) + strings.background(look.background);
    }
  }
  for (int code = 0; code < CodeCount; ++code) {
    const std::string& bytes = glyphs.at(code);
    codes.glyphs.at(code) = bytes.empty() ? std::string(1, AsciiStandIn(static_cast<std::uint8_t>(code))) : bytes;
  }
  codes.normal = strings.normal;
  codes.start = strings.start;
  // Entry 0 stays empty, so no distance sends no move.
  for (int count = 1; count < ScreenRows; ++count) {
    codes.up.at(count) = strings.up(count);
  }
  for (int count = 1; count < ScreenColumns; ++count) {
    codes.right.at(count) = strings.right(count);
  }
  codes.wrapsAtOnce = strings.wrapsAtOnce;
  return codes;
}

std::string FinalScreenText(const Screen& screen, const FinalScreenCodes& codes) {
  std::string text = codes.start;
  for (int row = 1; row <= ScreenRows; ++row) {
    // Each row ends in the normal look, so the next must send its first look again even if
    // unchanged.
    int lastLook = -1;
    // Where writing the last column scrolls the screen, the last row leaves its last cell alone.
    const int columns = codes.wrapsAtOnce && row == ScreenRows ? ScreenColumns - 1 : ScreenColumns;
    for (int column = 1; column <= columns; ++column) {
      const Cell& cell = screen.At(row, column);
      const int look = LookIndexOf(cell);
      if (look != lastLook) {
        text += codes.looks.at(look);
        lastLook = look;
      }
      // Text in its background's colour is unseen; monochrome looks carry no colours, so its glyph
      // would show.
      const bool blank = cell.TextColor() == cell.background;
      text += blank ? std::string(" ") : codes.glyphs.at(cell.character);
    }
    text += codes.normal;
    // After an immediate wrap the cursor is already on the next row, and a line end would skip
    // one.
    if (row < ScreenRows && !codes.wrapsAtOnce) {
      text += "\r\n";
    }
  }
  // For row 20 and column 10: 5 up from row 25, back to column 1, 9 right. Clamping keeps both
  // indexes inside their tables.
  text += codes.up.at(ScreenRows - std::clamp(screen.cursorRow, 1, ScreenRows));
  text += "\r";
  text += codes.right.at(std::clamp(screen.cursorColumn, 1, ScreenColumns) - 1);
  return text;
}

}  // namespace compat
