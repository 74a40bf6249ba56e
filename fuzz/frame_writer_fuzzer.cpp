// Random sequences of screens written for real terminal entries must replay, on a model of the
// terminal, into exactly the screens they were written from.
#include <array>
#include <cstdlib>
#include <memory>
#include <string>

#include "console/cp437.h"
#include "fuzz_input.h"
#include "support/vt_screen.h"
#include "terminal/color_mapping.h"
#include "terminal/frame_writer.h"
#include "terminal/terminal_codes.h"
#include "terminal/terminfo.h"

namespace compat::fuzzing {
namespace {

struct Entry {
  const char* term;
  bool backgroundErase;
};

constexpr std::array<Entry, 4> Entries = {{
    {"xterm-256color", true},
    {"screen", false},
    {"linux", true},
    {"vt100", false},
}};

// Characters the screens use, and a few of each kind besides: blanks, line drawing, symbols.
constexpr std::array<std::uint8_t, 12> Characters = {' ', 'a', 'Z', '<', 0xCD, 0xC4, 0xB3, 0x01, 0x02, 0xDB, 0xFF, 0};

void Mutate(Screen& screen, FuzzInput& input) {
  const int row = input.Byte() % ScreenRows;
  const int column = input.Byte() % ScreenColumns;
  const int length = 1 + input.Byte() % ScreenColumns;
  const Cell cell{Characters.at(input.Byte() % Characters.size()),
                  static_cast<std::uint8_t>(input.Byte() % ForegroundCount),
                  static_cast<std::uint8_t>(input.Byte() % BackgroundCount)};
  for (int at = column; at < column + length && at < ScreenColumns; ++at) {
    screen.cells.at(row).at(at) = cell;
  }
  screen.cursorRow = 1 + input.Byte() % ScreenRows;
  screen.cursorColumn = 1 + input.Byte() % (ScreenColumns + 1);
}

// Whether the model shows `cell` as the entry's kind of colour draws it: every character, every
// background, and the colours of what is not blank.
bool Shows(const testing::VtCell& shown, const Cell& cell, ColorKind colors) {
  const CellLook look = CellLookOf(cell, colors);
  const bool colored = colors != ColorKind::Monochrome;
  if (shown.look.background != (colored ? look.background : testing::DefaultColor) ||
      shown.look.reverse != look.reverse) {
    return false;
  }
  const bool blank = cell.character == ' ' || look.blank || GlyphOf(cell.character) == U' ';
  if (blank) {
    return shown.character == U' ' || shown.character == GlyphOf(cell.character);
  }
  return shown.character == GlyphOf(cell.character) && (!colored || shown.look.foreground == look.foreground) &&
         shown.look.bold == look.bold;
}

}  // namespace
}  // namespace compat::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace compat;
  fuzzing::FuzzInput input(data, size);
  const fuzzing::Entry& entry = fuzzing::Entries.at(input.Byte() % fuzzing::Entries.size());
  if (!terminfo::Load(entry.term)) {
    return 0;
  }
  const std::unique_ptr<TerminalCodes> made = ReadTerminalCodes("UTF-8", Palette::Pc);
  const TerminalCodes& codes = *made;
  FrameWriter writer(codes);
  testing::VtScreen model;
  model.backgroundErase = entry.backgroundErase;
  Screen screen;
  while (!input.Empty()) {
    const int changes = 1 + input.Byte() % 8;
    for (int change = 0; change < changes; ++change) {
      fuzzing::Mutate(screen, input);
    }
    model.Replay(writer.Frame(screen, (input.Byte() & 1) != 0));
    if (model.notUnderstood != 0) {
      std::abort();
    }
    for (int row = 0; row < ScreenRows; ++row) {
      for (int column = 0; column < ScreenColumns; ++column) {
        if (!fuzzing::Shows(model.cells.at(row).at(column), screen.cells.at(row).at(column), codes.colors)) {
          std::abort();
        }
      }
    }
  }
  terminfo::Unload();
  return 0;
}
