// The 80x25 text screen as data: cells of code page 437 characters with their colours, the
// cursor and the colours in force. Pure: no I/O; the text console writes it, a device shows it.
#pragma once

#include <array>
#include <cstdint>

namespace compat {

inline constexpr int ScreenRows = 25;
inline constexpr int ScreenColumns = 80;
// Rows 1 to 24 scroll; row 25 never does.
inline constexpr int ScrollingRows = 24;

// A foreground is a colour 0..15 of the PC palette, plus BlinkBit for the same colour blinking;
// a background is a colour 0..7.
inline constexpr int BlinkBit = 16;
inline constexpr int ColorMask = 15;
inline constexpr int ForegroundCount = 2 * BlinkBit;
inline constexpr int BackgroundCount = 8;
inline constexpr int LastBackground = BackgroundCount - 1;

constexpr int Blinking(int foreground) { return foreground + BlinkBit; }

struct Cell {
  std::uint8_t character = ' ';  // code page 437
  std::uint8_t foreground = 7;   // 0..31
  std::uint8_t background = 0;   // 0..7

  // The colour of the character, 0..15, blinking or not.
  [[nodiscard]] constexpr int TextColor() const { return foreground & ColorMask; }
  [[nodiscard]] constexpr bool Blinks() const { return (foreground & BlinkBit) != 0; }

  bool operator==(const Cell&) const = default;
};

struct Screen {
  std::array<std::array<Cell, ScreenColumns>, ScreenRows> cells{};
  int cursorRow = 1;     // 1..25
  int cursorColumn = 1;  // 1..81; 81 means the row is full and the next character starts the next row
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;

  // Positions count from 1, as on the screen.
  [[nodiscard]] const Cell& At(int row, int column) const { return cells.at(row - 1).at(column - 1); }
  Cell& At(int row, int column) { return cells.at(row - 1).at(column - 1); }

  bool operator==(const Screen&) const = default;
};

}  // namespace compat
