/*
 * Checks how a cell's PC colours become what a terminal can show. One test runs CellLookOf over a
 * table of colour pairs and kinds of terminal, from monochrome to direct colour. The other two pin
 * the 256-colour table by itself: the colour TableEntryColor gives for an entry, and the entry
 * NearestTableEntry picks for each PC colour.
 */
#include "terminal/color_mapping.h"

#include <gtest/gtest.h>

#include <array>

#include "console/pc_colors.h"
#include "console/screen.h"

namespace compat {
namespace {

// A blinking foreground lies above 15: Blinking(pc::Yellow) is 30 where yellow is 14. Fields of
// `look` that a row leaves out keep CellLook's defaults.
struct LookCase {
  int foreground;
  int background;
  ColorKind kind;
  CellLook look;
};

TEST(ColorMapping, CellsLookAsEachKindOfTerminalCanShowThem) {
  // Terminals swap the PC's red and blue bits: 3 becomes 6, 6 becomes 3, and yellow goes from 14
  // to 11. With eight colours brightness turns into bold, so bright white on white would be 7 on
  // 7; its foreground is 0 instead to stay readable. Equal colours give a blank cell.
  const LookCase cases[] = {
      {pc::Red, pc::White, ColorKind::Sixteen, {.foreground = 1, .background = 7}},
      {pc::Yellow, pc::Blue, ColorKind::Sixteen, {.foreground = 11, .background = 4}},
      {Blinking(pc::Yellow), pc::Blue, ColorKind::Sixteen, {.foreground = 11, .background = 4, .blink = true}},
      {3, 6, ColorKind::Sixteen, {.foreground = 6, .background = 3}},
      {pc::Yellow, pc::Blue, ColorKind::Eight, {.foreground = 3, .background = 4, .bold = true}},
      {pc::Red, pc::White, ColorKind::Eight, {.foreground = 1, .background = 7}},
      {pc::BrightWhite, pc::White, ColorKind::Eight, {.foreground = 0, .background = 7, .bold = true}},
      {pc::Red, pc::White, ColorKind::Monochrome, {.reverse = true}},
      {pc::Yellow, pc::Blue, ColorKind::Monochrome, {.bold = true}},
      {Blinking(pc::BrightWhite), pc::Red, ColorKind::Monochrome, {.bold = true, .blink = true}},
      {pc::Blue, pc::Blue, ColorKind::Sixteen, {.foreground = 4, .background = 4, .blank = true}},
      {pc::White, pc::White, ColorKind::Monochrome, {.reverse = true, .blank = true}},
      {pc::Yellow, pc::Blue, ColorKind::Table256, {.foreground = 227, .background = 19}},
      {pc::Red, pc::White, ColorKind::Table256, {.foreground = 124, .background = 248}},
      {Blinking(pc::Yellow), pc::Blue, ColorKind::Table256, {.foreground = 227, .background = 19, .blink = true}},
      {pc::Red, pc::White, ColorKind::Direct, {.foreground = 0xAA0000, .background = 0xAAAAAA}},
      {pc::Yellow, pc::Black, ColorKind::Direct, {.foreground = 0xFFFF55, .background = 0x000000}},
      {6, 6, ColorKind::Direct, {.foreground = 0xAA5500, .background = 0xAA5500, .blank = true}},
  };
  for (const auto& c : cases) {
    const Cell cell{'x', static_cast<std::uint8_t>(c.foreground), static_cast<std::uint8_t>(c.background)};
    const CellLook look = CellLookOf(cell, c.kind);
    EXPECT_EQ(look, c.look) << c.foreground << " on " << c.background << " kind " << static_cast<int>(c.kind)
                            << ": got " << look.foreground << " on " << look.background << " bold " << look.bold
                            << " blink " << look.blink << " reverse " << look.reverse << " blank " << look.blank;
  }
}

// The cube is 16 + 36 * red + 6 * green + blue: 130 is 16 + 108 + 6, so steps 3, 1 and 0, which
// are 175, 95 and 0. The greys rise by 10 from 8 at 232, so 248 is 8 + 16 * 10 = 168.
TEST(ColorMapping, TableEntriesAreTheCubeAndTheGreys) {
  EXPECT_EQ(TableEntryColor(16), (pc::Rgb{0, 0, 0}));
  EXPECT_EQ(TableEntryColor(19), (pc::Rgb{0, 0, 175}));
  EXPECT_EQ(TableEntryColor(130), (pc::Rgb{175, 95, 0}));
  EXPECT_EQ(TableEntryColor(231), (pc::Rgb{255, 255, 255}));
  EXPECT_EQ(TableEntryColor(232), (pc::Rgb{8, 8, 8}));
  EXPECT_EQ(TableEntryColor(248), (pc::Rgb{168, 168, 168}));
  EXPECT_EQ(TableEntryColor(255), (pc::Rgb{238, 238, 238}));
}

TEST(ColorMapping, EachPcColourHasItsNearestFixedTableEntry) {
  // Indexed by PC colour. No entry is below 16, since users can redefine those. Colour 6 is 170,
  // 85, 0 and lands on 130, which is 175, 95, 0.
  const std::array<int, 16> expected = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
  for (std::size_t color = 0; color < pc::ColorValues.size(); ++color) {
    EXPECT_EQ(NearestTableEntry(pc::ColorValues.at(color)), expected.at(color)) << "PC colour " << color;
  }
}

}  // namespace
}  // namespace compat
