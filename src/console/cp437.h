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
// Codes 0..31 are control codes in ASCII; there are 256 codes in all.
inline constexpr std::uint8_t FirstPrintableCode = 0x20;
inline constexpr int CodeCount = 256;

// What a table for every code holds for `code`, the table laid out in three parts: one entry for
// each control code 0..31 in `controls`, the house (127) in `house`, and one for each code
// 128..255 in `uppers`; the printable ASCII codes stand for themselves.
template <typename Value, typename Controls, typename Uppers>
constexpr Value ForCode(std::uint8_t code, const Controls& controls, Value house, const Uppers& uppers) {
  if (code < controls.size()) {
    return controls.at(code);
  }
  if (code == DeleteCode) {
    return house;
  }
  if (code >= FirstUpperCode) {
    return uppers.at(code - FirstUpperCode);
  }
  return static_cast<Value>(code);
}

// The Unicode glyph of a code; the control codes 1..31 and 127 show their PC glyphs and 0 a blank.
char32_t GlyphOf(std::uint8_t code);

// The code of a typed character, or nothing when code page 437 lacks it. Only printable codes
// (32..126, 128..255) come back: a typed glyph of a control code must not turn into Enter or Tab.
std::optional<std::uint8_t> CodeOfTyped(char32_t character);

}  // namespace compat
