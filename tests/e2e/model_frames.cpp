#include "model_frames.h"

#include <array>
#include <stdexcept>

#include "console/cp437.h"
#include "console/text_console.h"
#include "console/utf8.h"
#include "driver.h"
#include "support/scripted_device.h"

namespace compat::e2e {

namespace {

// The entries of the fixed part of the 256-colour table nearest to the 16 PC colours.
constexpr std::array<int, 16> Table256Entries = {16,  19, 34, 37, 124, 127, 130, 248,
                                                 240, 63, 83, 87, 203, 207, 227, 231};

// PC colour numbers have red and blue the other way round from ANSI's.
int AnsiOf(int pcColor) { return ((pcColor & 1) << 2) | (pcColor & 2) | ((pcColor & 4) >> 2); }

constexpr int AnsiBlack = 0;
constexpr int AnsiWhite = 7;
constexpr int Bright = 8;

PaneCell SeenCell(const Cell& cell, EntryColors colors) {
  PaneCell seen;
  const int foreground = cell.TextColor();
  seen.character = foreground == cell.background ? " " : Utf8Of(GlyphOf(cell.character));
  seen.blink = cell.Blinks();
  if (colors == EntryColors::Table256) {
    seen.foreground = Table256Entries.at(static_cast<std::size_t>(foreground));
    seen.background = Table256Entries.at(cell.background);
    return seen;
  }
  seen.foreground = AnsiOf(foreground);
  seen.background = AnsiOf(cell.background);
  seen.bold = foreground >= Bright;
  // Eight colours leave no pair for white on white: bright white shows there in black.
  if (seen.foreground == AnsiWhite && seen.background == AnsiWhite) {
    seen.foreground = AnsiBlack;
  }
  return seen;
}

}  // namespace

std::vector<Screen> ModelFramesBefore(const std::vector<std::string>& keys) {
  testing::ScriptedConsole run;
  run.device.typesSlowly = true;
  std::vector<Screen> frames;
  run.device.onEveryWait = [&frames](const Screen& screen, bool /*cursorShown*/) { frames.push_back(screen); };
  for (const std::string& key : keys) {
    run.device.Type({key});
  }
  try {
    RunProgram(run.console);
  } catch (const testing::ScriptEnded&) {
    throw std::runtime_error("the model still waits for a key after the script's last");
  }
  if (frames.size() != keys.size()) {
    throw std::runtime_error("the model ended before the script's last key");
  }
  return frames;
}

PaneCapture SeenInTmux(const Screen& screen, EntryColors colors) {
  PaneCapture seen;
  for (int row = 1; row <= ScreenRows; ++row) {
    std::vector<PaneCell>& cells = seen.rows.emplace_back();
    for (int column = 1; column <= ScreenColumns; ++column) {
      cells.push_back(SeenCell(screen.At(row, column), colors));
    }
  }
  return seen;
}

}  // namespace compat::e2e
