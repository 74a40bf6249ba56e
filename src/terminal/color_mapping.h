// How a cell's PC colours come out on each kind of terminal, with the fixed part of the
// 256-colour table. Pure.
#pragma once

#include <array>

#include "console/pc_colors.h"
#include "console/screen.h"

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
inline constexpr int CubeSide = static_cast<int>(CubeLevels.size());
inline constexpr int FirstCubeEntry = 16;
inline constexpr int FirstGreyEntry = 232;
inline constexpr int TableEntries = 256;

constexpr pc::Rgb TableEntryColor(int entry) {
  constexpr int DarkestGrey = 8;
  constexpr int GreyStep = 10;
  if (entry >= FirstGreyEntry) {
    const auto level = static_cast<std::uint8_t>(DarkestGrey + GreyStep * (entry - FirstGreyEntry));
    return {level, level, level};
  }
  const int cube = entry - FirstCubeEntry;
  return {static_cast<std::uint8_t>(CubeLevels.at(cube / (CubeSide * CubeSide))),
          static_cast<std::uint8_t>(CubeLevels.at(cube / CubeSide % CubeSide)),
          static_cast<std::uint8_t>(CubeLevels.at(cube % CubeSide))};
}

// The entry from 16 to 255 closest to `color` (least squared distance; the lower entry on a tie).
constexpr int NearestTableEntry(const pc::Rgb& color) {
  int nearest = FirstCubeEntry;
  int nearestDistance = -1;
  for (int entry = FirstCubeEntry; entry < TableEntries; ++entry) {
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
  int foreground = DefaultForeground;
  int background = 0;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool blank = false;  // the character cannot be seen (its colour is the background's): draw a blank
  bool operator==(const CellLook&) const = default;
};

CellLook CellLookOf(const Cell& cell, ColorKind kind);

inline constexpr int LookCount = ForegroundCount * BackgroundCount;
constexpr int LookIndexOf(const Cell& cell) { return cell.foreground * BackgroundCount + cell.background; }
// A blank in the look of index `look`.
constexpr Cell CellOfLook(int look) {
  return {' ', static_cast<std::uint8_t>(look / BackgroundCount), static_cast<std::uint8_t>(look % BackgroundCount)};
}

}  // namespace compat
