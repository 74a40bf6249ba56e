// How the PC colours of a cell come out on each kind of real terminal, and the screen as text in
// the terminal's own codes for leaving the last frame on a terminal's normal screen. Pure.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "console/pc_colors.h"
#include "console/screen.h"
#include "terminal/charset_glyphs.h"

namespace compat {

// What a terminal is asked to show for the 16 PC colours.
enum class ColorKind {
  Direct,      // colours by value: the PC colours exactly
  Table256,    // the nearest entries of the fixed part of the 256-colour table
  Sixteen,     // the terminal's own 16 colours
  Eight,       // the terminal's own 8 colours: bright foregrounds through bold
  Monochrome,  // no colour: reverse for a light background, bold for bright
};

// Entries 16 to 255 of the 256-colour table are the same on every terminal and themes leave them
// alone: a 6x6x6 cube of these levels, then 24 greys from 8 to 238.
inline constexpr std::array<int, 6> CubeLevels = {0, 95, 135, 175, 215, 255};

constexpr pc::Rgb TableEntryColor(int entry) {
  constexpr int FirstCubeEntry = 16;
  constexpr int FirstGreyEntry = 232;
  if (entry >= FirstGreyEntry) {
    const auto level = static_cast<std::uint8_t>(8 + 10 * (entry - FirstGreyEntry));
    return {level, level, level};
  }
  const int cube = entry - FirstCubeEntry;
  return {static_cast<std::uint8_t>(CubeLevels.at(cube / 36)), static_cast<std::uint8_t>(CubeLevels.at(cube / 6 % 6)),
          static_cast<std::uint8_t>(CubeLevels.at(cube % 6))};
}

// The entry from 16 to 255 closest to `color` (least squared distance; the lower entry on a tie).
constexpr int NearestTableEntry(const pc::Rgb& color) {
  int nearest = 16;
  int nearestDistance = -1;
  for (int entry = 16; entry < 256; ++entry) {
    const pc::Rgb candidate = TableEntryColor(entry);
    const int red = candidate.red - color.red;
    const int green = candidate.green - color.green;
    const int blue = candidate.blue - color.blue;
    const int distance = red * red + green * green + blue * blue;
    if (nearestDistance < 0 || distance < nearestDistance) {
      nearest = entry;
      nearestDistance = distance;
    }
  }
  return nearest;
}

// A cell's look in terminal terms. Colours are what the terminal is given for the kind: ANSI
// numbers for Sixteen and Eight (the PC numbers with bits 0 and 2 swapped: red 1, blue 4; bright
// 8..15), table entries for Table256, 0xRRGGBB for Direct; unused for Monochrome.
struct CellLook {
  int foreground = 7;
  int background = 0;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool blank = false;  // the character cannot be seen (its colour is the background's): draw a blank
  bool operator==(const CellLook&) const = default;
};

CellLook CellLookOf(const Cell& cell, ColorKind kind);

inline constexpr int LookCount = 32 * 8;  // foregrounds 0..31 by backgrounds 0..7
inline int LookIndexOf(const Cell& cell) { return cell.foreground * 8 + cell.background; }
// A blank in the look of index `look`.
inline Cell CellOfLook(int look) {
  return {' ', static_cast<std::uint8_t>(look / 8), static_cast<std::uint8_t>(look % 8)};
}

// The terminal's own strings that the last frame is written with.
struct FinalScreenCodes {
  std::array<std::string, LookCount> looks;      // by LookIndexOf: from any look to this one
  std::array<std::string, 256> glyphs;           // by code page 437 code
  std::string normal;                            // back to the terminal's normal look
  std::string start;                             // where the rows begin: "" where the cursor is
  std::array<std::string, ScreenRows> up;        // up[n] moves the cursor n rows up
  std::array<std::string, ScreenColumns> right;  // right[n] moves it n columns right
  // The cursor wraps as soon as a row's last column is written, scrolling on the last row.
  bool wrapsAtOnce = false;
};

// What a terminal has for writing the last frame, as its own strings with the numbers filled in.
struct TerminalStrings {
  std::string normal;  // every attribute and colour off
  std::string bold;
  std::string blink;
  std::string reverse;
  std::function<std::string(int)> foreground;  // for a colour as CellLook gives it
  std::function<std::string(int)> background;
  std::function<std::string(int)> up;     // for a count of rows from 1
  std::function<std::string(int)> right;  // for a count of columns from 1
  std::string start;
  bool wrapsAtOnce = false;
};

// The codes for a terminal of `kind`, with the glyphs of `glyphs` as their bytes there and the
// rest as ASCII stand-ins.
FinalScreenCodes FinalScreenCodesFor(ColorKind kind, const GlyphBytes& glyphs, const TerminalStrings& strings);

// The 25 rows in their looks, back to the normal look at each row's end, and the cursor moved back
// up to the screen's cursor row and column. With `start` empty, written where the terminal's
// cursor is, it leaves the screen visible without a line end after row 25.
std::string FinalScreenText(const Screen& screen, const FinalScreenCodes& codes);

}  // namespace compat
