// The PC text colours: the numbers the screens use (foregrounds 0..15, plus BlinkBit for the same
// colour blinking; backgrounds 0..7) and the light each number stands for, as RGB, for a device
// that can show exact colours.
#pragma once

#include <array>
#include <cstdint>

#include "console/screen.h"

namespace compat {

namespace pc {

// The 16 colours by their numbers: 0 to 7 as foregrounds or backgrounds, 8 to 15 the bright
// forms of the first eight, as foregrounds only.
enum Color : int {
  Black = 0,
  Blue = 1,
  Green = 2,
  Cyan = 3,
  Red = 4,
  Magenta = 5,
  Brown = 6,
  White = 7,
  DarkGrey = 8,
  LightBlue = 9,
  LightGreen = 10,
  LightCyan = 11,
  LightRed = 12,
  LightMagenta = 13,
  Yellow = 14,
  BrightWhite = 15,
};

// The bright form of a colour has this bit too.
inline constexpr int BrightBit = 8;

struct Rgb {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
  bool operator==(const Rgb&) const = default;
};

// Colours 0 to 15 as a PC's colour card shows them.
inline constexpr std::array<Rgb, 16> ColorValues = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

}  // namespace pc

// Colours as a screen sets them: a foreground (BlinkBit added for blinking) on a background.
struct Look {
  int foreground;
  int background;
  bool operator==(const Look&) const = default;
};

// Which colours a device shows for the 16 PC colours: the PC's own values wherever it can show
// them, or the device's own 16 colours (a terminal's, as its theme sets them).
enum class Palette { Pc, Terminal };

}  // namespace compat
