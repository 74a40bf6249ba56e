// Code page 437, the character set of the screen's cells, against Unicode: the glyph each code
// shows and the code a typed character stands for. Pure; every device that shows the screen or
// reads keys uses it.
#pragma once

#include <cstdint>
#include <optional>

namespace compat {

// The code whose glyph is a house, and the first of the codes 128..255.
inline constexpr std::uint8_t DeleteCode = 0x7F;
inline constexpr std::uint8_t FirstUpperCode = 0x80;

// The Unicode glyph of a code; the control codes 1..31 and 127 show their PC glyphs and 0 a blank.
char32_t GlyphOf(std::uint8_t code);

// The code of a typed character, or nothing when code page 437 lacks it. Only printable codes
// (32..126, 128..255) come back: a typed glyph of a control code must not turn into Enter or Tab.
std::optional<std::uint8_t> CodeOfTyped(char32_t character);

}  // namespace compat
