// Code page 437, the character set of the PC text screen, against Unicode: the glyph each code
// shows, the code a typed character stands for, and stand-ins for a terminal without UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace compat {

// The Unicode glyph of a code; the control codes 1..31 and 127 show their PC glyphs and 0 a blank.
char32_t GlyphOf(std::uint8_t code);

// The code of a typed character, or nothing when code page 437 lacks it. Only printable codes
// (32..126, 128..255) come back: a typed glyph of a control code must not turn into Enter or Tab.
std::optional<std::uint8_t> CodeOfTyped(char32_t character);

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

// The UTF-8 bytes of a Unicode character.
std::string Utf8Of(char32_t character);

}  // namespace compat
