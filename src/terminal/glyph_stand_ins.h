// What a terminal without Unicode draws in place of the code page 437 glyphs: line-drawing
// characters where the terminal has them, ASCII look-alikes everywhere else. Pure.
#pragma once

#include <cstdint>

namespace compat {

// What a terminal without Unicode can draw instead of a glyph. Box drawing and a few symbols
// have a line-drawing character (doubled lines become single); AsciiStandIn serves everything
// else and is also what to use where line drawing is not available.
enum class LineGlyph : std::uint8_t {
  None,
  HorizontalLine,
  VerticalLine,
  UpperLeftCorner,
  UpperRightCorner,
  LowerLeftCorner,
  LowerRightCorner,
  LeftTee,
  RightTee,
  TopTee,
  BottomTee,
  Cross,
  Block,
  Shade,
  Degree,
  PlusMinus,
  LessEqual,
  GreaterEqual,
  Pi,
  Sterling,
  Bullet,
  Diamond,
  UpArrow,
  DownArrow,
  RightArrow,
  LeftArrow,
};

LineGlyph LineGlyphOf(std::uint8_t code);
// A printable ASCII character for every code; a blank only for 0, 32 and 255 (no-break space).
char AsciiStandIn(std::uint8_t code);

}  // namespace compat
