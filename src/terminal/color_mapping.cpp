#include "terminal/color_mapping.h"

namespace compat {

namespace {

// The PC numbers its colours blue, green, red from the lowest bit; ANSI red, green, blue.
constexpr int PcBlueBit = 1;
constexpr int PcRedBit = 4;
constexpr int AnsiBlueShift = 2;

int AnsiOf(int pcColor) {
  return ((pcColor & PcBlueBit) << AnsiBlueShift) | (pcColor & pc::Green) | ((pcColor & PcRedBit) >> AnsiBlueShift) |
         (pcColor & pc::BrightBit);
}

// Green, cyan, brown and light grey: backgrounds that look light next to text on a terminal
// without colour.
bool IsLight(int pcBackground) {
  return pcBackground == pc::Green || pcBackground == pc::Cyan || pcBackground == pc::Brown ||
         pcBackground == pc::White;
}

constexpr int AnsiWhite = 7;
constexpr int AnsiBlack = 0;

constexpr int RedShift = 16;
constexpr int GreenShift = 8;

int PackedRgb(const pc::Rgb& color) { return color.red << RedShift | color.green << GreenShift | color.blue; }

// Worked out once, at compile time: the nearest entry takes a pass over the table.
constexpr std::array<int, 16> PcTableEntries = [] {
  std::array<int, 16> entries{};
  for (std::size_t color = 0; color < entries.size(); ++color) {
    entries.at(color) = NearestTableEntry(pc::ColorValues.at(color));
  }
  return entries;
}();

}  // namespace

CellLook CellLookOf(const Cell& cell, ColorKind kind) {
  const int foreground = cell.TextColor();
  const int background = cell.background;
  CellLook look;
  look.blink = cell.Blinks();
  look.blank = foreground == background;
  switch (kind) {
    case ColorKind::Direct:
      look.foreground = PackedRgb(pc::ColorValues.at(foreground));
      look.background = PackedRgb(pc::ColorValues.at(background));
      break;
    case ColorKind::Table256:
      look.foreground = PcTableEntries.at(foreground);
      look.background = PcTableEntries.at(background);
      break;
    case ColorKind::Sixteen:
      look.foreground = AnsiOf(foreground);
      look.background = AnsiOf(background);
      break;
    case ColorKind::Eight:
      look.foreground = AnsiOf(foreground & ~pc::BrightBit);
      look.background = AnsiOf(background);
      look.bold = (foreground & pc::BrightBit) != 0;
      // Eight-colour terminals have no pair for white on white: only bright white text can show
      // there, and it shows black.
      if (look.foreground == AnsiWhite && look.background == AnsiWhite) {
        look.foreground = AnsiBlack;
      }
      break;
    case ColorKind::Monochrome:
      look.bold = (foreground & pc::BrightBit) != 0;
      look.reverse = IsLight(background);
      break;
  }
  return look;
}

}  // namespace compat
