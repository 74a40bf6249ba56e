#include "terminal/screen_text.h"

#include <algorithm>

#include "console/cp437.h"
#include "terminal/glyph_stand_ins.h"

namespace compat {

namespace {

int AnsiOf(int pcColor) { return ((pcColor & 1) << 2) | (pcColor & 2) | ((pcColor & 4) >> 2) | (pcColor & 8); }

// Green, cyan, brown and light grey: backgrounds that look light next to text on a terminal
// without colour.
bool IsLight(int pcBackground) {
  return pcBackground == 2 || pcBackground == 3 || pcBackground == 6 || pcBackground == 7;
}

constexpr int AnsiWhite = 7;
constexpr int AnsiBlack = 0;

std::string SgrOf(const CellLook& look, ColorKind kind) {
  std::string codes = "\x1b[0";
  if (look.bold) {
    codes += ";1";
  }
  if (look.blink) {
    codes += ";5";
  }
  if (look.reverse) {
    codes += ";7";
  }
  if (kind != ColorKind::Monochrome) {
    const int foreground = look.foreground < 8 ? 30 + look.foreground : 90 + look.foreground - 8;
    codes += ";" + std::to_string(foreground) + ";" + std::to_string(40 + look.background);
  }
  return codes + "m";
}

std::string GlyphText(std::uint8_t code, bool utf8) {
  return utf8 ? Utf8Of(GlyphOf(code)) : std::string(1, AsciiStandIn(code));
}

}  // namespace

CellLook LookOf(const Cell& cell, ColorKind kind) {
  const int foreground = cell.foreground & 15;
  const int background = cell.background & 7;
  CellLook look;
  look.blink = (cell.foreground & BlinkBit) != 0;
  look.blank = foreground == background;
  switch (kind) {
    case ColorKind::Sixteen:
      look.foreground = AnsiOf(foreground);
      look.background = AnsiOf(background);
      break;
    case ColorKind::Eight:
      look.foreground = AnsiOf(foreground & 7);
      look.background = AnsiOf(background);
      look.bold = foreground >= 8;
      // Eight-colour terminals have no pair for white on white: only bright white text can show
      // there, and it shows black.
      if (look.foreground == AnsiWhite && look.background == AnsiWhite) {
        look.foreground = AnsiBlack;
      }
      break;
    case ColorKind::Monochrome:
      look.bold = foreground >= 8;
      look.reverse = IsLight(background);
      break;
  }
  return look;
}

std::string FinalScreenText(const Screen& screen, ColorKind kind, bool utf8) {
  std::string text;
  for (int row = 1; row <= ScreenRows; ++row) {
    std::string lastSgr;
    for (int column = 1; column <= ScreenColumns; ++column) {
      const Cell& cell = screen.At(row, column);
      const CellLook look = LookOf(cell, kind);
      const std::string sgr = SgrOf(look, kind);
      if (sgr != lastSgr) {
        text += sgr;
        lastSgr = sgr;
      }
      text += look.blank ? std::string(" ") : GlyphText(cell.character, utf8);
    }
    text += "\x1b[0m";
    if (row < ScreenRows) {
      text += "\r\n";
    }
  }
  const int rowsUp = ScreenRows - screen.cursorRow;
  if (rowsUp > 0) {
    text += "\x1b[" + std::to_string(rowsUp) + "A";
  }
  text += "\r";
  const int column = std::clamp(screen.cursorColumn, 1, ScreenColumns);
  if (column > 1) {
    text += "\x1b[" + std::to_string(column - 1) + "C";
  }
  return text;
}

}  // namespace compat
